#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/file_in_memory.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/repair.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/result_codes.h"

// What the repair of a damaged file costs, whatever the damage: each page
// is read a few times, the payloads it holds at once and the space it asks
// for are bounded by the file's size; and the small faults of its writes.
namespace tavora::db::repair_bounds {
namespace {

using testing::errorNumberOf;
using testing::fileBytes;
using testing::TempFolder;
namespace ff = file_format;

std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A file of three tables and an index, each table on several pages, the
// intake table's root page (an interior page) overwritten: its rows are
// found again on pages no tree reaches.  With `twins`, the roots of the two
// tables of one shape as well, whose rows either could have lost: they are
// set aside.
std::string damagedFile(const std::filesystem::path& path, bool twins, int intakeRows = 3000) {
    {
        auto db = Database::create(path);
        db.execute("CREATE TABLE Intake (Day TEXT, Food TEXT, Grams REAL)");
        db.execute("CREATE INDEX Intake_Day ON Intake (Day)");
        db.execute("CREATE TABLE Notes (Text TEXT)");
        db.execute("CREATE TABLE Memos (Text TEXT)");
        auto tx = db.transaction();
        for (int row = 0; row < intakeRows; ++row)
            db.execute("INSERT INTO Intake VALUES (?, ?, ?)",
                       {"2026-" + std::to_string(row % 365), "food " + std::to_string(row * 7),
                        row * 1.5});
        for (const char* table : {"Notes", "Memos"})
            for (int row = 0; row < 400; ++row)
                db.execute(std::string("INSERT INTO ") + table + " VALUES (?)",
                           {table + std::string(60, static_cast<char>('a' + row % 26))});
        tx.commit();
    }
    std::int64_t pageSize = 0;
    std::vector<std::int64_t> roots;
    {
        auto db = Database::open(path, {.readOnly = true});
        pageSize = db.scalar("PRAGMA page_size").toInteger();
        for (const char* table : {"Intake", "Notes", "Memos"})
            roots.push_back(db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?",
                                      {std::string(table)})
                                .toInteger());
    }
    std::string bytes = fileBytes(path);
    std::mt19937 random(7);
    for (std::size_t i = 0; i < (twins ? 3u : 1u); ++i)
        for (std::int64_t at = 0; at < pageSize; ++at)
            bytes[static_cast<std::size_t>((roots[i] - 1) * pageSize + at)] =
                static_cast<char>(random());
    std::ofstream(path, std::ios::binary) << bytes;
    return bytes;
}

// Writes `value` big-endian over the `width` bytes of `bytes` from `at`.
void writeBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0; value >>= 8)
        bytes.at(at + i) = static_cast<char>(value & 0xff);
}

// A file whose one table holds one row of a `payload`-byte blob, its leaf
// rewritten so that `pointers` cell pointers all name that row's cell.
std::string oneCellManyPointers(const std::filesystem::path& path, std::size_t payload,
                                std::size_t pointers) {
    std::int64_t root = 0;
    {
        auto db = Database::create(path);
        db.execute("CREATE TABLE Attachments (Data BLOB)");
        db.execute("INSERT INTO Attachments VALUES (randomblob(?))",
                   {static_cast<std::int64_t>(payload)});
        root = db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Attachments'")
                   .toInteger();
    }
    std::string bytes = fileBytes(path);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const ff::PageFile file({data, bytes.size()});
    const auto leaf = ff::readBtreePage(file, static_cast<std::uint32_t>(root));
    const auto cell = ff::readCell(file, *leaf, 0);
    const std::size_t pageSize = file.usableSize();
    const std::string cellBytes =
        bytes.substr((root - 1) * pageSize + leaf->cellOffsets[0], cell->onPage);
    std::string page(pageSize, '\0');
    page[0] = 13;
    writeBigEndian(page, 3, static_cast<std::uint32_t>(pointers), 2);
    const std::size_t at = pageSize - cellBytes.size();
    EXPECT_LE(8 + 2 * pointers, at) << "the pointers fit before the cell";
    writeBigEndian(page, 5, static_cast<std::uint32_t>(at), 2);
    page.replace(at, cellBytes.size(), cellBytes);
    for (std::size_t i = 0; i < pointers; ++i)
        writeBigEndian(page, 8 + 2 * i, static_cast<std::uint32_t>(at), 2);
    bytes.replace((root - 1) * pageSize, pageSize, page);
    std::ofstream(path, std::ios::binary) << bytes;
    return bytes;
}

