/*
 * Checks how user foods are stored, loaded, replaced and removed, and that a refused or failed
 * operation changes nothing. A UserFoodEntry holds the wizard's boxes as text; Save_Food turns it
 * into one NewFoodDes row and its NewFoodNutr rows, and readUserFood turns those back into text.
 * Add_Recipe_to_NewFoods builds a food from a recipe and the totals in gNutrBars, so these are set
 * first. The tests share the global profile and recipe databases, compare snapshots around calls
 * that must change nothing, and announce expected messages to the host beforehand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "fooddb/user_food_store.h"
#include "fooddb/user_food_tables.h"
#include "fooddb_fixture.h"
#include "platform/db/fault_injection.h"
#include "shell/nutrient_table.h"

namespace tavora::fooddb {
namespace {

using testsupport::food::kFruitSaladRecipe;
using testsupport::food::kOatCookie;
using testsupport::food::kProteinShake;

// Helpers for building an entry and reading single values back from the databases, so that the
// tests check stored rows and not only return values.
class UserFoodStoreTest : public testing::FoodDbTest {
  protected:
    // A label's entries: 13 g fat, 480 mg sodium, 5 g protein and the rest 0.
    static UserFoodEntry granolaBar() {
        UserFoodEntry entry;
        entry.FoodName = "Granola Bar";
        entry.Serving_Sz = "1 bar";
        entry.Weight_gm = "40";
        entry.Serving_Container = "6";
        entry.Calories = "190";
        entry.Calories_Fat = "117";
        // Boxes hold text and start out empty, so the arrays are filled with "0" before single
        // boxes are set.
        entry.GmVal.fill("0");
        entry.DVal.fill("0");
        entry.GmVal2.fill("0");
        entry.DVal2.fill("0");
        // The index decides the nutrient: GmVal[0] is stored under code 204, GmVal[5] under 307,
        // GmVal[12] under 203 and GmVal2[1] under 401. DVal and DVal2 hold the percents for the
        // same positions.
        entry.GmVal[0] = "13";
        entry.DVal[0] = "20";
        entry.GmVal[5] = "480";
        entry.DVal[5] = "20";
        entry.GmVal[12] = "5";
        entry.DVal2[1] = "10";
        entry.GmVal2[1] = "6";
        return entry;
    }
    basic::Variant nutrient(std::int32_t code, std::int32_t nutrCode,
                            const char* field = "NutrVal") {
        // The column name is joined into the SQL because a parameter can stand only for a value.
        // The result is null when there is no such row and also when the field itself is null.
        return shell::gProfilesDb.scalar(
            std::string("SELECT ") + field +
                " FROM NewFoodNutr WHERE FoodCode = ? AND NutrCode = ?",
            {code, nutrCode});
    }
    basic::Variant foodField(std::int32_t code, const std::string& field) {
        return shell::gProfilesDb.scalar("SELECT " + field + " FROM NewFoodDes WHERE FoodCode = ?",
                                         {code});
    }
    void setHelping(std::initializer_list<std::pair<std::int32_t, double>> totals) {
        // All totals are cleared first so that none carries over from an earlier case.
        for (auto& record : shell::gNutrBars)
            record.Total = 0;
        for (const auto& [nutrCode, total] : totals) {
            const auto record = shell::StandardLib::FindNutrient(nutrCode);
            // A result of 0 or less means the code was not found and must not be used as an index.
            // ASSERT leaves only this helper; the calling test goes on.
            ASSERT_GT(record, 0) << nutrCode;
            shell::gNutrBars[record].Total = total;
        }
    }
    std::int32_t recipeId(const std::string& name) {
        const auto id =
            shell::gRecipesDb.scalar("SELECT RecipeID FROM Recipe WHERE RecipeName = ?", {name});
        // 0 stands for no such recipe, which lets the tests check for presence with a plain
        // comparison.
        return id.isNull() ? 0 : static_cast<std::int32_t>(id.toInteger());
    }
};

TEST_F(UserFoodStoreTest, TheNextCodeIsOneAboveTheLargestHiddenFoodsIncluded) {
    struct Case {
        const char* name;
        const char* setUp;
        std::int32_t expected;  // 0: error 9011
    };
    // An empty table gives 100001, and the fixture's foods end at 100003. 1000000 is the last code
    // given out: a largest code of 999999 still leads to it, while 1000000 itself leaves none.
    const Case cases[] = {
        {"empty table", "DELETE FROM NewFoodDes", 100001},
        {"fixture foods", "", 100004},
        {"largest hidden", "INSERT INTO NewFoodDes (FoodCode, Deleted) VALUES (100500, '1')",
         100501},
        {"largest 999999", "INSERT INTO NewFoodDes (FoodCode) VALUES (999999)", 1000000},
        {"largest 1000000", "INSERT INTO NewFoodDes (FoodCode) VALUES (1000000)", 0},
    };
    for (const auto& c : cases) {
        // Never committed, so the changes of one case are rolled back at the end of the loop body.
        // The second case relies on this: it gets 100004 although the first emptied the table.
        auto transaction = shell::gProfilesDb.transaction();
        if (*c.setUp)
            shell::gProfilesDb.execute(c.setUp);
        if (c.expected == 0) {
            try {
                basAdd_Food::f_NextFoodCode(shell::gProfilesDb);
                // Reached only if no error was thrown.
                ADD_FAILURE() << c.name;
            } catch (const basic::Error& error) {
                EXPECT_EQ(error.number(), 9011) << c.name;
                EXPECT_EQ(error.description(), "No FoodCodes available");
            }
        } else {
            EXPECT_EQ(basAdd_Food::f_NextFoodCode(shell::gProfilesDb), c.expected) << c.name;
        }
    }
    // The same exhaustion seen through Save_Food, which catches the error, shows a message and
    // returns 0. The snapshot is taken after this insert, so it already holds the row.
    shell::gProfilesDb.execute("INSERT INTO NewFoodDes (FoodCode) VALUES (1000000)");
    const auto before = snapshot();
    host.expectMessageStartingWith("Err:");
    auto entry = granolaBar();
    EXPECT_EQ(basAdd_Food::Save_Food(entry), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UserFoodStoreTest, ANewFoodStoresItsRowAndTheNutrientsOfItsBoxes) {
    auto entry = granolaBar();
    const auto code = basAdd_Food::Save_Food(entry);
    ASSERT_EQ(code, 100004);
    // The new code is written back into the entry, which is what makes a later save of the same
    // entry an update.
    EXPECT_EQ(entry.FoodCode, "100004");
    EXPECT_EQ(foodField(code, "FoodName").toText(), "Granola Bar");
    // A food saved from the wizard gets source code 10; one copied from a recipe gets 11.
    EXPECT_EQ(foodField(code, "SrcCode").toInteger(), 10);
    EXPECT_EQ(foodField(code, "Deleted").toText(), "0");
    EXPECT_DOUBLE_EQ(foodField(code, "Weight_gm").toDouble(), 40);
    EXPECT_DOUBLE_EQ(foodField(code, "Serv_Container").toDouble(), 6);
    EXPECT_DOUBLE_EQ(foodField(code, "Calories").toDouble(), 190);
    // Energy, the eight always-written nutrients of page two and the five
    // of page three; no row for the optional ones at 0.
    EXPECT_EQ(userRows("NewFoodNutr", code), 1 + 8 + 5);
    struct Row {
        std::int32_t nutrCode;
        double value;
        double percent;
    };
    // Each row gives nutrient code, amount and percent of the daily value. Codes 601, 241 and 221
    // are stored even at 0, and the row count above includes them.
    for (const auto& row : {Row{208, 190, 0}, Row{204, 13, 20}, Row{307, 480, 20}, Row{203, 5, 0},
                            Row{601, 0, 0}, Row{241, 0, 0}, Row{401, 6, 10}, Row{221, 0, 0}}) {
        EXPECT_DOUBLE_EQ(nutrient(code, row.nutrCode).toDouble(), row.value) << row.nutrCode;
        EXPECT_DOUBLE_EQ(nutrient(code, row.nutrCode, "NutrDV").toDouble(), row.percent)
            << row.nutrCode;
    }
    // The five optional nutrients of page two. With the eight that are always written, they
    // account for its 13 boxes.
    for (const std::int32_t optional : {646, 645, 306, 293, 299})
        EXPECT_TRUE(nutrient(code, optional).isNull()) << optional;
}

TEST_F(UserFoodStoreTest, PercentsOfNutrientsWithoutADailyValueAreStoredAsZero) {
    auto entry = granolaBar();
    // 55 is typed as the percent so that a value wrongly passed through would show; the amount 2
    // makes the optional rows appear.
    for (const int i : {2, 3, 9, 10, 11}) {
        entry.GmVal[i] = "2";
        entry.DVal[i] = "55";
    }
    const auto code = basAdd_Food::Save_Food(entry);
    for (const std::int32_t nutrCode : {646, 645, 293, 241, 299}) {
        EXPECT_DOUBLE_EQ(nutrient(code, nutrCode).toDouble(), 2) << nutrCode;
        EXPECT_DOUBLE_EQ(nutrient(code, nutrCode, "NutrDV").toDouble(), 0) << nutrCode;
    }
}

TEST_F(UserFoodStoreTest, SavingAgainUpdatesTheSameFoodAndItsOptionalRows) {
    auto entry = granolaBar();
    entry.GmVal[6] = "200";  // potassium
    const auto code = basAdd_Food::Save_Food(entry);
    // Code 418 stands for a nutrient the wizard has no box for, added behind its back to see that
    // saving leaves it alone.
    shell::gProfilesDb.execute(
        "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal) VALUES (?, 418, 2.5)", {code});
    entry.GmVal[6] = "0";
    entry.FoodName = "Granola Bar, crunchy";
    // The entry carries its code from the first save, so this updates that food under its new
    // name.
    EXPECT_EQ(basAdd_Food::Save_Food(entry), code);
    // The pattern matches both the old and the new name, so a second row left behind would give 2.
    EXPECT_EQ(
        count(shell::gProfilesDb, "SELECT count(*) FROM NewFoodDes WHERE FoodName LIKE 'Granola%'"),
        1);
    EXPECT_TRUE(nutrient(code, 306).isNull()) << "an edit to 0 removes the optional row";
    EXPECT_DOUBLE_EQ(nutrient(code, 418).toDouble(), 2.5) << "rows the wizard does not show stay";
    // A value above 0 brings the removed row back.
    entry.GmVal[6] = "150";
    basAdd_Food::Save_Food(entry);
    EXPECT_DOUBLE_EQ(nutrient(code, 306).toDouble(), 150);
}

TEST_F(UserFoodStoreTest, ANewFoodWhoseNameIsTakenIsRefused) {
    // Hidden foods keep their names reserved, so one fixture food is hidden before its name is
    // tried.
    shell::gProfilesDb.execute("UPDATE NewFoodDes SET Deleted = '1' WHERE FoodCode = ?",
                               {kProteinShake});
    // The first name differs from the stored one only in case and must still count as taken.
    for (const char* name : {"grandma's oat cookie", "Protein Shake Mix"}) {
        const auto before = snapshot();
        host.expectMessage(
            "A food with this name already exists. To save this food, go back to the first "
            "screen and give it a different name.");
        auto entry = granolaBar();
        entry.FoodName = name;
        EXPECT_EQ(basAdd_Food::Save_Food(entry), 0) << name;
        host.verify();
        EXPECT_EQ(host.messages().back().box.title, "Name Already Exists");
        EXPECT_EQ(snapshot(), before) << name;
    }
}

TEST_F(UserFoodStoreTest, EmptyWeightAndServingsAreNullAndTextThatIsNoNumberStoresNothing) {
    struct Case {
        const char* weight;
        const char* servings;
        const char* refusedBox;  // nullptr: stored
    };
    // Surrounding blanks are accepted, so " 28.5 " is stored as 28.5. A number followed by words
    // is refused, and the message must name the box.
    const Case cases[] = {
        {"", "", nullptr},
        {" 28.5 ", "", nullptr},
        {"2 cups", "", "grams/mL"},
        {"40", "about 6", "Servings/Container"},
    };
    for (const auto& c : cases) {
        auto entry = granolaBar();
        // The weight and servings texts make each name different, for example "Bar 2 cups", so
        // that the check for taken names does not refuse a case for the wrong reason.
        entry.FoodName = std::string("Bar ") + c.weight + c.servings;
        entry.Weight_gm = c.weight;
        entry.Serving_Container = c.servings;
        const auto before = snapshot();
        if (c.refusedBox) {
            host.expectMessageStartingWith("Err:");
            EXPECT_EQ(basAdd_Food::Save_Food(entry), 0) << c.weight;
            host.verify();
            EXPECT_NE(host.messages().back().box.text.find(c.refusedBox), std::string::npos);
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        const auto code = basAdd_Food::Save_Food(entry);
        ASSERT_GT(code, 0);
        const auto weight = foodField(code, "Weight_gm");
        // The one stored case with a weight is 28.5, so the value is fixed here. Both stored cases
        // leave the servings empty.
        if (*c.weight)
            EXPECT_DOUBLE_EQ(weight.toDouble(), 28.5);
        else
            EXPECT_TRUE(weight.isNull());
        EXPECT_TRUE(foodField(code, "Serv_Container").isNull());
    }
}

TEST_F(UserFoodStoreTest, EditingALoadedRecipeFoodRenamesItsRecipe) {
    // Loading also sets gLoadedFoodName, shared state that outlasts the call and still names the
    // food when a later save runs.
    const auto loaded = basAdd_Food::readUserFood(kFruitSaladRecipe);
    EXPECT_EQ(basAdd_Food::gLoadedFoodName, "Fruit Salad");
    auto entry = loaded;
    entry.FoodName = "Mom's Fruit Salad";
    EXPECT_EQ(basAdd_Food::Save_Food(entry), kFruitSaladRecipe);
    EXPECT_GT(recipeId("Mom's Fruit Salad"), 0);
    EXPECT_EQ(recipeId("Fruit Salad"), 0);
    // Editing a recipe's food turns its source code into that of a food typed by hand.
    EXPECT_EQ(foodField(kFruitSaladRecipe, "SrcCode").toInteger(), 10);

    // With the recipe food loaded once more, a new food renames no recipe,
    // neither when it is first stored nor when the wizard stores it again
    // (Make Label, then Save and Exit).
    basAdd_Food::readUserFood(kFruitSaladRecipe);
    auto newFood = granolaBar();
    newFood.FoodName = "Trail Mix";
    // This is the serving text recipe foods carry, so it must not be enough to make a new food
    // rename a recipe.
    newFood.Serving_Sz = "Recipe Helping";
    // The first save stores a new food and gives the entry its code, so the second takes the path
    // of an edit. Neither may touch the recipe that was loaded before.
    for (int save = 1; save <= 2; ++save) {
        ASSERT_GT(basAdd_Food::Save_Food(newFood), 0);
        EXPECT_GT(recipeId("Mom's Fruit Salad"), 0) << "save " << save;
        EXPECT_EQ(recipeId("Trail Mix"), 0) << "save " << save;
    }
}

TEST_F(UserFoodStoreTest, EditingACodeNoLongerStoredMakesANewFoodUnderIt) {
    auto entry = basAdd_Food::readUserFood(kOatCookie);
    // The row disappears between loading and saving. The save must store it again under the code
    // in the entry and not draw a new one.
    shell::gProfilesDb.execute("DELETE FROM NewFoodDes WHERE FoodCode = ?", {kOatCookie});
    EXPECT_EQ(basAdd_Food::Save_Food(entry), kOatCookie);
    EXPECT_EQ(foodField(kOatCookie, "FoodName").toText(), "Grandma's Oat Cookie");
}

TEST_F(UserFoodStoreTest, LoadingFillsEveryBoxAndZeroesThoseWithoutARow) {
    auto saved = granolaBar();
    // 1.25 is exact in binary, so the expected "1.3" also fixes that a half is rounded up;
    // rounding to even would give 1.2.
    saved.GmVal[9] = "1.25";
    const auto code = basAdd_Food::Save_Food(saved);
    const auto entry = basAdd_Food::readUserFood(code);
    EXPECT_EQ(entry.Calories, "190");
    EXPECT_EQ(entry.Weight_gm, "40");
    // Stored nutrient values come back with one decimal, so "13.0" tells a stored row from the
    // plain "0" of a missing one. Calories and weight keep their shorter form.
    EXPECT_EQ(entry.GmVal[0], "13.0");
    EXPECT_EQ(entry.DVal[0], "20.0");
    EXPECT_EQ(entry.GmVal[9], "1.3");
    EXPECT_EQ(entry.GmVal[6], "0") << "no potassium row";
    EXPECT_EQ(entry.GmVal2[1], "6.0");
    EXPECT_EQ(entry.GmVal2[5], "0");

    shell::gProfilesDb.execute("DELETE FROM NewFoodNutr WHERE FoodCode = ?", {code});
    const auto bare = basAdd_Food::readUserFood(code);
    // Positions 0 to 11 are reset in all four arrays. Position 12 is checked apart because GmVal
    // resets it and GmVal2 does not.
    for (int i = 0; i < 12; ++i) {
        for (const auto* box : {&bare.GmVal[i], &bare.DVal[i], &bare.GmVal2[i], &bare.DVal2[i]})
            EXPECT_EQ(*box, "0") << i;
    }
    EXPECT_EQ(bare.GmVal[12], "0");
    EXPECT_EQ(bare.GmVal2[12], "") << "the alcohol pair is left as it was";
    // Loading a code that is not stored throws to the caller, unlike Save_Food, which reports
    // errors itself and returns 0.
    try {
        basAdd_Food::readUserFood(555555);
        ADD_FAILURE();
    } catch (const basic::Error& error) {
        EXPECT_EQ(error.number(), 9010);
        EXPECT_EQ(error.description(), "Food Code: 555555 not found");
    }
}

// A food row whose fields were stored without a value, one field at a time:
// that box loads empty and the rest of the food loads as stored.
TEST_F(UserFoodStoreTest, AFieldWithoutAValueLoadsAsAnEmptyBox) {
    struct Case {
        const char* field;
        // A member pointer ties the column to its box, so one table serves both to empty a field
        // and to check the others.
        std::string UserFoodEntry::*box;
        const char* stored;
    };
    const Case cases[] = {
        {"FoodName", &UserFoodEntry::FoodName, "Granola Bar"},
        {"FoodDesc", &UserFoodEntry::FoodDesc, "Oat bar"},
        {"Mfg", &UserFoodEntry::Mfg, "Acme"},
        {"Serving_sz", &UserFoodEntry::Serving_Sz, "1 bar"},
        {"Weight_gm", &UserFoodEntry::Weight_gm, "40"},
        {"Serv_Container", &UserFoodEntry::Serving_Container, "6"},
        {"Calories", &UserFoodEntry::Calories, "190"},
        {"Calories_Fat", &UserFoodEntry::Calories_Fat, "117"},
        {"Ingredients", &UserFoodEntry::Ingredients, "Oats"},
    };
    auto saved = granolaBar();
    saved.FoodDesc = "Oat bar";
    saved.Mfg = "Acme";
    saved.Ingredients = "Oats";
    const auto code = basAdd_Food::Save_Food(saved);
    // Done outside the transactions below, so the nutrient without a value stays for all cases.
    shell::gProfilesDb.execute(
        "UPDATE NewFoodNutr SET NutrVal = NULL WHERE FoodCode = ? AND NutrCode = 204", {code});
    for (const auto& empty : cases) {
        // Rolled back at the end of each pass, which gives the emptied field its value back before
        // the next one is tried.
        auto transaction = shell::gProfilesDb.transaction();
        shell::gProfilesDb.execute(
            "UPDATE NewFoodDes SET " + std::string(empty.field) + " = NULL WHERE FoodCode = ?",
            {code});
        const auto entry = basAdd_Food::readUserFood(code);
        // Comparing addresses finds the case being emptied; its box must be empty and the others
        // must keep their stored text.
        for (const auto& c : cases)
            EXPECT_EQ(entry.*c.box, &c == &empty ? "" : c.stored) << empty.field << " " << c.field;
        // A nutrient without a value loads as "0", whereas a food field without one loads as empty
        // text.
        EXPECT_EQ(entry.GmVal[0], "0") << "a nutrient row without a value";
        EXPECT_EQ(entry.GmVal[5], "480.0");
    }
}

// An amount is the daily value times the percent over 100: 60 at 50 percent is 30. The way back is
// 13 / 65 * 100 = 20. A daily value of 0 gives 0 percent instead of a division by zero.
TEST_F(UserFoodStoreTest, DailyValueConversions) {
    EXPECT_DOUBLE_EQ(basAdd_Food::f_AmountFromDV(60, 50), 30);
    EXPECT_DOUBLE_EQ(basAdd_Food::f_AmountFromDV(60, 0), 0);
    EXPECT_DOUBLE_EQ(basAdd_Food::f_PercentOfDV(13, 65), 20);
    EXPECT_DOUBLE_EQ(basAdd_Food::f_PercentOfDV(12, 0), 0);
}

TEST_F(UserFoodStoreTest, RemovingAFoodClearsEveryReferenceButPastIntake) {
    auto& userDb = shell::gProfilesDb;
    // Two users refer to the food, so a removal limited to one of them would leave rows behind.
    for (const std::int32_t user : {kAnn, kBo}) {
        userDb.execute("INSERT INTO UserRecorder (UserID, FoodCode, Servings) VALUES (?, ?, 1)",
                       {user, kOatCookie});
        userDb.execute("INSERT INTO Favorites (UserID, FoodCode, FoodName) VALUES (?, ?, 'x')",
                       {user, kOatCookie});
        userDb.execute("INSERT INTO FairCompare (ProfileID, FoodCode) VALUES (?, ?)",
                       {user, kOatCookie});
    }
    userDb.execute("INSERT INTO PrintQueue (UserID, FoodCode) VALUES (?, ?)", {kAnn, kOatCookie});
    userDb.execute("INSERT INTO UserMealPlan (MealPlanNumber, FoodCode) VALUES (1, ?)",
                   {kOatCookie});
    shell::gRecipesDb.execute("INSERT INTO RecipeFood (RecipeID, FoodCode) VALUES (1, ?)",
                              {kOatCookie});

    // One call has to clear tables in two databases, since RecipeFood lives with the recipes.
    EXPECT_TRUE(basAdd_Food::Delete_Food2(kOatCookie));
    for (const char* table :
         {"NewFoodDes", "NewFoodNutr", "PrintQueue", "UserMealPlan", "FairCompare", "Favorites"})
        EXPECT_EQ(userRows(table, kOatCookie), 0) << table;
    EXPECT_EQ(count(shell::gRecipesDb, "SELECT count(*) FROM RecipeFood WHERE FoodCode = ?",
                    {kOatCookie}),
              0);
    // One entry for each of the two users remains, although the food it refers to is gone.
    EXPECT_EQ(userRows("UserRecorder", kOatCookie), 2) << "past days keep their entries";
    EXPECT_EQ(count(shell::gProfilesDb,
                    "SELECT count(*) FROM pragma_database_list WHERE name = 'recipes'"),
              0)
        << "the recipe database is attached only while the removal runs";
    EXPECT_GT(userRows("NewFoodDes", kProteinShake), 0);

    // Nothing to delete still counts as success and must leave both databases unchanged.
    const auto before = snapshot();
    EXPECT_TRUE(basAdd_Food::Delete_Food2(424242)) << "a code no table holds";
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UserFoodStoreTest, ARecipeSavedAsAFoodHoldsOneHelping) {
    struct Case {
        const char* name;
        basic::Variant servings;
        std::initializer_list<std::pair<std::int32_t, double>> helping;
        double servContainer;
        double caloriesFat;
        int nutrientRows;
    };
    // Servings of 0 or null become 1. Calories from fat are 9 per gram: 10 g gives 90, and 2.5 g
    // gives 22.5, stored as 22. Energy gets a row even without a total, so the empty helping still
    // has one, while the negative total gets none and leaves two of three.
    const Case cases[] = {
        {"four helpings, 10 g fat", 4.0, {{208, 250}, {204, 10}, {203, 6}}, 4, 90, 3},
        {"no helpings", 0.0, {{208, 80}}, 1, 0, 1},
        {"helpings empty", basic::Variant::null(), {}, 1, 0, 1},
        {"a negative total", 2.0, {{208, 100}, {204, 2.5}, {307, -4}}, 2, 22, 2},
    };
    const auto id = recipeId("Fruit Salad");
    for (const auto& c : cases) {
        // Every case uses the same recipe, so each save must replace the food left by the one
        // before; the count of 1 by name checks that.
        shell::gRecipesDb.execute("UPDATE Recipe SET Servings = ? WHERE RecipeID = ?",
                                  {c.servings, id});
        setHelping(c.helping);
        const auto code = basAdd_Food::Add_Recipe_to_NewFoods(id, 175);
        ASSERT_GT(code, 0) << c.name;
        EXPECT_EQ(count(shell::gProfilesDb,
                        "SELECT count(*) FROM NewFoodDes WHERE FoodName = 'Fruit Salad'"),
                  1)
            << c.name;
        EXPECT_EQ(foodField(code, "Serving_sz").toText(), "Recipe Helping");
        EXPECT_EQ(foodField(code, "SrcCode").toInteger(), 11);
        EXPECT_EQ(foodField(code, "Mfg").toText(), "7");
        EXPECT_DOUBLE_EQ(foodField(code, "Weight_gm").toDouble(), 175);
        EXPECT_DOUBLE_EQ(foodField(code, "Serv_Container").toDouble(), c.servContainer) << c.name;
        EXPECT_DOUBLE_EQ(foodField(code, "Calories_Fat").toDouble(), c.caloriesFat) << c.name;
        EXPECT_EQ(userRows("NewFoodNutr", code), c.nutrientRows) << c.name;
        EXPECT_FALSE(nutrient(code, 208).isNull()) << c.name;
    }
    // The fixture already held a copy of this recipe, and the first case must have removed it with
    // its nutrients.
    EXPECT_EQ(userRows("NewFoodDes", kFruitSaladRecipe), 0) << "the first copy was replaced";
    EXPECT_EQ(userRows("NewFoodNutr", kFruitSaladRecipe), 0);
}

TEST_F(UserFoodStoreTest, AFoodTypedUnderTheRecipesNameIsReplacedToo) {
    auto typed = granolaBar();
    typed.FoodName = "Tuna Bake";
    const auto typedCode = basAdd_Food::Save_Food(typed);
    // The recipe's name differs from the typed food's in case only and must still find it.
    shell::gRecipesDb.execute("INSERT INTO Recipe (RecipeName, Servings) VALUES ('tuna bake', 3)");
    setHelping({{208, 300}});
    const auto code = basAdd_Food::Add_Recipe_to_NewFoods(recipeId("tuna bake"), 200);
    // The new code is one above the replaced food's, so it was chosen while that food was still
    // stored. Removing it first would have freed typedCode to be used again.
    EXPECT_EQ(code, typedCode + 1);
    EXPECT_EQ(userRows("NewFoodDes", typedCode), 0);
    EXPECT_EQ(userRows("NewFoodNutr", typedCode), 0);
}

TEST_F(UserFoodStoreTest, ARefusedRecipeSaveKeepsTheFoodItWouldHaveReplaced) {
    // 100004 is the code the next food will get, as codes follow the largest in NewFoodDes. A
    // nutrient row already under it makes the save fail after its code is chosen.
    shell::gProfilesDb.execute(
        "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal) VALUES (100004, 208, 1)");
    const auto before = snapshot();
    host.expectMessage("Nutrient records already exist for this food.");
    setHelping({{208, 90}});
    EXPECT_EQ(basAdd_Food::Add_Recipe_to_NewFoods(recipeId("Fruit Salad"), 150), 0);
    host.verify();
    EXPECT_EQ(host.messages().back().box.title, "ADD ERROR");
    // The earlier copy of the recipe has to be back too, so its removal may not outlive the
    // refusal.
    EXPECT_EQ(snapshot(), before);

    host.expectMessageStartingWith("Err:");
    EXPECT_EQ(basAdd_Food::Add_Recipe_to_NewFoods(9999, 150), 0) << "no such recipe";
    EXPECT_EQ(snapshot(), before);
}

// Every write of the three operations, failed in turn, leaves both
// databases as they were and is reported once.
// Writes: Save_Food the recipe rename, the food row and 19 nutrient rows;
// Add_Recipe_to_NewFoods the removal of the earlier copy (7 deletes), the
// food row and 3 nutrient rows; Delete_Food2 its 7 deletes; each then the
// commit.
constexpr int kSaveWrites = 1 + 1 + 19 + 1;
// The 19 nutrient writes above are energy, the 13 boxes of page two and the five of page three.
// The 3 here are the totals the test sets with setHelping, so changing those changes this count.
constexpr int kRecipeWrites = 7 + 1 + 3 + 1;
constexpr int kDeleteWrites = 7 + 1;

TEST_F(UserFoodStoreTest, AFailedWriteAnywhereLeavesBothDatabasesAsTheyWere) {
    // References in both databases give a half-finished removal something to lose, so the
    // snapshots would show it.
    shell::gProfilesDb.execute("INSERT INTO Favorites (UserID, FoodCode) VALUES (7, ?)",
                               {kFruitSaladRecipe});
    shell::gRecipesDb.execute("INSERT INTO RecipeFood (RecipeID, FoodCode) VALUES (1, ?)",
                              {kFruitSaladRecipe});
    setHelping({{208, 120}, {204, 3}, {203, 2}});
    struct Operation {
        const char* name;
        // Must be exact: the loop fails each write up to this number, and the run after it proves
        // that no further write exists.
        int writes;  // its statements that change a database and its commit
        const char* message;
        std::function<bool()> run;  // true when it reported success
    };
    const Operation operations[] = {
        {"Save_Food (edit of a recipe food)", kSaveWrites, "Err:",
         [] {
             // The food is loaded anew on each run, so a name changed in an earlier failed run
             // does not carry over.
             auto entry = basAdd_Food::readUserFood(kFruitSaladRecipe);
             entry.FoodName = "Summer Fruit Salad";
             return basAdd_Food::Save_Food(entry) != 0;
         }},
        {"Add_Recipe_to_NewFoods", kRecipeWrites,
         "Err:", [] { return basAdd_Food::Add_Recipe_to_NewFoods(1, 150) != 0; }},
        {"Delete_Food2", kDeleteWrites, "Error 3051",
         [] { return basAdd_Food::Delete_Food2(kFruitSaladRecipe); }},
    };
    // The operations run in this order on the same data, and each ends with a successful run, so a
    // later one starts from what the earlier one stored.
    for (const auto& operation : operations) {
        // Write numbers start at 1, and the last one is the commit. This makes 22 + 12 + 8 = 42
        // failing runs.
        for (int nth = 1; nth <= operation.writes; ++nth) {
            const auto before = snapshot();
            db::ScopedWriteFault fault(nth);
            host.expectMessageStartingWith(operation.message);
            EXPECT_FALSE(operation.run()) << operation.name << " write " << nth;
            host.verify();
            // Shows that the failure came from the planned write and not from something earlier
            // that stopped the operation.
            EXPECT_TRUE(fault.fired()) << operation.name << " write " << nth;
            EXPECT_EQ(snapshot(), before) << operation.name << " write " << nth;
        }
        // Set one past the last write, the fault must not fire and the operation must succeed. A
        // statement added to an operation would trigger it here, which is the sign to raise the
        // matching constant.
        db::ScopedWriteFault beyondTheLastWrite(operation.writes + 1);
        EXPECT_TRUE(operation.run()) << operation.name;
        EXPECT_FALSE(beyondTheLastWrite.fired()) << operation.name;
    }
}

}  // namespace
}  // namespace tavora::fooddb
