/*
 * Drives the profile deletion form and the choice of the profile to edit through a scripted host,
 * and checks what they list, when a password is asked for and what closing them does. A modal form
 * runs inside a callback queued on the host, so the callback and the expected message boxes are
 * queued before the click or show that brings them up. The forms and the tests share global state:
 * the sample flag, the signed-in user, the profile being edited and the record of unlocked
 * profiles. Tests therefore set these before opening a form and read them after it closes.
 */
#include <gtest/gtest.h>

#include "shell/frm_delete_profile.h"
#include "shell/frm_ep_select.h"
#include "shell/frm_profile_password.h"
#include "shell/profile_unlocks.h"
#include "sign_in_fixture.h"
#include "support/stand_in_screens.h"

namespace tavora::shell {
namespace {

enum class Screen { Deletion, EditChoice };

// How the profile's password is (or is not) given before the action.
enum class Unlock { NoPasswordSet, Cancelled, WrongThenCancelled, GivenWhenAsked, SignedInEarlier };

// One row of the password table: the screen, how the password is given, and whether the deletion
// or the edit is expected to go through.
struct LockCase {
    Screen screen;
    Unlock unlock;
    bool done;
    // The profile acted on is the one the choice highlights as it opens
    // (Bo Lee, the first by last name), not one picked.
    bool asOpened = false;
};

class ProfileListsTest : public SignInFixture {
  protected:
    void SetUp() override {
        SignInFixture::SetUp();
        tools.add({"frmIntakeTrackerNavigator", "frmMiniTour", "frmEditProfile"});
    }

    // Opens the choice of the profile to edit modally; `script` runs in it.
    void withEditChoice(const std::function<void(frmEPSelect&)>& script) {
        // Capturing the script by reference works because the modal show below runs the callback
        // before this method returns.
        host.expectModal("frmEPSelect", [&script](ui::Form& form) {
            script(static_cast<frmEPSelect&>(form));
            // A successful edit closes the choice by itself, so Exit is clicked only when the
            // script has left the form loaded.
            if (form.isLoaded()) {
                static_cast<frmEPSelect&>(form).btnExit.userClick();
            }
        });
        ui::forms().get<frmEPSelect>().show(ui::ShowMode::Modal);
    }

    // Answers the password check of a locked profile as the case says.
    void answerPasswordCheck(Unlock unlock) {
        // No prompt is queued for these two, since a profile without a password, or one unlocked
        // earlier in the run, must go straight to the action.
        if (unlock == Unlock::NoPasswordSet || unlock == Unlock::SignedInEarlier) {
            return;
        }
        // The unlock value is captured by copy because the callback runs after this method has
        // returned, at the later click.
        host.expectModal("frmProfilePassword", [this, unlock](ui::Form& form) {
            auto& check = static_cast<frmProfilePassword&>(form);
            // The name is fixed because Bo is the target in each case that reaches this prompt.
            EXPECT_EQ(check.caption(), "Password Required for Bo Lee");
            if (unlock == Unlock::Cancelled) {
                host.click(check.cmdCancel);
                return;
            }
            const bool right = unlock == Unlock::GivenWhenAsked;
            if (!right) {
                // Cancel on this box is the "then cancelled" step; this branch does not click the
                // prompt's own Cancel button. The box must be queued before Enter is pressed.
                host.expectMessage("The password you typed is incorrect.", ui::Answer::Cancel);
            }
            // The wrong password differs from the right one only in the case of its first letter,
            // so a comparison that ignores case would fail the test.
            host.type(check.txtPassword, right ? "Pw'1" : "pw'1");
            host.pressEnter(check);
        });
    }

