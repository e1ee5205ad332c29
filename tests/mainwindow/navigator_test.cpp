#include <gtest/gtest.h>

#include "mainwindow/navigator.h"
#include "mainwindow/screens.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/stand_in_screens.h"
#include "support/startup_folders.h"

namespace tavora {
namespace {

using mainwindow::Navigator;

// Every screen a tile opens, standing in for the tools later parts build.
const std::initializer_list<const char*> kTileTargets = {
    "frmFood",     "frmFairCompare", "frmGraphPic",      "frmRecipe",      "frmExercise2",
    "frmMedCheck", "frmJournal",     "frmDiary",         "frmViewJournal", "frmPrintExercises",
    "frmEPSelect", "frmNewProfile",  "frmDeleteProfile", "frmGetProfile"};

// Starts each test with the navigators registered, a help file set, user 1 signed in and mode
// "FR"; a test that needs another state changes it itself.
class NavigatorTest : public ::testing::Test {
  protected:
    // The reset has to come first, because the values assigned below it would otherwise be at its
    // mercy.
    void SetUp() override {
        testsupport::resetProgramState();
        mainwindow::addScreens(shell::screens());
        shell::gHelpFile = "/program/help/Larkwell.hlp";
        // Any number but 0 would pass for an open profile here; the guard test sets 0 to get the
        // warning.
        shell::gUserID = 1;
        shell::gScreenMode = "FR";
    }
    void TearDown() override { testsupport::resetProgramState(); }

    // The cast is unchecked, so the name must be that of a navigator; another screen's name would
    // give undefined behaviour.
    Navigator& open(const char* name) {
        return static_cast<Navigator&>(shell::screens().show(name));
    }

