#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/misfiled_pages.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/repair.h"
#include "platform/db/result_codes.h"
#include "repair_test_support.h"
#include "shell/schema/schema.h"

// The repair on damaged copies of a user database of the program's own
// schema: a row goes into a table only on evidence that it is that table's,
// what cannot be placed is set aside, and no loss goes untold.
namespace tavora::db {
namespace {

using testing::fileBytes;
using testing::TempFolder;
namespace ff = file_format;
using namespace repair_testing;
using repair_testing::rowsOf;  // beside other tests' rowsOf in one unity file

// A page of another table written where the intake table's first leaf was
// (a misdirected write): the intake rows of every other leaf are kept, the
// water and coffee rows are not taken for intake rows, and the loss told
// covers the leaf.
TEST_F(RepairEvidence, APageOfAnotherTableInTheIntakeTableIsNotTakenForIntakeRows) {
    const auto& intact = userFile(kFullSize, "full");
    std::set<std::int64_t> damaged;
    std::int64_t firstLeafRows = 0;
    const auto path = damagedCopy(
        intact,
        [&](std::string& bytes, const PageMap& map) {
            const auto& water = map.leaves.at("WaterCoffee");
            const std::int64_t first = map.leaves.at("UserRecorder").front();
            auto db = Database::open(intact, {.readOnly = true});
            firstLeafRows =
                db.scalar("SELECT ncell FROM dbstat WHERE pageno = ?", {first}).toInteger();
            writePage(bytes, map, first, pageBytes(bytes, map, water[water.size() / 2]));
            return std::set<std::int64_t>{first};
        },
        damaged);
    const Outcome outcome = checkRepair(intact, path, damaged, "misdirected write");
    EXPECT_EQ(outcome.foreign, 0);
    auto db = Database::open(path);
    auto original = Database::open(intact, {.readOnly = true});
    EXPECT_EQ(db.scalar("SELECT count(*) FROM UserRecorder").toInteger(),
              original.scalar("SELECT count(*) FROM UserRecorder").toInteger() - firstLeafRows);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM WaterCoffee").toInteger(),
              original.scalar("SELECT count(*) FROM WaterCoffee").toInteger())
        << "the copy repeats rows WaterCoffee still holds";
}

// Damage of the kinds a single table takes, where every one of its rows is
// still on a readable page: each is kept in it, none set aside.
TEST_F(RepairEvidence, EveryReadableRowOfADamagedTreeIsKeptInItsTable) {
    const auto& intact = userFile(kFullSize, "full");
    struct Case {
        const char* what;
        std::function<std::set<std::int64_t>(std::string&, const PageMap&)> damage;
    };
    const Case cases[] = {
        {"random bytes over the intake table's root",
         [](std::string& bytes, const PageMap& map) {
             const std::int64_t root = map.roots.at("UserRecorder");
             writePage(bytes, map, root, std::string(static_cast<std::size_t>(map.pageSize), 'Q'));
             return std::set<std::int64_t>{root};
         }},
        {"a leaf of its own copied over the intake table's root",
         [](std::string& bytes, const PageMap& map) {
             const std::int64_t root = map.roots.at("UserRecorder");
             writePage(bytes, map, root, pageBytes(bytes, map, map.leaves.at("UserRecorder")[3]));
             return std::set<std::int64_t>{root};
         }},
        {"the journal's root zeroed",
         [](std::string& bytes, const PageMap& map) {
             const std::int64_t root = map.roots.at("Journal");
             writePage(bytes, map, root, std::string(static_cast<std::size_t>(map.pageSize), '\0'));
             return std::set<std::int64_t>{root};
         }},
    };
    for (const auto& c : cases) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, c.damage, damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, c.what);
        auto original = Database::open(intact, {.readOnly = true});
        EXPECT_EQ(outcome.kept, static_cast<std::int64_t>([&] {
                      std::int64_t rows = 0;
                      for (const auto& [table, set] : rowsOf(original))
                          rows += static_cast<std::int64_t>(set.size());
                      return rows;
                  }()))
            << c.what;
        EXPECT_EQ(outcome.setAside, 0) << c.what;
    }
}

// Rows deleted long ago sit on free pages; with the list of free pages and
// the intake table's root both damaged, any page no tree reaches may be one
// of them: none comes back, and no row of such a page is placed, though the
// intake table's indexes name every row it held.  They are set aside, and
// the table's loss is told.
TEST_F(RepairEvidence, DeletedRowsDoNotComeBackWhenTheFreeListIsDamaged) {
    const auto& intact = userFile(kFullSize, "full");
    std::set<std::int64_t> damaged;
    const auto path = damagedCopy(
        intact,
        [](std::string& bytes, const PageMap& map) {
            EXPECT_NE(map.firstTrunk, 0) << "the file has free pages";
            const std::int64_t root = map.roots.at("UserRecorder");
            for (const std::int64_t page : {map.firstTrunk, root})
                writePage(bytes, map, page,
                          std::string(static_cast<std::size_t>(map.pageSize), 'Z'));
            return std::set<std::int64_t>{map.firstTrunk, root};
        },
        damaged);
    const Outcome outcome = checkRepair(intact, path, damaged, "free list and intake root");
    EXPECT_EQ(outcome.foreign, 0);
    auto original = Database::open(intact, {.readOnly = true});
    const auto had = static_cast<std::int64_t>(rowsOf(original).at("UserRecorder").size());
    EXPECT_EQ(rowCount(path, "UserRecorder"), 0);
    EXPECT_GE(outcome.setAside, had);
    ASSERT_TRUE(outcome.told.contains("UserRecorder"));
    EXPECT_EQ(outcome.told.at("UserRecorder"), had);
}

// Two tables of the same columns' kinds both damaged at their roots: a row
// either could have lost is set aside, never put in the wrong one.
TEST_F(RepairEvidence, RowsTwinTablesCouldBothHaveLostAreSetAside) {
    const auto& intact = userFile(kFullSize, "full");
    std::set<std::int64_t> damaged;
    const auto path = damagedCopy(
        intact,
        [](std::string& bytes, const PageMap& map) {
            std::set<std::int64_t> pages;
            for (const char* table : {"WaterCoffee", "MPWaterCoffee"}) {
                pages.insert(map.roots.at(table));
                writePage(bytes, map, map.roots.at(table),
                          std::string(static_cast<std::size_t>(map.pageSize), 'T'));
            }
            return pages;
        },
        damaged);
    const Outcome outcome = checkRepair(intact, path, damaged, "twin roots");
    EXPECT_EQ(outcome.foreign, 0);
    auto original = Database::open(intact, {.readOnly = true});
    const auto rows = original
                          .scalar(
                              "SELECT (SELECT count(*) FROM WaterCoffee) + "
                              "(SELECT count(*) FROM MPWaterCoffee)")
                          .toInteger();
    auto db = Database::open(path);
    const auto kept = db.scalar(
                            "SELECT (SELECT count(*) FROM WaterCoffee) + "
                            "(SELECT count(*) FROM MPWaterCoffee)")
                          .toInteger();
    EXPECT_EQ(kept + outcome.setAside, rows) << "every row kept or set aside";
}

