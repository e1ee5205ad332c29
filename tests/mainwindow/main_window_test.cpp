#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "main_window_fixture.h"
#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/navigator.h"
#include "mainwindow/screen_menus.h"
#include "mainwindow/screens.h"
#include "platform/db/database.h"
#include "platform/db/food_link.h"
#include "platform/draw/fonts.h"
#include "platform/sys/help.h"
#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "platform/ui/whats_this.h"
#include "shell/bas_ini_file.h"
#include "shell/bas_main.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora {
namespace {

using mainwindow::frmZLTMain;
using shell::basMain::StartupOutcome;

TEST_F(MainWindowTest, LoadsWithItsSideBarAndStartMenuState) {
    auto& main = startSignedOut();
    EXPECT_TRUE(main.visible());
    EXPECT_EQ(main.caption(), "Tavora");
    EXPECT_EQ(main.windowState(), ui::WindowState::Maximized);
    // Fatal on purpose: the loop below indexes group 0, which would be out of range if the bar
    // were empty.
    ASSERT_EQ(main.PVOutlookBar1.groups().size(), 1u);
    // Items are compared in order because other tests click them by position: 1 is Exercise and 3
    // is Meal Plan.
    std::vector<std::string> captions;
    for (const auto& item : main.PVOutlookBar1.groups()[0].items) {
        captions.push_back(item.caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Profiles", "Exercise", "Intake", "Meal Plan",
                                                  "Recipe", "Medical", "Progress"}));
    EXPECT_EQ(main.ImageList1.count(), 7);
    // These start disabled. Later tests see some of them enabled by a screen column, or enable
    // them by hand.
    for (auto name : {"mnuAdvancedFind", "mnuMacroNutrients", "mnuAllNutrients", "mnuEditDrop",
                      "mnuDelete", "mnuPrintMP"}) {
        EXPECT_FALSE(main.menu(name)->enabled()) << name;
    }
    // The second argument picks one element among menu items that share a name.
    EXPECT_FALSE(main.menu("mnuRecordByNumber", 1)->enabled());
    EXPECT_FALSE(main.menu("mnuPrintProfile")->enabled()) << "its print command is not there";
    EXPECT_TRUE(main.menu("mnuReports")->visible());
    EXPECT_FALSE(main.menu("mnuDeleteSelectedFood", 0)->visible());
    EXPECT_FALSE(main.menu("mnuShowIntro")->visible());
    EXPECT_FALSE(main.menu("mnuRestoreDataFiles")->visible());
}

TEST_F(MainWindowTest, SideBarIsHiddenOnTheSmallestScreens) {
    struct Case {
        int width;
        int twipsPerPixel;
        bool shown;
    };
    // In twips (width times twips per pixel) the hidden rows come to 9600, 9600, 7680 and 9585,
    // while the narrowest shown row is 1024 x 12 = 12288. In pixels the widest hidden row is 800
    // and the narrowest shown one 1024. The rows do not fix the exact limit between those values.
    const Case cases[] = {{640, 15, false}, {800, 12, false}, {640, 12, false},
                          {1024, 12, true}, {1024, 15, true}, {1920, 15, true},
                          {2560, 12, true}, {1152, 15, true}, {639, 15, false}};
    // Added once, outside the loop: the data folders belong to the fixture and outlast the resets.
    data.addProfile("Ann", "Smith");
    for (const auto& c : cases) {
        testsupport::resetProgramState();
        mainwindow::addScreens(shell::screens());
        // The metrics must be in place before Main runs, because the bar is checked straight after
        // the start, with no resize in between.
        host.screenMetrics().widthPixels = c.width;
        host.screenMetrics().twipsPerPixelX = c.twipsPerPixel;
        ASSERT_EQ(shell::basMain::Main(data.folders()).outcome, StartupOutcome::Running);
        auto& bar = ui::forms().find<frmZLTMain>()->PVOutlookBar1;
        EXPECT_EQ(bar.visible(), c.shown) << c.width << " at " << c.twipsPerPixel;
        // A hidden bar must give up its width as well, so both properties are checked against the
        // same flag.
        EXPECT_EQ(bar.width() > 0, c.shown) << c.width << " at " << c.twipsPerPixel;
    }
}

