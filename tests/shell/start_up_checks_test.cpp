// Start-up's check of a sound user file holding a person's objects that
// this SQLite cannot compute (a function or collation it lacks), or rows
// that break a person's own CHECK: the person gets in, the file as it was.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_rec.h"
#include "shell/schema/schema.h"
#include "shell/shared_state.h"
#include "support/user_file_test.h"

namespace tavora::shell::checks_at_start {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The file's pages, but for the header's counters SQLite's backup moves on
// (the change counter, the schema cookie and the version that wrote it).
std::string pagesOf(const fs::path& path) {
    std::string bytes = bytesOf(path);
    for (const auto& [at, size] : {std::pair{24, 4}, std::pair{40, 4}, std::pair{92, 8}})
        if (bytes.size() >= 100)
            bytes.replace(at, size, std::string(size, '\0'));
    return bytes;
}

// The user file and what start-up and the repair put beside it.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("Profiles.db"))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What another tool gives its own connection: the function myf and the
// collation myc, and a newer SQLite's octet_length.
void lengthOfText(sqlite3_context* context, int count, sqlite3_value** values) {
    if (count > 0)
        sqlite3_result_int(context, sqlite3_value_bytes(values[0]));
}
int byText(void*, int leftSize, const void* left, int rightSize, const void* right) {
    return std::string_view(static_cast<const char*>(left), static_cast<std::size_t>(leftSize))
        .compare(
            std::string_view(static_cast<const char*>(right), static_cast<std::size_t>(rightSize)));
}
void giveAnotherToolsNames(sqlite3* handle) {
    for (const char* name : {"myf", "octet_length"})
        sqlite3_create_function(handle, name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                lengthOfText, nullptr, nullptr);
    sqlite3_create_collation(handle, "myc", SQLITE_UTF8, nullptr, byText);
}

struct Case {
    std::string what;
    std::string table;                // the person's table P, as another tool made it
    std::vector<std::string> others;  // its indexes
    std::string named;                // what start-up names on standard error
};

const std::vector<Case> kCases = {
    {"an unknown function in a CHECK",
     "CREATE TABLE P (id INTEGER PRIMARY KEY, code TEXT, note TEXT, n INTEGER, "
     "CHECK (myf(note) IS NOT NULL))",
     {},
     "table P"},
    {"an unknown function in an index",
     "CREATE TABLE P (id INTEGER PRIMARY KEY, code TEXT, note TEXT, n INTEGER)",
     {"CREATE INDEX P_f ON P (myf(code))"},
     "index P_f"},
    {"an unknown collation on an indexed column",
     "CREATE TABLE P (id INTEGER PRIMARY KEY, code TEXT COLLATE myc, note TEXT, n INTEGER)",
     {"CREATE INDEX P_code ON P (code)"},
     "index P_code"},
    {"an unknown collation named by an index",
     "CREATE TABLE P (id INTEGER PRIMARY KEY, code TEXT, note TEXT, n INTEGER)",
     {"CREATE UNIQUE INDEX P_code ON P (code COLLATE myc)"},
     "index P_code"},
    {"a newer SQLite's function in a CHECK",
     "CREATE TABLE P (id INTEGER PRIMARY KEY, code TEXT, note TEXT, n INTEGER, "
     "CHECK (octet_length(note) < 1000))",
     {},
     "table P"},
    {"rows breaking a person's own CHECK",
     "CREATE TABLE P (id INTEGER PRIMARY KEY, code TEXT, note TEXT, n INTEGER CHECK (n >= 0))",
     {"CREATE INDEX P_n ON P (n)"},
     ""},
};

constexpr int kRows = 800;
constexpr int kBreakingCheck = 8;  // rows with n = -1, where n >= 0 is asked

class StartUpChecks : public testsupport::UserFileTest {
  protected:
    // The user file with the intake rows of many pages and the person's
    // table P of `c`, made by another tool that knows myf and myc; 8 of P's
    // rows are written past its CHECK, as a tool may with
    // ignore_check_constraints.
    void makeUserFile(const Case& c) const {
        fs::remove(gProfilesDbPath);
        auto db = db::Database::create(gProfilesDbPath);
        schema::createOrUpgrade(db, schema::DatabaseKind::Profiles);
        giveAnotherToolsNames(db.connection()->handle());
        db.execute(c.table);
        for (const auto& statement : c.others)
            db.execute(statement);
        auto tx = db.transaction();
        for (int row = 1; row <= 1200; ++row)
            db.execute(
                "INSERT INTO UserRecorder (UserID, ConDate, MealDesc, Calories, FoodCode, Notes) "
                "VALUES (1, ?, ?, ?, ?, ?)",
                {"2024-01-" + std::to_string(row % 28 + 1), "meal " + std::to_string(row),
                 row * 1.5, 1000 + row, std::string(40, static_cast<char>('a' + row % 26))});
        for (int row = 1; row <= kRows; ++row)
            db.execute("INSERT INTO P (id, code, note, n) VALUES (?, ?, ?, ?)",
                       {row, "c" + std::to_string(100000 + row), "note " + std::to_string(row),
                        row});
        tx.commit();
        db.execute("PRAGMA ignore_check_constraints = ON");
        db.execute("UPDATE P SET n = -1 WHERE id % 100 = 7");
    }

