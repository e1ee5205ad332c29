// The meal-plan, Edit > Add, Edit > Recipe and web-account commands.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "mainwindow/profile_plan_commands.h"
#include "mainwindow/screen_menus.h"
#include "platform/basic/clock.h"
#include "platform/ui/control_array.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"

namespace tavora {
namespace {

using namespace mainwindow::planRoutines;
using mainwindow::ScreenMenus;

// Routines owned by other parts are replaced by recorders, so a test can check which ones a menu
// command runs, in what order and with what argument.
class PlanCommandsTest : public MainWindowTest {
  protected:
    // Registers the routines; each notes its name and argument.
    void registerRoutines(std::initializer_list<const char*> names) {
        // The lambda keeps the bare pointer and not a copy of the text, so the names must outlive
        // the registration, as constants do. It also keeps the fixture, whose list it fills.
        for (const char* name : names) {
            mainwindow::mainRoutines().add(name, [this, name](std::int32_t argument) {
                calls.push_back(std::string(name) + "(" + std::to_string(argument) + ")");
            });
        }
    }
    // Chooses an item as the user would on the screen that enables it.
    void choose(frmZLTMain& main, const char* name, ScreenMenus screen, int index = -1) {
        // The item's enabled state depends on the screen's menu set, so that is applied first. A
        // failed assertion leaves only this helper, and the test goes on. The index -1 stands for
        // an item that is not part of a menu array.
        mainwindow::subSetScreenMenus(main, screen);
        auto& item = *main.menu(name, index);
        ASSERT_TRUE(item.enabled()) << name;
        host.chooseMenu(item);
    }
    // Holds entries such as "MealPlan.subGetMealPlan(0)" in the order they ran; tests that loop
    // over cases clear it for each one.
    std::vector<std::string> calls;
};

TEST_F(PlanCommandsTest, NewMealPlanIsStoredTrimmedForTodayAndBecomesTheOpenPlan) {
    registerRoutines({kGetMealPlan, kCalcMealPlanBars, kRefreshRecorder});
    standIns.add({"frmOpenMealPlan"});
    auto& main = startSignedIn();
    // Fixes today for as long as this object lives, so the stored RecDate can be compared with a
    // known day.
    const basic::ClockOverride clock(basic::DateTime{basic::Date::fromYmd(2026, 3, 9), {}});
    struct Case {
        // No value means the user pressed Cancel, which is kept apart from a typed text that is
        // blank.
        std::optional<std::string> typed;
        const char* stored;  // nullptr: nothing is added
    };
    // "  Light Lunch  " must lose its outer spaces and keep the inner one. Three spaces trim to
    // nothing and so count as no name, just like Cancel. "Feast" comes last to show that the
    // refusals leave the command working.
    const Case cases[] = {{"  Light Lunch  ", "Light Lunch"},
                          {std::nullopt, nullptr},
                          {"   ", nullptr},
                          {"Feast", "Feast"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.value_or("Cancel"));
        calls.clear();
        // Shown again for each case, because a stored plan closes the list.
        shell::screens().show("frmOpenMealPlan");
        const auto before = shell::gProfilesDb.scalar("SELECT COUNT(*) FROM UserMealPlanIndex");
        // The answer is queued before the command runs, since the input box opens and is answered
        // inside the menu choice.
        host.expectInput(c.typed);
        choose(main, "mnuAddMealPlan", ScreenMenus::MealPlanner);
        host.verify();
        EXPECT_EQ(host.inputBoxes().back().prompt, "Enter a name for this Meal Plan");
        const auto after = shell::gProfilesDb.scalar("SELECT COUNT(*) FROM UserMealPlanIndex");
        if (c.stored == nullptr) {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(standIns.shown("frmOpenMealPlan")) << "no window changes";
            // What follows reads the stored row, and there is none in this case.
            continue;
        }
        EXPECT_EQ(after.toInteger(), before.toInteger() + 1);
        // Looks the row up by the shared plan number, so it is found only if the command also made
        // the new plan the current one.
        auto row = shell::gProfilesDb.openRecordset(
            "SELECT * FROM UserMealPlanIndex WHERE MealPlanNumber = ?", db::RecordsetType::Snapshot,
            {static_cast<int>(shell::gMealPlanNumber)});
        ASSERT_FALSE(row.eof()) << "the new plan is the open plan";
        EXPECT_EQ(row["MealPlanName"].toText(), c.stored);
        EXPECT_EQ(row["UserID"].toInteger(), shell::gUserID);
        EXPECT_EQ(row["RecDate"].toDate(), basic::Date::fromYmd(2026, 3, 9));
        // The order counts: the plan is fetched, then its bars are calculated, then the recorder
        // is refreshed.
        EXPECT_EQ(calls, (std::vector<std::string>{"MealPlan.subGetMealPlan(0)",
                                                   "MealPlan.subCalcMPBars(0)",
                                                   "frmFood.subRefreshRecorder(0)"}));
        EXPECT_FALSE(standIns.shown("frmOpenMealPlan")) << "the list is closed afterwards";
    }
}

// The meal-plan list as far as recording a plan uses it: its grid of plans.
class MealPlanGridStandIn : public ui::Form {
  public:
    // The handler uses controls declared further down, which works because members are initialised
    // before the constructor's body runs.
    MealPlanGridStandIn() : Form("frmOpenMealPlan", ui::FormKind::MdiChild) {
        onLoad = [this] {
            // The query runs at load and not at construction, so plans inserted before the list
            // opens appear in the grid. Refreshing comes last, once the source and the grid are
            // connected.
            datMealPlanIndex.setDatabase(&shell::gProfilesDb);
            datMealPlanIndex.setRecordSource(
                "SELECT MealPlanNumber, MealPlanName FROM UserMealPlanIndex ORDER BY "
                "MealPlanNumber");
            ssgMealPlans.setDataSource(&datMealPlanIndex);
            datMealPlanIndex.refresh();
        };
    }
    ui::DataControl& datMealPlanIndex = add<ui::DataControl>("datMealPlanIndex");
    ui::Grid& ssgMealPlans = add<ui::Grid>("ssgMealPlans");
};

// Chooses the command twice: first with the list closed, which only opens it, then with a row
// selected, which records the plan.
TEST_F(PlanCommandsTest, SelectedMealPlanIsRecordedIntoTheDay) {
    registerRoutines({kSpeedRecordMealPlan, kShowRecView, kGetTodays, kCalcBars, kRefreshRecorder});
    shell::screens().add("frmOpenMealPlan",
                         []() -> ui::Form& { return ui::forms().get<MealPlanGridStandIn>(); });
    auto& main = startSignedIn();
    // The list sorts by plan number, so plan 4 is row 0 and plan 7 is row 1.
    shell::gProfilesDb.execute(
        "INSERT INTO UserMealPlanIndex (MealPlanNumber, UserID, MealPlanName) VALUES (4, 1, "
        "'Breakfast'), (7, 1, 'Lunch')");

    choose(main, "mnuRecordMPToRecorder", ScreenMenus::MealPlanner);
    EXPECT_TRUE(calls.empty()) << "nothing is selected in the list it opened";
    auto& list = *ui::forms().find<MealPlanGridStandIn>();
    // Rows count from 0, so this picks 'Lunch', plan 7.
    list.ssgMealPlans.userSelectRow(1);
    choose(main, "mnuRecordMPToRecorder", ScreenMenus::MealPlanner);
    EXPECT_EQ(shell::gMealPlanNumber, 7);
    // Only the first routine gets the plan number as its argument; the others are called with 0.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "Module6.subSpeedRecordMealPlan(7)", "RecView.subShowRecView(0)",
                         "StandardLib.SubGetTodays2(0)", "StandardLib.subCalcBars2(0)",
                         "frmFood.subRefreshRecorder(0)"}));
    EXPECT_TRUE(ui::forms().isLoaded("frmFood")) << "the intake screen was opened";
}

