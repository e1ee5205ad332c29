#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/repair.h"
#include "repair_grown_file.h"
#include "repair_test_support.h"

// Pages that are copies of other pages, where a page a tree reaches and a
// page of another role hold the same cells: which of them is damage, and
// what the repair reads to tell.
namespace tavora::db::repair_copies {
namespace {

using testing::fileBytes;
namespace ff = file_format;
using namespace repair_testing;

bool holdsRowid(const std::filesystem::path& path, const std::string& table, std::int64_t rowid) {
    auto db = Database::open(path, {.readOnly = true});
    return db.scalar("SELECT count(*) FROM \"" + table + "\" WHERE rowid = ?", {rowid})
               .toInteger() > 0;
}

// Overflow page `index` of `entry`'s chain := page `from` as the damaged
// file holds it; page 1 then `first` (empty: as it is).
Damage overflowPageFrom(const JournalEntry& entry, std::size_t index, std::int64_t from,
                        std::string first = {}) {
    return [&entry, index, from, first](std::string& bytes, const PageMap& map) {
        const std::int64_t page = entry.overflow.at(index);
        writePage(bytes, map, page, pageBytes(bytes, map, from));
        std::set<std::int64_t> pages{page};
        if (!first.empty()) {
            writePage(bytes, map, 1, first);
            pages.insert(1);
        }
        return pages;
    };
}

class RepairCopies : public RepairEvidence {
  protected:
    // The most reads of one page by the repair of a copy of `intact` with
    // `damage` done to it.
    unsigned mostReads(const std::filesystem::path& intact, const Damage& damage) {
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, damage, damaged);
        const ff::ScopedPageReadTally tally;
        repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        return tally.most();
    }

    // Repairs a copy of `intact` with `damage` done to a page of journal
    // entry `rowid`'s chain: no page is read more than four times, the entry
    // is not in its table but set aside or told lost, and, `intakeWhole`,
    // the intake table keeps every row.
    Outcome repairWithEntryDamaged(const std::filesystem::path& intact, const Damage& damage,
                                   std::int64_t rowid, bool intakeWhole, const char* what) {
        EXPECT_LE(mostReads(intact, damage), 4u) << what;
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, damage, damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, what);
        EXPECT_TRUE(outcome.repaired) << what;
        EXPECT_FALSE(outcome.repaired && holdsRowid(path, "Journal", rowid)) << what;
        const auto aside = outcome.setAsideFrom.find("Journal");
        EXPECT_TRUE(outcome.told.contains("Journal") ||
                    (aside != outcome.setAsideFrom.end() && aside->second >= 1))
            << what << ": the entry's damage is told";
        if (intakeWhole && outcome.repaired) {
            EXPECT_EQ(rowCount(path, "UserRecorder"), rowCount(intact, "UserRecorder")) << what;
        }
        return outcome;
    }
};

// An overflow page written over with a copy of a page a tree reaches: the
// page stays its tree's, and the row whose chain names the copy is damaged,
// set aside or told lost, never kept with the copy's bytes as its own.
// However the header is damaged beside it, no page is read more than four
// times.
TEST_F(RepairCopies, AnOverflowPageThatCopiesAReachedPageDamagesItsRow) {
    const auto& intact = userFile(kFullSize, "full");
    const std::string mine = fileBytes(intact);
    const PageMap map = pageMapOf(intact);
    const JournalEntry entry = journalEntrySpanning(mine, map, 2);
    const std::int64_t intakeLeaf = map.leaves.at("UserRecorder").at(7);
    const auto overOverflow = [&](std::size_t index, std::string first = {}) {
        return overflowPageFrom(entry, index, intakeLeaf, std::move(first));
    };
    const auto last = entry.overflow.size() - 1;
    struct Case {
        const char* what;
        Damage damage;
        bool intakeWhole;  // the intake table keeps every row
    };
    const Case cases[] = {
        {"an intake leaf over the last overflow page of a journal entry", overOverflow(last), true},
        {"an intake leaf over the first overflow page of a journal entry", overOverflow(0), true},
        {"an intake leaf over the last overflow page, page 1 random",
         overOverflow(last, randomPage(map, 11)), false},
        {"an intake leaf over the first overflow page, page 1 random",
         overOverflow(0, randomPage(map, 12)), false},
        {"an intake leaf over the last overflow page, page 1 zeros",
         overOverflow(last, std::string(static_cast<std::size_t>(map.pageSize), '\0')), false},
    };
    for (const auto& c : cases)
        repairWithEntryDamaged(intact, c.damage, entry.rowid, c.intakeWhole, c.what);
}

