#include "profiles/frm_new_profile.h"

#include <cmath>

#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "profiles/frm_calc_hr.h"
#include "profiles/profile_dialogs.h"
#include "profiles/profile_screens.h"
#include "shell/module1_usrdi.h"
#include "shell/module3.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::profiles {

namespace {

constexpr int kWizardHelpTopic = 1506;
constexpr int kCommaKey = 188;
const ui::Color kWhite = ui::rgb(255, 255, 255);
const ui::Color kYellow = ui::rgb(255, 255, 0);

const std::string kIncomplete =
    "You must fill in all the fields on this page to proceed. First and Last Name must not "
    "contain any numbers, age must be numeric using whole numbers only and you must have "
    "selected a gender.";
const std::string kEnterAllOptions = "You must fill in all the options to proceed.";
const std::string kWeightDecimals =
    "Enter weight using decimals only.  For example, 120 1/2 lbs. would be entered as 120.5 and "
    ".5 would be entered as 0.5.";
const std::string kMeasureDecimals =
    "Enter measurements using decimals only.  For example, 40 1/2 inches would be entered as "
    "40.5.";
const std::string kMustEqual100 =
    "The total percentage amount for all nutrients selected must equal 100% before you can "
    "proceed.  Adjust the color chart up or down by using right or left mouse clicks over the "
    "various chart nutrients.  Continue adjusting until 100% is eventually displayed at the "
    "bottom center of the dialog box.";
const std::string kLowCalories =
    "Do not use or begin any weight loss program below 1,000 calories without your doctor's "
    "approval or supervision.  To change this setting, go to the weight loss screen by clicking "
    "on the Back button and adjust your desired weekly weight loss level up until your minimum "
    "calorie intake is above 1,000 calories.  Keep in mind that gradually increasing your "
    "exercise level is one of the best ways to increase your weekly weight loss.";

void say(const std::string& title, const std::string& text) {
    ui::msgBox(text, ui::Buttons::OK, ui::Icon::None, title);
}

void inform(const std::string& title, const std::string& text) {
    ui::msgBox(text, ui::Buttons::OK, ui::Icon::Information, title);
}

// A box that should hold a number but does not; Finish names it.
struct NotANumber {
    std::string field;
};

double numberIn(const ui::TextBox& box, const std::string& field, bool emptyIsZero = false) {
    if (emptyIsZero && box.text().empty()) {
        return 0;
    }
    const auto number = basic::toNumber(box.text());
    if (!number) {
        throw NotANumber{field};
    }
    return *number;
}

std::optional<double> numberOrNothing(const ui::TextBox& box) {
    return basic::toNumber(box.text());
}

// Handlers may run while their box is not on the page shown (a box written
// from code); the focus then stays where it is.
void focusIfUsable(ui::Control& control) {
    if (control.isUsable()) {
        control.setFocus();
    }
}

void openIfAvailable(std::string_view screen) {
    if (shell::screens().has(screen) && !ui::forms().isLoaded(screen)) {
        shell::screens().show(screen);
    }
}

// The welcome screen, or the Intake Tracker Navigator, as the Help menu's
// "Show Mini Tour at startup" says.
void openFirstTool() {
    openIfAvailable(shell::mainMenuChecked("mnuShowMiniTour") ? "frmMiniTour"
                                                              : "frmIntakeTrackerNavigator");
}

std::string fieldName(std::string_view label) {
    std::string name(label);
    while (!name.empty() && (name.back() == ' ' || name.back() == '=')) {
        name.pop_back();
    }
    return name;
}

}  // namespace

frmNewProfile::frmNewProfile() : Form("frmNewProfile", ui::FormKind::Dialog) {
    layOutPages();
    connectHandlers();
}

