#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

#include "db_test_support.h"
#include "profiles_schema.h"
#include "platform/db/database.h"
#include "platform/db/repair/repair.h"
#include "platform/db/repair/salvage_source.h"
#include "shell/schema/schema.h"

// The list of tables of a damaged file is a claim held to the program's
// schema: the program's own tables and indexes come back as the program makes
// them, a person's own entries as they read, and index entries are never
// taken for rows.
namespace tavora::db::claims_test {
namespace {

using db::testing::fileBytes;
using db::testing::TempFolder;

constexpr auto kProfiles = schema::DatabaseKind::Profiles;
constexpr int kIntakeRows = 1500;
constexpr int kTwinRows = 40;  // WaterCoffee and MPWaterCoffee: rows of one shape
constexpr int kNotes = 200;    // a table a person added with the sqlite3 shell

// A user file of the program's schema with intake rows, the twin tables'
// rows, and a table and index a person added; and a column the person
// added to the intake table, at its end or before the program's own columns,
// holding integers and text.
enum class Added { Nothing, ColumnAtEnd, ColumnBefore };

void makeUserFile(const std::filesystem::path& path, Added added) {
    auto db = Database::create(path);
    schema::createOrUpgrade(db, kProfiles);
    auto tx = db.transaction();
    db.execute("CREATE TABLE MyNotes (Id INTEGER PRIMARY KEY, Note TEXT, Stars INTEGER)");
    db.execute("CREATE INDEX MyNotes_Stars ON MyNotes (Stars)");
    if (added == Added::ColumnAtEnd)
        db.execute("ALTER TABLE UserRecorder ADD COLUMN MyRating INTEGER");
    if (added == Added::ColumnBefore) {
        db.execute("PRAGMA writable_schema = ON");
        db.execute(
            "UPDATE sqlite_master SET sql = replace(sql, 'UserID INTEGER NOT NULL,', "
            "'UserID INTEGER NOT NULL, MyRating INTEGER,') WHERE name = 'UserRecorder'");
        db.execute("PRAGMA writable_schema = RESET");
    }
    for (int row = 1; row <= kIntakeRows; ++row) {
        db.execute(
            "INSERT INTO UserRecorder (UserID, RecDate, ConDate, MealDesc, Calories, FoodCode, "
            "Notes) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {std::int64_t{row % 3 + 1}, "2026-03-" + std::to_string(row % 28 + 10),
             "2026-03-" + std::to_string(row % 28 + 10), "meal " + std::to_string(row),
             row * 1.5 + 0.25, std::int64_t{1000 + row * 7 % 997}, "note " + std::to_string(row)});
    }
    // The person's column takes any value, whatever its declared type: text
    // in some rows of it, as the sqlite3 shell stores it.
    if (added != Added::Nothing)
        db.execute(
            "UPDATE UserRecorder SET MyRating = CASE WHEN rowid % 4 = 0 THEN 'good ' || rowid "
            "ELSE rowid % 5 + 100 END");
    for (const std::string twin : {"WaterCoffee", "MPWaterCoffee"})
        for (int row = 1; row <= kTwinRows; ++row)
            db.execute(
                "INSERT INTO " + twin + " VALUES (?, ?, ?, ?)",
                {std::int64_t{row % 2 + 1}, std::int64_t{row + (twin == "WaterCoffee" ? 20 : 90)},
                 std::int64_t{row % 9}, std::int64_t{row % 4}});
    for (int row = 1; row <= kNotes; ++row)
        db.execute("INSERT INTO MyNotes (Note, Stars) VALUES (?, ?)",
                   {"note " + std::to_string(row), std::int64_t{row % 6}});
    tx.commit();
}

// The pages of each tree, as SQLite lists them.
struct PageMap {
    std::size_t pageSize = 0;
    std::map<std::string, std::vector<std::int64_t>> leaves;  // by table or index
    std::vector<std::int64_t> listPages;                      // the list of tables' pages
};

PageMap pageMapOf(const std::filesystem::path& path) {
    PageMap map;
    auto db = Database::open(path, {.readOnly = true});
    map.pageSize = static_cast<std::size_t>(db.scalar("PRAGMA page_size").toInteger());
    db.forEachRow("SELECT name, pageno, pagetype FROM dbstat", {}, [&](const RowView& row) {
        if (row.text(0) == "sqlite_schema")
            map.listPages.push_back(row.integer(1));
        else if (row.text(2) == "leaf")
            map.leaves[row.text(0)].push_back(row.integer(1));
    });
    return map;
}

// A damaged copy's bytes, made from the intact file's.
struct Damage {
    std::string bytes;
    const PageMap& map;

