#pragma once

#include <string>
#include <vector>

#include "platform/db/params.h"

namespace tavora::db::detail {

// What a recordset reads: its statement and, for a table opened on an
// index, the table and the index's key columns.
struct RecordsetSource {
    struct KeyColumn {
        std::string name;
        std::string collation;
    };

    std::string sql;
    Params params;
    std::string table;
    std::vector<KeyColumn> indexColumns;
};

}  // namespace tavora::db::detail