// Cell pointers that all name one cell whose payload spans overflow pages:
// the cell is read once, its overflow pages a few times, and the payload
// held once, not once per pointer.
TEST(RepairBounds, ACellNamedByManyPointersIsReadOnce) {
    TempFolder folder;
    const auto path = folder / "Attachments.db";
    constexpr std::size_t kPayload = 64 * 1024;
    const std::string damaged = oneCellManyPointers(path, kPayload, 1700);
    {
        const ff::ScopedPageReadTally tally;
        const auto* data = reinterpret_cast<const std::uint8_t*>(damaged.data());
        const ff::PageFile file({data, damaged.size()});
        ff::PageCache pages(file);
        std::size_t cells = 0;
        for (std::uint32_t number = 1; number <= file.pageCount(); ++number)
            if (const ff::ReadPage* page = pages.read(number)) {
                cells += page->cells.size();
                for (const ff::Cell& cell : page->cells)
                    EXPECT_NE(ff::decodeRecord(cell.payload), std::nullopt);
            }
        EXPECT_EQ(cells, 2u) << "the table's cell and the list of tables' entry";
        EXPECT_LE(tally.most(), 3u) << "each page read as a b-tree page, each overflow page "
                                       "once more for its chain and once for the payload";
    }
    const ff::ScopedPageReadTally tally;
    const RepairResult result = repairAndCompact(path);
    EXPECT_LE(tally.most(), 4u);
    EXPECT_GE(tally.peakPayloadBytes(), kPayload) << "the payload is counted";
    EXPECT_LE(tally.peakPayloadBytes(), 2 * damaged.size() + (std::uint64_t{64} << 20));
    EXPECT_LE(tally.peakPayloadBytes(), 2 * kPayload + 1024) << "held once, not per pointer";
    auto db = Database::open(path, {.readOnly = true});
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Attachments").toInteger() + result.unplacedRows, 1);
}

// A payload that spans overflow pages is put together only while its record
// is read: however many such rows a repair compares and writes, it holds a
// few of them at a time, never all.
TEST(RepairBounds, PayloadsArePutTogetherOneRowAtATime) {
    TempFolder folder;
    const auto path = folder / "Attachments.db";
    constexpr std::int64_t kPayload = 10 * 1024;
    std::int64_t leaf = 0;
    std::size_t pageSize = 0;
    {
        auto db = Database::create(path);
        pageSize = static_cast<std::size_t>(db.scalar("PRAGMA page_size").toInteger());
        db.execute("CREATE TABLE Attachments (Data BLOB)");
        auto tx = db.transaction();
        for (int row = 0; row < 2000; ++row)
            db.execute("INSERT INTO Attachments VALUES (randomblob(?))", {kPayload});
        tx.commit();
        leaf = db.scalar("SELECT pageno FROM dbstat WHERE name = 'Attachments' AND "
                         "pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 10")
                   .toInteger();
    }
    std::string bytes = fileBytes(path);
    bytes.replace(static_cast<std::size_t>(leaf - 1) * pageSize, pageSize, pageSize, '\0');
    std::ofstream(path, std::ios::binary) << bytes;
    const ff::ScopedPageReadTally tally;
    const RepairResult result = repairAndCompact(path);
    EXPECT_EQ(result.unplacedRows, 0);
    // The largest payload: the record's header and the blob.
    const std::uint64_t largest = kPayload + 4;
    EXPECT_GE(tally.peakPayloadBytes(), largest) << "the payloads are counted";
    EXPECT_LE(tally.peakPayloadBytes(), 3 * largest);
    EXPECT_LE(tally.most(), 4u);
    auto db = Database::open(path, {.readOnly = true});
    EXPECT_GE(db.scalar("SELECT count(*) FROM Attachments").toInteger(), 1990);
}

