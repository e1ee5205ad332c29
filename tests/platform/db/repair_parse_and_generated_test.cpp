#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/row_verdicts.h"
#include "platform/db/repair/start_up_check.h"
#include "repair_test_support.h"

// A person's table whose statement this SQLite cannot parse at all (a newer
// SQLite's syntax), and a person's table with a STORED generated column, in
// a file the repair salvages: the rows of the first are set aside and told
// under its name, the table named; a stored field that differs from what
// the table computes is set aside and told; every other row and object is
// kept, and the next start finds the file sound.
namespace tavora::db {
namespace {

using namespace repair_testing;

constexpr int kRowsOfT = 300;

// The rows of the table T, as "rowid|a|b".
std::set<std::string> rowsOfT(const std::filesystem::path& path) {
    auto db = Database::open(path, {.readOnly = true});
    std::set<std::string> rows;
    db.forEachRow("SELECT rowid || '|' || quote(a) || '|' || quote(b) FROM T", {},
                  [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

// The table T (a INTEGER, b TEXT) added to the file at `path` with its
// rows, and `statements` run after it.
void addT(const std::filesystem::path& path, const std::vector<std::string>& statements) {
    auto db = Database::open(path);
    auto tx = db.transaction();
    db.execute("CREATE TABLE T (a INTEGER, b TEXT)");
    for (const auto& statement : statements)
        db.execute(statement);
    for (int n = 1; n <= kRowsOfT; ++n)
        db.execute("INSERT INTO T (a, b) VALUES (?, ?)",
                   {std::int64_t{n}, "row " + std::to_string(n) + std::string(40, 'x')});
    tx.commit();
}

// The rows every table of the file holds, by table.
std::map<std::string, std::int64_t> tableRows(const std::filesystem::path& path,
                                              const std::vector<std::string>& tables) {
    std::map<std::string, std::int64_t> rows;
    for (const auto& table : tables)
        rows[table] = rowCount(path, table);
    return rows;
}

class ParseAndGeneratedRepair : public RepairEvidence {};

// A table whose statement a newer SQLite wrote: the file cannot be read
// whole by this SQLite, so start-up finds it damaged; the repair names the
// table, sets its readable rows aside under its name, and keeps every other
// row.  Repaired once: the next start finds the file sound.
TEST_F(ParseAndGeneratedRepair, AnUnparsableTableIsNamedAndItsRowsToldUnderItsName) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    enum class Damage { None, UnrelatedLeaf, OwnLeaf };
    const std::vector<std::pair<Damage, std::string>> damages = {
        {Damage::None, "nothing else damaged"},
        {Damage::UnrelatedLeaf, "an unrelated leaf random"},
        {Damage::OwnLeaf, "a leaf of T's random"},
    };
    const std::vector<std::string> newerStatements = {
        "CREATE TABLE T (a INTEGER DEFAULT 1_000, b TEXT)",
        "CREATE TABLE T (a INTEGER, b TEXT, CHECK (a > max(a ORDER BY b)))",
    };
    int copy = 0;
    for (const auto& newer : newerStatements) {
        for (const auto& [damage, damageText] : damages) {
            const std::string what = newer + ", " + damageText;
            const auto path = copyInFolder(intact, "parse" + std::to_string(++copy), "Profiles.db");
            addT(path, {});
            const auto before = rowsOfT(path);
            const PageMap map = pageMapOf(path);
            std::vector<std::string> others;
            for (const auto& table : map.tables)
                if (table != "T" && !(damage == Damage::UnrelatedLeaf && table == "MPWaterCoffee"))
                    others.push_back(table);
            const auto othersBefore = tableRows(path, others);
            {
                auto db = Database::open(path);
                db.execute("PRAGMA writable_schema = ON");
                db.execute("UPDATE sqlite_master SET sql = ? WHERE name = 'T'", {newer});
            }
            std::string bytes = fileBytes(path);
            const auto& own = map.leaves.at("T");
            ASSERT_GT(own.size(), 2U) << what;
            int lostOnLeaf = 0;
            if (damage != Damage::None) {
                const std::int64_t leaf = damage == Damage::OwnLeaf
                                              ? own[own.size() / 2]
                                              : map.leaves.at("MPWaterCoffee").front();
                lostOnLeaf = damage == Damage::OwnLeaf ? cellsOn(bytes, map, leaf) : 0;
                writePage(bytes, map, leaf, randomPage(map, 7));
                std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            }
            ASSERT_TRUE(checkAtStart(path, profilesSchema(), true).damage.has_value()) << what;

            const auto repaired = repairedSound(path, what);
            if (!repaired)
                continue;
            const RepairResult& result = *repaired;
            ASSERT_EQ(result.notMade.size(), 1U) << what;
            EXPECT_EQ(result.notMade.front().name, "T") << what;
            EXPECT_TRUE(result.notMade.front().what.starts_with("could not be made again")) << what;
            // Its readable rows set aside, told as its own.
            EXPECT_EQ(result.setAsideFrom.contains("T") ? result.setAsideFrom.at("T") : 0,
                      kRowsOfT - lostOnLeaf)
                << what;
            const auto aside = rowsSetAside(result.unplacedFile);
            EXPECT_EQ(static_cast<int>(std::count_if(
                          before.begin(), before.end(),
                          [&](const std::string& row) { return aside.contains(row); })),
                      kRowsOfT - lostOnLeaf)
                << what;
            // T keeps no row: told under its name, with what the leaf lost.
            const auto lostT = std::find_if(result.lost.begin(), result.lost.end(),
                                            [](const LostRows& lost) { return lost.table == "T"; });
            ASSERT_NE(lostT, result.lost.end()) << what;
            EXPECT_EQ(lostT->after, 0) << what;
            if (lostOnLeaf > 0)
                EXPECT_TRUE(lostT->before < 0 || lostT->before > kRowsOfT - lostOnLeaf)
                    << what << ": " << lostT->before;
            else
                EXPECT_EQ(lostT->before, kRowsOfT) << what;
            // Every other table's rows kept.
            EXPECT_EQ(tableRows(path, others), othersBefore) << what;
            auto db = Database::open(path, {.readOnly = true});
            EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'T'").toInteger(),
                      0)
                << what;
        }
    }
}

// An index whose statement, or whose table's, this SQLite cannot parse,
// beside a person's table without rowids whose two columns its entries fit:
// the index's pages are its own, as the list names them, and not one of its
// entries is set aside as a row; the table without rowids keeps its rows.
TEST_F(ParseAndGeneratedRepair, TheEntriesOfAnIndexOfAnUnparsableTableAreNeverRows) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const std::vector<std::pair<std::string, std::string>> newerStatements = {
        {"T", "CREATE TABLE T (a INTEGER DEFAULT 1_000, b TEXT)"},
        {"T", "CREATE TABLE T (a INTEGER, b TEXT, CHECK (a > max(a ORDER BY b)))"},
        {"T", "CREATE TABLE T (a INTEGER, b TEXT, PRIQARY KEY (a))"},
        {"T_b", "CRATE INDEX T_b ON T (b)"},
    };
    int copy = 0;
    for (const auto& [name, newer] : newerStatements) {
        const auto path = copyInFolder(intact, "index" + std::to_string(++copy), "Profiles.db");
        addT(path, {"CREATE INDEX T_b ON T (b)", "CREATE TABLE KV (k PRIMARY KEY, v) WITHOUT ROWID",
                    "INSERT INTO KV VALUES ('version', 4), ('mode', 'full')"});
        const PageMap map = pageMapOf(path);
        std::vector<std::int64_t> indexPages = map.leaves.at("T_b");
        if (map.interior.contains("T_b"))
            indexPages.insert(indexPages.end(), map.interior.at("T_b").begin(),
                              map.interior.at("T_b").end());
        ASSERT_GT(map.leaves.at("T_b").size(), 1U) << newer;
        {
            auto db = Database::open(path);
            db.execute("PRAGMA writable_schema = ON");
            db.execute("UPDATE sqlite_master SET sql = ? WHERE name = ?", {newer, name});
        }
        const auto repaired = repairedSound(path, newer);
        if (!repaired)
            continue;
        EXPECT_EQ(rowCount(path, "KV"), 2) << newer;
        if (repaired->unplacedFile.empty())
            continue;
        auto unplaced = Database::open(repaired->unplacedFile, {.readOnly = true});
        for (const std::int64_t page : indexPages)
            EXPECT_EQ(unplaced.scalar("SELECT count(*) FROM UnplacedRows WHERE Page = ?", {page})
                          .toInteger(),
                      0)
                << newer << ": index entries of page " << page << " set aside as rows";
    }
}

// A person's table with a STORED generated column, an unrelated leaf
// random: a row whose stored field is what the table computes is kept; one
// whose stored field was changed on its page is set aside with its reason
// and told under the table's name, never kept with a value the file did not
// hold.  Where this SQLite cannot compute the column (a newer SQLite's
// function), every field is written as the record holds it.
TEST_F(ParseAndGeneratedRepair, AStoredGeneratedFieldIsCheckedOrWrittenAsHeld) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    constexpr int kRows = 400;
    struct Case {
        std::string what;
        std::string fileExpression;  // the column's expression as the file's statement holds it
        bool altered;                // row 7's stored field changed on its page
        bool rowAside;               // row 7 set aside
    };
    const std::string computed = "'sum:' || printf('%04d', a)";
    const std::vector<Case> cases = {
        {"no stored field altered", computed, false, false},
        {"row 7's stored field altered", computed, true, true},
        {"row 7's stored field altered, a newer SQLite's function", "'sum:' || octet_length(a)",
         true, false},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const std::string what = c.what + ", an unrelated leaf random";
        const auto path = copyInFolder(intact, "stored" + std::to_string(++copy), "Profiles.db");
        const std::string statement =
            "CREATE TABLE G (id INTEGER PRIMARY KEY, a INTEGER, b TEXT, "
            "s TEXT GENERATED ALWAYS AS (" +
            computed + ") STORED)";
        {
            auto db = Database::open(path);
            auto tx = db.transaction();
            db.execute(statement);
            for (int n = 1; n <= kRows; ++n)
                db.execute("INSERT INTO G (id, a, b) VALUES (?1, ?1, 'note ' || ?1)",
                           {std::int64_t{n}});
            tx.commit();
        }
        const PageMap map = pageMapOf(path);
        if (c.fileExpression != computed) {
            auto db = Database::open(path);
            db.execute("PRAGMA writable_schema = ON");
            db.execute("UPDATE sqlite_master SET sql = replace(sql, ?, ?) WHERE name = 'G'",
                       {computed, c.fileExpression});
        }
        std::string bytes = fileBytes(path);
        if (c.altered) {
            bool changed = false;
            for (const std::int64_t leaf : map.leaves.at("G"))
                changed = changed || replaceInPage(bytes, map, leaf, "sum:0007", "sum:9999");
            ASSERT_TRUE(changed) << what;
        }
        writePage(bytes, map, map.leaves.at("MPWaterCoffee").front(), randomPage(map, 7));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(path, what);
        if (!repaired)
            continue;
        const RepairResult& result = *repaired;
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'G'").toText(),
                  c.fileExpression == computed
                      ? statement
                      : "CREATE TABLE G (id INTEGER PRIMARY KEY, a INTEGER, b TEXT, s TEXT "
                        "GENERATED ALWAYS AS (" +
                            c.fileExpression + ") STORED)")
            << what;
        EXPECT_EQ(db.scalar("SELECT count(*) FROM G").toInteger(), kRows - (c.rowAside ? 1 : 0))
            << what;
        // Every row kept holds the stored field its record held.
        EXPECT_EQ(db.scalar("SELECT count(*) FROM G WHERE s IS NOT 'sum:' || printf('%04d', id) "
                            "AND NOT (id = 7 AND s = 'sum:9999')")
                      .toInteger(),
                  0)
            << what;
        EXPECT_EQ(db.scalar("SELECT count(*) FROM G WHERE s = 'sum:9999'").toInteger(),
                  c.altered && !c.rowAside ? 1 : 0)
            << what;
        db.close();
        EXPECT_EQ(result.setAsideFrom.contains("G") ? result.setAsideFrom.at("G") : 0,
                  c.rowAside ? 1 : 0)
            << what;
        if (c.rowAside && !result.unplacedFile.empty()) {
            EXPECT_TRUE(rowsSetAside(result.unplacedFile).contains("7|NULL|7|'note 7'|'sum:9999'"))
                << what;
            auto aside = Database::open(result.unplacedFile, {.readOnly = true});
            EXPECT_EQ(
                aside
                    .scalar("SELECT count(*) FROM UnplacedRows WHERE RowID = 7 AND Reason = ?",
                            {std::string(why::kStoredFieldDiffers)})
                    .toInteger(),
                1)
                << what;
        }
    }
}

}  // namespace
}  // namespace tavora::db
