#pragma once

// The open meal plan's totals and bars in gNutrBars: the plan's counterpart
// of the day's SubGetTodays2 and subCalcBars2, writing the same fields, so
// whichever ran last is what the recorder draws.
namespace tavora::intake::MealPlan {

// Totals of records 1 to 65 summed over the rows of gMealPlanNumber (none
// open: all 0), then the profile's target bars and newest profile values.
// Failures other than "no current record" show "Error # ... in
// subGetMealPlan"; the next step runs.
void subGetMealPlan();

// Whole bars and fractions of records 1 to 65 from the totals; a record
// that cannot be split shows "Error # ... in subCalcMPBars" and ends it.
void subCalcMPBars();

}  // namespace tavora::intake::MealPlan
