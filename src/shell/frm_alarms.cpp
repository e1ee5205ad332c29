/*
 * Shows a fixed notice that the program must be restarted after a profile change, with one button
 * to close it. The constructor sets the text and wires the events; loading only centres the form.
 */
#include "shell/frm_alarms.h"

#include "shell/small_services.h"

namespace tavora::shell {

frmAlarms::frmAlarms() : Form("frmAlarms", ui::FormKind::Dialog) {
    setCaption("Tavora Change Alert");
    setMinButton(false);
    setMaxButton(false);
    move(0, 0, 5760, 3120);

    Label1.setCaption(
        "After you make any changes to this screen and after you save and exit the Edit Profile "
        "mode, you must shut down and re-open the program so that this change will update all "
        "associated software calculations and displays. This is because this change affects "
        "many other calculations, which then in turn must update the proper target displays in "
        "the Intake Tracker, Meal Planner etc.");
    // The caption is one long string without line breaks, so it needs wrapping to fit the
    // 5160-wide label.
    Label1.setWordWrap(true);
    Label1.move(240, 240, 5160, 1800);
    cmdClose.setCaption("Close");
    cmdClose.move(2160, 2160, 1215, 375);
    // Lets Esc close the notice as well.
    cmdClose.setCancel(true);

    onLoad = [this] { Form_Load(); };
    cmdClose.onClick = [this] { cmdClose_Click(); };
}

void frmAlarms::Form_Load() {
    Module1::subCenterForm(*this);
}

void frmAlarms::cmdClose_Click() {
    unload();
}

}  // namespace tavora::shell
