// The user file's schema version at start-up: the check that reads it and
// the upgrade that follows.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_err_handler.h"
#include "shell/bas_rec.h"
#include "shell/schema/schema.h"
#include "shell/shared_state.h"
#include "support/user_file_test.h"

namespace tavora::shell {
namespace {

namespace fs = std::filesystem;
constexpr auto kProfiles = schema::DatabaseKind::Profiles;

// The columns the upgrade adds to a table an earlier step made.
struct AddedColumn {
    const char* table;
    const char* column;
    const char* type;
};
constexpr AddedColumn kAddedColumns[] = {
    {"UserProfile", "PRTarget", "INTEGER"},
    {"UserExerLog", "TargetDuration", "INTEGER"},
    {"Users", "Sample", "INTEGER NOT NULL DEFAULT 0"},
};

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> columnsOf(const db::Database& db, const std::string& table) {
    std::vector<std::string> names;
    for (const auto& field : db.fields(table))
        names.push_back(field.name);
    return names;
}

// Every table's and index's name, and each table's columns in order.
std::map<std::string, std::vector<std::string>> schemaOf(db::Database& db) {
    std::map<std::string, std::vector<std::string>> shape;
    db.forEachRow("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite%'", {},
                  [&](const db::RowView& row) {
                      shape[row.text(0) + " " + row.text(1)] =
                          row.text(0) == "table" ? columnsOf(db, row.text(1))
                                                 : std::vector<std::string>{};
                  });
    return shape;
}

// Each table's rows, their rowids and every value as text, in rowid order;
// the columns are those the table has now.
std::map<std::string, std::vector<std::string>> rowsOf(db::Database& db) {
    std::map<std::string, std::vector<std::string>> rows;
    std::vector<std::string> tables;
    db.forEachRow("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'",
                  {}, [&](const db::RowView& row) { tables.push_back(row.text(0)); });
    for (const auto& table : tables) {
        std::string select = "rowid";
        for (const auto& column : columnsOf(db, table))
            select += " || '|' || quote(\"" + column + "\")";
        db.forEachRow("SELECT " + select + " FROM \"" + table + "\" ORDER BY rowid", {},
                      [&](const db::RowView& row) { rows[table].push_back(row.text(0)); });
    }
    return rows;
}

class StartUpVersions : public testsupport::UserFileTest {
  protected:
    // A user file of `version`, with profiles, targets, exercise and
    // progress rows, and a person's own table when asked, made as the
    // sqlite3 shell would make it, with a column the person added to one of
    // the program's tables, holding text and integers in an INTEGER column.
    void makeFile(int version, bool personsTable, int personsRows = 30) {
        for (const auto& entry : fs::directory_iterator(folder_))
            fs::remove(entry.path());
        auto db = db::Database::create(gProfilesDbPath);
        schema::createAtVersion(db, kProfiles, version);
        db.execute(
            "INSERT INTO Users (FirstName, LastName, Gender) VALUES ('Ann', 'Smith', 'F'), "
            "('Bo', 'Lee', 'M')");
        db.execute(
            "INSERT INTO UserProfile (UserID, Weight, TargetCal, ProfDate) VALUES (1, 180, 1900, "
            "'2026-01-01'), (2, 150, 2400, '2026-02-01')");
        db.execute(
            "INSERT INTO UserExerLog (UserID, ExerDate, Calories) VALUES (1, '2026-01-02', 300)");
        db.execute(
            "INSERT INTO Progress (UserID, ProgDate, Goal1) VALUES (1, '2026-01-03', 'Walk'), (1, "
            "'2026-01-04', 'Run'), (2, '2026-01-05', 'Swim')");
        db.execute("DELETE FROM Progress WHERE Goal1 = 'Walk'");
        if (personsTable) {
            db.execute("ALTER TABLE Journal ADD COLUMN MyMood INTEGER");
            // A table an upgrade step makes again keeps the person's column.
            db.execute("ALTER TABLE Progress ADD COLUMN MyNote TEXT DEFAULT 'none'");
            db.execute("UPDATE Progress SET MyNote = 'felt strong' WHERE Goal1 = 'Swim'");
            db.execute(
                "INSERT INTO Journal (UserID, Date, Journal, MyMood) VALUES (1, '2026-01-03', "
                "'Rested', 'calm'), (2, '2026-01-04', 'Tired', 3)");
            db.execute("CREATE TABLE MyWeights (Day TEXT, Kilos REAL)");
            db.execute("CREATE INDEX MyWeights_Day ON MyWeights (Day)");
            for (int row = 0; row < personsRows; ++row)
                db.execute("INSERT INTO MyWeights VALUES (date('2026-01-01', '+" +
                           std::to_string(row) + " days'), " + std::to_string(80.0 - row * 0.01) +
                           ")");
        }
    }