// A page of another role where a journal entry's chain of overflow pages
// leads (its pointer changed, or the overflow page written over): a free
// leaf of deleted rows, a table's interior page, the list's trunk.  The
// entry is damaged: set aside and told where its chain reads to its end
// (told lost where it breaks), never kept with the other page's bytes; the
// other page keeps its role (no deleted row is placed, no intake row lost)
// and every cell is accounted for.  No page is read more than four times.
TEST_F(RepairCopies, AChainOfOverflowPagesThatLeadsToAPageOfAnotherRoleDamagesItsRow) {
    const auto& intact = userFile(kFullSize, "full");
    const std::string mine = fileBytes(intact);
    const PageMap map = pageMapOf(intact);
    const JournalEntry entry = journalEntrySpanning(mine, map, 2);
    // A free page holding a table leaf of deleted rows.
    const std::int64_t freeLeaf = [&] {
        for (std::int64_t page = 2; page <= map.pages; ++page) {
            const std::string bytes = pageBytes(mine, map, page);
            if (!map.owner.contains(page) && bytes[0] == '\x0d' && (bytes[3] | bytes[4]) != 0)
                return page;
        }
        return std::int64_t{0};
    }();
    ASSERT_NE(freeLeaf, 0);
    ASSERT_NE(map.firstTrunk, 0);
    const std::int64_t interior = map.interior.at("UserRecorder").front();
    const auto last = entry.overflow.size() - 1;
    const auto over = [&](std::size_t index, std::int64_t from, std::string first = {}) {
        return overflowPageFrom(entry, index, from, std::move(first));
    };
    // The last overflow page's predecessor names page `target` as the next.
    const auto aimedAt = [&](std::int64_t target) -> Damage {
        return [&, target](std::string& bytes, const PageMap& map) {
            const std::int64_t page = entry.overflow.at(last - 1);
            const auto at = static_cast<std::size_t>((page - 1) * map.pageSize);
            bytes.replace(at, 4, bigEndian32(target));
            return std::set<std::int64_t>{page};
        };
    };
    struct Case {
        const char* what;
        Damage damage;
        bool setAside;     // the entry is set aside (its chain reads to its end)
        bool intakeWhole;  // the intake table keeps every row
    };
    const Case cases[] = {
        {"a free leaf of deleted rows over the entry's last overflow page", over(last, freeLeaf),
         true, true},
        {"a free leaf of deleted rows over the entry's first overflow page", over(0, freeLeaf),
         false, true},
        {"an intake interior page over the entry's last overflow page", over(last, interior), true,
         true},
        {"the entry's chain aimed at a free leaf of deleted rows", aimedAt(freeLeaf), true, true},
        {"the entry's chain aimed at the list's first trunk", aimedAt(map.firstTrunk), true, true},
        // The copy's own cell of the entry names the page it lies on.
        {"the entry's own leaf over its last overflow page, page 1 random",
         over(last, entry.leaf, randomPage(map, 14)), false, false},
    };
    for (const auto& c : cases) {
        const Outcome outcome =
            repairWithEntryDamaged(intact, c.damage, entry.rowid, c.intakeWhole, c.what);
        EXPECT_EQ(outcome.unaccounted, 0) << c.what;
        if (c.setAside) {
            EXPECT_GE(
                outcome.setAsideFrom.count("Journal") ? outcome.setAsideFrom.at("Journal") : 0, 1)
                << c.what;
        }
    }
}

