#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "profiles_schema.h"
#include "repair_grown_file.h"

// The repair on a grown user file, where a tree's pages and the list of free
// pages disagree: the dividers of a tree route and never drop a whole leaf
// its tree reaches; a page another table's tree reaches goes to the table
// whose whole indexes name its rows; rows of pages that may be free are
// never placed; the roots of two tables swapped in the list leave each
// table its own rows, by the columns they fit and the indexes that deny them.
namespace tavora::db {
namespace grown_testing {

using namespace repair_testing;

// The pages a table interior page leads to, in order.
std::vector<std::int64_t> childrenOf(const std::string& bytes, std::int64_t page) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    std::vector<std::int64_t> children;
    const auto read = ff::readBtreePage(file, static_cast<std::uint32_t>(page));
    for (std::size_t i = 0; read && i < read->cellOffsets.size(); ++i)
        children.push_back(ff::readCell(file, *read, i)->child);
    if (read)
        children.push_back(read->rightChild);
    return children;
}

// Sets divider `cell` of table interior page `page` to `value`, a number
// of as many bytes as the one it replaces.
void setDivider(std::string& bytes, const PageMap& map, std::int64_t page, std::size_t cell,
                std::int64_t value) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    const auto read = ff::readBtreePage(file, static_cast<std::uint32_t>(page));
    ASSERT_TRUE(read && cell < read->cellOffsets.size());
    const std::string now =
        recordVarint(static_cast<std::uint64_t>(ff::readCell(file, *read, cell)->rowid));
    const std::string next = recordVarint(static_cast<std::uint64_t>(value));
    ASSERT_EQ(now.size(), next.size());
    const auto at =
        static_cast<std::size_t>((page - 1) * map.pageSize) + read->cellOffsets[cell] + 4;
    bytes.replace(at, next.size(), next);
}

// The rows of `table` on the pages `pages` of the file `bytes`, among the
// rows it had in the older copy (the deleted rows, on free pages).
std::set<std::string> rowsOnPages(const std::string& bytes, const std::vector<std::int64_t>& pages,
                                  const std::set<std::string>& rows) {
    std::set<std::string> on;
    for (const std::int64_t page : pages)
        on.merge(rowsOnPage(bytes, page, rows));
    return on;
}

struct Case {
    const char* what;
    Damage damage;
    std::string table;  // the table the fault is about
    // Rows that are in the table afterwards; no other row of it is but one
    // it holds now (no row deleted or of an older copy).
    std::set<std::string> kept;
    // Rows set aside, and told: from the table (`fromTable`), or among the
    // rows no table can be shown to own.
    std::set<std::string> aside;
    bool fromTable;
    // The loss told of the table, when it is known exactly.
    std::optional<std::int64_t> told = std::nullopt;
    // No row of any table set aside.
    bool noneAside = false;
    // Another table whose rows the fault also hits: it may lose rows, but
    // holds none it does not hold now.
    std::string alsoHit = {};
};

// `rows` but `removed`.
std::set<std::string> without(std::set<std::string> rows, const std::set<std::string>& removed) {
    for (const auto& row : removed)
        rows.erase(row);
    return rows;
}

// The highest rowid of `rows`.
std::int64_t lastRowid(const std::set<std::string>& rows) {
    std::int64_t last = 0;
    for (const auto& row : rows)
        last = std::max(last, rowidOf(row));
    return last;
}

class GrownFileRepair : public RepairEvidence {};

// Each fault, on the grown file: the rows of the table it hits that are in
// it afterwards (and none it does not hold now), those set aside and told,
// and every other table as it was.