// A page that looks valid in the wrong place, or a few chosen bytes: the
// repair ends with every readable row kept and the rest told lost or set
// aside, or with 3049; never with a row in the wrong table, a table or a
// row gone without a word, or another error.
TEST_F(RepairEvidence, AValidLookingPageInTheWrongPlaceOrChosenBytesLoseNothingUntold) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    // `exact`: no row's own bytes were changed, so every row kept is, field
    // by field, a row its table had.
    struct Case {
        const char* what;
        Damage damage;
        bool exact = true;
    };
    const Case cases[] = {
        {"a schema leaf overwritten by a copy of another table's leaf",
         [](std::string& bytes, const PageMap& map) {
             std::set<std::int64_t> pages;
             for (const std::int64_t leaf : map.leaves.at("sqlite_master"))
                 if (leaf != 1 && pages.empty()) {
                     writePage(bytes, map, leaf,
                               pageBytes(bytes, map, map.leaves.at("WaterCoffee").front()));
                     pages.insert(leaf);
                 }
             EXPECT_FALSE(pages.empty()) << "the schema has a leaf besides page 1";
             return pages;
         }},
        {"a copy of the AUTOINCREMENT counters' leaf over an intake leaf",
         [](std::string& bytes, const PageMap& map) {
             const std::int64_t leaf = map.leaves.at("UserRecorder")[2];
             writePage(bytes, map, leaf,
                       pageBytes(bytes, map, map.leaves.at("sqlite_sequence").front()));
             return std::set<std::int64_t>{leaf};
         }},
        {"a copy of the AUTOINCREMENT counters' leaf over the intake root",
         [](std::string& bytes, const PageMap& map) {
             const std::int64_t root = map.roots.at("UserRecorder");
             writePage(bytes, map, root,
                       pageBytes(bytes, map, map.leaves.at("sqlite_sequence").front()));
             return std::set<std::int64_t>{root};
         }},
        {"a root leading into another table's pages",
         [](std::string& bytes, const PageMap& map) {
             std::set<std::int64_t> pages;
             for (const char* table : {"UserExerLog", "UserProfile"}) {
                 const std::int64_t root = map.roots.at(table);
                 writePage(
                     bytes, map, root,
                     pageBytes(bytes, map,
                               map.roots.at(std::string(table) == "UserExerLog" ? "UserRecorder"
                                                                                : "WaterCoffee")));
                 pages.insert(root);
             }
             return pages;
         }},
        {"NULs in one table's CREATE text",
         [](std::string& bytes, const PageMap& map) {
             std::set<std::int64_t> pages;
             for (const auto& [name, leaves] : map.leaves)
                 for (const std::int64_t leaf :
                      name == "sqlite_master" ? leaves : std::vector<std::int64_t>{})
                     if (pages.empty() &&
                         replaceInPage(bytes, map, leaf, "CREATE TABLE Journal (",
                                       "CREATE TABLE Journal (" + std::string(4, '\0')))
                         pages.insert(leaf);
             EXPECT_FALSE(pages.empty()) << "the journal's CREATE text is on a schema leaf";
             return pages;
         }},
        {"two favourites made one by their unique key",
         [&intact](std::string& bytes, const PageMap& map) {
             auto db = Database::open(intact, {.readOnly = true});
             std::vector<std::pair<std::int64_t, std::int64_t>> keys;
             db.forEachRow(
                 "SELECT UserID, FoodCode FROM Favorites ORDER BY rowid LIMIT 2", {},
                 [&](const RowView& row) { keys.emplace_back(row.integer(0), row.integer(1)); });
             const std::int64_t leaf = map.leaves.at("Favorites").front();
             EXPECT_TRUE(replaceInPage(bytes, map, leaf, recordInteger(keys[1].first),
                                       recordInteger(keys[0].first)) &&
                         replaceInPage(bytes, map, leaf, recordInteger(keys[1].second),
                                       recordInteger(keys[0].second)));
             return std::set<std::int64_t>{leaf};
         },
         false},
        {"a one-leaf table's root overwritten by a copy of another table's leaf, itself "
         "overwritten",
         [](std::string& bytes, const PageMap& map) {
             const std::int64_t root = map.roots.at("MPWaterCoffee");
             const std::int64_t from = map.leaves.at("UserMealPlanIndex").front();
             writePage(bytes, map, root, pageBytes(bytes, map, from));
             writePage(bytes, map, from, std::string(static_cast<std::size_t>(map.pageSize), 'R'));
             return std::set<std::int64_t>{root, from};
         }},
        {"a one-leaf table's root overwritten by a copy of the leaf of a table of fewer "
         "columns, itself overwritten",
         [](std::string& bytes, const PageMap& map) {
             const std::int64_t root = map.roots.at("UserExerLog");
             const std::int64_t from = map.roots.at("Journal");
             EXPECT_FALSE(map.interior.contains("Journal")) << "the journal is one leaf";
             writePage(bytes, map, root, pageBytes(bytes, map, from));
             writePage(bytes, map, from, std::string(static_cast<std::size_t>(map.pageSize), 'R'));
             return std::set<std::int64_t>{root, from};
         }},
        // The cells the count no longer covers are still on the page, and
        // its header still shows the space they take.
        {"a one-leaf table's count of cells set to 0",
         [](std::string& bytes, const PageMap& map) {
             EXPECT_FALSE(map.interior.contains("Exercises")) << "the exercises are one leaf";
             return std::set<std::int64_t>{setCellCount(bytes, map, map.roots.at("Exercises"),
                                                        [](std::uint16_t) { return 0; })};
         }},
        {"an intake leaf's count of cells 3 fewer",
         [](std::string& bytes, const PageMap& map) {
             return std::set<std::int64_t>{setCellCount(bytes, map,
                                                        map.leaves.at("UserRecorder")[1],
                                                        [](std::uint16_t n) { return n - 3; })};
         }},
        {"the header's count of bytes reserved per page changed",
         [](std::string& bytes, const PageMap&) {
             bytes[20] = 32;
             return std::set<std::int64_t>{1};
         }},
        {"an overflow pointer past the file's end",
         [](std::string& bytes, const PageMap& map) {
             return std::set<std::int64_t>{pointJournalOverflowAt(bytes, map, map.pages + 40)};
         }},
        {"an overflow pointer naming another table's leaf",
         [](std::string& bytes, const PageMap& map) {
             return std::set<std::int64_t>{
                 pointJournalOverflowAt(bytes, map, map.leaves.at("WaterCoffee").back())};
         }},
    };
    for (const auto& c : cases) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, c.damage, damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, c.what, true);
        EXPECT_EQ(outcome.foreign, 0) << c.what;
        if (!c.exact || !outcome.repaired)
            continue;
        auto original = Database::open(intact, {.readOnly = true});
        auto repaired = Database::open(path, {.readOnly = true});
        const Rows had = rowsOf(original);
        for (const auto& [table, rows] : rowsOf(repaired))
            for (const auto& row : rows)
                EXPECT_TRUE(had.at(table).contains(row))
                    << c.what << ": " << table << " keeps a row read wrongly: " << row;
    }
}

