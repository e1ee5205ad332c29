/*
 * Deletes meal plans and moves foods between a plan and the intake log. Rows travel as
 * RecordedFood: a query lists its columns in the order readFood expects, the rows are collected in
 * a vector, and addIntakeRow or addPlanRow writes them inside inOneTransaction. That wrapper turns
 * an exception into a message and a false result, while subDeleteMealPlan lets its exceptions out.
 * The user, the day and the open plan come from the shared state in shell.
 */
#include "intake/meal_plan_routines.h"

#include <functional>
#include <optional>

#include <string>
#include <vector>

#include "intake/frm_food.h"
#include "intake/intake_rows.h"
#include "intake/meal_plan_totals.h"
#include "intake/rec_view.h"
#include "intake/recording_error.h"
#include "nutrients/food_nutrients.h"
#include "platform/basic/clock.h"
#include "platform/basic/error.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {

// Text of a column, with SQL NULL kept as a null Variant so that it is not mistaken for an empty
// text.
basic::Variant column(const db::RowView& row, int index) {
    if (row.isNull(index))
        return {};
    return row.text(index);
}

basic::Variant number(const db::RowView& row, int index) {
    if (row.isNull(index))
        return {};
    return row.real(index);
}

std::optional<double> optionalNumber(const db::RowView& row, int index) {
    if (row.isNull(index))
        return std::nullopt;
    return row.real(index);
}

// A food row read from a query whose columns are, in order: MealID, meal
// name, Calories, grams, FoodCode, Servings, serving size, food name, Fat,
// Carb., Protein and Alcohol grams.
RecordedFood readFood(const db::RowView& row) {
    RecordedFood food;
    food.mealId = row.isNull(0) ? 0 : static_cast<int>(row.integer(0));
    food.mealDesc = column(row, 1);
    food.calories = number(row, 2);
    food.grams = number(row, 3);
    food.foodCode = number(row, 4);
    food.servings = row.isNull(5) ? 0 : row.real(5);
    food.servingSize = column(row, 6);
    food.name = column(row, 7);
    // The query gives fat, carbohydrate, protein and alcohol in columns 8 to 11, but PortionMacros
    // starts with protein, hence 10, 8, 9, 11.
    food.macros = {optionalNumber(row, 10), optionalNumber(row, 8), optionalNumber(row, 9),
                   optionalNumber(row, 11)};
    return food;
}

// Runs `body` in one transaction of the user database; a failure is
// reported and leaves nothing written.
bool inOneTransaction(const std::function<void()>& body) {
    try {
        // If body throws, commit is never reached, and leaving the try block drops tx before the
        // error is shown.
        auto tx = shell::gProfilesDb.transaction();
        body();
        tx.commit();
        return true;
    } catch (const std::exception&) {
        showRecordingError(shell::currentError());
        return false;
    }
}

// The meal's name for a plan row: the Meals name of its MealID, padded as
// the meal-name table holds it, or the row's own name when the table has
// none for it (a MealID outside 1 to 8).
basic::Variant mealName(int mealId, const basic::Variant& ownName) {
    // MealID counts from 1 and gMealDesc from 0, so meal 3 reads entry 2; the range test comes
    // first because it guards the index.
    if (mealId < 1 || mealId > static_cast<int>(shell::gMealDesc.size()) ||
        shell::gMealDesc[static_cast<std::size_t>(mealId - 1)].empty())
        return ownName;
    return shell::gMealDesc[static_cast<std::size_t>(mealId - 1)];
}

}  // namespace

bool deleteMealPlanOrSay(std::int32_t planNumber) {
    return inOneTransaction([planNumber] { MealPlan::subDeleteMealPlan(planNumber); });
}

