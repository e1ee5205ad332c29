#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/page_reader.h"
#include "profiles_schema.h"
#include "repair_grown_file.h"

// A table's own whole tree is the witness of the rows it reaches: another
// person's page of the table's shape, written where another tree leads,
// gainsays none of them; a row of a class SQLite keeps goes with the rest of
// its own leaf though the table whose shape it also has lost its witnesses;
// and a leaf's copy that shares its rows' overflow pages has them read no
// more often than the bound.
namespace tavora::db {
namespace {

using namespace repair_testing;

class OwnTreeRepair : public RepairEvidence {
  protected:
    // A copy of the grown file with `statements` run on it, as another tool
    // writes, in a folder of its own.
    std::filesystem::path changedCopy(const std::vector<std::string>& statements) {
        const auto path = copyInFolder(grown::grownFile().intact,
                                       "changed" + std::to_string(++changes_), "Profiles.db");
        auto db = Database::open(path);
        for (const auto& statement : statements)
            db.execute(statement);
        return path;
    }

    int changes_ = 0;
};

// The leaf of `leaves` whose rows include one of `rows` with a rowid `pick`
// takes.
std::int64_t leafHolding(const std::string& bytes, const std::vector<std::int64_t>& leaves,
                         const std::set<std::string>& rows,
                         const std::function<bool(std::int64_t)>& pick) {
    for (const std::int64_t leaf : leaves)
        for (const auto& row : rowsOnPage(bytes, leaf, rows))
            if (pick(rowidOf(row)))
                return leaf;
    ADD_FAILURE() << "no leaf holds such a row";
    return leaves.front();
}

TEST_F(OwnTreeRepair, RowsItsWholeTreeReachesStayInTheirTable) {
    const grown::GrownFile& file = grown::grownFile();
    const PageMap& map = file.map;
    // Another person's print queue: the same rowids, other values, and some
    // weights a text, as another tool writes (of no table's shape by the
    // program's classes, so that the page is no misfiled page of it).
    const auto another =
        changedCopy({"UPDATE PrintQueue SET FoodDesc = 'PQ ' || rowid",
                     "UPDATE PrintQueue SET Weight_gm = 'n/a' WHERE rowid % 3 = 0"});
    const std::string anotherQueue =
        pageBytes(fileBytes(another), map, map.leaves.at("PrintQueue").front());
    const auto& water = map.leaves.at("MPWaterCoffee");
    const auto& byDay = map.leaves.at("UserRecorder_User_Day");
    // Journal's leaf with a row of overflow pages.
    const std::int64_t journalLeaf =
        leafHolding(file.intactBytes, map.leaves.at("Journal"), file.rows.at("Journal"),
                    [](std::int64_t rowid) { return rowid % 12 == 5; });
    struct Case {
        const char* what;
        std::vector<std::string> changes;                         // made before the damage
        std::vector<std::pair<std::int64_t, std::string>> pages;  // written over
        std::string table;                                        // its rows all stay
    };
    const std::string zeros(static_cast<std::size_t>(map.pageSize), '\0');
    std::vector<std::pair<std::int64_t, std::string>> newFoodNutrLost;
    for (const char* tree :
         {"NewFoodNutr", "sqlite_autoindex_NewFoodNutr_1", "NewFoodNutr_FoodCode"}) {
        for (const auto* pages : {&map.leaves, &map.interior})
            if (pages->contains(tree))
                for (const std::int64_t page : pages->at(tree))
                    newFoodNutrLost.emplace_back(page, zeros);
    }
    const Case cases[] = {
        {"another person's print-queue leaf over a leaf of another table",
         {},
         {{water[water.size() / 2], anotherQueue}},
         "PrintQueue"},
        {"another person's print-queue leaf over an index leaf",
         {},
         {{byDay[byDay.size() / 2], anotherQueue}},
         "PrintQueue"},
        {"rows of a real not whole in an INTEGER column, the other table of their shape lost",
         {"UPDATE MPWaterCoffee SET Glasses = 1.5 WHERE rowid IN (20, 21, 22)"},
         newFoodNutrLost,
         "MPWaterCoffee"},
        {"a small table's leaf replaced by a journal leaf of overflow pages, with page 1 zeros",
         {},
         {{map.leaves.at("GlycemicUserRate").front(),
           pageBytes(file.intactBytes, map, journalLeaf)},
          {1, zeros}},
         "Journal"},
    };
    for (const Case& c : cases) {
        const auto changed = changedCopy(c.changes);
        Rows had;
        {
            auto db = Database::open(changed, {.readOnly = true});
            had = rowsOf(db);
        }
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(
            changed,
            [&](std::string& bytes, const PageMap& m) {
                for (const auto& [page, content] : c.pages)
                    writePage(bytes, m, page, content);
                return std::set<std::int64_t>{};
            },
            damaged);
        RepairResult result;
        unsigned mostReads = 0;
        {
            const file_format::ScopedPageReadTally tally;
            result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
            mostReads = tally.most();
        }
        EXPECT_LE(mostReads, 4U) << c.what;
        testing::expectSoundAtNextStart(path, c.what, profilesSchema());
        auto db = Database::open(path, {.readOnly = true});
        const Rows now = rowsOf(db);
        const auto& has = now.at(c.table);
        const auto& rows = had.at(c.table);
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [&](const std::string& row) { return !has.contains(row); }),
                  0)
            << c.what << ": rows of " << c.table << " not in it";
        EXPECT_EQ(std::count_if(has.begin(), has.end(),
                                [&](const std::string& row) { return !rows.contains(row); }),
                  0)
            << c.what << ": rows in " << c.table << " it never had";
        EXPECT_TRUE(std::none_of(result.lost.begin(), result.lost.end(), [&](const LostRows& rows) {
            return rows.table == c.table;
        })) << c.what;
        EXPECT_EQ(result.unaccounted, 0) << c.what;
    }
}

}  // namespace
}  // namespace tavora::db