// The list of tables SQLite cannot read is read from its pages: every
// table whose entry can be read keeps the rows its tree reaches; a table
// whose entry is lost is made again from the program's schema, and takes
// back the rows a whole index of it names; without one, its loss is told as
// unknown and its rows set aside, never put in another table.
TEST_F(RepairEvidence, AListOfTablesSQLiteCannotReadIsReadFromItsPages) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const auto entryPointerPastItsPage = [](const std::string& table) -> Damage {
        return [table](std::string& bytes, const PageMap& map) {
            const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
            const ff::PageFile file(data);
            for (const std::int64_t leaf : map.leaves.at("sqlite_master")) {
                const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(leaf));
                for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
                    const auto cell = ff::readCell(file, *page, i);
                    const auto record = ff::decodeRecord(cell->payload);
                    if (fieldText((*record)[0]) != "table" || fieldText((*record)[1]) != table)
                        continue;
                    const auto at = static_cast<std::size_t>((leaf - 1) * map.pageSize) +
                                    (leaf == 1 ? 100 : 0) + 8 + 2 * i;
                    bytes[at] = bytes[at + 1] = '\xff';
                    return std::set<std::int64_t>{leaf};
                }
            }
            ADD_FAILURE() << table << " has no entry";
            return std::set<std::int64_t>{};
        };
    };
    struct Case {
        const char* what;
        Damage damage;
        // The one table told lost (with an unknown count), whose rows are
        // all set aside; null: only what the checks of every repair ask.
        const char* entryLost = nullptr;
        bool keepsEveryRow = false;
        // The leaves of the list its tree no longer reaches are set aside
        // with the rows of pages no tree reaches: its own entries, no row.
        bool listLeavesAside = false;
    };
    const Case cases[] = {
        {"page 1's b-tree header and cell pointers overwritten",
         [](std::string& bytes, const PageMap& map) {
             EXPECT_FALSE(map.interior.at("sqlite_master").empty())
                 << "the list of tables spans leaves below page 1";
             std::fill(bytes.begin() + 100, bytes.begin() + 200, '\xa5');
             return std::set<std::int64_t>{1};
         },
         nullptr, true},
        {"page 1's count of cells set to 0: SQLite reads the last leaf of the list alone",
         [](std::string& bytes, const PageMap&) {
             bytes[103] = bytes[104] = '\0';
             return std::set<std::int64_t>{1};
         },
         nullptr, true, true},
        {"a leaf of the list of tables overwritten with random bytes",
         [](std::string& bytes, const PageMap& map) {
             std::mt19937 random(39);
             std::string content(static_cast<std::size_t>(map.pageSize), '\0');
             for (auto& byte : content)
                 byte = static_cast<char>(random());
             const std::int64_t leaf = map.leaves.at("sqlite_master")[1];
             writePage(bytes, map, leaf, content);
             return std::set<std::int64_t>{leaf};
         }},
        // The journal's index still names every row of it.
        {"the cell pointer of the journal's entry pointing past its page",
         entryPointerPastItsPage("Journal"), nullptr, true},
        {"the cell pointer of an entry of a table with no index pointing past its page",
         entryPointerPastItsPage("MPWaterCoffee"), "MPWaterCoffee", true},
    };
    auto original = Database::open(intact, {.readOnly = true});
    const Rows had = rowsOf(original);
    // The AUTOINCREMENT counters, which never go back.
    auto counters = [](Database& db) {
        std::map<std::string, std::int64_t> seq;
        db.forEachRow("SELECT name, seq FROM sqlite_sequence", {},
                      [&](const RowView& row) { seq[row.text(0)] = row.integer(1); });
        return seq;
    };
    for (const auto& c : cases) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, c.damage, damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, c.what);
        EXPECT_TRUE(outcome.repaired) << c.what;
        EXPECT_EQ(outcome.foreign, 0) << c.what;
        if (!c.keepsEveryRow)
            continue;
        auto repaired = Database::open(path, {.readOnly = true});
        EXPECT_EQ(counters(repaired), counters(original)) << c.what;
        std::int64_t rows = 0;
        for (const auto& [table, set] : had)
            rows += table == (c.entryLost ? c.entryLost : "")
                        ? 0
                        : static_cast<std::int64_t>(set.size());
        EXPECT_EQ(outcome.kept, rows) << c.what;
        if (c.entryLost) {
            const auto lostRows = static_cast<std::int64_t>(had.at(c.entryLost).size());
            EXPECT_EQ(outcome.told, (std::map<std::string, std::int64_t>{{c.entryLost, -1}}))
                << c.what;
            EXPECT_GE(outcome.setAside, lostRows) << c.what;
        } else {
            EXPECT_TRUE(outcome.told.empty()) << c.what;
            EXPECT_LE(outcome.setAside,
                      c.listLeavesAside
                          ? original.scalar("SELECT count(*) FROM sqlite_master").toInteger()
                          : 0)
                << c.what;
        }
    }
}

// ---- The file's own witnesses ----------------------------------------------

