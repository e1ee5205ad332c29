#pragma once

#include <cstdint>

// The meal plans' life cycle and their meeting with the intake log: plans
// deleted whole or row by row, a plan recorded into the tracker's day and a
// day copied into a new plan.  Each change runs in one transaction: a
// failure is reported and writes nothing.
namespace tavora::intake {
class frmFood;

// MealPlan::subDeleteMealPlan with its failure reported ("Nothing was
// written."); true when the plan was deleted.
bool deleteMealPlanOrSay(std::int32_t planNumber);
}  // namespace tavora::intake

namespace tavora::intake::MealPlan {

// Deletes the plan's header and all its rows; deleting the open plan closes
// it (gMealPlanNumber 0, gMealPlanName empty).  Failures reach the caller.
void subDeleteMealPlan(std::int32_t planNumber);

// Deletes the rows selected in the plan grid, then recomputes and redraws
// the plan (a failed delete changes nothing).
void subDeleteSelectedMPItems(frmFood& screen);

}  // namespace tavora::intake::MealPlan

namespace tavora::intake::Module6 {

// Records every row of plan `planNumber` into gRecordDate as intake rows of
// gUserID and confirms with "Recorded Successfully"; 0 does nothing.  True
// when the rows were written.
bool subSpeedRecordMealPlan(std::int32_t planNumber);

// Asks a name and copies gRecordDate's intake rows into a new plan of the
// profile; the open plan stays open.
void subCopyIntakeToMealPlan();

}  // namespace tavora::intake::Module6
