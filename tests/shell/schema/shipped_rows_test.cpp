// The rows the databases ship with, checked against what the screens assume.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/db/database.h"
#include "shell/schema/schema.h"
#include "shell/schema/shipped_rows.h"

namespace tavora::schema {
namespace {

// Makes the schema before the rows, since the inserts need its tables. The database lives in
// memory and each call makes a new one, so what one test changes never reaches another.
db::Database shippedDatabase(DatabaseKind kind) {
    auto database = db::Database::openInMemory();
    createOrUpgrade(database, kind);
    insertShippedRows(database, kind);
    return database;
}

// One NutDes row as the nutrient table loads it (ORDER BY NutrOrder).
struct NutrientRow {
    // Counted from 1 in reading order rather than copied from NutrOrder, so gaps in the stored
    // order would not shift it.
    int position;
    std::int64_t code;
    std::int64_t myGroup;
    // Empty when Val_Bar is null, which keeps a missing amount apart from a stored 0.
    std::optional<double> valBar;
    std::string unit, name, desc, group;
    std::string code4, code3, code2, code1;
    bool colorNull;
};

// Copies each field out of the recordset, so the rows outlive the database opened here. Null texts
// become empty strings, while a null Val_Bar stays empty as an optional.
std::vector<NutrientRow> nutrientRows() {
    auto food = shippedDatabase(DatabaseKind::Food);
    auto rs =
        food.openRecordset("SELECT * FROM NutDes ORDER BY NutrOrder", db::RecordsetType::Snapshot);
    std::vector<NutrientRow> rows;
    for (int position = 1; !rs.eof(); rs.moveNext(), ++position) {
        rows.push_back(
            {position, rs["NutrCode"].toInteger(), rs["MyGroup"].toInteger(),
             rs["Val_Bar"].isNull() ? std::nullopt : std::optional(rs["Val_Bar"].toDouble()),
             rs["NutrUOM"].toTextOrEmpty(), rs["NutrName"].toTextOrEmpty(),
             rs["NutrDesc"].toTextOrEmpty(), rs["Group"].toTextOrEmpty(),
             rs["Code4"].toTextOrEmpty(), rs["Code3"].toTextOrEmpty(), rs["Code2"].toTextOrEmpty(),
             rs["Code1"].toTextOrEmpty(), rs["Color"].isNull()});
    }
    return rows;
}

// Position 1 is index 0. A position outside the table makes at() throw, and 0 does too, because -1
// turns into a huge index. The reference lasts only as long as the caller's vector.
const NutrientRow& atPosition(const std::vector<NutrientRow>& rows, int position) {
    return rows.at(static_cast<std::size_t>(position - 1));
}

TEST(NutrientTable, SixtyFiveRowsWithUniqueCodesAndPositions) {
    const auto rows = nutrientRows();
    ASSERT_EQ(rows.size(), 65u);
    std::set<std::int64_t> codes;
    for (const auto& row : rows) {
        // insert() reports false in its second member when the code is already in the set, so a
        // duplicate is named by its code.
        EXPECT_TRUE(codes.insert(row.code).second) << "code " << row.code << " twice";
        EXPECT_FALSE(row.colorNull) << row.code;
        EXPECT_LE(row.name.size(), 8u) << row.code;
        EXPECT_LE(row.desc.size(), 50u) << row.code;
        EXPECT_LE(row.unit.size(), 5u) << row.code;
        EXPECT_EQ(row.group.size(), 2u) << row.code;
    }
    auto food = shippedDatabase(DatabaseKind::Food);
    // DISTINCT skips nulls, so 65 here with 65 rows means that each row has its own non-null
    // NutrOrder. Two equal values would leave the order of those rows open, and the positions that
    // the other tests rely on with it.
    EXPECT_EQ(food.scalar("SELECT count(DISTINCT NutrOrder) FROM NutDes").toInteger(), 65);
}

TEST(NutrientTable, FixedPositionsHoldTheirNutrients) {
    const auto rows = nutrientRows();
    ASSERT_EQ(rows.size(), 65u);
    // Maps a position to the NutrCode that must stand there. Inserting a row ahead of one of
    // these, or renumbering NutrOrder, moves the code and fails here.
    const std::map<int, std::int64_t> fixed{{1, 208}, {2, 204}, {9, 205}, {16, 203}, {21, 221}};
    for (const auto& [position, code] : fixed)
        EXPECT_EQ(atPosition(rows, position).code, code) << "position " << position;
    EXPECT_EQ(atPosition(rows, 1).unit, "kcal");
}

TEST(NutrientTable, AmountsPerBarFollowTheBarLayouts) {
    const auto rows = nutrientRows();
    ASSERT_EQ(rows.size(), 65u);
    // Bars of 2 g, bars of 4 g, and the rows the graphs scale by a fixed factor.
    const std::map<int, double> perBar{
        {2, 2},  {3, 2},  {4, 2},  {5, 2},   {10, 2},  {11, 2},   {12, 2}, {21, 2},   {9, 4},
        {13, 4}, {16, 4}, {6, 30}, {7, 240}, {8, 350}, {17, 500}, {18, 6}, {19, 100}, {20, 1.8}};
    for (const auto& [position, amount] : perBar) {
        const auto& row = atPosition(rows, position);
        // Stops the test on a null amount, because the next line dereferences the optional.
        ASSERT_TRUE(row.valBar) << "position " << position;
        EXPECT_NEAR(*row.valBar, amount, 1e-6) << "position " << position;
    }
    for (const int gramPosition : {2, 3, 4, 5, 9, 16, 21})
        EXPECT_EQ(atPosition(rows, gramPosition).unit, "g") << gramPosition;
}

TEST(NutrientTable, FourBarRowsAreExactlyTheMacronutrients) {
    const auto rows = nutrientRows();
    std::set<int> fourBar, nineteenBar;
    for (const auto& row : rows) {
        // A row of MyGroup 1 goes into both sets, since the second condition takes groups 1 and 2.
        // With four rows in the first set and 18 in the second, 14 rows must have MyGroup 2.
        if (row.myGroup == 1)
            fourBar.insert(row.position);
        if (row.myGroup > 0 && row.myGroup <= 2)
            nineteenBar.insert(row.position);
    }
    EXPECT_EQ(fourBar, (std::set<int>{2, 9, 16, 21}));
    EXPECT_EQ(nineteenBar.size(), 18u);
    for (const int position : nineteenBar)
        EXPECT_LE(position, 21) << "drawn rows lie within the first 22 positions";
    // Zero or less falls outside both conditions above, so the first row can be in neither set.
    EXPECT_LE(atPosition(rows, 1).myGroup, 0) << "energy is never drawn as bars";
}

TEST(NutrientTable, DrawnRowsHaveGlyphsAndTheirGroupDigit) {
    for (const auto& row : nutrientRows()) {
        const bool drawn = row.myGroup > 0 && row.myGroup <= 2;
        if (!drawn) {
            // The joined text is empty only if all four parts are, so one comparison covers them.
            EXPECT_EQ(row.code4 + row.code3 + row.code2 + row.code1, "") << row.code;
            // Drawn rows end in 0 or 1, that is MyGroup less one, so a 9 can't be taken for either
            // of their levels.
            EXPECT_EQ(row.group.back(), '9') << row.code;
            continue;
        }
        EXPECT_EQ(row.code4.size(), 1u) << row.code;
        // Only the total of the three parts is fixed: one may be empty if another is longer.
        EXPECT_EQ(row.code3.size() + row.code2.size() + row.code1.size(), 3u) << row.code;
        // The printed list's fit test reads the group's last digit against the level.
        EXPECT_EQ(row.group.back() - '0', row.myGroup - 1) << row.code;
        // Codes 203, 204 and 205 fall under this limit and must have one of the three letters. The
        // comparison works both ways: 221 shares their MyGroup but lies above 205, so none of the
        // letters may stand in its Code4.
        const bool wide = row.code <= 205;
        EXPECT_EQ(row.code4 == "F" || row.code4 == "C" || row.code4 == "P", wide) << row.code;
    }
}

TEST(NutrientTable, EveryCodeTheScreensWriteIsModelled) {
    const auto rows = nutrientRows();
    std::set<std::int64_t> modelled;
    for (const auto& row : rows)
        modelled.insert(row.code);
    // Profile targets, and the nutrients the add-food wizard writes.
    for (const int code : {204, 203, 205, 606, 645, 646, 241, 221, 601, 307,
                           306, 291, 318, 401, 301, 303, 292, 293, 208, 299})
        EXPECT_TRUE(modelled.contains(code)) << code;
}

TEST(ShippedRows, MealsAreTheSevenMealTimes) {
    auto profiles = shippedDatabase(DatabaseKind::Profiles);
    auto rs = profiles.openTable("Meals", "MealID");
    std::vector<std::string> names;
    // The counter moves with the rows, so the IDs must run from 1 without a gap and arrive in that
    // order.
    for (std::int64_t id = 1; !rs.eof(); rs.moveNext(), ++id) {
        EXPECT_EQ(rs["MealID"].toInteger(), id);
        names.push_back(rs["MealDesc"].toText());
        // The longest of the expected names, "Mid-Afternoon Snack", takes 19 of the 20 characters.
        EXPECT_LE(names.back().size(), 20u);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Breakfast", "Mid-Morning Snack", "Lunch",
                                               "Mid-Afternoon Snack", "Dinner", "Late-Night Snack",
                                               "Party/Event!"}));
}