// Two tables' roots swapped in the list, where a table without rowids has
// indexed values that span overflow pages (its key is read with them).
// Swapped beside it, the trees are placed again with the roots swapped, and
// its rows, which the swap leaves alike, are not read once more for it;
// swapped with it, its rows lie where no tree of its kind reaches, and each
// is read once for all its indexes ask of it.
TEST(RepairBounds, RootsSwappedReadEachPageAFewTimes) {
    struct Case {
        std::string a;
        std::string b;
        bool swapHolds = false;  // every row goes back to its table
    };
    const std::vector<Case> cases = {{"Pairs", "Triples", true}, {"Long", "Pairs"}};
    TempFolder folder;
    for (const Case& c : cases) {
        const auto path = folder / (c.a + c.b + ".db");
        {
            auto db = Database::create(path);
            db.execute("CREATE TABLE Pairs (a TEXT, b INTEGER)");
            db.execute("CREATE INDEX Pairs_a ON Pairs (a)");
            db.execute("CREATE TABLE Triples (a TEXT, b INTEGER, c REAL)");
            db.execute("CREATE INDEX Triples_a ON Triples (a)");
            db.execute(
                "CREATE TABLE Long (k TEXT, n INTEGER, m INTEGER, v TEXT, PRIMARY KEY (k, n)) "
                "WITHOUT ROWID");
            db.execute("CREATE INDEX Long_v ON Long (v)");
            auto tx = db.transaction();
            for (int row = 0; row < 300; ++row) {
                db.execute("INSERT INTO Pairs VALUES (?, ?)",
                           {"pair " + std::to_string(row), row});
                db.execute("INSERT INTO Triples VALUES (?, ?, ?)",
                           {"triple " + std::to_string(row), row, row * 0.5});
            }
            for (int row = 0; row < 20; ++row)
                db.execute("INSERT INTO Long VALUES (?, ?, ?, ?)",
                           {"long " + std::to_string(row), row, row,
                            std::string(5000 + row, static_cast<char>('a' + row))});
            tx.commit();
            const auto rootOf = [&](const std::string& table) {
                return db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {table});
            };
            const basic::Variant rootA = rootOf(c.a);
            const basic::Variant rootB = rootOf(c.b);
            db.execute("PRAGMA writable_schema = ON");
            db.execute(
                "UPDATE sqlite_master SET rootpage = CASE name WHEN ?1 THEN ?4 ELSE ?3 END "
                "WHERE name IN (?1, ?2)",
                {c.a, c.b, rootA, rootB});
        }
        const ff::ScopedPageReadTally tally;
        const RepairResult result = repairAndCompact(path);
        EXPECT_LE(tally.most(), 4u) << c.a << " and " << c.b;
        if (!c.swapHolds)
            continue;
        EXPECT_EQ(result.unplacedRows, 0);
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Pairs WHERE a LIKE 'pair %'").toInteger(), 300);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Triples WHERE a LIKE 'triple %'").toInteger(),
                  300);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Long").toInteger(), 20);
    }
}

