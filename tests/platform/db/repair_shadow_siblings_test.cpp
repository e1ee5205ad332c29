/*
 * Damages one shadow table by giving its root page back the bytes it had before more rows were
 * added, then checks that the repair reports exactly the rows this cut off. Each case inserts
 * rows, saves the root page, inserts more and writes the saved page back over the closed file. One
 * row count is taken before the page is written back and one after it. The repair's loss entry for
 * that table must match both counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "repair_test_support.h"

// A shadow table of a person's virtual table whose interior page is an
// older copy, taken before its last leaf was added: its tree reads whole
// but no longer reaches that leaf.  Its sibling shadow tables, keyed on the
// same ids, name the rows it lost: the repair tells the table's loss, as
// many rows as the leaf held.
namespace tavora::db {
namespace {

using namespace repair_testing;

class ShadowSiblingsRepair : public RepairEvidence {};

std::int64_t rootPageOf(Database& db, const std::string& table) {
    return db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {table}).toInteger();
}

// SQLite numbers pages from 1, so with 4096-byte pages page 3 starts at byte 8192.
std::string pageBytesAt(const std::filesystem::path& path, std::int64_t page, std::int64_t size) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.seekg((page - 1) * size);
    file.read(bytes.data(), size);
    return bytes;
}

// The page size is taken from `bytes`, which must therefore be one whole page or the offset is
// wrong. Opening for both reading and writing keeps the rest of the file, where writing alone
// would truncate it.
void writePageBytesAt(const std::filesystem::path& path, std::int64_t page,
                      const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((page - 1) * static_cast<std::int64_t>(bytes.size()));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ShadowSiblingsRepair, ATableWhoseInteriorPageNoLongerNamesItsLastLeafIsToldItsLoss) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::string table;  // the shadow table whose root is written over
        // The rows before the older copy of its root is taken, and after.
        std::function<void(Database&)> first;
        std::function<void(Database&)> later;
    };
    const auto documents = [](const char* module, int from, int to) {
        // Captured by value, since the returned function runs after this call's parameters are
        // gone.
        return [=](Database& db) {
            // Only a range starting at 1 creates the table, so that range has to run first.
            if (from == 1)
                db.execute(std::string("CREATE VIRTUAL TABLE MyNotes USING ") + module +
                           "(title, body)");
            db.execute(
                "WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < ?2) INSERT INTO MyNotes (rowid, title, body) SELECT i, "
                "'note ' || i, printf('%.*c', 60, 'x') || ' word' || (i % 7) FROM n",
                {std::int64_t{from}, std::int64_t{to}});
        };
    };
    const auto boxes = [](int from, int to) {
        return [=](Database& db) {
            if (from == 1)
                db.execute("CREATE VIRTUAL TABLE MyPlaces USING rtree(id, x0, x1, y0, y1)");
            // Box 100 spans x 100 to 101 and y 3 to 5. Each minimum stays below its maximum, as an
            // rtree requires.
            db.execute(
                "WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < ?2) INSERT INTO MyPlaces SELECT i, i, i + 1, i % 97, "
                "i % 97 + 2 FROM n",
                {std::int64_t{from}, std::int64_t{to}});
        };
    };
    // Document size rows are much smaller than content rows, so that case needs thousands to fill
    // several leaves. The rtree case counts nodes, not boxes, because each node row holds many
    // boxes.
    const std::vector<Case> cases = {
        {"an fts5 table keeping its content", "MyNotes_content", documents("fts5", 1, 300),
         documents("fts5", 301, 400)},
        {"an fts4 table keeping its content", "MyNotes_content", documents("fts4", 1, 300),
         documents("fts4", 301, 400)},
        {"an fts5 table's document sizes", "MyNotes_docsize", documents("fts5", 1, 2000),
         documents("fts5", 2001, 3000)},
        {"an rtree's nodes", "MyPlaces_node", boxes(1, 3000), boxes(3001, 6000)},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "siblings" + std::to_string(++copy), "Profiles.db");
        std::int64_t all = 0;
        std::int64_t reached = 0;
        {
            auto db = Database::open(path);
            db.execute("PRAGMA secure_delete = OFF");
            c.first(db);
            const std::int64_t size = db.scalar("PRAGMA page_size").toInteger();
            const std::int64_t root = rootPageOf(db, c.table);
            const std::string older = pageBytesAt(path, root, size);
            c.later(db);
            all = db.scalar("SELECT count(*) FROM " + c.table).toInteger();
            // Closed before the page is overwritten, so the count below comes from a new
            // connection with no cached pages.
            db.close();
            writePageBytesAt(path, root, older);
            auto damaged = Database::open(path, {.readOnly = true});
            reached = damaged.scalar("SELECT count(*) FROM " + c.table).toInteger();
        }
        // If the later rows added nothing beyond the older root's reach, there would be no loss to
        // find.
        EXPECT_LT(reached, all) << c.what << ": the older root names every leaf";
        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        const auto lost = std::find_if(repaired->lost.begin(), repaired->lost.end(),
                                       [&](const LostRows& rows) { return rows.table == c.table; });
        if (lost == repaired->lost.end()) {
            ADD_FAILURE() << c.what << ": no loss told";
            continue;
        }
        // The damaged tree alone yields only `reached` rows, so the full count has to come from
        // elsewhere.
        EXPECT_EQ(lost->before, all) << c.what;
        EXPECT_EQ(lost->after, reached) << c.what;
    }
}

}  // namespace
}  // namespace tavora::db