    ui::testing::ScriptedHost host;
    testsupport::StandInScreens standIns;
};

// Runs through the tiles that open a screen, one table row for each tile, with the mode and the
// navigator's fate expected after the click.
TEST_F(NavigatorTest, ToolTilesOpenTheirScreenInTheirModeAndCloseOrStay) {
    standIns.add(kTileTargets);
    struct Case {
        const char* navigator;
        int tile;
        const char* screen;
        const char* mode;  // gScreenMode afterwards ("FR" untouched)
        bool navigatorStays;
    };
    const Case cases[] = {
        {"frmIntakeTrackerNavigator", 0, "frmFood", "FR", false},
        {"frmIntakeTrackerNavigator", 1, "frmFood", "MP", false},
        {"frmIntakeTrackerNavigator", 2, "frmFairCompare", "FC", false},
        {"frmRecipeTrackerNavigator", 0, "frmRecipe", "RR", false},
        {"frmRecipeTrackerNavigator", 1, "frmRecipe", "RR", false},
        {"frmRecipeTrackerNavigator", 2, "frmRecipe", "RR", false},
        {"frmExerciseTrackerNavigator", 0, "frmExercise2", "FR", false},
        {"frmExerciseTrackerNavigator", 1, "frmPrintExercises", "FR", true},
        {"frmMedicalTrackerNavigator", 0, "frmMedCheck", "FR", false},
        {"frmMedicalTrackerNavigator", 1, "frmMedCheck", "FR", false},
        {"frmMedicalTrackerNavigator", 2, "frmMedCheck", "FR", false},
        {"frmProgressTrackerNavigator", 0, "frmJournal", "FR", false},
        {"frmProgressTrackerNavigator", 1, "frmJournal", "FR", false},
        {"frmProgressTrackerNavigator", 2, "frmJournal", "FR", false},
        {"frmProgressTrackerNavigator", 3, "frmGraphPic", "FR", false},
        {"frmProgressTrackerNavigator", 5, "frmDiary", "FR", true},
        {"frmProgressTrackerNavigator", 6, "frmViewJournal", "FR", false},
        {"frmPersonalProfileNavigator", 0, "frmGetProfile", "FR", true},
        {"frmPersonalProfileNavigator", 2, "frmNewProfile", "FR", true},
        {"frmPersonalProfileNavigator", 3, "frmDeleteProfile", "FR", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.navigator) + " tile " + std::to_string(c.tile));
        // A mode set by one row would leak into the next: the last recipe row leaves "RR", while
        // the exercise row after it expects "FR".
        shell::gScreenMode = "FR";
        // Even tiles are clicked on their caption and odd ones on their icon; the tests below
        // click the background. The cast gives both branches of the conditional one type.
        auto& navigator = open(c.navigator);
        // A click on the caption, the icon or the tile's background does the same.
        host.click(c.tile % 2 == 0 ? static_cast<ui::Control&>(navigator.lblIntakeOption[c.tile])
                                   : navigator.imgIntakeOption[c.tile]);
        EXPECT_TRUE(ui::forms().isLoaded(c.screen));
        // The pointer is null if the expectation above failed, and the loop then goes on.
        // Unloading matters because rows share targets: intake tiles 0 and 1 both open frmFood,
        // and the second must open it afresh.
        if (auto* screen = ui::forms().find(c.screen); screen != nullptr) {
            screen->unload();
        }
        EXPECT_EQ(shell::gScreenMode, c.mode);
        // The reference is still used after the navigator may have closed, so unloading must not
        // destroy the form object.
        EXPECT_EQ(navigator.isLoaded(), c.navigatorStays);
        // A navigator that stays has to give back the normal mouse pointer, and is then closed so
        // that the next row starts with a new load.
        if (navigator.isLoaded()) {
            EXPECT_EQ(navigator.mousePointer(), ui::MousePointer::Default);
            navigator.unload();
        }
    }
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(NavigatorTest, ProgressTilesChooseTheCheckersPane) {
    standIns.add(kTileTargets);
    struct Case {
        int tile;
        bool observations;
        bool goals;
    };
    for (const auto& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        // Both flags start as the opposite of what is expected, so a tile that leaves one alone
        // fails. Tile 2 expects false and false, and so starts from true and true.
        shell::gJournalPaneObservations = !c.observations;
        shell::gJournalPaneGoals = !c.goals;
        auto& navigator = open("frmProgressTrackerNavigator");
        host.click(navigator.pctBackGround[c.tile]);
        EXPECT_EQ(shell::gJournalPaneObservations, c.observations) << c.tile;
        EXPECT_EQ(shell::gJournalPaneGoals, c.goals) << c.tile;
        standIns["frmJournal"].unload();
    }
}

TEST_F(NavigatorTest, HelpTilesOpenTheirTopicsAndLeaveTheNavigatorOpen) {
    struct Case {
        const char* navigator;
        int tile;
        int topic;
    };
    const Case cases[] = {
        {"frmIntakeTrackerNavigator", 4, 2501},   {"frmRecipeTrackerNavigator", 3, 3501},
        {"frmExerciseTrackerNavigator", 2, 3001}, {"frmMedicalTrackerNavigator", 3, 4001},
        {"frmProgressTrackerNavigator", 7, 5001}, {"frmPersonalProfileNavigator", 4, 1505}};
    for (const auto& c : cases) {
        auto& navigator = open(c.navigator);
        host.click(navigator.pctBackGround[c.tile]);
        // An assertion, not an expectation, because back() on an empty list is undefined.
        ASSERT_FALSE(host.helpRequests().empty()) << c.navigator;
        EXPECT_EQ(host.helpRequests().back().contextId, c.topic) << c.navigator;
        EXPECT_EQ(host.helpRequests().back().file, "/program/help/Larkwell.hlp");
        EXPECT_TRUE(navigator.isLoaded()) << c.navigator;
        EXPECT_EQ(navigator.mousePointer(), ui::MousePointer::Default);
        navigator.unload();
    }
}

TEST_F(NavigatorTest, WithoutAProfileEveryGuardedTileOnlyWarns) {
    standIns.add(kTileTargets);
    shell::gUserID = 0;
    const std::string warning =
        "You must first open a personal profile before you can use any of the Larkwell's "
        "features.  To open a Personal Profile, go to the File menu and select either New "
        "Personal Profile or Load/Open Personal Profile.  Select New if you have not yet created "
        "your Personal Profile.  Select Load/Open if you already have a Personal Profile.";
    for (auto name :
         {"frmIntakeTrackerNavigator", "frmRecipeTrackerNavigator", "frmExerciseTrackerNavigator",
          "frmMedicalTrackerNavigator", "frmProgressTrackerNavigator"}) {
        auto& navigator = open(name);
        // Goes through the whole tile count, so the help tile is guarded too; the check after the
        // loop confirms that no help was requested.
        for (int tile = 0; tile < navigator.tileCount(); ++tile) {
            host.expectMessage(warning);
            host.click(navigator.lblIntakeOption[tile]);
            host.verify();
            EXPECT_TRUE(navigator.isLoaded()) << name << " tile " << tile;
            EXPECT_EQ(navigator.mousePointer(), ui::MousePointer::Default);
        }
        navigator.unload();
    }
    EXPECT_TRUE(host.helpRequests().empty());
    // This navigator has to work with user 0, since it is where a first profile is made.
    auto& profiles = open("frmPersonalProfileNavigator");
    host.click(profiles.pctBackGround[2]);
    EXPECT_TRUE(standIns.shown("frmNewProfile")) << "profiles need no profile";
}

TEST_F(NavigatorTest, TilesOfScreensNotThereYetAreDisabled) {
    auto& intake = open("frmIntakeTrackerNavigator");
    for (int tile = 0; tile < 4; ++tile) {
        EXPECT_FALSE(intake.pctBackGround[tile].enabled()) << tile;
        // The caption must be dead as well as the background, since a click on either would open
        // the screen.
        EXPECT_FALSE(intake.lblIntakeOption[tile].isUsable()) << tile;
    }
    EXPECT_TRUE(intake.pctBackGround[4].enabled()) << "help works";
    EXPECT_TRUE(host.messages().empty());
    auto& progress = open("frmProgressTrackerNavigator");
    EXPECT_TRUE(progress.pctBackGround[4].enabled()) << "the summary notice works";
}

TEST_F(NavigatorTest, TilesKeepTheirColumnsAndRowsAsTheWindowResizes) {
    auto& intake = open("frmIntakeTrackerNavigator");
    intake.move(0, 0, 9540, 6615);
    // Three columns share the width: 9540 / 3 = 3180, so the lefts are 700, 3880 and 7060. Tile 3
    // wraps to the first column, one row step of 1800 lower.
    const double expected[5][2] = {
        {700, 1800}, {3880, 1800}, {7060, 1800}, {700, 3600}, {3880, 3600}};
    for (int tile = 0; tile < 5; ++tile) {
        EXPECT_EQ(intake.pctBackGround[tile].left(), expected[tile][0]) << tile;
        EXPECT_EQ(intake.pctBackGround[tile].top(), expected[tile][1]) << tile;
    }
    auto& progress = open("frmProgressTrackerNavigator");
    // Four columns here: 9542 / 4 = 2385.5, a tie that goes to the even 2386 and not to 2385.
    progress.move(0, 0, 9542, 1215);
    EXPECT_EQ(progress.pctBackGround[1].left(), 300 + 2386) << "2385.5 rounds to even";
    EXPECT_EQ(progress.pctBackGround[7].top(), 0);
    auto& recipe = open("frmRecipeTrackerNavigator");
    // Tile 3 is expected 4000 to the right of the 700 margin, two fifths of the width, where the
    // intake tiles step by a third.
    recipe.move(0, 0, 10000, 6615);
    EXPECT_EQ(recipe.pctBackGround[3].left(), 700 + 4000);
}

TEST_F(NavigatorTest, HoveringFramesOnlyTheLastTileTouched) {
    standIns.add(kTileTargets);
    auto& navigator = open("frmPersonalProfileNavigator");
    // This first move frames tile 0, so the second must take that frame away as well as draw its
    // own. One move is over an icon and the other over a caption, and both count as touching the
    // tile.
    host.mouseMove(navigator.imgIntakeOption[0], 0, 10, 10);
    host.mouseMove(navigator.lblIntakeOption[3], 0, 10, 10);
    for (int tile = 0; tile < navigator.tileCount(); ++tile) {
        EXPECT_EQ(navigator.pctBackGround[tile].bordered(), tile == 3) << tile;
    }
}

}  // namespace
}  // namespace tavora
