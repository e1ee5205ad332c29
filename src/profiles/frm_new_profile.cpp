/*
 * Walks a person through the pages of a new profile and decides when each page may be left.
 * Form_Load clears the choice flags, shows the start page and reads the body-fat tables; after
 * that showPage makes every change of page. cmdNext_Click checks the page whose number its button
 * carries and moves on only if the page passes, while cmdBack_Click returns without checking. The
 * road splits at the nutrition choice and joins again at the measurements, so both handlers must
 * agree on which branch was taken. Cancel and Exit unload the form first and then let leaveWizard
 * open the screens that follow.
 */
#include "profiles/frm_new_profile.h"

#include <cmath>

#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/whats_this.h"
#include "profiles/frm_calc_hr.h"
#include "profiles/hand_pointer.h"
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
#include "shell/trapped_error.h"

namespace tavora::profiles {

using namespace wizard;

namespace {

// One message serves every refusal of the identification page except differing passwords, so it
// names all the conditions at once.
const std::string kIncomplete =
    "You must fill in all the fields on this page to proceed. First and Last Name must not "
    "contain any numbers, age must be numeric using whole numbers only and you must have "
    "selected a gender.";
const std::string kEnterAllOptions = "You must fill in all the options to proceed.";
const std::string kMustEqual100 =
    "The total percentage amount for all nutrients selected must equal 100% before you can "
    "proceed.  Adjust the color chart up or down by using right or left mouse clicks over the "
    "various chart nutrients.  Continue adjusting until 100% is eventually displayed at the "
    "bottom center of the dialog box.";
// The figure of 1,000 is written out in this text, while the test in cmdNext_Click uses
// kLowCalorieWarningBelow; change the two together.
const std::string kLowCalories =
    "Do not use or begin any weight loss program below 1,000 calories without your doctor's "
    "approval or supervision.  To change this setting, go to the weight loss screen by clicking "
    "on the Back button and adjust your desired weekly weight loss level up until your minimum "
    "calorie intake is above 1,000 calories.  Keep in mind that gradually increasing your "
    "exercise level is one of the best ways to increase your weekly weight loss.";

}  // namespace

frmNewProfile::frmNewProfile() : Form("frmNewProfile", ui::FormKind::Dialog) {
    // Handlers are connected last, so a text or value set while the pages are laid out does not
    // run them.
    layOutPages();
    connectHandlers();
}

void frmNewProfile::connectHandlers() {
    onLoad = [this] { Form_Load(); };
    cmdStartProfileWizard.onClick = [this] { cmdStartProfileWizard_Click(); };
    cmdUseSampleProfiles.onClick = [this] { cmdUseSampleProfiles_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    // A control array passes the index of the clicked element. For Next, Back and Exit that index
    // is the page number, which is how one handler serves all the pages.
    cmdNext.handle(&ui::CommandButton::onClick, [this](int i) { cmdNext_Click(i); });
    cmdBack.handle(&ui::CommandButton::onClick, [this](int i) { cmdBack_Click(i); });
    cmdExit.handle(&ui::CommandButton::onClick, [this](int i) { cmdExit_Click(i); });
    // The index is ignored: the Help button of every page opens the same topic.
    cmdHelp.handle(&ui::CommandButton::onClick,
                   [](int) { shell::ContextIDs::subShowHelpContext(kWizardHelpTopic); });
    cmdWhatsThisHelp.handle(&ui::CommandButton::onClick,
                            [](int) { ui::enterWhatsThisMode(shell::gHelpFile.string()); });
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
    // An edit in any element recalculates the bars, whichever box it was, so subCalculateBars also
    // runs on half-typed numbers.
    txtTarget.handle(&ui::TextBox::onChange, [this](int) { subCalculateBars(); });
    txtRDI.handle(&ui::TextBox::onChange, [this](int i) { txtRDI_Change(i); });
    // The per-box handler above runs on each edit, but this recalculation waits until the box
    // loses the focus and so does not run at every keystroke.
    txtRDI.handle(&ui::TextBox::onLostFocus, [this](int) { subCalculateRDI(); });
    txtTotalPercent.onChange = [this] { txtTotalPercent_Change(); };
    ssoGender.handle(&ui::OptionButton::onClick, [this](int i) { ssoGender_Click(i); });
    optAL.handle(&ui::OptionButton::onClick, [this](int i) { optAL_Click(i); });
    optAL.handle(&ui::OptionButton::onMouseMove,
                 [this](int i, const ui::MouseEventArgs&) { optAL_MouseMove(i); });
    chkWeightOption.handle(&ui::OptionButton::onClick, [this](int i) { chkWeightOption_Click(i); });
    // The two program check boxes are separate controls, not an array, so the shared handler is
    // told which one was clicked by reference.
    chkCustomProgram.onClick = [this] { chkProgram_Click(chkCustomProgram); };
    chkNutritionalDefaults.onClick = [this] { chkProgram_Click(chkNutritionalDefaults); };
    optDiet.handle(&ui::OptionButton::onClick, [this](int i) { optDiet_Click(i); });
    optDiet.handle(&ui::OptionButton::onMouseMove,
                   [this](int i, const ui::MouseEventArgs&) { optDiet_MouseMove(i); });
    for (int k = 0; k < kChartBoxes; ++k) {
        const auto box = static_cast<ChartBox>(k);
        // The box is captured by value, so each closure keeps its own: the one made at k = 3 goes
        // on meaning Protein after the loop has ended. A reference to the local would dangle by
        // the time of the click.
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
    // None of the three weight panels is shown until an option is chosen; pctChooseOption takes
    // their place.
    pctLoseWeight.setVisible(false);
    pctGainWeight.setVisible(false);
    pctSameWeight.setVisible(false);
    pctChooseOption.setVisible(true);
    shell::Module1::subInitgUSRDI();
    // Next reads these flags to tell whether a choice was made, so they are cleared together: a
    // choice from an earlier load must not let a page pass.
    mActivityChosen = mGenderChosen = mLoseWeight = mGainWeight = mSameWeight = false;
    mWeightOptionChosen = mProgramChosen = mDietChosen = false;
    // A pointer that cannot be set costs only the pointer.
    shell::runTrappedStep([this] { giveButtonsTheHandPointer(); }, "Form_Load", name());
    // From here on an error ends the loading; the wizard stays open.
    loadError_.clear();
    try {
        // The tables come first, so if they cannot be read the two chart steps below are skipped
        // and mBFTables keeps what it held. The chart is still drawn later, because entering the
        // custom page repeats both steps.
        mBFTables = loadBodyFatTables(bodyFatTablesPath());
        subAllignNutritionGraph();
        subLabelNutritionGraph();
    } catch (const std::exception&) {
        // currentError is given no argument, so it is asked here, inside the catch block, while
        // the exception is still being handled.
        const auto error = shell::currentError();
        loadError_ = "Error " + std::to_string(error.number()) + " " + error.description();
        ui::msgBox(loadError_ + " in frmNewProfile Load event");
    }
}

void frmNewProfile::giveButtonsTheHandPointer() {
    const auto cursor = handPointerFile();
    for (auto* control : controls()) {
        const auto kind = control->kind();
        // Only controls that are clicked get the pointer; text boxes, labels and pages keep their
        // own.
        if (kind == ui::ControlKind::CommandButton || kind == ui::ControlKind::OptionButton ||
            kind == ui::ControlKind::VScrollBar) {
            control->setMouseIcon(cursor);
        }
    }
}

std::filesystem::path frmNewProfile::bodyFatTablesPath() {
    return shell::gProgramFolder / "Textfiles" / "table.txt";
}

// Page changes go through here so that currentPage_ stays in step with the page in front. Bringing
// a page forward directly would leave currentPage() naming the old one.
void frmNewProfile::showPage(ui::PictureBox& page, const std::string& caption) {
    bringPageToFront(*this, page);
    currentPage_ = &page;
    if (!caption.empty()) {
        setCaption(caption);
    }
}

// Works by running the menu item's own click handler, and only while the item is checked, so an
// introduction that is already off stays as it is. A menu without the item, or an item without a
// handler, makes this do nothing.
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
    // The load is trapped on its own, so a document that cannot be read does not keep the dialog
    // from opening.
    shell::runTrappedStep([&] { dialog.rtfMsg.loadFile(documentPath("SampleProfiles.rtf")); },
                          "cmdUseSampleProfiles_Click", name());
    dialog.show(ui::ShowMode::Modal);
    turnIntroductionOff();
}

// Cancel and Exit discard what was entered and open the Personal Profile
// Navigator, and the screen a profile opens with when the wizard leaves one
// current (Cancel) or on a first run (Exit).  The navigator ends in front,
// but for the welcome screen after an Exit: that stands in front of it, where
// it is seen, as after Finish.  The profile that was current stays current,
// with its caption.
void frmNewProfile::cmdCancel_Click() {
    unload();
    turnIntroductionOff();
    leaveWizard(shell::gUserID != 0, false);
}

void frmNewProfile::cmdExit_Click(int) {
    // The numbered pages are reached through cmdStartProfileWizard_Click, which has already turned
    // the introduction off, so unlike Cancel this does not do it again.
    unload();
    leaveWizard(shell::gFirstRun, true);
}

// The order of opening decides what ends in front, the last one opened being on top. With the
// welcome screen switched on, Cancel with a current profile opens frmMiniTour and then the
// navigator, while Exit on a first run opens the navigator and then frmMiniTour. With it switched
// off, frmIntakeTrackerNavigator is opened before the navigator in both cases. Without
// profileScreen only the navigator is opened.
void frmNewProfile::leaveWizard(bool profileScreen, bool welcomeInFront) {
    const bool welcome = shell::mainMenuChecked("mnuShowMiniTour");
    const char* screen = welcome ? "frmMiniTour" : "frmIntakeTrackerNavigator";
    const bool screenLast = welcome && welcomeInFront;
    if (profileScreen && !screenLast) {
        openIfAvailable(screen);
    }
    openIfAvailable("frmPersonalProfileNavigator");
    if (profileScreen && screenLast) {
        openIfAvailable(screen);
    }
}

void frmNewProfile::cmdMoreInfo_Click(int index) {
    // The index is the button's own number, not a page number. There is no entry for 3, which
    // falls to the default and does nothing.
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
    // The calculator finds txtAge, txtFirstname, txtLastname and txtTargetHR on this form by their
    // registered names, so renaming one of them here breaks the exchange.
    frmCalcHR::subCalcHR(*this);
}

// --- Next and Back ---------------------------------------------------------

void frmNewProfile::cmdNext_Click(int index) {
    switch (index) {
        case PageID: {
            const bool filled = !txtFirstname.text().empty() && !txtLastname.text().empty() &&
                                !txtAge.text().empty();
            // isNumeric judges the whole text: "Ann", "Lee" and "34" with a gender chosen pass,
            // while a first name of "123" is refused.
            if (!filled || basic::isNumeric(txtFirstname.text()) ||
                basic::isNumeric(txtLastname.text()) || !basic::isNumeric(txtAge.text()) ||
                !mGenderChosen) {
                say("Incomplete!", kIncomplete);
                return;
            }
            // Two empty boxes are equal, so a profile without a password passes.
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
            // Only an empty box is refused here; the figure may be typed by hand or come from the
            // calculator.
            if (txtTargetHR.text().empty()) {
                say("Enter Target Heart Rate", "You must enter your target hear rate to proceed.");
                return;
            }
            showPage(pctWeight, "Weight Information");
            return;
        case PageWeight:
            // The summary is calculated only after the weights have passed, and before its page is
            // shown, so the page never appears with the figures of earlier weights.
            if (checkWeightPage()) {
                subCalculateSummary();
                showPage(pctSummary, "Calorie Targets");
            }
            // Runs whether or not the page passed, so an empty box reads "0" even when the person
            // stays on the page.
            if (txtPR.text().empty()) {
                txtPR.setText("0");
            }
            return;
        case PageSummary: {
            // The target is read back from the box, not taken from the calculation, because the
            // person may have changed it. The test for a missing number comes first, so *target is
            // read only when there is one.
            const auto target = numberOrNothing(txtTarget[0]);
            if (!target || *target <= 0) {
                say("Calorie Target", "Your daily calorie target must be a number above 0.");
                return;
            }
            // The target is also held against the additional-nutrient boxes, and a refusal keeps
            // the person on this page. The low-calorie message below is only a warning and does
            // not stop the step.
            if (const auto refusal = calorieTargetRefusal(*target, txtRDI)) {
                refuseIn(txtTarget[0], *refusal);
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
            // The road splits here. Ready-made programs go through the default and attention
            // pages, a custom one through the chart and the additional nutrients. cmdBack_Click
            // repeats this test to find its way back.
            if (chkNutritionalDefaults.value() == 1) {
                showPage(pctDefaultNutrition, "Nutritional Defaults");
            } else {
                showPage(pctCustomNutrition, "Custom Nutrition");
                // Each entry to the custom page lays out, labels and recalculates the chart anew.
                // cmdBack_Click does the same three steps when it returns here, so keep the two
                // places alike.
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
        // The two roads of the nutrition choice join again here.
        case PageAdditionalNutrients:
            showPage(pctMeasurements, "Measurements");
            return;
        case PageCustomNutrition:
            // The comparison is on the text, so the total must be written exactly as "100"; "97"
            // is refused, and so would be "100.0".
            if (txtTotalPercent.text() != "100") {
                say("Must Equal 100%", kMustEqual100);
                return;
            }
            showPage(pctAdditionalNutrients, "Additional Nutrients");
            return;
        case PageMeasurements:
            // No measurement is demanded: the person may go on with empty boxes. The body-mass
            // index is worked out only when a height was given, since it cannot be had without
            // one.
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
            // The page is already in front when the file is loaded, and the step is trapped, so a
            // missing document leaves the page usable and the check mark still required.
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
                // A trial run whose result is dropped: it makes every conversion fail now, while
                // the person can still go back. The final page has no page number and therefore no
                // Back step in cmdBack_Click. Only NotANumber is handled; any other exception
                // leaves this method.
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

// The checks run from coarse to fine: boxes filled, boxes numeric, weights in range, direction,
// weekly rate. Each relies on those before it, and the first failure shows its message and returns
// false, so the order must stay.
bool frmNewProfile::checkWeightPage() {
    if (txtWeight[0].text().empty() || txtWeight[1].text().empty() || !mWeightOptionChosen) {
        say("Enter All Options", kEnterAllOptions);
        return false;
    }
    const auto option = weightOption();
    // Element 4 holds the weekly loss and element 3 the weekly gain. Staying at the same weight
    // has no rate, so the pointer is null and the rate checks are skipped.
    ui::TextBox* rateBox = mLoseWeight ? &txtWeight[4] : mGainWeight ? &txtWeight[3] : nullptr;
    if (rateBox != nullptr && rateBox->text().empty()) {
        say("Enter All Options", kEnterAllOptions);
        return false;
    }
    // The boxes the person can change: the ideal weight's, disabled, is the
    // current weight's copy while "Remain the Same Weight" is chosen.
    ui::TextBox* idealBox = mSameWeight ? nullptr : &txtWeight[1];
    // After this loop the cDbl calls below get text that is known to be a number. Null entries
    // stand for boxes that do not apply to the chosen option.
    for (ui::TextBox* box : {&txtWeight[0], idealBox, rateBox}) {
        if (box != nullptr && !basic::isNumeric(box->text())) {
            inform("Weight", kWeightDecimals);
            focusIfUsable(*box);
            box->selectAll();
            return false;
        }
    }
    // The weekly rate is left out on purpose of this range, which is for body weights;
    // weeklyRateProblem judges it further down.
    for (ui::TextBox* box : {&txtWeight[0], idealBox}) {
        if (box != nullptr && !isProfileWeight(basic::cDbl(box->text()))) {
            inform("Weight", kWeightRange);
            focusIfUsable(*box);
            box->selectAll();
            return false;
        }
    }
    const double current = basic::cDbl(txtWeight[0].text());
    // With "Remain the Same Weight" this box was not checked itself, but it holds a copy of the
    // current weight, which was.
    const double ideal = basic::cDbl(txtWeight[1].text());
    // With losing chosen, 150 now and 160 as the ideal is refused; with gaining chosen, the same
    // pair passes.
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
        // The warning only informs. Once it has been shown, the page still counts as passed.
        if (mLoseWeight && weeklyLossNeedsWarning(rate, ssoGender[1].value())) {
            ui::forms().get<frmWeightLossWarning>().show(ui::ShowMode::Modal);
        }
    }
    return true;
}

// Going back checks nothing and clears nothing, so what was typed is still there on return. The
// first page has no case, as no numbered page comes before it.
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
        // Both branches began at the nutrition choice, so both return to it.
        case PageDefaultNutrition:
        case PageCustomNutrition:
            showPage(pctNutritionChoice, "Choose Nutrition Program");
            return;
        case PageAttention:
            showPage(pctDefaultNutrition, "Default Nutrition");
            return;
        case PageAdditionalNutrients:
            showPage(pctCustomNutrition, "Custom Nutrional Program");
            // The same three steps as in cmdNext_Click bring the chart up to date before the
            // person sees it again.
            subAllignNutritionGraph();
            subLabelNutritionGraph();
            subCalculateBars();
            return;
        case PageMeasurements:
            // Two roads lead to the measurements, and the check box tells which was taken. The
            // test has to match the one in cmdNext_Click, or Back would open a page the person
            // never saw.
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

}  // namespace tavora::profiles
