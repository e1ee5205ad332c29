#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/db/database.h"
#include "shell/schema/schema.h"

// A database file of the program's kind, grown by its first rows, copied as
// it then stands (its older copy), then changed by later inserts, edits and
// deletions; and another person's file grown by the same first steps with
// other values.
namespace tavora::db::repair_testing {

using Rows = std::map<std::string, std::set<std::string>>;  // table: "rowid|values"

// How such a file is made.
struct FileRecipe {
    const char* name;
    schema::DatabaseKind kind;
    const char* fileName;
    // As the program makes a new file of its kind (its shipped rows with
    // it), the first rows in the same transaction; else the schema alone.
    bool programMade;
    // The rows before the older copy is taken, with `salt` 0 for the file,
    // another for another person's; each version of a row noted in `ever`.
    std::function<void(Database&, int salt, Rows& ever)> first;
    // The changes after it, in the file alone.
    std::function<void(Database&, Rows& ever)> later;
    // Whether another person's file is made.
    bool another = true;
    // Whether the file is of the program's schema of its kind; else its
    // first rows make its tables.
    bool programSchema = true;
};

struct FileWithOlderCopy {
    std::filesystem::path intact;
    std::filesystem::path older;
    std::string intactBytes;
    std::string olderBytes;
    std::string otherBytes;  // empty when the recipe makes no other file
    Rows ever;               // as the recipe noted them
    Rows otherRows;
};

// The file `recipe` makes, in `folder` (made when missing).
FileWithOlderCopy makeWithOlderCopy(const FileRecipe& recipe, const std::filesystem::path& folder);

}  // namespace tavora::db::repair_testing
