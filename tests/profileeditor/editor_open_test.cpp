/*
 * Opens the editor in different states and checks what comes up: the page in front, the caption,
 * the messages, the help topics, or a refusal with no editor at all. Navigator tests click an item
 * and then read the current page and caption; refusal tests change the stored rows, the password
 * state or the program folder before opening. Expected messages and modal forms are queued on the
 * host ahead of the action that shows them, and a modal form is handled by the function queued
 * with it. Two later tests go through the table of screens and the heart rate calculator.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor_fixture.h"
#include "platform/ui/types.h"
#include "platform/ui/whats_this.h"
#include "profileeditor/editor_texts.h"
#include "profiles/frm_calc_hr.h"
#include "shell/profile_unlocks.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"

namespace tavora::profileeditor::testing {
namespace {

using Editor = frmEditProfile;

class EditorOpenTest : public EditorFixture {};

TEST_F(EditorOpenTest, OpensOnTheIntroductionWithTodayAndTheStoredActivityLevel) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentPage(), &editor->pctIntroInfo);
    EXPECT_TRUE(editor->pctIntroInfo.visible());
    EXPECT_EQ(editor->caption(), "Tavora - Edit User Profile");
    // The fixture's clock stands at this day, so the date does not depend on when the test runs.
    EXPECT_EQ(editor->dtRecordDate.date(), basic::Date::fromYmd(2026, 3, 5));
    EXPECT_EQ(editor->txtALDefinition.caption(),
              "15 = Moderately Active (Frequent jogging, calisthenics, tennis)");
    // The blank rows between entries count as items too, which is why Save & Exit is row 24 and
    // Cancel row 26.
    ASSERT_EQ(editor->lstEditProfileNavigator.itemCount(), 27);
    EXPECT_EQ(editor->lstEditProfileNavigator.item(0).text, "1. Identification");
    EXPECT_EQ(editor->lstEditProfileNavigator.item(1).text, "");
    EXPECT_EQ(editor->lstEditProfileNavigator.item(24).text, "Save & Exit");
    EXPECT_EQ(editor->lstEditProfileNavigator.item(26).text, "Cancel");
    EXPECT_EQ(editor->txtTotalPercent.text(), "100");
    // The flag must be down again once opening is done, as it is shared state that outlasts the
    // load.
    EXPECT_FALSE(shell::gProfileEditLoading);
}

TEST_F(EditorOpenTest, EachProgramsPercentagesStandLevelWithItsOption) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    for (int k = 0; k < 5; ++k) {
        const auto& option = editor->optDiet[k];
        const auto& row = editor->lblPercentRow[k];
        // Compares the middles, top plus half the height, because the label and the option may
        // differ in height and still look level.
        EXPECT_DOUBLE_EQ(row.top() + row.height() / 2, option.top() + option.height() / 2)
            << "row " << k << " centred on its option";
        EXPECT_GE(row.left(), option.left() + option.width()) << k;
        // The heading has to end above the option, or it would run into the percentages beside it.
        EXPECT_LE(editor->lblPercents.top() + editor->lblPercents.height(), option.top()) << k;
    }
    EXPECT_EQ(editor->lblPercentRow[2].caption(), "25%\t55%\t20%") << "VNQ, shown second";
}

// What one navigator click shows, with the program check boxes as given.
struct NavigatorCase {
    const char* name;
    int item;
    bool customProgram;
    const char* page;          // the page in front afterwards
    const char* caption;       // the caption afterwards
    // Also selects the text to expect: the test turns this title into the full message before it
    // clicks.
    const char* messageTitle;  // "" for none
    bool alert = false;        // the change alert shows
};

// The cases keep plain pointers into this string, so it has to live as long as they do.
const std::string kUnchanged = "Tavora - Edit User Profile";

class NavigatorTest : public EditorFixture, public ::testing::WithParamInterface<NavigatorCase> {};

TEST_P(NavigatorTest, ShowsItsPageCaptionAndMessages) {
    const auto& c = GetParam();
    StoredCase stored;
    if (c.customProgram) {
        stored.dietType = "C";
        stored.program = 0;
    }
    auto* editor = openEditor(storeProfile(stored));
    ASSERT_NE(editor, nullptr);
    const std::string title = c.messageTitle;
    // Two messages share this title. Going to the defaults page asks about leaving the custom
    // program, and going to the custom page asks about leaving the defaults.
    if (title == kChangeNutritionSetting) {
        host.expectMessage(c.item == Editor::ItemNutritionDefaults ? kCustomToDefaults
                                                                   : kDefaultsToCustom);
    } else if (title == "Body Fat Entry") {
        host.expectMessage(kBodyFatEntry);
    } else if (title == "Must Equal 100%") {
        host.expectMessage(kMustEqual100);
    }
    if (c.alert) {
        host.expectModal("frmAlarms", [](ui::Form& alert) { alert.unload(); });
    }
    // Saving is refused only when the shares do not add up to 100, so one left press on the
    // protein box first brings the total down to 99. The identification page is opened before that
    // to give the caption a value of its own.
    if (title == "Must Equal 100%") {
        clickItem(*editor, Editor::ItemIdentification);
        editor->chartBox_MouseDown(profiles::ChartBox::Protein, ui::mouse::Left);
        ASSERT_EQ(editor->txtTotalPercent.text(), "99");
    }
    clickItem(*editor, c.item);
    host.verify();
    // A refused move leaves the introduction in front, while the warning on the way to the custom
    // page does not stop that page from showing.
    EXPECT_EQ(editor->currentPage()->name(), c.page) << c.name;
    EXPECT_EQ(editor->caption(), c.caption) << c.name;
    EXPECT_TRUE(editor->isLoaded());
    // Under the defaults the custom page can be looked at but not changed, so its chart boxes are
    // off.
    if (c.item == Editor::ItemCustomNutrition) {
        EXPECT_EQ(editor->Fat[1].enabled(), c.customProgram);
        EXPECT_EQ(editor->Alcohol.enabled(), c.customProgram);
    }
    if (c.item == Editor::ItemBodyFat) {
        EXPECT_FALSE(editor->txtMeasure[12].enabled()) << "automatic body fat is checked";
    }
}

// In "save at 99" the page and the caption differ on purpose: the refused save brings the custom
// nutrition page to the front, but the caption still names the identification page opened before.
// In "empty item" the click lands on a blank row and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Items, NavigatorTest,
    ::testing::Values(
        NavigatorCase{"identification", 1, false, "pctID", "Edit Profile - Identification", ""},
        NavigatorCase{"activity", 3, false, "pctActivityLevel", "Edit Profile - Activity Level", "",
                      true},
        NavigatorCase{"weight", 7, false, "pctWeight", "Edit Profile - Weight", "", true},
        NavigatorCase{"defaults allowed", 13, false, "pctDefaultNutrition",
                      "Edit Profile - Nutrition Defaults", ""},
        NavigatorCase{"defaults refused", 13, true, "pctIntroInfo", kUnchanged.c_str(),
                      "Change Nutrition Setting"},
        NavigatorCase{"custom under defaults", 15, false, "pctCustomNutrition",
                      "Edit Profile - Custom Nutritents", "Change Nutrition Setting"},
        NavigatorCase{"custom", 15, true, "pctCustomNutrition", "Edit Profile - Custom Nutritents",
                      ""},
        NavigatorCase{"body fat", 21, false, "pctBodyFat", "Edit Profile - Body Fat",
                      "Body Fat Entry"},
        NavigatorCase{"empty item", 2, false, "pctIntroInfo", kUnchanged.c_str(), ""},
        NavigatorCase{"save at 99", 25, true, "pctCustomNutrition", "Edit Profile - Identification",
                      "Must Equal 100%"}),
    [](const auto& info) { return caseName(info.param.name); });

TEST_F(EditorOpenTest, AnItemClickWithoutANewMousePressDoesNothing) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    clickItem(*editor, Editor::ItemIdentification);
    // Selects the row without a mouse press. The press of the click before is already used up, so
    // the page must stay; the full click further down then moves on.
    editor->lstEditProfileNavigator.userSelect(Editor::ItemBMI - 1);
    EXPECT_EQ(editor->currentPage(), &editor->pctID);
    clickItem(*editor, Editor::ItemBMI);
    EXPECT_EQ(editor->currentPage(), &editor->pctBMI);
}

TEST_F(EditorOpenTest, CancelAskedNoStaysOpenAndYesClosesWithoutSaving) {
    const auto id = storeProfile();
    auto* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    // Taken after opening, because opening can itself write to the profile; only what happens from
    // here on is compared.
    const auto before = snapshot();
    editor->txtFirstname.setText("Changed");
    host.expectMessage(kCancelChanges, ui::Answer::No);
    clickItem(*editor, Editor::ItemCancel);
    ASSERT_TRUE(editor->isLoaded());
    // Answering No must keep the unsaved text as well as the form.
    EXPECT_EQ(editor->txtFirstname.text(), "Changed");
    host.expectMessage(kCancelChanges, ui::Answer::Yes);
    clickItem(*editor, Editor::ItemCancel);
    EXPECT_FALSE(editor->isLoaded());
    EXPECT_EQ(snapshot(), before);
}

// Profiles the editor refuses to open, each with a clear reason.
struct RefusalCase {
    const char* name;
    // Runs after the profile is stored and before the editor opens, so it can take away a row the
    // editor needs.
    const char* setUp;  // SQL run on the new profile (? is its id), "" for none
    bool password;
    bool unlocked;
    const char* title;                // "" when the editor opens
    // Null keeps the real program folder, an empty text gives a folder without the file, and other
    // text becomes the file's contents.
    const char* tableFile = nullptr;  // table.txt of another program folder ("": none)
};

class RefusalTest : public EditorFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, OpensOrRefusesWithItsReason) {
    const auto& c = GetParam();
    const auto id = storeProfile();
    if (*c.setUp != '\0') {
        shell::gProfilesDb.execute(c.setUp, {id});
    }
    // A password alone locks the profile; marking it unlocked stands for having typed the password
    // earlier, and then the editor opens.
    if (c.password) {
        shell::storeNewPassword(id, "secret");
    }
    if (c.unlocked) {
        shell::markProfileUnlocked(id);
    }
    if (c.tableFile != nullptr) {
        // Moves the program folder into the test's own data folder, so the real table is left
        // alone. It must happen before the editor opens, since the tables are looked for then.
        shell::gProgramFolder = data.root() / "program";
        std::filesystem::create_directories(shell::gProgramFolder / "Textfiles");
        if (*c.tableFile != '\0') {
            // The temporary stream is closed at the end of this statement, so the contents are on
            // disk before the editor reads them.
            std::ofstream(shell::gProgramFolder / "Textfiles" / "table.txt") << c.tableFile;
        }
    }
    // Short words such as "users" only select a message below. An empty title means that no
    // message is expected and the editor has to open.
    const std::string title = c.title;
    if (title == "Password Required") {
        host.expectMessage(
            "This profile is protected by a password.  Choose it again and type its password to "
            "edit it.");
    } else if (title == "tables") {
        host.expectMessage(kBodyFatTablesMissing);
    } else if (title == "users") {
        host.expectMessage(
            "This profile cannot be edited: its name and password record could not be found.  "
            "Choose another profile or create a new one.");
    } else if (title == "settings") {
        host.expectMessage(
            "This profile cannot be edited: its settings (weight, activity level and calorie "
            "targets) could not be found.  Choose another profile or create a new one.");
    }
    auto* editor = openEditor(id);
    host.verify();
    // A refusal needs both halves: verify has seen the message, and here no editor may have come
    // back.
    EXPECT_EQ(editor != nullptr, title.empty()) << c.name;
}

// A missing user or settings row is refused, but a profile without measurements still opens. A
// table file that is too short gets the same message as one that is not there.
INSTANTIATE_TEST_SUITE_P(
    Profiles, RefusalTest,
    ::testing::Values(RefusalCase{"plain", "", false, false, ""},
                      RefusalCase{"password given", "", true, true, ""},
                      RefusalCase{"password not given", "", true, false, "Password Required"},
                      RefusalCase{"no users row", "DELETE FROM Users WHERE UserID = ?", false,
                                  false, "users"},
                      RefusalCase{"no settings row", "DELETE FROM UserProfile WHERE UserID = ?",
                                  false, false, "settings"},
                      RefusalCase{"no body-fat table", "", false, false, "tables", ""},
                      RefusalCase{"short body-fat table", "", false, false, "tables", "1,2,3\n"},
                      RefusalCase{"no measurements row",
                                  "DELETE FROM Measurements WHERE UserID = ?", false, false, ""}),
    [](const auto& info) { return caseName(info.param.name); });

TEST_F(EditorOpenTest, HelpAndDocumentButtonsOpenTheirTopics) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    // The profile uses the defaults, so going to the custom page warns first; the buttons are
    // clicked once the page is in front.
    host.expectMessage(kDefaultsToCustom);
    clickItem(*editor, Editor::ItemCustomNutrition);
    host.click(editor->cmdHelp[7]);
    host.click(editor->cmdConversions[7]);
    host.click(editor->cmdCustom);
    // Three clicks give two help topics and one document, so the document button must not ask for
    // a topic as well.
    ASSERT_EQ(host.helpRequests().size(), 2u);
    EXPECT_EQ(host.helpRequests()[0].contextId, 1508);
    EXPECT_EQ(host.helpRequests()[1].contextId, 1582);
    ASSERT_EQ(host.richTextShown().size(), 1u);
    EXPECT_NE(host.richTextShown()[0].find("ConversionFactors.rtf"), std::string::npos);
}

// What's This (the button of the page in front) and F1 on a control open the
// topic of the page the control lies on.
TEST_F(EditorOpenTest, WhatsThisAndF1OnAControlOpenItsPagesTopic) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    // Holds references into the open form, so the cases can only be built after the editor has
    // opened.
    struct Case {
        const char* name;
        ui::PictureBox& page;
        ui::Control& control;
        int topic;
    };
    const Case cases[] = {
        {"first name", editor->pctID, editor->txtFirstname, 1508},
        {"activity option", editor->pctActivityLevel, editor->optAL[2], 1576},
        {"target heart rate", editor->pctTargetHeartRate, editor->txtTargetHR, 1508},
        {"current weight", editor->pctWeight, editor->txtWeight[0], 5035},
        {"daily target", editor->pctSummary, editor->txtTarget[0], 5035},
        {"diet option", editor->pctDefaultNutrition, editor->optDiet[1], 1597},
        {"fibre amount", editor->pctAdditionalNutrients, editor->txtRDI[3], 1561},
        {"height", editor->pctMeasurements, editor->txtMeasure[15], 1508},
        {"target BMI", editor->pctBMI, editor->txtTargetBMI, 1508},
    };
    ui::setContextHelpFile("Larkwell.hlp");
    for (const auto& c : cases) {
        // Brings the page up directly, without the navigator and the alerts or warnings that some
        // of its items show.
        editor->showPage(c.page);
        ui::CommandButton* whatsThis = nullptr;
        // The button is found by the page that contains it, so the test does not rely on the
        // buttons being in the same order as the pages.
        for (int i = 0; i < editor->cmdWhatsThis.count(); ++i) {
            if (editor->cmdWhatsThis[i].container() == &c.page)
                whatsThis = &editor->cmdWhatsThis[i];
        }
        ASSERT_NE(whatsThis, nullptr) << c.name;
        // Requests pile up over the cases, so the new ones are found by position: the first at
        // this count, the second right after it.
        const auto before = host.helpRequests().size();
        host.click(*whatsThis);
        // Completes the What's This question begun by the click before; the two clicks together
        // make one request, and F1 then makes the second.
        host.click(c.control);
        host.keyDown(c.control, ui::key::F1);
        ASSERT_EQ(host.helpRequests().size(), before + 2) << c.name;
        EXPECT_EQ(host.helpRequests()[before].contextId, c.topic) << c.name << ": What's This";
        EXPECT_EQ(host.helpRequests()[before + 1].contextId, c.topic) << c.name << ": F1";
    }
    // The help file is set outside the form, so it is put back for the tests that follow.
    ui::setContextHelpFile("");
}

}  // namespace
}  // namespace tavora::profileeditor::testing

namespace tavora::profileeditor::testing {
namespace {

// The chooser shows the editor modally through the table of screens; a
// refused profile is refused once and no editor shows.
TEST_F(EditorOpenTest, TheChooserShowsTheEditorModallyOrItsRefusalOnce) {
    const auto open = storeProfile();
    const auto locked = storeProfile();
    shell::storeNewPassword(locked, "secret");
    shell::gEditProfileID = locked;
    // The profile has a password and was not unlocked, so this is the only message expected. A
    // refusal repeated on showing the form after loading it would make the count 2.
    host.expectMessage(
        "This profile is protected by a password.  Choose it again and type its password to "
        "edit it.");
    shell::screens().show("frmEditProfile", ui::ShowMode::Modal);
    host.verify();
    EXPECT_EQ(host.messages().size(), 1u);
    // The refused form must not get as far as the modal loop.
    EXPECT_TRUE(host.modalForms().empty());

    shell::gEditProfileID = open;
    std::string shownName;
    // Runs while the form is shown modally. The name is copied out before the unload, because the
    // form should not be read afterwards, and the unload is what lets the call to show return.
    host.expectModal("frmEditProfile", [&shownName](ui::Form& editor) {
        shownName = dynamic_cast<frmEditProfile&>(editor).txtFirstname.text();
        editor.unload();
    });
    shell::screens().show("frmEditProfile", ui::ShowMode::Modal);
    host.verify();
    EXPECT_EQ(shownName, "Ann");
}

}  // namespace
}  // namespace tavora::profileeditor::testing

namespace tavora::profileeditor::testing {
namespace {

TEST_F(EditorOpenTest, AutoCalculateWritesTheHeartRateIntoTheEditor) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    clickItem(*editor, frmEditProfile::ItemTargetHeartRate);
    std::string shownAge;
    std::string figure;
    // The calculator is open only inside this function, so its age and figure are copied out
    // before Done closes it.
    host.expectModal("frmCalcHR", [&](ui::Form& form) {
        auto& calculator = dynamic_cast<profiles::frmCalcHR&>(form);
        shownAge = calculator.txtAge.text();
        figure = calculator.txtTargetHR.text();
        host.click(calculator.cmdDone);
    });
    host.click(editor->cmdCalcHR);
    host.verify();
    // The calculator starts from the age of the profile being edited, so nobody has to type it
    // twice.
    EXPECT_EQ(shownAge, "40");
    // Without this check, two empty boxes would also compare as equal below.
    EXPECT_FALSE(figure.empty());
    EXPECT_EQ(editor->txtTargetHR.text(), figure);
}

}  // namespace
}  // namespace tavora::profileeditor::testing