    testsupport::StandInScreens tools;
};

class LockedProfileTest : public ProfileListsTest,
                          public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockedProfileTest, PasswordOfTheProfileIsNeededOncePerRun) {
    const auto& c = GetParam();
    // Signing in Ann after Bo makes her the current user, so Bo's profile can be open to the
    // action only through the unlock remembered from his earlier sign-in.
    if (c.unlock == Unlock::SignedInEarlier) {
        signInBo();
        signInAnn();
    }
    const bool hasPassword = c.unlock != Unlock::NoPasswordSet;
    // Ann stands for a profile without a password, Bo for a locked one.
    const std::string target = hasPassword ? "Bo" : "Ann";
    const std::int32_t targetId = hasPassword ? bo : ann;
    answerPasswordCheck(c.unlock);

    if (c.screen == Screen::Deletion) {
        auto& form = ui::forms().get<frmDeleteProfile>();
        form.show();
        selectProfile(form, target);
        // The confirmation is queued only when the deletion should go through. After a cancelled
        // or wrong password the form must stop before asking "Delete Profile for [Bo Lee]?".
        if (c.done) {
            host.expectMessage(
                "Delete Profile for [" + target + (hasPassword ? " Lee" : " Smith") + "]?",
                ui::Answer::Yes);
        }
        host.click(form.btnDelete);
        const auto left =
            gProfilesDb.scalar("SELECT count(*) FROM Users WHERE UserID = ?", {targetId});
        EXPECT_EQ(left.toInteger(), c.done ? 0 : 1);
    } else {
        // Stays 0 unless the editor opens, so a refused password is told apart from an edit of the
        // wrong profile.
        std::int32_t edited = 0;
        if (c.done) {
            host.expectModal("frmEditProfile", [&edited](ui::Form& editor) {
                edited = gEditProfileID;
                editor.unload();
            });
        }
        withEditChoice([&](frmEPSelect& form) {
            if (!c.asOpened) {
                selectProfile(form, target);
            }
            // Both list forms use the same button name; on this one the button opens the editor.
            host.click(form.btnDelete);
            EXPECT_EQ(form.isLoaded(), !c.done) << "the choice closes after the editor";
        });
        EXPECT_EQ(edited, c.done ? targetId : 0);
    }
    const bool passwordGiven =
        c.unlock == Unlock::GivenWhenAsked || c.unlock == Unlock::SignedInEarlier;
    const bool deleted = c.screen == Screen::Deletion && c.done;
    // Bo's state is checked even when Ann is the target. Editing Bo with his password given
    // expects true, deleting him expects false, and the cases without a password expect false
    // because nobody unlocked him.
    EXPECT_EQ(isProfileUnlocked(bo), passwordGiven && !deleted)
        << "a given password counts for the rest of the run; a deleted profile leaves the list";
}

// Each screen gets the five ways of unlocking. The two extra rows act on the highlighted profile
// without picking it, which only the edit choice allows, as the deletion opens with nothing
// highlighted.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockedProfileTest,
    ::testing::Values(LockCase{Screen::Deletion, Unlock::NoPasswordSet, true},
                      LockCase{Screen::Deletion, Unlock::Cancelled, false},
                      LockCase{Screen::Deletion, Unlock::WrongThenCancelled, false},
                      LockCase{Screen::Deletion, Unlock::GivenWhenAsked, true},
                      LockCase{Screen::Deletion, Unlock::SignedInEarlier, true},
                      LockCase{Screen::EditChoice, Unlock::NoPasswordSet, true},
                      LockCase{Screen::EditChoice, Unlock::Cancelled, false},
                      LockCase{Screen::EditChoice, Unlock::WrongThenCancelled, false},
                      LockCase{Screen::EditChoice, Unlock::GivenWhenAsked, true},
                      LockCase{Screen::EditChoice, Unlock::SignedInEarlier, true},
                      LockCase{Screen::EditChoice, Unlock::Cancelled, false, true},
                      LockCase{Screen::EditChoice, Unlock::GivenWhenAsked, true, true}));

TEST_F(ProfileListsTest, BothListsShowNamesAndGenderByLastNameAndNeverThePassword) {
    // Adams puts Cy first by last name, ahead of Lee and Smith; ordered by first name he would
    // come last.
    data.addProfile("Cy", "Adams");
    auto& deletion = ui::forms().get<frmDeleteProfile>();
    EXPECT_EQ(deletion.caption(), "Tavora Delete Profiles");
    withEditChoice([&](frmEPSelect& choice) {
        EXPECT_EQ(choice.caption(), "Tavora Edit Profile Selection");
        for (ProfileListForm* form :
             {static_cast<ProfileListForm*>(&deletion), static_cast<ProfileListForm*>(&choice)}) {
            const auto& grid = form->SSDBGrid1;
            // A failed assertion here leaves only the lambda, after which the helper still clicks
            // Exit.
            ASSERT_EQ(grid.rowCount(), 3);
            std::vector<std::string> shown;
            for (int row = 0; row < grid.rowCount(); ++row) {
                for (int column = 0; column < grid.columnCount(); ++column) {
                    // Hidden columns are skipped, so the nine expected texts are three rows of
                    // three visible cells.
                    if (grid.column(column).visible) {
                        shown.push_back(grid.cellText(row, column));
                    }
                }
            }
            EXPECT_EQ(shown, (std::vector<std::string>{"Cy", "Adams", "F", "Bo", "Lee", "F", "Ann",
                                                       "Smith", "F"}))
                << form->name();
            // The column must be absent, not just hidden: a hidden one would pass the comparison
            // of visible cells above.
            EXPECT_FALSE(grid.hasColumn("Password")) << "the hash never reaches the list";
            EXPECT_EQ(grid.column(grid.columnNamed("FirstName")).width, 2000);
            EXPECT_EQ(grid.column(grid.columnNamed("LastName")).width, 2000);
        }
    });
}

