/*
 * Picks a profile, has it unlocked and hands its id to the profile editor through gEditProfileID.
 * The editor is looked up by name in screens(), and the action is refused when it is not there. It
 * is shown modally, so this form closes only after the editor has returned.
 */
#include "shell/frm_ep_select.h"

#include "platform/ui/host.h"
#include "shell/frm_profile_password.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::shell {

namespace {

constexpr const char* kProfileEditor = "frmEditProfile";

constexpr ProfileListForm::Texts kTexts{
    "Tavora Edit Profile Selection",
    "Select the profile you would like to edit by clicking on the box to the left of the name.",
    "Edit Profile",
    "Click here to edit the selected profile.",
    1508,
};

}  // namespace

frmEPSelect::frmEPSelect() : ProfileListForm("frmEPSelect", ui::FormKind::Dialog, kTexts) {
    onLoad = [this] { Form_Load(); };
    btnDelete.onClick = [this] { btnDelete_Click(); };
    btnExit.onClick = [this] { btnExit_Click(); };
}

void frmEPSelect::Form_Load() {
    Module1::subCenterForm(*this);
    runTrappedStep([this] { subGetProf2Edit(); }, "Form_Load", name());
}

// The review of a sample profile lists the samples; otherwise the user's
// own profiles are listed.  The first is highlighted, so that Return or
// Space opens it.
void frmEPSelect::subGetProf2Edit() {
    bindProfileList(gSampleProfile ? Listed::SampleProfiles : Listed::OwnProfiles);
    highlightFirstProfile();
}

bool frmEPSelect::actionAvailable() const {
    return screens().has(kProfileEditor);
}

void frmEPSelect::btnDelete_Click() {
    const auto userId = selectedProfileId();
    if (!userId || !actionAvailable()) {
        return;
    }
    try {
        if (!unlockProfile(*userId)) {
            return;
        }
        // Set after the unlock and before the show, so the editor never opens from here on a
        // profile that is still locked.
        gEditProfileID = *userId;
        screens().show(kProfileEditor, ui::ShowMode::Modal);
    } catch (const std::exception&) {
        // Returning here skips the unload, so the list stays open for another choice.
        showTrappedError(currentError(), "btnDelete_Click", name());
        return;
    }
    ui::host().doEvents();
    unload();
}

void frmEPSelect::btnExit_Click() {
    unload();
    // Cleared so that the next opening lists the user's own profiles unless the flag is set again.
    gSampleProfile = false;
    // An id of 0 means that no profile is current.
    if (gUserID == 0) {
        openFirstToolAfterSignIn();
    }
}

}  // namespace tavora::shell
