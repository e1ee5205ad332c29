/*
 * Lists the profiles and carries out the switch to the one chosen. subGetNames stores each UserID
 * as item data beside its name, and cmdLoad_Click turns the selected row back into an id. The
 * switch runs through makeProfileCurrent, which is given three steps: write checks the password
 * and stores the options, load reads the profile, and open brings up the first tool. gUserID is
 * the shared state to watch: it is lent to the password prompt and restored when the switch fails
 * before the load is done.
 */
#include "shell/frm_get_profile.h"

#include <limits>
#include <optional>

#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/bas_ini_file.h"
#include "shell/frm_get_password.h"
#include "shell/module3.h"
#include "shell/profile_kinds.h"
#include "shell/profile_switch.h"
#include "shell/profile_unlocks.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::shell {

namespace {

constexpr int kChooserHelpTopic = 1509;
constexpr int kInvalidPropertyArrayIndex = 381;

}  // namespace

frmGetProfile::frmGetProfile() : Form("frmGetProfile", ui::FormKind::TopLevel) {
    setCaption(" Load/Open Profile");
    setSignInFrame(*this);
    move(0, 0, 7035, 4620);

    Label1.setCaption("Choose which profile you would like to open:");
    Label1.move(240, 180, 4200, 255);
    cboNames.setStyle(ui::ComboStyle::DropDownCombo);
    cboNames.setToolTipText("Choose the profile you would like to open from this list.");
    cboNames.move(240, 480, 4200, 315);
    chkMakeDefaultProfile.setCaption(
        "Make this the default profile that opens every time Larkwell is opened.");
    chkMakeDefaultProfile.setToolTipText(
        "Click here to make this the default profile that opens every time Larkwell is opened.");
    chkMakeDefaultProfile.move(240, 2460, 6600, 315);
    chkPromptPassword.setCaption("Prompt for a password before my profile is opened by default.");
    chkPromptPassword.move(240, 2820, 6600, 315);
    lblPassword.setCaption("Password:");
    lblPassword.move(240, 3270, 1500, 255);
    txtPassword.setPasswordChar("*");
    // Both password boxes need the same limit: with different ones, a long password would be cut
    // at different lengths and the comparison would fail.
    txtPassword.setMaxLength(10);
    txtPassword.move(1800, 3240, 2640, 315);
    lblConfirmPassword.setCaption("Confirm Password:");
    lblConfirmPassword.move(240, 3690, 1500, 255);
    txtConfirmPassword.setPasswordChar("*");
    txtConfirmPassword.setMaxLength(10);
    txtConfirmPassword.move(1800, 3660, 2640, 315);
    pctNewProfile.move(240, 960, 4200, 1335);
    Label2.setCaption(
        "If your profile is not shown, click the \"New Profile...\" button to the right to create "
        "a new profile.");
    Label2.setWordWrap(true);
    Label2.move(120, 120, 3960, 615);
    cmdLoad.setCaption("Load/Open");
    cmdLoad.setToolTipText("Click here to load the selected profile.");
    cmdLoad.move(4800, 480, 1800, 375);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(4800, 960, 1800, 375);
    cmdCreateNewProfile.setCaption("New Profile...");
    cmdCreateNewProfile.setToolTipText("Click here to create a new profile.");
    cmdCreateNewProfile.move(4800, 1440, 1800, 375);
    cmdCancel.setCaption("Cancel");
    cmdCancel.setToolTipText("Click here to cancel opening a profile.");
    cmdCancel.move(4800, 1920, 1800, 375);
    // Enter opens the chosen profile and Esc cancels, from any control.
    cmdLoad.setDefault(true);
    cmdCancel.setCancel(true);

    onLoad = [this] { Form_Load(); };
    chkMakeDefaultProfile.onClick = [this] { chkMakeDefaultProfile_Click(); };
    chkPromptPassword.onClick = [this] { chkPromptPassword_Click(); };
    cmdLoad.onClick = [this] { cmdLoad_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
    cmdCreateNewProfile.onClick = [this] { cmdCreateNewProfile_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

void frmGetProfile::showChooser() {
    if (auto* existing = ui::forms().find<frmGetProfile>(); existing && !existing->visible()) {
        existing->unload();
    }
    auto& chooser = ui::forms().get<frmGetProfile>();
    // Form_Load fills the list, so a count of 0 means that no profile was found. subGetNames has
    // then already turned to the new-profile form, and an empty chooser is not shown on top of it.
    if (chooser.cboNames.listCount() > 0) {
        chooser.show();
    }
}

void frmGetProfile::Form_Load() {
    Module1::subCenterForm(*this);
    cmdCreateNewProfile.setEnabled(screens().has("frmNewProfile"));
    subGetNames();
    // Start state for an unticked default box: no password controls, and the new-profile hint
    // visible.
    chkPromptPassword.setVisible(false);
    showPasswordControls(false);
    pctNewProfile.setVisible(true);
}

void frmGetProfile::subGetNames() {
    // The boxes of this routine name it in their title only.
    constexpr const char* kPlace = "";
    constexpr const char* kTitle = "subGetNames";
    // Stays empty when opening the recordset fails inside the trapped step, which is why it is
    // tested before use.
    std::optional<db::Recordset> users;
    runTrappedStep(
        [&] {
            users.emplace(
                gProfilesDb.openRecordset(std::string("SELECT * FROM Users WHERE ") + kOwnProfile,
                                          db::RecordsetType::Snapshot));
        },
        kPlace, kTitle);
    // A failed query and an empty result take the same path: the new-profile form is offered and
    // the chooser hides, to be unloaded by the next showChooser.
    if (!users || users->eof()) {
        showScreenOrSayMissing("frmNewProfile");
        hide();
        return;
    }
    for (; !users->eof(); users->moveNext()) {
        // Each row is trapped by itself, so one unreadable row does not end the list. moveNext
        // stands outside the trap and therefore also runs after a failed row.
        runTrappedStep(
            [&] {
                cboNames.addItem(profileDisplayName(*users));
                // The id goes to the last index: after the fourth name is added, listCount is 4
                // and the index is 3. This relies on addItem appending; in a sorted list the ids
                // could land beside the wrong names.
                cboNames.setItemData(cboNames.listCount() - 1, users->field("UserID").toInteger());
            },
            kPlace, kTitle);
    }
    // Preselects the first name, so Enter can open it without a further choice.
    cboNames.setListIndex(0);
}

void frmGetProfile::showPasswordControls(bool visible) {
    // The casts give the label and text box pointers one common type, which the braced list needs.
    for (ui::Control* control :
         {static_cast<ui::Control*>(&lblPassword), static_cast<ui::Control*>(&txtPassword),
          static_cast<ui::Control*>(&lblConfirmPassword),
          static_cast<ui::Control*>(&txtConfirmPassword)}) {
        control->setVisible(visible);
    }
}

void frmGetProfile::chkMakeDefaultProfile_Click() {
    const bool makeDefault = chkMakeDefaultProfile.isChecked();
    // The start-up password is offered only together with the default option, and the new-profile
    // hint gives way to it.
    chkPromptPassword.setVisible(makeDefault);
    pctNewProfile.setVisible(!makeDefault);
    // A hidden option must not act: unchecking the default also drops the
    // start-up password.
    if (!makeDefault) {
        chkPromptPassword.setValue(ui::check::Unchecked);
        showPasswordControls(false);
    }
}

void frmGetProfile::chkPromptPassword_Click() {
    showPasswordControls(chkPromptPassword.isChecked());
    pctNewProfile.setVisible(false);
}

// Returns false only when the two passwords differ, before anything is stored. With the password
// box ticked it stores the password and the default; with only the default box ticked it writes
// just the default; with neither it does nothing and returns true. Exceptions pass on to
// cmdLoad_Click.
bool frmGetProfile::applyDefaultAndPasswordOptions(std::int32_t chosenId) {
    if (chkPromptPassword.isChecked()) {
        if (txtPassword.text() != txtConfirmPassword.text()) {
            ui::msgBox("The passwords you typed do not match.  Please try again.", ui::Buttons::OK,
                       ui::Icon::None, "Passwords Do Not Match");
            txtPassword.setFocus();
            txtPassword.selectAll();
            return false;
        }
        // The password first: a profile must never open by default at
        // start-up before the password that guards it is stored.
        storeNewPassword(chosenId, txtPassword.text());
        // The person has just typed this password, so the profile counts as unlocked from here on.
        markProfileUnlocked(chosenId);
        writeDefaultProfile(chosenId);
        ui::msgBox(
            "Warning: Store your password in a safe place.  If you lose it you will be locked out "
            "of your Personal Profile and records.  There is a $15 charge for our technical "
            "support personnel to recover your password.",
            ui::Buttons::OK, ui::Icon::None, "Warning!");
    } else if (chkMakeDefaultProfile.isChecked()) {
        writeDefaultProfile(chosenId);
    }
    return true;
}

void frmGetProfile::writeDefaultProfile(std::int32_t chosenId) {
    // An id of 12 is written as the text "12". A result of 0 is reported but not thrown, so the
    // profile still loads, only without becoming the default.
    if (basIniFile::writeKey("UserID", "UserID", std::to_string(chosenId)) == 0) {
        ui::msgBox("The default profile could not be written to the settings file \"" +
                       gIniPath.string() + "\"; Tavora will not open this profile by default.",
                   ui::Buttons::OK, ui::Icon::Exclamation, "Default Profile Not Saved");
    }
}

void frmGetProfile::cmdLoad_Click() {
    // Needed twice: to take gUserID back after the prompt and to restore it in the catch block.
    const std::int16_t previousId = gUserID;
    bool promptedForPassword = false;
    bool loaded = false;
    try {
        // The combo box style also accepts typed text, and a negative index means that no row is
        // selected. The error lands in the catch block below and is shown like the others.
        if (cboNames.listIndex() < 0) {
            throw basic::Error(kInvalidPropertyArrayIndex, "Invalid property array index");
        }
        const std::int64_t chosen = cboNames.itemData(cboNames.listIndex());
        // gUserID holds 16 bits, so ids from 1 to 32767 are accepted. The value is checked in a
        // wider type first: 40000 raises Overflow here, where a plain cast would turn it into
        // -25536.
        if (chosen > std::numeric_limits<std::int16_t>::max() || chosen < 1) {
            throw basic::Error(basic::err::Overflow);
        }
        const auto chosenId = static_cast<std::int16_t>(chosen);
        // Typed text of the open tools is settled before the password
        // prompt; text the user keeps keeps the current profile, and the
        // chooser closes as its Cancel does, for the person to go on where
        // the text was kept.
        const auto outcome = makeProfileCurrent({
            .write = [&]() -> std::optional<std::int16_t> {
                if (!storedPasswordOf(chosenId).empty()) {
                    // The prompt checks the profile in gUserID.
                    gUserID = chosenId;
                    promptedForPassword = true;
                    const bool accepted = promptForPassword();
                    // Put back whether or not the password was accepted, since the chosen id
                    // reaches makeProfileCurrent through the return value. If the prompt throws,
                    // the catch block restores it instead.
                    gUserID = previousId;
                    if (!accepted) {
                        return std::nullopt;
                    }
                }
                // Comes after the prompt, so nobody can set a new password or default for a
                // protected profile without first giving its present password.
                if (!applyDefaultAndPasswordOptions(chosenId)) {
                    return std::nullopt;
                }
                return chosenId;
            },
            .load =
                [&] {
                    Module3::subLoadProfile2();
                    setMainCaption("Tavora - " + gUserName);
                    // Set last, so an exception from the load or the caption still restores the
                    // former id.
                    loaded = true;
                },
            // An accepted password prompt has opened the first tool already.
            .open =
                [&] {
                    if (!promptedForPassword &&
                        !ui::forms().isLoaded("frmPersonalProfileNavigator")) {
                        openFirstToolAfterSignIn();
                    }
                },
        });
        if (outcome == ProfileChangeOutcome::KeptByATool) {
            cmdCancel_Click();
            return;
        }
        // With neither outcome, the chooser stays open for another try.
        if (outcome == ProfileChangeOutcome::Made) {
            unload();
        }
    } catch (const std::exception&) {
        // Once the chosen profile is loaded, its id must stay: an error while opening the first
        // tool would otherwise pair the new profile's data with the former id.
        if (!loaded) {
            gUserID = previousId;
        }
        showTrappedError(currentError(), "cmdLoad event", name());
    }
}

void frmGetProfile::cmdMoreInfo_Click() {
    ContextIDs::subShowHelpContext(kChooserHelpTopic);
}

void frmGetProfile::cmdCreateNewProfile_Click() {
    showScreenOrSayMissing("frmNewProfile");
    unload();
}

void frmGetProfile::cmdCancel_Click() {
    // With no current profile, closing the chooser would leave nothing to go on with, so the
    // navigator is shown. This also covers a switch held back by an open tool, which ends through
    // this method.
    const bool noProfile = gUserID == 0;
    unload();
    if (noProfile) {
        showScreenOrSayMissing("frmPersonalProfileNavigator");
    }
}

}  // namespace tavora::shell
