/*
 * Gives the main menu its commands, largely from constant tables that pair a menu item with a help
 * topic, document, notice, screen or tool. bindMenuCommands walks the tables, adds the single
 * commands and calls the binders of other modules; bindCommand stores both the action and a check
 * of what it needs. disableItemsWithoutTargets reads those checks, so it must run after binding
 * and after screens and routines are registered. Tool items share one path, runToolItem, which
 * guards, reuses or closes windows before it shows a screen. The redraws for a bar level change
 * sit in one shared table, looked up by the current screen mode.
 */
#include "mainwindow/main_menu_commands.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include "mainwindow/advanced_food_find.h"
#include "mainwindow/data_backup.h"
#include "mainwindow/delete_commands.h"
#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/later_log.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/print_commands.h"
#include "mainwindow/profile_plan_commands.h"
#include "mainwindow/tool_steps.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/whats_this.h"
#include "shell/bas_ini_file.h"
#include "shell/frm_get_profile.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::mainwindow {

namespace {

struct HelpTopicItem {
    ItemId item;
    int contextId;
};

// Several items may lead to the same topic, as mnuHelpIntakeTracker and mnuHelpIntake do with
// 2501. A second value inside the braces picks an element of a menu array; without it the index
// stays -1. Each name must exist in the menu tree, because itemOf throws while binding if it does
// not.
constexpr auto kHelpTopics = std::to_array<HelpTopicItem>({
    {{"mnuMiniTour"}, 110},
    {{"mnuStartDI", 0}, 4},
    {{"mnuAboutHelp"}, 241},
    {{"mnuHelpIntakeTracker"}, 2501},
    {{"mnuHelpPantry"}, 294},
    {{"mnuHelpMealPlanner"}, 2565},
    {{"mnuHelpFCFoods"}, 2566},
    {{"mnuHelpExerciseTracker"}, 3001},
    {{"mnuHelpRecipeTracker"}, 3501},
    {{"mnuHelpMedicalTracker"}, 4001},
    {{"mnuHelpProgressTracker"}, 5001},
    {{"mnuHelpGraphing"}, 166},
    {{"mnuHelpPersonalProfiles"}, 1505},
    {{"mnuTechSupport"}, 57},
    {{"mnuProdReviews"}, 54},
    {{"mnuOpportunities"}, 64},
    {{"mnuHelpIntake"}, 2501},
    {{"mnuHelponMP"}, 2565},
    {{"mnuHelpRecipes"}, 3501},
    {{"mnuHelpExercise"}, 3001},
    {{"mnuHelpMedical"}, 4001},
    {{"mnuHelpProgress"}, 5001},
    {{"mnuHelpGraphingMode"}, 166},
    {{"mnuHelpPP"}, 1505},
    {{"mnuPantryHelp"}, 294},
    {{"mnuHelpCompare"}, 2566},
    {{"mnuStartGI"}, 4},
    {{"mnuAboutGI"}, 33},
    {{"mnuLowGlycemicMealPlans"}, 301},
    {{"mnuLowGlycemicRecipes"}, 302},
    {{"mnuBenefitsGI"}, 2},
    {{"mnuGISugars"}, 2610},
    {{"mnuAlcoholDietingSuccess"}, 307},
    {{"mnuVNQ"}, 53},
    {{"mnuPortionInformation"}, 84},
    {{"mnuAbbrHelp"}, 7},
    {{"mnuFreeFoods", 1}, 24},
    {{"mnuShowBarKey"}, 28},
    {{"mnu4BarQuorlin"}, 55},
    {{"mnu19BarQuorlin"}, 18},
    {{"mnuGraphPowerQuorlin"}, 15},
    {{"mnuQuorlinExchange"}, 30},
    {{"mnuQuorlinDietTips"}, 17},
    {{"mnuQuorlinProfessionals"}, 5},
    {{"mnuAdjustDiet"}, 5035},
    {{"mnuExchangeDietConversions"}, 30},
    {{"mnuCoolTool", 3}, 31},
    {{"mnuCoolTool", 10}, 29},
});

// The file is looked for in the Textfiles folder under the program folder, and the caption is
// handed to the banner that shows it.
struct DocumentItem {
    ItemId item;
    std::string_view file;
    std::string_view caption;
};

constexpr auto kDocuments = std::to_array<DocumentItem>({
    {{"mnuProgramFeatures"}, "Features.rtf", "Program Features"},
    {{"mnuMetricConversionAid"}, "ConversionFactors.rtf", "Program Features"},
});

struct NoticeItem {
    ItemId item;
    std::string_view title;
    std::string_view text;
};

constexpr auto kNotices = std::to_array<NoticeItem>({
    {{"mnuNutritionFactsLabel"},
     "Nutrition Facts Label",
     "You can print a nutrition facts label of any new food by going into the pantry, selecting "
     "'New Foods', selecting the new food you would like to print a nutrition facts label for, "
     "clicking on the 'Edit New Food' button at the top of the form, then clicking 'Print Label' "
     "on the New Foods form."},
    {{"mnuSummaryReports"},
     "Summary Reports",
     "There are many types of summary reports in the Larkwell.  To use a Nutrition, Exercise, "
     "Medical, Profile or Graphic summary report, go to the File menu and select the "
     "Print/Reports option."},
});

// Commands whose whole work is to open one screen as it loads.
struct ScreenItem {
    ItemId item;
    std::string_view screen;
    ui::ShowMode mode;
};

// The screen name serves twice: it is the screen to show and also the need that is checked, so an
// item whose screen is not registered gets disabled.
constexpr auto kScreenItems = std::to_array<ScreenItem>({
    {{"mnuNew"}, "frmNewProfile", ui::ShowMode::Modeless},
    {{"mnuNewPersonalProfile"}, "frmNewProfile", ui::ShowMode::Modeless},
    {{"mnuNewPP"}, "frmNewProfile", ui::ShowMode::Modeless},
    {{"mnuViewEditPP"}, "frmEPSelect", ui::ShowMode::Modal},
    {{"mnuViewEditPProf"}, "frmEPSelect", ui::ShowMode::Modal},
    {{"mnuFileEditProfile"}, "frmEPSelect", ui::ShowMode::Modal},
    {{"mnuAddFood"}, "frmAdd_Food", ui::ShowMode::Modal},
    {{"mnuAddToShoppingList"}, "frmShoppingList", ui::ShowMode::Modeless},
    {{"mnuEditShoppingList"}, "frmShoppingList", ui::ShowMode::Modeless},
    {{"mnuShoppingList", 1}, "frmShoppingList", ui::ShowMode::Modeless},
    {{"mnuShoppingList1"}, "frmShoppingList", ui::ShowMode::Modeless},
    {{"mnuRecordByNumber", 1}, "frmManualDrop", ui::ShowMode::Modeless},
    {{"mnuAcceptableGI"}, "frmAcceptableGI", ui::ShowMode::Modal},
    {{"mnuUnacceptableGI"}, "frmUnacceptableGI", ui::ShowMode::Modal},
    {{"mnuLowGIRecovery"}, "frmHighGIRecoveryList", ui::ShowMode::Modeless},
    {{"mnuAbout"}, "frmAbout", ui::ShowMode::Modeless},
    // Report options screens, which print from their own buttons.
    {{"mnuNutritionSummary"}, "RecReport", ui::ShowMode::Modeless},
    {{"mnuNutSumReport"}, "RecReport", ui::ShowMode::Modeless},
    {{"mnuPrintExerciseRecorder"}, "frmPrintExercises", ui::ShowMode::Modeless},
    {{"mnuPrintExercises"}, "frmPrintExercises", ui::ShowMode::Modeless},
    {{"mnuExSum"}, "frmPrintExercises", ui::ShowMode::Modal},
});

// The tool-opening sequence: profile guard, already-open test, closing step,
// screen mode, pane flags, load and show, after-show step.
enum class Keep { Standard, Fresh, MainAndJournal, WithoutJournal, WithoutTransferWindow };
// Decides what happens when the tool's screen is already loaded. None ignores that and goes
// through the closing step, Stop only brings the screen to the front, and Panes also switches it
// to the item's pane.
enum class OpenTest { None, Stop, Panes };
using Pane = JournalPane;

// Rows of the table fill these fields by position, so a new field belongs at the end with a
// default value; elsewhere it would shift the values of existing rows.
struct ToolItem {
    ItemId item;
    std::string_view screen;
    bool guard;
    OpenTest openTest;
    Keep keep;
    std::string_view mode;  // "" leaves gScreenMode alone
    Pane pane = Pane::None;
    int pantryList = -1;  // the Pantry list to choose after showing
    bool newRecipe = false;
    bool printRecipesNotice = false;
};

// Two items can open the same screen on different terms. mnuGoalPlanSet and mnuGoalsRewards both
// show the Goals pane of frmJournal, but the first needs an open profile and reuses a loaded
// journal, while the second has no guard and always goes through the closing step.
constexpr auto kToolItems = std::to_array<ToolItem>({
    {{"mnuRecordViewIntake"}, "frmFood", true, OpenTest::None, Keep::Fresh, "FR"},
    {{"mnuDailyIntakeReport"}, "frmFood", false, OpenTest::None, Keep::MainAndJournal, "FR"},
    {{"mnuPlanMealorSnack", 0}, "frmFood", true, OpenTest::None, Keep::Fresh, "MP"},
    {{"mnuPlanMealorSnack", 1}, "frmFood", true, OpenTest::None, Keep::Fresh, "MP"},
    {{"mnuEditMealPlan"}, "frmFood", false, OpenTest::None, Keep::MainAndJournal, "MP"},
    {{"mnuMealPlan"}, "frmFood", false, OpenTest::None, Keep::MainAndJournal, "MP"},
    {{"mnuCreateNewRecipe"},
     "frmRecipe",
     true,
     OpenTest::None,
     Keep::Standard,
     "RR",
     Pane::None,
     -1,
     true},
    {{"mnuEditViewRecipes"}, "frmRecipe", true, OpenTest::None, Keep::Standard, "RR"},
    {{"mnuPrintRecipes"},
     "frmRecipe",
     true,
     OpenTest::Stop,
     Keep::Standard,
     "RR",
     Pane::None,
     -1,
     false,
     true},
    {{"mnuViewCurrentRecipe"}, "frmRecipe", false, OpenTest::None, Keep::MainAndJournal, ""},
    {{"mnuCompareFoodsFairly"}, "frmFairCompare", true, OpenTest::None, Keep::Standard, "FC"},
    {{"mnuRecordExercises"}, "frmExercise2", true, OpenTest::None, Keep::Standard, ""},
    {{"mnuEditExercise"}, "frmExercise2", false, OpenTest::None, Keep::MainAndJournal, ""},
    {{"mnuEnterMedStats"}, "frmMedCheck", true, OpenTest::None, Keep::Standard, ""},
    {{"mnuEditMedStats"}, "frmMedCheck", true, OpenTest::None, Keep::Standard, ""},
    {{"mnuGraphMedStats"}, "frmMedCheck", true, OpenTest::None, Keep::Standard, ""},
    {{"mnuEditMedInfo"}, "frmMedCheck", false, OpenTest::None, Keep::MainAndJournal, ""},
    {{"mnuMedStat"}, "frmMedCheck", false, OpenTest::None, Keep::MainAndJournal, ""},
    {{"mnuGoToGraphing"}, "frmGraphPic", true, OpenTest::None, Keep::Standard, "FR"},
    {{"mnuGraphIntake"}, "frmGraphPic", true, OpenTest::None, Keep::Standard, ""},
    {{"mnuGraphProgress"}, "frmGraphPic", true, OpenTest::Stop, Keep::Standard, ""},
    {{"mnuNutritionStats"}, "frmGraphPic", false, OpenTest::None, Keep::MainAndJournal, ""},
    {{"mnuExerciseStats"}, "frmGraphPic", false, OpenTest::None, Keep::MainAndJournal, ""},
    {{"mnuMedStats"}, "frmGraphPic", false, OpenTest::None, Keep::MainAndJournal, ""},
    {{"mnuPersonalProfileStatistics"},
     "frmGraphPic",
     false,
     OpenTest::None,
     Keep::MainAndJournal,
     ""},
    {{"mnuObsSymptoms"},
     "frmJournal",
     true,
     OpenTest::Panes,
     Keep::Standard,
     "",
     Pane::Observations},
    {{"mnuGoalPlanSet"}, "frmJournal", true, OpenTest::Panes, Keep::Standard, "", Pane::Goals},
    {{"mnuDietAnalysis"}, "frmJournal", true, OpenTest::Panes, Keep::Standard, "", Pane::DietTips},
    {{"mnuGoalsRewards"},
     "frmJournal",
     false,
     OpenTest::None,
     Keep::MainAndJournal,
     "",
     Pane::Goals},
    {{"mnuDPAnaly"}, "frmJournal", false, OpenTest::None, Keep::MainAndJournal, "", Pane::DietTips},
    {{"mnuViewProgEntries"}, "frmViewJournal", true, OpenTest::Stop, Keep::Standard, ""},
    {{"mnuObservations"}, "frmViewJournal", false, OpenTest::None, Keep::MainAndJournal, ""},
    {{"mnuJournalNotes"}, "frmDiary", true, OpenTest::Stop, Keep::Standard, ""},
    {{"mnuViewPantry"}, "frmPantry", false, OpenTest::None, Keep::MainAndJournal, ""},
    {{"mnuWindowPantryMain"}, "frmPantry", false, OpenTest::None, Keep::MainAndJournal, ""},
    {{"mnuFavoriteFoods"},
     "frmPantry",
     false,
     OpenTest::None,
     Keep::MainAndJournal,
     "",
     Pane::None,
     1},
    {{"mnuWindowPantryFavorites"},
     "frmPantry",
     false,
     OpenTest::None,
     Keep::MainAndJournal,
     "",
     Pane::None,
     1},
    {{"mnuNewFoods"}, "frmPantry", false, OpenTest::None, Keep::MainAndJournal, "", Pane::None, 2},
    {{"mnuWindowPantryNew"},
     "frmPantry",
     false,
     OpenTest::None,
     Keep::MainAndJournal,
     "",
     Pane::None,
     2},
    {{"mnuEditNewFood"},
     "frmPantry",
     false,
     OpenTest::None,
     Keep::MainAndJournal,
     "",
     Pane::None,
     2},
    {{"mnuRecordYourIntake"},
     "frmIntakeTrackerNavigator",
     true,
     OpenTest::Stop,
     Keep::Standard,
     ""},
    {{"mnuGoToRecipes"}, "frmRecipeTrackerNavigator", true, OpenTest::Stop, Keep::Standard, ""},
    {{"mnuGoToMedicalTracking"},
     "frmMedicalTrackerNavigator",
     true,
     OpenTest::Stop,
     Keep::Standard,
     ""},
    {{"mnuGoToProgress"}, "frmProgressTrackerNavigator", true, OpenTest::Stop, Keep::Standard, ""},
    {{"mnuGoToExerciseTracking"},
     "frmExerciseTrackerNavigator",
     true,
     OpenTest::Stop,
     Keep::WithoutJournal,
     ""},
    {{"mnuGoToProfiles"},
     "frmPersonalProfileNavigator",
     false,
     OpenTest::Stop,
     Keep::WithoutTransferWindow,
     ""},
});

// The table is built on first use, so a redraw can be registered at any time without regard to the
// order in which other globals are initialised.
std::map<std::string, std::function<void()>, std::less<>>& barLevelRedraws() {
    static std::map<std::string, std::function<void()>, std::less<>> table;
    return table;
}

// Turns a row's Keep value into the list of windows that survive the closing step. The two lists
// spelled out here include the target, so a copy of the tool's own screen that is already loaded
// is on the list too.
KeepList keepListOf(Keep keep, std::string_view target) {
    switch (keep) {
        case Keep::Standard:
            return standardKeepList(target);
        case Keep::Fresh:
            return freshKeepList();
        case Keep::MainAndJournal:
            return mainAndJournalKeepList();
        case Keep::WithoutJournal:
            return {"frmZLTMain", "frmProgress", target};
        case Keep::WithoutTransferWindow:
            return {"frmZLTMain", "frmDiary", target};
    }
    // Reached only if the value is none of the named ones; the list is then empty.
    return {};
}

void showProfileGuard() {
    ui::msgBox(
        "You must first open a personal profile before you can use any of the Larkwell's "
        "features.",
        ui::Buttons::OK, ui::Icon::None, "Open a Personal Profile!");
}

// Runs one row of kToolItems. The steps go from those that can refuse to those that change state:
// the guard, the test for a loaded screen and the closing step can each end the command, and none
// of those exits changes gScreenMode here.
void runToolItem(frmZLTMain& main, const ToolItem& tool) {
    // A user ID of 0 stands for no open profile. Rows without the guard go on regardless.
    if (tool.guard && shell::gUserID == 0) {
        showProfileGuard();
        return;
    }
    // This branch returns without closing other windows, setting the screen mode or running the
    // steps that follow showing. A Stop row therefore leaves the loaded screen's contents as they
    // were.
    if (tool.openTest != OpenTest::None && ui::forms().isLoaded(tool.screen)) {
        // The screen open already comes to the front, back from the
        // minimised state if it is.
        ui::Form& open = *ui::forms().find(tool.screen);
        open.restore();
        open.setFocus();
        if (tool.openTest == OpenTest::Panes) {
            setJournalPaneFlags(tool.pane);
            bringJournalPaneToFront(*ui::forms().find(tool.screen), tool.pane);
        }
        return;
    }
    // A false result ends the command before the mode and pane flags change, so the earlier mode
    // stays in force.
    if (!main.subCloseToolWindows(keepListOf(tool.keep, tool.screen))) {
        return;
    }
    // The mode and pane flags are set before the screen is shown, so code that runs as it loads
    // already sees the new values. mnuRecordViewIntake and mnuPlanMealorSnack open the same
    // frmFood and differ only here, with "FR" and "MP". An empty mode keeps the current one.
    if (!tool.mode.empty()) {
        shell::gScreenMode = std::string(tool.mode);
    }
    if (tool.pane != Pane::None) {
        setJournalPaneFlags(tool.pane);
    }
    ui::Form* screen = &shell::screens().show(tool.screen);
    // The flags alone were set above; raising the pane needs the screen itself, so it has to wait
    // until the screen has been shown.
    if (tool.pane != Pane::None) {
        bringJournalPaneToFront(*screen, tool.pane);
    }
    // The number is the index of the cmdFoodOption button to click, for example 1 for
    // mnuFavoriteFoods and 2 for mnuNewFoods. The default is -1 and not 0 because 0 also passes
    // this test as an index.
    if (tool.pantryList >= 0) {
        clickScreenButton(*screen, "cmdFoodOption", tool.pantryList);
    }
    if (tool.newRecipe) {
        clickScreenButton(*screen, "cmdNewRecipe");
    }
    if (tool.printRecipesNotice) {
        ui::msgBox(
            "Load the recipe you would like to print in the Recipe Tracker and then select "
            "File --> Print/Reports --> Selected Recipe to print the recipe.",
            ui::Buttons::OK, ui::Icon::None, "Print Recipe");
    }
}

// Flips the check mark and saves the new state, not the old one: an item that was checked becomes
// unchecked and "False" is written.
void toggleStartupSetting(ui::MenuItem& item, std::string_view section, std::string_view key) {
    const bool wasChecked = item.checked();
    item.setChecked(!wasChecked);
    shell::basIniFile::writeKey(section, key, wasChecked ? "False" : "True");
}

// Treats the two menu items as a pair in which exactly one is checked. Both must exist, as they
// are used here without a null test; bindMenuCommands has already looked them up through itemOf,
// which throws if one is missing.
void setBarLevel(ui::Form& form, bool fourBars) {
    form.menu("mnuMacroNutrients")->setChecked(fourBars);
    form.menu("mnuAllNutrients")->setChecked(!fourBars);
    // Set before the redraw below, so that the redraw can read the new level.
    shell::gBarMode = fourBars ? 1 : 2;
    // Only the redraw registered for the current screen mode runs. If there is none, or it is an
    // empty function, the step is skipped and the choice is still saved.
    auto found = barLevelRedraws().find(shell::gScreenMode);
    if (found != barLevelRedraws().end() && found->second) {
        found->second();
    }
    shell::basIniFile::writeKey("Bars", "Bars", fourBars ? "4" : "19");
}

// Every listed screen must be registered. For the routines, either all of them or at least one is
// enough, depending on anyRoutine. With two routines of which one is registered, the result is
// true with anyRoutine and false without it.
bool met(const Needs& needs) {
    for (auto screen : needs.screens) {
        if (!shell::screens().has(screen)) {
            return false;
        }
    }
    // An empty list has to be settled here: with anyRoutine set, the loop would otherwise leave
    // any at false and report a need that was never stated.
    if (needs.routines.empty()) {
        return true;
    }
    bool any = false;
    bool all = true;
    for (auto routine : needs.routines) {
        const bool has = mainRoutines().has(routine);
        any = any || has;
        all = all && has;
    }
    return needs.anyRoutine ? any : all;
}

// Goes down through submenus and disables only the items at the ends. A submenu's own entry stays
// enabled even if everything under it is disabled. Nothing is ever enabled again here, so
// registering a screen afterwards does not bring its item back.
void disableLeaves(ui::MenuItem& item) {
    if (item.hasItems()) {
        for (auto* child : item.items()) {
            disableLeaves(*child);
        }
        return;
    }
    // A separator has no command either, so without this test it would be disabled as an item that
    // cannot work.
    if (item.isSeparator()) {
        return;
    }
    // An item with a command but no canWork check counts as working and stays enabled.
    if (!item.onClick || (item.canWork && !item.canWork())) {
        item.setEnabled(false);
    }
}

}  // namespace

