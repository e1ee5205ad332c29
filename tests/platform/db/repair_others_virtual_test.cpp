#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/virtual_entries.h"
#include "repair_test_support.h"

// A virtual table has no pages of its own: it is another file's exactly
// when its shadow tables are.  Another person's list of tables written over
// this file's, holding a full-text table this file never had whose shadow
// tables' roots lie on this file's free pages, or on leaves of another of
// its tables that hold no record of their columns: no such table is made,
// and nothing is told.  This file's own full-text table beside a damaged
// list of tables is kept, and answers as before; one some of whose shadow
// tables read as another file's and some as its own is kept and named.
namespace tavora::db {
namespace {

using namespace repair_testing;

constexpr const char* kOwnFts5 = "CREATE VIRTUAL TABLE F USING fts5(title, body)";
constexpr const char* kMatch = "SELECT group_concat(rowid) FROM F WHERE F MATCH 'word3'";

bool isOfF(const std::string& table) {
    return table == "F" || table.starts_with("F_");
}

// The rows of every table of `path` but F's and its shadow tables', read
// from a copy F is dropped from.
Rows rowsBesideF(const std::filesystem::path& path) {
    const auto copy = path.parent_path() / "beside F.db";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    auto db = Database::open(copy);
    db.execute("DROP TABLE IF EXISTS F");
    return rowsOf(db);
}

// The pages of the file's list of free pages, trunks and leaves.
std::vector<std::int64_t> freePagesOf(const std::filesystem::path& path) {
    const std::string bytes = fileBytes(path);
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    const auto free = ff::readFreeList(file);
    std::vector<std::int64_t> pages;
    for (std::uint32_t number = 2; number < free.pages.size(); ++number)
        if (free.pages[number])
            pages.push_back(number);
    return pages;
}

// The full-text table F of `create` with rows, in `db`.
void addTextTable(Database& db, const std::string& create) {
    auto tx = db.transaction();
    db.execute(create);
    for (int n = 1; n <= 300; ++n)
        db.execute(
            "INSERT INTO F (rowid, title, body) VALUES (?1, 'doc ' || ?1, "
            "'word' || (?1 % 7) || ' text ' || ?1)",
            {std::int64_t{n}});
    tx.commit();
}

// Writes the entries of another person's full-text table F (`create`) into
// the list of tables of `path`, as another person's list written over it
// leaves them: the virtual table at root 0, each other entry at the next of
// `roots`.
void writeTheirEntries(const std::filesystem::path& path, const std::string& create,
                       const std::vector<std::int64_t>& roots) {
    const auto theirs = path.parent_path() / "theirs.db";
    {
        auto db = Database::create(theirs);
        addTextTable(db, create);
    }
    auto db = Database::open(path);
    db.execute("ATTACH DATABASE ? AS theirs", {theirs.string()});
    std::vector<std::int64_t> entries;
    db.forEachRow(
        "SELECT rowid FROM theirs.sqlite_master WHERE tbl_name = 'F' OR tbl_name LIKE 'F\\_%' "
        "ESCAPE '\\' ORDER BY rootpage = 0 DESC, rowid",
        {}, [&](const RowView& row) { entries.push_back(row.integer(0)); });
    ASSERT_LE(entries.size(), roots.size() + 1);
    db.execute("PRAGMA writable_schema = ON");
    for (std::size_t i = 0; i < entries.size(); ++i)
        db.execute(
            "INSERT INTO main.sqlite_master SELECT type, name, tbl_name, ?, sql "
            "FROM theirs.sqlite_master WHERE rowid = ?",
            {i == 0 ? std::int64_t{0} : roots[i - 1], entries[i]});
}

class OthersVirtualRepair : public RepairEvidence {};

TEST_F(OthersVirtualRepair, AVirtualTableIsAnotherFilesExactlyWhenItsShadowTablesAre) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        bool own;  // this file's own fts5 F, made before the fault
        // The fault, given the file, its pages and its free pages.
        std::function<void(const std::filesystem::path&, const PageMap&,
                           const std::vector<std::int64_t>&)>
            fault;
        bool kept;                    // F and its shadow tables are in the result
        bool rowsAsBefore;            // every other table holds its rows as before
        std::set<std::string> named;  // what the box says
    };
    const std::vector<Case> cases = {
        {"another person's list, an fts5 table more whose shadow roots are free pages",
         false,
         [](const auto& path, const PageMap&, const auto& free) {
             writeTheirEntries(path, kOwnFts5, free);
         },
         false,
         true,
         {}},
        {"another person's list, an fts4 table more whose shadow roots are leaves of another "
         "table holding none of their records",
         false,
         [](const auto& path, const PageMap& map, const auto&) {
             writeTheirEntries(path, "CREATE VIRTUAL TABLE F USING fts4(title, body)",
                               map.leaves.at("UserRecorder"));
         },
         false,
         true,
         {}},
        {"this file's own fts5 table, a leaf of the list of tables random",
         true,
         [](const auto& path, const PageMap& map, const auto&) {
             std::string bytes = fileBytes(path);
             const auto& list = map.leaves.at("sqlite_master");
             const auto leaf = std::find_if(list.begin(), list.end(), [&](std::int64_t page) {
                 return page != 1 && pageBytes(bytes, map, page).find("F_") == std::string::npos;
             });
             ASSERT_NE(leaf, list.end());
             writePage(bytes, map, *leaf, randomPage(map, 19));
             std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
         },
         true,
         false,
         {}},
        {"this file's own fts5 table, one shadow table's root a free page",
         true,
         [](const auto& path, const PageMap&, const auto& free) {
             auto db = Database::open(path);
             db.execute("PRAGMA writable_schema = ON");
             db.execute("UPDATE sqlite_master SET rootpage = ? WHERE name = 'F_docsize'",
                        {free.front()});
         },
         true,
         true,
         {std::string("F: ") + kMayBeAnothers}},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "others" + std::to_string(++copy), "Profiles.db");
        std::string answer;
        Rows before;
        {
            // Free pages still holding rows: a table dropped.
            auto db = Database::open(path);
            db.execute("PRAGMA secure_delete = OFF");
            db.execute("CREATE TABLE Scratch (a, b)");
            db.execute(
                "INSERT INTO Scratch WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                "n WHERE i < 2000) SELECT i, printf('%.60c', 's') FROM n");
            db.execute("DROP TABLE Scratch");
            before = rowsOf(db);
            if (c.own) {
                addTextTable(db, kOwnFts5);
                answer = db.scalar(kMatch).toText();
            }
        }
        const auto free = freePagesOf(path);
        const PageMap map = pageMapOf(path);
        ASSERT_GE(free.size(), 6u) << c.what;
        ASSERT_GE(map.leaves.at("UserRecorder").size(), 6u) << c.what;
        c.fault(path, map, free);

        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        std::set<std::string> named;
        for (const auto& object : repaired->notMade)
            named.insert(object.name + ": " + object.what);
        EXPECT_EQ(named, c.named) << c.what;
        const Rows after = rowsBesideF(path);
        for (const auto& [table, rows] : c.rowsAsBefore ? before : Rows{}) {
            const auto kept = after.find(table);
            EXPECT_TRUE(kept != after.end() && kept->second == rows)
                << c.what << ": " << table << " holds other rows";
        }
        EXPECT_TRUE(!c.rowsAsBefore || after.size() == before.size()) << c.what;
        auto db = Database::open(path, {.readOnly = true});
        std::set<std::string> entries;
        db.forEachRow("SELECT name FROM sqlite_master", {}, [&](const RowView& row) {
            if (isOfF(row.text(0)))
                entries.insert(row.text(0));
        });
        if (!c.kept) {
            EXPECT_TRUE(entries.empty()) << c.what << ": " << entries.size() << " kept";
            continue;
        }
        EXPECT_EQ(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'F'").toText(), kOwnFts5)
            << c.what;
        EXPECT_EQ(db.scalar(kMatch).toText(), answer) << c.what;
    }
}

}  // namespace
}  // namespace tavora::db
