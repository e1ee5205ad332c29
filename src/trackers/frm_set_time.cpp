/*
 * Asks for a time of day and leaves the answer in chosenTime, where the caller finds it once the
 * dialog is hidden. The constructor lays out the controls and connects the three buttons to their
 * handlers. Set and Exit both write chosenTime before they hide the form, while the help button
 * leaves the dialog open and the answer untouched.
 */
#include "trackers/frm_set_time.h"

#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::trackers {

namespace {
constexpr const char* kPickerTip =
    "Select (highlight) either hours, minutes or seconds then use the up or down arrows to set "
    "or change the time.";
}  // namespace

frmSetTime::frmSetTime() : Form("frmSetTime", ui::FormKind::Dialog) {
    setCaption("Time");
    setBorderStyle(ui::FormBorder::FixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(ui::rgb(0x84, 0xA5, 0xE6));
    // A client area of 5025 by 1395 twips: the button panel's height and more.
    setClientSize(5025, 1395);

    Label1.setCaption("Enter the time of this Medical Statistic.");
    Label1.setFontName("MS Sans Serif");
    Label1.setFontSize(9.75);
    Label1.setTransparent(true);
    Label1.setWordWrap(true);
    Label1.setToolTipText(kPickerTip);
    Label1.move(120, 30, 3240, 480);
    dtTime.setFormat(ui::DateFormat::Time);
    dtTime.setUpDown(true);
    dtTime.setToolTipText(kPickerTip);
    dtTime.move(870, 540, 1245, 315);

    // The panel fills the right edge: 3480 + 1545 = 5025, the client width set above.
    Picture1.setBackColor(ui::rgb(0xF2, 0xED, 0xDA));
    Picture1.setBordered(false);
    Picture1.move(3480, 0, 1545, 1365);
    const auto graphics = shell::gProgramFolder / "Graphics";
    cmdSet.setPicture((graphics / "SetTime.png").string());
    cmdSet.setCaption("Set");
    cmdSet.setDefault(true);
    cmdSet.setToolTipText("Click here to save this time and return to the previous screen.");
    // The three buttons are 300 high and start 330 apart (30, 360, 690), which leaves a gap of 30.
    cmdSet.move(120, 30, 1305, 300);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(120, 360, 1305, 300);
    cmdExit.setPicture((graphics / "DlgExit.png").string());
    cmdExit.setToolTipText("Click here to return to the previous screen without saving this time.");
    cmdExit.move(120, 690, 1305, 300);

    cmdSet.onClick = [this] { cmdSet_Click(); };
    cmdExit.setCancel(true);
    cmdExit.onClick = [this] { cmdExit_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
}

void frmSetTime::cmdSet_Click() {
    chosenTime = dtTime.time();
    hide();
}

void frmSetTime::cmdExit_Click() {
    // Hiding does not destroy the form, so a time from an earlier Set could still be here; without
    // the reset the caller would take it for a new choice.
    chosenTime.reset();
    hide();
}

void frmSetTime::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kSetTimeHelpTopic);
}

}  // namespace tavora::trackers
