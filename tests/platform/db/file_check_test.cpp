#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/file_check.h"
#include "profiles_schema.h"
#include "shell/schema/schema.h"

// SQLite's check of a file whose statements use what this SQLite lacks,
// with stand-ins: what it leaves out of the damage, and what it does not.
namespace tavora::db {
namespace {

using testing::TempFolder;

// The length of a text, as another tool's function myf gives it.
void textLength(sqlite3_context* context, int count, sqlite3_value** values) {
    if (count > 0)
        sqlite3_result_int(context, sqlite3_value_bytes(values[0]));
}

constexpr int kPersonsRows = 300;  // more than the 100 lines SQLite's check reports unless asked

// A user file as another tool that knows myf leaves it: the program's
// tables, and a person's P whose index P_f on myf(code) the check can only
// compute with a stand-in (a line for each of P's rows), a plain index P_n,
// and 8 rows past P's CHECK.  `fault` is then run on the same connection.
void makeFile(const std::filesystem::path& path, const std::vector<std::string>& fault) {
    auto db = Database::create(path);
    schema::createOrUpgrade(db, schema::DatabaseKind::Profiles);
    sqlite3_create_function(db.connection()->handle(), "myf", -1,
                            SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, textLength, nullptr,
                            nullptr);
    db.execute("CREATE TABLE P (id INTEGER PRIMARY KEY, code TEXT, note TEXT, n INTEGER "
               "CHECK (n >= 0))");
    db.execute("CREATE INDEX P_f ON P (myf(code))");
    db.execute("CREATE INDEX P_n ON P (n)");
    db.execute("CREATE TABLE Spare (bulk TEXT)");
    auto tx = db.transaction();
    for (int row = 1; row <= kPersonsRows; ++row) {
        db.execute("INSERT INTO P VALUES (?, ?, ?, ?)",
                   {row, "code " + std::to_string(row), "note " + std::to_string(row), row});
        db.execute("INSERT INTO Spare VALUES (?)", {std::string(500, 'x')});
    }
    tx.commit();
    db.execute("PRAGMA ignore_check_constraints = ON");
    db.execute("UPDATE P SET n = -1 WHERE id % 37 = 1");
    db.execute("PRAGMA ignore_check_constraints = OFF");
    db.execute("PRAGMA secure_delete = OFF");
    for (const auto& statement : fault)
        db.execute(statement);
}

// The entry's statement given as `sql`, the rows left as they are.
std::string restated(const std::string& name, const std::string& sql) {
    return "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '" + sql +
           "' WHERE name = '" + name + "'; PRAGMA writable_schema = RESET";
}

// Zeroes the header's list of free pages: its pages are then used by none.
void loseTheFreeList(const std::filesystem::path& path) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(32);
    file.write(std::string(8, '\0').data(), 8);
}

TEST(FileCheck, StandInsLeaveOutExactlyWhatTheyDecideAndAPersonsCheck) {
    struct Case {
        std::string what;
        std::vector<std::string> fault;
        bool freeListLost = false;
        bool programSchema = true;
        CheckDepth depth = CheckDepth::Indexes;
        bool damaged = false;
        std::vector<std::string> usingStandIns = {"index P_f"};
    };
    const std::vector<Case> cases = {
        {"nothing damaged", {}},
        {"nothing damaged, its pages checked", {}, false, true, CheckDepth::Pages},
        {"another index of the table lacking rows",
         {restated("P_n", "CREATE INDEX P_n ON P (n) WHERE n > 250")},
         false, true, CheckDepth::Indexes, true},
        {"NULL in a NOT NULL column",
         {"UPDATE P SET note = NULL WHERE id = 200",
          restated("P", "CREATE TABLE P (id INTEGER PRIMARY KEY, code TEXT, note TEXT NOT "
                        "NULL, n INTEGER CHECK (n >= 0))")},
         false, true, CheckDepth::Pages, true},
        {"pages no tree uses", {"DROP TABLE Spare"}, true, true, CheckDepth::Indexes, true},
        {"rows past a person's CHECK on a program table",
         {"ALTER TABLE Journal ADD COLUMN Mood TEXT CHECK (Mood <> 'bad')",
          "PRAGMA ignore_check_constraints = ON",
          "INSERT INTO Journal (UserID, \"Date\", Mood) VALUES (1, '2024-01-01', 'bad')"},
         false, true, CheckDepth::Indexes, true},
        {"the same without the program's schema: every table a person's",
         {"ALTER TABLE Journal ADD COLUMN Mood TEXT CHECK (Mood <> 'bad')",
          "PRAGMA ignore_check_constraints = ON",
          "INSERT INTO Journal (UserID, \"Date\", Mood) VALUES (1, '2024-01-01', 'bad')"},
         false, false},
        // The stand-in gives NULL, so this CHECK fails on every row it
        // computes: a finding of the stand-in, not of the file.
        {"a person's CHECK calling myf on a program table",
         {"ALTER TABLE Journal ADD COLUMN Mood TEXT CHECK (myf(Mood) IS NOT NULL)",
          "INSERT INTO Journal (UserID, \"Date\", Mood) VALUES (1, '2024-01-01', 'calm')"},
         false, true, CheckDepth::Indexes, false, {"table Journal", "index P_f"}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder / "Profiles.db";
        makeFile(path, c.fault);
        if (c.freeListLost)
            loseTheFreeList(path);
        const std::string before = testing::fileBytes(path);
        FileCheck check;
        try {
            check = checkFile(path, c.depth, c.programSchema ? profilesSchema() : ProgramSchema{});
        } catch (const basic::Error& error) {
            ADD_FAILURE() << c.what << ": " << error.number() << " " << error.description();
            continue;
        }
        EXPECT_EQ(check.damage.has_value(), c.damaged)
            << c.what << ": " << check.damage.value_or("sound");
        // Its pages' check computes no index.
        if (c.depth == CheckDepth::Indexes) {
            EXPECT_EQ(check.standIns, std::vector<std::string>{"myf()"}) << c.what;
            EXPECT_EQ(check.usingStandIns, c.usingStandIns) << c.what;
        }
        EXPECT_TRUE(testing::fileBytes(path) == before) << c.what << ": the check wrote";
    }
}


// A file of few objects, a view made last: SQLite lists its objects with
// the latest first, and with a view heading the list its own check is of
// the trees alone.  Table Notes' rows, a table Gone dropped onto the list of
// free pages with its rows, then `fault`, then the view.
void makeFileWithAViewLast(const std::filesystem::path& path,
                           const std::vector<std::string>& fault) {
    auto db = Database::create(path);
    db.execute("PRAGMA secure_delete = OFF");
    db.execute("CREATE TABLE Notes (id INTEGER PRIMARY KEY, note TEXT)");
    db.execute("CREATE TABLE Gone (id INTEGER PRIMARY KEY, note TEXT)");
    db.execute("INSERT INTO Notes WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
               "FROM n WHERE i < 100) SELECT i, printf('note %d', i) FROM n");
    db.execute("INSERT INTO Gone WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
               "FROM n WHERE i < 300) SELECT i, printf('gone %d %.50c', i, 'g') FROM n");
    db.execute("DROP TABLE Gone");
    for (const auto& statement : fault)
        db.execute(statement);
    db.execute("CREATE VIEW Latest AS SELECT note FROM Notes WHERE id > 90");
}

// A free page of the file at `path` that holds rows: the last one its
// first trunk names.
std::int64_t freeLeafOf(const std::filesystem::path& path) {
    const std::string bytes = testing::fileBytes(path);
    const auto at = [&](std::size_t offset) {
        std::int64_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[offset + i]);
        return value;
    };
    const std::size_t trunk = static_cast<std::size_t>(at(32) - 1) * 4096;
    return at(trunk + 8);
}

TEST(FileCheck, AnObjectWithoutPagesLeavesNoPageOfTheFileUnchecked) {
    struct Case {
        std::string what;
        bool rootOnAFreeLeaf = false;
        bool freeListLost = false;
        CheckDepth depth = CheckDepth::Indexes;
        bool damaged = false;
    };
    const std::vector<Case> cases = {
        {"nothing damaged"},
        {"nothing damaged, its pages checked", false, false, CheckDepth::Pages},
        {"a table's root on a free page holding rows", true, false, CheckDepth::Indexes, true},
        {"the same, its pages checked", true, false, CheckDepth::Pages, true},
        {"pages no tree uses and no list names", false, true, CheckDepth::Indexes, true},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder / "Notes.db";
        makeFileWithAViewLast(path, {});
        if (c.rootOnAFreeLeaf) {
            const std::int64_t leaf = freeLeafOf(path);
            std::filesystem::remove(path);
            makeFileWithAViewLast(
                path, {"PRAGMA writable_schema = ON",
                       "INSERT INTO sqlite_master VALUES ('table', 'Extra', 'Extra', " +
                           std::to_string(leaf) + ", 'CREATE TABLE Extra (a, b)')",
                       "PRAGMA writable_schema = RESET"});
        }
        if (c.freeListLost)
            loseTheFreeList(path);
        // SQLite's own check finds nothing here.
        EXPECT_EQ(Database::open(path, {.readOnly = true}).scalar("PRAGMA integrity_check").toText(),
                  "ok")
            << c.what;
        FileCheck check;
        try {
            check = checkFile(path, c.depth, ProgramSchema{});
        } catch (const basic::Error& error) {
            ADD_FAILURE() << c.what << ": " << error.number() << " " << error.description();
            continue;
        }
        EXPECT_EQ(check.damage.has_value(), c.damaged)
            << c.what << ": " << check.damage.value_or("sound");
    }
}

}  // namespace
}  // namespace tavora::db