// A table without rowids whose key and indexed values span overflow pages,
// an interior page of its tree or its index copied over a leaf: the copy's
// cells share their overflow pages with the cells they copy, and each
// witness and each stage compares the rows of both (and the repair may
// judge the pages twice); each record is put together once for them all.
TEST(RepairBounds, RecordsComparedOnOverflowPagesArePutTogetherOnce) {
    struct Case {
        const char* what;
        const char* from;  // the tree whose interior page is copied
        const char* over;  // over a leaf of this tree
    };
    const std::vector<Case> cases = {
        {"the index's interior page copied over a leaf of the table", "Long_v", "Long"},
        {"the table's interior page copied over a leaf of the index", "Long", "Long_v"},
        {"the table's interior page copied over its leaf", "Long", "Long"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const auto path = folder / (std::to_string(&c - cases.data()) + ".db");
        std::size_t pageSize = 0;
        std::int64_t leaf = 0;
        std::int64_t copied = 0;
        {
            auto db = Database::create(path);
            pageSize = static_cast<std::size_t>(db.scalar("PRAGMA page_size").toInteger());
            db.execute("CREATE TABLE Long (k TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID");
            db.execute("CREATE INDEX Long_v ON Long (v)");
            auto tx = db.transaction();
            for (int row = 0; row < 200; ++row)
                db.execute("INSERT INTO Long VALUES (?, ?)",
                           {"key " + std::to_string(row) + std::string(3000, 'k'),
                            std::string(3000 + row, static_cast<char>('a' + row % 26))});
            tx.commit();
            const auto pageOf = [&](const char* name, const char* type) {
                return db
                    .scalar("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? "
                            "ORDER BY pageno LIMIT 1 OFFSET 1",
                            {std::string(name), std::string(type)})
                    .toInteger();
            };
            leaf = pageOf(c.over, "leaf");
            copied = pageOf(c.from, "internal");
        }
        std::string bytes = fileBytes(path);
        bytes.replace(static_cast<std::size_t>(leaf - 1) * pageSize, pageSize,
                      bytes.substr(static_cast<std::size_t>(copied - 1) * pageSize, pageSize));
        std::ofstream(path, std::ios::binary) << bytes;
        const ff::ScopedPageReadTally tally;
        const RepairResult result = repairAndCompact(path);
        EXPECT_LE(tally.most(), 4u) << c.what;
        EXPECT_LE(tally.peakPayloadBytes(), 2 * bytes.size() + (std::uint64_t{64} << 20))
            << c.what;
        // The leaf written over held rows no page keeps: their loss is told.
        auto db = Database::open(path, {.readOnly = true});
        const std::int64_t keptOrSetAside =
            db.scalar("SELECT count(*) FROM Long").toInteger() + result.unplacedRows;
        const auto told = std::find_if(result.lost.begin(), result.lost.end(),
                                       [](const LostRows& lost) { return lost.table == "Long"; });
        const std::int64_t toldLost =
            told == result.lost.end() ? 0 : told->before < 0 ? 200 : told->before - told->after;
        EXPECT_GE(keptOrSetAside + toldLost, 200)
            << c.what << ": every row kept, set aside or told lost";
    }
}

// The bytes read stay the file's as it was when read: another process that
// cuts it short then cannot end the one that reads it.
TEST(RepairBounds, AFileCutWhileItIsReadKeepsTheBytesRead) {
    TempFolder folder;
    const auto path = folder / "work.tmp";
    std::string content(3 << 20, '\0');
    std::mt19937 random(3);
    for (char& byte : content)
        byte = static_cast<char>(random());
    std::ofstream(path, std::ios::binary) << content;
    const FileInMemory file(path);
    std::filesystem::resize_file(path, content.size() / 2);
    const auto bytes = file.bytes();
    ASSERT_EQ(bytes.size(), content.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(),
                           reinterpret_cast<const std::uint8_t*>(content.data())));
}

// The working copy is written from the bytes read of the original: the
// copy on the disk and the one in memory hold the same bytes, under the
// original's permissions, and the original is left as it was.
TEST(RepairBounds, TheWorkingCopyIsWrittenFromTheBytesRead) {
    TempFolder folder;
    namespace fs = std::filesystem;
    using fs::perms;
    const std::pair<std::size_t, perms> cases[] = {
        {0, perms::owner_read | perms::owner_write},
        {100, perms::owner_read | perms::owner_write | perms::group_read},
        {(std::size_t{3} << 20) + 17, perms::owner_read},
    };
    std::mt19937 random(7);
    for (const auto& [size, permissions] : cases) {
        const auto original = folder / ("original" + std::to_string(size));
        const auto copy = folder / ("copy" + std::to_string(size));
        std::string content(size, '\0');
        for (char& byte : content)
            byte = static_cast<char>(random());
        std::ofstream(original, std::ios::binary) << content;
        fs::permissions(original, permissions);
        const auto bytes = copyThroughMemory(original, copy);
        const std::string inMemory(reinterpret_cast<const char*>(bytes->bytes().data()),
                                   bytes->bytes().size());
        EXPECT_EQ(inMemory, content) << size;
        EXPECT_EQ(fileBytes(copy), content) << size;
        EXPECT_EQ(fileBytes(original), content) << size;
        EXPECT_EQ(fs::status(copy).permissions(), permissions) << size;
        EXPECT_EQ(fs::status(original).permissions(), permissions) << size;
    }
}

