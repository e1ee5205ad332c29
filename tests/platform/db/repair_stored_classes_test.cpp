#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "every_class.h"
#include "profiles_schema.h"
#include "repair_grown_file.h"

// A row on its own table's leaf whose values are of classes SQLite stores as
// they are, though the program writes none such there (from another tool):
// it stays in its table when the file is repaired, unless it is of the
// shape of another table whose whole indexes do not deny it; a row of
// values SQLite would have turned into another class is set aside.
namespace tavora::db {
namespace {

using namespace repair_testing;

class StoredClassesRepair : public RepairEvidence {
  protected:
    struct Repaired {
        RepairResult result;
        Rows now;  // the rows of the repaired file
    };

    // The repair of the grown file, with `damage` done to it, as start-up
    // does it; the repaired file passes SQLite's check.
    Repaired repairedAfter(
        const std::function<std::set<std::int64_t>(std::string&, const PageMap&)>& damage,
        const char* what) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(grown::grownFile().intact, damage, damaged);
        Repaired repaired{repairAndCompact(path, RepairScope::SalvageRows, profilesSchema()), {}};
        testing::expectSoundAtNextStart(path, what, profilesSchema());
        auto db = Database::open(path, {.readOnly = true});
        repaired.now = rowsOf(db);
        return repaired;
    }
};

// The grown file changed by SQL (each step on a connection of its own, as
// another tool writes), then the intake table's middle leaf random: the
// rows changed stay in their table, or are set aside as its own.
TEST_F(StoredClassesRepair, RowsOfClassesSQLiteKeepsStayOnTheirOwnLeaves) {
    const grown::GrownFile& file = grown::grownFile();
    const auto& intakeLeaves = file.map.leaves.at("UserRecorder");
    const std::int64_t middleLeaf = intakeLeaves[intakeLeaves.size() / 2];
    const auto middleRows = rowsOnPage(file.intactBytes, middleLeaf, file.rows.at("UserRecorder"));
    // A column's declared type changed for a step, as a person may with
    // `writable_schema`, and changed back.
    const auto declared = [](const std::string& from, const std::string& to) {
        return std::vector<std::string>{"PRAGMA writable_schema = ON",
                                        "UPDATE sqlite_master SET sql = replace(sql, '" + from +
                                            "', '" + to + "') WHERE name = 'MPWaterCoffee'"};
    };
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> steps;
        std::vector<std::pair<std::string, std::int64_t>> changed;  // table, rowid
        bool stay;
    };
    const Case cases[] = {
        {"texts in a REAL column, a real not whole in an INTEGER column",
         {{"UPDATE PrintQueue SET Weight_gm = CASE rowid WHEN 10 THEN 'n/a' WHEN 11 THEN '' "
           "ELSE 'about 5' END WHERE rowid IN (10, 11, 12)",
           "UPDATE MPWaterCoffee SET Glasses = 1.5 WHERE rowid IN (20, 21, 22)"}},
         {{"PrintQueue", 10},
          {"PrintQueue", 11},
          {"PrintQueue", 12},
          {"MPWaterCoffee", 20},
          {"MPWaterCoffee", 21},
          {"MPWaterCoffee", 22}},
         true},
        {"reals beyond the integers, a blob in a TEXT column",
         {{"UPDATE MPWaterCoffee SET Cups = 1e300, Glasses = -9e999 WHERE rowid = 23",
           "UPDATE PrintQueue SET FoodName = x'00ff' WHERE rowid = 13"}},
         {{"MPWaterCoffee", 23}, {"PrintQueue", 13}},
         true},
        // Of Sync's and Journal's shapes as well, whose whole indexes deny
        // them; its own table's names them.
        {"a text in an INTEGER column of a row its own whole index names",
         {{"UPDATE GlycemicUserRate SET FoodCode = 'code ' || rowid, UserID = 7 "
           "WHERE rowid IN (3, 4)"}},
         {{"GlycemicUserRate", 3}, {"GlycemicUserRate", 4}},
         true},
        // Of WaterCoffee's shape as well (ConDate DATE), whose whole index
        // denies it; its own table has no index.  (The rows of a real
        // 1.5 above are of NewFoodNutr's shape, and denied.)
        {"a text in an INTEGER column of a row of another table's shape",
         {{"UPDATE MPWaterCoffee SET MealPlanNum = 'plan ' || rowid WHERE rowid IN (30, 31)"}},
         {{"MPWaterCoffee", 30}, {"MPWaterCoffee", 31}},
         true},
        {"a text SQLite reads as a number in an INTEGER column",
         {declared("Glasses INTEGER", "Glasses TEXT"),
          {"UPDATE MPWaterCoffee SET Glasses = ' 7' WHERE rowid = 40"},
          declared("Glasses TEXT", "Glasses INTEGER")},
         {{"MPWaterCoffee", 40}},
         false},
        {"a whole real in an INTEGER column",
         {declared("Glasses INTEGER", "Glasses"),
          {"UPDATE MPWaterCoffee SET Glasses = 2.0 WHERE rowid = 41"},
          declared("Glasses,", "Glasses INTEGER,")},
         {{"MPWaterCoffee", 41}},
         false},
    };
    for (const Case& c : cases) {
        Rows changed;  // the rows as the steps left them
        const auto damage = [&](std::string& bytes, const PageMap& m) {
            const auto scratch = folder_ / "changed.db";
            std::filesystem::remove(scratch);
            std::ofstream(scratch, std::ios::binary) << bytes;
            for (const auto& step : c.steps) {
                auto db = Database::open(scratch);
                for (const auto& statement : step)
                    db.execute(statement);
            }
            {
                auto db = Database::open(scratch, {.readOnly = true});
                changed = rowsOf(db);
            }
            bytes = testing::fileBytes(scratch);
            writePage(bytes, m, middleLeaf, randomPage(m, 29));
            return std::set<std::int64_t>{middleLeaf};
        };
        const auto [result, now] = repairedAfter(damage, c.what);
        const std::set<std::string> aside = rowsSetAside(result.unplacedFile);
        std::map<std::string, std::int64_t> asideOf;
        for (const auto& [table, rowid] : c.changed) {
            const auto& rows = changed.at(table);
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::string& row) {
                return rowidOf(row) == rowid;
            });
            ASSERT_NE(row, rows.end()) << c.what;
            EXPECT_EQ(now.at(table).contains(*row), c.stay) << c.what << ": " << *row;
            EXPECT_EQ(aside.contains(*row), !c.stay) << c.what << ": " << *row;
            ++asideOf[table];
        }
        // Every other row as it was, but the intake leaf's, lost and told.
        for (const auto& [table, rows] : changed) {
            for (const auto& row : rows) {
                const bool changedOne =
                    std::find(c.changed.begin(), c.changed.end(), std::pair{table, rowidOf(row)}) !=
                    c.changed.end();
                if ((table == "UserRecorder" && middleRows.contains(row)) || changedOne)
                    continue;
                EXPECT_TRUE(now.at(table).contains(row))
                    << c.what << ": " << table << " lacks " << row;
            }
            for (const auto& row : now.at(table))
                EXPECT_TRUE(rows.contains(row)) << c.what << ": " << table << " holds " << row;
        }
        for (const auto& [table, count] : asideOf) {
            const auto from = result.setAsideFrom.find(table);
            if (c.stay) {
                EXPECT_EQ(from, result.setAsideFrom.end()) << c.what << ": " << table;
            } else {
                EXPECT_GE(from == result.setAsideFrom.end() ? 0 : from->second, count)
                    << c.what << ": " << table;
            }
        }
        if (c.stay) {
            EXPECT_EQ(result.unaccounted, 0) << c.what;
            EXPECT_EQ(result.unplacedRows, 0) << c.what;
        }
        const auto lost =
            std::find_if(result.lost.begin(), result.lost.end(),
                         [](const LostRows& rows) { return rows.table == "UserRecorder"; });
        ASSERT_NE(lost, result.lost.end()) << c.what;
        EXPECT_EQ(lost->before - lost->after, static_cast<std::int64_t>(middleRows.size()))
            << c.what;
    }
}