    // Start-up's check of the user file, then the upgrade, as the program
    // runs them.
    void startUp() {
        basRec::testOpen(gProfilesDbPath, {});
        gProfilesDb = db::Database::open(gProfilesDbPath);
        basRec::subUpgradeProfilesDb(gProfilesDb);
    }

    // The files of the folder whose names start with `prefix`.
    std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with(prefix))
                found.push_back(entry.path());
        return found;
    }

    ui::testing::ScriptedHost host_;
};

void setHeaderVersion(const fs::path& path, std::uint32_t version) {
    const std::string bytes{static_cast<char>(version >> 24), static_cast<char>(version >> 16),
                            static_cast<char>(version >> 8), static_cast<char>(version)};
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(60);
    file.write(bytes.data(), 4);
}

// Every version the upgrade knows, the current one included, lacking each
// set of the columns the upgrade adds (or holding them before their
// version), with and without a person's own table: the file starts without
// a repair and ends with the program's schema, its rows as they were.
TEST_F(StartUpVersions, EveryVersionLackingAnyAddedColumnsIsUpgradedWithoutARepair) {
    std::map<std::string, std::vector<std::string>> program;
    {
        auto current = db::Database::openInMemory();
        schema::createOrUpgrade(current, kProfiles);
        program = schemaOf(current);
    }
    int cases = 0;
    for (int version = 1; version <= schema::currentVersion(kProfiles); ++version)
        for (unsigned lacking = 0; lacking < 8; ++lacking)
            for (const bool personsTable : {false, true}) {
                const std::string what = "version " + std::to_string(version) + ", lacking " +
                                         std::to_string(lacking) +
                                         (personsTable ? ", a person's table" : "");
                testsupport::resetProgramState();
                gProfilesDbPath = folder_ / "Profiles.db";
                makeFile(version, personsTable);
                std::map<std::string, std::vector<std::string>> before;
                {
                    auto db = db::Database::open(gProfilesDbPath);
                    for (unsigned i = 0; i < std::size(kAddedColumns); ++i) {
                        const auto& [table, column, type] = kAddedColumns[i];
                        const bool has = db.columnExists(table, column);
                        if ((lacking >> i & 1) != 0 && has)
                            db.execute(std::string("ALTER TABLE ") + table + " DROP COLUMN " +
                                       column);
                        else if ((lacking >> i & 1) == 0 && !has)
                            db.execute(std::string("ALTER TABLE ") + table + " ADD COLUMN " +
                                       column + " " + type);
                    }
                    before = rowsOf(db);
                }
                const std::string bytes = bytesOf(gProfilesDbPath);
                ++cases;
                ASSERT_NO_THROW(basRec::testOpen(gProfilesDbPath, {})) << what;
                EXPECT_TRUE(bytesOf(gProfilesDbPath) == bytes) << what << ": the check changed it";
                EXPECT_TRUE(filesStartingWith("Profiles.db.").empty()) << what << ": repaired";
                gProfilesDb = db::Database::open(gProfilesDbPath);
                ASSERT_NO_THROW(basRec::subUpgradeProfilesDb(gProfilesDb)) << what;
                EXPECT_EQ(gProfilesDb.userVersion(), schema::currentVersion(kProfiles)) << what;
                auto shape = schemaOf(gProfilesDb);
                if (personsTable) {
                    EXPECT_EQ(shape["table MyWeights"],
                              (std::vector<std::string>{"Day", "Kilos"}))
                        << what;
                    EXPECT_TRUE(shape.contains("index MyWeights_Day")) << what;
                    shape.erase("table MyWeights");
                    shape.erase("index MyWeights_Day");
                    EXPECT_EQ(shape["table Journal"].back(), "MyMood") << what;
                    shape["table Journal"].pop_back();
                    EXPECT_EQ(shape["table Progress"].back(), "MyNote") << what;
                    shape["table Progress"].pop_back();
                }
                EXPECT_EQ(shape, program) << what;
                // Every row as it was, in the columns it had; an added
                // column holds its default.
                auto after = rowsOf(gProfilesDb);
                gProfilesDb.close();
                for (auto& [table, rows] : before) {
                    for (unsigned i = 0; i < std::size(kAddedColumns); ++i)
                        if (table == kAddedColumns[i].table && (lacking >> i & 1) != 0)
                            for (auto& row : rows)
                                row += std::string(table) == "Users" ? "|0" : "|NULL";
                    EXPECT_EQ(after[table], rows) << what << ": " << table;
                }
                // The next start finds nothing to do.
                const std::string upgraded = bytesOf(gProfilesDbPath);
                startUp();
                gProfilesDb.close();
                EXPECT_TRUE(bytesOf(gProfilesDbPath) == upgraded) << what << ": the next start changed it";
                EXPECT_TRUE(filesStartingWith("Profiles.db.").empty()) << what;
            }
    EXPECT_EQ(cases, 8 * 2 * schema::currentVersion(kProfiles));
}