// A working copy that cannot be made fails as a copy of the file does,
// with the same cause, and leaves what was there as it was.
TEST(RepairBounds, AWorkingCopyThatCannotBeMadeFailsAsACopyDoes) {
    TempFolder folder;
    namespace fs = std::filesystem;
    const auto original = folder / "original.db";
    std::ofstream(original, std::ios::binary) << std::string(5000, 'x');
    const auto there = folder / "there.tmp";
    std::ofstream(there, std::ios::binary) << "kept";
    const std::pair<fs::path, fs::path> cases[] = {
        {folder / "missing.db", folder / "copy.tmp"},
        {original, there},
        {original, folder / "no folder" / "copy.tmp"},
    };
    for (const auto& [from, to] : cases) {
        std::error_code asACopy;
        fs::copy_file(from, to, asACopy);
        ASSERT_TRUE(asACopy) << from << " " << to;
        try {
            copyThroughMemory(from, to);
            ADD_FAILURE() << from << " " << to << " copied";
        } catch (const fs::filesystem_error& failure) {
            EXPECT_EQ(failure.code().value(), asACopy.value()) << from << " " << to;
        }
        EXPECT_FALSE(fs::exists(folder / "copy.tmp"));
    }
    EXPECT_EQ(fileBytes(there), "kept");
    EXPECT_EQ(fileBytes(original), std::string(5000, 'x'));
}

// The space a full disk's message names is enough, and not far above what
// the repair's files took at their peak: with that much free the repair
// succeeds, and with half again its peak it is not refused.
TEST(RepairBounds, TheSpaceNamedIsEnoughAndCloseToWhatTheRepairTakes) {
    for (const bool twins : {false, true}) {
        TempFolder folder;
        const auto source = folder / "source.db";
        const std::string before = damagedFile(source, twins);
        const auto path = folder / "Profiles.db";
        auto repairWith = [&](std::uintmax_t free, std::uintmax_t* peak = nullptr) {
            removeWithJournals(path);
            for (const auto& name : filesIn(folder.path()))
                if (name.starts_with("Profiles.db."))
                    std::filesystem::remove(folder / name);
            std::ofstream(path, std::ios::binary) << before;
            const ScopedFreeSpace disk(free);
            const RepairResult result = repairAndCompact(path);
            if (peak)
                *peak = disk.peakUsed();
            return result;
        };
        std::uintmax_t peak = 0;
        const RepairResult ample = repairWith(std::uintmax_t{1} << 40, &peak);
        EXPECT_EQ(ample.unplacedRows > 0, twins);
        ASSERT_GT(peak, before.size());
        std::uintmax_t named = 0;
        try {
            repairWith(before.size());
            ADD_FAILURE() << "the repair fitted in the file's own size";
        } catch (const basic::Error& error) {
            ASSERT_EQ(error.number(), err::NotEnoughSpace) << error.description();
            named = testing::spaceNamed(error);
        }
        EXPECT_GE(named, peak) << twins;
        EXPECT_LE(named, peak * 3 / 2) << twins << ": file " << before.size();
        EXPECT_NO_THROW(repairWith(named)) << twins;
        EXPECT_NO_THROW(repairWith(peak * 3 / 2)) << twins;
    }
}

