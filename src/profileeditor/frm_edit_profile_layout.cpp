// The editor's window, navigator, pages and controls: captions and places.
#include <string>

#include "profileeditor/editor_texts.h"
#include "profileeditor/frm_edit_profile.h"
#include "profiles/diet_percent_table.h"
#include "profiles/nutrient_targets.h"

namespace tavora::profileeditor {

using namespace profiles;

namespace {

// Together with kLeft this sets the room for content: the widest texts, 6700, start at 300 and end
// at 7000, inside the 7365 of a page. The navigator begins 45 further right, at 7410.
constexpr double kPageWidth = 7365;
constexpr double kPageHeight = 6135;
constexpr double kLeft = 300;
const ui::Color kPageColour = ui::rgb(132, 165, 230);

// A caption on a page, named after the page and its number there.
ui::Label& pageText(ui::Form& form, ui::Control& page, const std::string& text, double left,
                    double top, double width, double height = 255) {
    // Takes the first number whose name is not yet on the form, counting from 0 for each page or
    // panel. Numbers follow the order of the calls: a page's title, added first, gets 0. A caption
    // put in between shifts the names of those after it.
    int n = 0;
    while (form.control("lbl" + page.name() + std::to_string(n)) != nullptr) {
        ++n;
    }
    auto& label = form.add<ui::Label>("lbl" + page.name() + std::to_string(n), &page);
    label.setCaption(text);
    label.setTransparent(true);
    // The default height of 255 holds one line; only captions higher than 300 wrap, such as the
    // 480 high note on the body mass index page.
    label.setWordWrap(height > 300);
    label.move(left, top, width, height);
    return label;
}

void title(ui::Form& form, ui::Control& page, const std::string& text) {
    auto& label = pageText(form, page, text, kLeft, 150, 6700, 360);
    label.setFontSize(12);
    label.setFontBold(true);
    label.setForeColor(ui::rgb(0, 0, 96));
}

// Gives back the same box, so a caller can place it and lock it in one statement.
ui::TextBox& at(ui::TextBox& box, double left, double top, double width) {
    box.move(left, top, width, 315);
    return box;
}

ui::CommandButton& button(ui::CommandButton& button, const std::string& text, double left,
                          double top, double width) {
    button.setCaption(text);
    button.move(left, top, width, 375);
    return button;
}

// For arrays whose boxes are spread over several containers, as txtWeight is over pctWeight and
// two panels. The container is set before the caller's at(), because places count from the
// container's corner, as 0, 400 on a panel shows.
ui::TextBox& inside(ui::ControlArray<ui::TextBox>& array, int index, ui::Control& container) {
    auto& box = array.add(index);
    box.setContainer(&container);
    return box;
}

}  // namespace

// Sizes and hides the pages first, lets the helpers fill them, and adds the page buttons last. The
// helpers also create the elements of the control arrays, so this has to run before anything
// indexes them, collectEdits included.
void frmEditProfile::layOutPages() {
    setCaption(std::string(kEditorCaption));
    setBorderStyle(ui::FormBorder::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    move(0, 0, 9435 + 120, 6165 + 480);
    lstEditProfileNavigator.move(7410, 0, 1995, 6105);
    lstEditProfileNavigator.setView(ui::ListViewMode::List);
    for (int k = 1; k <= ItemCount; ++k) {
        lstEditProfileNavigator.addItem(std::string(navigatorText(k)));
    }
    for (ui::PictureBox* page : pages()) {
        // The pages lie over one another in the same area, so they start hidden and one is shown
        // at a time. Two start 30 further right, and the body mass index page is 90 wider than the
        // rest.
        const bool shifted = page == &pctAdditionalNutrients || page == &pctMeasurements;
        page->move(shifted ? 30 : 0, 0, page == &pctBMI ? 7455 : kPageWidth, kPageHeight);
        page->setBackColor(kPageColour);
        page->setBordered(false);
        page->setVisible(false);
    }
    layOutIdentityPages();
    layOutWeightPages();
    layOutNutritionPages();
    layOutChart();
    layOutBodyPages();
    layOutPageButtons();
}

void frmEditProfile::layOutIdentityPages() {
    title(*this, pctIntroInfo, "Edit Your Personal Profile");
    // The doubled ampersand in Step 3 shows as a single one; alone it would mark the next
    // character as an access key.
    lblIntro.setCaption(
        "Step 1.  Choose the date these settings are saved for (today unless you change it).\n\n"
        "Step 2.  Pick the options 1 to 12 on the right and change what you need.  When you "
        "change several things, work from the top option down: later pages are worked out "
        "from the earlier ones.\n\n"
        "Step 3.  Finish with Save && Exit, or leave with Cancel and lose the changes.");
    lblIntro.setWordWrap(true);
    lblIntro.setTransparent(true);
    lblIntro.move(kLeft, 2100, 6700, 2800);
    pageText(*this, pctIntroInfo, "Date of these settings:", 3300, 1600, 2500);
    dtRecordDate.move(5880, 1560, 1245, 315);

    title(*this, pctID, "1. Identification");
    pageText(*this, pctID, "First Name", kLeft, 1000, 1700);
    at(txtFirstname, 2100, 960, 3000);
    pageText(*this, pctID, "Last Name", kLeft, 1440, 1700);
    at(txtLastname, 2100, 1400, 3000);
    pageText(*this, pctID, "Age", kLeft, 1880, 1700);
    at(txtAge, 2100, 1840, 800);
    pageText(*this, pctID, "Gender", kLeft, 2340, 1700);
    // Index 0 has to stay Male, since collectEdits stores male from ssoGender[0]. The options land
    // at 2100 and 3400.
    for (int k : {0, 1}) {
        auto& option = ssoGender.add(k);
        option.setCaption(k == 0 ? "Male" : "Female");
        option.move(2100 + k * 1300, 2300, 1200, 315);
    }

    title(*this, pctActivityLevel, "2. Activity Level");
    // An option's index is its index in kActivityLevels. Rows are 420 apart, so six end at 800 + 5
    // * 420 + 315 = 3215; a seventh would end at 3635 and run into the definition box at 3500.
    for (int k = 0; k < static_cast<int>(kActivityLevels.size()); ++k) {
        auto& option = optAL.add(k);
        option.setCaption(std::string(kActivityLevels[static_cast<std::size_t>(k)].caption));
        option.move(600, 800 + k * 420, 3000, 315);
    }
    txtALDefinition.setWordWrap(true);
    txtALDefinition.setBordered(true);
    txtALDefinition.move(kLeft, 3500, 6700, 900);
    button(cmdActivityLevel, "Activity Level", 3900, 800, 2000);

    title(*this, pctTargetHeartRate, "3. Target Heart Rate");
    pageText(*this, pctTargetHeartRate, "Target Heart Rate (beats per minute)", kLeft, 1040, 3000);
    at(txtTargetHR, 3400, 1000, 900);
    button(cmdCalcHR, "Auto Calculate", 4500, 970, 1600);
    button(cmdTargetHeartRate, "About Targets", 4500, 1500, 1600);
}

// The indexes of txtWeight have to match what collectEdits reads: 0 current weight, 1 ideal
// weight, 3 pounds to gain, 4 pounds to lose. Changing one only here would store a value in the
// wrong field.
void frmEditProfile::layOutWeightPages() {
    title(*this, pctWeight, "4. Weight");
    pageText(*this, pctWeight, "Current weight (lbs.)", kLeft, 800, 2400);
    at(inside(txtWeight, 0, pctWeight), 2800, 760, 1000);
    pageText(*this, pctWeight, "Ideal weight (lbs.)", kLeft, 1240, 2400);
    at(inside(txtWeight, 1, pctWeight), 2800, 1200, 1000);
    for (int k = 0; k < 3; ++k) {
        auto& option = chkWeightOption.add(k);
        option.setCaption(std::string(kWeightOptionCaptions[static_cast<std::size_t>(k)]));
        option.move(kLeft, 1800 + k * 400, 2800, 315);
    }
    // The three panels and lblRemainSameWeight share the spot at 3300, 1760, so no more than one
    // of the four should be visible at a time. This method does not choose which.
    for (ui::PictureBox* panel : {&pctLoseWeight, &pctGainWeight, &pctChooseOption}) {
        panel->move(3300, 1760, 3800, 1100);
        panel->setBackColor(kPageColour);
        panel->setBordered(false);
    }
    pageText(*this, pctLoseWeight, "Pounds to lose per week:", 0, 0, 3600);
    at(inside(txtWeight, 4, pctLoseWeight), 0, 400, 1000);
    pageText(*this, pctGainWeight, "Pounds to gain per week:", 0, 0, 3600);
    at(inside(txtWeight, 3, pctGainWeight), 0, 400, 1000);
    pageText(*this, pctChooseOption, "Choose an option above.", 0, 0, 3600);
    lblRemainSameWeight.setCaption("You have chosen to remain the same weight.  Move to Step 4.");
    lblRemainSameWeight.setWordWrap(true);
    lblRemainSameWeight.setTransparent(true);
    lblRemainSameWeight.move(3300, 1760, 3800, 600);
    pageText(*this, pctWeight, "Daily personal food rating target (0 for none)", kLeft, 3440, 3600);
    at(txtPR, 4000, 3400, 800);
    setTabOrder({&txtWeight[3], &txtPR});  // the rating target after the weekly rates
    button(cmdAdjustIntakeHelp4, "Adjust Calorie Targets", kLeft, 4100, 2600);

    title(*this, pctSummary, "5. Calorie Targets");
    pageText(*this, pctSummary, "Weeks to reach your ideal weight", kLeft, 940, 3600);
    // Weeks and sustaining calories are locked against typing, while the goal calories can be
    // edited. collectEdits still checks txtSustain and txtTarget as numbers; it does not read
    // txtWeeks.
    at(txtWeeks.add(0), 4100, 900, 1200).setLocked(true);
    pageText(*this, pctSummary, "Calories a day to reach your goal", kLeft, 1380, 3600);
    at(txtTarget.add(0), 4100, 1340, 1200);
    pageText(*this, pctSummary, "Calories a day to keep your current weight", kLeft, 1820, 3600);
    at(txtSustain.add(0), 4100, 1780, 1200).setLocked(true);
    button(cmdAdjustIntakeHelp2, "Adjust Calorie Targets", kLeft, 2600, 2600);
}

void frmEditProfile::layOutNutritionPages() {
    title(*this, pctNutritionChoice, "6. Nutrition Choice");
    chkNutritionalDefaults.setCaption("Nutritional Defaults Program");
    chkNutritionalDefaults.move(600, 1000, 4000, 315);
    chkCustomProgram.setCaption("Custom Nutritional Program");
    chkCustomProgram.move(600, 1460, 4000, 315);
    button(cmdAdjustIntakeHelp1, "Adjust Calorie Targets", 600, 2200, 2600);

    title(*this, pctDefaultNutrition, "7. Nutrition Defaults");
    // Shown top to bottom in the order of their stored numbers.
    constexpr int kShown[] = {0, 2, 1, 4, 3};
    // k, not row, is the index of the option and of its entry in kDietProgramTable, so the order
    // on screen can change without renumbering the programs. Row 1, for example, shows program 2
    // at 1100 + 380 = 1480. kShown needs an entry for each row.
    for (int row = 0; row < kDietPrograms; ++row) {
        const int k = kShown[row];
        auto& option = optDiet.add(k);
        option.setCaption(std::string(kDietProgramTable[static_cast<std::size_t>(k)].caption));
        option.move(kLeft, 1100 + row * 380, 3300, 315);
    }
    profiles::layOutPercentTable(lblPercents, lblPercentRow, optDiet, 3900, 3100);
    txtDietSuggestions.setMultiLine(true);
    txtDietSuggestions.setLocked(true);
    txtDietSuggestions.move(kLeft, 3050, 6700, 1950);
    button(cmdDefaults, "Defaults", kLeft, 5100, 1400);
    button(cmdAdjustIntakeHelp3, "Adjust Calorie Targets", 1900, 5100, 2600);
}

void frmEditProfile::layOutChart() {
    title(*this, pctCustomNutrition, "8. Custom Nutrition");
    fraChart.setCaption("Nutrient Percentages");
    fraChart.move(kLeft, 600, 2200, 4300);
    // These elements have to exist before the loop below styles the boxes through chartBox. Both
    // arrays count from 1.
    for (int k : {1, 2, 3}) {
        Fat.add(k);
    }
    Carbohydrate.add(1);
    Carbohydrate.add(2);
    // k serves as the ChartBox value and as the index of its style, so kChartBoxStyles has to keep
    // the order of the enum. The common top and height are only a starting place: the boxes cover
    // one another until they are moved.
    for (int k = 0; k < kChartBoxes; ++k) {
        auto& box = chartBox(static_cast<ChartBox>(k));
        box.setBackColor(kChartBoxStyles[static_cast<std::size_t>(k)].background);
        box.setBordered(false);
        box.setAutoRedraw(true);
        box.setFontName("Small Fonts");
        box.setFontSize(6.75);
        box.move(90, kChartTop, k == static_cast<int>(ChartBox::Alcohol) ? 1920 : 1932, 300);
        box.setToolTipText("A left click takes one percent off, a right click adds one.");
    }
    pageText(*this, pctCustomNutrition, "Total Percent", kLeft, 5000, 1100);
    txtTotalPercent.setLocked(true);
    at(txtTotalPercent, 1450, 4960, 600);
    pageText(*this, pctCustomNutrition, "Must be equal to 100 to proceed.", kLeft, 5380, 2600);
    pageText(*this, pctCustomNutrition, "Calories", 4700, 600, 800);
    pageText(*this, pctCustomNutrition, "Bars", 5600, 600, 700);
    // One index serves the table, txtCal and txtBars, and collectEdits stores the row in
    // macronutrients under the same one. Rows are 400 apart: row 2 is at 920 + 800 = 1720.
    for (std::size_t r = 0; r < kMacronutrientRowTable.size(); ++r) {
        const auto& row = kMacronutrientRowTable[r];
        const double top = 920 + static_cast<double>(r) * 400;
        const int i = static_cast<int>(r);
        auto& label =
            pageText(*this, pctCustomNutrition, std::string(row.label), 2700, top + 40, 1900);
        label.setAlignment(ui::Alignment::Right);
        at(txtCal.add(i), 4700, top, 800).setLocked(true);
        at(txtBars.add(i), 5600, top, 700).setLocked(true);
        txtBars[i].setTag(std::to_string(row.nutrCode));
    }
    button(cmdCustom, "Custom Nutrition", 2900, 4300, 2200);
}

void frmEditProfile::layOutBodyPages() {
    title(*this, pctAdditionalNutrients, "9. Additional Nutrients");
    pageText(*this, pctAdditionalNutrients, "Bars", 4500, 700, 700);
    // The amounts can be typed, the bars are locked. Rows are 380 apart, so eight fit above the
    // buttons at 4200: the eighth ends at 1000 + 7 * 380 + 315 = 3975.
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        const auto& row = kAdditionalNutrientTable[static_cast<std::size_t>(i)];
        const double top = 1000 + i * 380;
        pageText(*this, pctAdditionalNutrients, std::string(row.label), kLeft, top + 40, 1900);
        at(txtRDI.add(i), 2300, top, 1000);
        pageText(*this, pctAdditionalNutrients, std::string(row.unit), 3400, top + 40, 1000);
        at(txtRDIBars.add(i), 4500, top, 700).setLocked(true);
        txtRDIBars[i].setTag(std::to_string(row.nutrCode));
    }
    button(cmdUpdateBarTargets, "Update Bar Targets", kLeft, 4200, 2200);
    button(Command4, "Recommended Daily Intakes (RDIs)", 2600, 4200, 3400);
    button(cmdCustomNutrition, "Custom Nutrition Intakes", kLeft, 4700, 2800);

    title(*this, pctMeasurements, "10. Measurements");
    // Pairs a caption with its index in txtMeasure. The table's order is the order on the page;
    // the measure constants tie each box to the field collectEdits fills, so rows can be moved
    // freely.
    struct Girth {
        int index;
        const char* label;
    };
    constexpr Girth kGirths[] = {{measure::Bicep, "R. Bicep"},    {measure::Forearm, "R. Forearm"},
                                 {measure::Thigh, "R. Thigh"},    {measure::Calf, "R. Calf"},
                                 {measure::Chest, "Chest"},       {measure::Waist, "Waist"},
                                 {measure::Buttocks, "Buttocks"}, {measure::Height, "Height"}};
    double top = 800;
    for (const auto& girth : kGirths) {
        pageText(*this, pctMeasurements, girth.label, kLeft, top + 40, 1500);
        at(txtMeasure.add(girth.index), 1900, top, 900);
        top += 420;
    }
    pageText(*this, pctMeasurements, "All in inches; the height in inches only.", kLeft, top + 100,
             3500);
    // These get no caption and no place here and stay hidden, yet txtMeasure can be indexed with
    // their numbers.
    for (int index : {2, 4, 6, 7, 10, 13, 14}) {
        txtMeasure.add(index).setVisible(false);
    }
    Image1.setStretch(true);
    Image1.move(5100, 500, 1545, 4600);
    button(cmdMeasurements, "Measurements", kLeft, 5000, 1800);

    title(*this, pctBodyFat, "11. Body Fat");
    sscAutoCalc.setCaption(
        "Check here to have your body fat % automatically calculated, or leave this unchecked "
        "and enter it manually in the box below.");
    sscAutoCalc.move(kLeft, 800, 6700, 600);
    pageText(*this, pctBodyFat, "Current estimated body fat %", kLeft, 1740, 2800);
    // Belongs to the txtMeasure array but sits on this page, so collectEdits names ItemBodyFat
    // rather than ItemMeasurements when its text is refused.
    at(inside(txtMeasure, measure::BodyFat, pctBodyFat), 3300, 1700, 900);
    pageText(*this, pctBodyFat, "Target body fat %", kLeft, 2180, 2800);
    at(txtTargetBF, 3300, 2140, 900);
    button(cmdBodyFatPercentage, "Body Fat %", kLeft, 2900, 1800);

    title(*this, pctBMI, "12. Body Mass Index");
    pageText(*this, pctBMI, "Current body mass index", kLeft, 940, 2600);
    at(txtCurrentBMI, 3100, 900, 900).setLocked(true);
    pageText(*this, pctBMI, "Target body mass index", kLeft, 1380, 2600);
    at(txtTargetBMI, 3100, 1340, 900);
    pageText(*this, pctBMI,
             "For adults: below 18.5 underweight, 18.5 to 24.9 healthy weight, 25 to 29.9 "
             "overweight, 30 and above obesity.",
             kLeft, 2000, 6700, 480);
    button(cmdBodyMassIndex, "Body Mass Index?", kLeft, 2700, 2000);
}

// The position in this array matters twice: pageOf turns a navigator item into it, and
// layOutPageButtons uses it as the index of the page's buttons. The introduction stays last, at
// 12, because pageOf looks up only 0 to 11 and otherwise falls back to it.
std::array<ui::PictureBox*, 13> frmEditProfile::pages() {
    return {&pctID,
            &pctActivityLevel,
            &pctTargetHeartRate,
            &pctWeight,
            &pctSummary,
            &pctNutritionChoice,
            &pctDefaultNutrition,
            &pctCustomNutrition,
            &pctAdditionalNutrients,
            &pctMeasurements,
            &pctBodyFat,
            &pctBMI,
            &pctIntroInfo};
}

void frmEditProfile::layOutPageButtons() {
    const auto pages = this->pages();
    // The button row starts at 6135 - 560 = 5575, so content across the full width of a page has
    // to end above that.
    const double top = kPageHeight - 560;
    for (int p = 0; p < 13; ++p) {
        auto& page = *pages[static_cast<std::size_t>(p)];
        auto& help = cmdHelp.add(p);
        help.setContainer(&page);
        button(help, "Help", 6200, top, 900);
        // The introduction gets Help alone, so cmdWhatsThis and cmdConversions have elements 0 to
        // 11 while cmdHelp has 0 to 12.
        if (&page == &pctIntroInfo) {
            continue;
        }
        auto& whatsThis = cmdWhatsThis.add(p);
        whatsThis.setContainer(&page);
        button(whatsThis, "What's This?", 4600, top, 1450);
        auto& conversions = cmdConversions.add(p);
        conversions.setContainer(&page);
        button(conversions, "Conversions...", 3000, top, 1450);
    }
}

}  // namespace tavora::profileeditor
