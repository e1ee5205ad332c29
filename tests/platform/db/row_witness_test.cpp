#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "repair_older_copy.h"
#include "repair_test_support.h"

// Where the repair puts a row when its witnesses are copies, stale, another
// person's, or share pages: a page is a copy by its cells, an index places
// and counts only inside what the tree lost, and a row of a page no tree
// reaches that contradicts the tree sets both aside.
namespace tavora::db {
namespace {

using namespace repair_testing;
using repair_testing::rowsOf;  // beside other tests' rowsOf in one unity file

// A page with one byte of the gap between its cell pointers and its cells
// changed: the same cells, other bytes.
std::string withUnusedByteChanged(std::string page) {
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(page[i]); };
    const bool leaf = at(0) == 10 || at(0) == 13;
    const std::size_t pointers = (leaf ? 8 : 12) + 2 * (at(3) << 8 | at(4));
    const std::size_t content = at(5) << 8 | at(6);
    EXPECT_LT(pointers, content) << "the page has a gap";
    page[pointers] = static_cast<char>(page[pointers] ^ 0x5a);
    return page;
}

// A free page that is no trunk: one that holds what a tree page held.
std::int64_t freeLeafPage(const std::string& bytes, const PageMap& map) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    const auto free = ff::readFreeList(file);
    for (std::uint32_t number = 2; number < free.pages.size(); ++number)
        if (free.pages[number] && number != map.firstTrunk && ff::readBtreePage(file, number))
            return number;
    ADD_FAILURE() << "the file has no free leaf";
    return 0;
}

// Journal entries `first` to `last`, of some 40 bytes each.
void addJournalEntries(Database& db, int first, int last) {
    for (int row = first; row <= last; ++row)
        db.execute("INSERT INTO Journal (UserID, \"Date\", Journal) VALUES (?, ?, ?)",
                   {std::int64_t{5000000 + row * 40}, "Journal " + std::to_string(row) + ".1",
                    "Journal " + std::to_string(row) + ".2"});
}

bool named(const Outcome& outcome, const std::string& table) {
    return outcome.told.contains(table) || outcome.setAsideFrom.contains(table);
}

class RowWitness : public RepairEvidence {
  protected:
    // `made`'s intact file with its page `page` as the older copy held it,
    // repaired.
    struct Repaired {
        std::filesystem::path path;
        Outcome outcome;
    };
    Repaired repairedWithOlderPage(const FileWithOlderCopy& made, std::int64_t page,
                                   const std::string& what) {
        std::set<std::int64_t> damaged;
        auto path = damagedCopy(
            made.intact,
            [&](std::string& bytes, const PageMap& m) {
                writePage(bytes, m, page, pageBytes(made.olderBytes, m, page));
                return std::set<std::int64_t>{page};
            },
            damaged);
        Outcome outcome = checkRepair(made.intact, path, damaged, what);
        return {std::move(path), std::move(outcome)};
    }

    // Every journal entry kept, none set aside, no loss told.
    void expectJournalWhole(const FileWithOlderCopy& made, const Repaired& repaired,
                            const std::string& what) {
        EXPECT_EQ(repaired.outcome.foreign, 0) << what;
        EXPECT_EQ(repaired.outcome.setAside, 0) << what;
        EXPECT_FALSE(named(repaired.outcome, "Journal")) << what;
        EXPECT_EQ(rowCount(repaired.path, "Journal"), rowCount(made.intact, "Journal")) << what;
    }

    // A copy of `file` as Profiles.db in a folder of its own, to change.
    std::filesystem::path copyIn(const std::filesystem::path& file, const std::string& folder) {
        std::filesystem::create_directory(folder_ / folder);
        const auto path = folder_ / folder / "Profiles.db";
        std::filesystem::copy_file(file, path);
        return path;
    }

