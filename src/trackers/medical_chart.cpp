/*
 * Turns a statistic's readings into chart points and prints the chart of the open tracker. The
 * filling sizes the chart first, then writes legends, then walks the recordset row by row, so the
 * chart's points follow the recordset's order. Printing does not fill anything: it draws the chart
 * as the screen holds it at that moment.
 */
#include "trackers/medical_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/basic/date_text.h"
#include "platform/ui/forms.h"
#include "trackers/frm_med_check.h"

namespace tavora::trackers {

namespace {

constexpr double kPageWidth = 8500;
constexpr double kPageHeight = 11000;
constexpr double kChartLeft = 250;
constexpr double kChartTop = 1000;
// With the left edge at 250 the chart ends at 8250, which leaves the same 250 units free on the
// right of the 8500 page.
constexpr double kChartWidth = 8000;

}  // namespace

void fillMedicalChart(draw::Chart& chart, db::Recordset& readings,
                      const MedicalStatistic& statistic) {
    const int sets = static_cast<int>(statistic.valueColumns.size());
    const int rows = readings.recordCount();
    chart.setSetCount(sets);
    // With no readings rows is 0, and the chart still gets one point; setDrawZeroPoints(false) and
    // the empty label below keep it from showing.
    chart.setPointCount(std::max(rows, 1));
    chart.reset();
    chart.setDrawZeroPoints(rows > 0);
    chart.setPointLabel(1, "");
    for (int set = 1; set <= sets; ++set) {
        // Sets and points count from 1, but the column list and the recordset rows count from 0,
        // hence the - 1 here and in the loops below.
        chart.setLegend(set,
                        std::string(statistic.valueColumns[static_cast<std::size_t>(set - 1)]));
    }
    const int dateColumn = readings.fieldIndex("Date");
    for (int point = 1; point <= rows; ++point) {
        const auto& date = readings.valueAt(point - 1, dateColumn);
        chart.setPointLabel(point, date.isNull() ? std::string() : basic::shortDate(date.toDate()));
        for (int set = 1; set <= sets; ++set) {
            const auto& value = readings.valueAt(
                point - 1,
                readings.fieldIndex(statistic.valueColumns[static_cast<std::size_t>(set - 1)]));
            // A reading whose value was never written is no point at all.
            if (value.isNull()) {
                chart.clearValue(set, point);
            } else {
                // A value that is present but not a number is plotted as 0, unlike a null, which
                // leaves a gap.
                chart.setValue(set, point, value.isNumber() ? value.toDouble() : 0.0);
            }
        }
    }
}

double limitLineValue(double reference) {
    // Halves round away from zero: 6.24 becomes 62.4, then 62, then 6.2, and -0.25 becomes -2.5,
    // then -3, then -0.3.
    return std::round(reference * 10) / 10;
}

void printMedicalChart(draw::Printer& printer) {
    auto* screen = ui::forms().find<frmMedCheck>();
    if (screen == nullptr) {
        return;
    }
    auto& page = printer.page();
    // The scale has to be set before the chart is drawn, because the chart's position and width
    // are given in these units.
    page.setScale(0, 0, kPageWidth, kPageHeight);
    screen->Graph1.chart().print(page, kChartLeft, kChartTop, kChartWidth);
}

}  // namespace tavora::trackers
