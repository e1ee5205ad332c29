/*
 * Runs the profile editor's form: it connects the controls, loads the stored profile, switches
 * pages and decides when a save may start. The constructor builds the pages and handlers;
 * Form_Load then either refuses and unloads or fills the boxes and records them as unchanged.
 * After that the navigator drives everything, showing a page, saving or cancelling. Saving by the
 * navigator and saving on the way out of the program both pass through saveChecked, so the same
 * 100% check guards both.
 */
#include "profileeditor/frm_edit_profile.h"

#include "platform/basic/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/whats_this.h"
#include "profileeditor/edit_profile_fill.h"
#include "profileeditor/editor_texts.h"
#include "profiles/frm_calc_hr.h"
#include "profiles/hand_pointer.h"
#include "profiles/profile_screens.h"
#include "shell/frm_alarms.h"
#include "shell/module1_usrdi.h"
#include "shell/profile_unlocks.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::profileeditor {

using namespace profiles;

namespace {
// Each topic number is used twice, for a page's help button and for What's This on that page, so
// that both open the same help.
constexpr int kActivityLevelTopic = 1576;
constexpr int kAdjustTargetsTopic = 5035;
constexpr int kDefaultProgramsTopic = 1597;
constexpr int kCustomPercentagesTopic = 1582;
constexpr int kCustomIntakesTopic = 1561;
}  // namespace

// The typed-text record is made last, from the finished form. Form_Load resets it with keep() once
// the boxes are filled, so that loading does not count as the user's typing.
frmEditProfile::frmEditProfile() : Form("frmEditProfile", ui::FormKind::Dialog) {
    layOutPages();
    connectHandlers();
    typed_ = shell::TypedText::ofForm(*this);
}