    // A user file with free pages of a table without an index
    // (MPWaterCoffee) still holding its deleted rows.
    static const std::filesystem::path& blocksFile() {
        Sizes sizes{1200, 1800, 40, 12};
        sizes.waterCoffeeBlock = true;
        return userFile(sizes, "blocks");
    }
};

// A free page of a table's own deleted rows over its root or last leaf, in
// a table no index witnesses: with one unused byte changed, or exactly with
// the free list's trunk also lost.  No deleted row is placed, the copy's
// rows are set aside from the table and the table is named.
TEST_F(RowWitness, AFreePageOverATreePageIsACopyByItsCells) {
    const auto& intact = blocksFile();
    const std::string bytes = fileBytes(intact);
    const PageMap map = pageMapOf(intact);
    const std::int64_t freePage = freePageOf(bytes, map, "MPWaterCoffee").first;
    ASSERT_TRUE(map.interior.contains("MPWaterCoffee"));
    struct Case {
        const char* what;
        bool root;       // over the root, else over the last leaf
        bool exact;      // an exact copy, else one unused byte changed
        bool keepsLive;  // every live row is kept (its leaves reached by nothing else)
    };
    const Case cases[] = {
        {"over the interior root, one unused byte changed", true, false, true},
        {"over the last leaf, one unused byte changed", false, false, false},
        {"over the interior root, exactly, with the trunk lost", true, true, false},
        {"over the last leaf, exactly, with the trunk lost", false, true, false},
    };
    for (const auto& c : cases) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(
            intact,
            [&](std::string& file, const PageMap& m) {
                const std::int64_t over =
                    c.root ? m.roots.at("MPWaterCoffee") : m.leaves.at("MPWaterCoffee").back();
                const std::string copy = pageBytes(file, m, freePage);
                writePage(file, m, over, c.exact ? copy : withUnusedByteChanged(copy));
                // Another table's page random, so that the repair runs.
                const std::int64_t other = m.roots.at("Exercises");
                writePage(file, m, other, randomPage(m, 41));
                std::set<std::int64_t> pages{over, other};
                if (c.exact) {
                    writePage(file, m, m.firstTrunk, randomPage(m, 43));
                    pages.insert(m.firstTrunk);
                }
                return pages;
            },
            damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, c.what);
        EXPECT_EQ(outcome.foreign, 0) << c.what;
        EXPECT_TRUE(named(outcome, "MPWaterCoffee")) << c.what;
        if (c.keepsLive) {
            EXPECT_EQ(rowCount(path, "MPWaterCoffee"), rowCount(intact, "MPWaterCoffee")) << c.what;
        }
    }
}

// A table with indexes whose leaf was written back as a snapshot held it,
// over the leaf and over a free page: the copy's rows (their old values)
// are set aside, and the table is named.
TEST_F(RowWitness, ACopyOfAFreePageIsSetAsideThoughAnIndexNamesItsRows) {
    const auto& intact = userFile(kFullSize, "full");
    const std::string older = fileBytes(intact.string() + ".older");
    const PageMap map = pageMapOf(intact);
    const std::int64_t leaf = map.leaves.at("UserRecorder")[5];
    Rows had;
    Rows hadBefore;
    {
        auto now = Database::open(intact, {.readOnly = true});
        had = rowsOf(now);
        auto before = Database::open(intact.string() + ".older", {.readOnly = true});
        hadBefore = rowsOf(before);
    }
    std::set<std::string> oldValues;
    for (const auto& row : rowsOnPage(older, leaf, hadBefore.at("UserRecorder")))
        if (!had.at("UserRecorder").contains(row))
            oldValues.insert(row);
    ASSERT_FALSE(oldValues.empty()) << "rows of the leaf changed since the snapshot";
    std::set<std::int64_t> damaged;
    const auto path = damagedCopy(
        intact,
        [&](std::string& bytes, const PageMap& m) {
            const std::string snapshot = pageBytes(older, m, leaf);
            const std::int64_t freePage = freeLeafPage(bytes, m);
            writePage(bytes, m, freePage, snapshot);
            writePage(bytes, m, leaf, snapshot);
            const std::int64_t other = m.roots.at("Exercises");
            writePage(bytes, m, other, randomPage(m, 47));
            return std::set<std::int64_t>{leaf, freePage, other};
        },
        damaged);
    const Outcome outcome = checkRepair(intact, path, damaged, "a snapshot's leaf");
    auto db = Database::open(path, {.readOnly = true});
    const auto kept = rowsOf(db).at("UserRecorder");
    for (const auto& row : oldValues)
        EXPECT_FALSE(kept.contains(row)) << "a row came back with its old values: " << row;
    EXPECT_TRUE(named(outcome, "UserRecorder"));
}

