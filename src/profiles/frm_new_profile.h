/*
 * Holds the controls, choices and chart of the new-profile wizard in one form class. Each control
 * is a reference member bound to the object that add or addArray creates under a registered name,
 * so handlers use the member while other screens can find the box by name. Input flows from the
 * boxes into the choice flags and the chart heights, and collectProfile gathers it into a
 * NewProfile that subSaveProfile can store. The flags record whether a choice has been made at
 * all, which is what Next asks before it leaves a page.
 */
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/form.h"
#include "platform/ui/images.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/text_box.h"
#include "profiles/body_measures.h"
#include "profiles/calorie_target.h"
#include "profiles/diet_programs.h"
#include "profiles/new_profile_save.h"

namespace tavora::profiles {

// The new-profile wizard: one page per step, checked by Next; Finish saves
// the profile (all or nothing) and makes it current.  The calculations are
// the plain functions of this folder; the handlers only read and write boxes.
class frmNewProfile : public ui::Form {
  public:
    frmNewProfile();

    static constexpr int kWizardHelpTopic = 1506;

    // Pages, in the order of the normal road; the Next, Back, Exit and Help
    // buttons of a page carry its number (pctID is 0, pctDisclaimer 13).
    enum Page {
        // These numbers are also the indexes of the page buttons, so inserting a page shifts every
        // later one and the buttons must follow. One run visits either 6 and 7 (default program)
        // or 8 and 9 (custom program), never both pairs without going back.
        PageID = 0,
        PageActivityLevel,
        PageTargetHeartRate,
        PageWeight,
        PageSummary,
        PageNutritionChoice,
        PageDefaultNutrition,
        PageAttention,
        PageCustomNutrition,
        PageAdditionalNutrients,
        PageMeasurements,
        PageBodyFat,
        PageBMI,
        PageDisclaimer,
        // One past the last page, so 14. The start page and the closing mini-tour page have no
        // number and are not counted.
        PageCount
    };

    // Members are initialized in the order they are declared. The pages must stay above the
    // controls below, which pass the address of their page as parent; moving a page down would use
    // its reference before it is bound.
    ui::PictureBox& pctIntroInfo = add<ui::PictureBox>("pctIntroInfo");
    ui::PictureBox& pctID = add<ui::PictureBox>("pctID");
    ui::PictureBox& pctActivityLevel = add<ui::PictureBox>("pctActivityLevel");
    ui::PictureBox& pctTargetHeartRate = add<ui::PictureBox>("pctTargetHeartRate");
    ui::PictureBox& pctWeight = add<ui::PictureBox>("pctWeight");
    ui::PictureBox& pctSummary = add<ui::PictureBox>("pctSummary");
    ui::PictureBox& pctNutritionChoice = add<ui::PictureBox>("pctNutritionChoice");
    ui::PictureBox& pctDefaultNutrition = add<ui::PictureBox>("pctDefaultNutrition");
    ui::PictureBox& pctAttention = add<ui::PictureBox>("pctAttention");
    ui::PictureBox& pctCustomNutrition = add<ui::PictureBox>("pctCustomNutrition");
    ui::PictureBox& pctAdditionalNutrients = add<ui::PictureBox>("pctAdditionalNutrients");
    ui::PictureBox& pctMeasurements = add<ui::PictureBox>("pctMeasurements");
    ui::PictureBox& pctBodyFat = add<ui::PictureBox>("pctBodyFat");
    ui::PictureBox& pctBMI = add<ui::PictureBox>("pctBMI");
    ui::PictureBox& pctDisclaimer = add<ui::PictureBox>("pctDisclaimer");
    ui::PictureBox& pctStartMiniTour = add<ui::PictureBox>("pctStartMiniTour");

    // Start page.
    ui::Label& lblIntro = add<ui::Label>("lblIntro", &pctIntroInfo);
    ui::CommandButton& cmdStartProfileWizard =
        add<ui::CommandButton>("cmdStartProfileWizard", &pctIntroInfo);
    ui::CommandButton& cmdUseSampleProfiles =
        add<ui::CommandButton>("cmdUseSampleProfiles", &pctIntroInfo);
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", &pctIntroInfo);