TEST_F(MainWindowTest, MenuItemsOfMissingScreensAreDisabled) {
    auto& main = startSignedIn();
    EXPECT_FALSE(main.menu("mnuRecordExercises")->enabled()) << "frmExercise2 is not there";
    EXPECT_FALSE(main.menu("mnuNew")->enabled()) << "frmNewProfile is not there";
    EXPECT_TRUE(main.menu("mnuRecordYourIntake")->enabled());
    EXPECT_TRUE(main.menu("mnuOpen")->enabled());
    EXPECT_TRUE(main.menu("mnuContents")->enabled());
}

TEST_F(MainWindowTest, AboutCommandOpensTheAboutBoxOnItsOwn) {
    auto& main = startSignedIn();
    auto& about = *main.menu("mnuAbout");
    ASSERT_TRUE(about.enabled());
    host.chooseMenu(about);
    auto* box = ui::forms().find("frmAbout");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->visible());
    // Since the box is not modal, chooseMenu returns with it still open and it can be looked up by
    // name. A modal one would need expectModal beforehand, as in the profile selection test.
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->kind(), ui::FormKind::TopLevel) << "a window of its own";
    EXPECT_EQ(box->caption(), "About Tavora");
}

TEST_F(MainWindowTest, ProfileEditChoiceIsOfferedOnlyWithTheProfileEditor) {
    ui::MenuItem* viewEdit = nullptr;
    // The pass with the editor comes last, so the window left open after the loop is the one whose
    // edit items are enabled.
    for (bool editorThere : {false, true}) {
        testsupport::resetProgramState();
        mainwindow::addScreens(shell::screens());
        standIns.add({"frmIntakeTrackerNavigator"});
        if (editorThere) {
            standIns.add({"frmEditProfile"});
        }
        auto& main = startSignedIn();
        for (auto name : {"mnuViewEditPP", "mnuViewEditPProf", "mnuFileEditProfile"}) {
            EXPECT_EQ(main.menu(name)->enabled(), editorThere) << name;
        }
        // Overwritten in each pass. After the loop it points into the window of the last pass; an
        // item from before a reset must not be used.
        viewEdit = main.menu("mnuViewEditPP");
    }
    // The handler has to be registered before the menu choice, because the modal form runs inside
    // that call. Clicking its exit button lets the call return.
    host.expectModal("frmEPSelect", [this](ui::Form& form) {
        auto* exit = static_cast<ui::CommandButton*>(form.control("btnExit"));
        host.click(*exit);
    });
    host.chooseMenu(*viewEdit);
}

TEST_F(MainWindowTest, ShutdownAsksToSaveAnOpenJournalAndClosesEverything) {
    struct Case {
        ui::Answer answer;
        int saves;
    };
    // Yes must press the journal's save button exactly once, No not at all. Each answer gets a
    // fresh start, since the shutdown unloads every window.
    for (const auto& c : {Case{ui::Answer::Yes, 1}, Case{ui::Answer::No, 0}}) {
        testsupport::resetProgramState();
        mainwindow::addScreens(shell::screens());
        standIns.add({"frmIntakeTrackerNavigator"});
        auto& main = startSignedIn();
        // The journal lives on the stack, so its counter can still be read after the shutdown has
        // unloaded the form.
        JournalStandIn journal;
        journal.show();
        // The three files are those copied by the fixture. Without this check, the later test for
        // an empty list would also pass if no font had ever been added.
        ASSERT_EQ(draw::Fonts::shared().addedFontFiles().size(), 3u);
        host.expectMessage("Would you like to save your journal/notes entries before exiting?",
                           c.answer);

        // The main window is unloaded by this choice, so the reference to it is not used
        // afterwards.
        host.chooseMenu(*main.menu("mnuExit"));
        EXPECT_EQ(journal.saves, c.saves);
        EXPECT_TRUE(ui::forms().loaded().empty());
        EXPECT_TRUE(draw::Fonts::shared().addedFontFiles().empty());
        // Verified within the loop, so that an unanswered question is reported in the pass it
        // belongs to.
        host.verify();
    }
}