// Both intake indexes as an older copy of the file held them, naming rows
// deleted since, with the free list whole and with its trunk lost: the
// table's tree is whole, so no row comes back and no loss is told.
TEST_F(RowWitness, StaleIndexesOverAWholeTreePlaceAndCountNothing) {
    const auto& intact = userFile(kFullSize, "full");
    const auto olderPath = std::filesystem::path(intact.string() + ".older");
    const std::string older = fileBytes(olderPath);
    const PageMap olderMap = pageMapOf(olderPath);
    const PageMap map = pageMapOf(intact);
    std::set<std::int64_t> indexPages;
    for (const char* index : {"UserRecorder_User_Day", "UserRecorder_Food"})
        for (const auto* pages : {&olderMap.leaves, &olderMap.interior})
            if (pages->contains(index))
                for (const std::int64_t page : pages->at(index))
                    indexPages.insert(page);
    for (const std::int64_t page : indexPages) {
        const auto owner = map.owner.find(page);
        ASSERT_TRUE(owner == map.owner.end() || owner->second.starts_with("UserRecorder_"))
            << "page " << page << " is " << owner->second << "'s now";
    }
    for (const bool trunkLost : {false, true}) {
        const std::string what = trunkLost ? "stale indexes, the trunk lost" : "stale indexes";
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(
            intact,
            [&](std::string& bytes, const PageMap& m) {
                for (const std::int64_t page : indexPages)
                    writePage(bytes, m, page, pageBytes(older, m, page));
                auto pages = indexPages;
                if (trunkLost) {
                    EXPECT_FALSE(indexPages.contains(m.firstTrunk));
                    writePage(bytes, m, m.firstTrunk, randomPage(m, 53));
                    pages.insert(m.firstTrunk);
                }
                return pages;
            },
            damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, what);
        EXPECT_EQ(outcome.foreign, 0) << what;
        EXPECT_FALSE(outcome.told.contains("UserRecorder")) << what;
        auto original = Database::open(intact, {.readOnly = true});
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(rowsOf(db).at("UserRecorder"), rowsOf(original).at("UserRecorder")) << what;
    }
}