void frmNewProfile::connectHandlers() {
    onLoad = [this] { Form_Load(); };
    cmdStartProfileWizard.onClick = [this] { cmdStartProfileWizard_Click(); };
    cmdUseSampleProfiles.onClick = [this] { cmdUseSampleProfiles_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    cmdNext.handle(&ui::CommandButton::onClick, [this](int i) { cmdNext_Click(i); });
    cmdBack.handle(&ui::CommandButton::onClick, [this](int i) { cmdBack_Click(i); });
    cmdExit.handle(&ui::CommandButton::onClick, [this](int i) { cmdExit_Click(i); });
    cmdHelp.handle(&ui::CommandButton::onClick,
                   [](int) { shell::ContextIDs::subShowHelpContext(kWizardHelpTopic); });
    cmdConversions.handle(&ui::CommandButton::onClick,
                          [](int) { showDocument("ConversionFactors.rtf", "Program Features"); });
    cmdMoreInfo.handle(&ui::CommandButton::onClick, [this](int i) { cmdMoreInfo_Click(i); });
    cmdMoreInfoAgain.onClick = [] { shell::ContextIDs::subShowHelpContext(kWizardHelpTopic); };
    cmdCustomNutrition.onClick = [] { shell::ContextIDs::subShowHelpContext(1561); };
    Command4.onClick = [] { shell::ContextIDs::subShowHelpContext(81); };
    cmdFinish.handle(&ui::CommandButton::onClick, [this](int i) { cmdFinish_Click(i); });
    cmdCalcHR.onClick = [this] { cmdCalcHR_Click(); };

    txtFirstname.onKeyPress = [this](int& key) { txtName_KeyPress(key); };
    txtLastname.onKeyPress = [this](int& key) { txtName_KeyPress(key); };
    txtAge.onChange = [this] { txtAge_Change(); };
    txtTargetHR.onChange = [this] { txtTargetHR_Change(); };
    txtPR.onChange = [this] { txtPR_Change(); };
    txtWeight.handle(&ui::TextBox::onChange, [this](int i) { txtWeight_Change(i); });
    txtMeasure.handle(&ui::TextBox::onChange, [this](int i) { txtMeasure_Change(i); });
    txtMeasure.handle(&ui::TextBox::onKeyUp,
                      [this](int i, int& key, int) { txtMeasure_KeyUp(i, key); });
    txtTargetBF.onChange = [this] { txtTargetBF_Change(); };
    txtTarget.handle(&ui::TextBox::onChange, [this](int) { subCalculateBars(); });
    txtRDI.handle(&ui::TextBox::onChange, [this](int i) { txtRDI_Change(i); });
    txtRDI.handle(&ui::TextBox::onLostFocus, [this](int) { subCalculateRDI(); });
    txtTotalPercent.onChange = [this] { txtTotalPercent_Change(); };
    ssoGender.handle(&ui::OptionButton::onClick, [this](int i) { ssoGender_Click(i); });
    optAL.handle(&ui::OptionButton::onClick, [this](int i) { optAL_Click(i); });
    optAL.handle(&ui::OptionButton::onMouseMove,
                 [this](int i, const ui::MouseEventArgs&) { optAL_MouseMove(i); });
    chkWeightOption.handle(&ui::OptionButton::onClick, [this](int i) { chkWeightOption_Click(i); });
    chkCustomProgram.onClick = [this] { chkProgram_Click(chkCustomProgram); };
    chkNutritionalDefaults.onClick = [this] { chkProgram_Click(chkNutritionalDefaults); };
    optDiet.handle(&ui::OptionButton::onClick, [this](int i) { optDiet_Click(i); });
    optDiet.handle(&ui::OptionButton::onMouseMove,
                   [this](int i, const ui::MouseEventArgs&) { optDiet_MouseMove(i); });
    for (int k = 0; k < kChartBoxes; ++k) {
        const auto box = static_cast<ChartBox>(k);
        chartBox(box).onMouseDown = [this, box](const ui::MouseEventArgs& args) {
            chartBox_MouseDown(box, args.button);
        };
    }
    sscAutoCalc.onClick = [this] { sscAutoCalc_Click(); };
}

// --- loading and pages -----------------------------------------------------

void frmNewProfile::Form_Load() {
    shell::Module1::subCenterForm(*this);
    showPage(pctIntroInfo, "Tavora - Create a New User Profile");
    pctLoseWeight.setVisible(false);
    pctGainWeight.setVisible(false);
    pctSameWeight.setVisible(false);
    pctChooseOption.setVisible(true);
    shell::Module1::subInitgUSRDI();
    mActivityChosen = mGenderChosen = mLoseWeight = mGainWeight = mSameWeight = false;
    mWeightOptionChosen = mProgramChosen = mDietChosen = false;
    try {
        mBFTables = loadBodyFatTables(shell::gProgramFolder / "Textfiles" / "table.txt");
    } catch (const std::exception&) {
        const auto error = shell::currentError();
        ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
                   " in frmNewProfile Load event");
    }
    subAllignNutritionGraph();
    subLabelNutritionGraph();
}