TEST_F(GrownFileRepair, DividersRouteFreePagesAndMisfiledPagesDecideNothingAlone) {
    const grown::GrownFile& file = grown::grownFile();
    const PageMap& map = file.map;
    const auto& intake = file.rows.at("UserRecorder");
    const auto& water = file.rows.at("MPWaterCoffee");
    const auto& queue = file.rows.at("PrintQueue");
    const std::int64_t intakeRoot = map.roots.at("UserRecorder");
    const std::int64_t waterRoot = map.roots.at("MPWaterCoffee");
    const std::int64_t sequence = map.roots.at("sqlite_sequence");
    // The free pages an older root leads to, and the deleted rows they hold.
    const auto freeChildren = [&](std::int64_t root) {
        std::vector<std::int64_t> free;
        for (const std::int64_t child : childrenOf(file.olderBytes, root))
            if (!map.owner.contains(child))
                free.push_back(child);
        return free;
    };
    const auto deletedOn = [&](const std::string& table, const std::vector<std::int64_t>& pages) {
        std::set<std::string> deleted;
        for (const auto& row : rowsOnPages(file.intactBytes, pages, file.olderRows.at(table)))
            if (!file.rows.at(table).contains(row))
                deleted.insert(row);
        return deleted;
    };
    const std::set<std::string> intakeReachedDeleted =
        deletedOn("UserRecorder", freeChildren(intakeRoot));
    const std::set<std::string> waterReachedDeleted =
        deletedOn("MPWaterCoffee", freeChildren(waterRoot));
    // The pages no tree holds: free pages, and overflow pages.
    const std::vector<std::int64_t> untakenPages([&] {
        std::vector<std::int64_t> pages;
        for (std::int64_t page = 2; page <= map.pages; ++page)
            if (!map.owner.contains(page))
                pages.push_back(page);
        return pages;
    }());
    const std::int64_t firstWaterLeaf = map.leaves.at("MPWaterCoffee").front();
    const std::set<std::string> firstWaterRows =
        rowsOnPage(file.intactBytes, firstWaterLeaf, water);
    const std::set<std::string> otherWaterRows = without(water, firstWaterRows);
    ASSERT_GE(intakeReachedDeleted.size(), 200u);
    ASSERT_GE(waterReachedDeleted.size(), 200u);
    const auto older = [&](std::int64_t page) {
        return [&, page](std::string& bytes, const PageMap& m) {
            writePage(bytes, m, page, pageBytes(file.olderBytes, m, page));
            return std::set<std::int64_t>{page};
        };
    };
    // The first divider of a root moved into its second child's keys, so
    // that most of them lie outside what the root gives that child.
    const auto divider = [&](std::int64_t root) {
        return [&, root](std::string& bytes, const PageMap& m) {
            const auto second =
                rowsOnPage(bytes, childrenOf(bytes, root)[1], root == intakeRoot ? intake : water);
            setDivider(bytes, m, root, 0, lastRowid(second) - 3);
            return std::set<std::int64_t>{root};
        };
    };
    // The intake root's second divider moved down into its second leaf's
    // keys, and that leaf random: what the tree lost reaches up to the
    // third leaf's first key, not only to the divider.
    const std::int64_t secondIntakeLeaf = childrenOf(file.intactBytes, intakeRoot)[1];
    const std::set<std::string> secondIntakeRows =
        rowsOnPage(file.intactBytes, secondIntakeLeaf, intake);
    const auto dividerAndLeaf = [&](std::string& bytes, const PageMap& m) {
        setDivider(bytes, m, intakeRoot, 1, lastRowid(secondIntakeRows) - 15);
        writePage(bytes, m, secondIntakeLeaf, randomPage(m, 73));
        return std::set<std::int64_t>{intakeRoot, secondIntakeLeaf};
    };
    // The root copied over sqlite_sequence's page, and its first leaf over
    // the root.
    const auto misfiled = [&](std::int64_t root) {
        return [&, root](std::string& bytes, const PageMap& m) {
            const std::string rootPage = pageBytes(bytes, m, root);
            writePage(bytes, m, root, pageBytes(bytes, m, childrenOf(bytes, root).front()));
            writePage(bytes, m, sequence, rootPage);
            return std::set<std::int64_t>{root, sequence};
        };
    };
    // Page 1 as the older copy held it (naming no free list), or zeros, with
    // the last leaf of a table without an index random.
    const auto pageOneAndLastLeaf = [&](bool zeros, const std::string& table) {
        return [&, zeros, table](std::string& bytes, const PageMap& m) {
            writePage(bytes, m, 1,
                      zeros ? std::string(static_cast<std::size_t>(m.pageSize), '\0')
                            : pageBytes(file.olderBytes, m, 1));
            const std::int64_t leaf = m.leaves.at(table).back();
            writePage(bytes, m, leaf, randomPage(m, 71));
            return std::set<std::int64_t>{1, leaf};
        };
    };
    // The roots the list of tables names for two tables swapped, as a
    // person with the sqlite3 shell and `writable_schema` may leave them,
    // after `first` (a statement, when given).
    const auto rootsSwapped = [&](const std::string& a, const std::string& b,
                                  const std::string& first = {}) {
        return [&, a, b, first](std::string& bytes, const PageMap& m) {
            const auto scratch = folder_ / "swapped.db";
            std::filesystem::remove(scratch);
            std::ofstream(scratch, std::ios::binary) << bytes;
            {
                auto db = Database::open(scratch);
                if (!first.empty())
                    db.execute(first);
                db.execute("PRAGMA writable_schema = ON");
                db.execute(
                    "UPDATE sqlite_master SET rootpage = CASE name WHEN ?1 THEN ?4 ELSE ?3 END "
                    "WHERE name IN (?1, ?2)",
                    {a, b, m.roots.at(a), m.roots.at(b)});
            }
            const std::string swapped = fileBytes(scratch);
            std::set<std::int64_t> written;
            for (std::int64_t page = 1; page <= m.pages; ++page)
                if (pageBytes(swapped, m, page) != pageBytes(bytes, m, page))
                    written.insert(page);
            bytes = swapped;
            return written;
        };
    };
    const auto withoutLastLeaf = [&](const std::string& table, const std::set<std::string>& rows) {
        return without(rows, rowsOnPage(file.intactBytes, map.leaves.at(table).back(), rows));
    };
    // A Journal leaf zeroed: the first, one of whose entries spans overflow
    // pages, and the last, beside the free pages of the entries deleted
    // since.  The whole index names each entry lost.
    const auto& journal = file.rows.at("Journal");
    const std::int64_t firstJournalLeaf = map.leaves.at("Journal").front();
    const std::int64_t lastJournalLeaf = map.leaves.at("Journal").back();
    const auto zeros = [](std::int64_t page) {
        return [page](std::string& bytes, const PageMap& m) {
            writePage(bytes, m, page, std::string(static_cast<std::size_t>(m.pageSize), '\0'));
            return std::set<std::int64_t>{page};
        };
    };
    const std::set<std::string> firstEntries =
        rowsOnPage(file.intactBytes, firstJournalLeaf, journal);
    const std::set<std::string> lastEntries =
        rowsOnPage(file.intactBytes, lastJournalLeaf, journal);
    // Another person's PrintQueue leaf (the same rowids, other values) over
    // an MPWaterCoffee leaf: the rows PrintQueue's whole tree reaches stay
    // its own, the other person's are set aside as PrintQueue's.
    const std::int64_t firstQueueLeaf = map.leaves.at("PrintQueue").front();
    const auto othersValues = [](std::string text) {
        for (auto at = text.find("pq "); at != std::string::npos; at = text.find("pq ", at + 1))
            text[at] = 'z';
        return text;
    };
    const auto othersQueueLeaf = [&](std::string& bytes, const PageMap& m) {
        const std::int64_t over = m.leaves.at("MPWaterCoffee")[1];
        writePage(bytes, m, over, othersValues(pageBytes(bytes, m, firstQueueLeaf)));
        return std::set<std::int64_t>{over};
    };
    std::set<std::string> othersQueueRows;
    for (const auto& row : rowsOnPage(file.intactBytes, firstQueueLeaf, queue))
        othersQueueRows.insert(othersValues(row));
    // A WaterCoffee leaf over an MPWaterCoffee leaf, as it is or with
    // another person's days ("21;5.1" for "21:5.1"): its rows, whose days
    // SQLite would keep as text in MPWaterCoffee's MealPlanNum, are of
    // WaterCoffee's shape, and MPWaterCoffee takes none of them: copies of
    // WaterCoffee's rows, or rows its whole index denies, set aside.
    const std::int64_t firstWaterCoffeeLeaf = map.leaves.at("WaterCoffee").front();
    const std::int64_t secondWaterLeaf = map.leaves.at("MPWaterCoffee")[1];
    const std::set<std::string> waterCoffeeRows =
        rowsOnPage(file.intactBytes, firstWaterCoffeeLeaf, file.rows.at("WaterCoffee"));
    const auto othersDays = [](std::string text) {
        std::replace(text.begin(), text.end(), ':', ';');
        return text;
    };
    const auto waterCoffeeLeaf = [&](bool others) {
        return [&, others](std::string& bytes, const PageMap& m) {
            writePage(bytes, m, secondWaterLeaf, pageBytes(bytes, m, firstWaterCoffeeLeaf));
            for (const auto& row : waterCoffeeRows) {
                const std::size_t day = row.find('\'') + 1;
                const std::string text = row.substr(day, row.find('\'', day) - day);
                if (others) {
                    EXPECT_TRUE(replaceInPage(bytes, m, secondWaterLeaf, text, othersDays(text)));
                }
            }
            return std::set<std::int64_t>{secondWaterLeaf};
        };
    };
    std::set<std::string> othersWaterCoffeeRows;
    for (const auto& row : waterCoffeeRows)
        othersWaterCoffeeRows.insert(othersDays(row));
    const auto withoutSecondWaterLeaf =
        without(water, rowsOnPage(file.intactBytes, secondWaterLeaf, water));
    // The list's first trunk written over by another person's table leaf, and
    // among the pages it named one zeroed and one holding the first intake
    // leaf with one value no index holds changed (an older version): the
    // zeroed page reads as a list of one page, not the list the header
    // counts, so every page no tree reaches may be free, and the older
    // version gainsays no row of the tree.
    const auto& firstIntakeRow = *std::find_if(intake.begin(), intake.end(),
                                               [](const auto& row) { return rowidOf(row) == 1; });
    // Its MealDesc, the text "<table>:1.5", quoted in the row.
    const std::size_t mealDescEnd = firstIntakeRow.find(":1.5'") + 4;
    const std::size_t mealDescStart = firstIntakeRow.rfind('\'', mealDescEnd - 4) + 1;
    const std::string mealDesc = firstIntakeRow.substr(mealDescStart, mealDescEnd - mealDescStart);
    const std::string olderMealDesc = mealDesc.substr(0, mealDesc.size() - 1) + "x";
    const auto trunkOverwritten = [&](std::string& bytes, const PageMap& m) {
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        const auto free = ff::readFreeList(ff::PageFile(data));
        std::vector<std::int64_t> named;
        for (std::uint32_t page = 2; page < free.pages.size(); ++page)
            if (free.pages[page] && page != m.firstTrunk)
                named.push_back(page);
        writePage(bytes, m, m.firstTrunk, othersValues(pageBytes(bytes, m, firstQueueLeaf)));
        writePage(bytes, m, named[0], std::string(static_cast<std::size_t>(m.pageSize), '\0'));
        writePage(bytes, m, named[1], pageBytes(bytes, m, m.leaves.at("UserRecorder").front()));
        EXPECT_TRUE(replaceInPage(bytes, m, named[1], mealDesc, olderMealDesc));
        return std::set<std::int64_t>{m.firstTrunk, named[0], named[1]};
    };
    std::string olderFirstIntakeRow = firstIntakeRow;
    olderFirstIntakeRow.replace(olderFirstIntakeRow.find(mealDesc), mealDesc.size(), olderMealDesc);
    // The first page the list's first trunk names holding the first intake
    // leaf with one value no index holds changed (an older version, as a
    // leaf freed when a row was changed keeps it), and the trunk's entry
    // for it aimed at the intake root, an interior page in use: a list that
    // names a page in use is not whole, so the page it stopped naming may be
    // free and gainsays no row of the tree.
    const auto entryAtRoot = [&](std::string& bytes, const PageMap& m) {
        const auto entry = static_cast<std::size_t>((m.firstTrunk - 1) * m.pageSize + 8);
        std::int64_t named = 0;
        for (std::size_t i = 0; i < 4; ++i)
            named = named << 8 | static_cast<std::uint8_t>(bytes[entry + i]);
        writePage(bytes, m, named, pageBytes(bytes, m, m.leaves.at("UserRecorder").front()));
        EXPECT_TRUE(replaceInPage(bytes, m, named, mealDesc, olderMealDesc));
        bytes.replace(entry, 4, bigEndian32(intakeRoot));
        return std::set<std::int64_t>{m.firstTrunk, named};
    };
    // An intake leaf as it was before its last five rows were added (the
    // leaf of a copy they are deleted from), over the leaf: the indexes
    // name five rows no page holds, a loss told exactly.
    const auto& intakeLeaves = map.leaves.at("UserRecorder");
    const std::int64_t middleIntakeLeaf = intakeLeaves[intakeLeaves.size() / 2];
    const std::set<std::string> lastOfMiddleLeaf = [&] {
        const auto on = rowsOnPage(file.intactBytes, middleIntakeLeaf, intake);
        std::vector<std::string> byRowid(on.begin(), on.end());
        std::sort(byRowid.begin(), byRowid.end(),
                  [](const auto& a, const auto& b) { return rowidOf(a) < rowidOf(b); });
        return std::set<std::string>(std::prev(byRowid.end(), 5), byRowid.end());
    }();
    const std::string leafBeforeItsLastRows = [&] {
        const auto before = copyInFolder(file.intact, "before-last-rows", "Profiles.db");
        {
            auto db = Database::open(before);
            db.execute("PRAGMA secure_delete = OFF");
            for (const auto& row : lastOfMiddleLeaf)
                db.execute("DELETE FROM UserRecorder WHERE rowid = ?", {rowidOf(row)});
        }
        return pageBytes(fileBytes(before), map, middleIntakeLeaf);
    }();
    const auto leafLackingRows = [&](std::string& bytes, const PageMap& m) {
        writePage(bytes, m, middleIntakeLeaf, leafBeforeItsLastRows);
        return std::set<std::int64_t>{middleIntakeLeaf};
    };
    // The first AUTOINCREMENT counter's payload length one byte short: the
    // counters' page is still theirs, for a cell that does not read says
    // nothing of whose page it is.
    const auto counterCut = [&](std::string& bytes, const PageMap& m) {
        const std::int64_t page = m.roots.at("sqlite_sequence");
        const auto at = static_cast<std::size_t>((page - 1) * m.pageSize);
        const std::size_t cell = at + (static_cast<std::uint8_t>(bytes[at + 8]) << 8 |
                                       static_cast<std::uint8_t>(bytes[at + 9]));
        --bytes[cell];
        return std::set<std::int64_t>{page};
    };
    // Every page of both intake indexes as the older copy held them: they
    // name the 300 intake rows deleted since (their rows still on pages the
    // list of free pages names), past the tree's last row, where the tree
    // lost no page: nothing is told lost.  Alone, with the list's first
    // trunk random, and with an intake leaf random too, whose rows alone are
    // told lost.
    const PageMap olderMap = [&] {
        const auto older = folder_ / "older-indexes.db";
        std::filesystem::remove(older);
        std::ofstream(older, std::ios::binary) << file.olderBytes;
        return pageMapOf(older);
    }();
    const std::int64_t randomIntakeLeaf = intakeLeaves[intakeLeaves.size() / 3];
    const std::set<std::string> randomLeafRows =
        rowsOnPage(file.intactBytes, randomIntakeLeaf, intake);
    const auto olderIndexes = [&](bool trunk, bool leaf) {
        return [&, trunk, leaf](std::string& bytes, const PageMap& m) {
            std::set<std::int64_t> written;
            for (const auto* pages : {&olderMap.leaves, &olderMap.interior})
                for (const auto& [name, numbers] : *pages)
                    if (name.starts_with("UserRecorder_"))
                        for (const std::int64_t page : numbers) {
                            // A page of the index now, or one no tree holds.
                            EXPECT_TRUE(!m.owner.contains(page) || m.owner.at(page) == name)
                                << page;
                            writePage(bytes, m, page, pageBytes(file.olderBytes, m, page));
                            written.insert(page);
                        }
            if (trunk) {
                writePage(bytes, m, m.firstTrunk, randomPage(m, 79));
                written.insert(m.firstTrunk);
            }
            if (leaf) {
                writePage(bytes, m, randomIntakeLeaf, randomPage(m, 83));
                written.insert(randomIntakeLeaf);
            }
            return written;
        };
    };
    // Another tool's MPWaterCoffee leaf, its rowids past every key of the
    // tree and its glasses other, over the first leaf or one in the middle:
    // its rows lie outside what the root gives the leaf, with the other
    // leaves' keys between them and it, so none is placed; the leaf's own
    // rows are lost.
    std::set<std::string> shiftedRows;
    const std::string shiftedWaterLeaf = [&] {
        const auto other = copyInFolder(file.intact, "shifted-water", "Profiles.db");
        Rows shifted;
        {
            auto db = Database::open(other);
            db.execute("UPDATE MPWaterCoffee SET rowid = rowid + 1000000, Glasses = Glasses + 7");
            shifted = rowsOf(db);
        }
        const PageMap otherMap = pageMapOf(other);
        const std::string otherBytes = fileBytes(other);
        const std::int64_t leaf = otherMap.leaves.at("MPWaterCoffee").front();
        shiftedRows = rowsOnPage(otherBytes, leaf, shifted.at("MPWaterCoffee"));
        return pageBytes(otherBytes, otherMap, leaf);
    }();
    ASSERT_GE(shiftedRows.size(), 10u);
    const auto& waterLeaves = map.leaves.at("MPWaterCoffee");
    const std::int64_t middleWaterLeaf = waterLeaves[waterLeaves.size() / 2];
    const auto shiftedOver = [&](std::int64_t leaf) {
        return [&, leaf](std::string& bytes, const PageMap& m) {
            writePage(bytes, m, leaf, shiftedWaterLeaf);
            return std::set<std::int64_t>{leaf};
        };
    };
    const Case cases[] = {
        {"the intake root as the older copy held it", older(intakeRoot), "UserRecorder", intake,
         intakeReachedDeleted, true},
        {"MPWaterCoffee's root as the older copy held it", older(waterRoot), "MPWaterCoffee", water,
         waterReachedDeleted, true},
        {"the intake root's first divider in its second leaf",
         divider(intakeRoot),
         "UserRecorder",
         intake,
         {},
         true},
        {"MPWaterCoffee's root's first divider in its second leaf",
         divider(waterRoot),
         "MPWaterCoffee",
         water,
         {},
         true},
        {"the intake root's second divider in its second leaf, that leaf random",
         dividerAndLeaf,
         "UserRecorder",
         without(intake, secondIntakeRows),
         {},
         true,
         static_cast<std::int64_t>(secondIntakeRows.size())},
        {"the intake root over sqlite_sequence, its first leaf over it",
         misfiled(intakeRoot),
         "UserRecorder",
         intake,
         {},
         true},
        {"MPWaterCoffee's root over sqlite_sequence, its first leaf over it", misfiled(waterRoot),
         "MPWaterCoffee", firstWaterRows, otherWaterRows, true},
        {"page 1 of the older copy, MPWaterCoffee's last leaf random",
         pageOneAndLastLeaf(false, "MPWaterCoffee"), "MPWaterCoffee",
         withoutLastLeaf("MPWaterCoffee", water), deletedOn("MPWaterCoffee", untakenPages), false},
        {"page 1 of the older copy, PrintQueue's last leaf random",
         pageOneAndLastLeaf(false, "PrintQueue"), "PrintQueue",
         withoutLastLeaf("PrintQueue", queue), deletedOn("PrintQueue", untakenPages), false},
        {"page 1 zeros, MPWaterCoffee's last leaf random",
         pageOneAndLastLeaf(true, "MPWaterCoffee"), "MPWaterCoffee",
         withoutLastLeaf("MPWaterCoffee", water), deletedOn("MPWaterCoffee", untakenPages), false},
        {"the first Journal leaf zeros",
         zeros(firstJournalLeaf),
         "Journal",
         without(journal, firstEntries),
         {},
         true,
         static_cast<std::int64_t>(firstEntries.size())},
        {"the last Journal leaf zeros",
         zeros(lastJournalLeaf),
         "Journal",
         without(journal, lastEntries),
         {},
         true,
         static_cast<std::int64_t>(lastEntries.size())},
        {"another tool's MPWaterCoffee leaf of rowids past its keys over its first leaf",
         shiftedOver(firstWaterLeaf), "MPWaterCoffee", otherWaterRows, shiftedRows, false},
        {"another tool's MPWaterCoffee leaf of rowids past its keys over a middle leaf",
         shiftedOver(middleWaterLeaf), "MPWaterCoffee",
         without(water, rowsOnPage(file.intactBytes, middleWaterLeaf, water)), shiftedRows, false},
        {"another person's PrintQueue leaf over an MPWaterCoffee leaf", othersQueueLeaf,
         "PrintQueue", queue, othersQueueRows, true, 0, false, "MPWaterCoffee"},
        {"the list's first trunk another person's leaf, a page it named zeros, one an older intake "
         "leaf",
         trunkOverwritten,
         "UserRecorder",
         intake,
         {olderFirstIntakeRow},
         false},
        {"a trunk's first entry aimed at the intake root, the page it named an older intake "
         "leaf",
         entryAtRoot,
         "UserRecorder",
         intake,
         {olderFirstIntakeRow},
         false},
        {"an intake leaf as it was before its last five rows were added",
         leafLackingRows,
         "UserRecorder",
         without(intake, lastOfMiddleLeaf),
         {},
         true,
         static_cast<std::int64_t>(lastOfMiddleLeaf.size())},
        {"the first AUTOINCREMENT counter one byte short",
         counterCut,
         "Users",
         file.rows.at("Users"),
         {},
         true,
         std::nullopt,
         true},
        {"both intake indexes as the older copy held them",
         olderIndexes(false, false),
         "UserRecorder",
         intake,
         {},
         true,
         0,
         true},
        {"both intake indexes as the older copy held them, the list's first trunk random",
         olderIndexes(true, false),
         "UserRecorder",
         intake,
         {},
         false,
         0},
        {"both intake indexes as the older copy held them, an intake leaf random",
         olderIndexes(false, true),
         "UserRecorder",
         without(intake, randomLeafRows),
         {},
         true,
         static_cast<std::int64_t>(randomLeafRows.size()),
         true},
        {"the roots of WaterCoffee and MPWaterCoffee swapped in the list",
         rootsSwapped("WaterCoffee", "MPWaterCoffee"),
         "MPWaterCoffee",
         water,
         {},
         true,
         std::nullopt,
         true},
        {"a WaterCoffee leaf over an MPWaterCoffee leaf",
         waterCoffeeLeaf(false),
         "MPWaterCoffee",
         withoutSecondWaterLeaf,
         {},
         false},
        {"another person's WaterCoffee leaf over an MPWaterCoffee leaf", waterCoffeeLeaf(true),
         "MPWaterCoffee", withoutSecondWaterLeaf, othersWaterCoffeeRows, false},
        // The tree of the one table fits the other alone, and the other's
        // is empty or fits the one alone: the two roots are swapped back.
        {"WaterCoffee emptied, then its root and MPWaterCoffee's swapped in the list",
         rootsSwapped("WaterCoffee", "MPWaterCoffee", "DELETE FROM WaterCoffee"),
         "MPWaterCoffee",
         water,
         {},
         true,
         0,
         true,
         "WaterCoffee"},
        {"the roots of PrintQueue and MPWaterCoffee swapped in the list",
         rootsSwapped("PrintQueue", "MPWaterCoffee"),
         "MPWaterCoffee",
         water,
         {},
         true,
         0,
         true},
        {"the roots of UserProfile and Users swapped in the list",
         rootsSwapped("UserProfile", "Users"),
         "Users",
         file.rows.at("Users"),
         {},
         true,
         0,
         true},
    };
    for (const Case& c : cases) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(file.intact, c.damage, damaged);
        RepairResult result;
        try {
            result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        } catch (const basic::Error& error) {
            ADD_FAILURE() << c.what << ": " << error.number() << " " << error.description();
            continue;
        }
        testing::expectSoundAtNextStart(path, c.what, profilesSchema());
        auto db = Database::open(path, {.readOnly = true});
        const Rows now = rowsOf(db);
        const std::set<std::string> aside = rowsSetAside(result.unplacedFile);
        const auto& has = now.at(c.table);
        std::size_t missing = 0;
        for (const auto& row : c.kept)
            missing += has.contains(row) ? 0 : 1;
        EXPECT_EQ(missing, 0u) << c.what << ": rows not kept in " << c.table;
        std::size_t strange = 0;
        for (const auto& row : has)
            strange += file.rows.at(c.table).contains(row) ? 0 : 1;
        EXPECT_EQ(strange, 0u) << c.what << ": rows " << c.table << " does not hold now";
        std::size_t notAside = 0;
        for (const auto& row : c.aside)
            notAside += aside.contains(row) ? 0 : 1;
        EXPECT_EQ(notAside, 0u) << c.what << ": rows not set aside";
        const auto from = result.setAsideFrom.find(c.table);
        if (c.fromTable) {
            EXPECT_GE(from == result.setAsideFrom.end() ? 0 : from->second,
                      static_cast<std::int64_t>(c.aside.size()))
                << c.what << ": rows set aside not told as " << c.table << "'s";
        }
        EXPECT_GE(result.unplacedRows, static_cast<std::int64_t>(c.aside.size())) << c.what;
        if (c.noneAside) {
            EXPECT_EQ(result.unplacedRows, 0) << c.what << ": rows set aside";
        }
        const auto lost = std::find_if(result.lost.begin(), result.lost.end(),
                                       [&](const LostRows& rows) { return rows.table == c.table; });
        if (c.told == 0) {
            EXPECT_EQ(lost, result.lost.end()) << c.what << ": a loss told of " << c.table;
        } else if (c.told) {
            ASSERT_NE(lost, result.lost.end()) << c.what;
            // "N of M rows": M the rows the table held, N the rows lost.
            EXPECT_EQ(lost->before, static_cast<std::int64_t>(file.rows.at(c.table).size()))
                << c.what << ": the rows told it held";
            EXPECT_EQ(lost->before - lost->after, *c.told) << c.what << ": the loss told";
        }
        for (const auto& [table, rows] : file.rows) {
            if (table == c.alsoHit) {
                for (const auto& row : now.at(table))
                    EXPECT_TRUE(rows.contains(row)) << c.what << ": " << table << " holds " << row;
            } else if (table != c.table) {
                EXPECT_EQ(now.at(table), rows) << c.what << ": " << table;
            }
        }
    }
}

