/*
 * Checks scanSelect on SQL text alone, with no database opened. The optional shape it returns is
 * flattened by describe into one string, so one loop can compare many statements, and a statement
 * without a shape reads as "read-only". A second test checks the offset stored in the shape.
 */
#include <gtest/gtest.h>

#include "platform/db/sql_scanner.h"

namespace tavora::db::detail {
namespace {

std::string describe(const std::optional<SelectShape>& shape) {
    if (!shape)
        return "read-only";
    std::string text;
    for (const auto& table : shape->tables) {
        if (!text.empty())
            text += ' ';
        // The schema is written only when the shape has one: "food.HopDes d" gives
        // "food.HopDes=d", and HopNut without an alias is its own qualifier, "HopNut=HopNut".
        if (!table.schema.empty())
            text += table.schema + '.';
        text += table.table + '=' + table.qualifier;
    }
    return text;
}

TEST(SqlScanner, FindsTheTablesWhoseRowsAStatementReads) {
    struct Case {
        const char* sql;
        const char* tables;
    };
    const Case cases[] = {
        {"SELECT * FROM HopNut WHERE FoodCode = ?", "HopNut=HopNut"},
        {"select n.* from HopNut as n order by 1", "HopNut=n"},
        {"SELECT * FROM food.HopDes d", "food.HopDes=d"},
        {"SELECT * FROM [User Recorder] r, Meals WHERE r.MealID = Meals.MealID",
         "User Recorder=r Meals=Meals"},
        {"SELECT * FROM A LEFT OUTER JOIN \"B\" ON A.x = B.x INNER JOIN C c2 USING (y)",
         "A=A B=B C=c2"},
        {"SELECT a, (SELECT max(x) FROM B) FROM A WHERE a IN (SELECT a FROM C)", "A=A"},
        {"SELECT 'FROM x' AS t FROM A", "A=A"},
        {"SELECT DISTINCT a FROM A", "read-only"},
        {"SELECT a, count(*) FROM A GROUP BY a", "read-only"},
        {"SELECT a FROM A UNION SELECT a FROM B", "read-only"},
        {"SELECT * FROM (SELECT * FROM A)", "read-only"},
        {"WITH t AS (SELECT 1) SELECT * FROM t", "read-only"},
        {"SELECT 1", "read-only"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(scanSelect(c.sql)), c.tables) << c.sql;
}

TEST(SqlScanner, ColumnListEndsAtTheOuterFrom) {
    const std::string sql = "SELECT a, (SELECT b FROM B) AS c FROM A";
    const auto shape = scanSelect(sql);
    ASSERT_TRUE(shape);
    // The offset counts from the start of the text to the outer FROM; stopping at the FROM inside
    // the parentheses would give "FROM B) AS c FROM A".
    EXPECT_EQ(sql.substr(shape->columnListEnd), "FROM A");
}

}  // namespace
}  // namespace tavora::db::detail
