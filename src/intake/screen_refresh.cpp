/*
 * Brings the intake screen up to date in a fixed order, totals before the bars made from them,
 * then grid and recorder; an exception skips the steps after it.
 */
#include "intake/screen_refresh.h"

#include "intake/frm_food.h"
#include "intake/meal_plan_totals.h"
#include "intake/rec_view.h"
#include "nutrients/day_totals.h"

namespace tavora::intake {

void refreshDay(frmFood& screen) {
    nutrients::StandardLib::SubGetTodays2();
    nutrients::StandardLib::subCalcBars2();
    RecView::subShowRecView(screen);
    screen.subRefreshRecorder();
}

void refreshPlan(frmFood& screen) {
    MealPlan::subGetMealPlan();
    MealPlan::subCalcMPBars();
    RecView::subShowRecView(screen);
    screen.subRefreshRecorder();
}

}  // namespace tavora::intake
