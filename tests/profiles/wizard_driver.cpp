#include "wizard_driver.h"

#include <gtest/gtest.h>

namespace tavora::profiles::testing {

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
    host.type(w.txtTargetHR, e.heartRate);
    next(frmNewProfile::PageTargetHeartRate);
    host.type(w.txtWeight[0], e.weight);
    host.click(w.chkWeightOption[static_cast<int>(e.option)]);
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
        next(frmNewProfile::PageCustomNutrition);
        next(frmNewProfile::PageAdditionalNutrients);
    }
    for (const auto& [index, text] : e.measures) {
        host.type(w.txtMeasure[index], text);
    }
    next(frmNewProfile::PageMeasurements);
    next(frmNewProfile::PageBodyFat);
    next(frmNewProfile::PageBMI);
    host.click(w.chkReadDisclaimer);
    next(frmNewProfile::PageDisclaimer);
    EXPECT_EQ(w.currentPage(), &w.pctStartMiniTour) << "a page check stopped the walk";
}

}  // namespace tavora::profiles::testing
