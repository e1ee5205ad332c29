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
// The virtual table of `schema` whose shadow table `entry` is; none when it
// is no shadow table.
const SchemaEntry* virtualTableOf(const SchemaEntry& entry, const std::vector<SchemaEntry>& schema);
// The name of the virtual table whose entry `schema` lacks and whose shadow
// table `entry` may be: a table named that name, "_", and a word with no
// "_", while no entry of `schema` has that name and another table's name
// starts as `entry`'s does (a module makes several); empty otherwise.
std::string lostVirtualTableOf(const SchemaEntry& entry, const std::vector<SchemaEntry>& schema);
// Whether `entry` is a shadow table of a virtual table of `schema`.
bool isShadowTable(const SchemaEntry& entry, const std::vector<SchemaEntry>& schema);
// The shadow tables of the virtual table `owner` among the entries of
// `schema`, found by their names: the virtual table's, "_", and more.
std::vector<const SchemaEntry*> shadowTablesOf(const SchemaEntry& owner,
                                               const std::vector<SchemaEntry>& schema);

// The virtual tables of a salvage's new file.  Their module's set-up never
// runs, so it writes no row of its own and makes no shadow table twice: the
// shadow tables are made and filled as any table, and each virtual table's
// entry is written last, as the file held it, in a savepoint of its own.
// What the box says of a virtual table whose shadow tables lost rows and
// whose index was not made whole again.
inline constexpr const char* kIndexNotWhole = "its index could not be made whole";
// What the box says of a virtual table some of whose shadow tables read as
// another file's and some as this file's: it is kept, the file cannot tell.
inline constexpr const char* kMayBeAnothers =
    "kept as the file held it, though some of its tables may be another file's";
// What the box says of an fts5 table whose settings (rows of its _config
// table but its format's version) were lost.
inline constexpr const char* kSettingsLost = "its settings were lost";
// What the box says of a virtual table this SQLite cannot use, kept as the
// file held it with its shadow tables, for a SQLite that can.
std::string keptAsHeld(const std::string& message);
// What the box says of a virtual table left out of the list, its shadow
// tables kept as plain tables.
std::string keptAsPlainTables(const std::string& message);

// Once the result's tables are read back: each full-text table of `file`
// named in `named` for an index not whole, that keeps its own content or
// whose content= table is in the result, has its index made again from
// that content (its 'rebuild' command) in a transaction of its own; where
// its module's check then passes it is no longer named.  One whose
// 'rebuild' fails for itself alone, or that its module cannot read once
// rebuilt (readsThroughModule), is left out of the list, its shadow
// tables kept as plain tables, and named so.  An rtree, or a full-text
// table without content, is kept as read, and stays named.
void rebuildTextIndexes(const std::filesystem::path& file, std::vector<ObjectNotMade>& named);

// Whether the module's own check of the full-text table or rtree `entry`
// of `db` finds it whole: its 'integrity-check', or rtreecheck, runs and
// reports nothing but 'ok'.  False for any other module.
bool passesItsModulesCheck(sqlite3* db, const SchemaEntry& entry);

namespace detail {
// For tests: how many times a module's own check of a virtual table has run
// in this process.
int moduleChecksRun();
}  // namespace detail

struct SalvageReport;

class VirtualEntries {
  public:
    // `unreadInCopy`: the lines of virtualTablesUnread on the working copy
    // the rows were read from; with none given, every table's terms are read.
    VirtualEntries(sqlite3* db, const std::filesystem::path& target,
                   const std::vector<std::string>* unreadInCopy = nullptr)
        : db_(db), target_(target), unreadInCopy_(unreadInCopy) {}

    // Takes the entry of a virtual table to write last; false for any other.
    bool take(const SchemaEntry& entry);
    // Writes the entries taken into the list of tables, each in a savepoint
    // of its own, with SQLite's checks of the list off on this connection;
    // `schema` tells each one's shadow tables, `report` what they lost.
    // - An entry the statement gate does not take, whose table fails to
    //   load as damaged, or that its module cannot read (readsThroughModule;
    //   an rtree, that its module's check refuses; a full-text table, whose
    //   content lies past its sizes: contentPastItsSizes) and 'rebuild'
    //   cannot make whole, is left out: its shadow tables stay plain tables.  One its
    //   module cannot read that 'rebuild' may make whole is named for its
    //   index.
    // - One this SQLite cannot use (its module, a compress function, or a
    //   load failing for a name it lacks) is kept as the file held it; one
    //   whose load fails where a shadow table is not the one its module
    //   makes (shadowTableUnlike), or where its module cannot parse its
    //   arguments (argumentsUnparsed), is left out, its shadow tables plain.
    // - An fts5 table whose _config lost its version row has it again.
    // - One whose shadow tables, or content= table, lost rows or had rows
    //   set aside is named for its index (rebuildTextIndexes may make it
    //   whole again); one read whole is kept as held, with no check.
    // Each is named in `report` where it is not as the file held it.
    void write(SalvageReport& report, const std::vector<SchemaEntry>& schema);

  private:
    void writeEntry(const SchemaEntry& entry);
    bool restoreVersion(const SchemaEntry& entry, SalvageReport& report);

    sqlite3* db_;
    std::filesystem::path target_;
    const std::vector<std::string>* unreadInCopy_;
    std::vector<SchemaEntry> entries_;
};

}  // namespace tavora::db