// A first leaf of the journal as an older copy of the file held it, before
// entries were added and deleted and moved between the leaves: of its only
// index, where it names entries deleted since amid rows of the table's whole
// tree and lacks entries of rows the tree holds on more than one page, the
// index's page is the damaged one (every row is kept, none set aside, no
// loss told); of its tree, the deleted entries it holds do not come back.
TEST_F(RowWitness, AnOlderLeafOfATablesOnlyIndexGainsaysNoRowOfItsWholeTree) {
    const auto entries = [](Database& db, int first, int last) {
        for (int row = first; row <= last; ++row)
            db.execute("INSERT INTO Journal (UserID, \"Date\", Journal) VALUES (?, ?, ?)",
                       {std::int64_t{5000000 + row * 40}, "Journal " + std::to_string(row) + ".1",
                        row % 12 == 5 ? std::string(9000 + row, 'j')
                                      : "Journal " + std::to_string(row) + ".2"});
    };
    const FileWithOlderCopy made =
        makeWithOlderCopy({.name = "journal entries",
                           .kind = schema::DatabaseKind::Profiles,
                           .fileName = "Profiles.db",
                           .programMade = false,
                           .first =
                               [&](Database& db, int, Rows&) {
                                   auto tx = db.transaction();
                                   entries(db, 1, 240);
                                   tx.commit();
                                   db.execute("PRAGMA secure_delete = OFF");
                                   db.execute("DELETE FROM Journal WHERE rowid % 20 = 9");
                               },
                           .later =
                               [&](Database& db, Rows&) {
                                   db.execute("PRAGMA secure_delete = OFF");
                                   auto tx = db.transaction();
                                   entries(db, 241, 270);
                                   db.execute("DELETE FROM Journal WHERE rowid % 20 = 13");
                                   tx.commit();
                               },
                           .another = false},
                          folder_ / "journal");
    const PageMap map = pageMapOf(made.intact);
    const PageMap olderMap = pageMapOf(made.older);
    const auto cellsOf = [&](const std::string& bytes, std::int64_t page) {
        const std::string read = pageBytes(bytes, map, page);
        return static_cast<std::uint8_t>(read[3]) << 8 | static_cast<std::uint8_t>(read[4]);
    };
    for (const char* tree : {"Journal_User_Date", "Journal"}) {
        const std::string what = std::string("an older first leaf of ") + tree;
        const std::int64_t leaf = map.leaves.at(tree).front();
        ASSERT_EQ(olderMap.owner.at(leaf), tree) << what;
        ASSERT_NE(cellsOf(made.olderBytes, leaf), cellsOf(made.intactBytes, leaf)) << what;
        const Repaired repaired = repairedWithOlderPage(made, leaf, what);
        EXPECT_EQ(repaired.outcome.foreign, 0) << what;
        if (std::string(tree) != "Journal")
            expectJournalWhole(made, repaired, what);
    }
}

// The journal's interior root as an older copy of the file held it, before
// entries were added past its last leaf (and, in the second case, some of
// them deleted again): the leaves split off since are reached by no tree,
// while the list of free pages, whole, does not name them and the journal's
// whole index names their rows past the tree's last row.  The tree lost
// the range past its last row: every entry is kept, none set aside, and no
// loss is told.
TEST_F(RowWitness, RowsPastAnOlderInteriorRootsLastLeafAreTheTablesWhereItsIndexNamesThem) {
    struct Case {
        const char* what;
        const char* deletedSince;  // of the entries added since the older copy
    };
    for (const Case& c : {Case{"entries added since", ""},
                          Case{"entries added since, some deleted again", "rowid % 7 = 3"}}) {
        const FileWithOlderCopy made = makeWithOlderCopy(
            {.name = "journal entries",
             .kind = schema::DatabaseKind::Profiles,
             .fileName = "Profiles.db",
             .programMade = false,
             .first =
                 [&](Database& db, int, Rows&) {
                     auto tx = db.transaction();
                     addJournalEntries(db, 1, 300);
                     tx.commit();
                 },
             .later =
                 [&](Database& db, Rows&) {
                     db.execute("PRAGMA secure_delete = OFF");
                     auto tx = db.transaction();
                     addJournalEntries(db, 301, 420);
                     if (*c.deletedSince)
                         db.execute(std::string("DELETE FROM Journal WHERE rowid > 300 AND ") +
                                    c.deletedSince);
                     tx.commit();
                 },
             .another = false},
            folder_ / (std::string("older root ") + (*c.deletedSince ? "deleted" : "added")));
        const PageMap map = pageMapOf(made.intact);
        const PageMap olderMap = pageMapOf(made.older);
        ASSERT_TRUE(olderMap.interior.contains("Journal")) << c.what;
        const std::int64_t root = map.roots.at("Journal");
        ASSERT_EQ(olderMap.roots.at("Journal"), root) << c.what;
        ASSERT_NE(pageBytes(made.olderBytes, map, root), pageBytes(made.intactBytes, map, root))
            << c.what;
        expectJournalWhole(made, repairedWithOlderPage(made, root, c.what), c.what);
    }
}