// Damage the file itself witnesses: its indexes read whole, its list of
// free pages, another file's pages.  Every row a table's indexes name is in
// it, every row they do not name is set aside, and the loss told is true.
TEST_F(RepairEvidence, TheFilesOwnWitnessesDecideWhereARowGoes) {
    const auto& intact = userFile(kFullSize, "full");
    Sizes otherSizes = kFullSize;
    otherSizes.salt = 3;
    const auto& other = userFile(otherSizes, "other person's");
    // The rows of the page written over a table's root: they are set aside
    // from that table, as rows no index of it names.
    std::size_t copiedRows = 0;
    auto overRoot = [&](const std::string& table, const std::string& from, std::int64_t page) {
        return [&copiedRows, table, from, page](std::string& bytes, const PageMap& map) {
            const std::int64_t root = map.roots.at(table);
            const std::vector<std::uint8_t> data(from.begin(), from.end());
            const ff::PageFile file(data);
            copiedRows =
                ff::readBtreePage(file, static_cast<std::uint32_t>(page))->cellOffsets.size();
            writePage(bytes, map, root, pageBytes(from, map, page));
            return std::set<std::int64_t>{root};
        };
    };
    const std::string mine = fileBytes(intact);
    const PageMap map = pageMapOf(intact);
    const std::int64_t freeIntake = freePageOf(mine, map, "UserRecorder").first;
    const std::string theirs = fileBytes(other);
    const PageMap theirMap = pageMapOf(other);
    const std::int64_t theirJournal = theirMap.leaves.at("Journal").front();
    struct Case {
        const char* what;
        Damage damage;
        // The table whose root the damage overwrote: it keeps every row it
        // had.  The copied page's rows are set aside: from its tree when
        // they have its shape, else as rows of a page no tree can own.
        const char* whole = nullptr;
        bool itsShape = false;
    };
    ASSERT_TRUE(map.interior.contains("UserRecorder"));
    const Case cases[] = {
        {"a free page of deleted intake rows over the intake table's interior root",
         overRoot("UserRecorder", mine, freeIntake), "UserRecorder", true},
        {"a free page of deleted intake rows over the journal's root",
         overRoot("Journal", mine, freeIntake), "Journal"},
        {"another person's journal leaf over the intake table's interior root",
         overRoot("UserRecorder", theirs, theirJournal), "UserRecorder"},
        {"another person's journal leaf over the journal's root",
         overRoot("Journal", theirs, theirJournal), "Journal", true},
        {"deleted intake rows over the glycemic ratings' root, and an intake leaf over "
         "another",
         [&](std::string& bytes, const PageMap& map) {
             auto pages = overRoot("GlycemicUserRate", mine, freeIntake)(bytes, map);
             const auto& leaves = map.leaves.at("UserRecorder");
             writePage(bytes, map, leaves[4], pageBytes(bytes, map, leaves[9]));
             pages.insert(leaves[4]);
             return pages;
         }},
        {"in a table with no index, a free page of deleted rows over a live leaf, and another "
         "table's leaf random",
         [&](std::string& bytes, const PageMap& map) {
             const std::int64_t leaf = map.leaves.at("MPWaterCoffee").front();
             writePage(bytes, map, leaf, pageBytes(mine, map, freeIntake));
             const std::int64_t random = map.leaves.at("WaterCoffee")[2];
             writePage(bytes, map, random, randomPage(map, 5));
             return std::set<std::int64_t>{leaf, random};
         }},
        // Which of the two pages alike is in its place the list of free
        // pages tells: it is whole, and names neither.
        {"a one-leaf table's leaf copied over an overflow page of a journal entry",
         [](std::string& bytes, const PageMap& map) {
             EXPECT_FALSE(map.interior.contains("Users")) << "the users are one leaf";
             const std::int64_t overflow = journalOverflow(bytes, map).second;
             writePage(bytes, map, overflow, pageBytes(bytes, map, map.roots.at("Users")));
             return std::set<std::int64_t>{overflow};
         },
         "Users"},
        {"an intake leaf whose type byte reads interior",
         [](std::string& bytes, const PageMap& map) {
             const std::int64_t leaf = map.leaves.at("UserRecorder")[5];
             bytes[static_cast<std::size_t>((leaf - 1) * map.pageSize)] = 5;
             return std::set<std::int64_t>{leaf};
         },
         "UserRecorder"},
        // An index page written over is the index's damage, not the table's:
        // its other index agrees with the table's whole tree.
        {"another person's leaf of an intake index over the same index's leaf",
         [&](std::string& bytes, const PageMap& map) {
             const auto& leaves = map.leaves.at("UserRecorder_Food");
             const auto& their = theirMap.leaves.at("UserRecorder_Food");
             writePage(bytes, map, leaves.at(1), pageBytes(theirs, theirMap, their.at(1)));
             return std::set<std::int64_t>{leaves.at(1)};
         },
         "UserRecorder"},
        // The list of free pages itself damaged: a trunk that reads as a
        // table's leaf is the leaf's copy, and a live row's overflow page it
        // names is no page to write on.
        {"the first trunk of the list of free pages written over with a copy of a leaf",
         [](std::string& bytes, const PageMap& map) {
             writePage(bytes, map, map.firstTrunk,
                       pageBytes(bytes, map, map.leaves.at("Users").front()));
             return std::set<std::int64_t>{map.firstTrunk};
         },
         "Users"},
        {"the list of free pages naming an overflow page of a journal entry",
         [&](std::string& bytes, const PageMap& map) {
             auto db = Database::open(intact, {.readOnly = true});
             const std::int64_t overflow =
                 db.scalar(
                       "SELECT min(pageno) FROM dbstat WHERE name = 'Journal' AND "
                       "pagetype = 'overflow'")
                     .toInteger();
             const auto at = static_cast<std::size_t>((map.firstTrunk - 1) * map.pageSize + 8);
             for (std::size_t i = 0; i < 4; ++i)
                 bytes[at + i] = static_cast<char>(overflow >> (8 * (3 - i)));
             return std::set<std::int64_t>{map.firstTrunk};
         },
         "Journal"},
    };
    for (const auto& c : cases) {
        copiedRows = 0;
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, c.damage, damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, c.what);
        EXPECT_TRUE(outcome.repaired) << c.what;
        EXPECT_EQ(outcome.foreign, 0) << c.what;
        EXPECT_GE(outcome.setAside, static_cast<std::int64_t>(copiedRows)) << c.what;
        if (!c.whole)
            continue;
        EXPECT_EQ(rowCount(path, c.whole), rowCount(intact, c.whole)) << c.what;
        EXPECT_FALSE(outcome.told.contains(c.whole)) << c.what;
        const auto aside = outcome.setAsideFrom.find(c.whole);
        EXPECT_EQ(aside == outcome.setAsideFrom.end() ? 0 : aside->second,
                  c.itsShape ? static_cast<std::int64_t>(copiedRows) : 0)
            << c.what;
    }
}

// A freed page of another table written over a page in use reads as a
// sound page to SQLite's check, and where the table has no index nothing
// else tells: start-up sees it by its cells (whatever the bytes no cell
// uses hold) and their fields, and the repair sets the copy's rows aside
// and tells its table's loss.  A free page whose cells a page in use holds
// is no damage by itself.
TEST_F(RepairEvidence, StartUpSeesAFreedPageWrittenOverAPageInUse) {
    const auto& intact = userFile(kFullSize, "full");
    const std::string mine = fileBytes(intact);
    const PageMap map = pageMapOf(intact);
    const auto [freeIntake, deletedRows] = freePageOf(mine, map, "UserRecorder");
    ASSERT_FALSE(map.interior.contains("PrintQueue")) << "the print queue is one leaf";
    const std::int64_t queue = map.roots.at("PrintQueue");
    // A byte of a leaf no cell uses, counted from its page's start: the
    // first past its cell pointers.
    const auto unusedByte = [&](std::int64_t page) {
        const auto at = static_cast<std::size_t>((page - 1) * map.pageSize);
        const auto cells = static_cast<std::size_t>(static_cast<std::uint8_t>(mine[at + 3]) << 8 |
                                                    static_cast<std::uint8_t>(mine[at + 4]));
        return 8 + 2 * cells;
    };
    struct Case {
        const char* what;
        Damage damage;
        bool seen;
    };
    // Page `from` of the file copied over page `over`, with a byte no cell
    // uses changed when `unused`.
    const auto copy = [&](std::int64_t from, std::int64_t over, bool unused = false) -> Damage {
        return [&, from, over, unused](std::string& bytes, const PageMap& map) {
            writePage(bytes, map, over, pageBytes(mine, map, from));
            if (unused)
                bytes[static_cast<std::size_t>((over - 1) * map.pageSize) + unusedByte(from)] ^= 1;
            return std::set<std::int64_t>{over};
        };
    };
    const Case cases[] = {
        {"the file as it is, free pages of deleted rows and all",
         [](std::string&, const PageMap&) { return std::set<std::int64_t>{}; }, false},
        {"a free page of deleted intake rows over the leaf of a table with no index",
         copy(freeIntake, queue), true},
        {"the same, with a byte no cell uses changed", copy(freeIntake, queue, true), true},
        // As SQLite leaves a table that shrank to its root: the child whose
        // cells it copied up is free, and holds them still.
        {"a free page holding the cells of a leaf in use", copy(queue, freeIntake), false},
        {"a leaf in use over another: no freed page", copy(map.roots.at("Users"), queue), false},
    };
    for (const auto& c : cases) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, c.damage, damaged);
        EXPECT_EQ(misfiledTablePage(path), c.seen) << c.what;
        if (!c.seen)
            continue;
        const Outcome outcome = checkRepair(intact, path, damaged, c.what);
        EXPECT_EQ(outcome.foreign, 0) << c.what;
        EXPECT_TRUE(outcome.told.contains("PrintQueue")) << c.what;
        EXPECT_GE(outcome.setAside, static_cast<std::int64_t>(deletedRows)) << c.what;
    }
}