void frmNewProfile::showPage(ui::PictureBox& page, const std::string& caption) {
    for (ui::Control* control : controlsIn(nullptr)) {
        if (auto* other = dynamic_cast<ui::PictureBox*>(control)) {
            other->setVisible(other == &page);
        }
    }
    page.zOrder();
    currentPage_ = &page;
    // The first box of the page takes the typing.
    for (ui::Control* control : controlsIn(&page)) {
        auto* box = dynamic_cast<ui::TextBox*>(control);
        if (box != nullptr && !box->locked() && box->isUsable()) {
            box->setFocus();
            break;
        }
    }
    if (!caption.empty()) {
        setCaption(caption);
    }
}

void frmNewProfile::turnIntroductionOff() {
    auto* item = shell::mainMenuItem("mnuShowIntro");
    if (item != nullptr && item->checked() && item->onClick) {
        item->onClick();
    }
}

void frmNewProfile::cmdStartProfileWizard_Click() {
    showPage(pctID, "Identification Information");
    turnIntroductionOff();
}

void frmNewProfile::cmdUseSampleProfiles_Click() {
    auto& dialog = ui::forms().get<frmSampleProfiles>();
    shell::runTrappedStep([&] { dialog.rtfMsg.loadFile(documentPath("SampleProfiles.rtf")); },
                          "cmdUseSampleProfiles_Click", name());
    dialog.show(ui::ShowMode::Modal);
    turnIntroductionOff();
}

// Cancel and Exit leave the profile that was current as it was.
void frmNewProfile::cmdCancel_Click() {
    turnIntroductionOff();
    leaveWizard();
}

void frmNewProfile::cmdExit_Click(int) {
    leaveWizard();
}

void frmNewProfile::leaveWizard() {
    unload();
    if (shell::gUserID != 0 || shell::gFirstRun) {
        openFirstTool();
    } else {
        openIfAvailable("frmPersonalProfileNavigator");
    }
}

void frmNewProfile::cmdMoreInfo_Click(int index) {
    switch (index) {
        case 0:
            showDocument("TargetHR.rtf", "Target Heart Rate");
            break;
        case 1:
            shell::ContextIDs::subShowHelpContext(22);
            break;
        case 2:
            shell::ContextIDs::subShowHelpContext(1597);
            break;
        case 4:
            showDocument("FatSources.rtf", "Fat Sources");
            break;
        case 5:
            showDocument("Measure.rtf", "About Measurements");
            break;
        case 6:
            showDocument("BodyFat.rtf", "About Body Fat");
            break;
        case 7:
            showDocument("BMI.rtf", "About Body Mass Index");
            break;
        case 8:
            shell::ContextIDs::subShowHelpContext(1501);
            break;
        case 9:
            shell::ContextIDs::subShowHelpContext(19);
            break;
        default:
            break;
    }
}

