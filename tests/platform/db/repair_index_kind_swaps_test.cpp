#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "repair_test_support.h"

// A person's table without rowids (W, with an index) and a full-text table's
// `_idx` table, itself without rowids, whose roots the list names the other
// way round (as `writable_schema` leaves them).  W's whole index names every
// row of the tree the list gives the `_idx` table and none of the tree it
// gives W: the roots go back, W keeps its rows, nothing is set aside, and
// each full-text table answers as before.
namespace tavora::db {
namespace {

using namespace repair_testing;

// The rows of W, as "k|n|v".
std::set<std::string> rowsOfW(const std::filesystem::path& path) {
    auto db = Database::open(path, {.readOnly = true});
    std::set<std::string> rows;
    db.forEachRow("SELECT quote(k) || '|' || quote(n) || '|' || quote(v) FROM W", {},
                  [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

// What each full-text table answers for a word of its rows.
std::vector<std::string> answers(const std::filesystem::path& path) {
    auto db = Database::open(path, {.readOnly = true});
    std::vector<std::string> found;
    for (const char* query :
         {"SELECT group_concat(rowid) FROM (SELECT rowid FROM Notes WHERE Notes MATCH 'word3' "
          "ORDER BY rowid)",
          "SELECT group_concat(rowid) FROM (SELECT rowid FROM DocsText WHERE DocsText MATCH "
          "'word2' ORDER BY rowid)"})
        found.push_back(db.scalar(query).toTextOrEmpty());
    return found;
}

// W, an fts5 table keeping its own content (Notes) and one over a person's
// table (DocsText over Docs), each in blocks of rows of their own, so that
// the full-text tables hold more than one segment.
void makeObjects(Database& db) {
    db.execute("CREATE TABLE W (k TEXT, n INTEGER, v TEXT, PRIMARY KEY (k, n)) WITHOUT ROWID");
    db.execute("CREATE INDEX W_v ON W (v)");
    db.execute("CREATE VIRTUAL TABLE Notes USING fts5(title, body)");
    db.execute("CREATE TABLE Docs (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
    db.execute(
        "CREATE VIRTUAL TABLE DocsText USING fts5(title, body, content='Docs', "
        "content_rowid='id')");
    db.execute(
        "CREATE TRIGGER Docs_added AFTER INSERT ON Docs BEGIN INSERT INTO DocsText "
        "(rowid, title, body) VALUES (new.id, new.title, new.body); END");
    for (int block = 0; block < 4; ++block) {
        auto tx = db.transaction();
        for (int i = 1 + block * 100; i <= (block + 1) * 100; ++i) {
            const std::string word = "word" + std::to_string(i % 7);
            db.execute(
                "INSERT INTO W (k, n, v) VALUES (?, ?, ?)",
                {"key " + std::to_string(i % 37), std::int64_t{i}, "value " + std::to_string(i)});
            db.execute("INSERT INTO Notes (rowid, title, body) VALUES (?, ?, ?)",
                       {std::int64_t{i}, "note " + std::to_string(i),
                        word + " text term" + std::to_string(i)});
            db.execute("INSERT INTO Docs (id, title, body) VALUES (?, ?, ?)",
                       {std::int64_t{i}, "doc " + std::to_string(i),
                        word + " body term" + std::to_string(i)});
        }
        tx.commit();
    }
}

class IndexKindSwapRepair : public RepairEvidence {};

TEST_F(IndexKindSwapRepair, RootsOfATableWithoutRowidsAndAnIdxTableGoBackWhereItsIndexTells) {
    for (const std::string idx : {"Notes_idx", "DocsText_idx"}) {
        const auto data = folder_ / ("W and " + idx);
        std::filesystem::create_directory(data);
        const auto path = data / "Persons.db";
        {
            auto db = Database::create(path);
            makeObjects(db);
        }
        const auto intact = data / "intact.db";
        std::filesystem::copy_file(path, intact);
        const std::set<std::string> before = rowsOfW(intact);
        const std::vector<std::string> answered = answers(intact);
        ASSERT_EQ(before.size(), 400U) << idx;
        {
            auto db = Database::open(path);
            const auto rootOf = [&](const std::string& table) {
                return db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {table})
                    .toInteger();
            };
            const std::int64_t rootW = rootOf("W");
            const std::int64_t rootIdx = rootOf(idx);
            db.execute("PRAGMA writable_schema = ON");
            db.execute(
                "UPDATE sqlite_master SET rootpage = iif(name = 'W', ?2, ?1) "
                "WHERE name IN ('W', ?3)",
                {rootW, rootIdx, idx});
        }

        const RepairResult result = repairAndCompact(path);
        EXPECT_EQ(rowsOfW(path), before) << idx;
        EXPECT_EQ(answers(path), answered) << idx;
        EXPECT_TRUE(result.setAsideFrom.empty()) << idx;
        for (const auto& lost : result.lost)
            EXPECT_NE(lost.table, "W") << idx;
    }
}

}  // namespace
}  // namespace tavora::db