// A table's tree that holds records of more fields than the table has
// columns holds another table's page, wherever it lies: a root written over
// by another table's interior root reads as sound to SQLite's check, for
// every page is sound.  Start-up sees it; a file as SQLite writes it, with
// rows older than the columns the upgrade added or a person's own wide
// table, is sound.
TEST_F(RepairEvidence, StartUpSeesATablesTreeHoldingAnotherTablesRecords) {
    const auto& intact = userFile(kFullSize, "full");
    const std::string mine = fileBytes(intact);
    const PageMap map = pageMapOf(intact);
    ASSERT_TRUE(map.interior.contains("MPWaterCoffee")) << "the twin's root is an interior page";
    const std::int64_t waterRoot = map.roots.at("MPWaterCoffee");
    const std::int64_t sequence = map.roots.at("sqlite_sequence");
    {
        // The sequence's root taken by the twin's interior root, that root
        // by the twin's first leaf: its tree then holds that leaf's rows,
        // the sequence's the rest, records of 5 fields for its 2 columns.
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(
            intact,
            [&](std::string& bytes, const PageMap& map) {
                writePage(bytes, map, sequence, pageBytes(mine, map, waterRoot));
                writePage(bytes, map, waterRoot,
                          pageBytes(mine, map, map.leaves.at("MPWaterCoffee").front()));
                return std::set<std::int64_t>{sequence, waterRoot};
            },
            damaged);
        {
            auto db = Database::open(path, {.readOnly = true});
            ASSERT_TRUE(integrityProblems(db).empty()) << "SQLite's check reads it as sound";
        }
        EXPECT_TRUE(misfiledTablePage(path)) << "a root over another's";
    }
    {
        // The meal times' leaf over the profiles' one leaf: the profiles' tree
        // then holds records of fewer fields than the table had when the
        // program first made it, which no added column explains, and of
        // values its columns take.
        ASSERT_FALSE(map.interior.contains("Users")) << "the profiles are one leaf";
        ASSERT_FALSE(map.interior.contains("Meals")) << "the meal times are one leaf";
        std::set<std::int64_t> damaged;
        const std::int64_t users = map.roots.at("Users");
        const auto path = damagedCopy(
            intact,
            [&](std::string& bytes, const PageMap& map) {
                writePage(bytes, map, users, pageBytes(mine, map, map.roots.at("Meals")));
                return std::set<std::int64_t>{users};
            },
            damaged);
        {
            auto db = Database::open(path, {.readOnly = true});
            const auto problems = integrityProblems(db);
            ASSERT_TRUE(problems.empty()) << "SQLite's check reads it as sound: " << problems.front();
        }
        EXPECT_FALSE(misfiledTablePage(path)) << "its records fit the columns the table has";
        EXPECT_TRUE(misfiledTablePage(path, profilesSchema())) << "a narrower table's leaf";
    }
    // Sound files: a history of the program's own writes (rows deleted and
    // their pages free), rows written before the upgrade added columns, and
    // a person's table of more columns than any of the program's.
    const auto sound = copyInFolder(intact, "sound", "Profiles.db");
    EXPECT_FALSE(misfiledTablePage(sound)) << "the file as it is";
    EXPECT_FALSE(misfiledTablePage(sound, profilesSchema())) << "the file as it is";
    const auto upgraded = folder_ / "upgraded.db";
    {
        auto db = Database::create(upgraded);
        schema::createAtVersion(db, schema::DatabaseKind::Profiles, 1);
        db.execute("INSERT INTO Users (FirstName) VALUES ('Ann')");
        db.execute("INSERT INTO UserProfile (UserID, Weight) VALUES (1, 180)");
        db.execute("INSERT INTO UserExerLog (UserID, Calories) VALUES (1, 300)");
        schema::createOrUpgrade(db, schema::DatabaseKind::Profiles);
        db.execute("INSERT INTO UserProfile (UserID, Weight, PRTarget) VALUES (1, 170, 5)");
        db.execute("CREATE TABLE Wide (" + [] {
            std::string columns = "c0";
            for (int c = 1; c < 40; ++c)
                columns += ", c" + std::to_string(c);
            return columns;
        }() + ")");
        db.execute(
            "INSERT INTO Wide (c0, c39) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 500) SELECT i, printf('%.*c', 300, 'w') FROM n");
    }
    EXPECT_FALSE(misfiledTablePage(upgraded)) << "an upgraded file with a person's table";
    EXPECT_FALSE(misfiledTablePage(upgraded, profilesSchema()))
        << "an upgraded file with a person's table";
}

// A table the program never makes is kept only where its root holds a
// tree of its own: the list of tables taken from another person's file
// that has one more table names none in this file (its root here holds
// other records), while a person's own table whose pages read stays
// beside damage elsewhere.
TEST_F(RepairEvidence, ATableTheProgramNeverMakesIsKeptOnlyWhereItsTreeIs) {
    const auto& intact = userFile(kFullSize, "full");
    const auto addExtra = [](const std::filesystem::path& file) {
        auto db = Database::open(file);
        db.execute("CREATE TABLE Extra (Label TEXT, Amount REAL)");
        db.execute(
            "INSERT INTO Extra WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < 200) SELECT 'extra ' || i, i / 4.0 FROM n");
    };
    Sizes otherSizes = kFullSize;
    otherSizes.salt = 3;
    const auto theirs = copyInFolder(userFile(otherSizes, "other person's"), "theirs", "o.db");
    addExtra(theirs);
    const std::string their = fileBytes(theirs);
    const PageMap theirMap = pageMapOf(theirs);
    const auto withExtra = copyInFolder(intact, "with extra", "Profiles.db");
    addExtra(withExtra);
    struct Case {
        const char* what;
        const std::filesystem::path* file;
        Damage damage;
        std::int64_t extraRows;  // -1: no table Extra
    };
    const Case cases[] = {
        {"another person's list of tables, with one more table", &intact,
         [&](std::string& bytes, const PageMap& map) {
             std::set<std::int64_t> pages;
             for (const auto* list : {&theirMap.leaves, &theirMap.interior})
                 if (list->contains("sqlite_master"))
                     for (const std::int64_t page : list->at("sqlite_master")) {
                         writePage(bytes, map, page, pageBytes(their, theirMap, page));
                         pages.insert(page);
                     }
             return pages;
         },
         -1},
        {"a person's own table beside a random intake leaf", &withExtra,
         [](std::string& bytes, const PageMap& map) {
             const std::int64_t leaf = map.leaves.at("UserRecorder")[3];
             writePage(bytes, map, leaf, randomPage(map, 71));
             return std::set<std::int64_t>{leaf};
         },
         200},
    };
    for (const auto& c : cases) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(*c.file, c.damage, damaged);
        const Outcome outcome = checkRepair(*c.file, path, damaged, c.what);
        ASSERT_TRUE(outcome.repaired) << c.what;
        EXPECT_FALSE(outcome.told.contains("Extra")) << c.what;
        EXPECT_FALSE(outcome.setAsideFrom.contains("Extra")) << c.what;
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Extra'").toInteger(),
                  c.extraRows < 0 ? 0 : 1)
            << c.what;
        if (c.extraRows >= 0) {
            EXPECT_EQ(db.scalar("SELECT count(*) FROM Extra").toInteger(), c.extraRows) << c.what;
        }
    }
}

