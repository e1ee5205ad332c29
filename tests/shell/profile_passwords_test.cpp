/*
 * Checks how a profile's password is removed, how a damaged stored hash is handled, and in which
 * order the chooser stores a password and the default profile. The tests go through the profile
 * chooser: its Load button opens the password prompt, and the prompt can open the removal window,
 * each running in a callback queued beforehand. Results are read from the Users table, the
 * settings file, the signed-in user and the record of unlocked profiles. Expected message boxes
 * must be queued before the click that raises them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/db/fault_injection.h"
#include "platform/sys/settings_file.h"
#include "shell/frm_delete_password.h"
#include "shell/profile_unlocks.h"
#include "shell/screen_openers.h"
#include "sign_in_fixture.h"

namespace tavora::shell {
namespace {

struct Refusal {
    std::string title;
    std::string text;
};

// The two spaces after the first sentence belong to the expected text; the other refusal has one.
const Refusal kWrongPassword{
    "Password Does Not Match",
    "The password you entered does not match the one stored.  Please try again."};
const Refusal kConfirmDiffers{
    "Passwords Do Not Match",
    "The password you entered does not match the confirm password. Please try again."};

struct RemovalCase {
    std::string password;
    std::string confirm;
    std::optional<Refusal> refusal;  // nothing: the password goes
};

class PasswordRemovalTest : public SignInFixture,
                            public ::testing::WithParamInterface<RemovalCase> {
  protected:
    void SetUp() override {
        SignInFixture::SetUp();
        screens().add("frmDeletePassword",
                      []() -> ui::Form& { return ui::forms().get<frmDeletePassword>(); });
    }
};

TEST_P(PasswordRemovalTest, NeedsTheStoredPasswordTwice) {
    const auto& c = GetParam();
    // Read before anything is clicked, so a refused removal can be shown to have left the stored
    // hash as it was.
    const std::string before = storedPassword(bo);
    auto& chooser = openChooser();
    choose(chooser, "Bo Lee");
    host.expectModal("frmGetPassword", [&](ui::Form& form) {
        auto& prompt = static_cast<frmGetPassword&>(form);
        // Queued from inside the prompt's callback, ahead of the click on the prompt's button that
        // opens this second modal window.
        host.expectModal("frmDeletePassword", [&](ui::Form& removalForm) {
            auto& removal = static_cast<frmDeletePassword&>(removalForm);
            host.type(removal.txtPassword, c.password);
            host.type(removal.txtConfirmPassword, c.confirm);
            host.pressEnter(removal);
            // With the right password typed twice the window closes by itself, and there is
            // nothing left to cancel.
            if (!c.refusal) {
                return;
            }
            // Guards the call to back() below, which must not be made on an empty list. It leaves
            // only this callback, not the test.
            ASSERT_FALSE(host.messages().empty());
            EXPECT_EQ(host.messages().back().box.title, c.refusal->title);
            EXPECT_TRUE(removal.visible()) << "the window stays for another try";
            host.click(removal.cmdCancel);
        });
        host.click(prompt.cmdDeletePassword);
        if (c.refusal) {
            EXPECT_TRUE(prompt.visible()) << "the prompt still waits for the password";
            // Both windows have to be cancelled after a refusal, or the click on Load would not
            // return.
            host.click(prompt.cmdCancel);
        }
    });
    // One box is expected either way: the refusal, or the navigator message once the profile
    // opens.
    host.expectMessage(c.refusal ? c.refusal->text : kNavigatorMissing);
    host.click(chooser.cmdLoad);

    if (c.refusal) {
        EXPECT_EQ(storedPassword(bo), before);
        EXPECT_EQ(gUserID, 0);
        EXPECT_FALSE(isProfileUnlocked(bo));
        EXPECT_TRUE(chooser.visible());
        return;
    }
    // Removal leaves an empty string in the table and goes on to open the profile, with no further
    // click on the prompt.
    EXPECT_EQ(storedPassword(bo), "");
    EXPECT_EQ(gUserID, bo);
    EXPECT_EQ(gUserName, "Bo Lee");
    EXPECT_EQ(gTargetCal().toDouble(), 2400);
    EXPECT_EQ(mainForm.caption(), "Tavora - Bo Lee");
    EXPECT_FALSE(ui::forms().isLoaded("frmGetPassword"));
    // Typing the password to remove it counts as giving it, so the profile is unlocked for the
    // run.
    EXPECT_TRUE(isProfileUnlocked(bo));

    // Opened again, the profile asks for no password.
    signInAnn();
    // Ann was signed in just before, so finding Bo as the user again proves that this second load
    // worked. No password prompt is queued for it.
    host.expectMessage(kNavigatorMissing);
    auto& again = openChooser();
    choose(again, "Bo Lee");
    host.click(again.cmdLoad);
    EXPECT_EQ(gUserID, bo);
}

// The third row fails both checks, yet expects the stored-password refusal, so that check comes
// before the comparison with the confirmation. The fifth differs only in the case of one letter,
// so the confirmation is compared with case.
INSTANTIATE_TEST_SUITE_P(Cases, PasswordRemovalTest,
                         ::testing::Values(RemovalCase{"Pw'1", "Pw'1", std::nullopt},
                                           RemovalCase{"pw'1", "pw'1", kWrongPassword},
                                           RemovalCase{"wrong", "Pw'1", kWrongPassword},
                                           RemovalCase{"", "", kWrongPassword},
                                           RemovalCase{"Pw'1", "pw'1", kConfirmDiffers},
                                           RemovalCase{"Pw'1", "", kConfirmDiffers}));

class ProfilePasswordTest : public SignInFixture {};

TEST_F(ProfilePasswordTest, DamagedStoredHashIsReportedAndNeverOpensTheProfile) {
    const std::string damaged = "$pbkdf2-sha256$2000000000$0102$" + std::string(64, '0');
    // Written straight into the table, because the program's own way of setting a password would
    // store a valid hash.
    gProfilesDb.execute("UPDATE Users SET Password = ? WHERE UserID = ?", {damaged, bo});
    auto& chooser = openChooser();
    choose(chooser, "Bo Lee");
    // The missing space after the number is part of the expected text. The handler named at its
    // end shows that Enter acts as the OK button.
    host.expectMessage(
        "Error # 5The stored password of this profile is damaged and cannot be checked. in "
        "cmdOK_Click");
    host.expectModal("frmGetPassword", [this](ui::Form& form) {
        auto& prompt = static_cast<frmGetPassword&>(form);
        host.type(prompt.txtPassword, "anything");
        host.pressEnter(prompt);
        // The prompt stays open after the error and is cancelled so that Load can return.
        host.click(prompt.cmdCancel);
    });
    host.click(chooser.cmdLoad);
    EXPECT_EQ(host.messages().front().box.title, "Error in frmGetPassword");
    EXPECT_EQ(gUserID, 0);
    // Reporting the damage must not clear or rewrite the stored value.
    EXPECT_EQ(storedPassword(bo), damaged);
}

// Load with a default profile (and a start-up password) when one of the two
// writes fails: the password is stored before the default is written, and a
// failed default is reported.
TEST_F(ProfilePasswordTest, ChooserStoresThePasswordBeforeTheDefaultAndReportsAFailedWrite) {
    enum class Failing { PasswordStore, SettingsFile };
    struct Case {
        bool withPassword;
        Failing failing;
    };
    // The fourth pair is left out: without a password none is typed for the store.
    const Case cases[] = {
        {true, Failing::PasswordStore},
        {true, Failing::SettingsFile},
        {false, Failing::SettingsFile},
    };
    // Reads the fixture's settings file and not the global path, which some cases point elsewhere.
    const auto defaultProfile = [this] {
        return sys::SettingsFile(data.iniPath()).read("UserID", "UserID", "");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.withPassword ? "with" : "without") + " password, failing " +
                     (c.failing == Failing::PasswordStore ? "password" : "settings file"));
        // Undoes what the previous case left behind: a signed-in Ann, or a settings path that
        // cannot be written.
        gUserID = 0;
        gIniPath = data.iniPath();
        auto& chooser = openChooser();
        choose(chooser, "Ann Smith");
        host.click(chooser.chkMakeDefaultProfile);
        if (c.withPassword) {
            host.click(chooser.chkPromptPassword);
            host.type(chooser.txtPassword, "new'one");
            host.type(chooser.txtConfirmPassword, "new'one");
        }
        // Declared outside the branch so that the fault lasts through the click on Load. It ends
        // with the loop pass, also on continue.
        std::optional<db::ScopedWriteFault> fault;
        if (c.failing == Failing::PasswordStore) {
            fault.emplace(1);
            host.expectMessage("Error # 3051Injected write failure: statement in cmdLoad event");
        } else {
            // The test does not create this folder, so the write of the default fails while the
            // real settings file stays readable.
            gIniPath = data.dataFolder / "gone" / "Larkwell.ini";
            host.expectMessage("The default profile could not be written to the settings file \"" +
                               gIniPath.string() +
                               "\"; Tavora will not open this profile by default.");
            if (c.withPassword) {
                host.expectMessage(kWarning);
            }
            host.expectMessage(kNavigatorMissing);
        }
        host.click(chooser.cmdLoad);
        // Verified inside the loop, while the trace still names the case at fault.
        host.verify();

        // After a failed password store the settings path was still good, so "0" here proves that
        // the default was not written ahead of the password.
        EXPECT_EQ(defaultProfile(), "0");
        if (c.failing == Failing::PasswordStore) {
            EXPECT_EQ(storedPassword(ann), "") << "nothing stored";
            EXPECT_EQ(gUserID, 0);
            EXPECT_TRUE(chooser.visible());
            // The chooser stays open after the error; it is closed so that the next case starts
            // with a new one.
            chooser.unload();
            continue;
        }
        EXPECT_EQ(gUserID, ann) << "the profile opens all the same";
        if (c.withPassword) {
            EXPECT_EQ(checkPassword(storedPassword(ann), "new'one"), PasswordCheck::Right);
            EXPECT_TRUE(isProfileUnlocked(ann));
            // Takes the password off again, since the next case expects Ann without one.
            gProfilesDb.execute("UPDATE Users SET Password = '' WHERE UserID = ?", {ann});
        }
    }
}

}  // namespace
}  // namespace tavora::shell