    std::string page(std::int64_t number) const {
        return bytes.substr(static_cast<std::size_t>(number - 1) * map.pageSize, map.pageSize);
    }
    void write(std::int64_t number, const std::string& content) {
        bytes.replace(static_cast<std::size_t>(number - 1) * map.pageSize, map.pageSize, content);
    }
    void randomPage(std::int64_t number) {
        std::mt19937 random(static_cast<unsigned>(number));
        std::string content(map.pageSize, '\0');
        for (auto& byte : content)
            byte = static_cast<char>(random());
        if (number == 1)  // the file's header stays
            content.replace(0, 100, bytes.substr(0, 100));
        write(number, content);
    }
    // Writes `to` over the `occurrence`th `from` in the list of tables'
    // pages.
    void inList(const std::string& from, const std::string& to, int occurrence = 1) {
        for (const std::int64_t number : map.listPages) {
            std::string content = page(number);
            for (auto at = content.find(from); at != std::string::npos;
                 at = content.find(from, at + 1))
                if (--occurrence == 0) {
                    content.replace(at, to.size(), to);
                    write(number, content);
                    return;
                }
        }
        ADD_FAILURE() << "the list of tables holds no " << from;
    }
    // An intake leaf from the middle of the table overwritten: the salvage
    // then runs.
    void intakeLeafLost() { randomPage(map.leaves.at("UserRecorder")[3]); }
};

// Every row of `table` as "rowid|value|...", with the columns of the intact
// file's table that `db` has as well.
std::set<std::string> rowsIn(Database& db, const std::string& table,
                             const std::vector<std::string>& columns) {
    std::string values = "rowid";
    for (const auto& column : columns)
        values += "||'|'||quote(\"" + column + "\")";
    std::set<std::string> rows;
    db.forEachRow("SELECT " + values + " FROM \"" + table + "\"", {},
                  [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

std::vector<std::string> columnNames(Database& db, const std::string& table) {
    std::vector<std::string> columns;
    db.forEachRow("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table},
                  [&](const RowView& row) { columns.push_back(row.text(0)); });
    return columns;
}

// The entries of a file's list of tables, by name: their statements.
std::map<std::string, std::string> listEntries(Database& db, const std::string& type) {
    std::map<std::string, std::string> entries;
    db.forEachRow("SELECT name, sql FROM sqlite_master WHERE type = ? AND sql IS NOT NULL", {type},
                  [&](const RowView& row) { entries[row.text(0)] = row.text(1); });
    return entries;
}

// The rows of `table`; without one, of every table, the AUTOINCREMENT
// counters' among them.
std::int64_t countRows(Database& db, const std::string& table = {}) {
    if (!table.empty())
        return db.scalar("SELECT count(*) FROM \"" + table + "\"").toInteger();
    std::vector<std::string> tables;
    db.forEachRow("SELECT name FROM sqlite_master WHERE type = 'table'", {},
                  [&](const RowView& row) { tables.push_back(row.text(0)); });
    std::int64_t rows = 0;
    for (const auto& name : tables)
        rows += countRows(db, name);
    return rows;
}

std::int64_t rowsOnLeaf(const std::filesystem::path& file, std::int64_t leaf) {
    auto db = Database::open(file, {.readOnly = true});
    return db.scalar("SELECT ncell FROM dbstat WHERE pageno = ?", {leaf}).toInteger();
}

class SchemaClaims : public ::testing::Test {
  protected:
    // The intact user file, made once for the whole run.
    static const std::filesystem::path& userFile(Added added) {
        static std::map<Added, std::filesystem::path> made;
        auto& path = made[added];
        if (path.empty()) {
            path = std::filesystem::temp_directory_path() /
                   ("schema-claims-" + std::to_string(::getpid()) +
                    std::to_string(static_cast<int>(added)) + ".db");
            std::filesystem::remove(path);
            makeUserFile(path, added);
        }
        return path;
    }

    // A copy of `intact` as Profiles.db in a folder of its own, with
    // `damage` done to it.
    std::filesystem::path damagedCopy(const std::filesystem::path& intact,
                                      const std::function<void(Damage&)>& damage) {
        const auto folder = folder_ / ("data" + std::to_string(++copies_));
        std::filesystem::create_directory(folder);
        const PageMap map = pageMapOf(intact);
        Damage bytes{fileBytes(intact), map};
        damage(bytes);
        const auto path = folder / "Profiles.db";
        std::ofstream(path, std::ios::binary) << bytes.bytes;
        return path;
    }

    TempFolder folder_;
    int copies_ = 0;
};

// The program's schema, made afresh.
Database programModel() {
    auto model = Database::openInMemory();
    schema::createOrUpgrade(model, kProfiles);
    return model;
}

// A list of tables whose text one changed byte made other than the
// program's, with an intake leaf overwritten so that the salvage runs: the
// repaired file has the program's columns and every index the program makes,
// the person's own table and index as they read, each row of an intact page
// in its table, no index entry counted as a row, and the program's version.
TEST_F(SchemaClaims, TheProgramsOwnEntriesAreMadeAsTheProgramMakesThem) {
    struct Case {
        const char* what;
        std::function<void(Damage&)> damage;
        Added added = Added::Nothing;
    };
    const Case cases[] = {
        {"a column name garbled", [](Damage& d) { d.inList("Calories REAL", "Calorieq REAL"); }},
        {"an index's name garbled in its entry",
         [](Damage& d) { d.inList("UserRecorder_Food", "UserRecorder_Fooe"); }},
        {"an index's name garbled in its statement",
         [](Damage& d) { d.inList("UserRecorder_Food", "UserRecorder_Fooe", 2); }},
        {"an index's CREATE INDEX garbled",
         [](Damage& d) {
             d.inList("CREATE INDEX UserRecorder_Food", "CREATE INDEQ UserRecorder_Food");
         }},
        {"a table's CREATE TABLE garbled",
         [](Damage& d) { d.inList("CREATE TABLE UserRecorder", "CREATE TABLQ UserRecorder"); }},
        {"a column name garbled in a table a person added a column to",
         [](Damage& d) { d.inList("Calories REAL", "Calorieq REAL"); }, Added::ColumnAtEnd},
        {"an index's CREATE INDEX garbled in a table a person added a column to",
         [](Damage& d) {
             d.inList("CREATE INDEX UserRecorder_Food", "CREATE INDEQ UserRecorder_Food");
         },
         Added::ColumnAtEnd},
        {"a table's CREATE TABLE garbled in a table a person added a column to",
         [](Damage& d) { d.inList("CREATE TABLE UserRecorder", "CREATE TABLQ UserRecorder"); },
         Added::ColumnAtEnd},
        {"an index's CREATE INDEX garbled in a table a person added a column to before the "
         "program's",
         [](Damage& d) {
             d.inList("CREATE INDEX UserRecorder_Food", "CREATE INDEQ UserRecorder_Food");
         },
         Added::ColumnBefore},
        {"a table's CREATE TABLE garbled in a table a person added a column to before the "
         "program's",
         [](Damage& d) { d.inList("CREATE TABLE UserRecorder", "CREATE TABLQ UserRecorder"); },
         Added::ColumnBefore},
    };
    auto model = programModel();
    const auto programIndexes = listEntries(model, "index");
    for (const auto& c : cases) {
        const auto& intact = userFile(c.added);
        auto original = Database::open(intact, {.readOnly = true});
        const auto columns = columnNames(original, "UserRecorder");
        const auto had = rowsIn(original, "UserRecorder", columns);
        const auto notes = rowsIn(original, "MyNotes", columnNames(original, "MyNotes"));
        const auto personsTable = listEntries(original, "table").at("MyNotes");
        const auto personsIndex = listEntries(original, "index").at("MyNotes_Stars");
        const std::int64_t leaf = pageMapOf(intact).leaves.at("UserRecorder")[3];
        const std::int64_t onLeaf = rowsOnLeaf(intact, leaf);
        const auto path = damagedCopy(intact, [&](Damage& d) {
            c.damage(d);
            d.intakeLeafLost();
        });

        RepairResult result;
        ASSERT_NO_THROW(result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema()))
            << c.what;
        auto repaired = Database::open(path);
        auto expectedColumns = columnNames(model, "UserRecorder");
        if (c.added == Added::ColumnAtEnd)
            expectedColumns.push_back("MyRating");
        if (c.added == Added::ColumnBefore)
            expectedColumns.insert(expectedColumns.begin() + 1, "MyRating");
        EXPECT_EQ(columnNames(repaired, "UserRecorder"), expectedColumns) << c.what;
        EXPECT_NO_THROW(repaired.scalar("SELECT sum(Calories) FROM UserRecorder")) << c.what;
        const auto indexes = listEntries(repaired, "index");
        for (const auto& [name, sql] : programIndexes)
            EXPECT_EQ(indexes.contains(name) ? indexes.at(name) : "(missing)", sql) << c.what;
        EXPECT_EQ(listEntries(repaired, "table").at("MyNotes"), personsTable) << c.what;
        EXPECT_EQ(indexes.contains("MyNotes_Stars") ? indexes.at("MyNotes_Stars") : "(missing)",
                  personsIndex)
            << c.what;
        EXPECT_EQ(rowsIn(repaired, "MyNotes", columnNames(original, "MyNotes")), notes) << c.what;
        const auto kept = rowsIn(repaired, "UserRecorder", columns);
        EXPECT_EQ(static_cast<std::int64_t>(kept.size()),
                  static_cast<std::int64_t>(had.size()) - onLeaf)
            << c.what;
        for (const auto& row : kept)
            EXPECT_TRUE(had.contains(row)) << c.what << ": a row read wrongly: " << row;
        EXPECT_EQ(result.unplacedRows, 0) << c.what;
        EXPECT_TRUE(result.setAsideFrom.empty()) << c.what;
        EXPECT_EQ(repaired.userVersion(), schema::currentVersion(kProfiles)) << c.what;
        EXPECT_EQ(repaired.scalar("PRAGMA integrity_check").toText(), "ok") << c.what;
    }
}

// Index entries are never rows: an index leaf copied over another index's
// leaf, or an index whose entry the list garbled past reading, leaves no
// entry counted as set aside, and the program's indexes are made again.
TEST_F(SchemaClaims, IndexEntriesAreNeverCountedAsRows) {
    struct Case {
        const char* what;
        std::function<void(Damage&)> damage;
    };
    const Case cases[] = {
        {"an intake index leaf copied over the other intake index's leaf",
         [](Damage& d) {
             d.write(d.map.leaves.at("UserRecorder_User_Day")[1],
                     d.page(d.map.leaves.at("UserRecorder_Food")[1]));
         }},
        {"an index's CREATE INDEX garbled",
         [](Damage& d) {
             d.inList("CREATE INDEX UserRecorder_Food", "CREATE INDEQ UserRecorder_Food");
             d.randomPage(d.map.leaves.at("UserRecorder_User_Day")[0]);
         }},
        {"a person's index's CREATE INDEX garbled",
         [](Damage& d) {
             d.inList("CREATE INDEX MyNotes_Stars", "CREATE INDEQ MyNotes_Stars");
             d.randomPage(d.map.leaves.at("UserRecorder_User_Day")[0]);
         }},
    };
    auto model = programModel();
    const auto& intact = userFile(Added::Nothing);
    auto original = Database::open(intact, {.readOnly = true});
    const auto columns = columnNames(original, "UserRecorder");
    const auto had = rowsIn(original, "UserRecorder", columns);
    for (const auto& c : cases) {
        const auto path = damagedCopy(intact, c.damage);
        RepairResult result;
        ASSERT_NO_THROW(result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema()))
            << c.what;
        EXPECT_EQ(result.unplacedRows, 0) << c.what;
        EXPECT_TRUE(result.setAsideFrom.empty()) << c.what;
        EXPECT_TRUE(result.lost.empty()) << c.what;
        auto repaired = Database::open(path);
        EXPECT_EQ(rowsIn(repaired, "UserRecorder", columns), had) << c.what;
        const auto indexes = listEntries(repaired, "index");
        for (const auto& [name, sql] : listEntries(model, "index"))
            EXPECT_EQ(indexes.contains(name) ? indexes.at(name) : "(missing)", sql) << c.what;
    }
}

// A table a person added whose entry SQLite can no longer take is left out
// of the repaired file, told as missing, and its rows are set aside; the
// program's own tables, one of them garbled too, keep theirs.
TEST_F(SchemaClaims, APersonsTableThatCannotBeMadeAgainHasItsRowsSetAside) {
    const auto& intact = userFile(Added::Nothing);
    auto original = Database::open(intact, {.readOnly = true});
    const auto columns = columnNames(original, "UserRecorder");
    const auto path = damagedCopy(intact, [](Damage& d) {
        d.inList("CREATE TABLE MyNotes", "CREATE TABLQ MyNotes");
        d.inList("Calories REAL", "Calorieq REAL");
        d.randomPage(d.map.leaves.at("UserRecorder_User_Day")[0]);
    });
    RepairResult result;
    ASSERT_NO_THROW(result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema()));
    EXPECT_TRUE(result.tablesMissing);
    EXPECT_EQ(result.unplacedRows, kNotes);
    auto repaired = Database::open(path);
    EXPECT_FALSE(listEntries(repaired, "table").contains("MyNotes"));
    EXPECT_EQ(rowsIn(repaired, "UserRecorder", columns), rowsIn(original, "UserRecorder", columns));
}

// Not one entry of the list of tables can be read: the tables are made from
// the program's schema, a row goes where exactly one of its tables has the
// row's shape, and the rows of the twin tables, which have one shape, are set
// aside; no index entry is counted, and each table's loss is told unknown.
TEST_F(SchemaClaims, AListNotOneEntryOfWhichCanBeReadIsTheProgramsSchema) {
    const auto& intact = userFile(Added::Nothing);
    auto original = Database::open(intact, {.readOnly = true});
    const auto columns = columnNames(original, "UserRecorder");
    const auto path = damagedCopy(intact, [](Damage& d) {
        for (const std::int64_t page : d.map.listPages)
            d.randomPage(page);
    });
    RepairResult result;
    ASSERT_NO_THROW(result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema()));
    auto repaired = Database::open(path);
    auto model = programModel();
    EXPECT_EQ(listEntries(repaired, "table").size(), listEntries(model, "table").size());
    EXPECT_EQ(listEntries(repaired, "index"), listEntries(model, "index"));
    EXPECT_EQ(rowsIn(repaired, "UserRecorder", columns), rowsIn(original, "UserRecorder", columns));
    EXPECT_EQ(repaired.userVersion(), schema::currentVersion(kProfiles));
    // Every row is in a table or set aside (the twins' among them), and no
    // index entry is counted.
    EXPECT_EQ(countRows(repaired, "WaterCoffee") + countRows(repaired, "MPWaterCoffee"), 0);
    EXPECT_GE(result.unplacedRows, 2 * kTwinRows);
    EXPECT_EQ(countRows(repaired) - countRows(repaired, "sqlite_sequence") + result.unplacedRows,
              countRows(original));
    std::map<std::string, std::int64_t> told;
    for (const auto& lost : result.lost)
        told[lost.table] = lost.before;
    EXPECT_EQ(told.at("UserRecorder"), -1);
    EXPECT_EQ(told.at("WaterCoffee"), -1);
}

