// The six navigators: their titles, help topics, layouts and tiles.
#include <array>

#include "mainwindow/navigator.h"

namespace tavora::mainwindow {

namespace {

using enum TileEnd;

// Builds the action of a help tile. The other fields keep their defaults, so the screen stays
// empty and Form_Load leaves the tile enabled. The topic must not be 0, which runAction takes to
// mean that there is no help topic.
constexpr TileAction help(int topic) {
    return TileAction{.helpTopic = topic};
}

// The first two tiles open the same screen, frmFood, and differ in the mode set beforehand, "FR"
// or "MP". The graph tile is marked showsItself, so runAction loads frmGraphPic without showing it
// again. The position of a tile in this list is its control index and decides its place in the
// window.
constexpr auto kIntakeTiles = std::to_array<TileDesign>({
    {"Record/View Your Intake",
     "Click here to record or view your intake for the day.",
     "NavRecordIntake.png",
     {.screen = "frmFood", .mode = "FR"},
     Closes},
    {"Plan a Meal or Snack",
     "Click here to plan a meal, snack or menu item for easy speed recording.",
     "NavPlanMeal.png",
     {.screen = "frmFood", .mode = "MP"},
     Closes},
    {"Compare Foods",
     "Click here to compare foods nutritionally.",
     "NavCompareFoods.png",
     {.screen = "frmFairCompare", .mode = "FC"},
     Closes},
    {"Graph Your Intake",
     "Click here to graph your intake.",
     "NavGraphIntake.png",
     {.screen = "frmGraphPic", .mode = "FR", .showsItself = true},
     Closes},
    {"Help on the Intake Tracker", "Click here for help on the Intake Tracker.", "NavHelp.png",
     help(2501), Stays},
});

// The three recipe tiles open frmRecipe in the same mode. Only the first goes further and presses
// cmdNewRecipe once the screen is up; after the other two the user carries on from the recipe
// screen.
constexpr auto kRecipeTiles = std::to_array<TileDesign>({
    {"Create New Recipe",
     "Click here to create a new recipe.",
     "NavNewRecipe.png",
     {.screen = "frmRecipe", .mode = "RR", .button = "cmdNewRecipe"},
     Closes},
    {"Edit, View or Delete Recipe",
     "Click here to edit, view or delete an existing recipe.",
     "NavEditRecipe.png",
     {.screen = "frmRecipe", .mode = "RR"},
     Closes},
    {"Print Recipe",
     "Click here to print a recipe.",
     "NavPrintRecipe.png",
     {.screen = "frmRecipe", .mode = "RR"},
     Closes},
    {"Help on the Recipe Tracker", "Click here for help on the Recipe Tracker.", "NavHelp.png",
     help(3501), Stays},
});

// No mode is given here, so gScreenMode keeps the value it had before the click. The first tile is
// the one place where the caption has a tip of its own; its background and icon show the shorter
// tip. The print tile leaves the navigator open behind the report screen.
constexpr auto kExerciseTiles = std::to_array<TileDesign>({
    {"Record/View/Edit/Delete Exercise",
     "Click here to record a new exercise or view old exercises.",
     "NavRecordExercise.png",
     {.screen = "frmExercise2"},
     Closes,
     "Click here to record, view, edit, or delete an exercise."},
    {"Print Exercise Report",
     "Click here to print an exercise report.",
     "NavPrintExercise.png",
     {.screen = "frmPrintExercises"},
     Stays},
    {"Help on  Exercise Tracker", "Click here for help on the Exercise Tracker.", "NavHelp.png",
     help(3001), Stays},
});

// The first three tiles have the same action and differ only in their texts and pictures, so
// frmMedCheck is not told which of them was clicked.
constexpr auto kMedicalTiles = std::to_array<TileDesign>({
    {"Enter Medical Statistics",
     "Click here to enter new values for a medical statistic.",
     "NavEnterMedical.png",
     {.screen = "frmMedCheck"},
     Closes},
    {"View/Edit Medical Statistics",
     "Click here to view or edit medical statistics.",
     "NavEditMedical.png",
     {.screen = "frmMedCheck"},
     Closes},
    {"Graph Medical Statistics",
     "Click here to graph medical statistics.",
     "NavGraphMedical.png",
     {.screen = "frmMedCheck"},
     Closes},
    {"Help on the Medical Tracker", "Click here for help on the Medical Tracker.", "NavHelp.png",
     help(4001), Stays},
});

// The first three tiles open frmJournal and choose its pane: runAction sets the pane flags before
// the screen is shown and brings the pane to the front afterwards. The summary tile has no screen
// and only shows a message, so it works whichever screens are registered. It and the journal tile
// leave the navigator open and set the cursor back to the default.
constexpr auto kProgressTiles = std::to_array<TileDesign>({
    {"Observations && Symptoms",
     "Click here to record observations and symptoms.",
     "NavObservations.png",
     {.screen = "frmJournal", .pane = JournalPane::Observations},
     Closes},
    {"Goal Setting, Planning",
     "Click here for goal setting and planning.",
     "NavGoals.png",
     {.screen = "frmJournal", .pane = JournalPane::Goals},
     Closes},
    {"Diet Analysis",
     "Click here for diet analysis.",
     "NavDietAnalysis.png",
     {.screen = "frmJournal", .pane = JournalPane::DietTips},
     Closes},
    {"Graph Results",
     "Click here to graph your progress results.",
     "NavGraphResults.png",
     {.screen = "frmGraphPic"},
     Closes},
    {"Summary Reports",
     "Click here for summary reports.",
     "NavSummaryReports.png",
     {.noticeTitle = "Summary Reports",
      .noticeText = "There are many types of summary reports in the Larkwell.  To use a "
                    "Nutrition, Exercise, Medical, Profile or Graphic summary report, go to the "
                    "File menu and select the Print/Reports option."},
     StaysCursorReset},
    {"Journal/Notes",
     "Click here to write a journal/note.",
     "NavJournal.png",
     {.screen = "frmDiary"},
     StaysCursorReset},
    {"View Progress Entries",
     "Clickl here to view your progress entries.",
     "NavViewEntries.png",
     {.screen = "frmViewJournal"},
     Closes},
    {"Help on the Progress Tracker", "Click here for help on the progress tracker.", "NavHelp.png",
     help(5001), Stays},
});

// Every tile here leaves the navigator open, so several profile tasks can be done in turn. The
// edit tile is the only one that asks for a modal screen.
constexpr auto kProfileTiles = std::to_array<TileDesign>({
    {"Load Personal Profile",
     "Select this option to load a different personal profile.",
     "NavLoadProfile.png",
     {.screen = "frmGetProfile"},
     Stays},
    {"View/Edit Personal Profile",
     "Click here to view or edit an existing personal profile.",
     "NavEditProfile.png",
     {.screen = "frmEPSelect", .show = ui::ShowMode::Modal},
     Stays},
    {"Create New Personal Profile",
     "Click here to create a new personal profile.",
     "NavNewProfile.png",
     {.screen = "frmNewProfile"},
     Stays},
    {"Delete Personal Profile",
     "Click here to delete an existing personal profile.",
     "NavDeleteProfile.png",
     {.screen = "frmDeleteProfile"},
     Stays},
    {"Help on Personal Profiles", "Click here for help on the personal profiles.", "NavHelp.png",
     help(1505), Stays},
});

// Three columns: at a width of 9540 a column is 3180, so the first row stands at 700, 3880 and
// 7060 and its last tile ends at 9060. Tiles 3 and 4 start again at 700 in the second row. The
// help topic, 2501, is the one the help tile opens; here it serves as the What's This topic of
// each tile part.
const NavigatorDesign kIntake{"frmIntakeTrackerNavigator",
                              "Intake Tracker Navigator",
                              "Intake Tracking",
                              true,
                              2501,
                              3,
                              700,
                              3,
                              true,
                              NavigatorMenus::CompareOff,
                              kIntakeTiles};
// Four tiles in two rows of two. The divisor of 2.5 makes the columns wider than a divisor of 3
// would: 3816 at a width of 9540, with tiles at 700 and 4516.
const NavigatorDesign kRecipe{"frmRecipeTrackerNavigator",
                              "Recipe Tracker Navigator",
                              "Recipe Tracking",
                              true,
                              3501,
                              2.5,
                              700,
                              2,
                              true,
                              NavigatorMenus::CompareOff,
                              kRecipeTiles};
// There are just three tiles and firstRowTiles is 3, so the second row stays empty.
const NavigatorDesign kExercise{"frmExerciseTrackerNavigator",
                                "Exercise Tracker Navigator",
                                "Exercise Tracking",
                                true,
                                3001,
                                3,
                                700,
                                3,
                                true,
                                NavigatorMenus::CompareOff,
                                kExerciseTiles};
// Laid out like kRecipe, two tiles above two.
const NavigatorDesign kMedical{"frmMedicalTrackerNavigator",
                               "Medical Tracker Navigator",
                               "Medical Tracking",
                               true,
                               4001,
                               2.5,
                               700,
                               2,
                               true,
                               NavigatorMenus::CompareOff,
                               kMedicalTiles};
// Eight tiles need four columns, so the left edge moves in to 300: at a width of 9540 a column is
// 2385, and the fourth tile runs from 7455 to 9455. With the 700 of the other designs it would end
// at 9855, beyond the window. A tile added to the list would go to a fifth column of the second
// row.
const NavigatorDesign kProgress{"frmProgressTrackerNavigator",
                                "Progress Tracker Navigator",
                                "Progress Tracking",
                                false,
                                5001,
                                4,
                                300,
                                4,
                                true,
                                NavigatorMenus::ProgressColumn,
                                kProgressTiles};
// Not guarded, unlike the other five: its tiles are the way to load or create a profile, so they
// have to work while gUserID is still 0.
const NavigatorDesign kProfile{"frmPersonalProfileNavigator",
                               "Personal Profile Navigator",
                               "Personal Profiles",
                               true,
                               1505,
                               3,
                               700,
                               3,
                               false,
                               NavigatorMenus::ProfilesColumn,
                               kProfileTiles};

}  // namespace

// Each class only picks its design. The designs are constants with static storage, which suits the
// reference that Navigator keeps to them.
frmIntakeTrackerNavigator::frmIntakeTrackerNavigator() : Navigator(kIntake) {}
frmRecipeTrackerNavigator::frmRecipeTrackerNavigator() : Navigator(kRecipe) {}
frmExerciseTrackerNavigator::frmExerciseTrackerNavigator() : Navigator(kExercise) {}
frmMedicalTrackerNavigator::frmMedicalTrackerNavigator() : Navigator(kMedical) {}
frmProgressTrackerNavigator::frmProgressTrackerNavigator() : Navigator(kProgress) {}
frmPersonalProfileNavigator::frmPersonalProfileNavigator() : Navigator(kProfile) {}

}  // namespace tavora::mainwindow