    // Identification.
    ui::TextBox& txtFirstname = add<ui::TextBox>("txtFirstname", &pctID);
    ui::TextBox& txtLastname = add<ui::TextBox>("txtLastname", &pctID);
    ui::TextBox& txtAge = add<ui::TextBox>("txtAge", &pctID);
    // checkWeightPage also reads element 1, to decide whether a weekly loss needs the warning.
    ui::ControlArray<ui::OptionButton>& ssoGender = addArray<ui::OptionButton>("ssoGender", &pctID);
    // Belongs to the measurements page, as its parent shows, although it is declared among the
    // identification boxes.
    ui::Image& Image1 = add<ui::Image>("Image1", &pctMeasurements);
    // Compared with txtConfirmPassword when the page is left; both may be empty.
    ui::TextBox& txtPassword = add<ui::TextBox>("txtPassword", &pctID);
    ui::TextBox& txtConfirmPassword = add<ui::TextBox>("txtConfirmPassword", &pctID);

    // Activity level.
    ui::ControlArray<ui::OptionButton>& optAL =
        addArray<ui::OptionButton>("optAL", &pctActivityLevel);
    ui::Label& txtALDefinition = add<ui::Label>("txtALDefinition", &pctActivityLevel);

    // Target heart rate.
    ui::TextBox& txtTargetHR = add<ui::TextBox>("txtTargetHR", &pctTargetHeartRate);
    ui::CommandButton& cmdCalcHR = add<ui::CommandButton>("cmdCalcHR", &pctTargetHeartRate);

    // Weight.
    ui::ControlArray<ui::TextBox>& txtWeight = addArray<ui::TextBox>("txtWeight", &pctWeight);
    // Option buttons in spite of the prefix.
    ui::ControlArray<ui::OptionButton>& chkWeightOption =
        addArray<ui::OptionButton>("chkWeightOption", &pctWeight);
    // These three panels are hidden on loading, when pctChooseOption is shown in their place.
    ui::PictureBox& pctLoseWeight = add<ui::PictureBox>("pctLoseWeight", &pctWeight);
    ui::PictureBox& pctGainWeight = add<ui::PictureBox>("pctGainWeight", &pctWeight);
    ui::PictureBox& pctSameWeight = add<ui::PictureBox>("pctSameWeight", &pctWeight);
    ui::PictureBox& pctChooseOption = add<ui::PictureBox>("pctChooseOption", &pctWeight);
    // May be left empty: Next on the weight page then writes "0" into it.
    ui::TextBox& txtPR = add<ui::TextBox>("txtPR", &pctWeight);

    // Calorie targets.
    ui::ControlArray<ui::TextBox>& txtWeeks = addArray<ui::TextBox>("txtWeeks", &pctSummary);
    ui::ControlArray<ui::TextBox>& txtSustain = addArray<ui::TextBox>("txtSustain", &pctSummary);
    // Element 0 is the daily calorie target that Next checks; an edit in any element recalculates
    // the bars.
    ui::ControlArray<ui::TextBox>& txtTarget = addArray<ui::TextBox>("txtTarget", &pctSummary);

