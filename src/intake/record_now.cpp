// Record Now of the intake screen: the picked food as an intake row of the
// day or as a row of the open meal plan, then the favourite and the refresh.

#include "intake/frm_food.h"
#include "intake/intake_rows.h"
#include "intake/number_entry.h"
#include "intake/recording_error.h"
#include "intake/screen_refresh.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora::intake {

// The pick holds only while the global food code, the chosen list entry, the text in the box and
// the code box all agree. Typing over the name after a pick makes the text differ from its entry,
// and the pick no longer counts. The index is tested first because the later terms use it.
bool frmFood::pickCompleted() const {
    const int index = finder.cboFoodName.listIndex();
    return shell::gFoodCode != 0 && index >= 0 && finder.state.mFoodRs &&
           finder.cboFoodName.itemData(index) == shell::gFoodCode &&
           finder.cboFoodName.text() == finder.cboFoodName.list(index) &&
           basic::val(finder.txtFoodCode.text()) == shell::gFoodCode;
}

std::optional<double> frmFood::portionToRecord(bool required) {
    auto& box = *finder.txtServings;
    std::optional<double> servings;
    // A failed step leaves servings empty, and the short circuit then keeps it from being read. An
    // empty box or a 0 is refused only when a portion is required, as for an intake row; a plan
    // row may carry 0.
    if (!recordingStep([&] { servings = basic::val(box.text()); }) ||
        (required && (box.text().empty() || *servings == 0))) {
        refusePortion(box);
        return std::nullopt;
    }
    return servings;
}

RecordedFood frmFood::foodInBoxes(double servings) {
    RecordedFood food;
    // The list counts from 0 and meal ids from 1, so the second entry gives 2 and no choice (-1)
    // gives 0.
    food.mealId = cboMealTime.listIndex() + 1;
    food.mealDesc = cboMealTime.text();
    food.calories = basic::val(finder.lblCaloriesBox.caption());
    food.grams = basic::val(finder.lblGramsBox.caption());
    food.foodCode = basic::val(finder.txtFoodCode.text());
    food.servings = servings;
    food.servingSize = txtServingSize.text();
    food.name = finder.cboFoodName.text();
    food.foodDesc = food.name;
    food.rating = finder.comboChooseRate.text();
    // When this step fails the error is reported and the food is still returned, with the macros a
    // new RecordedFood starts with.
    recordingStep(
        [&] { food.macros = portionMacros(shell::gFoodCode, shell::gIsNewFood, servings); });
    return food;
}

void frmFood::cmdSave_Click() {
    const bool intake = shell::gScreenMode == "FR";
    // This comes before the pick check because the food box then lists meal plans, whose item data
    // are plan numbers and not food codes.
    if (intake && finder.state.mSpeedRecord) {
        speedRecordChosenPlan();
        return;
    }
    if (!intake && shell::gMealPlanNumber < 1) {
        ui::msgBox("No Meal Plan Loaded", ui::Buttons::OK);
        return;
    }
    if (!pickCompleted()) {
        ui::msgBox("Please pick a food from the list before recording it.  Nothing was recorded.",
                   ui::Buttons::OK, ui::Icon::Exclamation);
        return;
    }
    const auto servings = portionToRecord(intake);
    if (!servings)
        return;
    const RecordedFood food = foodInBoxes(*servings);
    if (intake) {
        // Each step is guarded by itself, so the refresh and the favourite below still run when
        // the row could not be added.
        recordingStep([&] { addIntakeRow(shell::gUserID, dtRecordDate.date(), food); });
        recordingStep([&] { refreshDay(*this); });
    } else {
        recordingStep([&] { addPlanRow(shell::gMealPlanNumber, shell::gUserID, food); });
        recordingStep([&] { refreshPlan(*this); });
    }
    recordingStep([&] { addFavouriteIfNew(shell::gUserID, food); });
    recordingStep([] { raiseProgressWindow(); });
}

void raiseProgressWindow() {
    // Both tests come before load, so a progress window that is not flagged as loaded is left
    // alone here.
    if (shell::gProgressLoaded && shell::screens().has("frmProgress"))
        shell::screens().load("frmProgress").zOrder();
}

}  // namespace tavora::intake
