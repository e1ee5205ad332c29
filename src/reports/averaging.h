#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/basic/date.h"
#include "reports/report_progress.h"
#include "shell/nutrient_table.h"

namespace tavora::reports {

// One nutrient of the averages table: its short label (8 characters) and
// name (50 characters), blank-padded or cut, and the averaged figures.
// Record 1 carries only the average daily energy total; records 2 to 65
// only whole bars and fraction; every record the profile's target bars.
struct NutrAvgRec {
    std::string NutrName;
    std::string NutrDesc;
    double Total = 0;
    std::int32_t WholeBars = 0;
    double Fraction = 0;
    std::int32_t TargetBars = 0;
    bool operator==(const NutrAvgRec&) const = default;
};

// Records 1 to 65 (entry 0 unused), by position in gNutrBars.
inline std::array<NutrAvgRec, shell::kNutrientModelSize + 1> gNutrAvg{};

// The longest range averaged, in days.
inline constexpr int kMaxAverageDays = 90;

// The report options window with its second pair of dates, the range of
// the average bar report.
class AverageOptions : public ReportOptions {
  public:
    virtual basic::Date avgStartDate() const = 0;
    virtual basic::Date avgStopDate() const = 0;
};

}  // namespace tavora::reports

namespace tavora::reports::Module6 {

// Averages gUserID's days from start to stop (both included; days without
// intake count) into gNutrAvg.  A range of more than 90 days or one that
// ends before it starts is refused with a message and gives 0.  Otherwise
// the result is the undivided sum of the daily energy totals; gRecordDate
// ends where it was (the intake screen's day) and the nutrient table is
// computed again for it.  An error
// is reported (showTrappedError, place "f_AverageBars") and gives nullopt, so
// callers can tell it from a range without food.
std::optional<float> averageRange(ReportProgress& progress, basic::Date start, basic::Date stop);

// averageRange over the average bar dates and the text report dates.
std::optional<float> f_AverageBars(AverageOptions& options);
std::optional<float> f_AverageTextRange(ReportOptions& options);

}  // namespace tavora::reports::Module6