namespace MealPlan {

void subDeleteMealPlan(std::int32_t planNumber) {
    // Through deleteMealPlanOrSay this runs inside a transaction that is already open, so
    // transaction() has to allow nesting.
    auto tx = shell::gProfilesDb.transaction();
    shell::gProfilesDb.execute("DELETE FROM UserMealPlanIndex WHERE MealPlanNumber = ?",
                               {planNumber});
    shell::gProfilesDb.execute("DELETE FROM UserMealPlan WHERE MealPlanNumber = ?", {planNumber});
    tx.commit();
    // Cleared after the commit, so a delete that fails here leaves the plan open.
    if (shell::gMealPlanNumber == planNumber) {
        shell::gMealPlanNumber = 0;
        shell::gMealPlanName.clear();
    }
}

void subDeleteSelectedMPItems(frmFood& screen) {
    if (!deleteSelectedGridRows(screen.grdMealPlan, screen.datMealPlan))
        return;
    // The order matters: the totals are summed anew, the bars are computed from them, and only
    // then is the screen refreshed.
    MealPlan::subGetMealPlan();
    MealPlan::subCalcMPBars();
    screen.subRefreshRecorder();
    RecView::subShowRecView(screen);
}

}  // namespace MealPlan

namespace Module6 {

bool subSpeedRecordMealPlan(std::int32_t planNumber) {
    if (planNumber == 0)
        return false;
    const bool written = inOneTransaction([planNumber] {
        // All rows are read before the first is written, so no insert runs while the query is
        // still being stepped.
        std::vector<RecordedFood> foods;
        shell::gProfilesDb.forEachRow(
            "SELECT MealID, MealDesc, Calories, Weight_gm, FoodCode, Servings, Serving_sz, "
            "FoodName, FatGrams, CarbGrams, ProteinGrams, AlcoholGrams FROM UserMealPlan "
            "WHERE MealPlanNumber = ? ORDER BY rowid",
            {planNumber}, [&foods](const db::RowView& row) {
                RecordedFood food = readFood(row);
                food.mealDesc = mealName(food.mealId, food.mealDesc);
                foods.push_back(std::move(food));
            });
        for (const auto& food : foods)
            addIntakeRow(shell::gUserID, shell::gRecordDate.date, food);
    });
    if (written)
        ui::msgBox(
            "Your complete selected meal, snack or menu item has been speed-recorded to the "
            "Intake Tracker",
            ui::Buttons::OK, ui::Icon::None, "Recorded Successfully");
    return written;
}

void subCopyIntakeToMealPlan() {
    std::vector<RecordedFood> foods;
    shell::gProfilesDb.forEachRow(
        "SELECT MealID, MealDesc, Calories, Grams, FoodCode, Servings, \"Serving Size\", Notes, "
        "FatGrams, CarbGrams, ProteinGrams, AlcoholGrams FROM UserRecorder "
        "WHERE UserID = ? AND ConDate = ? ORDER BY rowid",
        {shell::gUserID, shell::gRecordDate.date},
        [&foods](const db::RowView& row) { foods.push_back(readFood(row)); });
    if (foods.empty()) {
        ui::msgBox("No Foods to copy to meal plan", ui::Buttons::OK, ui::Icon::Information,
                   "Copy to Meal Plan");
        return;
    }
    // Cancelling gives no value, which value_or turns into the same empty name as a blank entry;
    // both are refused below before anything is written.
    const std::string name =
        ui::inputBox("Enter a name for this Meal Plan", "Copy To Meal Plan").value_or("");
    if (name.empty()) {
        ui::msgBox("Not a Valid Meal Plan Name", ui::Buttons::OK);
        return;
    }
    for (auto& food : foods) {
        // Without a code there is nothing to look up, and foodDesc stays null; the food is still
        // copied.
        if (food.foodCode.isNull())
            continue;
        const auto code = static_cast<std::int32_t>(food.foodCode.toDouble());
        food.foodDesc = nutrients::databaseOfFood(code).scalar(
            nutrients::isUserFood(code) ? "SELECT FoodDesc FROM NewFoodDes WHERE FoodCode = ?"
                                        : "SELECT FoodDesc FROM HopDes WHERE FoodCode = ?",
            {code});
    }
    inOneTransaction([&] {
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlanIndex (UserID, RecDate, MealPlanName) VALUES (?, ?, ?)",
            {shell::gUserID, basic::today(), name});
        // The header's row id becomes the plan number of every food row; it is read before
        // addPlanRow inserts rows with ids of their own.
        const auto plan = static_cast<std::int32_t>(shell::gProfilesDb.lastInsertRowId());
        for (const auto& food : foods)
            addPlanRow(plan, shell::gUserID, food);
    });
}

}  // namespace Module6

}  // namespace tavora::intake
