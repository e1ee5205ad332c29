/*
 * Shows a notice before a meal plan is recorded to today and hands the go-ahead back to the
 * chooser, which does the recording itself. The check box writes the setting that
 * mealPlanNoticeWanted reads, so a click on it decides whether the chooser shows the notice next
 * time.
 */
#include "intake/frm_mp_msg.h"

#include "intake/dialog_look.h"
#include "intake/frm_open_meal_plan.h"
#include "platform/basic/text.h"
#include "platform/ui/forms.h"
#include "shell/bas_ini_file.h"
#include "shell/small_services.h"

namespace tavora::intake {

namespace {
constexpr int kMessageHelpTopic = 2505;
constexpr const char* kSection = "MpMsg";
constexpr const char* kKey = "MpMsg";
}  // namespace

// The value is upper-cased before the comparison, so "true" and "True" both count; any other text
// means no notice.
bool mealPlanNoticeWanted() {
    return basic::ucase(shell::basIniFile::readKey(kSection, kKey, "")) == "TRUE";
}

frmMpMsg::frmMpMsg() : Form("frmMpMsg", ui::FormKind::Dialog) {
    paintIntakeDialog(*this, "Records Meal Plan to Today Only", 6045, 2955, Picture1);
    const ui::Font notice{"MS Sans Serif", 9.75, false};
    Label1.setCaption(
        "Use the Record Selected as Intake button only if you would like to record this meal "
        "plan to today's date.  If you want to record a complete meal plan to any date other "
        "than today, you must use the Speed-Record button (the lightning button) in the "
        "Record/View Your Intake section of the Intake Tracker and have the calendar widget in "
        "that mode selected to the date you wish to record the meal plan on.");
    Label1.setFont(notice);
    Label1.setTransparent(true);
    Label1.setWordWrap(true);
    Label1.move(240, 120, 4155, 2235);
    chkShowMpMsg.setCaption("Do not show this again.");
    chkShowMpMsg.setFont(notice);
    chkShowMpMsg.setBackColor(kDialogBlue);
    chkShowMpMsg.move(990, 2430, 2535, 435);
    Picture1.move(4470, 30, 1545, 2895);
    btnSave.setCaption("Record to Today");
    btnSave.setToolTipText("Click here to save these values and return to the previous screen.");
    btnSave.move(60, 150, 1380, 360);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(60, 1170, 1380, 360);
    makePictureButton(btnExit, "Cancel.png",
                      "Click here to return to the previous screen without saving.");
    btnExit.move(60, 2370, 1380, 360);

    // The box starts unchecked at each load, whatever the stored setting says.
    onLoad = [this] { chkShowMpMsg.setValue(ui::check::Unchecked); };
    btnSave.onClick = [this] { btnSave_Click(); };
    btnExit.setCancel(true);
    btnExit.onClick = [this] { btnExit_Click(); };
    chkShowMpMsg.onClick = [this] { chkShowMpMsg_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
}

// The chooser is looked up at the click because the notice does not own it. If it is no longer
// open, nothing is recorded and the notice just closes.
void frmMpMsg::btnSave_Click() {
    if (auto* chooser = ui::forms().find<frmOpenMealPlan>())
        chooser->subRecordSelectedPlan();
    unload();
}

void frmMpMsg::btnExit_Click() {
    unload();
}

// The setting is written at once, so it holds even when the notice is then cancelled. The box asks
// for no notice while the setting asks for one, hence the reversal: checked stores "False",
// unchecked stores "True".
void frmMpMsg::chkShowMpMsg_Click() {
    shell::basIniFile::writeKey(kSection, kKey, chkShowMpMsg.isChecked() ? "False" : "True");
}

void frmMpMsg::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kMessageHelpTopic);
}

}  // namespace tavora::intake
