#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/basic/date.h"
#include "shell/nutrient_table.h"

namespace tavora::nutrients {

// The amount of each nutrient of the model summed over some intake rows,
// by record number 1 to 65 of gNutrBars (entry 0 unused).
struct NutrientTotals {
    std::array<double, shell::kNutrientModelSize + 1> Total{};
    bool operator==(const NutrientTotals&) const = default;
};

// Whole bars and the part of a bar left over of an amount.
struct BarSplit {
    std::int32_t WholeBars = 0;
    double Fraction = 0;
    bool operator==(const BarSplit&) const = default;
};

// Total / valBar split into whole bars and fraction; 0 and 0 when either is
// 0.  Raises error 6 (overflow) when the whole bars pass the 32-bit range.
BarSplit splitBars(double total, float valBar);

// One profile's intake of one day: for every UserRecorder row of the day, in
// the order the rows were written, Servings × NutrVal of each of the food's
// nutrients is added to the nutrient's total.  A row without servings or
// food, a food without nutrient rows and a nutrient outside records 1 to 65
// add nothing; the rest is summed.  Reads happen in one read transaction on
// each database and read each food's rows once.
NutrientTotals sumDay(std::int32_t userId, basic::Date day);

// The same sum over the rows of a meal plan (UserMealPlan, MealPlanNumber
// `planNumber`, in stored order).
NutrientTotals sumPlan(std::int32_t planNumber);

struct DayTotals {
    basic::Date day;
    NutrientTotals totals;
};

// sumDay for every day from first to last (both included; none when last is
// before first), with one query per table for the whole run and the same
// results as sumDay day by day.
std::vector<DayTotals> sumDays(std::int32_t userId, basic::Date first, basic::Date last);

}  // namespace tavora::nutrients

namespace tavora::nutrients::StandardLib {

// The day totals of gUserID and gRecordDate into Total of records 1 to 65,
// then the target step (subGetTargets).  A failure that is not a skipped
// row (a missing table, a damaged file) shows "Error in SubGetTodays2" and
// leaves every total 0.
void SubGetTodays2();

// Total, WholeBars and Fraction of records 1 to 65 set to 0; records 66 to
// 80 and the target bars are left alone.
void clearTotals();
// Total of records 1 to 65 from `totals`.
void putTotals(const NutrientTotals& totals);

// TargetBars of each nutrient of the profile's UserNutrLvl rows (NutrLvl
// rounded, halves to even; a row without a level or of a nutrient outside
// the model is passed over), then gTargetCal, gWeight and gTargetHR from
// the profile's newest UserProfile row through the profile cursor.
void subGetTargets();

// WholeBars and Fraction of records 1 to 65 from Total and Val_Bar; a record
// whose bars cannot be counted shows "Error in subCalcBars2" and the next
// record follows.
void subCalcBars2();

// The bar split of subCalcBars2 with the caller's report: `failed` runs for
// a record whose bars cannot be counted and says whether the next follows.
void calcBars(const std::function<bool()>& failed);

}  // namespace tavora::nutrients::StandardLib
