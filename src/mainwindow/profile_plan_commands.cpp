/*
 * Carries out the meal-plan, recipe, journal, food-comparison and web-account commands of the main
 * menu. The longer handlers first check or ask for what they need and return early without it.
 * They then set shared state such as shell::gMealPlanNumber or shell::gScreenMode, and only
 * afterwards open screens or run routines by name, so that the state is in place when those start.
 * bindProfileAndPlanCommands connects the handlers to their menu items and names the screens and
 * routines they rely on.
 */
#include "mainwindow/profile_plan_commands.h"

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/tool_steps.h"
#include "platform/basic/clock.h"
#include "platform/basic/text.h"
#include "platform/ui/forms.h"
#include "platform/ui/grid.h"
#include "platform/ui/host.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora::mainwindow {

namespace {

using namespace planRoutines;

void runPlanRoutine(const char* routine, std::int32_t argument = 0) {
    mainRoutines().run(routine, argument);
}

// Uses find(), so a screen that is not open is left alone rather than loaded just to be closed.
void unloadIfOpen(std::string_view screen) {
    if (auto* form = ui::forms().find(screen)) {
        form->unload();
    }
}

// Edit > Add > Meal Plan: a new plan of the current profile, dated today,
// becomes the open plan.
void mnuAddMealPlan_Click() {
    // A cancelled box gives no value and is treated like an empty name. Blanks alone trim to
    // nothing, so no row is written; "  Low salt " would be stored as "Low salt".
    const auto typed = ui::inputBox("Enter a name for this Meal Plan");
    shell::gMealPlanName = typed.value_or("");
    const std::string name = basic::trim(shell::gMealPlanName);
    if (name.empty()) {
        return;
    }
    // The values are bound to the placeholders, so an apostrophe in the name needs no escaping.
    shell::gProfilesDb.execute(
        "INSERT INTO UserMealPlanIndex (MealPlanName, RecDate, UserID) VALUES (?, ?, ?)",
        {name, basic::today(), static_cast<int>(shell::gUserID)});
    // Has to be read before any other insert on this database. The routines below get no plan
    // number as an argument, so the new one must be in the shared state first.
    shell::gMealPlanNumber = static_cast<std::int32_t>(shell::gProfilesDb.lastInsertRowId());
    runPlanRoutine(kGetMealPlan);
    runPlanRoutine(kCalcMealPlanBars);
    runPlanRoutine(kRefreshRecorder);
    unloadIfOpen("frmOpenMealPlan");
}

// Tools > Record Selected Meal Plan to Intake Recorder.
void mnuRecordMPToRecorder_Click() {
    // The list is loaded if necessary to reach its grid; with nothing selected there, the command
    // ends without a message.
    auto& list = shell::screens().load("frmOpenMealPlan");
    auto* grid = dynamic_cast<ui::Grid*>(list.control("ssgMealPlans"));
    if (grid == nullptr || grid->selBookmarks().empty()) {
        return;
    }
    // Only the first selected plan counts, and a negative row ends the command before any field is
    // read.
    const int row = grid->rowOf(grid->selBookmarks().front());
    if (row < 0) {
        return;
    }
    shell::gMealPlanNumber =
        static_cast<std::int32_t>(grid->rowField(row, "MealPlanNumber").toInteger());
    // Number 0 stands for no plan: nothing is recorded, but the recorder is still loaded and
    // refreshed below.
    if (shell::gMealPlanNumber != 0) {
        runPlanRoutine(kSpeedRecordMealPlan, shell::gMealPlanNumber);
    }
    shell::screens().load("frmFood");
    runPlanRoutine(kShowRecView);
    runPlanRoutine(kGetTodays);
    runPlanRoutine(kCalcBars);
    runPlanRoutine(kRefreshRecorder);
}

void mnuAddNewRecipe_Click() {
    if (!ui::forms().isLoaded("frmRecipe")) {
        // Set before the screen is shown, so the mode is in place while it loads; a recipe screen
        // that is already open leaves the mode unchanged.
        shell::gScreenMode = "RR";
        shell::screens().show("frmRecipe");
    }
    // The form is loaded on both paths by now, so the result of find() can be dereferenced.
    clickScreenButton(*ui::forms().find("frmRecipe"), "cmdNewRecipe");
}

void openJournalPane(JournalPane pane) {
    // The flags come before show() so that a journal opening now already finds them; raising the
    // pane needs the form and comes last.
    setJournalPaneFlags(pane);
    auto& journal = shell::screens().show("frmJournal");
    bringJournalPaneToFront(journal, pane);
}

void mnuEditRecipe_Click(frmZLTMain& main) {
    if (ui::msgBox("You must edit recipes in the Pantry using the Edit New Food feature.  In the "
                   "Pantry, select the recipe from the New Foods list and click on the Edit New "
                   "Food button.  Would you like to go to the Pantry now?",
                   ui::Buttons::YesNo, ui::Icon::None, "Edit Recipe") != ui::Answer::Yes) {
        return;
    }
    // When the tool windows are not all closed as asked, the command stops and the Pantry is not
    // opened.
    if (!main.subCloseToolWindows(mainAndJournalKeepList())) {
        return;
    }
    auto& pantry = shell::screens().show("frmPantry");
    clickScreenButton(pantry, "cmdFoodOption", 2);
}

void mnuDownloadData_Click() {
    if (ui::msgBox("This will automatically get the online saved data of the profile that is "
                   "currently loaded.  Is your personal profile currently loaded?",
                   ui::Buttons::YesNo, ui::Icon::None, "Correct Profile?") != ui::Answer::Yes) {
        ui::msgBox("Load your personal profile first and then try this tool again.",
                   ui::Buttons::OK, ui::Icon::None, "Load Your Personal Profile");
        return;
    }
    // The tracker is not opened on the user's behalf; the download runs only when it is already
    // loaded.
    if (!ui::forms().isLoaded("frmFood")) {
        ui::msgBox("You must first open the Intake Tracker to use this tool.", ui::Buttons::OK,
                   ui::Icon::None, "Open Intake Tracker First");
        return;
    }
    runPlanRoutine(kDownloadData);
}

}  // namespace