// An overflow page holding the bytes of the list's first trunk, on the grown
// file: its first bytes name the next trunk (none, or a page of the file),
// as a chain's last page names none, so that only its bytes tell it.  The
// entry whose chain names it is damaged: set aside and told where its chain
// reads to its end, told lost where it breaks, never kept with the trunk's
// bytes; the list stays whole and keeps its role.  Start-up's checks see no
// damage in such a file; another page damaged brings the repair.
TEST_F(RepairCopies, AnOverflowPageThatCopiesTheListsTrunkDamagesItsRow) {
    const grown::GrownFile& file = grown::grownFile();
    const PageMap& map = file.map;
    const JournalEntry entry = journalEntrySpanning(file.intactBytes, map, 2);
    ASSERT_NE(map.firstTrunk, 0);
    // The trunk names pages, and its last byte is past them.
    const std::string trunk = pageBytes(file.intactBytes, map, map.firstTrunk);
    std::int64_t named = 0;
    for (std::size_t i = 4; i < 8; ++i)
        named = named << 8 | static_cast<std::uint8_t>(trunk[i]);
    ASSERT_GT(named, 0);
    ASSERT_LT(8 + 4 * named, map.pageSize);
    const std::int64_t waterLeaf = map.leaves.at("MPWaterCoffee").at(1);
    // Overflow page `index` of the entry := the list's first trunk, its last
    // byte (past the pages it names) changed when `lastByte`; a water and
    // coffee leaf random when `leafToo`.
    const auto trunkOver = [&](std::size_t index, bool leafToo, bool lastByte = false) -> Damage {
        return [&, index, leafToo, lastByte](std::string& bytes, const PageMap& m) {
            const std::int64_t page = entry.overflow.at(index);
            std::string trunk = pageBytes(bytes, m, m.firstTrunk);
            trunk.back() = static_cast<char>(trunk.back() ^ 0x5a);
            writePage(bytes, m, page, lastByte ? trunk : pageBytes(bytes, m, m.firstTrunk));
            if (!leafToo)
                return std::set<std::int64_t>{page};
            writePage(bytes, m, waterLeaf, randomPage(m, 29));
            return std::set<std::int64_t>{page, waterLeaf};
        };
    };
    const auto last = entry.overflow.size() - 1;
    struct Case {
        const char* what;
        Damage damage;
        bool setAside;  // the entry is set aside (its chain reads to its end)
    };
    const Case cases[] = {
        {"the list's first trunk over the entry's last overflow page, a water and coffee leaf "
         "random",
         trunkOver(last, true), true},
        {"the list's first trunk over the entry's last overflow page", trunkOver(last, false),
         true},
        {"the list's first trunk, its last byte changed, over the entry's last overflow page, a "
         "water and coffee leaf random",
         trunkOver(last, true, true), true},
        {"the list's first trunk over the entry's first overflow page, a water and coffee leaf "
         "random",
         trunkOver(0, true), false},
    };
    for (const auto& c : cases) {
        const Outcome outcome =
            repairWithEntryDamaged(file.intact, c.damage, entry.rowid, true, c.what);
        EXPECT_EQ(outcome.unaccounted, 0) << c.what;
        if (c.setAside) {
            EXPECT_GE(
                outcome.setAsideFrom.count("Journal") ? outcome.setAsideFrom.at("Journal") : 0, 1)
                << c.what;
        }
    }
}

// The last overflow page of row `rowid` of `table` in the file `bytes`; 0
// when it has none.
std::uint32_t lastOverflowPageOf(const std::string& bytes, const PageMap& map,
                                 const std::string& table, std::int64_t rowid) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    for (const std::int64_t leaf : map.leaves.at(table)) {
        const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(leaf));
        for (std::size_t i = 0; page && i < page->cellOffsets.size(); ++i)
            if (const auto cell = ff::readCell(file, *page, i); cell && cell->rowid == rowid)
                return cell->overflowPages().empty() ? 0 : cell->overflowPages().back();
    }
    return 0;
}

