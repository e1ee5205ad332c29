// The wizard's pages and controls: captions, places and tips.
#include <string>

#include "profiles/frm_new_profile.h"

#include "profiles/diet_percent_table.h"
#include "profiles/nutrient_targets.h"

namespace tavora::profiles {

namespace {

// Pages share one size and origin, and the button column runs from 7860 to 7860 + 1440 = 9300,
// leaving 180 to the page's right edge. On pages with that column, keep other controls left of
// 7860.
constexpr double kPageWidth = 9480;
constexpr double kPageHeight = 6600;
constexpr double kButtonLeft = 7860;
constexpr double kButtonWidth = 1440;
constexpr double kLeft = 360;

// A caption on a page; labels are named by their page and place.
ui::Label& pageLabel(ui::Form& form, ui::Control& page, const std::string& text, double left,
                     double top, double width, double height = 255) {
    // The name is built from the page and the place, so two labels on one page need different
    // places: one at 360, 1000 ends in 360_1000. Fractions of a place are cut off.
    auto& label = form.add<ui::Label>("lbl" + page.name() + std::to_string(static_cast<int>(left)) +
                                          "_" + std::to_string(static_cast<int>(top)),
                                      &page);
    label.setCaption(text);
    // Height decides wrapping: the usual 255 is a single line, while a label of 480 wraps its
    // text.
    label.setWordWrap(height > 300);
    label.move(left, top, width, height);
    return label;
}

void heading(ui::Form& form, ui::Control& page, const std::string& text) {
    // The taller 360 makes room for the larger type; being over 300, it also lets a long heading
    // wrap.
    auto& label = pageLabel(form, page, text, kLeft, 180, 7200, 360);
    label.setFontSize(12);
    label.setFontBold(true);
    label.setForeColor(ui::rgb(0, 0, 128));
}

// A macronutrient row's label takes the colour of its chart box; total fat
// is dark red and sugar a darker cyan, to read on the page.
ui::Color labelColour(const MacronutrientRow& row) {
    if (row.nutrCode == 204) {
        return ui::rgb(153, 0, 0);
    }
    if (row.nutrCode == 241) {
        return ui::rgb(0, 192, 192);
    }
    // Any other row is coloured by its first chart box, so boxes[0] must be present in each row
    // that does not return above.
    return kChartBoxStyles[static_cast<std::size_t>(*row.boxes[0])].background;
}

// Gives text boxes their common height of 315 and returns the box, so a caller can go on to lock
// it or set its password character.
ui::TextBox& placed(ui::TextBox& box, double left, double top, double width) {
    box.move(left, top, width, 315);
    return box;
}

// Lets one control array spread over several containers: txtWeight 0 and 1 sit on the weight page,
// 4 and 3 in its lose and gain panels, where places count from the panel's corner.
ui::TextBox& inPage(ui::ControlArray<ui::TextBox>& array, int index, ui::Control& page) {
    auto& box = array.add(index);
    box.setContainer(&page);
    return box;
}

}  // namespace

void frmNewProfile::layOutPages() {
    setCaption("Tavora - Create a New User Profile");
    setBorderStyle(ui::FormBorder::FixedSingle);
    setMaxButton(false);
    // The extra 120 and 480 allow for the window's frame and title, giving 9600 by 7080 around a
    // page of 9480 by 6600.
    move(0, 0, kPageWidth + 120, kPageHeight + 480);
    for (ui::PictureBox* page :
         {&pctIntroInfo, &pctID, &pctActivityLevel, &pctTargetHeartRate, &pctWeight, &pctSummary,
          &pctNutritionChoice, &pctDefaultNutrition, &pctAttention, &pctCustomNutrition,
          &pctAdditionalNutrients, &pctMeasurements, &pctBodyFat, &pctBMI, &pctDisclaimer,
          &pctStartMiniTour}) {
        // The pages lie on top of one another and start hidden, so whatever shows one must hide
        // the one before it.
        page->move(0, 0, kPageWidth, kPageHeight);
        page->setBordered(false);
        page->setVisible(false);
    }
    // Array elements come into being inside these calls: a handler that reads ssoGender[1] or
    // txtTarget[0] needs the layout done first.
    layOutIdentification();
    layOutActivityAndHeartRate();
    layOutWeightAndSummary();
    layOutNutrition();
    layOutChart();
    layOutAdditionalNutrients();
    layOutBody();
    layOutClosingPages();
    layOutPageButtons();
}

void frmNewProfile::layOutIdentification() {
    heading(*this, pctIntroInfo, "Welcome to Tavora");
    lblIntro.setCaption(
        "This wizard sets up your personal profile one step at a time: who you are, how "
        "active you are, your weight goal, your daily calorie target, the way your calories are "
        "divided among fat, carbohydrate and protein, and your body measurements.  From them "
        "Tavora works out your daily targets, shown as bars.\n\nIt takes about ten minutes.  "
        "Every figure can be changed later in the profile editor.");
    lblIntro.setWordWrap(true);
    lblIntro.move(kLeft, 800, 8700, 2000);
    cmdStartProfileWizard.setCaption("Click Here To Create Your Personal Profile");
    cmdStartProfileWizard.move(2340, 3100, 4800, 560);
    cmdUseSampleProfiles.setCaption("Click Here To Review a Sample Profile");
    cmdUseSampleProfiles.move(2340, 3860, 4800, 560);
    cmdCancel.setCaption("Cancel");
    cmdCancel.move(2340, 4620, 4800, 560);
    cmdCancel.setCancel(true);

    heading(*this, pctID, "Identification Information");
    pageLabel(*this, pctID, "First Name", kLeft, 1000, 1700);
    placed(txtFirstname, 2200, 960, 3000);
    pageLabel(*this, pctID, "Last Name", kLeft, 1440, 1700);
    placed(txtLastname, 2200, 1400, 3000);
    pageLabel(*this, pctID, "Age", kLeft, 1880, 1700);
    placed(txtAge, 2200, 1840, 800);
    pageLabel(*this, pctID, "Gender", kLeft, 2340, 1700);
    // Index 0 means male and 1 female in ssoGender_Click, subCalcBF and collectProfile as well.
    // The options stand 1300 apart, at 2200 and 3500.
    for (int k : {0, 1}) {
        auto& option = ssoGender.add(k);
        option.setCaption(k == 0 ? "Male" : "Female");
        option.move(2200 + k * 1300, 2300, 1200, 315);
    }
    // Has to follow the loop, which creates the two options it points to; they then come straight
    // after Age in the tab order.
    setTabOrder({&txtAge, &ssoGender[0], &ssoGender[1]});
    pageLabel(*this, pctID,
              "A password is optional.  With one, the profile opens only after it is typed.", kLeft,
              2900, 6000, 480);
    pageLabel(*this, pctID, "Password", kLeft, 3500, 1700);
    placed(txtPassword, 2200, 3460, 2400).setPasswordChar("*");
    pageLabel(*this, pctID, "Confirm Password", kLeft, 3940, 1700);
    placed(txtConfirmPassword, 2200, 3900, 2400).setPasswordChar("*");
}

void frmNewProfile::layOutActivityAndHeartRate() {
    heading(*this, pctActivityLevel, "Activity Level");
    pageLabel(
        *this, pctActivityLevel,
        "Choose the level that describes your usual day.  It sets the calories a pound of your "
        "body weight needs each day.",
        kLeft, 620, 7200, 480);
    // Option k stands for row k of the table, the same number optAL_Click uses to look up the
    // level. Each is 420 below the last, so k = 2 lies at 2140.
    for (int k = 0; k < static_cast<int>(kActivityLevels.size()); ++k) {
        auto& option = optAL.add(k);
        option.setCaption(std::string(kActivityLevels[static_cast<std::size_t>(k)].caption));
        option.move(600, 1300 + k * 420, 3000, 315);
    }
    txtALDefinition.setWordWrap(true);
    txtALDefinition.setBordered(true);
    txtALDefinition.move(3900, 1300, 3600, 2400);

    heading(*this, pctTargetHeartRate, "Target Heart Rate");
    pageLabel(*this, pctTargetHeartRate,
              "Your target heart rate is the pulse to aim for while you exercise.  Type it in, or "
              "let Auto Calculate work it out from your age.",
              kLeft, 720, 7200, 480);
    pageLabel(*this, pctTargetHeartRate, "Target Heart Rate (beats per minute)", kLeft, 1500, 3000);
    placed(txtTargetHR, 3500, 1460, 900);
    cmdCalcHR.setCaption("Auto Calculate");
    cmdCalcHR.move(4600, 1430, 1600, 375);
    // Starts off because no age has been typed yet; txtAge_Change switches it on once there is
    // one.
    cmdCalcHR.setEnabled(false);
}

void frmNewProfile::layOutWeightAndSummary() {
    heading(*this, pctWeight, "Weight Information");
    pageLabel(*this, pctWeight, "Current weight (lbs.)", kLeft, 800, 2500);
    placed(inPage(txtWeight, 0, pctWeight), 3000, 760, 1000);
    pageLabel(*this, pctWeight, "Ideal weight (lbs.)", kLeft, 1240, 2500);
    placed(inPage(txtWeight, 1, pctWeight), 3000, 1200, 1000);
    // The order is that of the indexes used elsewhere: collectProfile takes 0 as losing and 1 as
    // gaining, and chkWeightOption_Click casts the index to WeightOption. Reordering the captions
    // alone would store the wrong choice.
    constexpr const char* kOptions[] = {"Lose Weight", "Gain Weight", "Remain the Same Weight"};
    for (int k = 0; k < 3; ++k) {
        auto& option = chkWeightOption.add(k);
        option.setCaption(kOptions[k]);
        option.move(kLeft, 1800 + k * 400, 3000, 315);
    }
    // The four panels take up the same spot beside the options; chkWeightOption_Click shows the
    // one that fits and hides the other three.
    for (ui::PictureBox* panel :
         {&pctLoseWeight, &pctGainWeight, &pctSameWeight, &pctChooseOption}) {
        panel->move(3600, 1760, 4000, 1200);
        panel->setBordered(false);
    }
    pageLabel(*this, pctLoseWeight, "Enter how many pounds you would like to lose per week:", 0, 0,
              4000, 480);
    // The rate boxes run against the options: losing is option 0 but box 4, gaining is option 1
    // but box 3. subCalculateSummary and collectProfile rely on these numbers.
    placed(inPage(txtWeight, 4, pctLoseWeight), 0, 600, 1000);
    pageLabel(*this, pctGainWeight, "Enter how many pounds you would like to gain per week:", 0, 0,
              4000, 480);
    placed(inPage(txtWeight, 3, pctGainWeight), 0, 600, 1000);
    pageLabel(*this, pctSameWeight, "You have chosen to remain the same weight.  Move to Step 4.",
              0, 0, 4000, 480);
    pageLabel(*this, pctChooseOption, "Choose an option above.", 0, 0, 4000);
    pageLabel(*this, pctWeight, "Daily personal food rating target (0 for none)", kLeft, 3300,
              3600);
    placed(txtPR, 4000, 3260, 800);
    setTabOrder({&txtWeight[3], &txtPR});  // the rating target after the weekly rates

    heading(*this, pctSummary, "Calorie Targets");
    pageLabel(*this, pctSummary, "Weeks to reach your ideal weight", kLeft, 900, 3600);
    // Weeks and sustaining calories are results, so they are locked. The target stays open to
    // typing, and the bar calculations are handed its box, so a typed target counts like a
    // calculated one.
    placed(txtWeeks.add(0), 4200, 860, 1200).setLocked(true);
    pageLabel(*this, pctSummary, "Calories a day that sustain your current weight", kLeft, 1340,
              3600);
    placed(txtSustain.add(0), 4200, 1300, 1200).setLocked(true);
    pageLabel(*this, pctSummary, "Your daily calorie target", kLeft, 1780, 3600);
    placed(txtTarget.add(0), 4200, 1740, 1200);
    // The wording has to agree with calculateSummary. By this rule, losing 1.5 pounds a week takes
    // 750 calories off each day.
    pageLabel(*this, pctSummary,
              "The target takes away (or adds) 500 calories a day for each pound a week you chose "
              "to lose (or gain).  You may type another target.",
              kLeft, 2400, 7000, 480);
}

void frmNewProfile::layOutNutrition() {
    heading(*this, pctNutritionChoice, "Choose Nutrition Program");
    pageLabel(*this, pctNutritionChoice,
              "Take one of five ready-made programs, or divide your calories among fat, "
              "carbohydrate and protein yourself and set eight further nutrients.",
              kLeft, 720, 7200, 480);
    // Two separate check boxes that behave as a pair: chkProgram_Click clears one when the other
    // is ticked.
    chkNutritionalDefaults.setCaption("Nutritional Defaults Program");
    chkNutritionalDefaults.move(600, 1500, 4000, 315);
    chkCustomProgram.setCaption("Custom Nutritional Program");
    chkCustomProgram.move(600, 1960, 4000, 315);
    cmdMoreInfoAgain.setCaption("More Info...");
    cmdMoreInfoAgain.move(600, 2600, 1400, 375);
    setTabOrder({&chkNutritionalDefaults, &chkCustomProgram, &cmdMoreInfoAgain});

    heading(*this, pctDefaultNutrition, "Nutritional Defaults");
    // With the five programs named on the choice page, the last option ends at 1100 + 4 * 380 +
    // 315 = 2935, just above the description at 3050; a sixth would run into it.
    for (int k = 0; k < kDietPrograms; ++k) {
        auto& option = optDiet.add(k);
        option.setCaption(std::string(kDietProgramTable[static_cast<std::size_t>(k)].caption));
        option.move(kLeft, 1100 + k * 380, 3400, 315);
    }
    // Called after the loop because it is handed the finished optDiet options.
    layOutPercentTable(lblPercents, lblPercentRow, optDiet, 4000, 3300);
    txtDietSuggestions.setMultiLine(true);
    txtDietSuggestions.setLocked(true);
    txtDietSuggestions.move(kLeft, 3050, 7200, 2450);
    pageLabel(*this, pctDefaultNutrition, "Move the mouse over a program to read about it.", kLeft,
              5600, 7200);

    heading(*this, pctAttention, "Nutritional Values Have Been Set");
    lblAttention.setCaption(
        "The percentages of fat, carbohydrate and protein of the program you chose, and the "
        "daily amounts of cholesterol, sodium, potassium, fibre, vitamins A and C, calcium and "
        "iron, have been set.  Next come your body measurements.");
    lblAttention.setWordWrap(true);
    lblAttention.move(kLeft, 900, 7200, 1500);
}

void frmNewProfile::layOutChart() {
    heading(*this, pctCustomNutrition, "Custom Nutrition");
    fraChart.setCaption("Nutrient Percentages");
    fraChart.setToolTipText(
        "Change the percentages below by using the right- and left-clicks of your mouse.");
    fraChart.move(kLeft, 640, 2200, 4300);
    // Tips are matched to boxes by number, so they must keep the order of ChartBox and have one
    // entry for each of the kChartBoxes boxes.
    constexpr const char* kTips[] = {
        "Displays the percentage of saturated fat you can consume each day.",
        "Displays the percent of monounsaturated fat you can consume each day.",
        "Displays the percent of polyunsaturated fat you can consume each day.",
        "Displays the percent of protein you can consume each day.",
        "Displays the percent of carbohydrates you can consume each day.",
        "Displays the percent of sugar you can consume each day.",
        "Displays the percent of alcohol you can consume each day."};
    // These elements must exist before the loop below, where chartBox reaches them through
    // chartBoxes. Fat has three boxes and carbohydrate two, both numbered from 1.
    for (int k : {1, 2, 3}) {
        Fat.add(k);
    }
    Carbohydrate.add(1);
    Carbohydrate.add(2);
    for (int k = 0; k < kChartBoxes; ++k) {
        auto& box = chartBox(static_cast<ChartBox>(k));
        const auto& style = kChartBoxStyles[static_cast<std::size_t>(k)];
        box.setBackColor(style.background);
        box.setToolTipText(kTips[k]);
        box.setBordered(false);
        box.setAutoRedraw(true);
        box.setFontName("Small Fonts");
        box.setFontSize(6.75);
        // A starting place shared by all the boxes; subAllignNutritionGraph arranges them
        // afterwards according to chart_.
        box.move(90, kChartTop, k == static_cast<int>(ChartBox::Alcohol) ? 1920 : 1932, 300);
    }
    pageLabel(*this, pctCustomNutrition, "Total Percent", kLeft, 5060, 1100);
    txtTotalPercent.setLocked(true);
    txtTotalPercent.setToolTipText("This MUST equal 100% to proceed to the next screen.");
    placed(txtTotalPercent, 1500, 5020, 600);
    pageLabel(*this, pctCustomNutrition, "%", 2150, 5060, 200);
    pageLabel(*this, pctCustomNutrition, "Must be equal to 100 to proceed.", kLeft, 5440, 2600);

    pageLabel(*this, pctCustomNutrition, "Calories", 4700, 640, 800);
    pageLabel(*this, pctCustomNutrition, "Bars", 5600, 640, 700);
    const auto calories = macronutrientBoxes(false);
    const auto bars = macronutrientBoxes(true);
    // Shown top to bottom as fats, protein, carbohydrates, alcohol.
    constexpr std::size_t kShownOrder[] = {0, 4, 5, 3, 1, 2, 6, 7};
    double top = 960;
    // r picks the label and both boxes together, so kShownOrder alters just the place on the page.
    // Row 1, protein, comes fifth at 960 + 4 * 400 = 2560, and the eighth row ends at 4075, above
    // the note at 4300.
    for (const std::size_t r : kShownOrder) {
        const auto& row = kMacronutrientRowTable[r];
        auto& label =
            pageLabel(*this, pctCustomNutrition, std::string(row.label), 2800, top + 40, 1850);
        label.setAlignment(ui::Alignment::Right);
        label.setForeColor(labelColour(row));
        placed(*calories[r], 4700, top, 800).setLocked(true);
        placed(*bars[r], 5600, top, 700).setLocked(true);
        // The tag ties the bar box to its nutrient by code, as text: the total fat row carries
        // "204".
        bars[r]->setTag(std::to_string(row.nutrCode));
        top += 400;
    }
    pageLabel(*this, pctCustomNutrition,
              "Click with your right mouse button to increase the percentage and click on your "
              "left mouse button to decrease the percentage.",
              2800, 4300, 4800, 720);
}

void frmNewProfile::layOutAdditionalNutrients() {
    heading(*this, pctAdditionalNutrients, "Additional Nutrients");
    pageLabel(*this, pctAdditionalNutrients,
              "These daily amounts are the usual recommended intakes.  To change one, click in its "
              "box.  Then type in the new setting and click the Tab key on your keyboard.  It will "
              "then update your bar targets.",
              kLeft, 600, 7300, 720);
    pageLabel(*this, pctAdditionalNutrients, "Bars", 4600, 1340, 700);
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        const auto& row = kAdditionalNutrientTable[static_cast<std::size_t>(i)];
        // Rows are 380 apart: the eighth starts at 1640 + 7 * 380 = 4300 and ends at 4615, clear
        // of the buttons at 4900. Labels sit 40 lower to line up with the text in the boxes.
        const double top = 1640 + i * 380;
        pageLabel(*this, pctAdditionalNutrients, std::string(row.label), kLeft, top + 40, 1900);
        placed(txtRDI.add(i), 2400, top, 1000);
        pageLabel(*this, pctAdditionalNutrients, std::string(row.unit), 3500, top + 40, 900);
        placed(txtRDIBars.add(i), 4600, top, 700).setLocked(true);
        txtRDIBars[i].setTag(std::to_string(row.nutrCode));
    }
    cmdCustomNutrition.setCaption("Custom Nutrition Intakes");
    cmdCustomNutrition.move(kLeft, 4900, 2800, 375);
    Command4.setCaption("Recommended Daily Intakes (RDIs)");
    Command4.move(3300, 4900, 3200, 375);
}