// The choice of the profile to edit lists the user's own profiles, or the
// samples while one is being reviewed; the deletion never lists samples.
TEST_F(ProfileListsTest, SamplesAreListedOnlyForTheReviewOfASample) {
    addSampleProfile("Sam", "Ple");
    addSampleProfile("Al", "Example");
    struct Case {
        Screen screen;
        bool reviewingSample;
        std::vector<std::string> firstNames;
        std::string highlighted;  // as the list opens; "" none
    };
    const Case cases[] = {
        {Screen::EditChoice, false, {"Bo", "Ann"}, "Bo"},
        {Screen::EditChoice, true, {"Al", "Sam"}, "Al"},
        {Screen::Deletion, false, {"Bo", "Ann"}, ""},
        {Screen::Deletion, true, {"Bo", "Ann"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen == Screen::EditChoice ? "edit choice" : "deletion") +
                     (c.reviewingSample ? ", reviewing a sample" : ""));
        // Set anew for each case, because leaving the edit choice through Exit clears the flag.
        gSampleProfile = c.reviewingSample;
        const auto listed = [](const ProfileListForm& form) {
            std::vector<std::string> names;
            for (int row = 0; row < form.SSDBGrid1.rowCount(); ++row) {
                names.push_back(form.SSDBGrid1.rowField(row, "FirstName").toText());
            }
            return names;
        };
        // The highlighted profile, and the button that acts on it.
        const auto highlighted = [](const ProfileListForm& form) {
            // Names of selected rows are joined, so two highlighted rows would give "BoAnn" and
            // fail the comparison with a single name.
            std::string first;
            const auto& grid = form.SSDBGrid1;
            for (int row = 0; row < grid.rowCount(); ++row) {
                if (grid.isSelected(row)) {
                    first += grid.rowField(row, "FirstName").toText();
                }
            }
            // The button and the selected name must agree with the highlight: enabled and filled
            // with one, disabled and empty without.
            EXPECT_EQ(form.btnDelete.enabled(), !first.empty());
            EXPECT_EQ(form.selectedProfileName().empty(), first.empty());
            return first;
        };
        if (c.screen == Screen::EditChoice) {
            withEditChoice([&](frmEPSelect& choice) {
                EXPECT_EQ(listed(choice), c.firstNames);
                EXPECT_EQ(highlighted(choice), c.highlighted);
            });
        } else {
            auto& deletion = ui::forms().get<frmDeleteProfile>();
            deletion.show();
            EXPECT_EQ(listed(deletion), c.firstNames);
            EXPECT_EQ(highlighted(deletion), c.highlighted);
            // Unloaded so that the next deletion case does not meet the form this one has shown.
            deletion.unload();
        }
    }
}

TEST_F(ProfileListsTest, EditButtonWorksOnlyWithASelectionAndTheEditor) {
    // The case without the editor comes first: it clears the screens that SetUp registered, and
    // the second pass registers the needed ones again.
    for (bool editorThere : {false, true}) {
        if (!editorThere) {
            screens().clear();
            expectFirstTool();  // on Exit
        } else {
            tools.add({"frmEditProfile", "frmIntakeTrackerNavigator"});
        }
        withEditChoice([&](frmEPSelect& choice) {
            EXPECT_EQ(choice.btnDelete.enabled(), editorThere) << "the first profile highlighted";
            selectProfile(choice, "Ann");
            // Picking a row by hand must not enable the button either while there is no editor to
            // open.
            EXPECT_EQ(choice.btnDelete.enabled(), editorThere);
        });
    }
}

TEST_F(ProfileListsTest, ExitClearsTheSampleFlagAndOpensTheFirstToolOnlyWithoutAProfile) {
    struct Case {
        bool signedIn;
        bool miniTour;
        const char* opened;  // nullptr: nothing
    };
    // The signed-in case comes last because nothing here signs the user out again, and the first
    // two need no profile open.
    const Case cases[] = {
        {false, false, "frmIntakeTrackerNavigator"},
        {false, true, "frmMiniTour"},
        {true, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signedIn ? "signed in" : "no profile") +
                     (c.miniTour ? ", welcome screen on" : ""));
        if (c.signedIn && gUserID == 0) {
            signInAnn();
        }
        // A tool opened by the previous case is unloaded first, so that what is found shown
        // afterwards comes from this case.
        for (const char* tool : {"frmIntakeTrackerNavigator", "frmMiniTour"}) {
            if (tools[tool].isLoaded()) {
                tools[tool].unload();
            }
        }
        mainForm.menu("mnuShowMiniTour")->setChecked(c.miniTour);
        // Raised beforehand so that the check after Exit can see it being cleared.
        gSampleProfile = true;
        // The script is empty since the helper itself clicks Exit on a form still loaded.
        withEditChoice([](frmEPSelect&) {});
        EXPECT_FALSE(gSampleProfile);
        for (const char* tool : {"frmIntakeTrackerNavigator", "frmMiniTour"}) {
            // Both tools are checked in each case, so opening the wrong one, or both, fails. With
            // a null name neither may be shown.
            EXPECT_EQ(tools.shown(tool), c.opened != nullptr && std::string(c.opened) == tool)
                << tool;
        }
    }
}

}  // namespace
}  // namespace tavora::shell