// A row written afresh with the text of its last overflow page as it was,
// `secure_delete` off: SQLite writes the row's chain anew and frees the old
// one, so that a free page holds the very bytes of the row's last overflow
// page.  The row is its tree's and the free page its old twin: with a leaf
// of another table damaged, the repair keeps every row and sets nothing
// aside.
TEST_F(RepairCopies, AFreePageHoldingALiveOverflowPagesBytesDamagesNoRow) {
    const grown::GrownFile& file = grown::grownFile();
    const std::int64_t entry = journalEntrySpanning(file.intactBytes, file.map, 2).rowid;
    struct Case {
        const char* what;
        std::string table;
        std::int64_t rowid;
        std::function<void(Database&)> write;
    };
    const Case cases[] = {
        // Each page of the chain holds the same text: the list's first
        // trunk names the old pages.
        {"a journal entry cut by two characters at its start", "Journal", entry,
         [entry](Database& db) {
             db.execute("UPDATE Journal SET Journal = substr(Journal, 3) WHERE rowid = ?", {entry});
         }},
        // A file with no free page: the old page, freed, is the list's one
        // trunk, naming no page, its other bytes zeros as the new page's.
        {"a person's blob of zeros two bytes shorter, no free page before", "MyBlobs", 1,
         [](Database& db) {
             db.execute("VACUUM");
             db.execute("CREATE TABLE MyBlobs(b BLOB)");
             db.execute("INSERT INTO MyBlobs VALUES (zeroblob(5000))");
             db.execute("UPDATE MyBlobs SET b = zeroblob(4998)");
         }},
    };
    int made = 0;
    for (const Case& c : cases) {
        const auto intact =
            copyInFolder(file.intact, "written" + std::to_string(++made), "Profiles.db");
        {
            auto db = Database::open(intact);
            db.execute("PRAGMA secure_delete = OFF");
            c.write(db);
        }
        const std::string bytes = fileBytes(intact);
        const PageMap map = pageMapOf(intact);
        const std::uint32_t last = lastOverflowPageOf(bytes, map, c.table, c.rowid);
        ASSERT_NE(last, 0u) << c.what;
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        const ff::FreePages free = ff::readFreeList(ff::PageFile(data));
        std::int64_t twins = 0;
        for (std::uint32_t page = 2; page < free.pages.size(); ++page)
            twins += free.pages[page] && pageBytes(bytes, map, page) == pageBytes(bytes, map, last)
                         ? 1
                         : 0;
        ASSERT_EQ(twins, 1) << c.what << ": free pages holding the row's last overflow page";
        const std::int64_t waterLeaf = map.leaves.at("MPWaterCoffee").at(1);
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, randomAt(waterLeaf, 31), damaged);
        const Outcome outcome = checkRepair(intact, path, damaged, c.what);
        EXPECT_TRUE(outcome.repaired) << c.what;
        EXPECT_EQ(outcome.setAside, 0) << c.what;
        EXPECT_EQ(rowCount(path, c.table), rowCount(intact, c.table)) << c.what;
        EXPECT_TRUE(holdsRowid(path, c.table, c.rowid)) << c.what;
        EXPECT_FALSE(outcome.told.contains(c.table)) << c.what;
    }
}

// A small table's leaf written over with another table's leaf while the
// header is damaged: every page is read at most four times.
TEST_F(RepairCopies, ALeafOverAnotherWithPage1DamagedReadsEachPageAFewTimes) {
    const auto& intact = userFile(kFullSize, "full");
    const PageMap map = pageMapOf(intact);
    const std::string zeros(static_cast<std::size_t>(map.pageSize), '\0');
    // The first leaf of `over` := the last of `from`, and page 1 := `first`.
    const auto leafOver = [&](std::string over, std::string from, std::string first) -> Damage {
        return [over, from, first](std::string& bytes, const PageMap& map) {
            const std::int64_t page = map.leaves.at(over).front();
            writePage(bytes, map, page, pageBytes(bytes, map, map.leaves.at(from).back()));
            writePage(bytes, map, 1, first);
            return std::set<std::int64_t>{1, page};
        };
    };
    struct Case {
        const char* what;
        Damage damage;
    };
    const Case cases[] = {
        {"the print queue's leaf := an intake leaf, page 1 zeros",
         leafOver("PrintQueue", "UserRecorder", zeros)},
        {"the users' leaf := a water and coffee leaf, page 1 zeros",
         leafOver("Users", "WaterCoffee", zeros)},
        {"the print queue's leaf := a journal leaf, page 1 random",
         leafOver("PrintQueue", "Journal", randomPage(map, 13))},
        // The journal leaf's entries name overflow pages: the search for
        // the list of tables on every page read them as well.
        {"the exercises' leaf := a journal leaf, page 1 zeros",
         leafOver("Exercises", "Journal", zeros)},
        {"the exercises' leaf := a journal leaf, page 1 random",
         leafOver("Exercises", "Journal", randomPage(map, 5))},
    };
    for (const auto& c : cases) {
        EXPECT_LE(mostReads(intact, c.damage), 4u) << c.what;
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(intact, c.damage, damaged);
        checkRepair(intact, path, damaged, c.what);
    }
}