// A journal a crash left goes with the damaged original, before the
// result takes its name: a journal is never beside a file it is not the
// journal of, though the move fails, or the rename after it.
TEST(RepairBounds, TheCrashLeftJournalStaysWithTheOriginal) {
    TempFolder folder;
    const auto source = folder / "source.db";
    damagedFile(source, false, 600);
    {
        // A transaction cut before its commit: the file and its journal as
        // they are then.
        auto db = Database::open(source);
        db.execute("BEGIN");
        db.execute("DELETE FROM Notes");
        std::filesystem::copy_file(source, folder / "cut.db");
        std::filesystem::copy_file(source.string() + "-journal", folder / "cut.db-journal");
        db.execute("ROLLBACK");
    }
    const std::string original = fileBytes(folder / "cut.db");
    const std::string journal = fileBytes(folder / "cut.db-journal");
    const auto data = folder / "data";
    const auto path = data / "Profiles.db";
    auto crashed = [&] {
        std::filesystem::remove_all(data);
        std::filesystem::create_directory(data);
        std::ofstream(path, std::ios::binary) << original;
        std::ofstream(path.string() + "-journal", std::ios::binary) << journal;
    };
    // Beside each database file, only its own journal: the original's
    // beside the original (under either name), none beside the result.
    auto journalsBelong = [&](const std::string& when) {
        for (const auto& name : filesIn(data)) {
            if (!name.starts_with("Profiles.db") || !name.ends_with("-journal"))
                continue;
            const auto owner = data / name.substr(0, name.size() - 8);
            EXPECT_EQ(fileBytes(data / name), journal) << when;
            ASSERT_TRUE(std::filesystem::exists(owner)) << name << " " << when;
            EXPECT_EQ(fileBytes(owner), original) << name << " " << when;
        }
    };
    std::vector<std::string> named;
    {
        crashed();
        const ScopedWriteFault counter(0);
        repairAndCompact(path);
        named = counter.writesNamed();
        journalsBelong("after the repair");
        EXPECT_FALSE(std::filesystem::exists(path.string() + "-journal"));
    }
    // Before each write, of a run of one kind before its first and last.
    for (std::size_t nth = 1; nth <= named.size(); ++nth) {
        if (nth > 1 && nth < named.size() && named[nth - 2] == named[nth - 1] &&
            named[nth] == named[nth - 1])
            continue;
        crashed();
        const ScopedWriteFault look(static_cast<int>(nth), [&] {
            journalsBelong("before write " + std::to_string(nth) + ": " + named[nth - 1]);
        });
        repairAndCompact(path);
    }
    // Each write that moves or renames fails: the original stays with its
    // journal, and nothing else is left.
    for (std::size_t nth = 1; nth <= named.size(); ++nth) {
        if (named[nth - 1] != "rename" && named[nth - 1] != "sync")
            continue;
        crashed();
        const ScopedWriteFault fault(static_cast<int>(nth));
        EXPECT_EQ(errorNumberOf([&] { repairAndCompact(path); }), err::CannotWrite) << nth;
        EXPECT_EQ(filesIn(data), (std::set<std::string>{"Profiles.db", "Profiles.db-journal"}))
            << nth << ": " << named[nth - 1];
        journalsBelong("after failed write " + std::to_string(nth));
    }
    // A journal's move refused by the folder (a name taken by a folder).
    crashed();
    const auto now = std::chrono::system_clock::now();
    for (int second = 0; second < 600; ++second) {
        const std::time_t at =
            std::chrono::system_clock::to_time_t(now + std::chrono::seconds(second));
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&at));
        std::filesystem::create_directory(data /
                                          ("Profiles.db.damaged-" + std::string(stamp) + "-journal"));
    }
    const int failure = errorNumberOf([&] { repairAndCompact(path); });
    EXPECT_EQ(failure, err::CannotWrite);
    EXPECT_EQ(fileBytes(path), original);
    EXPECT_EQ(fileBytes(path.string() + "-journal"), journal);
}

// A value SQLite does not take is an error, never a parameter left as it
// was.
TEST(RepairBounds, AFieldSQLiteRefusesIsAnError) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 16);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT ?", -1, &statement, nullptr), SQLITE_OK);
    const std::string text(64, 'x');
    ff::FieldValue value;
    value.type = ff::FieldValue::Type::Text;
    value.bytes = {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    EXPECT_THROW(bindFieldValue(statement, 1, value, SQLITE_UTF8), basic::Error);
    value.type = ff::FieldValue::Type::Integer;
    EXPECT_THROW(bindFieldValue(statement, 2, value, SQLITE_UTF8), basic::Error)
        << "no such parameter";
    EXPECT_NO_THROW(bindFieldValue(statement, 1, value, SQLITE_UTF8));
    sqlite3_finalize(statement);
    sqlite3_close(handle);
}

}  // namespace
}  // namespace tavora::db::repair_bounds
