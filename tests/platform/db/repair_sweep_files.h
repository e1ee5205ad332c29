#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "repair_older_copy.h"
#include "repair_sweep_layout.h"
#include "shell/schema/schema.h"

// The files a sweep of faults damages, each with an older copy of itself
// and another person's file of its kind where it has them: a small user
// database of the program's schema with rows in every table; a grown one
// of a person's size, whose older copy was taken before later inserts,
// edits and deletions; a recipe file; a medical file; a file of no
// program's schema, of values of every class in columns of every
// affinity; healthy histories of the grown file; the small file with a
// person's tables; and a user file with one of each of a person's
// objects.  Rows deleted lie on free pages.  The user files' tables hold,
// besides, values of classes SQLite keeps as they are though the program
// writes none such there.
namespace tavora::db::sweep {

// A person's virtual table: a query of a known word and the intact file's
// answer, and the tables that hold its rows (its shadow tables, and the
// table its `content=` names).
struct VirtualTable {
    std::string query;
    std::string answer;
    std::set<std::string> tables;
};

struct SweepFile {
    std::string name;  // "the small user file" ...
    schema::DatabaseKind kind = schema::DatabaseKind::Profiles;
    bool programSchema = true;  // else no program's schema is given its repair
    std::filesystem::path intact;
    std::string intactBytes;
    std::string olderBytes;  // before the last changes (none for a history)
    std::string otherBytes;  // another person's file (none for a history)
    Layout layout;
    Rows rows;
    // Versions of rows no table now holds: each with its table and what it
    // is ("deleted", "an older version", "another person's").
    std::map<std::string, std::pair<std::string, std::string>> denied;
    // Tables no index names the values of: none names their rows, or those
    // that do hold only the rowid.
    std::set<std::string> indexless;
    // Tables of the same columns and no index, whose rows nothing in the
    // file tells apart.
    std::set<std::pair<std::string, std::string>> alike;
    // Made for one class of fault alone: its indexes as the older copy held
    // them (see addOlderIndexes).
    bool olderIndexesOnly = false;
    // Of the file with a person's tables alone: the tables whose entries
    // its faults rename, each with the name given (an earlier entry's).
    std::vector<std::pair<std::string, std::string>> renames;
    // Tables no step of the program makes: a person's own, which only
    // their entries in the list of tables name.
    std::set<std::string> personsTables;
    // Of the file with a person's objects alone: its virtual tables, and
    // its indexes, views and triggers no step of the program makes, each
    // with its table.
    bool personsObjects = false;
    std::map<std::string, VirtualTable> virtualTables;
    std::map<std::string, std::string> personsOthers;
    // The shadow tables that hold a full-text table's index, which its
    // 'rebuild' makes again from its content: its answer is judged, not
    // their rows.
    std::set<std::string> textIndexTables;
};

// Where the small and the grown user files stand in `sweepFiles()`.
inline constexpr std::size_t kSmallFile = 0;
inline constexpr std::size_t kGrownFile = 1;

// Made once for the process, in a temporary folder of its own: the small
// user file, the grown one, the recipe file, the medical file, the file of
// no program's schema, the healthy histories of the grown file, a user
// file of rows deleted since its older copy, the small file with a person's
// tables, and the user file with a person's objects.
const std::vector<SweepFile>& sweepFiles();

// Rows of the program's kind added to `table`: `count` of them, numbered
// from `first`, with values of the table's own (`salt` giving another
// person's); journal entries numbered 5 modulo 12 span overflow pages, and
// with `longNotes` so do intake rows numbered 7 modulo 500.
struct NewRows {
    int first = 1;
    int count = 0;
    int salt = 0;
    bool longNotes = false;
};
void insertRows(Database& db, const std::string& table, const NewRows& rows);

// The rows a database holds, merged into `ever`.
void noteRows(Database& db, Rows& ever);

// The small file with a person's tables, whose entries the faults rename
// as an earlier entry's table (see repair_sweep_names.cpp).
SweepFile withPersonsTables(const SweepFile& small, const std::filesystem::path& folder);

// The user file with one of each of a person's objects (see
// repair_sweep_persons_objects.cpp), and what its intact objects answer.
repair_testing::FileRecipe personsObjectsFile();
void describePersonsObjects(SweepFile& file);

// The healthy histories of the grown file (see repair_sweep_histories.cpp).
std::vector<SweepFile> healthyHistories(const SweepFile& grown,
                                        const std::filesystem::path& folder);
// Whether a free page of the file holds the same cells as a live leaf of
// `table`.
bool freeCopyOfLiveLeaf(const SweepFile& file, const std::string& table);
// Whether a free page of the file holds the very bytes of the last overflow
// page of a live row.
bool freeTwinOfLiveOverflowPage(const SweepFile& file);

// `work(0)` ... `work(count - 1)`, on two threads (the sweep's files and
// cases are each a file of their own), or as many as
// TAVORA_REPAIR_SWEEP_THREADS says.
void forEachOnThreads(std::size_t count, const std::function<void(std::size_t)>& work);

// What a file's rows and layout tell, once its bytes are made: `olderRows`
// and `ever` give the versions no table now holds.
void describe(SweepFile& file, const Rows& ever, const Rows& olderRows, const Rows& otherRows);

}  // namespace tavora::db::sweep