TEST(ShippedRows, ExercisesFollowTheirBurnRule) {
    auto profiles = shippedDatabase(DatabaseKind::Profiles);
    auto rs = profiles.openRecordset("SELECT * FROM Exercises ORDER BY ExerciseName",
                                     db::RecordsetType::Snapshot);
    int withoutRule = 0;
    int withRule = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const auto name = rs["ExerciseName"].toText();
        const double base = rs["BaseCalories"].toDouble();
        const double delta = rs["Delta"].toDouble();
        // A leading asterisk marks an exercise without a burn rule, for which both figures must be
        // zero.
        if (name.starts_with("*")) {
            ++withoutRule;
            EXPECT_EQ(base, 0) << name;
            EXPECT_EQ(delta, 0) << name;
            continue;
        }
        ++withRule;
        // Both figures come from one MET value: base = delta * 89 within rounding.
        EXPECT_GT(base, 0) << name;
        // A delta rounded to two decimals is off by up to 0.005, which gives 0.445 after
        // multiplying by 89, and a base rounded to a whole number adds up to 0.5. A delta of 0.05
        // gives 4.45, so a base of 4 or 5 passes and 6 fails.
        EXPECT_NEAR(base, delta * 89, 0.005 * 89 + 0.5) << name;
    }
    // Both kinds must occur, or one branch of the loop would pass without having checked anything.
    EXPECT_GT(withoutRule, 0);
    EXPECT_GT(withRule, 0);
    EXPECT_EQ(profiles.scalar("SELECT count(*) FROM Users").toInteger(), 0);
}