// A file of no program schema whose notes table lost a block of rows (its
// leaves merged, one freed with its rows as they were), then had a note
// edited: a leaf the list of free pages names holds the note's older
// version.  That leaf copied over an index page, or left with the list's
// trunk cut off with the end of the file, holds a freed page's rows: they
// gainsay no row the notes' whole tree reaches.  Every note stays, and no
// loss is told.
TEST_F(RepairCopies, AFreedLeafsRowsGainsayNoRowOfAWholeTree) {
    const auto path = folder_ / "notes.db";
    {
        auto db = Database::create(path);
        db.execute("PRAGMA secure_delete = OFF");
        db.execute("CREATE TABLE Notes (id INTEGER PRIMARY KEY, day DATE, note TEXT)");
        db.execute("CREATE INDEX Notes_day ON Notes (day)");
        db.execute("CREATE TABLE Settings (name TEXT PRIMARY KEY, value)");
        for (int row = 1; row <= 150; ++row)
            db.execute("INSERT INTO Notes (day, note) VALUES (?, ?)",
                       {"2024-01-" + std::to_string(10 + row % 20),
                        "note " + std::to_string(row) + std::string(30, 'n')});
        for (int row = 1; row <= 6; ++row)
            db.execute("INSERT INTO Settings VALUES (?, ?)",
                       {"setting " + std::to_string(row), std::int64_t{row}});
        db.execute("DELETE FROM Notes WHERE id BETWEEN 20 AND 130");
        db.execute("UPDATE Notes SET note = note || ' (edited)' WHERE id % 5 = 0");
    }
    const PageMap map = pageMapOf(path);
    const std::string intact = fileBytes(path);
    Rows before;
    {
        auto db = Database::open(path, {.readOnly = true});
        before = rowsOf(db);
    }
    const auto [freed, freedRows] = freePageOf(intact, map, "Notes");
    ASSERT_GT(freedRows, 0u);
    // The freed leaf holds an older version of a note the table holds.
    std::set<std::int64_t> liveRowids;
    for (const auto& row : before.at("Notes"))
        liveRowids.insert(rowidOf(row));
    const std::vector<std::uint8_t> data(intact.begin(), intact.end());
    const ff::PageFile file(data);
    const auto freedPage = ff::readBtreePage(file, static_cast<std::uint32_t>(freed));
    ASSERT_TRUE(freedPage);
    bool olderVersion = false;
    for (std::size_t i = 0; i < freedPage->cellOffsets.size(); ++i)
        if (const auto cell = ff::readCell(file, *freedPage, i))
            olderVersion = olderVersion || liveRowids.contains(cell->rowid);
    ASSERT_TRUE(olderVersion);
    std::int64_t notesLast = 0;  // the last page of the notes' trees
    for (const auto& [page, owner] : map.owner)
        if (owner == "Notes" || owner == "Notes_day")
            notesLast = page;
    const auto over = [&](const std::string& index) {
        return [&, index](std::string& bytes) {
            writePage(bytes, map, map.roots.at(index), pageBytes(bytes, map, freed));
        };
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"the freed leaf over the notes' index", over("Notes_day")},
        {"the freed leaf over the settings' index", over("sqlite_autoindex_Settings_1")},
        {"the file cut before the list's trunk",
         [&](std::string& bytes) {
             ASSERT_LT(notesLast, map.firstTrunk);
             ASSERT_LT(freed, map.firstTrunk);
             bytes.resize(static_cast<std::size_t>((map.firstTrunk - 1) * map.pageSize));
         }},
    };
    for (const auto& c : cases) {
        const auto damagedPath = folder_ / (std::to_string(++copies_) + ".db");
        std::string bytes = intact;
        c.damage(bytes);
        std::ofstream(damagedPath, std::ios::binary) << bytes;
        const RepairResult result = repairAndCompact(damagedPath, RepairScope::SalvageRows);
        testing::expectSoundAtNextStart(damagedPath, c.what, {});
        auto db = Database::open(damagedPath, {.readOnly = true});
        EXPECT_EQ(rowsOf(db).at("Notes"), before.at("Notes")) << c.what;
        EXPECT_TRUE(std::none_of(result.lost.begin(), result.lost.end(), [](const LostRows& rows) {
            return rows.table == "Notes";
        })) << c.what;
        EXPECT_EQ(result.unaccounted, 0) << c.what;
    }
}

}  // namespace
}  // namespace tavora::db::repair_copies
