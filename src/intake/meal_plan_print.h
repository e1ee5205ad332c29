#pragma once

namespace tavora::intake {
class frmMPReportPrint;
}

// The printed meal plan: the open plan (gMealPlanNumber, gMealPlanName) of
// the profile as a bars report and as a text report, each one document of
// framed letter pages on the system printer, driving the print dialog's
// gauge and progress panel.  A printer failure is told once ("Unable to
// Print"), the document is cancelled and gPrintError becomes 2.
namespace tavora::intake::MealPlan {

// The bars of gNutrBars as the meal planner left them: the plan's calories
// against gTargetCal, a row of glyphs for each record with 0 < MyGroup <=
// level (1: four bars, 2: nineteen bars) against its target bars, and the
// shares of fat, carbohydrate, protein and alcohol.  A row that would reach
// the footer starts a new framed page.
void subPrintMPBars(int level, frmMPReportPrint& dialog);

// The plan's foods under their meal names in MealID order with serving size,
// servings and calories, the calorie total and the planned water and coffee
// or tea; a plan without foods is refused with "No Records Found Matching
// Criteria" and prints nothing.
void subPrintMPText(frmMPReportPrint& dialog);
// The column titles at the printer's current line; leaves the pen two lines
// lower, in black.
void subPrintMPTextHeader();

}  // namespace tavora::intake::MealPlan
