#pragma once

// The boxes the profile screens (the new-profile wizard and the profile
// editor) share: the macronutrient chart, the target boxes filled from the
// calorie target and the chart, and the additional-nutrient amounts.  Each
// screen hands its own controls; the rules live here once.

#include <array>
#include <optional>
#include <string>

#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/text_box.h"
#include "profiles/body_measures.h"
#include "profiles/diet_programs.h"
#include "profiles/nutrient_targets.h"

namespace tavora::profiles {

// The chart boxes in ChartBox order.
using ChartBoxes = std::array<ui::PictureBox*, kChartBoxes>;
// A box per macronutrient row, in kMacronutrientRowTable order.
using MacronutrientBoxes = std::array<ui::TextBox*, kMacronutrientRows>;

// The chart boxes of a screen: Fat(1) to Fat(3), Protein, Carbohydrate(1)
// and (2), Alcohol.
ChartBoxes chartBoxesOf(ui::ControlArray<ui::PictureBox>& fat, ui::PictureBox& protein,
                        ui::ControlArray<ui::PictureBox>& carbohydrate, ui::PictureBox& alcohol);

// Shows one page of a screen whose pages are its top-level picture boxes,
// hiding the others; the page's first unlocked box in the tab order takes
// the typing, on a page without one its first control the keys reach.
void bringPageToFront(ui::Form& form, ui::PictureBox& page);

// Stacks the boxes at the heights of the chart.
void alignChart(const ChartBoxes& boxes, const ChartHeights& chart);
// Writes each box's name and share, and the total share into `total`.
void labelChart(const ChartBoxes& boxes, const ChartHeights& chart, ui::TextBox& total);

// Calories and bars of the eight macronutrient rows from the calorie target
// and the chart, then the bars of every additional nutrient whose amount box
// is filled.  A target or amount that is not a number raises error 13; the
// boxes before it keep what was written.
void fillNutrientTargets(double calorieTarget, const ChartHeights& chart,
                         const MacronutrientBoxes& calories, const MacronutrientBoxes& bars,
                         ui::ControlArray<ui::TextBox>& amounts,
                         ui::ControlArray<ui::TextBox>& amountBars);

// The default daily amounts into the amount boxes that are empty; amounts
// the user typed stay.
void fillDefaultAmounts(ui::ControlArray<ui::TextBox>& amounts);

// "Update Bar Targets": every amount must be a number above 0 (a negative
// one becomes "0" and is refused, an empty or 0 one is refused with its
// message and takes the focus); the bars of the good ones are worked out
// again from the calorie target.
void checkAdditionalAmounts(ui::ControlArray<ui::TextBox>& amounts,
                            ui::ControlArray<ui::TextBox>& amountBars, double calorieTarget);

// subCalculateBars of both profile screens: the calorie target typed in
// `target` (refused in its box when its bars do not fit) through
// fillNutrientTargets.  A target or an amount that is not a number, or bars
// out of range, end it with the box "Error # <number><description>" titled
// "Error in subsubCalculateBars"; the rows done before keep their values.
void calculateBars(ui::TextBox& target, const ChartHeights& chart,
                   const MacronutrientBoxes& calories, const MacronutrientBoxes& bars,
                   ui::ControlArray<ui::TextBox>& amounts,
                   ui::ControlArray<ui::TextBox>& amountBars);
// subCalculateRDI of both profile screens: checkAdditionalAmounts at the
// calorie target of `target` (0 when it is not a number).  The check moves
// the focus itself, and a box it leaves must not start it again while it
// runs: `checking` is the screen's flag for that.
void calculateRDI(bool& checking, ui::ControlArray<ui::TextBox>& amounts,
                  ui::ControlArray<ui::TextBox>& amountBars, const ui::TextBox& target);

// A target in bars is a whole number of 16 bits wherever a profile keeps
// or counts it.  The refusal of a calorie target whose bars, or the fibre
// bars it gives with the fibre amount of `amounts` (when that is a number),
// do not fit; nullopt when they do.
std::optional<std::string> calorieTargetRefusal(double calorieTarget,
                                                ui::ControlArray<ui::TextBox>& amounts);
// The refusal of additional nutrient `index`'s amount when its bars at the
// calorie target do not fit; nullopt when they do.
std::optional<std::string> amountRefusal(int index, double amount, double calorieTarget);
// Shows a refusal and leaves the focus in the box refused, its text
// selected for typing over.
void refuseIn(ui::TextBox& box, const std::string& text);

// The body fat of a group from its three girth boxes of `measures`, which
// are marked yellow (the other girth boxes white); the result goes into the
// body-fat box.  Nothing is written while a girth is missing.
void measureBodyFat(ui::ControlArray<ui::TextBox>& measures, BodyFatGroup group,
                    const BodyFatTables& tables, int activityLevel, RowRounding rounding);

}  // namespace tavora::profiles