// A second registration for the same mode replaces the first. Passing an empty function switches
// the redraw off, since setBarLevel tests for that before calling.
void setBarLevelRedraw(std::string_view screenMode, std::function<void()> redraw) {
    barLevelRedraws()[std::string(screenMode)] = std::move(redraw);
}

const char* const kLongProfileGuardText =
    "You must first open a personal profile before you can use any of the Larkwell's "
    "features.  To open a Personal Profile, go to the File menu and select either New "
    "Personal Profile or Load/Open Personal Profile.  Select New if you have not yet "
    "created your Personal Profile.  Select Load/Open if you already have a Personal "
    "Profile.";

// Gives a reference and never null: a name or index that is not in the menu tree raises
// ItemNotFound, so a wrong table entry shows up while binding and not at the first click.
ui::MenuItem& itemOf(ui::Form& form, const ItemId& id) {
    auto* item = form.menu(id.name, id.index);
    if (item == nullptr) {
        throw basic::Error(basic::err::ItemNotFound,
                           "No menu item " + std::string(id.name) + " in the menu tree.");
    }
    return *item;
}

// Binding an item again replaces both its command and its check, so the last binding wins.
void bindCommand(ui::Form& form, const ItemId& id, std::function<void()> command, Needs needs) {
    auto& item = itemOf(form, id);
    item.onClick = std::move(command);
    // The needs are kept and tested each time canWork is called, not at binding, so screens and
    // routines may be registered later. The names are held as string views, so their text must
    // outlive the menu item; string literals do.
    item.canWork = [needs = std::move(needs)] { return met(needs); };
}

