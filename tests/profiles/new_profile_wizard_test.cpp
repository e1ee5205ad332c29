/*
 * Drives the new profile wizard through scripted clicks, typing and expected message boxes, and
 * checks pages, captions, computed figures and the user rows it leaves. A test queues the box or
 * modal form it expects, makes the press that opens it, and then looks at the wizard. Page buttons
 * are arrays indexed by the page they stand on. Entries on one page feed the figures of later
 * pages, so the steps of a walk can't be reordered freely. User rows are written at Finish; Cancel
 * and Exit leave them as they were.
 */
#include <gtest/gtest.h>

#include "platform/draw/draw_test_support.h"
#include "profiles/body_measures.h"
#include "profiles/frm_calc_hr.h"
#include "profiles/profile_dialogs.h"
#include "shell/bas_ini_file.h"
#include "shell/support/stand_in_screens.h"
#include "wizard_driver.h"
#include "wizard_fixture.h"

namespace tavora::profiles {
namespace {

using testing::WizardEntries;
using testing::WizardFixture;
using Page = frmNewProfile::Page;

class NewProfileWizardTest : public WizardFixture {
  protected:
    void next(Page page) { host.click(wizard().cmdNext[page]); }
    // Next is refused with this box, and the page stays.
    void refused(Page page, const std::string& text) {
        // Held before the press, so the page can be compared afterwards; verify then proves that
        // this press, and not a later one, brought up the box.
        auto* before = wizard().currentPage();
        host.expectMessage(text);
        next(page);
        host.verify();
        EXPECT_EQ(wizard().currentPage(), before) << text;
    }
};

TEST_F(NewProfileWizardTest, WalksEveryPageWithTheChecksEachNextMakes) {
    auto& w = wizard();
    EXPECT_EQ(w.currentPage(), &w.pctIntroInfo);
    EXPECT_EQ(w.caption(), "Tavora - Create a New User Profile");
    EXPECT_EQ(w.txtRDI[0].text(), "300") << "the opening chart fills the default amounts";
    host.click(w.cmdStartProfileWizard);
    EXPECT_EQ(w.caption(), "Identification Information");
    EXPECT_FALSE(mainForm.menu("mnuShowIntro")->checked());
    EXPECT_EQ(shell::basIniFile::readKey("Intro", "ShowIntro"), "False");

    // Identification: names, a numeric age and a sex are required.
    const std::string incomplete =
        "You must fill in all the fields on this page to proceed. First and Last Name must not "
        "contain any numbers, age must be numeric using whole numbers only and you must have "
        "selected a gender.";
    refused(Page::PageID, incomplete);
    // Keys are checked one at a time: the box comes at the 4, and the n after it is still entered.
    host.expectMessage("Numeric values are not allowed.  Please use letters only.");
    host.type(w.txtFirstname, "An4n");
    EXPECT_EQ(w.txtFirstname.text(), "Ann") << "the digit is not entered";
    host.type(w.txtLastname, "Lee");
    host.type(w.txtAge, "30");
    refused(Page::PageID, incomplete);  // no sex chosen
    // Option 1 stands for a woman here; together with the age of 30 it also decides the body fat
    // group used on the measurements page.
    host.click(w.ssoGender[1]);
    EXPECT_TRUE(w.Image1.picture().ends_with("Graphics/wmnsma2.bmp"));
    host.type(w.txtPassword, "Pw'1");
    refused(Page::PageID, "The two passwords differ.  Type the same password in both boxes.");
    host.type(w.txtConfirmPassword, "Pw'1");
    next(Page::PageID);
    EXPECT_EQ(w.caption(), "Activity Level");

    refused(Page::PageActivityLevel, "You must select an activity level to proceed.");
    // Moving over an option only shows its definition; no level is chosen until the click below.
    host.mouseMove(w.optAL[4], 0, 10, 10);
    EXPECT_EQ(w.txtALDefinition.caption(),
              "16 = Highly Active (Almost always on the go, seldom sitting down)");
    host.click(w.optAL[2]);
    next(Page::PageActivityLevel);
    EXPECT_EQ(w.caption(), "Target Heart Rate");

    refused(Page::PageTargetHeartRate, "You must enter your target hear rate to proceed.");
    host.expectModal("frmCalcHR", [this](ui::Form& form) {
        auto& calculator = static_cast<frmCalcHR&>(form);
        EXPECT_EQ(calculator.txtName.text(), "AnnLee");
        EXPECT_EQ(calculator.txtPercent.text(), "65");
        // The fraction is cut, not rounded: 123.5 gives 123.
        EXPECT_EQ(calculator.txtTargetHR.text(), "123");  // (220 - 30) x 0.65 = 123.5
        host.click(calculator.cmdDone);
    });
    host.click(w.cmdCalcHR);
    EXPECT_EQ(w.txtTargetHR.text(), "123");
    next(Page::PageTargetHeartRate);
    EXPECT_EQ(w.caption(), "Weight Information");

    // Weight: the needed boxes, the direction of the goal and a rate above 0.
    const std::string allOptions = "You must fill in all the options to proceed.";
    refused(Page::PageWeight, allOptions);
    EXPECT_EQ(w.txtPR.text(), "0") << "an empty rating target reads 0 after any Next";
    host.type(w.txtWeight[0], "180");
    // The ideal weight is above the current one, yet the empty weekly loss is refused first; the
    // direction is checked only once the boxes are filled.
    host.type(w.txtWeight[1], "190");
    host.click(w.chkWeightOption[0]);
    refused(Page::PageWeight, allOptions);  // no weekly loss
    host.type(w.txtWeight[4], "0");
    // Weights a profile cannot hold, current or ideal, are refused first.
    const std::pair<const char*, const char*> outOfRange[] = {
        {"19.9", "150"}, {"1500.5", "150"}, {"180", "0"}, {"180", "1e30"}};
    // The weekly loss stands at 0 in all four rounds, and in the last the ideal weight is also
    // above the current one, so the range check has to come before both of those checks. 19.9 and
    // 1500.5 lie just outside the limits of 20 and 1,500. setText enters each text whole, so 1e30
    // never passes through a half-typed state.
    for (const auto& [current, ideal] : outOfRange) {
        w.txtWeight[0].setText(current);
        w.txtWeight[1].setText(ideal);
        refused(Page::PageWeight, "Enter a weight from 20 to 1,500 lbs.");
    }
    w.txtWeight[0].setText("180");
    w.txtWeight[1].setText("190");
    refused(Page::PageWeight,
            "If you are losing weight, your ideal weight must be less than your current weight");
    w.txtWeight[1].setText("150");
    // 150 is below 180, so the direction now passes and the 0 typed earlier is what is left to
    // refuse.
    refused(Page::PageWeight, "The pounds to lose per week must be more than 0.");
    w.txtWeight[4].setText("2.5");
    // A loss of 2.5 lbs a week only warns: the modal form is closed by its button, and the same
    // press of Next goes on to the calorie page.
    host.expectModal("frmWeightLossWarning", [this](ui::Form& form) {
        host.click(static_cast<frmWeightLossWarning&>(form).Command1);
    });
    next(Page::PageWeight);
    EXPECT_EQ(w.caption(), "Calorie Targets");
    // 180 lbs x 14 calories is 2520. Losing 2.5 lbs a week takes 2.5 x 500 = 1250 calories off
    // each day, which leaves 1270, and the 30 lbs from 180 to 150 take 30 / 2.5 = 12.0 weeks.
    EXPECT_EQ(w.txtSustain[0].text(), "2520");
    EXPECT_EQ(w.txtTarget[0].text(), "1270");
    EXPECT_EQ(w.txtWeeks[0].text(), "12.0");

    // 999 is the first whole number below the limit of 1,000. It stays the target from here on:
    // the fat calories below and the target checked after Finish come from it.
    w.txtTarget[0].setText("999");
    host.expectMessage(
        "Do not use or begin any weight loss program below 1,000 calories without your doctor's "
        "approval or supervision.  To change this setting, go to the weight loss screen by "
        "clicking on the Back button and adjust your desired weekly weight loss level up until "
        "your minimum calorie intake is above 1,000 calories.  Keep in mind that gradually "
        "increasing your exercise level is one of the best ways to increase your weekly weight "
        "loss.");
    next(Page::PageSummary);
    EXPECT_EQ(w.caption(), "Choose Nutrition Program") << "the warning does not stop the wizard";

    refused(Page::PageNutritionChoice, "You must select a diet program to proceed.");
    host.click(w.chkCustomProgram);
    next(Page::PageNutritionChoice);
    EXPECT_EQ(w.caption(), "Custom Nutrition");
    EXPECT_EQ(w.txtFatCal.text(), "299");  // Int(999 x 0.3)
    EXPECT_EQ(w.txtFatBars.text(), "16");

    // The chart must total 100; amounts the user typed survive the defaults.
    host.mouseDown(w.Protein, 2);
    // Mouse button 2 adds one per cent to a nutrient and button 1 takes one off, so protein makes
    // the total 101 and the later press on carbohydrate brings it back to 100.
    EXPECT_EQ(w.txtTotalPercent.text(), "101");
    refused(Page::PageCustomNutrition,
            "The total percentage amount for all nutrients selected must equal 100% before you "
            "can proceed.  Adjust the color chart up or down by using right or left mouse clicks "
            "over the various chart nutrients.  Continue adjusting until 100% is eventually "
            "displayed at the bottom center of the dialog box.");
    w.txtRDI[0].setText("250");
    host.mouseDown(w.Carbohydrate[1], 1);
    EXPECT_EQ(w.txtTotalPercent.text(), "100");
    EXPECT_EQ(w.txtRDI[0].text(), "250");
    next(Page::PageCustomNutrition);
    EXPECT_EQ(w.caption(), "Additional Nutrients");
    host.click(w.cmdBack[Page::PageAdditionalNutrients]);
    EXPECT_EQ(w.caption(), "Custom Nutrional Program");
    next(Page::PageCustomNutrition);
    next(Page::PageAdditionalNutrients);
    EXPECT_EQ(w.caption(), "Measurements");

    // Body fat needs the girths of her own group: waist, thigh and forearm.
    host.type(w.txtMeasure[measure::Waist], "30");
    host.type(w.txtMeasure[measure::Thigh], "22");
    host.type(w.txtMeasure[measure::Height], "65");
    next(Page::PageMeasurements);
    EXPECT_EQ(w.txtMeasure[measure::BodyFat].text(), "") << "no forearm: no estimate";
    EXPECT_EQ(w.txtCurrentBMI.text(), "30.01");  // 180 x 704.5 / 65^2
    // Yellow marks a girth that the body fat estimate of this group needs; the bicep isn't one of
    // them and stays white.
    EXPECT_EQ(w.txtMeasure[measure::Waist].backColor(), ui::rgb(255, 255, 0));
    EXPECT_EQ(w.txtMeasure[measure::Bicep].backColor(), ui::rgb(255, 255, 255));
    host.click(w.cmdBack[Page::PageBodyFat]);
    host.type(w.txtMeasure[measure::Forearm], "9");
    next(Page::PageMeasurements);
    const auto tables = loadBodyFatTables(shell::gProgramFolder / "Textfiles" / "table.txt");
    // The expected text is worked out with the program's own function and table, so this checks
    // the group, the order of the girths (waist, thigh, forearm) and the rounding the wizard uses,
    // not the figures in the table. The result is optional and is read without a check, so the
    // table file has to yield a value here.
    EXPECT_EQ(w.txtMeasure[measure::BodyFat].text(),
              std::to_string(*bodyFatPercent(tables, BodyFatGroup::WomenUpTo35, {30.0, 22.0, 9.0},
                                             14, RowRounding::AfterOffset)));
    EXPECT_EQ(w.caption(), "Body Fat");
    next(Page::PageBodyFat);
    next(Page::PageBMI);
    EXPECT_EQ(w.caption(), "Please Read Disclaimer");
    EXPECT_TRUE(w.rtbDisclaimer.fileName().ends_with("Textfiles/disclaim.rtf"));
    EXPECT_FALSE(w.rtbDisclaimer.text().empty());
    refused(Page::PageDisclaimer,
            "You must check that you have read and understand the disclaimer before you can "
            "proceed.");
    host.click(w.chkReadDisclaimer);
    next(Page::PageDisclaimer);
    EXPECT_EQ(w.caption(), "We Recommend Taking The Mini Tour Now");
    EXPECT_EQ(rowsOf("Users"), 0) << "nothing is written before Finish";

    host.click(w.cmdFinish[0]);
    EXPECT_FALSE(ui::forms().isLoaded("frmNewProfile"));
    EXPECT_EQ(rowsOf("Users"), 1);
    EXPECT_EQ(shell::gUserName, "Ann Lee");
    EXPECT_EQ(mainForm.caption(), "Tavora - Ann Lee");
    EXPECT_EQ(shell::gTargetCal().toDouble(), 999);
    EXPECT_EQ(shell::gWeightGoal, 150);
}

TEST_F(NewProfileWizardTest, BackGoesWhereTheProgramChoiceLeadsAndDefaultsRoadSkipsTheChart) {
    WizardEntries entries;
    // Program 1 takes the road without the custom chart, on which Back from the measurements leads
    // to the calorie totals and then to the default programs.
    entries.program = 1;
    testing::walkToFinishPage(host, wizard(), entries);
    auto& w = wizard();
    // The walk ends on the finish page, so the disclaimer is shown directly to have a Back button
    // to start from.
    w.showPage(w.pctDisclaimer);
    host.click(w.cmdBack[Page::PageDisclaimer]);
    host.click(w.cmdBack[Page::PageBMI]);
    host.click(w.cmdBack[Page::PageBodyFat]);
    host.click(w.cmdBack[Page::PageMeasurements]);
    EXPECT_EQ(w.currentPage(), &w.pctAttention);
    EXPECT_EQ(w.caption(), "Calorie Totals");
    host.click(w.cmdBack[Page::PageAttention]);
    EXPECT_EQ(w.caption(), "Default Nutrition");
    host.mouseMove(w.optDiet[4], 0, 1, 1);
    EXPECT_NE(w.txtDietSuggestions.text().find("composed of  20% fat"), std::string::npos);
    EXPECT_EQ(chartTotal(w.chart()), 100);
}

// The alcohol strip is thinner than a line of its label at 0 % and 1 %: the
// label then stands below the strip, inside the box, on the frame's colour.
TEST_F(NewProfileWizardTest, EachProgramsPercentagesStandLevelWithItsOption) {
    struct Case {
        int option;
        const char* percents;
    };
    // The figures are fat, carbohydrate and protein, parted by tabs, and each row adds up to 100,
    // as in 30 + 58 + 12.
    const Case cases[] = {{0, "30%\t58%\t12%"},
                          {1, "30%\t40%\t30%"},
                          {2, "25%\t55%\t20%"},
                          {3, "15%\t70%\t15%"},
                          {4, "20%\t60%\t20%"}};
    auto& w = wizard();
    for (const auto& c : cases) {
        const auto& option = w.optDiet[c.option];
        const auto& row = w.lblPercentRow[c.option];
        EXPECT_EQ(row.caption(), c.percents) << c.option;
        EXPECT_DOUBLE_EQ(row.top() + row.height() / 2, option.top() + option.height() / 2)
            << "row " << c.option << " centred on its option";
        EXPECT_GE(row.left(), option.left() + option.width()) << c.option;
        EXPECT_LE(w.lblPercents.top() + w.lblPercents.height(), option.top())
            << "the heading stands above the rows";
    }
    EXPECT_EQ(w.lblPercents.caption(), "Dietary Program Types\nFat\tCarb\tPro");
    EXPECT_GE(w.txtDietSuggestions.top(), w.optDiet[4].top() + w.optDiet[4].height());
}

TEST_F(NewProfileWizardTest, AlcoholLabelIsReadableWhateverItsShare) {
    auto& w = wizard();
    testing::walkToFinishPage(host, w, WizardEntries{});
    w.showPage(w.pctCustomNutrition);
    const ui::Color pink = kChartBoxStyles[static_cast<std::size_t>(ChartBox::Alcohol)].background;
    // One step on the alcohol strip: the mouse button, how often it is pressed, the height of the
    // strip afterwards and whether the label stands below it.
    struct Case {
        int button;
        int presses;
        int strip;
        bool below;
    };
    // The cases build on each other, as the share isn't reset between them. Button 1 at 0 %
    // changes nothing and the strip keeps its 60; one press of button 2 gives 1 % and 60 + 30 =
    // 90; nine more give 10 % and 60 + 10 x 30 = 360.
    for (const Case& c : {Case{1, 1, 60, true}, Case{2, 1, 90, true}, Case{2, 9, 360, false}}) {
        SCOPED_TRACE(c.strip);
        for (int i = 0; i < c.presses; ++i)
            host.mouseDown(w.Alcohol, c.button);
        ASSERT_EQ(w.chart()[static_cast<std::size_t>(ChartBox::Alcohol)], c.strip);
        const auto& canvas = w.Alcohol.canvas();
        const double line = canvas.textHeight();
        const auto runs = draw::itemsOf<draw::TextRun>(canvas.displayList());
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().text, "Alcohol");
        EXPECT_LE(runs.front().y + line, w.Alcohol.height()) << "the whole line shows";
        const auto fills = draw::itemsOf<draw::FilledBox>(canvas.displayList());
        // A thin strip is drawn as a filled box inside a control that takes the frame's colour,
        // leaving room for the label under it; a thick one is the whole control, coloured by its
        // background, so nothing is filled.
        if (c.below) {
            EXPECT_GE(runs.front().y, c.strip);
            EXPECT_EQ(w.Alcohol.backColor(), w.fraChart.backColor());
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_EQ(fills[0].color, pink);
            EXPECT_LT(fills[0].y2, c.strip);
        } else {
            EXPECT_EQ(w.Alcohol.height(), c.strip);
            EXPECT_EQ(runs.front().y, 0);
            EXPECT_EQ(w.Alcohol.backColor(), pink);
            EXPECT_TRUE(fills.empty());
        }
    }
}

TEST_F(NewProfileWizardTest, BoxesRefuseWhatIsNotANumber) {
    auto& w = wizard();
    host.click(w.cmdStartProfileWizard);
    struct Case {
        ui::TextBox* box;
        ui::PictureBox* page;
        std::string typed;
        std::string message;
        std::string left;  // the box's text afterwards
    };
    // The limits are met on the last key: 12 is accepted and 121 is over 120, 10 is accepted and
    // 101 is over 100. Some boxes keep the refused text and others are emptied, which is why each
    // case names what is left.
    const Case cases[] = {
        {&w.txtAge, &w.pctID, "x", "Enter a positive whole number for Age", "x"},
        {&w.txtAge, &w.pctID, "121", "Age cannot exceed 120", "121"},
        {&w.txtTargetHR, &w.pctTargetHeartRate, "a",
         "Enter a positive whole number for Target Heart Rate", ""},
        {&w.txtWeight[0], &w.pctWeight, "1x",
         "Enter weight using decimals only.  For example, 120 1/2 lbs. would be entered as 120.5 "
         "and .5 would be entered as 0.5.",
         "1x"},
        {&w.txtMeasure[measure::Waist], &w.pctMeasurements, "4a",
         "Enter measurements using decimals only.  For example, 40 1/2 inches would be entered "
         "as 40.5.",
         ""},
        {&w.txtTargetBF, &w.pctBodyFat, "101", "Target Body Fat cannot exceed 100%", ""},
        {&w.txtTargetBF, &w.pctBodyFat, "b", "Enter a positive whole number for Target Body Fat",
         ""},
    };
    for (const auto& c : cases) {
        w.showPage(*c.page);
        // Cases share boxes, so the text left by the one before is removed first; otherwise 121
        // would be typed into a box that still holds the x.
        c.box->setText("");
        host.expectMessage(c.message);
        host.type(*c.box, c.typed);
        host.verify();
        EXPECT_EQ(c.box->text(), c.left) << c.message;
    }
    // An amount not above 0 is told once when its box loses the focus.
    w.showPage(w.pctAdditionalNutrients);
    host.focus(w.txtRDI[0]);
    // Setting the text raises no box. Moving the focus does: the amount becomes 0 and the focus
    // comes back to it.
    w.txtRDI[0].setText("-5");
    host.expectMessage("All entries must be greater then zero (0)");
    host.focus(w.txtRDI[1]);
    host.verify();
    EXPECT_EQ(w.txtRDI[0].text(), "0");
    EXPECT_TRUE(w.txtRDI[0].hasFocus());
    w.txtRDI[0].setText("300");
    host.focus(w.txtRDI[1]);
    EXPECT_EQ(w.txtRDIBars[0].text(), "10");

    w.showPage(w.pctID);
    w.txtAge.setText("");
    // The calculator works from 220 less the age, so its button waits for an age.
    EXPECT_FALSE(w.cmdCalcHR.enabled());
    host.type(w.txtAge, "40");
    EXPECT_TRUE(w.cmdCalcHR.enabled());
}

TEST_F(NewProfileWizardTest, SampleProfilesDialogLeadsIntoTheWizardOrBackToItsStart) {
    struct Case {
        const char* button;
        // Takes the wizard as an argument since every round opens a new one, and a page pointer
        // stored here would belong to an earlier form.
        ui::PictureBox* (*page)(frmNewProfile&);
    };
    const Case cases[] = {
        {"cmdNewProfile", [](frmNewProfile& w) { return &w.pctID; }},
        {"btnExit", [](frmNewProfile& w) { return &w.pctIntroInfo; }},
    };
    for (const auto& c : cases) {
        auto& w = wizard();
        host.expectModal("frmSampleProfiles", [&](ui::Form& form) {
            auto& dialog = static_cast<frmSampleProfiles&>(form);
            EXPECT_TRUE(dialog.rtfMsg.fileName().ends_with("Textfiles/SampleProfiles.rtf"));
            EXPECT_FALSE(dialog.cmdUseSampleProfile.enabled()) << "the profile editor is not there";
            // The button is found by name and cast unchecked, so each name in the cases has to be
            // a command button of this dialog.
            host.click(*static_cast<ui::CommandButton*>(dialog.control(c.button)));
        });
        host.click(w.cmdUseSampleProfiles);
        EXPECT_EQ(w.currentPage(), c.page(w)) << c.button;
        EXPECT_EQ(w.caption(), "Tavora - Create a New User Profile") << "the caption stays";
        EXPECT_FALSE(mainForm.menu("mnuShowIntro")->checked());
        w.unload();
    }
}

TEST_F(NewProfileWizardTest, HeartRateCalculatorWritesOnlyOnDone) {
    auto& w = wizard();
    host.click(w.cmdStartProfileWizard);
    host.type(w.txtAge, "50");
    w.showPage(w.pctTargetHeartRate);
    host.type(w.txtTargetHR, "150");
    struct Case {
        bool done;
        int percent;
        std::string result;
    };
    // The Cancel case comes first, while the typed 150 is still there to be kept. At age 50 the
    // base is 220 - 50 = 170: 55 % of it is 93.5 and is cut to 93. 170 x 0.7 in binary floating
    // point falls just short of 119, so cutting gives 118.
    for (const auto& c : {Case{false, 55, "150"}, Case{true, 55, "93"}, Case{true, 70, "118"}}) {
        host.expectModal("frmCalcHR", [&](ui::Form& form) {
            auto& calculator = static_cast<frmCalcHR&>(form);
            EXPECT_EQ(calculator.hscPercent.value(), 65) << "it always opens at 65";
            calculator.hscPercent.setValue(c.percent);
            host.click(c.done ? calculator.cmdDone : calculator.cmdCancel);
        });
        host.click(w.cmdCalcHR);
        EXPECT_EQ(w.txtTargetHR.text(), c.result);
    }
}

// Cancel and Exit open the Personal Profile Navigator in every case, and the
// screen a profile opens with (the welcome screen when the Help menu asks for
// it, else the Intake Tracker Navigator) after a Cancel that leaves a profile
// current, or an Exit on a first run.  The navigator ends in front, but for
// the welcome screen after such an Exit: that ends in front of it, where it
// is seen, as after Finish.
TEST_F(NewProfileWizardTest, CancelAndExitEndOnTheProfileNavigatorOrTheWelcomeScreen) {
    testsupport::StandInScreens screens;
    screens.add({"frmPersonalProfileNavigator", "frmIntakeTrackerNavigator", "frmMiniTour"});
    // The screen opened besides the navigator. It doesn't tell which one ends in front; the front
    // field of the case does.
    enum class Under { Nothing, Welcome, IntakeNavigator };
    struct Case {
        const char* how;
        bool exitFromAPage;
        bool profileCurrent;
        bool firstRun;
        bool miniTourChecked;
        Under under;
        const char* front;
    };
    constexpr const char* kNavigator = "frmPersonalProfileNavigator";
    // Cancel without a profile opens nothing more, even on a first run, while for Exit it is the
    // first run that counts and not whether a profile is current.
    const Case cases[] = {
        {"Cancel, no profile, first run, tour", false, false, true, true, Under::Nothing,
         kNavigator},
        {"Cancel, profile current, first run, tour", false, true, true, true, Under::Welcome,
         kNavigator},
        {"Cancel, profile current, tour", false, true, false, true, Under::Welcome, kNavigator},
        {"Cancel, profile current", false, true, false, false, Under::IntakeNavigator, kNavigator},
        {"Exit, profile current, tour", true, true, false, true, Under::Nothing, kNavigator},
        {"Exit, first run, tour", true, false, true, true, Under::Welcome, "frmMiniTour"},
        {"Exit, profile current, first run, tour", true, true, true, true, Under::Welcome,
         "frmMiniTour"},
        {"Exit, first run", true, false, true, false, Under::IntakeNavigator, kNavigator},
    };
    std::int32_t profile = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Signed in only when a case first needs it, so the first case runs with no profile at
        // all; later cases use the same id again.
        if (c.profileCurrent && profile == 0) {
            profile = signInExistingProfile();
        }
        shell::gUserID = static_cast<std::int16_t>(c.profileCurrent ? profile : 0);
        shell::gFirstRun = c.firstRun;
        mainForm.menu("mnuShowMiniTour")->setChecked(c.miniTourChecked);
        for (const char* name :
             {"frmPersonalProfileNavigator", "frmIntakeTrackerNavigator", "frmMiniTour"}) {
            screens[name].unload();
        }
        const std::string caption = mainForm.caption();
        auto& w = wizard();
        if (c.exitFromAPage) {
            testing::walkToFinishPage(host, w, WizardEntries{});
            w.showPage(w.pctBMI);
            host.click(w.cmdExit[Page::PageBMI]);
        } else {
            host.click(w.cmdCancel);
        }
        EXPECT_FALSE(ui::forms().isLoaded("frmNewProfile"));
        EXPECT_TRUE(screens.shown("frmPersonalProfileNavigator"));
        EXPECT_EQ(screens.shown("frmMiniTour"), c.under == Under::Welcome);
        EXPECT_EQ(screens.shown("frmIntakeTrackerNavigator"), c.under == Under::IntakeNavigator);
        ASSERT_NE(ui::forms().active(), nullptr);
        EXPECT_EQ(ui::forms().active()->name(), c.front);
        EXPECT_EQ(shell::gUserID, c.profileCurrent ? profile : 0);
        EXPECT_EQ(mainForm.caption(), caption);
    }
}

