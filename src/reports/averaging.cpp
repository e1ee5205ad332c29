#include "reports/averaging.h"

#include <exception>

#include "nutrients/day_totals.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::reports::Module6 {
namespace {

std::string fixedLength(const std::string& text, std::size_t length) {
    std::string fixed = text.substr(0, length);
    fixed.resize(length, ' ');
    return fixed;
}

bool refused(int days) {
    if (days > kMaxAverageDays) {
        ui::msgBox("Maximum avg days of 90", ui::Buttons::OK, ui::Icon::Critical,
                   "Reselect start date or stop date");
        return true;
    }
    if (days <= 0) {
        ui::msgBox("Start date cannot be on or after stop date", ui::Buttons::OK,
                   ui::Icon::Critical, "Reselect start or stop date");
        return true;
    }
    return false;
}

// Adds the day the nutrient table now holds to the sums of gNutrAvg.
void addDay() {
    for (int j = 1; j <= shell::kNutrientModelSize; ++j) {
        const auto& nutrient = shell::gNutrBars[j];
        auto& average = gNutrAvg[j];
        average.NutrName = fixedLength(nutrient.NutrName, 8);
        average.NutrDesc = fixedLength(nutrient.NutrDesc, 50);
        if (j == 1) {
            average.Total += nutrient.Total;
        } else {
            average.WholeBars = basic::cLng(static_cast<double>(average.WholeBars) +
                                            static_cast<double>(nutrient.WholeBars));
            average.Fraction += nutrient.Fraction;
        }
        average.TargetBars = nutrient.TargetBars;
    }
}

}  // namespace

std::optional<float> averageRange(ReportProgress& progress, basic::Date start, basic::Date stop) {
    for (int j = 1; j <= shell::kNutrientModelSize; ++j) {
        gNutrAvg[j].Total = 0;
        gNutrAvg[j].WholeBars = 0;
        gNutrAvg[j].Fraction = 0;
    }
    const int days = stop - start + 1;
    if (refused(days)) {
        return 0.0F;
    }
    // The averaging steps the shared record date and the nutrient table
    // through the range; the intake screen's date stays as it is, so both go
    // back to it whatever happens.
    const basic::DateTime recordDate = shell::gRecordDate;
    const auto backToTheRecordDate = [&] {
        shell::gRecordDate = recordDate;
        nutrients::StandardLib::SubGetTodays2();
        nutrients::StandardLib::subCalcBars2();
    };
    bool tableStepped = false;  // the nutrient table has left the record date's day
    try {
        progress.setProgressCaption("Averaging");
        progress.setGaugeMax(days);
        // Every day's intake in one pass; the targets do not change within
        // the run, so they are read once.
        const auto totals = nutrients::sumDays(shell::gUserID, start, stop);
        nutrients::StandardLib::subGetTargets();
        tableStepped = true;
        for (int k = 0; k < days; ++k) {
            progress.setGaugeValue(k);
            ui::host().doEvents();
            shell::gRecordDate = basic::DateTime{totals[k].day, {}};
            nutrients::StandardLib::putTotals(totals[k].totals);
            nutrients::StandardLib::subCalcBars2();
            addDay();
        }
        const auto result = static_cast<float>(gNutrAvg[1].Total);
        for (int j = 1; j <= shell::kNutrientModelSize; ++j) {
            auto& average = gNutrAvg[j];
            average.Total /= days;
            average.WholeBars = basic::cLng(static_cast<double>(average.WholeBars) / days);
            average.Fraction /= days;
            ui::host().doEvents();
        }
        backToTheRecordDate();
        return result;
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        shell::gRecordDate = recordDate;
        if (tableStepped) {
            try {
                backToTheRecordDate();
            } catch (const std::exception&) {
                // The date is back; the first error is the one the user is told.
            }
        }
        shell::showTrappedError(error, "f_AverageBars", "Nutrition Summary Report");
        return std::nullopt;
    }
}

std::optional<float> f_AverageBars(AverageOptions& options) {
    return averageRange(options, options.avgStartDate(), options.avgStopDate());
}

std::optional<float> f_AverageTextRange(ReportOptions& options) {
    return averageRange(options, options.startDate(), options.stopDate());
}

}  // namespace tavora::reports::Module6
