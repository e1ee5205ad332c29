/*
 * Responds to typing and choosing in the wizard's boxes and carries the results on into other
 * boxes. The change handlers warn about text that is not a number, then clear it, select it or put
 * back a zero. Choices are kept in members: the activity level, three weight flags and the chart
 * heights in chart_. subCalculateSummary turns them and the typed weights into the calorie target
 * in txtTarget[0], which subCalculateBars and subCalculateRDI take as input, so that box must be
 * filled before they run.
 */
#include "profiles/frm_new_profile.h"

#include <cmath>

#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "profiles/frm_calc_hr.h"
#include "profiles/profile_dialogs.h"
#include "profiles/profile_page_boxes.h"
#include "profiles/profile_screens.h"
#include "profiles/wizard_support.h"
#include "shell/module1_usrdi.h"
#include "shell/module3.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"
#include "shell/small_services.h"

namespace tavora::profiles {

using namespace wizard;

namespace {

constexpr int kCommaKey = 188;

const std::string kMeasureDecimals =
    "Enter measurements using decimals only.  For example, 40 1/2 inches would be entered as "
    "40.5.";

}  // namespace

// --- box handlers ------------------------------------------------------------

void frmNewProfile::txtName_KeyPress(int& keyAscii) {
    if (keyAscii >= '0' && keyAscii <= '9') {
        inform("Numeric values not allowed.",
               "Numeric values are not allowed.  Please use letters only.");
        keyAscii = 0;
    }
}

// Text that is not a number returns early, so cmdCalcHR keeps the state it had. Otherwise the
// button follows the box: empty text, which raises no message, switches it off.
void frmNewProfile::txtAge_Change() {
    const std::string& text = txtAge.text();
    if (!text.empty() && !basic::isNumeric(text)) {
        inform("Age", "Enter a positive whole number for Age");
        focusIfUsable(txtAge);
        txtAge.selectAll();
        return;
    }
    if (!text.empty() && basic::cDbl(text) > 120) {
        ui::msgBox("Age cannot exceed 120");
        focusIfUsable(txtAge);
        txtAge.selectAll();
    }
    cmdCalcHR.setEnabled(!text.empty());
}

void frmNewProfile::txtTargetHR_Change() {
    if (!txtTargetHR.text().empty() && !basic::isNumeric(txtTargetHR.text())) {
        inform("Target Heart Rate", "Enter a positive whole number for Target Heart Rate");
        // Clearing ends the matter: empty text passes the test above, so a change event raised by
        // this very call would show no second message.
        txtTargetHR.setText("");
        focusIfUsable(txtTargetHR);
    }
}

// Empty text is not exempted here as it is in the other boxes. Rejected text gives way to 0, which
// the weight page offers as "none".
void frmNewProfile::txtPR_Change() {
    if (!basic::isNumeric(txtPR.text())) {
        inform("Personal Rating", "Enter a positive whole number for Personal Rating target");
        txtPR.setText("0");
        focusIfUsable(txtPR);
    }
}

void frmNewProfile::txtWeight_Change(int index) {
    // While "Remain the Same Weight" is chosen the ideal weight is the
    // current one: its disabled box follows, and says nothing of its own.
    if (mSameWeight && index == 1) {
        return;
    }
    if (mSameWeight && index == 0) {
        // Copied before the check below, so text about to be rejected reaches box 1 too; the
        // return above keeps that copy from raising a second message.
        txtWeight[1].setText(txtWeight[0].text());
    }
    auto& box = txtWeight[index];
    if (!box.text().empty() && !basic::isNumeric(box.text())) {
        inform("Weight", kWeightDecimals);
        focusIfUsable(box);
        box.selectAll();
    }
}

void frmNewProfile::txtMeasure_Change(int index) {
    auto& box = txtMeasure[index];
    if (!box.text().empty() && !basic::isNumeric(box.text())) {
        inform("Use Decimals Only", kMeasureDecimals);
        focusIfUsable(box);
        box.setText("");
    }
}

// Looks at the key and not at the text, so the whole entry goes: typing 40 and then a comma leaves
// an empty box.
void frmNewProfile::txtMeasure_KeyUp(int index, int keyCode) {
    if (keyCode == kCommaKey) {
        auto& box = txtMeasure[index];
        inform("Use Decimals Only", kMeasureDecimals);
        focusIfUsable(box);
        box.setText("");
    }
}

void frmNewProfile::txtTargetBF_Change() {
    if (!txtTargetBF.text().empty() && !basic::isNumeric(txtTargetBF.text())) {
        inform("Target Body Fat", "Enter a positive whole number for Target Body Fat");
        txtTargetBF.setText("");
        focusIfUsable(txtTargetBF);
    }
    // Read afresh after the possible clearing above. Exactly 100 is accepted; 101 is refused and
    // the box emptied.
    if (const auto target = numberOrNothing(txtTargetBF); target && *target > 100) {
        ui::msgBox("Target Body Fat cannot exceed 100%");
        txtTargetBF.setText("");
    }
}

void frmNewProfile::txtRDI_Change(int) {
    if (chkNutritionalDefaults.value() == 1) {
        say("Change Nutrition Setting",
            "You must change your nutrition program setting from Nutritional Default Program to "
            "Custom Nutritional program in order for your Additional Nutrients settings to be "
            "saved.  Unless you do this, any changes made to this section will not be saved.");
    }
}

void frmNewProfile::txtTotalPercent_Change() {
    subVerifyPageTwo();
}

void frmNewProfile::ssoGender_Click(int index) {
    Image1.setPicture(graphicPath(index == 0 ? "SilMan2.bmp" : "wmnsma2.bmp"));
    Image1.setWidth(1545);
    mGenderChosen = true;
}

// index picks the row of kActivityLevels; layOutActivityAndHeartRate makes one option per row,
// which keeps it in range. The mouse handler is called so that the description matches a level
// chosen without the pointer.
void frmNewProfile::optAL_Click(int index) {
    mActivityLvl = kActivityLevels[static_cast<std::size_t>(index)].level;
    optAL_MouseMove(index);
    mActivityChosen = true;
}

void frmNewProfile::optAL_MouseMove(int index) {
    txtALDefinition.setCaption(
        std::string(kActivityLevels[static_cast<std::size_t>(index)].description));
}

void frmNewProfile::chkWeightOption_Click(int index) {
    const auto option = static_cast<WeightOption>(index);
    pctLoseWeight.setVisible(option == WeightOption::Lose);
    pctGainWeight.setVisible(option == WeightOption::Gain);
    pctSameWeight.setVisible(option == WeightOption::Remain);
    pctChooseOption.setVisible(false);
    // The flags are set before the copy below. The copy changes box 1, and txtWeight_Change stays
    // silent for that box only if it already sees mSameWeight. Just one flag is true after a
    // click, which lets weightOption test them in any order.
    mLoseWeight = option == WeightOption::Lose;
    mGainWeight = option == WeightOption::Gain;
    mSameWeight = option == WeightOption::Remain;
    if (mSameWeight) {
        txtWeight[1].setText(txtWeight[0].text());
    }
    txtWeight[1].setEnabled(!mSameWeight);
    mWeightOptionChosen = true;
}

std::optional<WeightOption> frmNewProfile::weightOption() const {
    if (mLoseWeight) {
        return WeightOption::Lose;
    }
    if (mGainWeight) {
        return WeightOption::Gain;
    }
    if (mSameWeight) {
        return WeightOption::Remain;
    }
    return std::nullopt;
}

void frmNewProfile::chkProgram_Click(ui::CheckBox& clicked) {
    if (clicked.value() == 1) {
        // The clicked box is told apart by its address. Ticking one clears the other, while
        // unticking leaves the other alone, so both can be empty.
        auto& other = &clicked == &chkCustomProgram ? chkNutritionalDefaults : chkCustomProgram;
        other.setValue(0);
    }
    mProgramChosen = true;
}

void frmNewProfile::optDiet_Click(int index) {
    // The program's heights replace whatever the chart held, including changes made by clicking
    // its boxes.
    chart_ = kDietProgramTable[static_cast<std::size_t>(index)].heights;
    subLabelNutritionGraph();
    subAllignNutritionGraph();
    subCalculateBars();
    mDietChosen = true;
}

void frmNewProfile::optDiet_MouseMove(int index) {
    txtDietSuggestions.setText(dietDescription(index));
}

void frmNewProfile::chartBox_MouseDown(ChartBox box, int button) {
    // A false result means there is nothing to redraw, so alignment, labels and bars are left as
    // they are.
    if (!clickChartBox(chart_, box, button)) {
        return;
    }
    subAllignNutritionGraph();
    subLabelNutritionGraph();
    subCalculateBars();
}

void frmNewProfile::sscAutoCalc_Click() {
    if (sscAutoCalc.value() == 1) {
        subCalcBF();
    }
}

// --- calculations into boxes ---------------------------------------------------

void frmNewProfile::subCalculateBMI() {
    // A missing weight or height leaves the figure shown before in place; it is not cleared.
    const auto weight = numberOrNothing(txtWeight[0]);
    const auto height = numberOrNothing(txtMeasure[measure::Height]);
    if (!weight || !height) {
        return;
    }
    if (const auto bmi = bodyMassIndexFor(*weight, *height)) {
        txtCurrentBMI.setText(*bmi);
    }
}

void frmNewProfile::subCalcBF() {
    const bool female = ssoGender[1].value();
    if ((!female && !ssoGender[0].value()) || !mBFTables) {
        return;
    }
    // A fractional age counts as the next full year: 29.2 gives 30.
    const double age = basic::val(txtAge.text());
    const auto group =
        bodyFatGroup(female ? Sex::Female : Sex::Male, static_cast<int>(std::ceil(age)));
    measureBodyFat(txtMeasure, group, *mBFTables, mActivityLvl, RowRounding::AfterOffset);
}

void frmNewProfile::subCalculateSummary() {
    const auto option = weightOption();
    // Losing reads box 4, gaining box 3. The rate is passed on as typed and option says which way
    // it works; collectProfile, by contrast, stores a loss with its sign reversed.
    const double rate = mLoseWeight   ? basic::val(txtWeight[4].text())
                        : mGainWeight ? basic::val(txtWeight[3].text())
                                      : 0;
    const auto summary =
        calculateSummary(basic::val(txtWeight[0].text()), basic::val(txtWeight[1].text()),
                         mActivityLvl, option, rate);
    txtSustain[0].setText(summary.sustainText);
    txtTarget[0].setText(summary.targetText);
    txtWeeks[0].setText(summary.weeksText);
}

// Position r must belong to row r of kMacronutrientRowTable in both lists: collectProfile and
// layOutChart pair them by that number. Exchanging two entries would put calories or bars under
// another nutrient's label.
std::array<ui::TextBox*, kMacronutrientRows> frmNewProfile::macronutrientBoxes(bool bars) const {
    if (bars) {
        return {&txtFatBars,  &txtProteinBars, &txtCarbBars,  &txtSatBars,
                &txtMonoBars, &txtPolyBars,    &txtSugarBars, &txtAlcBars};
    }
    return {&txtFatCal, &txtProCal, &txtCarCal, &txtSatCal,
            &txtMonCal, &txtPolCal, &txtSugCal, &txtAlcCal};
}

void frmNewProfile::subCalculateBars() {
    calculateBars(txtTarget[0], chart_, macronutrientBoxes(false), macronutrientBoxes(true), txtRDI,
                  txtRDIBars);
}

void frmNewProfile::subCalculateRDI() {
    calculateRDI(checkingAmounts_, txtRDI, txtRDIBars, txtTarget[0]);
}

// Defaults fill only the empty amount boxes; amounts the user typed stay.
void frmNewProfile::subPresets() {
    fillDefaultAmounts(txtRDI);
}

ui::PictureBox& frmNewProfile::chartBox(ChartBox box) {
    return *chartBoxes()[static_cast<std::size_t>(box)];
}

ChartBoxes frmNewProfile::chartBoxes() {
    return chartBoxesOf(Fat, Protein, Carbohydrate, Alcohol);
}

void frmNewProfile::subAllignNutritionGraph() {
    alignChart(chartBoxes(), chart_);
}

void frmNewProfile::subLabelNutritionGraph() {
    labelChart(chartBoxes(), chart_, txtTotalPercent);
}

// Reached when the total written by labelChart changes. The comparison is of text, so just the
// spelling "100" fills the amounts; 99 or 101 does nothing.
void frmNewProfile::subVerifyPageTwo() {
    if (txtTotalPercent.text() == "100") {
        subPresets();
    }
}

}  // namespace tavora::profiles
