#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/basic/error.h"

// The last check of a repair's result before it takes the damaged file's
// place: each table read back by SQLite.
namespace tavora::db {

// A repair's result that did not read back: the tables named hold other
// than the rows the repair wrote into them, and the damaged file stays as
// it was.  Error 3049.
class TablesNotReadBack : public basic::Error {
  public:
    TablesNotReadBack(const std::filesystem::path& original, std::vector<std::string> tables);
    const std::vector<std::string>& tables() const { return tables_; }

  private:
    std::vector<std::string> tables_;
};

// The tables of the file `result` and of `rows` that do not hold as many
// rows as `rows` gives each (none, for a table it does not name), counted by
// SQLite from the table's own tree (not from an index); none when every one
// reads back.
std::vector<std::string> tablesNotReadBack(const std::filesystem::path& result,
                                           const std::map<std::string, std::int64_t>& rows);

}  // namespace tavora::db