void frmEditProfile::connectHandlers() {
    onLoad = [this] { Form_Load(); };
    // settleTypedText answers true when closing may go on, the opposite of what cancel means,
    // hence the negation. Other ways of unloading are not asked about here.
    onQueryUnload = [this](bool& cancel, ui::UnloadMode mode) {
        if (shell::closedFromOutside(mode)) {
            cancel = !settleTypedText();
        }
    };
    onUnload = [this](bool&) { Form_Unload(); };
    // The list counts positions from 0 and the Item values count from 1: position 6 is item 7,
    // ItemWeight.
    lstEditProfileNavigator.onItemClick = [this](int i) {
        lstEditProfileNavigator_ItemClick(i + 1);
    };
    lstEditProfileNavigator.onMouseDown = [this](const ui::MouseEventArgs&) {
        lstEditProfileNavigator_MouseDown();
    };
    cmdHelp.handle(&ui::CommandButton::onClick,
                   [](int) { shell::ContextIDs::subShowHelpContext(kEditorHelpTopic); });
    cmdWhatsThis.handle(&ui::CommandButton::onClick,
                        [](int) { ui::enterWhatsThisMode(shell::gHelpFile.string()); });
    cmdConversions.handle(&ui::CommandButton::onClick,
                          [](int) { showDocument("ConversionFactors.rtf", "Program Features"); });
    // The id is captured by value because the click comes long after this function has returned.
    const auto topic = [](ui::CommandButton& button, int id) {
        button.onClick = [id] { shell::ContextIDs::subShowHelpContext(id); };
    };
    topic(cmdActivityLevel, kActivityLevelTopic);
    for (ui::CommandButton* button : {&cmdAdjustIntakeHelp1, &cmdAdjustIntakeHelp2,
                                      &cmdAdjustIntakeHelp3, &cmdAdjustIntakeHelp4}) {
        topic(*button, kAdjustTargetsTopic);
    }
    topic(cmdDefaults, kDefaultProgramsTopic);
    topic(cmdCustom, kCustomPercentagesTopic);
    topic(cmdCustomNutrition, kCustomIntakesTopic);
    topic(Command4, 81);
    // What's This and F1 on any control of a page open the page's topic: the
    // one of its own topic button where it has one, else the editor's.
    for (ui::PictureBox* page : pages()) {
        page->setWhatsThisHelpID(kEditorHelpTopic);
    }
    pctActivityLevel.setWhatsThisHelpID(kActivityLevelTopic);
    for (ui::PictureBox* page : {&pctWeight, &pctSummary, &pctNutritionChoice}) {
        page->setWhatsThisHelpID(kAdjustTargetsTopic);
    }
    pctDefaultNutrition.setWhatsThisHelpID(kDefaultProgramsTopic);
    pctCustomNutrition.setWhatsThisHelpID(kCustomPercentagesTopic);
    pctAdditionalNutrients.setWhatsThisHelpID(kCustomIntakesTopic);
    // The handler keeps the bare pointers, so file and caption must outlive the form. String
    // literals do; the characters of a temporary string would not.
    const auto document = [](ui::CommandButton& button, const char* file, const char* caption) {
        button.onClick = [file, caption] { showDocument(file, caption); };
    };
    document(cmdTargetHeartRate, "TargetHR.rtf", "Target Heart Rate");
    document(cmdMeasurements, "Measure.rtf", "About Measurements");
    document(cmdBodyFatPercentage, "BodyFat.rtf", "About Body Fat");
    document(cmdBodyMassIndex, "BMI.rtf", "About Body Mass Index");
    cmdUpdateBarTargets.onClick = [this] { subCalculateRDI(); };
    cmdCalcHR.onClick = [this] { cmdCalcHR_Click(); };

    txtFirstname.onKeyPress = [this](int& key) { txtName_KeyPress(key); };
    txtLastname.onKeyPress = [this](int& key) { txtName_KeyPress(key); };
    txtAge.onChange = [this] { txtAge_Change(); };
    txtPR.onChange = [this] { txtPR_Change(); };
    txtTargetHR.onChange = [this] { txtTargetHR_Change(); };
    txtTargetBMI.onChange = [this] { txtTargetBMI_Change(); };
    txtTargetBF.onChange = [this] { txtTargetBF_Change(); };
    txtRDI.handle(&ui::TextBox::onChange, [this](int i) { txtRDI_Change(i); });
    txtMeasure.handle(&ui::TextBox::onChange, [this](int i) { txtMeasure_Change(i); });
    txtWeight.handle(&ui::TextBox::onChange, [this](int i) { txtWeight_Change(i); });
    // Whichever calorie target box changes, the bars are worked out again for the whole set, so
    // the index is not needed.
    txtTarget.handle(&ui::TextBox::onChange, [this](int) { subCalculateBars(); });
    txtTotalPercent.onChange = [this] { txtTotalPercent_Change(); };
    sscAutoCalc.onClick = [this] { sscAutoCalc_Click(); };
    ssoGender.handle(&ui::OptionButton::onClick, [this](int i) { ssoGender_Click(i); });
    // Both program boxes share one handler, which learns from its argument which of them was
    // clicked.
    chkNutritionalDefaults.onClick = [this] { chkProgram_Click(chkNutritionalDefaults); };
    chkCustomProgram.onClick = [this] { chkProgram_Click(chkCustomProgram); };
    chkWeightOption.handle(&ui::OptionButton::onClick, [this](int i) { chkWeightOption_Click(i); });
    optAL.handle(&ui::OptionButton::onClick, [this](int i) { optAL_Click(i); });
    optDiet.handle(&ui::OptionButton::onClick, [this](int i) { optDiet_Click(i); });
    optDiet.handle(&ui::OptionButton::onMouseMove,
                   [this](int i, const ui::MouseEventArgs&) { optDiet_MouseMove(i); });
    // Each handler holds its own copy of box. A reference would point to a variable that is gone
    // when the loop pass ends.
    for (int k = 0; k < kChartBoxes; ++k) {
        const auto box = static_cast<ChartBox>(k);
        chartBox(box).onMouseDown = [this, box](const ui::MouseEventArgs& args) {
            chartBox_MouseDown(box, args.button);
        };
    }
}

// --- loading -------------------------------------------------------------------