void bindProfileAndPlanCommands(frmZLTMain& main) {
    bindCommand(main, {"mnuAddMealPlan"}, mnuAddMealPlan_Click,
                {{}, {kGetMealPlan, kCalcMealPlanBars, kRefreshRecorder}});
    bindCommand(main, {"mnuCopyIntakeToMealPlan", 1}, [] { runPlanRoutine(kCopyIntakeToMealPlan); },
                {{}, {kCopyIntakeToMealPlan}});
    bindCommand(main, {"mnuRecordMPToRecorder"}, mnuRecordMPToRecorder_Click,
                {{"frmOpenMealPlan", "frmFood"},
                 {kSpeedRecordMealPlan, kShowRecView, kGetTodays, kCalcBars, kRefreshRecorder}});
    bindCommand(main, {"mnuAddNewRecipe"}, mnuAddNewRecipe_Click, {{"frmRecipe"}});
    bindCommand(main, {"mnuAddNewExercise"}, [] { runPlanRoutine(kAddExercise); }, {{}, {kAddExercise}});
    bindCommand(main, {"mnuAddNewMedicalData"}, [] { runPlanRoutine(kStartMedicalReading); },
                {{}, {kStartMedicalReading}});
    bindCommand(main, {"mnuAddNoteSymptom"}, [] { openJournalPane(JournalPane::Observations); },
                {{"frmJournal"}});
    bindCommand(main, {"mnuAddGoal"}, [] { openJournalPane(JournalPane::Goals); },
                {{"frmJournal"}});
    // The handler keeps a reference to the main window, which must therefore outlive the binding.
    bindCommand(main, {"mnuEditRecipe"}, [&main] { mnuEditRecipe_Click(main); }, {{"frmPantry"}});
    bindCommand(main, {"mnuCompareFoods"},
                [] {
                    shell::gScreenMode = "FC";
                    shell::screens().show("frmFairCompare");
                },
                {{"frmFairCompare"}});
    bindCommand(main, {"mnuSignUp"}, [] { runPlanRoutine(kSignUp); }, {{}, {kSignUp}});
    bindCommand(main, {"mnuViewProperties"}, [] { runPlanRoutine(kViewProperties); }, {{}, {kViewProperties}});
    bindCommand(main, {"mnuDownloadData"}, mnuDownloadData_Click, {{}, {kDownloadData}});
}

}  // namespace tavora::mainwindow
