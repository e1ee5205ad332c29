#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/salvage_source.h"
#include "platform/db/repair/stored_as_is.h"

// The rows of a salvage that it lays out as pages itself (see
// table_tree_writer.h), rather than handing them to SQLite's INSERT to be
// stored as the same bytes: each table's rows that SQLite would store as
// they are, at rowids no row before them in the table's order takes.
namespace tavora::db {

struct RowsAsPages {
    struct Table {
        TableAsStored stored;
        std::vector<std::uint32_t> order;  // the rows laid out, by rowid
        std::vector<bool> laidOut;         // by placed row
        std::int64_t highestRowid = 0;     // of those laid out
    };
    std::vector<std::optional<Table>> tables;  // by tree

    bool laidOut(std::size_t tree, std::size_t row) const {
        return tables[tree] && tables[tree]->laidOut[row];
    }
    std::int64_t rows(std::size_t tree) const {
        return tables[tree] ? static_cast<std::int64_t>(tables[tree]->order.size()) : 0;
    }
};

// Chooses the rows of `placed` (by tree, in the trees' order) that may be
// laid out as pages of the new file `db` at `target`, whose tables are made
// and committed, and lays them out, once `closeDb` has closed SQLite's
// connection to it (to be opened again after).  None laid out when the file
// or the rows do not allow it: then the connection stays open.  A failed
// write raises the error SQLite's would.
RowsAsPages layOutRows(sqlite3* db, const std::filesystem::path& target,
                       const std::vector<SalvageTree>& trees,
                       const std::vector<file_format::PageRows>& placed,
                       std::uint32_t textEncoding, const std::function<void()>& closeDb);

}  // namespace tavora::db