void frmNewProfile::cmdCalcHR_Click() {
    frmCalcHR::subCalcHR(*this);
}

// --- Next and Back ---------------------------------------------------------

void frmNewProfile::cmdNext_Click(int index) {
    switch (index) {
        case PageID: {
            const bool filled = !txtFirstname.text().empty() && !txtLastname.text().empty() &&
                                !txtAge.text().empty();
            if (!filled || basic::isNumeric(txtFirstname.text()) ||
                basic::isNumeric(txtLastname.text()) || !basic::isNumeric(txtAge.text()) ||
                !mGenderChosen) {
                say("Incomplete!", kIncomplete);
                return;
            }
            if (txtPassword.text() != txtConfirmPassword.text()) {
                say("Password", "The two passwords differ.  Type the same password in both boxes.");
                return;
            }
            showPage(pctActivityLevel, "Activity Level");
            return;
        }
        case PageActivityLevel:
            if (!mActivityChosen) {
                say("Select Activity Level", "You must select an activity level to proceed.");
                return;
            }
            showPage(pctTargetHeartRate, "Target Heart Rate");
            return;
        case PageTargetHeartRate:
            if (txtTargetHR.text().empty()) {
                say("Enter Target Heart Rate", "You must enter your target hear rate to proceed.");
                return;
            }
            showPage(pctWeight, "Weight Information");
            return;
        case PageWeight:
            if (checkWeightPage()) {
                subCalculateSummary();
                showPage(pctSummary, "Calorie Targets");
            }
            if (txtPR.text().empty()) {
                txtPR.setText("0");
            }
            return;
        case PageSummary: {
            const auto target = numberOrNothing(txtTarget[0]);
            if (!target || *target <= 0) {
                say("Calorie Target", "Your daily calorie target must be a number above 0.");
                return;
            }
            if (*target < kLowCalorieWarningBelow) {
                say("WARNING!", kLowCalories);
            }
            showPage(pctNutritionChoice, "Choose Nutrition Program");
            return;
        }
        case PageNutritionChoice:
            if (!mProgramChosen) {
                say("Select Diet Program", "You must select a diet program to proceed.");
                return;
            }
            if (chkNutritionalDefaults.value() == 1) {
                showPage(pctDefaultNutrition, "Nutritional Defaults");
            } else {
                showPage(pctCustomNutrition, "Custom Nutrition");
                subAllignNutritionGraph();
                subLabelNutritionGraph();
                subCalculateBars();
            }
            return;
        case PageDefaultNutrition:
            if (!mDietChosen) {
                say("Choose One", "You must choose one of these program types to proceed.");
                return;
            }
            showPage(pctAttention, "Nutritional Values Have Been Set");
            return;
        case PageAttention:
        case PageAdditionalNutrients:
            showPage(pctMeasurements, "Measurements");
            return;
        case PageCustomNutrition:
            if (txtTotalPercent.text() != "100") {
                say("Must Equal 100%", kMustEqual100);
                return;
            }
            showPage(pctAdditionalNutrients, "Additional Nutrients");
            return;
        case PageMeasurements:
            subCalcBF();
            if (!txtMeasure[measure::Height].text().empty()) {
                subCalculateBMI();
            }
            showPage(pctBodyFat, "Body Fat");
            return;
        case PageBodyFat:
            showPage(pctBMI, "Body Mass Index");
            return;
        case PageBMI:
            showPage(pctDisclaimer, "Please Read Disclaimer");
            shell::runTrappedStep([this] { rtbDisclaimer.loadFile(documentPath("disclaim.rtf")); },
                                  "cmdNext_Click", name());
            return;
        case PageDisclaimer:
            if (chkReadDisclaimer.value() != 1) {
                say("Read Disclaimer",
                    "You must check that you have read and understand the disclaimer before you "
                    "can proceed.");
                return;
            }
            try {
                collectProfile();
            } catch (const NotANumber& bad) {
                say("Not a Number", "The box \"" + bad.field +
                                        "\" must hold a number.  Go back to its page and "
                                        "correct it before you go on.");
                return;
            }
            showPage(pctStartMiniTour, "We Recommend Taking The Mini Tour Now");
            return;
        default:
            return;
    }
}