// A lost write: an intake leaf as an older copy of the file held it, rows
// deleted and edited since; with a journal leaf random beside it.  The
// deleted rows do not come back: the intake table's indexes no longer name
// them.
TEST_F(RepairEvidence, AStaleLeafGivesBackNoRowDeletedSince) {
    const Sizes sizes{1200, 120, 60, 12};
    const auto& older = userFile(sizes, "older");
    const auto newer = copyInFolder(older, "newer", "user.db");
    const PageMap map = pageMapOf(older);
    const std::int64_t leaf = map.leaves.at("UserRecorder")[3];
    std::int64_t deleted = 0;
    {
        auto db = Database::open(newer);
        db.execute("PRAGMA secure_delete = OFF");
        // The leaf's rows: those between its first and last cell.
        const std::vector<std::uint8_t> data = [&] {
            const std::string bytes = fileBytes(older);
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        }();
        const ff::PageFile file(data);
        const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(leaf));
        const auto first = ff::readCell(file, *page, 0)->rowid;
        const auto last = ff::readCell(file, *page, page->cellOffsets.size() - 1)->rowid;
        db.execute("UPDATE UserRecorder SET Calories = Calories + 1 WHERE rowid BETWEEN ? AND ?",
                   {first, first + 19});
        db.execute("DELETE FROM UserRecorder WHERE rowid BETWEEN ? AND ?", {last - 9, last});
        deleted = db.scalar("SELECT changes()").toInteger();
    }
    std::set<std::int64_t> damaged;
    const auto path = damagedCopy(
        newer,
        [&](std::string& bytes, const PageMap& now) {
            writePage(bytes, now, leaf, pageBytes(fileBytes(older), map, leaf));
            const std::int64_t journal = now.leaves.at("Journal").front();
            writePage(bytes, now, journal, randomPage(now, 11));
            return std::set<std::int64_t>{leaf, journal};
        },
        damaged);
    const Outcome outcome = checkRepair(newer, path, damaged, "a stale intake leaf");
    EXPECT_EQ(outcome.foreign, 0) << "a row deleted since came back";
    EXPECT_GT(deleted, 0);
    EXPECT_GE(outcome.setAside, deleted);
}

// A lost write to an index: the intake table's index root as an older copy
// of the file held it, naming rows deleted since and not the rows that took
// their place.  The table's whole tree and its other index agree: no row of
// it is set aside, none deleted comes back, and no loss is told.
TEST_F(RepairEvidence, AStaleIndexPageDeniesNoRowItDoesNotName) {
    const auto& older = userFile({1200, 120, 60, 12}, "older");
    const auto newer = copyInFolder(older, "newer index", "user.db");
    const PageMap map = pageMapOf(older);
    const std::int64_t root = map.roots.at("UserRecorder_User_Day");
    ASSERT_TRUE(map.interior.contains("UserRecorder_User_Day"));
    {
        // The rows the root's entries name, deleted.
        const std::string bytes = fileBytes(older);
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        const ff::PageFile file(data);
        const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(root));
        auto db = Database::open(newer);
        db.execute("PRAGMA secure_delete = OFF");
        for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
            const auto record = ff::decodeRecord(ff::readCell(file, *page, i)->payload);
            db.execute("DELETE FROM UserRecorder WHERE rowid = ?", {record->back().integer});
        }
    }
    std::set<std::int64_t> damaged;
    const auto path = damagedCopy(
        newer,
        [&](std::string& bytes, const PageMap& now) {
            writePage(bytes, now, root, pageBytes(fileBytes(older), map, root));
            return std::set<std::int64_t>{root};
        },
        damaged);
    const Outcome outcome = checkRepair(newer, path, damaged, "a stale index root");
    EXPECT_EQ(outcome.foreign, 0) << "a row deleted since came back";
    EXPECT_EQ(rowCount(path, "UserRecorder"), rowCount(newer, "UserRecorder"));
    EXPECT_FALSE(outcome.setAsideFrom.contains("UserRecorder"));
    EXPECT_FALSE(outcome.told.contains("UserRecorder"));
}

// The header's own fields against its pages: a version above the
// program's, unreadable or 0, and a changed text encoding, each with a
// damaged leaf.  The repaired file has the program's version, and the next
// start opens it as it is.
TEST_F(RepairEvidence, TheHeaderTakesWhatItsPagesShow) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const int current = schema::currentVersion(schema::DatabaseKind::Profiles);
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
    };
    const Case cases[] = {
        {"the version one above the program's", 60, bigEndian32(current + 1)},
        {"the version unreadable", 60, "QQQQ"},
        {"the version 0", 60, bigEndian32(0)},
        {"the text encoding UTF-16", 56, bigEndian32(2)},
    };
    for (const auto& c : cases) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(
            intact,
            [&](std::string& bytes, const PageMap& map) {
                bytes.replace(c.at, c.bytes.size(), c.bytes);
                const std::int64_t leaf = map.leaves.at("UserRecorder")[2];
                writePage(bytes, map, leaf, randomPage(map, 17));
                return std::set<std::int64_t>{leaf};
            },
            damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, c.what);
        ASSERT_TRUE(outcome.repaired) << c.what;
        auto db = Database::open(path);
        EXPECT_TRUE(pageProblems(db).empty()) << c.what;
        EXPECT_NO_THROW(schema::createOrUpgrade(db, schema::DatabaseKind::Profiles)) << c.what;
        EXPECT_EQ(db.userVersion(), current) << c.what;
    }
}