    // Noise over the middle leaf of the intake table.
    void damageAnIntakeLeaf() const {
        auto db = db::Database::open(gProfilesDbPath, {.readOnly = true});
        std::vector<std::int64_t> leaves;
        db.forEachRow(
            "SELECT pageno FROM dbstat WHERE name = 'UserRecorder' AND pagetype = 'leaf' "
            "ORDER BY pageno",
            {}, [&](const db::RowView& row) { leaves.push_back(row.integer(0)); });
        ASSERT_GT(leaves.size(), 2u);
        const auto size = db.scalar("PRAGMA page_size").toInteger();
        db.close();
        testsupport::writeNoiseOverPage(gProfilesDbPath, leaves[leaves.size() / 2], size);
    }

    // A start's test-open of the user file: what it wrote on standard
    // error; no box.
    std::string startOnce(const std::string& what) const {
        ui::testing::ScriptedHost host;
        ::testing::internal::CaptureStderr();
        try {
            basRec::testOpen(gProfilesDbPath, {});
        } catch (const std::exception& error) {
            ADD_FAILURE() << what << ": the start ended: " << error.what();
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        for (const auto& message : host.messages())
            ADD_FAILURE() << what << ": a box: " << message.box.text;
        return said;
    }

};

// Nothing damaged: every start lets the person in with the file byte for
// byte as it was and no copy beside it, naming the objects SQLite here
// cannot compute; the backup copies it page for page.
TEST_F(StartUpChecks, ASoundFileWithWhatThisSQLiteCannotComputeStartsAsItIs) {
    for (const auto& c : kCases) {
        makeUserFile(c);
        const std::string before = bytesOf(gProfilesDbPath);
        for (int start = 1; start <= 2; ++start) {
            const std::string said = startOnce(c.what);
            if (!c.named.empty())
                EXPECT_NE(said.find(c.named), std::string::npos)
                    << c.what << ", start " << start << ": " << said;
            EXPECT_TRUE(bytesOf(gProfilesDbPath) == before) << c.what << ", start " << start;
            EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"Profiles.db"})
                << c.what << ", start " << start;
        }
        const fs::path backup = folder_ / "Backup" / "Profiles.db";
        fs::create_directories(backup.parent_path());
        fs::remove(backup);
        try {
            db::copyChecked(gProfilesDbPath, backup, basRec::programSchemaOf(gProfilesDbPath));
        } catch (const std::exception& error) {
            ADD_FAILURE() << c.what << ": the backup failed: " << error.what();
        }
        EXPECT_TRUE(fs::exists(backup) && pagesOf(backup) == pagesOf(gProfilesDbPath)) << c.what;
    }
}

// An intake leaf damaged beside the rows breaking P's CHECK: the repair
// keeps all of P's rows, those 8 among them; the next start finds the file
// sound and repairs nothing.
TEST_F(StartUpChecks, RowsBreakingAPersonsCheckAreKeptByTheRepairOfAnUnrelatedLeaf) {
    const Case& c = kCases.back();
    makeUserFile(c);
    damageAnIntakeLeaf();
    {
        ui::testing::ScriptedHost host;
        host.expectMessageStartingWith("'" + gProfilesDbPath.string() + "' was damaged");
        EXPECT_NO_THROW(basRec::testOpen(gProfilesDbPath, {}));
        host.verify();
    }
    {
        auto db = db::Database::open(gProfilesDbPath, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT count(*) FROM P").toInteger(), kRows);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM P WHERE n = -1").toInteger(), kBreakingCheck);
    }
    const auto files = filesIn(folder_);
    const std::string repaired = bytesOf(gProfilesDbPath);
    startOnce("the next start");
    EXPECT_TRUE(bytesOf(gProfilesDbPath) == repaired) << "the next start repaired again";
    EXPECT_EQ(filesIn(folder_), files);
}

}  // namespace
}  // namespace tavora::shell::checks_at_start