// The grown file, a tenth of MPWaterCoffee's rows given a real 1.5 in
// Glasses (of NewFoodNutr's shape then: two INTEGER and two REAL columns),
// its list of tables damaged where those two tables are named: each row
// ends in its own table, or set aside and told as its own or as no
// table's, never as NewFoodNutr's.
TEST_F(StoredClassesRepair,
       RowsOfClassesSQLiteKeepsAreNeverToldAsAnotherTablesWhereTheListIsDamaged) {
    struct Case {
        const char* what;
        bool swapped;  // the two roots swapped in the list; else its leaf naming them zeroed
    };
    const Case cases[] = {
        {"the roots of MPWaterCoffee and NewFoodNutr swapped in the list", true},
        {"the leaf of the list of tables naming MPWaterCoffee and NewFoodNutr zeroed", false},
    };
    for (const Case& c : cases) {
        Rows changed;  // the rows as the change left them
        const auto damage = [&](std::string& bytes, const PageMap&) {
            const auto scratch = folder_ / "changed.db";
            std::filesystem::remove(scratch);
            std::ofstream(scratch, std::ios::binary) << bytes;
            {
                auto db = Database::open(scratch);
                db.execute("UPDATE MPWaterCoffee SET Glasses = 1.5 WHERE rowid % 10 = 7");
                changed = rowsOf(db);
            }
            const PageMap m = pageMapOf(scratch);
            if (c.swapped) {
                auto db = Database::open(scratch);
                db.execute("PRAGMA writable_schema = ON");
                db.execute(
                    "UPDATE sqlite_master SET rootpage = CASE name WHEN ?1 THEN ?4 ELSE ?3 "
                    "END WHERE name IN (?1, ?2)",
                    {std::string("MPWaterCoffee"), std::string("NewFoodNutr"),
                     m.roots.at("MPWaterCoffee"), m.roots.at("NewFoodNutr")});
            }
            bytes = testing::fileBytes(scratch);
            if (c.swapped)
                return std::set<std::int64_t>{1};
            for (const std::int64_t leaf : m.leaves.at("sqlite_master"))
                if (pageBytes(bytes, m, leaf).find("CREATE TABLE MPWaterCoffee") !=
                    std::string::npos) {
                    writePage(bytes, m, leaf,
                              std::string(static_cast<std::size_t>(m.pageSize), '\0'));
                    return std::set<std::int64_t>{leaf};
                }
            ADD_FAILURE() << c.what << ": no leaf of the list names MPWaterCoffee";
            return std::set<std::int64_t>{};
        };
        const auto [result, now] = repairedAfter(damage, c.what);
        for (const auto& [table, rows] : now) {
            const auto strange = std::count_if(rows.begin(), rows.end(), [&](const auto& row) {
                return !changed.at(table).contains(row);
            });
            EXPECT_EQ(strange, 0) << c.what << ": rows " << table << " never held";
        }
        const auto toldOf = [&](const std::string& table) {
            const auto from = result.setAsideFrom.find(table);
            return from == result.setAsideFrom.end() ? std::int64_t{0} : from->second;
        };
        if (c.swapped) {
            EXPECT_EQ(now, changed) << c.what;
            EXPECT_EQ(result.unplacedRows, 0) << c.what;
            continue;
        }
        // Every table's entry on the leaf is lost: its rows are set aside.
        const auto& water = changed.at("MPWaterCoffee");
        const auto notKept = static_cast<std::int64_t>(water.size()) -
                             static_cast<std::int64_t>(
                                 now.count("MPWaterCoffee") ? now.at("MPWaterCoffee").size() : 0);
        EXPECT_GE(toldOf("MPWaterCoffee") + result.ownedByNoTable, notKept) << c.what;
        EXPECT_LE(toldOf("NewFoodNutr"),
                  static_cast<std::int64_t>(changed.at("NewFoodNutr").size()))
            << c.what << ": rows told as NewFoodNutr's";
        EXPECT_EQ(result.unaccounted, 0) << c.what;
    }
}