bool frmNewProfile::checkWeightPage() {
    if (txtWeight[0].text().empty() || txtWeight[1].text().empty() || !mWeightOptionChosen) {
        say("Enter All Options", kEnterAllOptions);
        return false;
    }
    const auto option = weightOption();
    ui::TextBox* rateBox = mLoseWeight ? &txtWeight[4] : mGainWeight ? &txtWeight[3] : nullptr;
    if (rateBox != nullptr && rateBox->text().empty()) {
        say("Enter All Options", kEnterAllOptions);
        return false;
    }
    for (ui::TextBox* box : {&txtWeight[0], &txtWeight[1], rateBox}) {
        if (box != nullptr && !basic::isNumeric(box->text())) {
            inform("Weight", kWeightDecimals);
            focusIfUsable(*box);
            box->selectAll();
            return false;
        }
    }
    const double current = basic::cDbl(txtWeight[0].text());
    const double ideal = basic::cDbl(txtWeight[1].text());
    if (mLoseWeight && current < ideal) {
        say("Change Ideal Weight",
            "If you are losing weight, your ideal weight must be less than your current weight");
        return false;
    }
    if (mGainWeight && current > ideal) {
        say("Change Ideal Weight",
            "If you are gaining weight, your ideal weight must be more than your current weight");
        return false;
    }
    if (rateBox != nullptr) {
        const double rate = basic::cDbl(rateBox->text());
        if (const auto problem = weeklyRateProblem(option, rate)) {
            say("Weekly Rate", *problem);
            focusIfUsable(*rateBox);
            return false;
        }
        if (mLoseWeight && weeklyLossNeedsWarning(rate, ssoGender[1].value())) {
            ui::forms().get<frmWeightLossWarning>().show(ui::ShowMode::Modal);
        }
    }
    return true;
}

void frmNewProfile::cmdBack_Click(int index) {
    switch (index) {
        case PageActivityLevel:
            showPage(pctID, "Identification Information");
            return;
        case PageTargetHeartRate:
            showPage(pctActivityLevel, "Activity Level");
            return;
        case PageWeight:
            showPage(pctTargetHeartRate, "Target Heart Rate");
            return;
        case PageSummary:
            showPage(pctWeight, "Weight");
            return;
        case PageNutritionChoice:
            showPage(pctSummary, "Calorie Totals");
            return;
        case PageDefaultNutrition:
        case PageCustomNutrition:
            showPage(pctNutritionChoice, "Choose Nutrition Program");
            return;
        case PageAttention:
            showPage(pctDefaultNutrition, "Default Nutrition");
            return;
        case PageAdditionalNutrients:
            showPage(pctCustomNutrition, "Custom Nutrional Program");
            subAllignNutritionGraph();
            subLabelNutritionGraph();
            subCalculateBars();
            return;
        case PageMeasurements:
            if (chkNutritionalDefaults.value() == 1) {
                showPage(pctAttention, "Calorie Totals");
            } else {
                showPage(pctAdditionalNutrients, "Additional Nutrients");
            }
            return;
        case PageBodyFat:
            showPage(pctMeasurements, "Measurements");
            return;
        case PageBMI:
            showPage(pctBodyFat, "Body Fat");
            return;
        case PageDisclaimer:
            showPage(pctBMI, "Body Mass Index");
            return;
        default:
            return;
    }
}

// --- Finish ----------------------------------------------------------------

