#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/images.h"
#include "platform/ui/label.h"
#include "platform/ui/list_view.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/text_box.h"
#include "profileeditor/edit_profile_save.h"
#include "profileeditor/stored_profile.h"
#include "profiles/body_measures.h"
#include "profiles/calorie_target.h"
#include "profiles/diet_programs.h"
#include "profiles/profile_page_boxes.h"
#include "shell/unsaved_text.h"

namespace tavora::profileeditor {

// The profile editor: an existing profile (gEditProfileID) changed page by
// page and saved, all at once, for the date picked on its first page.  The
// navigator on the right reaches every page in any order.  The body
// calculations are the plain functions of src/profiles; the handlers only
// read and write boxes.
class frmEditProfile : public ui::Form {
  public:
    frmEditProfile();

    // Navigator items (item k at list position k - 1).
    enum Item {
        ItemIdentification = 1,
        ItemActivityLevel = 3,
        ItemTargetHeartRate = 5,
        ItemWeight = 7,
        ItemCalorieTargets = 9,
        ItemNutritionChoice = 11,
        ItemNutritionDefaults = 13,
        ItemCustomNutrition = 15,
        ItemAdditionalNutrients = 17,
        ItemMeasurements = 19,
        ItemBodyFat = 21,
        ItemBMI = 23,
        ItemSaveAndExit = 25,
        ItemCancel = 27,
        ItemCount = 27
    };

    ui::ListView& lstEditProfileNavigator = add<ui::ListView>("lstEditProfileNavigator");

    ui::PictureBox& pctIntroInfo = add<ui::PictureBox>("pctIntroInfo");
    ui::PictureBox& pctID = add<ui::PictureBox>("pctID");
    ui::PictureBox& pctActivityLevel = add<ui::PictureBox>("pctActivityLevel");
    ui::PictureBox& pctTargetHeartRate = add<ui::PictureBox>("pctTargetHeartRate");
    ui::PictureBox& pctWeight = add<ui::PictureBox>("pctWeight");
    ui::PictureBox& pctSummary = add<ui::PictureBox>("pctSummary");
    ui::PictureBox& pctNutritionChoice = add<ui::PictureBox>("pctNutritionChoice");
    ui::PictureBox& pctDefaultNutrition = add<ui::PictureBox>("pctDefaultNutrition");
    ui::PictureBox& pctCustomNutrition = add<ui::PictureBox>("pctCustomNutrition");
    ui::PictureBox& pctAdditionalNutrients = add<ui::PictureBox>("pctAdditionalNutrients");
    ui::PictureBox& pctMeasurements = add<ui::PictureBox>("pctMeasurements");
    ui::PictureBox& pctBodyFat = add<ui::PictureBox>("pctBodyFat");
    ui::PictureBox& pctBMI = add<ui::PictureBox>("pctBMI");

    // Introduction.
    ui::Label& lblIntro = add<ui::Label>("lblIntro", &pctIntroInfo);
    ui::DatePicker& dtRecordDate = add<ui::DatePicker>("dtRecordDate", &pctIntroInfo);

    // 1. Identification.
    ui::TextBox& txtFirstname = add<ui::TextBox>("txtFirstname", &pctID);
    ui::TextBox& txtLastname = add<ui::TextBox>("txtLastname", &pctID);
    ui::TextBox& txtAge = add<ui::TextBox>("txtAge", &pctID);
    ui::ControlArray<ui::OptionButton>& ssoGender = addArray<ui::OptionButton>("ssoGender", &pctID);

    // 2. Activity level.
    ui::ControlArray<ui::OptionButton>& optAL =
        addArray<ui::OptionButton>("optAL", &pctActivityLevel);
    ui::Label& txtALDefinition = add<ui::Label>("txtALDefinition", &pctActivityLevel);
    ui::CommandButton& cmdActivityLevel =
        add<ui::CommandButton>("cmdActivityLevel", &pctActivityLevel);

    // 3. Target heart rate.
    ui::TextBox& txtTargetHR = add<ui::TextBox>("txtTargetHR", &pctTargetHeartRate);
    ui::CommandButton& cmdCalcHR = add<ui::CommandButton>("cmdCalcHR", &pctTargetHeartRate);
    ui::CommandButton& cmdTargetHeartRate =
        add<ui::CommandButton>("cmdTargetHeartRate", &pctTargetHeartRate);

    // 4. Weight.
    ui::ControlArray<ui::TextBox>& txtWeight = addArray<ui::TextBox>("txtWeight", &pctWeight);
    ui::ControlArray<ui::OptionButton>& chkWeightOption =
        addArray<ui::OptionButton>("chkWeightOption", &pctWeight);
    ui::PictureBox& pctLoseWeight = add<ui::PictureBox>("pctLoseWeight", &pctWeight);
    ui::PictureBox& pctGainWeight = add<ui::PictureBox>("pctGainWeight", &pctWeight);
    ui::PictureBox& pctChooseOption = add<ui::PictureBox>("pctChooseOption", &pctWeight);
    ui::Label& lblRemainSameWeight = add<ui::Label>("lblRemainSameWeight", &pctWeight);
    ui::TextBox& txtPR = add<ui::TextBox>("txtPR", &pctWeight);
    ui::CommandButton& cmdAdjustIntakeHelp4 =
        add<ui::CommandButton>("cmdAdjustIntakeHelp4", &pctWeight);