// A profile opens only when its rows and the body-fat tables are there, and
// a profile with a password only once its password was given in this run.
bool frmEditProfile::refuseToOpen() {
    const std::int32_t id = shell::gEditProfileID;
    try {
        stored_ = readStoredProfile(shell::gProfilesDb, id);
        if (!stored_.user.text("Password").empty() && !shell::isProfileUnlocked(id)) {
            throw EditorRefusal{"Password Required",
                                "This profile is protected by a password.  Choose it again "
                                "and type its password to edit it."};
        }
        // A failure to load the tables is turned into a refusal with its own wording. The throw
        // leaves this inner try and lands in the EditorRefusal handler below, not in the general
        // one.
        try {
            bodyFatTables = loadBodyFatTables(shell::gProgramFolder / "Textfiles" / "table.txt");
        } catch (const basic::Error&) {
            throw EditorRefusal{"Edit Profile", kBodyFatTablesMissing};
        }
        return false;
    } catch (const EditorRefusal& refusal) {
        ui::msgBox(refusal.text, ui::Buttons::OK, ui::Icon::Exclamation, refusal.title);
    } catch (const std::exception&) {
        const auto error = shell::currentError();
        ui::msgBox("The profile editor cannot open: " + error.description(), ui::Buttons::OK,
                   ui::Icon::Exclamation, "Edit Profile");
    }
    return true;
}

void frmEditProfile::Form_Load() {
    shell::Module1::subCenterForm(*this);
    if (refused_ || refuseToOpen()) {
        refused_ = true;  // said once; a second Load closes again in silence
        unload();
        return;
    }
    // Stays on while code, not the user, is changing the boxes, and goes off again near the end of
    // this function.
    shell::gProfileEditLoading = true;
    showPage(pctIntroInfo);
    pctLoseWeight.setVisible(false);
    pctGainWeight.setVisible(false);
    lblRemainSameWeight.setVisible(false);
    pctChooseOption.setVisible(true);
    dtRecordDate.setDate(basic::today());
    shell::Module1::subInitgUSRDI();
    shell::runTrappedStep(
        [this] {
            for (int k = 0; k < kChartBoxes; ++k) {
                if (static_cast<ChartBox>(k) != ChartBox::Alcohol) {
                    chartBox(static_cast<ChartBox>(k)).setMouseIcon(profiles::handPointerFile());
                }
            }
        },
        "Form_Load", name());
    ui::host().doEvents();
    shell::runTrappedStep(
        [this] {
            EditProfile::subLoadPersonalData(*this);
            EditProfile::subLoadCaloricNutrients(*this);
            EditProfile::subLoadAdditionalNutrients(*this);
            EditProfile::GetPageFour(*this);
        },
        "Form_Load", name());
    // Automatic body fat starts switched on whatever the profile holds, so the body-fat box is
    // disabled when its page is opened unless the user turns this off first.
    sscAutoCalc.setValue(1);
    subCalculateSummary();
    // Down and up again: the chart is stacked, labelled and its bars worked
    // out.  A box already at 0 % is not raised: the shares stay as stored.
    const auto stored = chart_;
    chartBox_MouseDown(ChartBox::ComplexCarbs, ui::mouse::Left);
    if (chart_ != stored) {
        chartBox_MouseDown(ChartBox::ComplexCarbs, ui::mouse::Right);
    } else {
        subAllignNutritionGraph();
        subLabelNutritionGraph();
        subCalculateBars();
    }
    ui::host().doEvents();
    shell::gProfileEditLoading = false;
    // Must come after the calculations above, because the values they write would otherwise look
    // like unsaved edits and bring up the save question on closing.
    typed_.keep();
}

// Whatever way the editor closes, a sample profile under review is no longer
// waiting to become current.
void frmEditProfile::Form_Unload() {
    shell::gSampleProfile = false;
    shell::gProfileEditLoading = false;
}

// An empty caption leaves the form's present caption standing. currentPage_ points to one of the
// form's own controls and owns nothing.
void frmEditProfile::showPage(ui::PictureBox& page, const std::string& caption) {
    bringPageToFront(*this, page);
    currentPage_ = &page;
    if (!caption.empty()) {
        setCaption(caption);
    }
}

// --- navigator -------------------------------------------------------------------

void frmEditProfile::lstEditProfileNavigator_MouseDown() {
    navigatorClickDone = false;
    // A click on the item already chosen is a click again.
    lstEditProfileNavigator.setSelectedIndex(-1);
}