void frmNewProfile::cmdFinish_Click(int index) {
    if (!subSaveProfile()) {
        return;
    }
    subLoadProfile2();
    unload();
    if (index == 2) {
        auto* print = shell::mainMenuItem("mnuPrintProfile");
        if (print != nullptr && print->enabled() && print->onClick) {
            print->onClick();
        }
    }
    turnIntroductionOff();
    if (shell::gFirstRun && shell::mainMenuChecked("mnuShowMiniTour")) {
        openIfAvailable("frmMiniTour");
    }
}

NewProfile frmNewProfile::collectProfile() const {
    NewProfile p;
    p.firstName = txtFirstname.text();
    p.lastName = txtLastname.text();
    p.male = ssoGender[0].value();
    p.password = txtPassword.text();
    p.weight = numberIn(txtWeight[0], "Current weight");
    p.weightGoal = numberIn(txtWeight[1], "Ideal weight");
    if (chkWeightOption[0].value()) {
        p.weightRate = -numberIn(txtWeight[4], "Pounds to lose per week");
    } else if (chkWeightOption[1].value()) {
        p.weightRate = numberIn(txtWeight[3], "Pounds to gain per week");
    }
    p.activityLevel = mActivityLvl;
    p.age = numberIn(txtAge, "Age");
    p.prTarget = numberIn(txtPR, "Personal rating target");
    p.targetHR = numberIn(txtTargetHR, "Target heart rate");
    p.defaultsProgram = chkNutritionalDefaults.value() == 1;
    std::optional<int> program;
    for (int k = 0; k < kDietPrograms && !program; ++k) {
        if (optDiet[k].value()) {
            program = k;
        }
    }
    p.dietProgram = storedDietProgram(program);
    p.targetBF = numberIn(txtTargetBF, "Target body fat", true);
    p.sustainCalories = numberIn(txtSustain[0], "Calories to sustain your weight");
    p.targetCalories = numberIn(txtTarget[0], "Daily calorie target");
    auto& self = const_cast<frmNewProfile&>(*this);
    const auto calories = self.macronutrientBoxes(false);
    const auto bars = self.macronutrientBoxes(true);
    for (std::size_t r = 0; r < p.macronutrients.size(); ++r) {
        const auto field = fieldName(kMacronutrientRowTable[r].label);
        p.macronutrients[r] = {numberIn(*calories[r], field + " calories"),
                               numberIn(*bars[r], field + " bars")};
    }
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        const std::string field(kAdditionalNutrientTable[static_cast<std::size_t>(i)].label);
        p.additional[static_cast<std::size_t>(i)] = {numberIn(txtRDI[i], field),
                                                     numberIn(txtRDIBars[i], field + " bars")};
    }
    p.bicep = numberIn(txtMeasure[measure::Bicep], "R. Bicep", true);
    p.forearm = numberIn(txtMeasure[measure::Forearm], "R. Forearm", true);
    p.thigh = numberIn(txtMeasure[measure::Thigh], "R. Thigh", true);
    p.calf = numberIn(txtMeasure[measure::Calf], "R. Calf", true);
    p.chest = numberIn(txtMeasure[measure::Chest], "Chest", true);
    p.waist = numberIn(txtMeasure[measure::Waist], "Waist", true);
    p.buttocks = numberIn(txtMeasure[measure::Buttocks], "Buttocks", true);
    p.height = numberIn(txtMeasure[measure::Height], "Height", true);
    p.currentBMI = numberIn(txtCurrentBMI, "Current body mass index", true);
    p.targetBMI = numberIn(txtTargetBMI, "Target body mass index", true);
    p.bodyFat = numberIn(txtMeasure[measure::BodyFat], "Current body fat", true);
    return p;
}

