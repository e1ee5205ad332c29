#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// Whether an entry of the list of tables is a virtual table's: its rows are
// its module's, kept in its shadow tables, which are tables of their own.
bool isVirtualTable(const SchemaEntry& entry);
// Whether `entry` is a shadow table of a virtual table of `schema`.
bool isShadowTable(const SchemaEntry& entry, const std::vector<SchemaEntry>& schema);
// The shadow tables of the virtual table `owner` among the entries of
// `schema`, found by their names: the virtual table's, "_", and more.
std::vector<const SchemaEntry*> shadowTablesOf(const SchemaEntry& owner,
                                               const std::vector<SchemaEntry>& schema);

// The virtual tables of a salvage's new file.  Their module's set-up never
// runs, so it writes no row of its own and makes no shadow table twice: the
// shadow tables are made and filled as any table, and each virtual table's
// entry is written last, as the file held it.  Its module then checks it;
// where the check fails, or the module is there and cannot run it, the
// virtual table is named.  Where this SQLite lacks the module, the entry and
// its shadow tables are kept as they were, for a SQLite that has it.
// What the box says of a virtual table whose module's check fails.
inline constexpr const char* kIndexNotWhole = "its index could not be made whole";
// What the box says of a virtual table some of whose shadow tables read as
// another file's and some as this file's: it is kept, the file cannot tell.
inline constexpr const char* kMayBeAnothers =
    "kept as the file held it, though some of its tables may be another file's";

// Once the result's tables are read back: each full-text table of `file`
// named in `named` for an index not whole, whose module keeps its content
// in a shadow table, has its index made again from that content (its
// 'rebuild' command); where its module's check then passes it is no longer
// named.  An rtree, or a full-text table whose content is another table's
// or none, is kept as read, and stays named.
void rebuildTextIndexes(const std::filesystem::path& file, std::vector<ObjectNotMade>& named);

class VirtualEntries {
  public:
    VirtualEntries(sqlite3* db, const std::filesystem::path& target) : db_(db), target_(target) {}

    // Takes the entry of a virtual table to write last; false for any other.
    bool take(const SchemaEntry& entry);
    // Writes the entries taken into the list of tables, with SQLite's checks
    // of the list off on this connection, and has each checked by its
    // module: those that fail it are added to `named`.
    void write(std::vector<ObjectNotMade>& named);

  private:
    sqlite3* db_;
    std::filesystem::path target_;
    std::vector<SchemaEntry> entries_;
};

}  // namespace tavora::db
