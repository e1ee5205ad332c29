#include "platform/db/repair/index_witness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/repair/rows_by_key.h"
#include "platform/db/repair/table_witnesses.h"

// The witnesses read of a row only the values its indexes compare, and
// answer as they do of its whole record; the rows a table took are found by
// their keys.
namespace tavora::db {
namespace {

namespace ff = file_format;

// A file whose indexes compare values on a row's own page and on its
// overflow pages (long notes), in rows written before a column was added
// (its default stands in), the rowid's own column, and the long keys of a
// table without rowids; each index's entries spill too.
std::filesystem::path makeWitnessedFile(const std::filesystem::path& folder) {
    const auto path = folder / "witnessed.db";
    auto db = Database::create(path);
    db.execute(
        "CREATE TABLE Notes (ID INTEGER PRIMARY KEY, Day TEXT, Body TEXT, Amount REAL, "
        "Tail TEXT)");
    db.execute("CREATE INDEX Notes_Day ON Notes (Day, Amount)");
    db.execute("CREATE INDEX Notes_Body ON Notes (Body)");
    db.execute("CREATE INDEX Notes_ID ON Notes (Tail, ID)");
    db.execute("CREATE TABLE Pairs (A TEXT, B INTEGER, C TEXT, PRIMARY KEY (A, B)) WITHOUT ROWID");
    db.execute("CREATE INDEX Pairs_C ON Pairs (C)");
    db.execute("BEGIN");
    const auto note = [&](int i) {
        const int length = i % 17 == 0 ? 3000 : 40;
        db.execute("INSERT INTO Notes (ID, Day, Body, Amount, Tail) VALUES (" + std::to_string(i) +
                   ", 'day " + std::to_string(i % 50) + "', printf('%.*c', " +
                   std::to_string(length) + ", 'b') || " + std::to_string(i) + ", " +
                   std::to_string(i) + ".25, printf('%.*c', " + std::to_string(length) + ", 't'))");
    };
    for (int i = 1; i <= 150; ++i)
        note(i);
    db.execute("COMMIT");
    db.execute("ALTER TABLE Notes ADD COLUMN Late INTEGER DEFAULT 7");
    db.execute("CREATE INDEX Notes_Late ON Notes (Late, Day)");
    db.execute("BEGIN");
    for (int i = 151; i <= 300; ++i)
        note(i);
    db.execute("UPDATE Notes SET Late = ID WHERE ID > 280");
    for (int i = 1; i <= 200; ++i)
        db.execute("INSERT INTO Pairs (A, B, C) VALUES (printf('%.*c', " +
                   std::to_string(i % 13 == 0 ? 2500 : 20) + ", 'a') || " + std::to_string(i) +
                   ", " + std::to_string(i % 3) + ", 'c" + std::to_string(i) + "')");
    db.execute("COMMIT");
    db.close();
    return path;
}

// Each table's witnesses name every row of its tree as it is, under its own
// key and under no other row's, asked of the row alone or of its record
// read (its values past its own page unread), rows asked about in turn and
// again.
TEST(IndexWitness, NamesARowAsItsRecordReadWholeSays) {
    const testing::TempFolder folder;
    const auto path = makeWitnessedFile(folder.path());
    const std::string text = testing::fileBytes(path);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const ff::PageFile file(bytes);
    ff::PageCache pages(file);
    SalvageSource source(path);
    const auto trees = source.trees(source.schema());
    std::vector<ff::PlacementTree> shapes;
    for (const auto& tree : trees)
        shapes.push_back(
            {tree.root, tree.shape, tree.copied || tree.shape.kind == ff::TreeKind::Table});
    const auto placement = ff::placeRows(pages, shapes);
    const auto witnesses = judging::witnessesOf(trees, placement);

    std::size_t witnessed = 0;
    for (std::size_t t = 0; t < trees.size(); ++t) {
        if (trees[t].name != "Notes" && trees[t].name != "Pairs")
            continue;
        const IndexWitness& witness = *witnesses[t];
        ASSERT_TRUE(witness.any()) << trees[t].name;
        EXPECT_TRUE(witness.treeNamed()) << trees[t].name;
        const auto& rows = placement.trees[t].rows;
        ASSERT_GT(rows.size(), 100u);
        ++witnessed;
        ff::Record record;
        for (std::size_t n = 0; n < rows.size(); ++n) {
            const auto& row = rows[n];
            const auto& other = rows[(n + 1) % rows.size()];
            ASSERT_TRUE(ff::decodeFieldKindsInto(row.cell->payload, record));
            const auto key = witness.keyOf(row, record);
            const auto otherKey = witness.keyOf(other);
            ASSERT_EQ(witness.keyOf(row), key) << trees[t].name << " row " << n;
            EXPECT_NE(otherKey, key);
            EXPECT_TRUE(witness.names(key, row)) << trees[t].name << " row " << n;
            EXPECT_TRUE(witness.names(otherKey, other));
            EXPECT_TRUE(witness.names(key, row, record));
            EXPECT_TRUE(witness.names(key, row)) << "asked again";
            EXPECT_FALSE(witness.names(otherKey, row)) << trees[t].name << " row " << n;
            EXPECT_FALSE(witness.names(otherKey, row, record));
        }
    }
    EXPECT_EQ(witnessed, 2u);
}

// Keys close together, spread wide, colliding in the slots and at the ends
// of the range: each is found with the row first taken at it, and no other.
TEST(RowsByKey, FindsEachKeyWithTheRowFirstTakenAtIt) {
    std::vector<ff::PageRow> rows(4000);
    std::mt19937_64 random(44);
    struct Case {
        const char* what;
        std::function<std::uint64_t(std::size_t)> key;
        std::size_t reserved;
    };
    const Case cases[] = {
        {"rowids", [](std::size_t i) { return std::uint64_t{i + 1}; }, 4000},
        {"rowids, no room asked for", [](std::size_t i) { return std::uint64_t{i + 1}; }, 0},
        {"digests", [&](std::size_t) { return random(); }, 100},
        {"a slot's multiples", [](std::size_t i) { return std::uint64_t{i} << 40; }, 4000},
        {"every key twice", [](std::size_t i) { return std::uint64_t{i / 2}; }, 10},
        {"the ends", [](std::size_t i) { return i % 2 ? ~std::uint64_t{i / 2} : i / 2; }, 0},
    };
    for (const auto& c : cases) {
        judging::RowsByKey byKey;
        byKey.reserve(c.reserved);
        std::map<std::uint64_t, const ff::PageRow*> expected;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto key = c.key(i);
            const bool fresh = expected.emplace(key, &rows[i]).second;
            EXPECT_EQ(byKey.emplace(key, &rows[i]), fresh) << c.what << " " << i;
        }
        EXPECT_EQ(byKey.size(), expected.size()) << c.what;
        for (const auto& [key, row] : expected) {
            const auto found = byKey.find(key);
            ASSERT_NE(found, byKey.end()) << c.what;
            EXPECT_EQ(found->first, key);
            EXPECT_EQ(found->second, row) << c.what;
        }
        for (std::uint64_t absent : {std::uint64_t{1} << 63, std::uint64_t{987654321}})
            if (!expected.contains(absent)) {
                EXPECT_FALSE(byKey.contains(absent)) << c.what;
            }
    }
    EXPECT_FALSE(judging::RowsByKey().contains(0));
}

}  // namespace
}  // namespace tavora::db