// A journal a crash left beside the damaged file is the original's: the
// repaired file has none beside it, and opens as the repair left it.
TEST_F(RepairEvidence, NoJournalIsLeftBesideTheRepairedFile) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const auto data = folder_ / "crashed";
    std::filesystem::create_directory(data);
    const auto path = data / "Profiles.db";
    std::filesystem::copy_file(intact, path);
    {
        // A transaction cut before its commit: the file and its journal as
        // they are then.
        auto db = Database::open(path);
        db.execute("BEGIN");
        db.execute("DELETE FROM Journal");
        db.execute("DELETE FROM Exercises");
        std::filesystem::copy_file(path, data / "cut.db");
        std::filesystem::copy_file(path.string() + "-journal", data / "cut.db-journal");
        db.execute("ROLLBACK");
    }
    std::filesystem::remove(path);
    std::filesystem::rename(data / "cut.db", path);
    std::filesystem::rename(data / "cut.db-journal", path.string() + "-journal");
    {
        std::string bytes = fileBytes(path);
        const PageMap map = pageMapOf(intact);
        writePage(bytes, map, map.roots.at("Exercises"), randomPage(map, 23));
        std::ofstream(path, std::ios::binary) << bytes;
    }
    const RepairResult result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
    EXPECT_FALSE(std::filesystem::exists(path.string() + "-journal"));
    EXPECT_TRUE(std::filesystem::exists(result.keptOriginal.string() + "-journal"))
        << "the journal goes with the damaged original";
    EXPECT_EQ(rowCount(path, "Journal"), rowCount(intact, "Journal"));
    testing::expectSoundAtNextStart(path, "the repaired file", profilesSchema());
}

// A leaf that two thousand interior cells lead to: each page is read a
// fixed number of times, however often the trees lead to it.
TEST_F(RepairEvidence, EachPageIsReadAFixedNumberOfTimes) {
    const auto data = folder_ / "crafted";
    std::filesystem::create_directory(data);
    const auto path = data / "Crafted.db";
    {
        auto db = Database::create(path);
        db.execute("PRAGMA page_size = 65536");
        db.execute("VACUUM");
        db.execute("CREATE TABLE Notes (Text TEXT)");
        db.execute("CREATE INDEX Notes_Text ON Notes (Text)");
        auto tx = db.transaction();
        for (int row = 0; row < 3000; ++row)
            db.execute("INSERT INTO Notes (Text) VALUES (?)",
                       {"note " + std::to_string(row) + std::string(60, 'n')});
        tx.commit();
    }
    const PageMap map = pageMapOf(path);
    ASSERT_TRUE(map.interior.contains("Notes"));
    const std::int64_t root = map.roots.at("Notes");
    const std::int64_t leaf = map.leaves.at("Notes").front();
    // The root rewritten: 2,001 cells, each leading to the same leaf.
    constexpr int kCells = 2001;
    std::string page(static_cast<std::size_t>(map.pageSize), '\0');
    page[0] = 5;
    putBigEndian(page, 3, kCells, 2);
    putBigEndian(page, 8, leaf, 4);
    std::size_t end = page.size();
    for (int i = 0; i < kCells; ++i) {
        const std::string cell = bigEndian32(leaf) + recordVarint(i + 1);
        end -= cell.size();
        page.replace(end, cell.size(), cell);
        putBigEndian(page, 12 + 2 * static_cast<std::size_t>(i), static_cast<std::int64_t>(end), 2);
    }
    putBigEndian(page, 5, static_cast<std::int64_t>(end), 2);
    std::string bytes = fileBytes(path);
    writePage(bytes, map, root, page);
    std::ofstream(path, std::ios::binary) << bytes;
    const ff::ScopedPageReadTally tally;
    repairAndCompact(path);
    EXPECT_LE(tally.most(), 4u);
}

// The space the repair names when the disk is too full is enough: with that
// much free, the same repair succeeds, rows set aside and all.
TEST_F(RepairEvidence, TheSpaceTheMessageNamesIsEnough) {
    const auto& intact = userFile(kFullSize, "full");
    std::set<std::int64_t> damaged;
    const auto damagedFile = damagedCopy(
        intact,
        [&](std::string& bytes, const PageMap& map) {
            const auto [page, rows] = freePageOf(bytes, map, "UserRecorder");
            const std::int64_t root = map.roots.at("UserRecorder");
            writePage(bytes, map, root, pageBytes(bytes, map, page));
            const std::int64_t leaf = map.leaves.at("MPWaterCoffee")[1];
            writePage(bytes, map, leaf, randomPage(map, 29));
            return std::set<std::int64_t>{root, leaf};
        },
        damaged);
    const std::string before = fileBytes(damagedFile);
    auto repairWith = [&](std::uintmax_t free) {
        const auto data = folder_ / ("space" + std::to_string(free));
        std::filesystem::create_directory(data);
        const auto path = data / "Profiles.db";
        std::ofstream(path, std::ios::binary) << before;
        const ScopedFreeSpace disk(free);
        return std::make_pair(path,
                              repairAndCompact(path, RepairScope::SalvageRows, profilesSchema()));
    };
    // As little free as the file's size: the figure comes once the pages
    // are read.
    std::uintmax_t named = 0;
    try {
        repairWith(before.size());
        ADD_FAILURE() << "the repair fitted in the file's own size";
    } catch (const basic::Error& error) {
        ASSERT_EQ(error.number(), err::NotEnoughSpace) << error.description();
        named = testing::spaceNamed(error);
    }
    ASSERT_GT(named, before.size());
    const auto [path, result] = repairWith(named);
    EXPECT_GT(result.unplacedRows, 0);
    testing::expectSoundAtNextStart(path, "the repaired file", profilesSchema());
}

// ---- Damage chosen by a seed --------------------------------------------

enum class Harm {
    RandomBytes,
    OtherTablesPage,
    OwnTablesPage,
    FreeListTrunk,
    Interior,
    Zeroed,
    HeaderBytes,
    FreePageOverTree,  // a page of the free list copied over a root, interior page or leaf
    AnotherFilesPage,  // the same page of another person's file of the same schema
    StalePage,         // the page as an older copy of the same file held it
    FileHeaderField,   // the schema version or the text encoding of the file header
};
constexpr int kHarms = 11;

// What a seed's damage draws on besides the file itself.
struct DamageSources {
    std::string older;  // the file before its last changes, page for page
    std::string other;  // another person's file of the same schema
    PageMap otherMap;
    std::set<std::string> indexless;  // tables no index witnesses
};

