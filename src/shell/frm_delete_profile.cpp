/*
 * Deletes a chosen profile once it has passed these gates in order: one is selected, it is not the
 * active user, it can be unlocked, and the person answers Yes. The base class ProfileListForm
 * supplies the list and the selection; this class binds the list on load and adds the deletion. A
 * failed deletion leaves the form open, while a successful one refreshes the list and hides the
 * form.
 */
#include "shell/frm_delete_profile.h"

#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/frm_profile_password.h"
#include "shell/profile_deletion.h"
#include "shell/profile_unlocks.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::shell {

namespace {

constexpr ProfileListForm::Texts kDeleteTexts{
    "Tavora Delete Profiles",
    "Select which profile to delete by clicking on the box to the left of the profile.",
    "Delete Profile",
    "Click here to delete the profile selected to the left.",
    1507,
};

// An error numbered 5 and described as "Bad" reads "Error # 5 Bad".
std::string errorText(const basic::Error& error) {
    return "Error # " + std::to_string(error.number()) + " " + error.description();
}

}  // namespace

frmDeleteProfile::frmDeleteProfile()
    : ProfileListForm("frmDeleteProfile", ui::FormKind::TopLevel, kDeleteTexts) {
    onLoad = [this] { Form_Load(); };
    btnDelete.onClick = [this] { btnDelete_Click(); };
    btnExit.onClick = [this] { btnExit_Click(); };
}

void frmDeleteProfile::Form_Load() {
    Module1::subCenterForm(*this);
    runTrappedStep([] { Module3::subGetProf2Delete(); }, "Form_Load", name());
}

void frmDeleteProfile::btnDelete_Click() {
    const auto userId = selectedProfileId();
    if (!userId) {
        return;
    }
    // Refused before the password step, so gUserID cannot be left naming a profile deleted here.
    if (*userId == gUserID) {
        ui::msgBox("You can't delete the active user");
        return;
    }
    const std::string profileName = selectedProfileName();
    try {
        if (!unlockProfile(*userId)) {
            return;
        }
    } catch (const std::exception&) {
        showTrappedError(currentError(), "btnDelete_Click", name());
        return;
    }
    // The second button, No, is the default, so a quick Enter does not delete.
    if (ui::msgBox("Delete Profile for [" + profileName + "]?", ui::Buttons::YesNo,
                   ui::Icon::Question, "Deleting Profile",
                   ui::DefaultButton::Second) != ui::Answer::Yes) {
        return;
    }
    // Failure comes in two kinds: an exception means the profile was not deleted and ends the
    // click, while a set error code means it is gone but its medical file remains, so the steps
    // below still run.
    std::error_code medicalFileLeft;
    try {
        medicalFileLeft = deleteProfile(*userId);
    } catch (const std::exception&) {
        ui::msgBox("The profile for [" + profileName +
                       "] could not be deleted; nothing of it was changed.\n\n" +
                       errorText(currentError()),
                   ui::Buttons::OK, ui::Icon::Critical, "Deleting Profile");
        return;
    }
    // Done only after the deletion succeeded, so that no unlock mark stays behind for an id
    // without a profile.
    forgetProfileUnlock(*userId);
    if (medicalFileLeft) {
        ui::msgBox("The profile for [" + profileName +
                       "] was deleted, but its medical statistics file could not be removed: " +
                       medicalFileLeft.message() + ".",
                   ui::Buttons::OK, ui::Icon::Exclamation, "Deleting Profile");
    }
    runTrappedStep([this] { datDelProfiles.refresh(); }, "btnDelete_Click", name());
    updateActionButton();
    hide();
}

void frmDeleteProfile::btnExit_Click() {
    unload();
}

}  // namespace tavora::shell

namespace tavora::shell::Module3 {

void subGetProf2Delete() {
    ui::forms().get<frmDeleteProfile>().bindProfileList();
}

}  // namespace tavora::shell::Module3
