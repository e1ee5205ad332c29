// Speed-recording on the intake screen: the food box lists the profile's
// meal plans, and Record Now records the chosen plan into the day.

#include "intake/frm_food.h"
#include "intake/meal_plan_routines.h"
#include "intake/rec_view.h"
#include "nutrients/day_totals.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {
constexpr const char* kNoPlan =
    "No meal plan. You must have a meal plan recorded to use the speed-record feature.";
}

void frmFood::cmdSpeedRecord_Click() {
    // From here on cmdSave_Click records the chosen plan instead of a food. The controls below,
    // which describe a single food, are disabled for that reason.
    finder.state.mSpeedRecord = true;
    for (ui::Control* control : std::initializer_list<ui::Control*>{
             &finder.Label1, finder.txtServings, &cboMealTime, &finder.lblCaloriesBox,
             &finder.lblGramsBox, &cmdGI, &finder.comboChooseRate})
        control->setEnabled(false);
    cmdSave.setEnabled(true);
    auto& box = finder.cboFoodName;
    box.clear();
    shell::gProfilesDb.forEachRow(
        "SELECT MealPlanName, MealPlanNumber FROM UserMealPlanIndex WHERE UserID = ? "
        "ORDER BY rowid",
        {shell::gUserID}, [&box](const db::RowView& row) {
            // A plan without a name is listed as an empty entry, so that its number can still be
            // chosen.
            box.addItem(row.isNull(0) ? "" : row.text(0));
            box.setItemData(box.newIndex(), row.integer(1));
        });
    if (box.listCount() == 0) {
        // The notice takes the place of a plan with number 0, so the list has an entry to select
        // below even when the profile has no plans.
        box.addItem(kNoPlan);
        box.setItemData(0, 0);
    }
    box.setListIndex(0);
}

void frmFood::speedRecordChosenPlan() {
    const auto& box = finder.cboFoodName;
    const int index = box.listIndex();
    // No selection gives 0, the same number as the notice entry.
    shell::gMealPlanNumber = index < 0 ? 0 : static_cast<std::int32_t>(box.itemData(index));
    Module6::subSpeedRecordMealPlan(shell::gMealPlanNumber);
    // The recorder comes last because it draws the bars computed just before it; an exception in
    // one call skips the rest of this step.
    shell::runTrappedStep(
        [this] {
            nutrients::StandardLib::SubGetTodays2();
            RecView::subShowRecView(*this);
            nutrients::StandardLib::subCalcBars2();
            subRefreshRecorder();
        },
        "cmdSave", "frmFood");
    raiseProgressWindow();
}

}  // namespace tavora::intake