bool frmNewProfile::subSaveProfile() {
    NewProfile profile;
    try {
        profile = collectProfile();
    } catch (const NotANumber& bad) {
        say("Not a Number",
            "The box \"" + bad.field + "\" must hold a number.  Nothing was saved.");
        return false;
    }
    try {
        const auto id = saveNewProfile(shell::gProfilesDb, shell::gDataFolder, profile);
        shell::gUserID = basic::cInt(static_cast<double>(id));
    } catch (const std::exception&) {
        const auto error = shell::currentError();
        ui::msgBox("Error # " + std::to_string(error.number()) + "  " + error.description(),
                   ui::Buttons::OK, ui::Icon::None, "Error in subSaveProfile");
        return false;
    }
    return true;
}

void frmNewProfile::subLoadProfile2() {
    shell::Module3::subLoadProfile2();
    shell::setMainCaption("Tavora - " + shell::gUserName);
}

// --- box handlers ------------------------------------------------------------

void frmNewProfile::txtName_KeyPress(int& keyAscii) {
    if (keyAscii >= '0' && keyAscii <= '9') {
        inform("Numeric values not allowed.",
               "Numeric values are not allowed.  Please use letters only.");
        keyAscii = 0;
    }
}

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
        txtTargetHR.setText("");
        focusIfUsable(txtTargetHR);
    }
}

void frmNewProfile::txtPR_Change() {
    if (!basic::isNumeric(txtPR.text())) {
        inform("Personal Rating", "Enter a positive whole number for Personal Rating target");
        txtPR.setText("0");
        focusIfUsable(txtPR);
    }
}

void frmNewProfile::txtWeight_Change(int index) {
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
        auto& other = &clicked == &chkCustomProgram ? chkNutritionalDefaults : chkCustomProgram;
        other.setValue(0);
    }
    mProgramChosen = true;
}

void frmNewProfile::optDiet_Click(int index) {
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
    const double age = basic::val(txtAge.text());
    const auto group =
        bodyFatGroup(female ? Sex::Female : Sex::Male, static_cast<int>(std::ceil(age)));
    const auto boxes = girthBoxesOf(group);
    for (int i = 0; i < measure::BodyFat; ++i) {
        txtMeasure[i].setBackColor(kWhite);
    }
    std::array<std::optional<double>, 3> girths;
    for (std::size_t g = 0; g < boxes.size(); ++g) {
        txtMeasure[boxes[g]].setBackColor(kYellow);
        girths[g] = numberOrNothing(txtMeasure[boxes[g]]);
    }
    if (const auto percent =
            bodyFatPercent(*mBFTables, group, girths, mActivityLvl, RowRounding::AfterOffset)) {
        txtMeasure[measure::BodyFat].setText(std::to_string(*percent));
    }
}

