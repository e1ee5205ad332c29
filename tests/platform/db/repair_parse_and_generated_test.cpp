#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/row_verdicts.h"
#include "repair_test_support.h"

// A person's table with a STORED generated column, in a file the repair
// salvages: a stored field that differs from what the table computes is set
// aside and told; every other row is kept, and the next start finds the
// file sound.
namespace tavora::db {
namespace {

using namespace repair_testing;

class ParseAndGeneratedRepair : public RepairEvidence {};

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
        const std::string statement = "CREATE TABLE G (id INTEGER PRIMARY KEY, a INTEGER, b TEXT, "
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
            EXPECT_EQ(aside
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