// The header's version against the file: below 0, or far above the
// program's, is damage, and the file is repaired whatever it holds; a
// version a newer release may write is refused only in a whole file that
// holds entries the program never makes.
TEST_F(StartUpVersions, AVersionNoReleaseWroteIsRepairedAndANewerReleasesIsRefused) {
    const int current = schema::currentVersion(kProfiles);
    struct Case {
        const char* what;
        std::uint32_t version;
        bool personsTable;
        bool refused;
    };
    const Case cases[] = {
        {"all ones (-1)", 0xFFFFFFFF, true, false},
        {"a random version", 1513889570, true, false},
        {"1,001 above", static_cast<std::uint32_t>(current + 1001), true, false},
        {"one above, only the program's entries", static_cast<std::uint32_t>(current + 1), false,
         false},
        {"one above", static_cast<std::uint32_t>(current + 1), true, true},
        {"1,000 above", static_cast<std::uint32_t>(current + 1000), true, true},
    };
    for (const auto& c : cases) {
        testsupport::resetProgramState();
        gProfilesDbPath = folder_ / "Profiles.db";
        makeFile(current, c.personsTable, 300);
        setHeaderVersion(gProfilesDbPath, c.version);
        const std::string bytes = bytesOf(gProfilesDbPath);
        const std::size_t shown = host_.messages().size();
        if (c.refused) {
            host_.expectMessageStartingWith("Err:");
            host_.expectMessage("Exiting Program");
            EXPECT_THROW(basRec::testOpen(gProfilesDbPath, {}), ProgramEnd)
                << c.what;
            ASSERT_EQ(host_.messages().size(), shown + 2) << c.what;
            EXPECT_NE(host_.messages()[shown].box.text.find(
                          "Profiles.db was written by a newer release (schema version " +
                          std::to_string(c.version) + ")"),
                      std::string::npos)
                << c.what << ": " << host_.messages()[shown].box.text;
            EXPECT_TRUE(bytesOf(gProfilesDbPath) == bytes) << c.what << ": changed";
            EXPECT_TRUE(filesStartingWith("Profiles.db.").empty()) << c.what;
            continue;
        }
        // Repaired, the person's table kept, and the program starts, then
        // starts again without a repair.
        try {
            startUp();
        } catch (...) {
            ADD_FAILURE() << c.what << ": the program did not start";
            continue;
        }
        EXPECT_EQ(host_.messages().size(), shown) << c.what;
        EXPECT_EQ(filesStartingWith("Profiles.db.damaged-").size(), 1u) << c.what;
        EXPECT_EQ(gProfilesDb.userVersion(), current) << c.what;
        EXPECT_EQ(gProfilesDb.scalar("PRAGMA integrity_check").toText(), "ok") << c.what;
        EXPECT_EQ(gProfilesDb.scalar("SELECT count(*) FROM Users").toInteger(), 2) << c.what;
        if (c.personsTable) {
            EXPECT_EQ(gProfilesDb.scalar("SELECT count(*) FROM MyWeights").toInteger(), 300)
                << c.what;
            EXPECT_EQ(gProfilesDb.scalar("SELECT group_concat(quote(MyMood)) FROM Journal")
                          .toText(),
                      "'calm',3")
                << c.what << ": the person's column";
            EXPECT_EQ(gProfilesDb
                          .scalar("SELECT count(*) FROM sqlite_master WHERE name = "
                                  "'MyWeights_Day'")
                          .toInteger(),
                      1)
                << c.what;
        }
        gProfilesDb.close();
        ASSERT_NO_THROW(startUp()) << c.what;
        gProfilesDb.close();
        EXPECT_EQ(filesStartingWith("Profiles.db.damaged-").size(), 1u) << c.what;
    }
}

}  // namespace
}  // namespace tavora::shell