    // 5. Calorie targets.
    ui::ControlArray<ui::TextBox>& txtWeeks = addArray<ui::TextBox>("txtWeeks", &pctSummary);
    ui::ControlArray<ui::TextBox>& txtTarget = addArray<ui::TextBox>("txtTarget", &pctSummary);
    ui::ControlArray<ui::TextBox>& txtSustain = addArray<ui::TextBox>("txtSustain", &pctSummary);
    ui::CommandButton& cmdAdjustIntakeHelp2 =
        add<ui::CommandButton>("cmdAdjustIntakeHelp2", &pctSummary);

    // 6. Nutrition choice.
    ui::CheckBox& chkNutritionalDefaults =
        add<ui::CheckBox>("chkNutritionalDefaults", &pctNutritionChoice);
    ui::CheckBox& chkCustomProgram = add<ui::CheckBox>("chkCustomProgram", &pctNutritionChoice);
    ui::CommandButton& cmdAdjustIntakeHelp1 =
        add<ui::CommandButton>("cmdAdjustIntakeHelp1", &pctNutritionChoice);

    // 7. Nutrition defaults.
    ui::ControlArray<ui::OptionButton>& optDiet =
        addArray<ui::OptionButton>("optDiet", &pctDefaultNutrition);
    ui::TextBox& txtDietSuggestions = add<ui::TextBox>("txtDietSuggestions", &pctDefaultNutrition);
    ui::Label& lblPercents = add<ui::Label>("lblPercents", &pctDefaultNutrition);
    // The table's row of each program, level with its option (same Index).
    ui::ControlArray<ui::Label>& lblPercentRow =
        addArray<ui::Label>("lblPercentRow", &pctDefaultNutrition);
    ui::CommandButton& cmdDefaults = add<ui::CommandButton>("cmdDefaults", &pctDefaultNutrition);
    ui::CommandButton& cmdAdjustIntakeHelp3 =
        add<ui::CommandButton>("cmdAdjustIntakeHelp3", &pctDefaultNutrition);

    // 8. Custom nutrition: the chart and the eight macronutrient rows.
    ui::Frame& fraChart = add<ui::Frame>("fraChart", &pctCustomNutrition);
    ui::ControlArray<ui::PictureBox>& Fat = addArray<ui::PictureBox>("Fat", &fraChart);
    ui::PictureBox& Protein = add<ui::PictureBox>("Protein", &fraChart);
    ui::ControlArray<ui::PictureBox>& Carbohydrate =
        addArray<ui::PictureBox>("Carbohydrate", &fraChart);
    ui::PictureBox& Alcohol = add<ui::PictureBox>("Alcohol", &fraChart);
    ui::ControlArray<ui::TextBox>& txtCal = addArray<ui::TextBox>("txtCal", &pctCustomNutrition);
    ui::ControlArray<ui::TextBox>& txtBars = addArray<ui::TextBox>("txtBars", &pctCustomNutrition);
    ui::TextBox& txtTotalPercent = add<ui::TextBox>("txtTotalPercent", &pctCustomNutrition);
    ui::CommandButton& cmdCustom = add<ui::CommandButton>("cmdCustom", &pctCustomNutrition);

    // 9. Additional nutrients.
    ui::ControlArray<ui::TextBox>& txtRDI =
        addArray<ui::TextBox>("txtRDI", &pctAdditionalNutrients);
    ui::ControlArray<ui::TextBox>& txtRDIBars =
        addArray<ui::TextBox>("txtRDIBars", &pctAdditionalNutrients);
    ui::CommandButton& cmdUpdateBarTargets =
        add<ui::CommandButton>("cmdUpdateBarTargets", &pctAdditionalNutrients);
    ui::CommandButton& Command4 = add<ui::CommandButton>("Command4", &pctAdditionalNutrients);
    ui::CommandButton& cmdCustomNutrition =
        add<ui::CommandButton>("cmdCustomNutrition", &pctAdditionalNutrients);

    // 10. to 12. Measurements, body fat, body-mass index.
    ui::ControlArray<ui::TextBox>& txtMeasure =
        addArray<ui::TextBox>("txtMeasure", &pctMeasurements);
    ui::Image& Image1 = add<ui::Image>("Image1", &pctMeasurements);
    ui::CommandButton& cmdMeasurements =
        add<ui::CommandButton>("cmdMeasurements", &pctMeasurements);
    ui::CheckBox& sscAutoCalc = add<ui::CheckBox>("sscAutoCalc", &pctBodyFat);
    ui::TextBox& txtTargetBF = add<ui::TextBox>("txtTargetBF", &pctBodyFat);
    ui::CommandButton& cmdBodyFatPercentage =
        add<ui::CommandButton>("cmdBodyFatPercentage", &pctBodyFat);
    ui::TextBox& txtCurrentBMI = add<ui::TextBox>("txtCurrentBMI", &pctBMI);
    ui::TextBox& txtTargetBMI = add<ui::TextBox>("txtTargetBMI", &pctBMI);
    ui::CommandButton& cmdBodyMassIndex = add<ui::CommandButton>("cmdBodyMassIndex", &pctBMI);