// The first leaf of the journal's only index as an older copy of the file
// held it, before entries on several leaves of the table were moved to the
// start of the index: the index names only rows the tree holds as they are,
// and lacks rows the tree holds on more than one page, which no page of the
// tree written over would do.  The index lost entries: every entry is kept,
// none set aside, and no loss is told.
TEST_F(RowWitness, AnIndexLackingRowsOfSeveralTreePagesWitnessesNothing) {
    const std::vector<std::int64_t> moved{180, 230, 295};
    const FileWithOlderCopy made = makeWithOlderCopy(
        {.name = "journal entries",
         .kind = schema::DatabaseKind::Profiles,
         .fileName = "Profiles.db",
         .programMade = false,
         .first =
             [&](Database& db, int, Rows&) {
                 auto tx = db.transaction();
                 addJournalEntries(db, 1, 300);
                 tx.commit();
             },
         .later =
             [&](Database& db, Rows&) {
                 for (const std::int64_t rowid : moved)
                     db.execute("UPDATE Journal SET UserID = 1 WHERE rowid = ?", {rowid});
             },
         .another = false},
        folder_ / "older index leaf");
    const PageMap map = pageMapOf(made.intact);
    const std::int64_t leaf = map.leaves.at("Journal_User_Date").front();
    ASSERT_NE(pageBytes(made.olderBytes, map, leaf), pageBytes(made.intactBytes, map, leaf));
    // Rows of some 40 bytes, a hundred or fewer to a leaf: the rows moved
    // lie on three leaves of the table.
    ASSERT_GE(map.leaves.at("Journal").size(), 3U);
    expectJournalWhole(made, repairedWithOlderPage(made, leaf, "an older index leaf"),
                       "an older index leaf");
}

// Another person's intake leaf, of the same rowids and indexed values, over
// the intake table's interior root: neither version of those rows is
// placed, both are set aside, and the table is named; every other row is
// kept.
TEST_F(RowWitness, ALostPageAgainstTheTreeSetsBothRowsAside) {
    const auto& intact = userFile(kFullSize, "full");
    const auto theirs = copyIn(intact, "theirs");
    {
        auto db = Database::open(theirs);
        db.execute("UPDATE UserRecorder SET Calories = Calories + 3");
    }
    const std::string theirBytes = fileBytes(theirs);
    const PageMap map = pageMapOf(intact);
    const std::int64_t leaf = map.leaves.at("UserRecorder")[4];
    ASSERT_TRUE(map.interior.contains("UserRecorder"));
    std::int64_t leafRows = 0;
    std::set<std::int64_t> damaged;
    const auto path = damagedCopy(
        intact,
        [&](std::string& bytes, const PageMap& m) {
            const std::string page = pageBytes(theirBytes, m, leaf);
            leafRows = static_cast<std::uint8_t>(page[3]) << 8 | static_cast<std::uint8_t>(page[4]);
            const std::int64_t root = m.roots.at("UserRecorder");
            writePage(bytes, m, root, page);
            return std::set<std::int64_t>{root};
        },
        damaged);
    const Outcome outcome = checkRepair(intact, path, damaged, "another person's intake leaf");
    EXPECT_EQ(outcome.foreign, 0);
    EXPECT_TRUE(named(outcome, "UserRecorder"));
    EXPECT_GE(outcome.setAside, 2 * leafRows);
    EXPECT_EQ(rowCount(path, "UserRecorder"), rowCount(intact, "UserRecorder") - leafRows);
}