void frmNewProfile::layOutBody() {
    heading(*this, pctMeasurements, "Measurements");
    pageLabel(*this, pctMeasurements,
              "Measure in inches with a tape snug but not tight.  Every box may stay empty; the "
              "body fat needs the three girths of your group.",
              kLeft, 620, 5200, 720);
    // Pairs a label with its number in txtMeasure, so the order on the page is free of the
    // numbering that the calculations and collectProfile use.
    struct Girth {
        int index;
        const char* label;
    };
    constexpr Girth kGirths[] = {{measure::Bicep, "R. Bicep"},    {measure::Forearm, "R. Forearm"},
                                 {measure::Thigh, "R. Thigh"},    {measure::Calf, "R. Calf"},
                                 {measure::Chest, "Chest"},       {measure::Waist, "Waist"},
                                 {measure::Buttocks, "Buttocks"}, {measure::Height, "Height"}};
    double top = 1500;
    for (const auto& girth : kGirths) {
        pageLabel(*this, pctMeasurements, girth.label, kLeft, top + 40, 1600);
        placed(txtMeasure.add(girth.index), 2100, top, 900);
        top += 420;
    }
    // These numbers get a hidden box with no label or place. They must stay distinct from the ones
    // in kGirths and from measure::BodyFat, which is added below.
    for (int index : {2, 4, 6, 7, 10, 13, 14}) {
        txtMeasure.add(index).setVisible(false);
    }
    Image1.setStretch(true);
    // ssoGender_Click sets the width 1545 again after changing the picture; alter both together.
    Image1.move(5700, 600, 1545, 4800);

    heading(*this, pctBodyFat, "Body Fat");
    sscAutoCalc.setCaption(
        "Check here to have your body fat % automatically calculated, or leave this unchecked "
        "and enter it manually in the box below.");
    sscAutoCalc.move(kLeft, 800, 7000, 600);
    pageLabel(*this, pctBodyFat, "Current body fat %", kLeft, 1740, 2600);
    // Current body fat is an element of txtMeasure though it stands on another page, so the
    // array's change and comma handlers apply to it as well.
    placed(inPage(txtMeasure, measure::BodyFat, pctBodyFat), 3200, 1700, 900);
    pageLabel(*this, pctBodyFat, "Target body fat %", kLeft, 2180, 2600);
    placed(txtTargetBF, 3200, 2140, 900);
    setTabOrder({&sscAutoCalc, &txtMeasure[measure::BodyFat], &txtTargetBF});

    heading(*this, pctBMI, "Body Mass Index");
    pageLabel(*this, pctBMI, "Current body mass index", kLeft, 940, 2600);
    placed(txtCurrentBMI, 3200, 900, 900).setLocked(true);
    pageLabel(*this, pctBMI, "Target body mass index", kLeft, 1380, 2600);
    placed(txtTargetBMI, 3200, 1340, 900);
    pageLabel(*this, pctBMI,
              "For adults: below 18.5 underweight, 18.5 to 24.9 healthy weight, 25 to 29.9 "
              "overweight, 30 and above obesity.",
              kLeft, 2000, 7000, 480);
}