    // Nutrition program.
    ui::CheckBox& chkCustomProgram = add<ui::CheckBox>("chkCustomProgram", &pctNutritionChoice);
    // A value of 1 sends Next to the ready-made programs and tells Back from the measurements
    // which road was taken; any other value means the custom road.
    ui::CheckBox& chkNutritionalDefaults =
        add<ui::CheckBox>("chkNutritionalDefaults", &pctNutritionChoice);
    ui::CommandButton& cmdMoreInfoAgain =
        add<ui::CommandButton>("cmdMoreInfoAgain", &pctNutritionChoice);
    // Option k stands for program k of the diet table but is stored as k + 1, so option 2 is saved
    // as 3 and 0 is left for a custom chart.
    ui::ControlArray<ui::OptionButton>& optDiet =
        addArray<ui::OptionButton>("optDiet", &pctDefaultNutrition);
    ui::Label& lblPercents = add<ui::Label>("lblPercents", &pctDefaultNutrition);
    // The table's row of each program, level with its option (same Index).
    ui::ControlArray<ui::Label>& lblPercentRow =
        addArray<ui::Label>("lblPercentRow", &pctDefaultNutrition);
    ui::TextBox& txtDietSuggestions = add<ui::TextBox>("txtDietSuggestions", &pctDefaultNutrition);
    ui::Label& lblAttention = add<ui::Label>("lblAttention", &pctAttention);

    // Custom nutrition: the chart and the macronutrient rows.
    ui::Frame& fraChart = add<ui::Frame>("fraChart", &pctCustomNutrition);
    // The chart uses elements 1 to 3, which are ChartBox values 0 to 2. At 30 twips per percent, a
    // share of 10 % is a box 300 twips high.
    ui::ControlArray<ui::PictureBox>& Fat = addArray<ui::PictureBox>("Fat", &fraChart);
    ui::PictureBox& Protein = add<ui::PictureBox>("Protein", &fraChart);
    ui::ControlArray<ui::PictureBox>& Carbohydrate =
        addArray<ui::PictureBox>("Carbohydrate", &fraChart);
    ui::PictureBox& Alcohol = add<ui::PictureBox>("Alcohol", &fraChart);
    // Next leaves the custom page only when this text is exactly "100".
    ui::TextBox& txtTotalPercent = add<ui::TextBox>("txtTotalPercent", &pctCustomNutrition);
    // The rows come in pairs, a calorie box and a bars box for each macronutrient;
    // macronutrientBoxes gives one of the two columns, chosen by its flag.
    ui::TextBox& txtFatCal = add<ui::TextBox>("txtFatCal", &pctCustomNutrition);
    ui::TextBox& txtFatBars = add<ui::TextBox>("txtFatBars", &pctCustomNutrition);
    ui::TextBox& txtProCal = add<ui::TextBox>("txtProCal", &pctCustomNutrition);
    ui::TextBox& txtProteinBars = add<ui::TextBox>("txtProteinBars", &pctCustomNutrition);
    ui::TextBox& txtCarCal = add<ui::TextBox>("txtCarCal", &pctCustomNutrition);
    ui::TextBox& txtCarbBars = add<ui::TextBox>("txtCarbBars", &pctCustomNutrition);
    ui::TextBox& txtSatCal = add<ui::TextBox>("txtSatCal", &pctCustomNutrition);
    ui::TextBox& txtSatBars = add<ui::TextBox>("txtSatBars", &pctCustomNutrition);
    ui::TextBox& txtMonCal = add<ui::TextBox>("txtMonCal", &pctCustomNutrition);
    ui::TextBox& txtMonoBars = add<ui::TextBox>("txtMonoBars", &pctCustomNutrition);
    ui::TextBox& txtPolCal = add<ui::TextBox>("txtPolCal", &pctCustomNutrition);
    ui::TextBox& txtPolyBars = add<ui::TextBox>("txtPolyBars", &pctCustomNutrition);
    ui::TextBox& txtSugCal = add<ui::TextBox>("txtSugCal", &pctCustomNutrition);
    ui::TextBox& txtSugarBars = add<ui::TextBox>("txtSugarBars", &pctCustomNutrition);
    ui::TextBox& txtAlcCal = add<ui::TextBox>("txtAlcCal", &pctCustomNutrition);
    ui::TextBox& txtAlcBars = add<ui::TextBox>("txtAlcBars", &pctCustomNutrition);