// A person's table whose rowids run below zero, to either end of SQLite's
// 64-bit range: its tree is read as any other, every row kept where its
// tree reaches it, and a page of it lost is told exactly, the lowest and
// the highest rowid among its keys.
TEST_F(GrownFileRepair, APersonsTableOfRowidsOfEitherSignKeepsItsRowsAndTellsItsLossExactly) {
    const grown::GrownFile& file = grown::grownFile();
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
    const auto range = [](std::int64_t first, std::int64_t last) {
        std::vector<std::int64_t> rowids;
        for (std::int64_t rowid = first;; ++rowid) {
            rowids.push_back(rowid);
            if (rowid == last)
                return rowids;
        }
    };
    std::vector<std::int64_t> extremes = range(kLowest, kLowest + 199);
    for (const auto& part : {range(-100, 100), range(kHighest - 199, kHighest)})
        extremes.insert(extremes.end(), part.begin(), part.end());
    // Which page the fault makes random.
    enum class Leaf { MiddleIntake, FirstOfTable, MiddleOfTable, LastOfTable };
    struct Case {
        const char* what;
        std::vector<std::int64_t> rowids;
        bool indexed;  // an index on its values, which tells its loss exactly
        Leaf random;
        std::size_t valueBytes = 0;  // each value at least this long: 3,000 makes a leaf a row
    };
    std::vector<std::int64_t> ends = range(kLowest, kLowest + 9);
    for (const std::int64_t rowid : range(kHighest - 9, kHighest))
        ends.push_back(rowid);
    const Case cases[] = {
        {"rowids -300 ... 300, the middle intake leaf random", range(-300, 300), false,
         Leaf::MiddleIntake},
        {"rowids at both ends of the range and around 0, the middle intake leaf random", extremes,
         false, Leaf::MiddleIntake},
        {"rowids -300 ... 300 indexed, its middle leaf random", range(-300, 300), true,
         Leaf::MiddleOfTable},
        {"rowids at both ends indexed, the leaf of the lowest random", extremes, true,
         Leaf::FirstOfTable},
        {"rowids at both ends indexed, the leaf of the highest random", extremes, true,
         Leaf::LastOfTable},
        // The root's first divider is the lowest rowid.
        {"a row a leaf at both ends, the middle intake leaf random", ends, false,
         Leaf::MiddleIntake, 3000},
        {"a row a leaf at both ends indexed, the leaf of the lowest random", ends, true,
         Leaf::FirstOfTable, 3000},
    };
    int made = 0;
    for (const Case& c : cases) {
        const auto intact =
            copyInFolder(file.intact, "signed" + std::to_string(++made), "Profiles.db");
        {
            auto db = Database::open(intact);
            auto tx = db.transaction();
            db.execute("CREATE TABLE MyNeg(id INTEGER PRIMARY KEY, v TEXT)");
            if (c.indexed)
                db.execute("CREATE INDEX MyNegByValue ON MyNeg(v)");
            for (const std::int64_t rowid : c.rowids) {
                std::string value = "value of " + std::to_string(rowid);
                value.resize(std::max(value.size(), c.valueBytes), '.');
                db.execute("INSERT INTO MyNeg VALUES (?, ?)", {rowid, value});
            }
            tx.commit();
        }
        const PageMap map = pageMapOf(intact);
        const auto& leaves =
            map.leaves.at(c.random == Leaf::MiddleIntake ? "UserRecorder" : "MyNeg");
        ASSERT_TRUE(map.interior.contains("MyNeg")) << c.what << ": MyNeg's root is a leaf";
        const std::int64_t leaf = c.random == Leaf::FirstOfTable  ? leaves.front()
                                  : c.random == Leaf::LastOfTable ? leaves.back()
                                                                  : leaves[leaves.size() / 2];
        const std::string table = c.random == Leaf::MiddleIntake ? "UserRecorder" : "MyNeg";
        Rows rows;
        {
            auto db = Database::open(intact, {.readOnly = true});
            rows = rowsOf(db);
        }
        const std::set<std::string> onLeaf = rowsOnPage(fileBytes(intact), leaf, rows.at(table));
        ASSERT_FALSE(onLeaf.empty()) << c.what;
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, randomAt(leaf, 83), damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, c.what);
        if (!outcome.repaired)
            continue;
        auto db = Database::open(path, {.readOnly = true});
        const Rows now = rowsOf(db);
        if (!now.contains("MyNeg"))
            continue;  // told by checkRepair
        EXPECT_EQ(now.at(table), without(rows.at(table), onLeaf)) << c.what << ": " << table;
        EXPECT_EQ(outcome.setAside, 0) << c.what << ": rows set aside";
        EXPECT_TRUE(outcome.setAsideFrom.empty()) << c.what << ": rows told set aside";
        EXPECT_EQ(outcome.told.size(), 1u) << c.what << ": the tables whose loss is told";
        if (!outcome.told.contains(table)) {
            ADD_FAILURE() << c.what << ": no loss told of " << table;
            continue;
        }
        EXPECT_EQ(outcome.told.at(table), static_cast<std::int64_t>(rows.at(table).size()))
            << c.what << ": the rows told " << table << " held";
        EXPECT_EQ(outcome.told.at(table) - static_cast<std::int64_t>(now.at(table).size()),
                  static_cast<std::int64_t>(onLeaf.size()))
            << c.what << ": the loss told of " << table;
        for (const auto& [name, had] : rows) {
            if (name != table) {
                EXPECT_EQ(now.at(name), had) << c.what << ": " << name;
            }
        }
    }
}