void frmNewProfile::subCalculateSummary() {
    const auto option = weightOption();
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

std::array<ui::TextBox*, kMacronutrientRows> frmNewProfile::macronutrientBoxes(bool bars) {
    if (bars) {
        return {&txtFatBars,  &txtProteinBars, &txtCarbBars,  &txtSatBars,
                &txtMonoBars, &txtPolyBars,    &txtSugarBars, &txtAlcBars};
    }
    return {&txtFatCal, &txtProCal, &txtCarCal, &txtSatCal,
            &txtMonCal, &txtPolCal, &txtSugCal, &txtAlcCal};
}

void frmNewProfile::subCalculateBars() {
    try {
        const double target = basic::cDbl(txtTarget[0].text());
        const auto targets = macronutrientTargets(target, chart_);
        const auto calories = macronutrientBoxes(false);
        const auto bars = macronutrientBoxes(true);
        for (std::size_t r = 0; r < targets.size(); ++r) {
            calories[r]->setText(basic::cStr(targets[r].calories));
            bars[r]->setText(basic::cStr(targets[r].bars));
        }
        for (int i = 0; i < kAdditionalNutrients; ++i) {
            if (txtRDI[i].text().empty()) {
                continue;
            }
            const double amount = basic::cDbl(txtRDI[i].text());
            txtRDIBars[i].setText(std::to_string(additionalNutrientBars(
                i, amount, target, shell::Module1::gUSRDI[static_cast<std::size_t>(i + 1)])));
        }
    } catch (const std::exception&) {
        const auto error = shell::currentError();
        ui::msgBox("Error # " + std::to_string(error.number()) + error.description(),
                   ui::Buttons::OK, ui::Icon::None, "Error in subsubCalculateBars");
    }
}

void frmNewProfile::subCalculateRDI() {
    if (checkingAmounts_) {
        return;
    }
    checkingAmounts_ = true;
    const auto target = numberOrNothing(txtTarget[0]).value_or(0);
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        auto& box = txtRDI[i];
        const double lead = basic::val(box.text());
        if (lead < 0) {
            box.setText("0");
        }
        if (lead > 0) {
            const auto amount = numberOrNothing(box);
            if (!amount) {
                ui::msgBox("Error 13 in subCalculateRDI ");
                if (i == kFiberRow) {
                    txtRDIBars[i].setText("0");
                }
                continue;
            }
            try {
                txtRDIBars[i].setText(std::to_string(additionalNutrientBars(
                    i, *amount, target, shell::Module1::gUSRDI[static_cast<std::size_t>(i + 1)])));
            } catch (const std::exception&) {
                ui::msgBox("Error " + std::to_string(shell::currentError().number()) +
                           " in subCalculateRDI ");
            }
            continue;
        }
        ui::msgBox(std::string(kAmountMustBePositive), ui::Buttons::OK, ui::Icon::Exclamation,
                   "Additional Nutrients");
        focusIfUsable(box);
    }
    checkingAmounts_ = false;
}

// Defaults fill only the empty amount boxes; amounts the user typed stay.
void frmNewProfile::subPresets() {
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        if (txtRDI[i].text().empty()) {
            txtRDI[i].setText(
                std::string(kAdditionalNutrientTable[static_cast<std::size_t>(i)].defaultAmount));
        }
    }
}

ui::PictureBox& frmNewProfile::chartBox(ChartBox box) {
    switch (box) {
        case ChartBox::Saturated:
            return Fat[1];
        case ChartBox::Monounsaturated:
            return Fat[2];
        case ChartBox::Polyunsaturated:
            return Fat[3];
        case ChartBox::Protein:
            return Protein;
        case ChartBox::ComplexCarbs:
            return Carbohydrate[1];
        case ChartBox::RefinedSugars:
            return Carbohydrate[2];
        case ChartBox::Alcohol:
            break;
    }
    return Alcohol;
}

void frmNewProfile::subAllignNutritionGraph() {
    const auto tops = chartTops(chart_);
    for (int k = 0; k < kChartBoxes; ++k) {
        auto& box = chartBox(static_cast<ChartBox>(k));
        box.move(box.left(), tops[static_cast<std::size_t>(k)], box.width(),
                 chart_[static_cast<std::size_t>(k)]);
    }
}

void frmNewProfile::subLabelNutritionGraph() {
    constexpr ChartBox kOrder[] = {ChartBox::Alcohol,         ChartBox::Saturated,
                                   ChartBox::Monounsaturated, ChartBox::Polyunsaturated,
                                   ChartBox::Protein,         ChartBox::ComplexCarbs,
                                   ChartBox::RefinedSugars};
    for (const ChartBox k : kOrder) {
        auto& canvas = chartBox(k).canvas();
        canvas.cls();
        canvas.printText(kChartBoxStyles[static_cast<std::size_t>(k)].name);
        canvas.tab(20);
        canvas.printText(std::to_string(chartShare(chart_, k)) + " %");
        canvas.endLine();
        chartBox(k).refresh();
    }
    txtTotalPercent.setText(std::to_string(chartTotal(chart_)));
}

void frmNewProfile::subVerifyPageTwo() {
    if (txtTotalPercent.text() == "100") {
        subPresets();
    }
}

}  // namespace tavora::profiles