TEST_F(MainWindowTest, ShutdownWithoutJournalAsksNothing) {
    auto& main = startSignedIn();
    // Makes sure a second window is open, so the empty list below shows that the shutdown closed
    // more than the main window.
    ASSERT_TRUE(standIns.shown("frmIntakeTrackerNavigator"));
    // Goes through the window's own close, where the journal test uses the Exit item; both routes
    // must leave nothing loaded.
    host.closeWindow(main);
    EXPECT_TRUE(ui::forms().loaded().empty());
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(MainWindowTest, SideBarNavigatorsKeepTheJournalAndCloseOtherTools) {
    auto& main = startSignedIn();
    JournalStandIn journal;
    journal.show();
    // Position 1 is Exercise. Its navigator replaces the intake one opened at sign-in, but the
    // journal has to survive the switch.
    main.PVOutlookBar1.userItemClick(0, 1);
    EXPECT_TRUE(standIns.shown("frmExerciseTrackerNavigator"));
    EXPECT_FALSE(standIns.shown("frmIntakeTrackerNavigator"));
    EXPECT_TRUE(journal.isLoaded());
    EXPECT_EQ(shell::gScreenMode, "FR") << "navigators leave the screen mode alone";
    // The local journal is destroyed when the test body ends, before TearDown resets the program
    // state, so it is unloaded here first.
    journal.unload();
}

TEST_F(MainWindowTest, MealPlanWithoutProfileWarnsEveryOtherTimeAndOpensTheNavigator) {
    auto& main = startSignedOut();
    const std::string warning =
        "You must first open a personal profile before you can use any of the Larkwell's "
        "features.  To open a Personal Profile, go to the File menu and select either New "
        "Personal Profile or Load/Open Personal Profile.  Select New if you have not yet created "
        "your Personal Profile.  Select Load/Open if you already have a Personal Profile.";
    // One expected box for two clicks: the first click warns and the second stays silent. The
    // navigator opens both times, so the warning does not block it.
    host.expectMessage(warning);
    main.PVOutlookBar1.userItemClick(0, 3);
    EXPECT_TRUE(standIns.shown("frmIntakeTrackerNavigator"));
    main.PVOutlookBar1.userItemClick(0, 3);
    EXPECT_TRUE(standIns.shown("frmIntakeTrackerNavigator"));
    // Counts the boxes of both clicks together; a warning on each click would give 2.
    EXPECT_EQ(host.messages().size(), 1u);
}

TEST_F(MainWindowTest, GuardedToolCommandNeedsAProfile) {
    auto& main = startSignedOut();
    // Only the first sentence of the side bar's longer warning. Unlike the side bar, this command
    // stops after the box and opens nothing.
    host.expectMessage(
        "You must first open a personal profile before you can use any of the Larkwell's "
        "features.");
    host.chooseMenu(*main.menu("mnuRecordYourIntake"));
    EXPECT_FALSE(standIns.shown("frmIntakeTrackerNavigator"));
    // The signed-out start leaves the profile selection open. It must still be there, which shows
    // that the command refuses before it closes other windows.
    EXPECT_TRUE(ui::forms().find("frmGetProfile")->visible()) << "nothing was closed";
}

TEST_F(MainWindowTest, HelpDocumentAndNoticeCommands) {
    auto& main = startSignedOut();
    struct HelpCase {
        const char* item;
        // -1 is used for items that are not picked by an index.
        int index;
        int contextId;
    };
    // Several items may share a topic: both intake help items ask for 2501 and both exchange items
    // for 30. The index of mnuCoolTool is not a topic number: element 3 asks for 31 and element 10
    // for 29.
    const HelpCase cases[] = {
        {"mnuMiniTour", -1, 110},       {"mnuStartDI", 0, 4},
        {"mnuHelpIntake", -1, 2501},    {"mnuHelpIntakeTracker", -1, 2501},
        {"mnuCoolTool", 3, 31},         {"mnuCoolTool", 10, 29},
        {"mnuQuorlinExchange", -1, 30}, {"mnuExchangeDietConversions", -1, 30}};
    for (const auto& c : cases) {
        host.chooseMenu(*main.menu(c.item, c.index));
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(host.helpRequests().empty()) << c.item;
        EXPECT_EQ(host.helpRequests().back().contextId, c.contextId) << c.item;
        EXPECT_EQ(host.helpRequests().back().file,
                  (data.programFolder / "help" / "Larkwell.hlp").string());
    }
    host.chooseMenu(*main.menu("mnuMetricConversionAid"));
    ASSERT_EQ(host.richTextShown().size(), 1u);
    // Looks only for the file name, so the folder in front of it does not matter here.
    EXPECT_NE(host.richTextShown()[0].find("ConversionFactors.rtf"), std::string::npos);
    host.expectMessage(
        "There are many types of summary reports in the Larkwell.  To use a Nutrition, Exercise, "
        "Medical, Profile or Graphic summary report, go to the File menu and select the "
        "Print/Reports option.");
    host.chooseMenu(*main.menu("mnuSummaryReports"));
}

TEST_F(MainWindowTest, StartUpTogglesFlipTheirMarkAndSetting) {
    auto& main = startSignedOut();
    auto& miniTour = *main.menu("mnuShowMiniTour");
    ASSERT_FALSE(miniTour.checked());
    // Chosen twice to cover both directions: from unchecked to checked with "True" in the ini,
    // then back to unchecked with "False".
    host.chooseMenu(miniTour);
    EXPECT_TRUE(miniTour.checked());
    EXPECT_EQ(shell::basIniFile::readKey("Mini", "ShowMiniDialog"), "True");
    host.chooseMenu(miniTour);
    EXPECT_FALSE(miniTour.checked());
    EXPECT_EQ(shell::basIniFile::readKey("Mini", "ShowMiniDialog"), "False");
}

TEST_F(MainWindowTest, BarLevelCommandsSetTheModeTheMarksAndTheSetting) {
    auto& main = startSignedOut();
    int redraws = 0;
    // The callback holds a reference to the local counter, so it must be taken out again before
    // the test ends; the last line does that by setting an empty one.
    mainwindow::setBarLevelRedraw("FR", [&redraws] { ++redraws; });
    // The redraw is registered under "FR", so the screen mode has to match for the commands to
    // reach it.
    shell::gScreenMode = "FR";
    // Both items start disabled and no screen column is applied in this test, so they are enabled
    // by hand.
    main.menu("mnuMacroNutrients")->setEnabled(true);
    main.menu("mnuAllNutrients")->setEnabled(true);

    host.chooseMenu(*main.menu("mnuMacroNutrients"));
    EXPECT_EQ(shell::gBarMode, 1);
    EXPECT_TRUE(main.menu("mnuMacroNutrients")->checked());
    EXPECT_FALSE(main.menu("mnuAllNutrients")->checked());
    // The mode and the stored setting use different numbers: mode 1 is written as "4" and mode 2
    // as "19".
    EXPECT_EQ(shell::basIniFile::readKey("Bars", "Bars"), "4");
    host.chooseMenu(*main.menu("mnuAllNutrients"));
    EXPECT_EQ(shell::gBarMode, 2);
    EXPECT_EQ(shell::basIniFile::readKey("Bars", "Bars"), "19");
    // Two choices, one redraw each.
    EXPECT_EQ(redraws, 2);
    mainwindow::setBarLevelRedraw("FR", {});
}

TEST_F(MainWindowTest, ScreenColumnsOfTheMenuTableFollowTheOrderScreensLoad) {
    using mainwindow::ScreenMenus;
    using mainwindow::subSetScreenMenus;
    auto& main = startSignedOut();
    // Commands standing in for the print commands and Advanced Food Find,
    // which later parts bring.
    for (auto name : {"mnuAdvancedFind", "mnuPrintRecipe", "mnuPrintMP", "mnuPrintFairCompareBars",
                      "mnuMedicalStatistics", "mnuPrintSetup", "mnuDeleteSelectedFoodItem"}) {
        // An empty command is enough: it makes the item count as working, so that a screen column
        // may enable it.
        mainwindow::bindCommand(main, {name}, [] {});
    }
    auto enabled = [&main](const char* name) { return main.menu(name)->enabled(); };
    // Binding a command does not enable the item by itself. The next check depends on this, as it
    // expects the old state to be kept.
    ASSERT_FALSE(enabled("mnuAdvancedFind"));

    subSetScreenMenus(main, ScreenMenus::RecipeBuilder);
    EXPECT_FALSE(enabled("mnuAdvancedFind")) << "the recipe column leaves it as it was";
    EXPECT_TRUE(enabled("mnuPrintRecipe"));
    EXPECT_TRUE(enabled("mnuMacroNutrients"));

    // The same recipe column as before now ends differently. The item was off, and the recipe
    // column left it off; the intake column turns it on, and the recipe column leaves it on. The
    // result therefore depends on the order in which screens load.
    subSetScreenMenus(main, ScreenMenus::IntakeTracker);
    subSetScreenMenus(main, ScreenMenus::RecipeBuilder);
    EXPECT_TRUE(enabled("mnuAdvancedFind")) << "enabled by the intake column before";
    EXPECT_FALSE(enabled("mnuPrintMP"));

    subSetScreenMenus(main, ScreenMenus::FoodComparison);
    EXPECT_TRUE(enabled("mnuPrintFairCompareBars"));
    subSetScreenMenus(main, ScreenMenus::ProgressNavigator);
    // Enabled by the comparison column just above, so this shows the progress column actively
    // switching the item off.
    EXPECT_FALSE(enabled("mnuPrintFairCompareBars"));
    EXPECT_FALSE(enabled("mnuDelete"));
    EXPECT_TRUE(enabled("mnuDeleteSelectedFoodItem")) << "left alone, but out of reach";

    subSetScreenMenus(main, ScreenMenus::MedicalTracker);
    // The item has a command from the loop above, so it is the medical column that disables it.
    EXPECT_FALSE(enabled("mnuPrintSetup"));
    EXPECT_TRUE(enabled("mnuMedicalStatistics"));
}

TEST_F(MainWindowTest, ColumnsNeverEnableItemsOfMissingScreens) {
    using mainwindow::ScreenMenus;
    auto& main = startSignedOut();
    // No empty commands are bound here, so a column that asks for an item has to give way when its
    // screen is absent.
    mainwindow::subSetScreenMenus(main, ScreenMenus::IntakeTracker);
    EXPECT_FALSE(main.menu("mnuAddFood")->enabled()) << "frmAdd_Food is not there";
    EXPECT_FALSE(main.menu("mnuEditMealPlan")->enabled()) << "frmFood is not there";
    // Disabled at the start, so its being enabled proves that the column was applied and the
    // disabled items above are not just left over from the start state.
    EXPECT_TRUE(main.menu("mnuMacroNutrients")->enabled());
}

// The box the main window's load shows for a database file that will not open.
std::string loadBoxFor(const std::filesystem::path& path) {
    // Opens the same bad file itself and builds the expected text from the error it catches, so
    // the error number and description are not fixed in the test.
    try {
        db::Database::open(path);
    } catch (const basic::Error& error) {
        return "I = 0     Error " + std::to_string(error.number()) + " " + error.description() +
               " in MDIForm Load event";
    }
    // Reached only if the file opened after all. The failure is recorded without stopping, and the
    // empty text merely lets the function return.
    ADD_FAILURE() << path << " opens";
    return {};
}

TEST_F(MainWindowTest, ADatabaseThatWillNotOpenGivesOneBoxAndTheLoadGoesOn) {
    const auto junk = data.dataFolder / "Junk.db";
    {
        // The inner block closes the stream, so the text is on disk before anything tries to open
        // the file.
        std::ofstream out(junk);
        out << "not a database, whatever its name says\n";
    }
    // Never created, so opening it meets a path with no file.
    const auto missing = data.dataFolder / "Moved.db";
    struct Broken {
        const char* what;
        std::filesystem::path* path;  // the path the load reads, pointed at a bad file
        db::Database* database;
        std::filesystem::path badFile;
    };
    // Each row ties a path to the database opened from it, so the loop can break one and check
    // that the other two still open.
    const Broken cases[] = {
        {"food database missing", &shell::gFoodDbPath, &shell::gFoodDb, missing},
        {"food database not a database", &shell::gFoodDbPath, &shell::gFoodDb, junk},
        {"profiles database missing", &shell::gProfilesDbPath, &shell::gProfilesDb, missing},
        {"recipes database not a database", &shell::gRecipesDbPath, &shell::gRecipesDb, junk},
    };
    for (const auto& c : cases) {
        testsupport::resetProgramState();
        // The window is loaded directly rather than through Main, so the paths its load reads are
        // filled in by hand. All three databases get a good path first and the case then replaces
        // its own; the other way round, the bad path would be overwritten.
        shell::gProgramFolder = data.programFolder;
        shell::gProfilesDbPath = data.profilesPath();
        shell::gRecipesDbPath = data.recipesPath();
        shell::gFoodDbPath = data.foodPath();
        *c.path = c.badFile;
        // The host keeps its messages across the passes, so the check compares with the count
        // before this load.
        const auto before = host.messages().size();
        host.expectMessage(loadBoxFor(c.badFile));

        // After the reset no main window is loaded, so this call loads it and the expected box
        // comes up during it.
        auto& main = ui::forms().get<frmZLTMain>();
        host.verify();
        EXPECT_EQ(host.messages().size(), before + 1) << c.what << ": one failure, one box";
        EXPECT_TRUE(main.visible()) << c.what;
        EXPECT_FALSE(main.menu("mnuAdvancedFind")->enabled()) << c.what << ": start state set";
        for (auto* database : {&shell::gFoodDb, &shell::gProfilesDb, &shell::gRecipesDb}) {
            // Only the broken database may be closed. In the first row gFoodDb must be closed,
            // while gProfilesDb and gRecipesDb must be open.
            EXPECT_EQ(database->isOpen(), database != c.database) << c.what;
        }
        // The profiles and recipes databases each carry a link to the food database. If the food
        // database failed to open, the link must be empty instead of naming the bad file. A
        // database that is itself closed cannot be asked.
        for (auto* database : {&shell::gProfilesDb, &shell::gRecipesDb}) {
            if (database->isOpen()) {
                EXPECT_EQ(db::linkedFoodPath(*database),
                          shell::gFoodDb.isOpen() ? shell::gFoodDbPath : std::filesystem::path())
                    << c.what;
            }
        }
    }
}

// Every item of the menu tree with only the program's own screens: an item
// that cannot work is disabled; an enabled one does its work (the boxes it
// shows are the ones below) and never answers "not available".
TEST_F(MainWindowTest, EveryMenuItemIsDisabledOrWorks) {
    shell::screens().clear();
    mainwindow::addScreens(shell::screens());
    auto& main = startSignedIn();
    // What to expect from items that stop for an answer, keyed by item name. The replies back out:
    // No to the backup, and no input for the two later logs.
    const std::map<std::string, std::function<void()>> shows{
        {"mnuNutritionFactsLabel",
         [this] {
             host.expectMessage(
                 "You can print a nutrition facts label of any new food by going into the "
                 "pantry, selecting 'New Foods', selecting the new food you would like to print "
                 "a nutrition facts label for, clicking on the 'Edit New Food' button at the top "
                 "of the form, then clicking 'Print Label' on the New Foods form.");
         }},
        {"mnuSummaryReports",
         [this] {
             host.expectMessage(
                 "There are many types of summary reports in the Larkwell.  To use a Nutrition, "
                 "Exercise, Medical, Profile or Graphic summary report, go to the File menu and "
                 "select the Print/Reports option.");
         }},
        {"mnuBackupDataFiles",
         [this] {
             host.expectMessage("Are you sure you want to backup your personal data files?",
                                ui::Answer::No);
         }},
        {"mnuPrintALaterLog", [this] { host.expectInput(std::nullopt); }},
        {"mnuPrintLaterLog", [this] { host.expectInput(std::nullopt); }},
    };
    std::vector<ui::MenuItem*> leaves;
    // A std::function, because the lambda calls itself by name to walk down the tree. Only items
    // without children are collected, and separators are left out.
    std::function<void(ui::MenuItem&)> collect = [&](ui::MenuItem& item) {
        if (item.hasItems()) {
            for (auto* child : item.items()) {
                collect(*child);
            }
        } else if (!item.isSeparator()) {
            leaves.push_back(&item);
        }
    };
    for (auto* top : main.menus()) {
        collect(*top);
    }
    std::set<std::string> worked;
    for (auto* item : leaves) {
        // Exit is skipped because it would unload the window whose items the loop still holds.
        if (!item->enabled() || item->name() == "mnuExit") {
            continue;
        }
        SCOPED_TRACE(item->name());
        // An enabled item may sit under a disabled menu, as enabled() tells only the item's own
        // state. The menus above are opened up so the click can reach it; this does not change the
        // state of the collected leaves.
        for (auto* parent = item->parent(); parent != nullptr; parent = parent->parent()) {
            parent->setEnabled(true);
        }
        EXPECT_TRUE(item->onClick) << "an enabled item has a command";
        // The expectation is registered just before its own click, so it cannot be used up by
        // another item.
        if (const auto found = shows.find(item->name()); found != shows.end()) {
            found->second();
        }
        EXPECT_TRUE(item->userClick());
        host.verify();
        // The What's This item switches a mode on in which the next click asks for help. Left on,
        // it would swallow the work of the items that follow.
        ui::leaveWhatsThisMode();
        worked.insert(item->name());
    }
    for (const auto& message : host.messages()) {
        EXPECT_EQ(message.box.text.find("not available"), std::string::npos) << message.box.text;
    }
    // Every topic the items open is in the help file the build assembles.
    const auto help = sys::HelpFile::load(std::filesystem::path(TAVORA_BINARY_DIR) / "bin" /
                                          "help" / "Larkwell.hlp");
    // A set, so items sharing a topic count once: the 36 below are distinct topics, not menu
    // items.
    std::set<int> topics;
    for (const auto& request : host.helpRequests()) {
        if (request.command == ui::HelpCommand::Context) {
            topics.insert(request.contextId);
            EXPECT_NE(help.topic(request.contextId), nullptr) << request.contextId;
        }
    }
    EXPECT_EQ(topics.size(), 36u) << "every help item of the menus was chosen";
    // Names are recorded once even where several elements share one, so a hit means that at least
    // one element of that name was enabled and clicked.
    for (auto name :
         {"mnuPrintALaterLog", "mnuBackupDataFiles", "mnuWhatsThisHelp", "mnuGoToRecipes",
          "mnuContents", "mnuStartGI", "mnuAbout", "mnuDeletePP", "mnuPrintSetup"}) {
        EXPECT_TRUE(worked.count(name)) << name << " works without any tool";
    }
    for (auto name :
         {"mnuDeleteSelectedFoodItem", "mnuDeleteThisFood", "mnuPrintProfile", "mnuAdvancedFind",
          "mnuAddMealPlan", "mnuSignUp", "mnuRecordViewIntake", "mnuPrintRecipe", "mnuPrintGraph",
          "mnuNutritionSummary", "mnuPrintFavoritesRegister"}) {
        EXPECT_FALSE(worked.count(name)) << name << " needs a part not built yet";
    }
    EXPECT_FALSE(main.PVOutlookBar1.userItemClick(0, 3)) << "Meal Plan needs the intake screen";
    // All positions except 3, which the line above expects to be refused.
    for (int item : {0, 1, 2, 4, 5, 6}) {
        EXPECT_TRUE(main.PVOutlookBar1.userItemClick(0, item)) << item;
    }
}

TEST_F(MainWindowTest, GlycemicHelpItemsStandInTheViewMenuItself) {
    auto& main = startSignedOut();
    for (auto name :
         {"mnuStartGI", "mnuAboutGI", "mnuLowGlycemicMealPlans", "mnuLowGlycemicRecipes",
          "mnuBenefitsGI", "mnuGISugars", "mnuAlcoholDietingSuccess"}) {
        // Checks the direct parent, so an item moved into a submenu of View would fail.
        EXPECT_EQ(main.menu(name)->parent()->name(), "mnuView") << name;
    }
    std::vector<std::string> quorlin;
    for (auto* item : main.menu("mnuQuorlinInfo")->items()) {
        quorlin.push_back(item->name());
    }
    // Compares the whole list, so a missing, extra or reordered item fails.
    EXPECT_EQ(quorlin,
              (std::vector<std::string>{"mnuShowBarKey", "mnu4BarQuorlin", "mnu19BarQuorlin",
                                        "mnuGraphPowerQuorlin", "mnuQuorlinExchange",
                                        "mnuQuorlinDietTips", "mnuQuorlinProfessionals"}));
}

TEST_F(MainWindowTest, WhatsThisOpensTheTopicOfTheControlClickedInstead) {
    shell::screens().clear();
    mainwindow::addScreens(shell::screens());
    auto& main = startSignedIn();
    auto* navigator =
        dynamic_cast<mainwindow::Navigator*>(ui::forms().find("frmIntakeTrackerNavigator"));
    // The cast gives null if the form is not loaded or is of another class.
    ASSERT_NE(navigator, nullptr);
    host.chooseMenu(*main.menu("mnuWhatsThisHelp"));
    EXPECT_TRUE(ui::inWhatsThisMode());
    // In this mode the click asks for the control's help topic instead of running its command.
    host.click(navigator->lblIntakeOption[4]);
    ASSERT_EQ(host.helpRequests().size(), 1u);
    EXPECT_EQ(host.helpRequests()[0].contextId, 2501);
    EXPECT_FALSE(ui::inWhatsThisMode()) << "one click ends the mode";
    // The mode is off now, so the second request comes from the tile's own command.
    host.click(navigator->lblIntakeOption[4]);
    EXPECT_EQ(host.helpRequests().size(), 2u) << "the tile works again";
}

}  // namespace
}  // namespace tavora