// A cell's rowid changed to the next row's, in a table whose index holds
// nothing but its rowids (Meals): the index names both rows alike, so
// neither of the two rows of that rowid is placed; both are set aside and
// the table is named, the others of the leaf kept.
TEST_F(RowWitness, TwoRowsOfOneRowidTheIndexCannotTellApartAreSetAside) {
    const auto& intact = userFile(kFullSize, "full");
    std::set<std::int64_t> damaged;
    const auto path = damagedCopy(
        intact,
        [&](std::string& bytes, const PageMap& map) {
            const std::int64_t leaf = map.leaves.at("Meals").front();
            const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
            const ff::PageFile file(data);
            const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(leaf));
            // The second cell, of an even rowid the third holds plus one;
            // its length and rowid are a byte each.
            EXPECT_EQ(ff::readCell(file, *page, 1)->rowid % 2, 0);
            EXPECT_EQ(ff::readCell(file, *page, 2)->rowid, ff::readCell(file, *page, 1)->rowid + 1);
            const std::size_t at =
                static_cast<std::size_t>(leaf - 1) * map.pageSize + page->cellOffsets[1] + 1;
            bytes[at] = static_cast<char>(bytes[at] ^ 1);
            return std::set<std::int64_t>{leaf};
        },
        damaged);
    const Outcome outcome = checkRepair(intact, path, damaged, "a Meals rowid changed");
    EXPECT_EQ(outcome.foreign, 0);
    EXPECT_TRUE(outcome.setAsideFrom.contains("Meals"));
    EXPECT_EQ(outcome.setAsideFrom.at("Meals"), 2);
    EXPECT_EQ(rowCount(path, "Meals"), rowCount(intact, "Meals") - 2);
}

// A cell's rowid changed where the index names the row in the one entry of
// an interior page (WaterCoffee's index of two leaves): that entry is the
// mark of the change, not of a page written over, so the index stays the
// witness.  To a rowid the table lacks or to a neighbour's, the row is
// never placed under the rowid it now has but set aside, the row the index
// names there kept, and the loss told exactly, 1 of the rows the table held.
TEST_F(RowWitness, ARowidChangedAwayFromAnIndexPagesOneEntryLeavesTheIndexTheWitness) {
    const auto& intact = userFile({240, 200, 40, 12}, "water index of two leaves");
    const std::int64_t rows = rowCount(intact, "WaterCoffee");
    auto db = Database::open(intact, {.readOnly = true});
    const auto holds = [&](std::int64_t rowid) {
        return db.scalar("SELECT count(*) FROM WaterCoffee WHERE rowid = ?", {rowid}).toInteger() ==
               1;
    };
    for (const bool held : {false, true}) {
        const std::string what = held ? "a WaterCoffee rowid changed to a neighbour's"
                                      : "a WaterCoffee rowid changed to one the table lacks";
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(
            intact,
            [&](std::string& bytes, const PageMap& map) {
                const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
                const ff::PageFile file(data);
                const auto root = ff::readBtreePage(
                    file, static_cast<std::uint32_t>(map.roots.at("WaterCoffee_User_Day")));
                EXPECT_EQ(root->type, ff::PageType::IndexInterior);
                EXPECT_EQ(root->cellOffsets.size(), 1u);
                const std::int64_t rowid =
                    ff::decodeRecord(ff::readCell(file, *root, 0)->payload)->back().integer;
                // A neighbour's rowid, held or not, of as many bytes.
                const std::int64_t to = holds(rowid - 1) == held ? rowid - 1 : rowid + 1;
                EXPECT_EQ(holds(to), held) << what;
                EXPECT_EQ(recordVarint(static_cast<std::uint64_t>(to)).size(),
                          recordVarint(static_cast<std::uint64_t>(rowid)).size());
                for (const std::int64_t leaf : map.leaves.at("WaterCoffee")) {
                    const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(leaf));
                    for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
                        const auto cell = ff::readCell(file, *page, i);
                        if (cell->rowid != rowid)
                            continue;
                        const std::size_t at = static_cast<std::size_t>(leaf - 1) * map.pageSize +
                                               page->cellOffsets[i] +
                                               recordVarint(cell->payload.size()).size();
                        bytes.replace(at, recordVarint(static_cast<std::uint64_t>(to)).size(),
                                      recordVarint(static_cast<std::uint64_t>(to)));
                        return std::set<std::int64_t>{leaf};
                    }
                }
                ADD_FAILURE() << what << ": no cell of rowid " << rowid;
                return std::set<std::int64_t>{};
            },
            damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, what);
        EXPECT_EQ(outcome.foreign, 0) << what;
        ASSERT_TRUE(outcome.told.contains("WaterCoffee")) << what;
        EXPECT_EQ(outcome.told.at("WaterCoffee"), rows) << what;
        ASSERT_TRUE(outcome.setAsideFrom.contains("WaterCoffee")) << what;
        EXPECT_EQ(outcome.setAsideFrom.at("WaterCoffee"), 1) << what;
        EXPECT_EQ(rowCount(path, "WaterCoffee"), rows - 1) << what;
    }
}