// A table without an index whose rows hold a value SQLite stores as it is
// (a real 1.5 in an INTEGER column, of another table's shape too), one of
// its root's dividers off by one or set to the next child's first key:
// each leaf read whole and in key order holds its own keys, those rows
// among them, and every row stays in its table, none set aside.
TEST_F(GrownFileRepair, ADividerAtOddsWithItsLeafKeepsTheRowsOfClassesSQLiteKeeps) {
    const grown::GrownFile& file = grown::grownFile();
    const auto intact = copyInFolder(file.intact, "reals", "Profiles.db");
    {
        auto db = Database::open(intact);
        db.execute("UPDATE MPWaterCoffee SET Glasses = 1.5 WHERE rowid % 10 = 7");
    }
    const PageMap map = pageMapOf(intact);
    const std::string bytes = fileBytes(intact);
    const std::int64_t root = map.roots.at("MPWaterCoffee");
    const std::vector<std::int64_t> children = childrenOf(bytes, root);
    ASSERT_GE(children.size(), 4u);
    Rows rows;
    {
        auto db = Database::open(intact, {.readOnly = true});
        rows = rowsOf(db);
    }
    const auto& water = rows.at("MPWaterCoffee");
    // The first and last rowid of the root's child `n`.
    const auto firstOf = [&](std::size_t n) {
        std::int64_t first = std::numeric_limits<std::int64_t>::max();
        for (const auto& row : rowsOnPage(bytes, children[n], water))
            first = std::min(first, rowidOf(row));
        return first;
    };
    const auto lastOf = [&](std::size_t n) {
        return lastRowid(rowsOnPage(bytes, children[n], water));
    };
    struct Case {
        const char* what;
        std::size_t cell;
        std::int64_t key;
    };
    const Case cases[] = {
        {"the first divider one up", 0, lastOf(0) + 1},
        {"the first divider one down", 0, lastOf(0) - 1},
        // A row of a real 1.5 among those its leaf holds past the divider.
        {"the first divider ten down", 0, lastOf(0) - 10},
        {"the second divider set to the next child's first key", 1, firstOf(2)},
        {"the third divider one down", 2, lastOf(2) - 1},
    };
    for (const Case& c : cases) {
        const auto divider = [&](std::string& damaged, const PageMap& m) {
            setDivider(damaged, m, root, c.cell, c.key);
            return std::set<std::int64_t>{root};
        };
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, divider, damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, c.what);
        if (!outcome.repaired)
            continue;
        auto db = Database::open(path, {.readOnly = true});
        const Rows now = rowsOf(db);
        for (const auto& [table, had] : rows)
            EXPECT_EQ(without(had, now.at(table)).size(), 0u)
                << c.what << ": " << table << " lacks";
        EXPECT_EQ(outcome.setAside, 0) << c.what << ": rows set aside";
        EXPECT_EQ(outcome.unaccounted, 0) << c.what << ": cells no rule accounted for";
    }
}