TEST(ShippedRows, OneUnitRowPerMedicalStatistic) {
    auto template_ = shippedDatabase(DatabaseKind::MedCheckTemplate);
    for (const auto* statistic :
         {"Blood Pressure", "Blood Glucose", "Insulin", "Cholesterol", "CD4 T-Cell Count"}) {
        auto rs = template_.openRecordset("SELECT * FROM UOM WHERE Name = ?",
                                          db::RecordsetType::Snapshot, {statistic});
        // Ends the test if the row is missing, since the checks below read its fields.
        ASSERT_FALSE(rs.eof()) << statistic;
        EXPECT_FALSE(rs["UOM"].toTextOrEmpty().empty()) << statistic;
        EXPECT_GT(rs["Reference High"].toDouble(), rs["Reference Low"].toDouble()) << statistic;
        EXPECT_GT(rs["ScaleMax"].toDouble(), rs["ScaleMin"].toDouble()) << statistic;
        EXPECT_GT(rs["Delta"].toDouble(), 0) << statistic;
        // The statistic's name is also the name of a table in the template, so renaming one
        // without the other fails here.
        EXPECT_TRUE(template_.tableExists(statistic)) << statistic;
        // Stepping past the first match must reach the end, which rules out a second unit row for
        // the same name.
        rs.moveNext();
        EXPECT_TRUE(rs.eof()) << statistic;
    }
    // With one row found for each of the five names, a total of five leaves no room for another
    // statistic.
    EXPECT_EQ(template_.scalar("SELECT count(*) FROM UOM").toInteger(), 5);
}

TEST(ShippedRows, TextOperatorsCoverTheFinderCodes) {
    auto food = shippedDatabase(DatabaseKind::Food);
    // There is no ORDER BY here, so qryTextOpers itself has to deliver its rows in the order of
    // OperID.
    auto rs = food.openRecordset("SELECT * FROM qryTextOpers", db::RecordsetType::Snapshot);
    std::vector<std::int64_t> ids;
    for (; !rs.eof(); rs.moveNext()) {
        ids.push_back(rs["OperID"].toInteger());
        EXPECT_FALSE(rs["Operator"].toTextOrEmpty().empty());
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST(ShippedRows, RecipesShipEmpty) {
    // No shipped rows are listed for this kind, but the schema must still make the Recipe table,
    // or the count below could not run.
    EXPECT_TRUE(shippedTables(DatabaseKind::Recipes).empty());
    auto recipes = shippedDatabase(DatabaseKind::Recipes);
    EXPECT_EQ(recipes.scalar("SELECT count(*) FROM Recipe").toInteger(), 0);
}

}  // namespace
}  // namespace tavora::schema