    // Additional nutrients.
    ui::ControlArray<ui::TextBox>& txtRDI =
        addArray<ui::TextBox>("txtRDI", &pctAdditionalNutrients);
    ui::ControlArray<ui::TextBox>& txtRDIBars =
        addArray<ui::TextBox>("txtRDIBars", &pctAdditionalNutrients);
    ui::CommandButton& cmdCustomNutrition =
        add<ui::CommandButton>("cmdCustomNutrition", &pctAdditionalNutrients);
    ui::CommandButton& Command4 = add<ui::CommandButton>("Command4", &pctAdditionalNutrients);

    // Measurements, body fat and body-mass index.
    ui::ControlArray<ui::TextBox>& txtMeasure =
        addArray<ui::TextBox>("txtMeasure", &pctMeasurements);
    ui::CheckBox& sscAutoCalc = add<ui::CheckBox>("sscAutoCalc", &pctBodyFat);
    ui::TextBox& txtTargetBF = add<ui::TextBox>("txtTargetBF", &pctBodyFat);
    ui::TextBox& txtCurrentBMI = add<ui::TextBox>("txtCurrentBMI", &pctBMI);
    ui::TextBox& txtTargetBMI = add<ui::TextBox>("txtTargetBMI", &pctBMI);

    // Disclaimer and finish.
    ui::RichTextBox& rtbDisclaimer = add<ui::RichTextBox>("rtbDisclaimer", &pctDisclaimer);
    ui::CheckBox& chkReadDisclaimer = add<ui::CheckBox>("chkReadDisclaimer", &pctDisclaimer);
    ui::Label& lblMiniTour = add<ui::Label>("lblMiniTour", &pctStartMiniTour);
    ui::ControlArray<ui::CommandButton>& cmdFinish =
        addArray<ui::CommandButton>("cmdFinish", &pctStartMiniTour);

    // The page buttons (element = page number; cmdMoreInfo by its own index).
    ui::ControlArray<ui::CommandButton>& cmdNext = addArray<ui::CommandButton>("cmdNext");
    ui::ControlArray<ui::CommandButton>& cmdBack = addArray<ui::CommandButton>("cmdBack");
    ui::ControlArray<ui::CommandButton>& cmdExit = addArray<ui::CommandButton>("cmdExit");
    ui::ControlArray<ui::CommandButton>& cmdHelp = addArray<ui::CommandButton>("cmdHelp");
    ui::ControlArray<ui::CommandButton>& cmdConversions =
        addArray<ui::CommandButton>("cmdConversions");
    ui::ControlArray<ui::CommandButton>& cmdWhatsThisHelp =
        addArray<ui::CommandButton>("cmdWhatsThisHelp");
    // Numbered apart from the pages: element 4 opens the fat sources, not help for page 4.
    ui::ControlArray<ui::CommandButton>& cmdMoreInfo = addArray<ui::CommandButton>("cmdMoreInfo");

    // --- handlers -------------------------------------------------------
    void Form_Load();
    void cmdStartProfileWizard_Click();
    void cmdUseSampleProfiles_Click();
    void cmdCancel_Click();
    // Stays on the page and says why when a check fails; otherwise it shows the next page.
    void cmdNext_Click(int index);
    void cmdBack_Click(int index);
    void cmdExit_Click(int index);
    void cmdFinish_Click(int index);
    void cmdMoreInfo_Click(int index);
    void cmdCalcHR_Click();
    // The key comes by reference, so the handler can alter it before the box takes it. The first
    // and last name share this handler.
    void txtName_KeyPress(int& keyAscii);
    void txtAge_Change();
    void txtTargetHR_Change();
    void txtPR_Change();
    void txtWeight_Change(int index);
    void txtMeasure_Change(int index);
    void txtMeasure_KeyUp(int index, int keyCode);
    void txtTargetBF_Change();
    void txtRDI_Change(int index);
    void txtTotalPercent_Change();
    void ssoGender_Click(int index);
    void optAL_Click(int index);
    void optAL_MouseMove(int index);
    void chkWeightOption_Click(int index);
    // Takes the clicked box itself, since the two program check boxes have no index to tell them
    // apart.
    void chkProgram_Click(ui::CheckBox& clicked);
    void optDiet_Click(int index);
    void optDiet_MouseMove(int index);
    // The button follows clickChartBox: 1 takes one percent off and 2 adds one. A left click on a
    // box at 0 % leaves it at 0 %.
    void chartBox_MouseDown(ChartBox box, int button);
    void sscAutoCalc_Click();

