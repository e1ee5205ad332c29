/*
 * Records one food into the intake log from a typed food code, portion, date and meal. The code
 * decides which database is searched, the single row found is scaled by the portion into a
 * RecordedFood, and that goes to addIntakeRow for the current user. The intake screen supplies the
 * starting date and is moved to the chosen one before the row is added. Its refresh runs only
 * after the row has been stored, and then the dialog unloads.
 */
#include "intake/frm_manual_drop.h"

#include <cmath>
#include <vector>

#include "intake/dialog_look.h"
#include "intake/frm_food.h"
#include "intake/intake_rows.h"
#include "intake/intake_tables.h"
#include "intake/number_entry.h"
#include "intake/recording_error.h"
#include "intake/screen_refresh.h"
#include "nutrients/food_nutrients.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {

constexpr int kManualDropHelpTopic = 41;
// A zero-based position in kMeals and Option1; the MealID of the same meal is one higher.
constexpr int kLunch = 2;
constexpr const char* kMeals[] = {"Breakfast", "Mid Morning Snack", "Lunch", "Mid Afternoon Snack",
                                  "Dinner",    "Late Night Snack"};

// The food row a code names.
struct FoodRow {
    // A null Variant stands for a null database column, so a missing figure stays distinct from 0.
    basic::Variant name, servingSize, calories, grams;
};

// Looks in NewFoodDes of the profiles database for a user food and in HopDes of the food database
// otherwise. It returns every matching row, so that the caller can tell an unknown code (no rows)
// from a duplicated one (several).
std::vector<FoodRow> foodsOfCode(double code, bool userFood) {
    std::vector<FoodRow> rows;
    (userFood ? shell::gProfilesDb : shell::gFoodDb)
        .forEachRow(
            userFood ? "SELECT FoodName, Serving_sz, Calories, Weight_gm FROM "
                       "NewFoodDes WHERE FoodCode = ?"
                     : "SELECT FoodName, Serving_sz, Calories, Weight_gm FROM "
                       "HopDes WHERE FoodCode = ?",
            {code}, [&rows](const db::RowView& row) {
                const auto at = [&row](int column) {
                    return row.isNull(column) ? basic::Variant() : basic::Variant(row.text(column));
                };
                rows.push_back({at(0), at(1), row.isNull(2) ? basic::Variant() : row.real(2),
                                row.isNull(3) ? basic::Variant() : row.real(3)});
            });
    return rows;
}

// Returns the intake screen already loaded, or loads it first, so callers have a screen to work on
// even when the dialog was opened without one.
frmFood& intakeScreen() {
    if (auto* screen = loadedIntakeScreen())
        return *screen;
    return dynamic_cast<frmFood&>(shell::screens().load("frmFood"));
}

}  // namespace

