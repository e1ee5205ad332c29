#include <array>
#include <random>
#include <set>
#include <vector>

#include "db_test_support.h"
#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/page_reader.h"
#include "repair_sweep_cases.h"
#include "repair_sweep_files.h"

// Healthy histories of the grown file: the program's own kinds of writes,
// with `secure_delete` off, each from a seed of its own, and rows written
// afresh beside the old copies of their overflow pages; a file SQLite
// reads whole, with free pages that hold what the writes left on them.
namespace tavora::db::sweep {

namespace ff = file_format;

namespace {

// The seeds of the histories.  The first is one whose writes leave a free
// page holding the same cells as a live leaf of the journal, at other
// offsets (`freeCopyOfLiveLeaf`).
constexpr unsigned kSeeds[] = {6,  0,  1,  2,  3,  4,  5,  7,  8,  9,
                               10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// Every version of a row the writes store, kept in a temporary table by
// temporary triggers, which leave the file as the writes alone make it.
class VersionsSeen {
  public:
    explicit VersionsSeen(Database& db) : db_(db) {
        db.execute("CREATE TEMP TABLE Seen (TableName TEXT, RowText TEXT)");
        for (const auto& table : testing::tableNames(db))
            for (const char* event : {"INSERT", "UPDATE"})
                db.execute("CREATE TEMP TRIGGER \"seen " + table + " " + event + "\" AFTER " +
                           event + " ON main.\"" + table + "\" BEGIN INSERT INTO Seen VALUES ('" +
                           table + "', " + rowText(db, table, "NEW.") + "); END");
    }

    void addTo(Rows& ever) {
        db_.forEachRow("SELECT TableName, RowText FROM Seen", {},
                       [&](const RowView& row) { ever[row.text(0)].insert(row.text(1)); });
    }

  private:
    Database& db_;
};

// 40 to 160 writes of the kinds the program makes, each in a transaction
// of its own; those of seeds 3 modulo 4 end in
// VACUUM.
void writeHistory(Database& db, unsigned seed, Rows& ever) {
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    db.execute("PRAGMA secure_delete = OFF");
    db.execute("PRAGMA synchronous = OFF");
    VersionsSeen seen(db);
    int next = 5000;
    for (int write = pick(40, 160); write > 0; --write, next += 40) {
        const std::string some =
            " WHERE rowid % " + std::to_string(pick(3, 40)) + " = " + std::to_string(pick(0, 2));
        // A few rows together, somewhere in the table.
        const std::string at = std::to_string(pick(0, 999));
        const auto block = [&](const std::string& table) {
            const std::string from = "(SELECT max(rowid) * " + at + " / 1000 FROM " + table + ")";
            return " WHERE rowid BETWEEN " + from + " AND " + from + " + " +
                   std::to_string(pick(1, 10));
        };
        auto tx = db.transaction();
        switch (pick(0, 11)) {
            case 0:
                insertRows(db, "UserRecorder",
                           {.first = next, .count = pick(1, 30), .salt = 0, .longNotes = true});
                break;
            case 1:
                db.execute("DELETE FROM UserRecorder" +
                           (pick(0, 1) ? some : block("UserRecorder")));
                break;
            case 2:
                db.execute("UPDATE UserRecorder SET Calories = Calories + 2" + some);
                break;
            case 3:
                for (int entry = pick(1, 8); entry > 0; --entry)
                    db.execute("INSERT INTO Journal VALUES (?, ?, ?)",
                               {std::int64_t{next + entry},
                                std::string("6/") + std::to_string(entry) + "/24",
                                std::string(static_cast<std::size_t>(
                                                std::array{20, 300, 900, 2000, 9000}[pick(0, 4)]),
                                            'y')});
                break;
            case 4:
                db.execute("DELETE FROM Journal" + (pick(0, 1) ? some : block("Journal")));
                break;
            case 5:
                db.execute("UPDATE Journal SET Journal = Journal || substr(Journal, 1, " +
                           std::to_string(pick(5, 900)) + ")" + some);
                break;
            case 6:
                db.execute("UPDATE Journal SET Journal = substr(Journal, 1, " +
                           std::to_string(pick(10, 200)) + ")" + some);
                break;
            case 7:
                db.execute("UPDATE Journal SET Journal = Journal || 'zz'" + block("Journal"));
                break;
            case 8:
                insertRows(db, pick(0, 1) ? "FairCompare" : "UserMealPlan",
                           {.first = next, .count = pick(1, 30), .salt = 0, .longNotes = false});
                db.execute("DELETE FROM FairCompare" + some);
                break;
            case 9:
                db.execute("DELETE FROM PrintQueue");
                insertRows(db, "PrintQueue",
                           {.first = next, .count = pick(10, 300), .salt = 0, .longNotes = false});
                break;
            case 10:
                db.execute("DELETE FROM MPWaterCoffee WHERE rowid > " +
                           std::to_string(pick(0, 2000)));
                break;
            default:
                db.execute("DELETE FROM Journal" + block("Journal"));
                break;
        }
        tx.commit();
    }
    seen.addTo(ever);
    if (seed % 4 == 3)
        db.execute("VACUUM");
}

// Histories that leave a free page holding the very bytes of a live row's
// last overflow page: the row written afresh, its chain's text as it was
// (`secure_delete` off, as every history).
struct RowWrittenAfresh {
    const char* folder;
    std::vector<const char*> writes;
};
const std::vector<RowWrittenAfresh> kWrittenAfresh = {
    // Two characters off the first long entry: the list's first trunk names
    // the old chain's pages.
    {"entry-cut",
     {"UPDATE Journal SET Journal = substr(Journal, 3) WHERE rowid = (SELECT min(rowid) FROM "
      "Journal WHERE length(Journal) > 8000)"}},
    // A person's blob of zeros two bytes shorter in a file with no free
    // page: the old page, freed, is the list's one trunk, naming no page.
    {"blob-shortened",
     {"VACUUM", "CREATE TABLE MyBlobs(b BLOB)", "INSERT INTO MyBlobs VALUES (zeroblob(5000))",
      "UPDATE MyBlobs SET b = zeroblob(4998)"}},
};

}  // namespace

bool freeTwinOfLiveOverflowPage(const SweepFile& file) {
    const std::vector<std::uint8_t> bytes(file.intactBytes.begin(), file.intactBytes.end());
    const ff::FreePages free = ff::readFreeList(ff::PageFile(bytes));
    std::set<std::string> freePages;
    for (std::uint32_t page = 2; page < free.pages.size(); ++page)
        if (free.pages[page])
            freePages.insert(pageOf(file.intactBytes, file.layout, page));
    for (const auto& [table, places] : file.layout.places)
        for (const auto& [rowid, place] : places)
            if (!place.overflow.empty() &&
                freePages.contains(pageOf(file.intactBytes, file.layout, place.overflow.back())))
                return true;
    return false;
}

bool freeCopyOfLiveLeaf(const SweepFile& file, const std::string& table) {
    const std::vector<std::uint8_t> bytes(file.intactBytes.begin(), file.intactBytes.end());
    const ff::PageFile pages(bytes);
    const auto cellsOf = [&](std::uint32_t number) {
        std::multiset<std::string> cells;
        const auto page = ff::readBtreePage(pages, number);
        if (!page || page->type != ff::PageType::TableLeaf)
            return cells;
        const std::size_t start = std::size_t{number - 1} * file.layout.pageSize;
        for (std::size_t i = 0; i < page->cellOffsets.size(); ++i)
            if (const auto cell = ff::readCell(pages, *page, i))
                cells.insert(file.intactBytes.substr(start + page->cellOffsets[i], cell->onPage));
        return cells;
    };
    for (std::uint32_t number = 2; number <= file.layout.pages; ++number) {
        if (file.layout.kinds[number] != PageKind::FreeLeafWithRows)
            continue;
        const auto free = cellsOf(number);
        for (const std::uint32_t leaf : file.layout.leaves.at(table))
            if (cellsOf(leaf) == free)
                return true;
    }
    return false;
}

std::vector<SweepFile> healthyHistories(const SweepFile& grown,
                                        const std::filesystem::path& folder) {
    std::vector<SweepFile> histories(std::size(kSeeds) + kWrittenAfresh.size());
    const auto make = [&](std::size_t i) {
        SweepFile& history = histories[i];
        history.name = "a healthy history of the grown file";
        history.kind = grown.kind;
        const bool seeded = i < std::size(kSeeds);
        const auto own = folder / (seeded ? std::to_string(kSeeds[i])
                                          : kWrittenAfresh[i - std::size(kSeeds)].folder);
        std::filesystem::create_directories(own);
        history.intact = own / "Profiles.db";
        std::filesystem::copy_file(grown.intact, history.intact);
        Rows ever = grown.rows;
        {
            auto db = Database::open(history.intact);
            if (seeded) {
                writeHistory(db, kSeeds[i], ever);
            } else {
                db.execute("PRAGMA secure_delete = OFF");
                for (const char* write : kWrittenAfresh[i - std::size(kSeeds)].writes)
                    db.execute(write);
            }
        }
        history.intactBytes = testing::fileBytes(history.intact);
        history.denied = grown.denied;
        describe(history, ever, {}, {});
    };
    forEachOnThreads(histories.size(), make);
    return histories;
}

}  // namespace tavora::db::sweep