TEST_F(PlanCommandsTest, NoteAndGoalOpenTheProgressCheckerOnTheirPane) {
    standIns.add({"frmJournal"});
    auto& main = startSignedIn();
    struct Case {
        const char* item;
        bool observations;
        bool goals;
    };
    for (const auto& c :
         {Case{"mnuAddNoteSymptom", true, false}, Case{"mnuAddGoal", false, true}}) {
        // Starting from the opposite values makes each command prove that it sets one flag and
        // clears the other.
        shell::gJournalPaneObservations = !c.observations;
        shell::gJournalPaneGoals = !c.goals;
        choose(main, c.item, ScreenMenus::ProgressNavigator);
        EXPECT_TRUE(standIns.shown("frmJournal")) << c.item;
        EXPECT_EQ(shell::gJournalPaneObservations, c.observations) << c.item;
        EXPECT_EQ(shell::gJournalPaneGoals, c.goals) << c.item;
    }
}

// The pantry as far as Edit > Recipe uses it: its list buttons.
class PantryListsStandIn : public ui::Form {
  public:
    // Has buttons 0 to 2 and notes the index of the one clicked, which shows the list that the
    // command picked.
    PantryListsStandIn() : Form("frmPantry", ui::FormKind::MdiChild) {
        for (int i = 0; i < 3; ++i) {
            cmdFoodOption.add(i);
        }
        cmdFoodOption.handle(&ui::Control::onClick, [this](int index) { chosenList = index; });
    }
    ui::ControlArray<ui::CommandButton>& cmdFoodOption =
        addArray<ui::CommandButton>("cmdFoodOption");
    // Starts at 0, so the 2 the test expects can come only from a click on the third button.
    int chosenList = 0;
};