// A file of no program schema: a table of every affinity given values of
// every class through INSERT (three times, for leaves of its own), and
// another table one of whose leaves is
// random.  Every row SQLite wrote stays in its table.
TEST_F(StoredClassesRepair, AFileOfNoProgramSchemaKeepsEveryClassUnderEveryAffinity) {
    const auto path = folder_ / "kinds.db";
    {
        auto db = Database::create(path);
        auto tx = db.transaction();
        db.execute(std::string("CREATE TABLE Kinds ") + testing::kEveryAffinity);
        testing::insertEveryClass(db, "Kinds", 3 * static_cast<int>(testing::kEveryClass.size()));
        db.execute("CREATE TABLE Other (id INTEGER PRIMARY KEY, note TEXT)");
        db.execute("CREATE INDEX Other_note ON Other (note)");
        for (int row = 1; row <= 400; ++row)
            db.execute("INSERT INTO Other (note) VALUES (?)",
                       {"note " + std::to_string(row) + std::string(40, 'n')});
        tx.commit();
    }
    const PageMap map = pageMapOf(path);
    ASSERT_GE(map.leaves.at("Kinds").size(), 2u);
    Rows before;
    {
        auto db = Database::open(path, {.readOnly = true});
        before = rowsOf(db);
    }
    const auto& otherLeaves = map.leaves.at("Other");
    const std::int64_t leaf = otherLeaves[otherLeaves.size() / 2];
    const auto lostRows = rowsOnPage(testing::fileBytes(path), leaf, before.at("Other"));
    std::string bytes = testing::fileBytes(path);
    writePage(bytes, map, leaf, randomPage(map, 41));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    const RepairResult result = repairAndCompact(path, RepairScope::SalvageRows);
    testing::expectSoundAtNextStart(path, "the repaired file", {});
    auto db = Database::open(path, {.readOnly = true});
    const Rows now = rowsOf(db);
    EXPECT_EQ(now.at("Kinds"), before.at("Kinds"));
    EXPECT_EQ(result.unaccounted, 0);
    EXPECT_EQ(result.unplacedRows, 0);
    EXPECT_EQ(now.at("Other").size(), before.at("Other").size() - lostRows.size());
    const auto lost = std::find_if(result.lost.begin(), result.lost.end(),
                                   [](const LostRows& rows) { return rows.table == "Other"; });
    ASSERT_NE(lost, result.lost.end());
    EXPECT_EQ(lost->before - lost->after, static_cast<std::int64_t>(lostRows.size()));
}

}  // namespace
}  // namespace tavora::db