    // --- routines -------------------------------------------------------
    void subCalculateBMI();
    void subCalcBF();
    // On Next this runs only after checkWeightPage has passed, so the weight boxes hold usable
    // numbers by then.
    void subCalculateSummary();
    // Runs on every edit of a calorie target as well as on entering the custom page, so it must
    // cope with an empty or half-typed box.
    void subCalculateBars();
    void subCalculateRDI();
    void subPresets();
    void subAllignNutritionGraph();
    void subLabelNutritionGraph();
    void subVerifyPageTwo();
    // Saves the profile: its id, or none (after showing why) when nothing
    // was saved.
    std::optional<std::int16_t> subSaveProfile(const NewProfile& profile);
    void subLoadProfile2();

    // Brings a page to the top with its caption ("": the caption stays).
    void showPage(ui::PictureBox& page, const std::string& caption = {});
    // Null until the first showPage, which Form_Load makes.
    ui::PictureBox* currentPage() const { return currentPage_; }
    const ChartHeights& chart() const { return chart_; }

  private:
    void layOutPages();
    void layOutIdentification();
    void layOutActivityAndHeartRate();
    void layOutWeightAndSummary();
    void layOutNutrition();
    void layOutChart();
    void layOutAdditionalNutrients();
    void layOutBody();
    void layOutClosingPages();
    void layOutPageButtons();
    void connectHandlers();

    // Not a silent test: it shows messages, moves the focus to the faulty box and may open the
    // weekly-loss warning.
    bool checkWeightPage();
    // The screens Cancel and Exit end on: the navigator, and with
    // `profileScreen` the one a profile opens with, under the navigator or,
    // with `welcomeInFront` when that is the welcome screen, in front of it.
    void leaveWizard(bool profileScreen, bool welcomeInFront);
    static std::filesystem::path bodyFatTablesPath();
    void giveButtonsTheHandPointer();
    void turnIntroductionOff();
    std::optional<WeightOption> weightOption() const;
    std::array<ui::TextBox*, kMacronutrientRows> macronutrientBoxes(bool bars) const;
    ui::PictureBox& chartBox(ChartBox box);
    std::array<ui::PictureBox*, kChartBoxes> chartBoxes();
    // Throws NotANumber, carrying the name of the box, when a box that must hold a number does
    // not. Being const, it can be run as a trial, as Next does on the disclaimer page.
    NewProfile collectProfile() const;

    // Means something only while mActivityChosen is set: Form_Load clears that flag but leaves
    // this number alone.
    int mActivityLvl = 0;
    bool mActivityChosen = false;
    bool mGenderChosen = false;
    // This flag and the next two pick the rate box and the direction test in checkWeightPage,
    // which looks at losing before gaining; at most one of them should be on.
    bool mLoseWeight = false;
    bool mGainWeight = false;
    bool mSameWeight = false;
    bool mWeightOptionChosen = false;
    bool mProgramChosen = false;
    bool mDietChosen = false;
    // Empty until Form_Load has read the tables, and still empty if a first load fails, so test it
    // before use.
    std::optional<BodyFatTables> mBFTables;
    std::string loadError_;  // the error that ended the loading, if one did
    // The heights are the shares themselves, in twips, and the starting chart is that of program
    // 0.
    ChartHeights chart_ = defaultChart();
    // Points at one of the page members and owns nothing.
    ui::PictureBox* currentPage_ = nullptr;
    bool checkingAmounts_ = false;  // the amount check moves the focus itself
};

}  // namespace tavora::profiles
