/*
 * Builds two fixed-border dialogs, one warning about losing weight too fast and one offering a
 * sample profile or a personal one. Constructors set up the controls and connect the handlers, and
 * loading centres the form. Both choices in the second dialog close it first and then act on the
 * new-profile wizard, if one is found: the sample path unloads it, the personal path shows a page
 * of it.
 */
#include "profiles/profile_dialogs.h"

#include "platform/ui/forms.h"
#include "profiles/frm_new_profile.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::profiles {

frmWeightLossWarning::frmWeightLossWarning() : Form("frmWeightLossWarning", ui::FormKind::Dialog) {
    setCaption("WARNING!");
    setBorderStyle(ui::FormBorder::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    move(0, 0, 5700, 3000);
    lblWarning.setCaption(
        "WARNING:  The human body cannot lose more than 2 pounds for women and 3 pounds for men "
        "of actual body FAT per week.  The rest will be lost in muscle tissue, organ tissue and "
        "water weight.  Losing muscle tissue is counter- productive.  It will cause you to be "
        "able to eat even less when your diet is over.  We strongly recommend re-selecting a "
        "healthier weekly weight loss target.");
    lblWarning.setWordWrap(true);
    lblWarning.setForeColor(ui::rgb(192, 0, 0));
    lblWarning.move(240, 200, 5100, 1700);
    Command1.setCaption("OK");
    Command1.setToolTipText("Click here to close this message.");
    // Its one button only closes it: Enter and Esc both press it.
    Command1.setDefault(true);
    Command1.setCancel(true);
    Command1.move(2250, 2040, 1100, 420);
    onLoad = [this] { shell::Module1::subCenterForm(*this); };
    Command1.onClick = [this] { unload(); };
}

frmSampleProfiles::frmSampleProfiles() : Form("frmSampleProfiles", ui::FormKind::Dialog) {
    setCaption("Tavora - Starter Sample Profiles");
    setBorderStyle(ui::FormBorder::FixedDialog);
    setMaxButton(false);
    move(0, 0, 8400, 6000);
    rtfMsg.setLocked(true);
    rtfMsg.move(240, 240, 7800, 4300);
    cmdUseSampleProfile.setCaption("Review a Sample Profile");
    cmdUseSampleProfile.move(240, 4800, 2600, 480);
    // Decided once, at construction, so frmEPSelect has to be known to screens() before this
    // dialog is created; otherwise the button stays disabled.
    cmdUseSampleProfile.setEnabled(shell::screens().has("frmEPSelect"));
    cmdNewProfile.setCaption("Create Your Personal Profile");
    cmdNewProfile.move(3000, 4800, 2800, 480);
    btnExit.setCaption("Exit");
    btnExit.setCancel(true);
    btnExit.setToolTipText("Click here to return to the previous screen without saving.");
    btnExit.move(6940, 4800, 1100, 480);
    onLoad = [this] { shell::Module1::subCenterForm(*this); };
    cmdUseSampleProfile.onClick = [this] { cmdUseSampleProfile_Click(); };
    cmdNewProfile.onClick = [this] { cmdNewProfile_Click(); };
    btnExit.onClick = [this] { btnExit_Click(); };
}

void frmSampleProfiles::cmdUseSampleProfile_Click() {
    unload();
    // find gives null when there is no wizard to close, and the sample screen is then opened all
    // the same.
    if (auto* wizard = ui::forms().find<frmNewProfile>()) {
        wizard->unload();
    }
    // Set before the modal show, so that the flag is already true while the selection screen
    // opens.
    shell::gSampleProfile = true;
    shell::showScreenOrSayMissing("frmEPSelect", ui::ShowMode::Modal);
}

void frmSampleProfiles::cmdNewProfile_Click() {
    unload();
    // The wizard is shown at its pctID page. Without a wizard, the click just closes this dialog;
    // no new wizard is created here.
    if (auto* wizard = ui::forms().find<frmNewProfile>()) {
        wizard->showPage(wizard->pctID);
    }
}

void frmSampleProfiles::btnExit_Click() {
    // Leaves the wizard and gSampleProfile as they were, unlike the sample button.
    unload();
}

}  // namespace tavora::profiles