void frmNewProfile::layOutClosingPages() {
    heading(*this, pctDisclaimer, "Please Read Disclaimer");
    rtbDisclaimer.setLocked(true);
    rtbDisclaimer.move(kLeft, 640, 7200, 4500);
    chkReadDisclaimer.setCaption("I have read and understand this disclaimer.");
    chkReadDisclaimer.move(kLeft, 5350, 6000, 315);

    heading(*this, pctStartMiniTour, "We Recommend Taking The Mini Tour Now");
    lblMiniTour.setCaption(
        "Your personal profile is ready.  The Mini Tour shows in a few minutes how to record "
        "what you eat and read your bars.  You may print your profile first.");
    lblMiniTour.setWordWrap(true);
    lblMiniTour.move(kLeft, 900, 8600, 1200);
    // cmdFinish_Click prints for index 2 and skips printing for 0, so the numbers carry meaning
    // and must not be closed up.
    cmdFinish.add(2).setCaption("Click Here to Print Your Personal Profile Now");
    cmdFinish[2].move(2040, 2600, 5400, 560);
    cmdFinish.add(0).setCaption("Click Here To Skip The Mini Tour and Start My Program Now");
    cmdFinish[0].move(2040, 3400, 5400, 560);
}

void frmNewProfile::layOutPageButtons() {
    // Listed in the order of Page, whose values index this array. A new Page value needs its entry
    // here: a missing one would leave a null pointer at the end, which the loops below
    // dereference. The intro and mini tour pages are left out because they have buttons of their
    // own.
    ui::PictureBox* const pages[PageCount] = {&pctID,
                                              &pctActivityLevel,
                                              &pctTargetHeartRate,
                                              &pctWeight,
                                              &pctSummary,
                                              &pctNutritionChoice,
                                              &pctDefaultNutrition,
                                              &pctAttention,
                                              &pctCustomNutrition,
                                              &pctAdditionalNutrients,
                                              &pctMeasurements,
                                              &pctBodyFat,
                                              &pctBMI,
                                              &pctDisclaimer};
    // Moves the button onto the page first, then places it in the common column by row: row 5 lies
    // at 640 + 5 * 480 = 3040. A fixed row per kind keeps each button at the same height from page
    // to page.
    const auto place = [](ui::CommandButton& button, ui::PictureBox& page, int row,
                          const char* text) {
        button.setContainer(&page);
        button.setCaption(text);
        button.move(kButtonLeft, 640 + row * 480, kButtonWidth, 400);
    };
    for (int p = 0; p < PageCount; ++p) {
        auto& page = *pages[p];
        place(cmdNext.add(p), page, 0, "Next >");
        // There is nothing before the first page, so cmdBack has no element 0 and must not be
        // asked for it.
        if (p > 0) {
            place(cmdBack.add(p), page, 1, "< Back");
        }
        place(cmdExit.add(p), page, 2, "Exit");
        cmdExit[p].setLeavesWindow(true);
        place(cmdHelp.add(p), page, 3, "Help");
    }
    // The buttons share their page's number, so this array has gaps: cmdConversions has elements
    // for just the seven pages listed.
    for (int p : {PageActivityLevel, PageWeight, PageCustomNutrition, PageAdditionalNutrients,
                  PageMeasurements, PageBodyFat, PageBMI}) {
        place(cmdConversions.add(p), *pages[p], 4, "Conversions...");
    }
    // What's This mode shows the wizard's help topic for any control of a page.
    for (int p = PageID; p <= PageBMI; ++p) {
        pages[p]->setWhatsThisHelpID(kWizardHelpTopic);
        if (p != PageAttention) {
            place(cmdWhatsThisHelp.add(p), *pages[p], 6, "What's This?");
        }
    }
    // Here the element number is not the page: cmdMoreInfo[0] belongs to the target heart rate
    // page, and 3 is not used. The table is the link between the two.
    struct MoreInfo {
        int index;
        Page page;
    };
    constexpr MoreInfo kMoreInfo[] = {{0, PageTargetHeartRate},
                                      {1, PageSummary},
                                      {2, PageDefaultNutrition},
                                      {4, PageAdditionalNutrients},
                                      {5, PageMeasurements},
                                      {6, PageBodyFat},
                                      {7, PageBMI},
                                      {8, PageActivityLevel},
                                      {9, PageAttention}};
    for (const auto& entry : kMoreInfo) {
        place(cmdMoreInfo.add(entry.index), *pages[entry.page], 5, "More Info...");
    }
}

}  // namespace tavora::profiles