TEST_F(PlanCommandsTest, EditRecipeOffersThePantryOfNewFoods) {
    shell::screens().add("frmPantry",
                         []() -> ui::Form& { return ui::forms().get<PantryListsStandIn>(); });
    standIns.add({"frmRecipe"});
    auto& main = startSignedIn();
    const std::string question =
        "You must edit recipes in the Pantry using the Edit New Food feature.  In the Pantry, "
        "select the recipe from the New Foods list and click on the Edit New Food button.  Would "
        "you like to go to the Pantry now?";
    // The recipe screen is open beforehand, so the answer's effect shows: No leaves it, Yes closes
    // it.
    shell::screens().show("frmRecipe");
    host.expectMessage(question, ui::Answer::No);
    choose(main, "mnuEditRecipe", ScreenMenus::RecipeBuilder);
    EXPECT_TRUE(standIns.shown("frmRecipe")) << "No changes nothing";
    EXPECT_FALSE(ui::forms().isLoaded("frmPantry"));

    // Opened only for the Yes round, as the one tool that must survive the closing of the others.
    // It is a local object, so the test unloads it before it goes out of scope.
    JournalStandIn journal;
    journal.show();
    host.expectMessage(question, ui::Answer::Yes);
    choose(main, "mnuEditRecipe", ScreenMenus::RecipeBuilder);
    EXPECT_FALSE(standIns.shown("frmRecipe")) << "the other tools close";
    EXPECT_TRUE(journal.isLoaded()) << "the journal stays";
    // An assertion, because the next line dereferences the form it finds.
    ASSERT_TRUE(ui::forms().isLoaded("frmPantry"));
    EXPECT_EQ(ui::forms().find<PantryListsStandIn>()->chosenList, 2);
    journal.unload();
}

TEST_F(PlanCommandsTest, DownloadDataNeedsTheProfileAndTheIntakeTracker) {
    registerRoutines({kDownloadData});
    auto& main = startSignedIn();
    const std::string question =
        "This will automatically get the online saved data of the profile that is currently "
        "loaded.  Is your personal profile currently loaded?";
    struct Case {
        ui::Answer answer;
        bool intakeOpen;
        const char* notice;  // nullptr: the download runs
    };
    // Each refused case breaks just one condition: a No with the intake screen open, then a Yes
    // with it closed. The last case meets both, and the routine runs.
    const Case cases[] = {
        {ui::Answer::No, true, "Load your personal profile first and then try this tool again."},
        {ui::Answer::Yes, false, "You must first open the Intake Tracker to use this tool."},
        {ui::Answer::Yes, true, nullptr},
    };
    for (const auto& c : cases) {
        calls.clear();
        // Sets the screen's state anew for each case, since the previous case may have left it
        // open or closed.
        if (c.intakeOpen) {
            shell::screens().show("frmFood");
        } else {
            standIns["frmFood"].unload();
        }
        host.expectMessage(question, c.answer);
        if (c.notice != nullptr) {
            host.expectMessage(c.notice);
        }
        // The intake menus are applied even when that screen is closed, so the item is enabled and
        // the command's own check has to refuse.
        choose(main, "mnuDownloadData", ScreenMenus::IntakeTracker);
        host.verify();
        EXPECT_EQ(calls.size(), c.notice == nullptr ? 1u : 0u);
    }
}

// These commands add nothing of their own that is checked here: one choice must give exactly one
// call, with argument 0.
TEST_F(PlanCommandsTest, CommandsOfOtherPartsRunTheirRegisteredRoutines) {
    registerRoutines(
        {kCopyIntakeToMealPlan, kAddExercise, kStartMedicalReading, kSignUp, kViewProperties});
    auto& main = startSignedIn();
    struct Case {
        const char* item;
        int index;
        ScreenMenus screen;
        const char* routine;
    };
    // Index 1 names a member of a menu array, and -1 an item that stands alone. Each row also
    // gives the screen whose menus enable the item.
    const Case cases[] = {
        {"mnuCopyIntakeToMealPlan", 1, ScreenMenus::IntakeTracker, kCopyIntakeToMealPlan},
        {"mnuAddNewExercise", -1, ScreenMenus::ExerciseRecorder, kAddExercise},
        {"mnuAddNewMedicalData", -1, ScreenMenus::MedicalTracker, kStartMedicalReading},
        {"mnuSignUp", -1, ScreenMenus::Start, kSignUp},
        {"mnuViewProperties", -1, ScreenMenus::Start, kViewProperties}};
    for (const auto& c : cases) {
        calls.clear();
        choose(main, c.item, c.screen, c.index);
        EXPECT_EQ(calls, (std::vector<std::string>{std::string(c.routine) + "(0)"})) << c.item;
    }
}

}  // namespace
}  // namespace tavora