// On a first run the welcome screen comes to the front after Finish, also
// when, opened by an earlier Exit, it stands open under the navigator.
TEST_F(NewProfileWizardTest, FinishOnAFirstRunBringsTheWelcomeScreenToTheFront) {
    testsupport::StandInScreens screens;
    screens.add({"frmPersonalProfileNavigator", "frmIntakeTrackerNavigator", "frmMiniTour"});
    shell::gFirstRun = true;
    mainForm.menu("mnuShowMiniTour")->setChecked(true);
    auto& w = wizard();
    testing::walkToFinishPage(host, w, WizardEntries{});
    w.showPage(w.pctBMI);
    host.click(w.cmdExit[Page::PageBMI]);
    screens["frmPersonalProfileNavigator"].show();  // the user turns to the navigator
    // Makes sure the welcome screen is really behind; if it were still in front, the last check
    // could pass without Finish doing anything.
    ASSERT_EQ(ui::forms().active(), &screens["frmPersonalProfileNavigator"]);

    // Exit unloaded the first wizard, so a new one is fetched and the old reference is left alone.
    auto& again = wizard();
    testing::walkToFinishPage(host, again, WizardEntries{});
    host.click(again.cmdFinish[0]);
    EXPECT_FALSE(ui::forms().isLoaded("frmNewProfile"));
    EXPECT_EQ(ui::forms().active(), &screens["frmMiniTour"]);
}

TEST_F(NewProfileWizardTest, CancelAndExitKeepTheCurrentProfile) {
    // The row of this profile is the single one in the table, so a count of 1 below shows that the
    // full walk before Exit added none.
    const auto bo = signInExistingProfile();
    struct Case {
        const char* how;
        bool exitFromAPage;
    };
    for (const auto& c : {Case{"Cancel", false}, Case{"Exit", true}}) {
        auto& w = wizard();
        if (c.exitFromAPage) {
            testing::walkToFinishPage(host, w, WizardEntries{});
            w.showPage(w.pctBMI);
            host.click(w.cmdExit[Page::PageBMI]);
        } else {
            host.click(w.cmdCancel);
        }
        EXPECT_FALSE(ui::forms().isLoaded("frmNewProfile")) << c.how;
        EXPECT_EQ(shell::gUserID, bo) << c.how;
        EXPECT_EQ(mainForm.caption(), "Tavora - Bo Ray") << c.how;
        EXPECT_EQ(rowsOf("Users"), 1) << c.how;
    }
    EXPECT_FALSE(mainForm.menu("mnuShowIntro")->checked());
}

}  // namespace
}  // namespace tavora::profiles