frmManualDrop::frmManualDrop() : Form("frmManualDrop", ui::FormKind::Dialog) {
    paintIntakeDialog(*this, "Food Number Entry", 5880, 1920, Picture1);
    Label1.setCaption("Food Code Number");
    Label1.move(120, 120, 1455, 255);
    txtFoodCode.setText("52");
    txtFoodCode.setToolTipText("Enter the food code of the item you would like to record.");
    txtFoodCode.move(120, 375, 1335, 315);
    lblPortion.setCaption("Portion");
    lblPortion.move(1680, 120, 735, 255);
    txtServings.setToolTipText("Enter the portion of this item you consumed.");
    txtServings.move(1680, 375, 735, 315);
    Label2.setCaption("Date Consumed");
    Label2.move(2520, 120, 1575, 255);
    SSDateCombo1.setToolTipText("Select the date on which you consumed this item.");
    SSDateCombo1.move(2520, 375, 1575, 315);
    for (auto* label : {&Label1, &lblPortion, &Label2})
        label->setBackColor(kDialogBlue);
    SSPanel1.move(120, 795, 3975, 975);
    SSPanel1.setBackColor(kDialogBlue);
    // Fills two columns row by row: option 3 gets left 60 + 1 * 1980 = 2040 and top 60 + 1 * 300 =
    // 360. The index given to add() is what chosenMeal later returns.
    for (int i = 0; i < 6; ++i) {
        auto& option = Option1.add(i);
        option.setCaption(kMeals[i]);
        option.setBackColor(kDialogBlue);
        option.move(60 + (i % 2) * 1980, 60 + (i / 2) * 300, 1935, 255);
    }
    Picture1.move(4200, 0, 1680, 1920);
    makePictureButton(Command1, "OK.png",
                      "Click here to save this food and return to the previous screen.");
    Command1.move(120, 60, 1440, 450);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(120, 570, 1080, 315);
    makePictureButton(cmdHelp, "NavHelp.png",
                      "Click here for help on recording foods by their food code number.");
    cmdHelp.move(1200, 570, 360, 315);
    makePictureButton(Command2, "Cancel.png",
                      "Click here to return to the previous screen without recording.");
    Command2.move(120, 945, 1440, 450);

    onLoad = [this] { Form_Load(); };
    keepNumbersOnly(txtFoodCode, "52");
    keepNumbersOnly(txtServings, "1");
    Command1.onClick = [this] { Command1_Click(); };
    Command2.setCancel(true);
    Command2.onClick = [this] { Command2_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
    cmdHelp.onClick = [this] { cmdMoreInfo_Click(); };
}

// Puts the entries back to their defaults at each load and takes the date from the intake screen,
// which intakeScreen() loads if need be.
void frmManualDrop::Form_Load() {
    txtFoodCode.setText("52");
    txtServings.setText("1");
    Option1[kLunch].setValue(true);
    SSDateCombo1.setDate(intakeScreen().dtRecordDate.date());
}

int frmManualDrop::chosenMeal() const {
    for (int i = 0; i < 6; ++i)
        if (Option1[i].value())
            return i;
    return kLunch;
}

// Looks up, builds and stores the food inside one try block, so a failure at any of these steps
// shows the recording error and leaves the dialog open. Only the path that gets past the block
// clears the boxes and unloads.
void frmManualDrop::Command1_Click() {
    try {
        const double code = basic::val(txtFoodCode.text());
        // Both ends of the user codes count as user foods, as in every other lookup.
        const bool userFood =
            code >= nutrients::kFirstUserFoodCode && code <= nutrients::kLastUserFoodCode;
        const auto foods = foodsOfCode(code, userFood);
        // Exactly one row is needed, since the name, serving size and figures are all taken from
        // it. No row and several rows give different messages, and both return before anything is
        // stored or the intake screen's date is touched.
        if (foods.size() != 1) {
            ui::msgBox(
                foods.empty() ? "Food not found in Register" : "Unknown error in Register database",
                ui::Buttons::OK);
            return;
        }
        const FoodRow& row = foods.front();
        const double servings = basic::val(txtServings.text());
        // The macro and rating lookups take a whole number, while the food itself keeps the code
        // as the double that was read.
        const auto foodCode = static_cast<std::int32_t>(basic::roundHalfEven(code));
        RecordedFood food;
        // Option positions start at 0 and meal ids at 1: Lunch is position 2 and is stored as 3,
        // and the description is then read for that id.
        food.mealId = chosenMeal() + 1;
        food.mealDesc =
            shell::gProfilesDb.scalar("SELECT MealDesc FROM Meals WHERE MealID = ?", {food.mealId});
        food.foodCode = code;
        food.servings = servings;
        food.macros = portionMacros(foodCode, userFood, servings);
        food.rating = readUserRate(shell::gUserID, foodCode).value_or("Not Rated");
        food.servingSize = row.servingSize;
        food.name = row.name;
        // Calories are rounded to a whole number and grams are not: 155 calories and 50.5 grams at
        // a portion of 1.5 become 233 (from 232.5) and 75.75. A null figure stays null instead of
        // turning into 0.
        food.calories = row.calories.isNull()
                            ? basic::Variant()
                            : basic::Variant(std::round(row.calories.toDouble() * servings));
        food.grams =
            row.grams.isNull() ? basic::Variant() : basic::Variant(row.grams.toDouble() * servings);
        intakeScreen().dtRecordDate.setDate(SSDateCombo1.date());
        addIntakeRow(shell::gUserID, SSDateCombo1.date(), food);
    } catch (const std::exception&) {
        showRecordingError(shell::currentError());
        return;
    }
    // The row is stored by now, so the refresh stands outside the try block; trouble in it must
    // not be reported as a failed recording.
    shell::runTrappedStep([] { refreshDay(intakeScreen()); }, "frmManualDrop", "frmManualDrop");
    txtFoodCode.setText("");
    txtServings.setText("");
    unload();
}

void frmManualDrop::Command2_Click() {
    unload();
}

void frmManualDrop::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kManualDropHelpTopic);
}

}  // namespace tavora::intake
