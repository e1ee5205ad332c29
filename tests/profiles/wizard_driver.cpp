/*
 * Plays a set of entries into the wizard through a scripted host, page by page, in the order the
 * pages appear. The entries decide the branches: typed or calculated heart rate, kept or changed
 * weight, ready-made program or custom chart. Both nutrition roads meet again at the measurements.
 * Nothing is saved here; the walk stops at the finish page and the caller presses the last button.
 */
#include "wizard_driver.h"

#include <gtest/gtest.h>

#include "profiles/profile_page_boxes.h"

namespace tavora::profiles::testing {

namespace {

// Left clicks take a percent off a chart box, right clicks add one.
void clickChartInto(ui::testing::ScriptedHost& host, frmNewProfile& w, const ChartHeights& chart) {
    const auto boxes = chartBoxesOf(w.Fat, w.Protein, w.Carbohydrate, w.Alcohol);
    // Tracks the height each box should have after every click, starting from the default chart,
    // so the wizard's chart must still be untouched. Going from 300 to 240 takes two left clicks
    // at 30 per percent.
    auto shown = defaultChart();
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        for (; shown[k] > chart[k]; shown[k] -= kTwipsPerPercent) {
            host.mouseDown(*boxes[k], ui::mouse::Left);
        }
        for (; shown[k] < chart[k]; shown[k] += kTwipsPerPercent) {
            host.mouseDown(*boxes[k], ui::mouse::Right);
        }
    }
}

}  // namespace

void walkToFinishPage(ui::testing::ScriptedHost& host, frmNewProfile& w, const WizardEntries& e) {
    const auto next = [&](int page) { host.click(w.cmdNext[page]); };
    host.click(w.cmdStartProfileWizard);
    host.type(w.txtFirstname, e.first);
    host.type(w.txtLastname, e.last);
    host.type(w.txtAge, e.age);
    host.click(w.ssoGender[e.female ? 1 : 0]);
    if (!e.password.empty()) {
        host.type(w.txtPassword, e.password);
        host.type(w.txtConfirmPassword, e.password);
    }
    next(frmNewProfile::PageID);
    host.click(w.optAL[e.activity]);
    next(frmNewProfile::PageActivityLevel);
    if (e.heartRateCalculator) {
        // The calculator runs inside the click that opens it, so its answer has to be set up
        // first.
        host.expectModal("frmCalcHR", [&](ui::Form& calculator) {
            host.click(*static_cast<ui::CommandButton*>(calculator.control("cmdDone")));
        });
        host.click(w.cmdCalcHR);
    } else {
        host.type(w.txtTargetHR, e.heartRate);
    }
    next(frmNewProfile::PageTargetHeartRate);
    host.type(w.txtWeight[0], e.weight);
    host.click(w.chkWeightOption[static_cast<int>(e.option)]);
    // When the weight stays the same there is no ideal weight or rate to type. Otherwise the rate
    // goes into box 4 for losing and box 3 for gaining.
    if (e.option != WeightOption::Remain) {
        host.type(w.txtWeight[1], e.ideal);
        host.type(w.txtWeight[e.option == WeightOption::Lose ? 4 : 3], e.rate);
    }
    next(frmNewProfile::PageWeight);
    next(frmNewProfile::PageSummary);
    if (e.program) {
        host.click(w.chkNutritionalDefaults);
        next(frmNewProfile::PageNutritionChoice);
        host.click(w.optDiet[*e.program]);
        next(frmNewProfile::PageDefaultNutrition);
        next(frmNewProfile::PageAttention);
    } else {
        host.click(w.chkCustomProgram);
        next(frmNewProfile::PageNutritionChoice);
        if (e.chart) {
            clickChartInto(host, w, *e.chart);
        }
        next(frmNewProfile::PageCustomNutrition);
        for (const auto& [index, text] : e.amounts) {
            // The box already holds a default amount; selecting it makes the typed text replace
            // it.
            w.txtRDI[index].selectAll();
            host.type(w.txtRDI[index], text);
        }
        next(frmNewProfile::PageAdditionalNutrients);
    }
    for (const auto& [index, text] : e.measures) {
        host.type(w.txtMeasure[index], text);
    }
    next(frmNewProfile::PageMeasurements);
    if (!e.targetBodyFat.empty()) {
        host.type(w.txtTargetBF, e.targetBodyFat);
    }
    next(frmNewProfile::PageBodyFat);
    if (!e.targetBMI.empty()) {
        host.type(w.txtTargetBMI, e.targetBMI);
    }
    next(frmNewProfile::PageBMI);
    host.click(w.chkReadDisclaimer);
    next(frmNewProfile::PageDisclaimer);
    // A page that refuses Next keeps the wizard from arriving here, so this one check covers the
    // whole walk.
    EXPECT_EQ(w.currentPage(), &w.pctStartMiniTour) << "a page check stopped the walk";
}

}  // namespace tavora::profiles::testing