// Damages `count` pages of the file, each by a harm the seed picks.  A page
// of a table no index witnesses that another file or an older copy gave it
// is damage the file cannot tell: its table is put in `unwitnessed`, for
// which the rows' shape and the indexes are all that is checked.
std::set<std::int64_t> seededDamage(std::string& bytes, const PageMap& map, std::mt19937& random,
                                    int count, const DamageSources& sources,
                                    std::set<std::string>& unwitnessed) {
    std::set<std::int64_t> damaged;
    auto below = [&](std::size_t bound) { return static_cast<std::size_t>(random() % bound); };
    auto anyPage = [&] {
        return static_cast<std::int64_t>(below(static_cast<std::size_t>(map.pages))) + 1;
    };
    auto pick = [&](const std::vector<std::int64_t>& pages) { return pages[below(pages.size())]; };
    auto treePage = [&] {
        const auto& table = map.tables[below(map.tables.size())];
        return below(2) == 0 && map.interior.contains(table) ? pick(map.interior.at(table))
                                                             : pick(map.leaves.at(table));
    };
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    const ff::FreePages free = ff::readFreeList(file);
    std::vector<std::int64_t> freePages;
    for (std::size_t page = 2; page < free.pages.size(); ++page)
        if (free.pages[page])
            freePages.push_back(static_cast<std::int64_t>(page));
    std::string header = bytes.substr(0, 100);
    const std::string intact = bytes;
    for (int n = 0; n < count; ++n) {
        std::int64_t page = anyPage();
        std::string content;
        switch (static_cast<Harm>(below(kHarms))) {
            case Harm::RandomBytes:
                content.resize(static_cast<std::size_t>(map.pageSize));
                for (auto& byte : content)
                    byte = static_cast<char>(random());
                break;
            case Harm::OtherTablesPage: {
                const auto& from = map.tables[below(map.tables.size())];
                const auto& to = map.tables[below(map.tables.size())];
                if (from == to || map.leaves.at(from).empty())
                    continue;
                const auto& targets = below(2) == 0 || !map.interior.contains(to)
                                          ? map.leaves.at(to)
                                          : map.interior.at(to);
                page = pick(targets);
                content = pageBytes(intact, map, pick(map.leaves.at(from)));
                break;
            }
            case Harm::OwnTablesPage: {
                const auto& table = map.tables[below(map.tables.size())];
                const auto& leaves = map.leaves.at(table);
                if (leaves.size() < 2 && !map.interior.contains(table))
                    continue;
                page = below(2) == 0 && map.interior.contains(table) ? pick(map.interior.at(table))
                                                                     : pick(leaves);
                content = pageBytes(intact, map, pick(leaves));
                break;
            }
            case Harm::FreeListTrunk:
                if (map.firstTrunk == 0)
                    continue;
                page = map.firstTrunk;
                content.assign(static_cast<std::size_t>(map.pageSize), static_cast<char>(random()));
                break;
            case Harm::Interior: {
                const auto& table = map.tables[below(map.tables.size())];
                if (!map.interior.contains(table))
                    continue;
                page = pick(map.interior.at(table));
                content.assign(static_cast<std::size_t>(map.pageSize), static_cast<char>(random()));
                break;
            }
            case Harm::Zeroed:
                content.assign(static_cast<std::size_t>(map.pageSize), '\0');
                break;
            case Harm::HeaderBytes: {
                // A b-tree page header field or cell pointer at 0, all ones
                // or anything.
                if (!map.owner.contains(page))
                    continue;
                content = pageBytes(bytes, map, page);
                const char values[] = {'\0', static_cast<char>(0xff), static_cast<char>(random())};
                const std::size_t at = (page == 1 ? 100 : 0) + below(24);
                content[at] = values[below(3)];
                content[at + 1] = values[below(3)];
                break;
            }
            case Harm::FreePageOverTree:
                if (freePages.empty())
                    continue;
                page = treePage();
                content = pageBytes(intact, map, pick(freePages));
                break;
            case Harm::AnotherFilesPage:
            case Harm::StalePage: {
                const bool stale = below(2) == 0;
                const std::string& source = stale ? sources.older : sources.other;
                page = treePage();
                if (static_cast<std::size_t>(page * map.pageSize) > source.size())
                    continue;
                content = pageBytes(source, map, page);
                if (map.owner.contains(page) && sources.indexless.contains(map.owner.at(page)))
                    unwitnessed.insert(map.owner.at(page));
                break;
            }
            case Harm::FileHeaderField:
                // The version one up, 0 or anything; or another encoding.
                if (below(2) == 0) {
                    const std::uint32_t version = below(3) == 0 ? 0
                                                  : below(2) == 0
                                                      ? 5
                                                      : static_cast<std::uint32_t>(random());
                    header.replace(60, 4, bigEndian32(version));
                } else {
                    header.replace(56, 4, bigEndian32(static_cast<std::int64_t>(2 + below(2))));
                }
                continue;
        }
        if (page == 1)
            content.replace(0, 100, bytes, 0, 100);
        if (content == pageBytes(bytes, map, page))
            continue;
        writePage(bytes, map, page, content);
        damaged.insert(page);
    }
    // A changed header field alone is no damage SQLite sees: it comes with
    // the damage of a page.
    if (!damaged.empty())
        bytes.replace(0, 100, header);
    return damaged;
}

// How many seeds a run checks: TAVORA_REPAIR_SEEDS for a longer run than
// the suite's.
int seedsToRun(int suite) {
    const char* asked = std::getenv("TAVORA_REPAIR_SEEDS");
    return asked ? std::max(1, std::atoi(asked)) : suite;
}

class RepairOfSeededDamage : public RepairEvidence, public ::testing::WithParamInterface<int> {};

// 1, 3 or 10 pages damaged by each seed's choice of harm; every promise of
// the repair checked on each.  The figures of the run are printed.
TEST_P(RepairOfSeededDamage, KeepsWhatItsTreesReachAndPlacesNothingWithoutEvidence) {
    constexpr int kSeedsPerPart = 25;
    const Sizes small{240, 120, 40, 12};
    const auto& intact = userFile(small, "small");
    Sizes otherSizes = small;
    otherSizes.salt = 5;
    const auto& other = userFile(otherSizes, "small other");
    DamageSources sources{
        fileBytes(intact.string() + ".older"), fileBytes(other), pageMapOf(other), {}};
    {
        auto db = Database::open(intact, {.readOnly = true});
        db.forEachRow(
            "SELECT name FROM sqlite_master AS t WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
            "AND NOT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'index' AND tbl_name = "
            "t.name)",
            {}, [&](const RowView& row) { sources.indexless.insert(row.text(0)); });
    }
    const int seeds = seedsToRun(kSeedsPerPart * 8) / 8;
    Outcome total;
    for (int n = 0; n < seeds; ++n) {
        const int seed = GetParam() * seeds + n;
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed) * 7919u + 17u);
        const int pages = std::array{1, 3, 10}[static_cast<std::size_t>(seed % 3)];
        std::set<std::int64_t> damaged;
        std::set<std::string> unwitnessed;
        const auto path = damagedCopy(
            intact,
            [&](std::string& bytes, const PageMap& map) {
                return seededDamage(bytes, map, random, pages, sources, unwitnessed);
            },
            damaged);
        const Outcome outcome =
            checkRepair(intact, path, damaged, "seed " + std::to_string(seed), false, unwitnessed);
        total.kept += outcome.kept;
        total.reachable += outcome.reachable;
        total.setAside += outcome.setAside;
        total.foreign += outcome.foreign;
        std::filesystem::remove_all(path.parent_path());
        if (HasFatalFailure())
            return;
    }
    std::cout << "seeds " << seeds << ": rows kept " << total.kept << " / reached by their trees "
              << total.reachable << ", set aside " << total.setAside << ", foreign "
              << total.foreign << "\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RepairOfSeededDamage, ::testing::Range(0, 8));

}  // namespace
}  // namespace tavora::db