// A table's only leaf lost while its index, whole, names its one row: the
// loss told is exact.  The leaf is written over with random bytes, or with a
// copy of the index's own page (a write gone to the wrong page), which then
// still counts as the index's.
TEST_F(RowWitness, AWholeIndexTellsTheLossExactly) {
    const auto& intact = userFile({240, 1, 40, 12}, "one water row");
    ASSERT_EQ(rowCount(intact, "WaterCoffee"), 1);
    for (const bool indexPage : {false, true}) {
        const std::string what =
            indexPage ? "the index's page over the only water leaf" : "the only water leaf random";
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(
            intact,
            [&](std::string& bytes, const PageMap& map) {
                const std::int64_t root = map.roots.at("WaterCoffee");
                writePage(bytes, map, root,
                          indexPage ? pageBytes(bytes, map, map.roots.at("WaterCoffee_User_Day"))
                                    : randomPage(map, 59));
                return std::set<std::int64_t>{root};
            },
            damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, what);
        ASSERT_TRUE(outcome.told.contains("WaterCoffee")) << what;
        EXPECT_EQ(outcome.told.at("WaterCoffee"), 1) << what;
    }
}

// A medical file's readings (no index) with deleted readings on free pages:
// one of those pages over the readings' last leaf, one unused byte changed,
// with the free list's trunk lost.  No deleted reading comes back, and the table is named.
TEST_F(RowWitness, DeletedReadingsOfAMedicalFileDoNotComeBack) {
    const auto path = folder_ / "MedCheck7.db";
    const std::string table = "\"Blood Glucose\"";
    {
        auto db = Database::create(path);
        schema::createOrUpgrade(db, schema::DatabaseKind::MedCheckTemplate);
        db.execute("PRAGMA secure_delete = OFF");
        auto tx = db.transaction();
        for (int id = 1; id <= 1500; ++id)
            db.execute(
                "INSERT INTO " + table + " (ID, \"Date\", \"Time\", Value) VALUES (?, ?, ?, ?)",
                {std::int64_t{id}, "reading " + std::to_string(id), std::string("08:00"),
                 id + 0.5});
        // The newest readings deleted, their pages free with the readings
        // still on them, as a table dropped after they were moved there
        // leaves them: the key range of the last leaf holds them.
        db.execute(
            "CREATE TABLE Gone (ID INTEGER PRIMARY KEY, \"Date\" DATE, \"Time\" TIME, Value REAL)");
        db.execute("INSERT INTO Gone SELECT * FROM " + table + " WHERE ID > 1000");
        db.execute("DELETE FROM " + table + " WHERE ID > 1000");
        db.execute("DROP TABLE Gone");
        tx.commit();
    }
    const PageMap map = pageMapOf(path);
    std::string bytes = fileBytes(path);
    const auto [freePage, deleted] = freePageOf(bytes, map, "Blood Glucose");
    ASSERT_GT(deleted, 0u);
    writePage(bytes, map, map.leaves.at("Blood Glucose").back(),
              withUnusedByteChanged(pageBytes(bytes, map, freePage)));
    writePage(bytes, map, map.firstTrunk, randomPage(map, 67));
    std::ofstream(path, std::ios::binary) << bytes;
    const RepairResult result = repairAndCompact(path, RepairScope::SalvageRows);
    auto db = Database::open(path, {.readOnly = true});
    EXPECT_EQ(db.scalar("SELECT count(*) FROM " + table + " WHERE ID > 1000").toInteger(), 0);
    EXPECT_TRUE(result.setAsideFrom.contains("Blood Glucose") ||
                std::any_of(result.lost.begin(), result.lost.end(),
                            [](const LostRows& lost) { return lost.table == "Blood Glucose"; }));
}