// A read of the damaged file stops without a word only where the file's
// damage stops it; any other failure (a read interrupted, a parameter the
// statement does not have) raises.
TEST_F(SchemaClaims, AReadOfTheDamagedFileFailsAloudUnlessTheDamageStopsIt) {
    const auto& intact = userFile(Added::Nothing);
    const std::int64_t intakeRoot = [&] {
        auto db = Database::open(intact, {.readOnly = true});
        return db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'UserRecorder'")
            .toInteger();
    }();
    const auto path = damagedCopy(intact, [&](Damage& d) { d.randomPage(intakeRoot); });
    struct Case {
        const char* what;
        std::string sql;
        std::string parameter;
        bool interrupt = false;
        bool raises = true;  // else the read ends where the damage is, unfinished
    };
    const Case cases[] = {
        {"a table whose root is overwritten", "SELECT * FROM UserRecorder", "", false, false},
        {"a read interrupted", "SELECT * FROM MyNotes", "", true},
        {"a parameter the statement does not have", "SELECT * FROM MyNotes", "x"},
    };
    for (const auto& c : cases) {
        SalvageSource source(path);
        bool whole = true;
        const int raised = db::testing::errorNumberOf([&] {
            whole = source.forEachRow(
                c.sql,
                [&](sqlite3_stmt* row) {
                    if (c.interrupt)
                        sqlite3_interrupt(sqlite3_db_handle(row));
                },
                c.parameter);
        });
        EXPECT_EQ(raised != 0, c.raises) << c.what;
        if (!c.raises) {
            EXPECT_FALSE(whole) << c.what;
        }
    }
}

}  // namespace
}  // namespace tavora::db::claims_test
