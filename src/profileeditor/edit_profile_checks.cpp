// The editor's box handlers: entries that are not numbers are refused with
// their messages and a safe value put back; changed boxes start the body
// calculations, which are the plain functions of src/profiles.
#include <cmath>

#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "profileeditor/editor_texts.h"
#include "profileeditor/frm_edit_profile.h"
#include "profiles/profile_screens.h"
#include "profiles/wizard_support.h"
#include "shell/shared_state.h"

namespace tavora::profileeditor {

using namespace profiles;
using wizard::focusIfUsable;
using wizard::inform;

namespace {

// Lets a lone point stand, so that ".5" can be typed one character at a time.
bool isNumberOrPoint(const std::string& text) {
    return text == "." || basic::isNumeric(text);
}

// The refusal of a box: its message, then "0" in the box (which runs the
// box's check again, and "0" passes it).
void refuse(ui::TextBox& box, const std::string& title, const std::string& text,
            bool select = false) {
    inform(title, text);
    focusIfUsable(box);
    box.setText("0");
    // Selected after the write, so that the selection covers the "0" and the next key replaces it.
    if (select) {
        box.selectAll();
    }
}

}  // namespace

void frmEditProfile::txtName_KeyPress(int& keyAscii) {
    if (keyAscii >= '0' && keyAscii <= '9') {
        inform("Numeric values not allowed.", kNamesNoDigits);
        // The key goes back by reference; 0 means that no character is entered.
        keyAscii = 0;
    }
}

void frmEditProfile::txtAge_Change() {
    if (!basic::isNumeric(txtAge.text())) {
        // Writing the "0" runs this handler again from inside refuse(), and that inner run enables
        // cmdCalcHR. The outer run therefore has nothing left to do and returns.
        refuse(txtAge, "Age", "Enter a positive whole number for Age", true);
        return;
    }
    // An age above 120 is reported and selected for retyping but stays in the box, unlike text
    // that is not a number, which "0" replaces.
    if (basic::val(txtAge.text()) > 120) {
        ui::msgBox("Age cannot exceed 120");
        focusIfUsable(txtAge);
        txtAge.selectAll();
    }
    cmdCalcHR.setEnabled(true);
}

void frmEditProfile::txtPR_Change() {
    if (!basic::isNumeric(txtPR.text())) {
        refuse(txtPR, "Personal Rating",
               "Enter a positive whole number for Personal Rating target");
    }
}

void frmEditProfile::txtTargetHR_Change() {
    if (!basic::isNumeric(txtTargetHR.text())) {
        refuse(txtTargetHR, "Target Heart Rate",
               "Enter a positive whole number for Target Heart Rate");
    }
}

void frmEditProfile::txtTargetBMI_Change() {
    if (!isNumberOrPoint(txtTargetBMI.text())) {
        refuse(txtTargetBMI, "Body Mass Index",
               "Enter a positive whole number for Body Mass Index");
    }
}

// A target above 100 % is refused once and the box ends at "0".
void frmEditProfile::txtTargetBF_Change() {
    if (!isNumberOrPoint(txtTargetBF.text())) {
        refuse(txtTargetBF, "Target Body Fat", "Enter a positive whole number for Target Body Fat");
        return;
    }
    if (basic::val(txtTargetBF.text()) > 100) {
        ui::msgBox("Target Body Fat cannot exceed 100%");
        // The write runs the handler again with "0", which passes both tests, so the message comes
        // once.
        txtTargetBF.setText("0");
    }
}

// Under the defaults program the amounts are not the user's to change: the
// changed box gets back its own text from before the change.
void frmEditProfile::txtRDI_Change(int index) {
    auto& box = txtRDI[index];
    auto& previous = rdiPrevious_[static_cast<std::size_t>(index)];
    // Set while the old text is being written back below. Without this return that write would
    // count as another change by the user and bring the message up again.
    if (restoringRdi_) {
        return;
    }
    // Loading is let through, since the stored amounts are written into these same boxes while the
    // defaults box may be ticked.
    if (chkNutritionalDefaults.value() == 1 && !shell::gProfileEditLoading) {
        ui::msgBox(kDefaultsToCustom, ui::Buttons::OK, ui::Icon::None, kChangeNutritionSetting);
        restoringRdi_ = true;
        // If the box held "60" and the user makes it "605", previous is still "60" here, because
        // it is stored only at the end of an accepted change.
        box.setText(previous);
        restoringRdi_ = false;
        return;
    }
    if (!basic::isNumeric(box.text())) {
        refuse(box, "Nutrition", "Enter a positive whole number for Nutrition");
        return;
    }
    // Reached only by accepted text. After a refusal it is the inner run, started by the "0", that
    // stores "0" here.
    previous = box.text();
}

void frmEditProfile::txtMeasure_Change(int index) {
    auto& box = txtMeasure[index];
    if (!isNumberOrPoint(box.text())) {
        refuse(box, "Use Decimals Only", kMeasureDecimals, true);
        return;  // the check of the "0" put in has recalculated
    }
    // The other measurements start both calculations. Body fat is what subCalcBF works out, so a
    // change to that box starts neither.
    if (index != measure::BodyFat) {
        subCalcBF();
        subCalculateBMI();
    }
}

void frmEditProfile::txtWeight_Change(int index) {
    if (chkWeightOption[static_cast<int>(WeightOption::Remain)].value()) {
        return;
    }
    auto& box = txtWeight[index];
    const std::string& text = box.text();
    if (text.empty()) {
        return;  // a rate box emptied by the weight option
    }
    if (!isNumberOrPoint(text)) {
        inform("Weight", wizard::kWeightDecimals);
        // This runs the handler again with "0", which is numeric but left out of the calculations
        // below.
        box.setText("0");
        box.selectAll();
        return;
    }
    // Skips the first steps of a decimal. Typing "0.5" passes through "0" and "0." without a
    // calculation, and the summary is worked out first at "0.5".
    if (text != "0" && text != "0." && text != ".") {
        subCalculateSummary();
        subCalculateBMI();
    }
}

void frmEditProfile::txtTotalPercent_Change() {
    subVerifyPageTwo();
}

void frmEditProfile::sscAutoCalc_Click() {
    const bool automatic = sscAutoCalc.value() == 1;
    // The body fat box takes typing only while the automatic calculation is off; turning it on
    // fills the box at once from the present measurements.
    txtMeasure[measure::BodyFat].setEnabled(!automatic);
    if (automatic) {
        subCalcBF();
    }
}

void frmEditProfile::ssoGender_Click(int index) {
    // Index 0 is male and 1 female, the same order subCalcBF and the loading code use.
    Image1.setPicture(graphicPath(index == 0 ? "SilMan2.bmp" : "wmnsma2.bmp"));
    Image1.setWidth(1545);
}

// Keeps the two program boxes from being ticked together. Clearing the other box cannot bounce
// back, because a run of this handler for it finds 0 and does nothing. Unticking a box does not
// tick the other, so both may be clear.
void frmEditProfile::chkProgram_Click(ui::CheckBox& clicked) {
    if (clicked.value() == 1) {
        (&clicked == &chkCustomProgram ? chkNutritionalDefaults : chkCustomProgram).setValue(0);
    }
}

void frmEditProfile::chkWeightOption_Click(int index) {
    // The boxes below are written one at a time and each write may run txtWeight_Change. The flag
    // makes subCalculateSummary skip a lose or gain goal meanwhile, so that it never mixes a new
    // rate with an old goal weight.
    weightOptionChanging = true;
    const auto option = static_cast<WeightOption>(index);
    pctLoseWeight.setVisible(option == WeightOption::Lose);
    pctGainWeight.setVisible(option == WeightOption::Gain);
    lblRemainSameWeight.setVisible(option == WeightOption::Remain);
    pctChooseOption.setVisible(false);
    const double current = basic::val(txtWeight[0].text());
    switch (option) {
        case WeightOption::Lose:
            // Box 3 holds the rate of gain and box 4 the rate of loss; the one that does not apply
            // is emptied, which txtWeight_Change lets pass.
            txtWeight[3].setText("");
            // During loading the stored rate is already in the box and must not be replaced by the
            // starting rate of 1.
            if (!shell::gProfileEditLoading) {
                txtWeight[4].setText("1");
            }
            txtWeight[1].setEnabled(true);
            // A starting goal one unit from the current weight: 180 gives 179 here and 181 for a
            // gain. When loading, the stored goal is written over it afterwards.
            txtWeight[1].setText(basic::cStr(current - 1));
            break;
        case WeightOption::Gain:
            if (!shell::gProfileEditLoading) {
                txtWeight[3].setText("1");
            }
            txtWeight[4].setText("");
            txtWeight[1].setEnabled(true);
            txtWeight[1].setText(basic::cStr(current + 1));
            break;
        case WeightOption::Remain:
            txtWeight[3].setText("");
            txtWeight[4].setText("");
            txtWeight[1].setText(txtWeight[0].text());
            // The goal is the current weight itself, so it is not open to typing; the other two
            // options enable the box again.
            txtWeight[1].setEnabled(false);
            break;
    }
    weightOptionChanging = false;
}

void frmEditProfile::optAL_Click(int index) {
    // The option's index is a row of kActivityLevels, not the level, which is read from that row.
    mActivityLvl = kActivityLevels[static_cast<std::size_t>(index)].level;
    txtALDefinition.setCaption(
        std::string(kActivityLevels[static_cast<std::size_t>(index)].description));
    subCalculateSummary();
}

void frmEditProfile::optDiet_Click(int index) {
    // Takes the program's heights as a whole, dropping any clicked into the chart before. The
    // boxes are then aligned and labelled before the bars are worked out from the same heights.
    chart_ = kDietProgramTable[static_cast<std::size_t>(index)].heights;
    subAllignNutritionGraph();
    subLabelNutritionGraph();
    subCalculateBars();
}

void frmEditProfile::optDiet_MouseMove(int index) {
    // Pointing at a program only shows its description; the choice and the chart stay as they are.
    txtDietSuggestions.setText(dietDescription(index));
}

void frmEditProfile::chartBox_MouseDown(ChartBox box, int button) {
    // On false nothing is redrawn or recalculated.
    if (!clickChartBox(chart_, box, button)) {
        return;
    }
    subAllignNutritionGraph();
    subLabelNutritionGraph();
    subCalculateBars();
}

// Gives the first option set, or nothing while none is chosen, which subCalculateSummary treats
// like remaining at the same weight: rate 0.
std::optional<WeightOption> frmEditProfile::weightOption() const {
    for (int k = 0; k < 3; ++k) {
        if (chkWeightOption[k].value()) {
            return static_cast<WeightOption>(k);
        }
    }
    return std::nullopt;
}

std::optional<int> frmEditProfile::dietOption() const {
    for (int k = 0; k < kDietPrograms; ++k) {
        if (optDiet[k].value()) {
            return k;
        }
    }
    return std::nullopt;
}

// --- calculations into boxes -----------------------------------------------------

void frmEditProfile::subCalculateBMI() {
    // The stored index is loaded as it is, so the boxes written during loading must not work it
    // out anew.
    if (shell::gProfileEditLoading) {
        return;
    }
    const auto weight = basic::toNumber(txtWeight[0].text());
    const auto height = basic::toNumber(txtMeasure[measure::Height].text());
    // With either box not yet a number, the last index stays on show.
    if (!weight || !height) {
        return;
    }
    if (const auto bmi = bodyMassIndexFor(*weight, *height)) {
        txtCurrentBMI.setText(*bmi);
    }
}

void frmEditProfile::subCalcBF() {
    // Does nothing while loading, without the body fat tables, or when the user enters body fat by
    // hand.
    if (shell::gProfileEditLoading || !bodyFatTables || sscAutoCalc.value() != 1) {
        return;
    }
    const bool female = ssoGender[1].value();
    const double age = basic::val(txtAge.text());
    // Part of a year counts as a whole one: an age of 29.5 is looked up as 30.
    const auto group =
        bodyFatGroup(female ? Sex::Female : Sex::Male, static_cast<int>(std::ceil(age)));
    measureBodyFat(txtMeasure, group, *bodyFatTables, mActivityLvl, RowRounding::BeforeOffset);
}

// While a weight option is being chosen only the remain case is worked out;
// a lose or gain goal without a rate above 0 leaves the summary as it is.
void frmEditProfile::subCalculateSummary() {
    const auto option = weightOption();
    const bool changing = option == WeightOption::Lose || option == WeightOption::Gain;
    if (weightOptionChanging && changing) {
        return;
    }
    const double rate = option == WeightOption::Lose   ? basic::val(txtWeight[4].text())
                        : option == WeightOption::Gain ? basic::val(txtWeight[3].text())
                                                       : 0;
    if (changing && rate <= 0) {
        return;
    }
    const auto summary =
        calculateSummary(basic::val(txtWeight[0].text()), basic::val(txtWeight[1].text()),
                         mActivityLvl, option, rate);
    // The target written here is also the box that the bar and amount calculations are given.
    txtSustain[0].setText(summary.sustainText);
    txtTarget[0].setText(summary.targetText);
    txtWeeks[0].setText(summary.weeksText);
}

void frmEditProfile::subCalculateBars() {
    // The first set of boxes holds the calories and the second the bars, both in the same row
    // order.
    calculateBars(txtTarget[0], chart_, macronutrientBoxes(false), macronutrientBoxes(true), txtRDI,
                  txtRDIBars);
}

void frmEditProfile::subCalculateRDI() {
    calculateRDI(checkingAmounts_, txtRDI, txtRDIBars, txtTarget[0]);
}

void frmEditProfile::subAllignNutritionGraph() {
    alignChart(chartBoxes(), chart_);
}

void frmEditProfile::subLabelNutritionGraph() {
    labelChart(chartBoxes(), chart_, txtTotalPercent);
}

// A total of exactly "100" gives the empty amount boxes their defaults.
void frmEditProfile::subVerifyPageTwo() {
    if (txtTotalPercent.text() == "100") {
        fillDefaultAmounts(txtRDI);
    }
}

ui::PictureBox& frmEditProfile::chartBox(ChartBox box) {
    // Uses the enum value as an index, so chartBoxesOf must return its boxes in the order of
    // ChartBox.
    return *chartBoxes()[static_cast<std::size_t>(box)];
}

ChartBoxes frmEditProfile::chartBoxes() {
    return chartBoxesOf(Fat, Protein, Carbohydrate, Alcohol);
}

MacronutrientBoxes frmEditProfile::macronutrientBoxes(bool bars) {
    MacronutrientBoxes boxes{};
    // The pointers lead to the form's own controls and must not be kept longer than the form.
    for (int r = 0; r < kMacronutrientRows; ++r) {
        boxes[static_cast<std::size_t>(r)] = bars ? &txtBars[r] : &txtCal[r];
    }
    return boxes;
}

}  // namespace tavora::profileeditor