// Journal entry A's first overflow pointer changed to entry B's chain, B's
// longer than A's: B keeps its chain and is kept whole; A is kept as it was,
// from its own chain no cell names now, or set aside and told, never with
// B's text.
TEST_F(RowWitness, TwoCellsOfOneOverflowChainKeepTheirOwnText) {
    const auto intact = copyIn(userFile({240, 120, 40, 12}, "small"), "journal");
    std::vector<std::int64_t> rowids;
    {
        auto db = Database::open(intact);
        db.forEachRow("SELECT rowid FROM Journal ORDER BY rowid LIMIT 2", {},
                      [&](const RowView& row) { rowids.push_back(row.integer(0)); });
        db.execute("UPDATE Journal SET Journal = ? WHERE rowid = ?",
                   {std::string(5000, 'a'), rowids[0]});
        db.execute("UPDATE Journal SET Journal = ? WHERE rowid = ?",
                   {std::string(17000, 'b'), rowids[1]});
    }
    const std::string bytes = fileBytes(intact);
    const PageMap map = pageMapOf(intact);
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    struct Entry {
        std::int64_t leaf = 0;
        std::int64_t rowid = 0;
        std::vector<std::uint32_t> overflow;
    };
    Entry a{0, rowids[0], {}};
    Entry b{0, rowids[1], {}};
    for (const std::int64_t leaf : map.leaves.at("Journal")) {
        const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(leaf));
        for (std::size_t i = 0; page && i < page->cellOffsets.size(); ++i)
            if (const auto cell = ff::readCell(file, *page, i))
                for (Entry* entry : {&a, &b})
                    if (cell->rowid == entry->rowid)
                        *entry = {leaf,
                                  cell->rowid,
                                  {cell->overflowPages().begin(), cell->overflowPages().end()}};
    }
    ASSERT_FALSE(a.overflow.empty());
    ASSERT_LT(a.overflow.size(), b.overflow.size());
    std::set<std::int64_t> damaged;
    const auto path = damagedCopy(
        intact,
        [&](std::string& copy, const PageMap& m) {
            EXPECT_TRUE(replaceInPage(copy, m, a.leaf, bigEndian32(a.overflow.front()),
                                      bigEndian32(b.overflow.front())));
            return std::set<std::int64_t>{a.leaf};
        },
        damaged);
    const Outcome outcome = checkRepair(intact, path, damaged, "a shared overflow chain");
    auto original = Database::open(intact, {.readOnly = true});
    auto db = Database::open(path, {.readOnly = true});
    const auto had = rowsOf(original).at("Journal");
    const auto kept = rowsOf(db).at("Journal");
    const auto rowOf = [](const std::set<std::string>& rows, std::int64_t rowid) {
        for (const auto& row : rows)
            if (rowidOf(row) == rowid)
                return row;
        return std::string();
    };
    EXPECT_EQ(rowOf(kept, b.rowid), rowOf(had, b.rowid)) << "B is kept whole";
    const std::string keptA = rowOf(kept, a.rowid);
    if (keptA.empty()) {
        EXPECT_TRUE(named(outcome, "Journal")) << "A set aside and told";
    } else {
        EXPECT_EQ(keptA, rowOf(had, a.rowid)) << "A is kept only as it was";
    }
}

}  // namespace
}  // namespace tavora::db