    // Buttons of every page (element = the page's place, pctIntroInfo 12).
    ui::ControlArray<ui::CommandButton>& cmdHelp = addArray<ui::CommandButton>("cmdHelp");
    ui::ControlArray<ui::CommandButton>& cmdWhatsThis = addArray<ui::CommandButton>("cmdWhatsThis");
    ui::ControlArray<ui::CommandButton>& cmdConversions =
        addArray<ui::CommandButton>("cmdConversions");

    // --- handlers -------------------------------------------------------
    void Form_Load();
    void Form_Unload();
    void lstEditProfileNavigator_ItemClick(int item);
    void lstEditProfileNavigator_MouseDown();
    void cmdCalcHR_Click();

    // Field checks.
    void txtName_KeyPress(int& keyAscii);
    void txtAge_Change();
    void txtPR_Change();
    void txtTargetHR_Change();
    void txtTargetBMI_Change();
    void txtTargetBF_Change();
    void txtRDI_Change(int index);
    void txtMeasure_Change(int index);
    void txtWeight_Change(int index);
    void txtTotalPercent_Change();
    void sscAutoCalc_Click();
    void ssoGender_Click(int index);
    void chkProgram_Click(ui::CheckBox& clicked);
    void chkWeightOption_Click(int index);
    void optAL_Click(int index);
    void optDiet_Click(int index);
    void optDiet_MouseMove(int index);
    void chartBox_MouseDown(profiles::ChartBox box, int button);

    // Calculations into boxes (the rules are those of src/profiles).
    void subCalculateBMI();
    void subCalcBF();
    void subCalculateSummary();
    void subCalculateBars();
    void subCalculateRDI();
    void subAllignNutritionGraph();
    void subLabelNutritionGraph();
    void subVerifyPageTwo();

    // Saves the pages for the picked date; false (the editor stays open with
    // what was typed) when a box is refused or the database failed.  A
    // sample profile saved becomes the current one (shell::makeProfileCurrent);
    // when an open tool keeps its typed text nothing is saved and the editor
    // closes.
    bool subSaveEPProfile();
    // "Save && Exit" without the closing: the custom shares must make 100%,
    // then subSaveEPProfile.
    bool saveChecked();
    // Asks whether changed boxes are to be saved before the editor closes
    // with the program; false when the user keeps them (Cancel) or the save
    // was refused.
    bool settleTypedText();

    // Pages.
    void showPage(ui::PictureBox& page, const std::string& caption = {});
    ui::PictureBox* currentPage() const { return currentPage_; }
    ui::PictureBox& chartBox(profiles::ChartBox box);
    profiles::ChartBoxes chartBoxes();
    profiles::MacronutrientBoxes macronutrientBoxes(bool bars);
    const profiles::ChartHeights& chart() const { return chart_; }
    void setChart(const profiles::ChartHeights& heights) { chart_ = heights; }
    int activityLevel() const { return mActivityLvl; }
    std::optional<profiles::WeightOption> weightOption() const;
    // The diet option that is on (the first in index order).
    std::optional<int> dietOption() const;
    const StoredProfile& stored() const { return stored_; }
    // The stored row now holds program 1 (a defaults program stored without one).
    void markProgramRepaired() { stored_.profile.fields["DietProgram"] = 1; }

  private:
    void layOutPages();
    void layOutIdentityPages();
    void layOutWeightPages();
    void layOutNutritionPages();
    void layOutChart();
    void layOutBodyPages();
    void layOutPageButtons();
    void connectHandlers();
    bool refuseToOpen();
    // The pages' boxes as numbers; raises (inside the save) for the first box
    // that cannot be stored.
    EditedProfile collectEdits();
    // Writes the checked boxes; false after the box that says why not.
    bool storeEdits(const EditedProfile& profile);
    ui::PictureBox& pageOf(int item);
    // The pages in navigator order, the introduction last (its buttons' index).
    std::array<ui::PictureBox*, 13> pages();

    StoredProfile stored_;
    bool refused_ = false;
    int mActivityLvl = 0;
    bool navigatorClickDone = false;
    bool weightOptionChanging = false;
    bool checkingAmounts_ = false;
    // The text each additional-nutrient box held before its last change.
    std::array<std::string, profiles::kAdditionalNutrients> rdiPrevious_{};
    bool restoringRdi_ = false;
    std::optional<profiles::BodyFatTables> bodyFatTables;
    profiles::ChartHeights chart_ = profiles::defaultChart();
    ui::PictureBox* currentPage_ = nullptr;
    // Every box as last loaded or saved.
    shell::TypedText typed_;
};

}  // namespace tavora::profileeditor