void frmEditProfile::lstEditProfileNavigator_ItemClick(int item) {
    // Once one click has been handled, further ones are dropped until the mouse is pressed again.
    // The flag is set before the switch, so a click arriving while a message box or the alarms
    // form is still open is dropped too.
    if (navigatorClickDone) {
        return;
    }
    navigatorClickDone = true;
    const std::string caption(navigatorCaption(item));
    const auto say = [](const std::string& title, const std::string& text) {
        ui::msgBox(text, ui::Buttons::OK, ui::Icon::None, title);
    };
    switch (item) {
        case ItemIdentification:
            showPage(pctID, caption);
            return;
        // The page is changed first, so it is already the current one when the modal alarms form
        // opens over it.
        case ItemActivityLevel:
        case ItemWeight:
            showPage(item == ItemWeight ? pctWeight : pctActivityLevel, caption);
            ui::forms().get<shell::frmAlarms>().show(ui::ShowMode::Modal);
            return;
        case ItemTargetHeartRate:
            showPage(pctTargetHeartRate, caption);
            return;
        case ItemCalorieTargets:
            showPage(pctSummary, caption);
            return;
        case ItemNutritionChoice:
            showPage(pctNutritionChoice, caption);
            return;
        case ItemNutritionDefaults:
            if (chkNutritionalDefaults.value() == 1) {
                showPage(pctDefaultNutrition, caption);
            } else {
                say(kChangeNutritionSetting, kCustomToDefaults);
            }
            return;
        // The page opens under either program, but under the defaults program its chart boxes are
        // disabled. They are set in both directions on each visit, so they come back to life once
        // the user has changed the choice and returns here.
        case ItemCustomNutrition: {
            showPage(pctCustomNutrition, caption);
            const bool defaults = chkNutritionalDefaults.value() == 1;
            if (defaults) {
                say(kChangeNutritionSetting, kDefaultsToCustom);
            }
            for (auto* box : chartBoxes()) {
                box->setEnabled(!defaults);
            }
            return;
        }
        case ItemAdditionalNutrients:
            showPage(pctAdditionalNutrients, caption);
            return;
        case ItemMeasurements:
            showPage(pctMeasurements, caption);
            return;
        case ItemBodyFat:
            showPage(pctBodyFat, caption);
            say("Body Fat Entry", kBodyFatEntry);
            // The box accepts typing only while automatic calculation is off. It belongs to the
            // measurements array, although its state is settled when this page opens.
            txtMeasure[measure::BodyFat].setEnabled(sscAutoCalc.value() != 1);
            return;
        case ItemBMI:
            showPage(pctBMI, caption);
            return;
        // A refused save leaves the editor open with its boxes as they are.
        case ItemSaveAndExit:
            if (saveChecked()) {
                unload();
            }
            return;
        case ItemCancel:
            if (ui::msgBox(kCancelChanges, ui::Buttons::YesNo, ui::Icon::None, "Cancel Changes?") ==
                ui::Answer::Yes) {
                unload();
            }
            return;
        // Even item numbers and numbers out of range end here and change nothing.
        default:
            return;
    }
}

void frmEditProfile::cmdCalcHR_Click() {
    frmCalcHR::subCalcHR(*this);
}

bool frmEditProfile::saveChecked() {
    // The comparison is on the text, not on a number, so whatever fills the box must write exactly
    // 100; "100.0" would be refused. The user is then taken to the page where the shares are
    // adjusted.
    if (txtTotalPercent.text() != "100") {
        ui::msgBox(kMustEqual100, ui::Buttons::OK, ui::Icon::None, "Must Equal 100%");
        showPage(pctCustomNutrition);
        return false;
    }
    return subSaveEPProfile();
}

bool frmEditProfile::settleTypedText() {
    // With nothing changed the question is skipped and closing may go on. Otherwise the answer
    // comes from askToSaveChanges, which is handed saveChecked as its way to save.
    return !typed_.changed() || shell::askToSaveChanges("this profile", "Save Profile Changes?",
                                                        [this] { return saveChecked(); });
}

}  // namespace tavora::profileeditor