// A person's own table whose tree is damaged keeps its entry: only its
// entry names it, and a damaged page of its tree, its root among them, is
// no sign that the entry is another file's.  Its rows on pages that read
// stay its own, those its root led to found again where no tree reaches
// them; its loss is told.  (A blob in each row: no table of the program's
// has its shape.)
TEST_F(GrownFileRepair, APersonsTableKeepsItsEntryWhereItsTreeIsDamaged) {
    const grown::GrownFile& file = grown::grownFile();
    const auto intact = copyInFolder(file.intact, "persons", "Profiles.db");
    {
        auto db = Database::open(intact);
        auto tx = db.transaction();
        db.execute("CREATE TABLE MyOwn(id INTEGER PRIMARY KEY, v TEXT, w BLOB)");
        for (std::int64_t id = -300; id <= 300; ++id) {
            const std::string text = "my own " + std::to_string(id);
            db.execute("INSERT INTO MyOwn VALUES (?, ?, CAST(? AS BLOB))", {id, text, text});
        }
        tx.commit();
    }
    const PageMap map = pageMapOf(intact);
    Rows rows;
    {
        auto db = Database::open(intact, {.readOnly = true});
        rows = rowsOf(db);
    }
    const auto& own = rows.at("MyOwn");
    const auto& leaves = map.leaves.at("MyOwn");
    const std::int64_t root = map.roots.at("MyOwn");
    const std::int64_t middle = leaves[leaves.size() / 2];
    const std::string bytes = fileBytes(intact);
    // The middle leaf's first cell's payload length one less.
    const Damage cellCut = [&](std::string& b, const PageMap& m) {
        const auto at = static_cast<std::size_t>((middle - 1) * m.pageSize);
        const std::size_t cell =
            at + (static_cast<std::uint8_t>(b[at + 8]) << 8 | static_cast<std::uint8_t>(b[at + 9]));
        --b[cell];
        return std::set<std::int64_t>{middle};
    };
    const Damage intakeLeafOverRoot = [&](std::string& b, const PageMap& m) {
        writePage(b, m, root, pageBytes(b, m, m.leaves.at("UserRecorder").front()));
        return std::set<std::int64_t>{root};
    };
    const Damage zerosAtRoot = [&](std::string& b, const PageMap& m) {
        writePage(b, m, root, std::string(static_cast<std::size_t>(m.pageSize), '\0'));
        return std::set<std::int64_t>{root};
    };
    struct Case {
        const char* what;
        Damage damage;
        std::set<std::string> kept;  // of its rows, at least these
    };
    const Case cases[] = {
        {"a cell of its middle leaf one byte short", cellCut,
         without(own, rowsOnPage(bytes, middle, own))},
        {"its root random", randomAt(root, 41), own},
        {"its root zeros", zerosAtRoot, own},
        {"an intake leaf over its root", intakeLeafOverRoot, own},
    };
    for (const Case& c : cases) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, c.damage, damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, c.what);
        if (!outcome.repaired)
            continue;
        auto db = Database::open(path, {.readOnly = true});
        const Rows now = rowsOf(db);
        if (!now.contains("MyOwn"))
            continue;  // told by checkRepair
        std::size_t missing = 0;
        for (const auto& row : c.kept)
            missing += now.at("MyOwn").contains(row) ? 0 : 1;
        EXPECT_EQ(missing, 0u) << c.what << ": rows of MyOwn not kept";
        EXPECT_EQ(outcome.setAsideFrom.size(), outcome.setAsideFrom.count("MyOwn"))
            << c.what << ": rows told set aside from another table";
    }
}

}  // namespace grown_testing
}  // namespace tavora::db