// Some commands keep references to the main window, so it must outlive them. An item missing from
// the menu tree throws part way through and leaves the later ones unbound.
void bindMenuCommands(frmZLTMain& main) {
    ui::Form& form = main;
    for (const auto& topic : kHelpTopics) {
        bindCommand(form, topic.item,
                    [id = topic.contextId] { shell::ContextIDs::subShowHelpContext(id); });
    }
    // The help file path is read at the click and not at binding, so a value set after the menu is
    // bound is the one used.
    bindCommand(form, {"mnuContents"}, [] {
        ui::host().showHelp({shell::gHelpFile.string(), ui::HelpCommand::Contents, 0});
    });
    bindCommand(form, {"mnuSearch"}, [] {
        ui::host().showHelp({shell::gHelpFile.string(), ui::HelpCommand::Search, 0});
    });
    bindCommand(form, {"mnuWhatsThisHelp"},
                [] { ui::enterWhatsThisMode(shell::gHelpFile.string()); });
    for (const auto& document : kDocuments) {
        // The command holds its own copy of the row, while the program folder is read and the full
        // path put together only at the click.
        bindCommand(form, document.item, [document] {
            shell::MessageBanner::subShowMessageBanner(
                (shell::gProgramFolder / "Textfiles" / document.file).string(),
                std::string(document.caption));
        });
    }
    for (const auto& notice : kNotices) {
        bindCommand(form, notice.item, [notice] {
            ui::msgBox(std::string(notice.text), ui::Buttons::OK, ui::Icon::None,
                       std::string(notice.title));
        });
    }
    for (const auto& entry : kScreenItems) {
        bindCommand(form, entry.item, [entry] { shell::screens().show(entry.screen, entry.mode); },
                    {{entry.screen}});
    }
    // The row's screen is also passed as the need, so a tool whose screen is not registered can be
    // disabled along with the plain screen items.
    for (const auto& tool : kToolItems) {
        bindCommand(form, tool.item, [&main, tool] { runToolItem(main, tool); }, {{tool.screen}});
    }
    // Both items open the same chooser. They state no needs, so their check always passes.
    for (auto name : {"mnuOpen", "mnuLoadPP"}) {
        bindCommand(form, {name}, [] { shell::frmGetProfile::showChooser(); });
    }
    // The command keeps a reference to the menu item whose check mark it flips, so the item must
    // stay in place for as long as the command can run.
    auto& showIntro = itemOf(form, {"mnuShowIntro"});
    bindCommand(form, {"mnuShowIntro"},
                [&showIntro] { toggleStartupSetting(showIntro, "Intro", "ShowIntro"); });
    auto& showMiniTour = itemOf(form, {"mnuShowMiniTour"});
    bindCommand(form, {"mnuShowMiniTour"},
                [&showMiniTour] { toggleStartupSetting(showMiniTour, "Mini", "ShowMiniDialog"); });
    bindCommand(form, {"mnuMacroNutrients"}, [&form] { setBarLevel(form, true); });
    bindCommand(form, {"mnuAllNutrients"}, [&form] { setBarLevel(form, false); });
    bindCommand(form, {"mnuExit"}, [&main] { main.mnuExit_Click(); });
    // These binders run after the tables, so if one of them binds an item already bound above, its
    // command takes over.
    bindProfileAndPlanCommands(main);
    bindDeleteCommands(main);
    bindLaterLogCommands(form);
    bindBackupCommand(form);
    bindPrintCommands(main);
    bindAdvancedFoodFind(form);
}

// Starts from the top-level menus and leaves the descent to disableLeaves. Run before binding, it
// would disable every item that has no command yet.
void disableItemsWithoutTargets(ui::Form& form) {
    for (auto* top : form.menus()) {
        disableLeaves(*top);
    }
}

}  // namespace tavora::mainwindow
