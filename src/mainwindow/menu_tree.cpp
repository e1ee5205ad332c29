/*
 * Holds the main window's menu as one constant table and turns it into live menu items on a form.
 * buildMenuTree makes three passes over three tables: it adds the rows of kMenuTree in order, then
 * applies the enabled and visible flags of kDesignExceptions, then sets the check marks of
 * kDesignChecked. The later passes look items up by name, so they can run only after the rows are
 * in place. Names tie the tables together: a row finds its parent by name, and the two small
 * tables find their items the same way.
 */
#include "mainwindow/menu_tree.h"

#include <array>
#include <string>

#include "platform/ui/form.h"

namespace tavora::mainwindow {

namespace {

// A parent's row must stand before the rows that name it, because buildMenuTree looks the parent
// up at the moment it adds the child: mnuTools comes before mnuAnalyze, which comes before
// mnuAnalyzeGraphed, which comes before mnuMedStats. A name may repeat only with a different
// index, as mnuCoolTool does with 3 and 10 and mnuPlanMealorSnack with 0 and 1. Indexes need not
// start at 0 or be consecutive. The separator rows, captioned "-", have names of their own, so
// that one can be addressed like any other item, as mnuShowIntroSep is.
constexpr std::array kMenuTree = std::to_array<MenuRow>({
    // File
    {"", "mnuFile", -1, "&File"},
    {"mnuFile", "mnuNew", -1, "&New Personal Profile..."},
    {"mnuFile", "mnuOpen", -1, "&Load/Open Personal Profile..."},
    {"mnuFile", "mnuViewEditPP", -1, "&View/Edit Personal Profile..."},
    {"mnuFile", "mnuDeletePP", -1, "&Delete Personal Profile"},
    {"mnuFile", "mnuFileSep1", -1, "-"},
    {"mnuFile", "mnuReports", -1, "Print/&Reports"},
    {"mnuReports", "mnuNutritionSummary", -1, "Nutrition Summary/Daily Intake"},
    {"mnuReports", "mnuPrintMP", -1, "Selected Meal Plan"},
    {"mnuReports", "mnuPrintRecipe", -1, "Selected Recipe"},
    {"mnuReports", "mnuPrintFairCompareBars", -1, "Selected Food Comparison"},
    {"mnuReports", "mnuPrintRegisterPrintQueue", -1, "Shopping List"},
    {"mnuReports", "mnuPrintFavoritesRegister", -1, "Favorite Foods Travel List"},
    {"mnuReports", "mnuPrintExerciseRecorder", -1, "Exercise Summary"},
    {"mnuReports", "mnuMedicalStatistics", -1, "Medical Statistics"},
    {"mnuReports", "mnuProgressCheckerReport", -1, "Progress Entries Report"},
    {"mnuReports", "mnuPrintProfile", -1, "Personal Profile Settings"},
    {"mnuReports", "mnuNutritionFactsLabel", -1, "Nutrition Facts Label"},
    {"mnuReports", "mnuPrintLaterLog", -1, "Later Log"},
    {"mnuFile", "mnuPrintGraph", -1, "Print Progress Graph"},
    {"mnuFile", "mnuPrintDiary", -1, "Print Journal/Notes"},
    {"mnuFile", "mnuPrintSetup", -1, "Print Set&up..."},
    {"mnuFile", "mnuFileSep2", -1, "-"},
    {"mnuFile", "mnuBackupDataFiles", -1, "&Backup Data Files"},
    {"mnuFile", "mnuRestoreDataFiles", -1, "&Restore Data Files"},
    {"mnuFile", "mnuFileSep3", -1, "-"},
    {"mnuFile", "mnuExit", -1, "E&xit"},
    // Edit
    {"", "mnuEditMenu", -1, "&Edit"},
    {"mnuEditMenu", "mnuAdd", -1, "Add"},
    {"mnuAdd", "mnuAddFood", -1, "New Food"},
    {"mnuAdd", "mnuAddMealPlan", -1, "Meal Plan"},
    {"mnuAdd", "mnuAddNewRecipe", -1, "New Recipe"},
    {"mnuAdd", "mnuAddToShoppingList", -1, "Food(s) to Shopping List"},
    {"mnuAdd", "mnuAddNewExercise", -1, "New Exercise"},
    {"mnuAdd", "mnuAddNewMedicalData", -1, "New Medical Data"},
    {"mnuAdd", "mnuAddNoteSymptom", -1, "Note/Observation/Symptom"},
    {"mnuAdd", "mnuAddGoal", -1, "Goal"},
    {"mnuAdd", "mnuNewPersonalProfile", -1, "New Personal Profile"},
    {"mnuEditMenu", "mnuEditDrop", -1, "Edit"},
    {"mnuEditDrop", "mnuEditNewFood", -1, "New Food"},
    {"mnuEditDrop", "mnuEditMealPlan", -1, "Meal Plan"},
    {"mnuEditDrop", "mnuEditRecipe", -1, "Recipe"},
    {"mnuEditDrop", "mnuEditShoppingList", -1, "Shopping List"},
    {"mnuEditDrop", "mnuEditExercise", -1, "Exercise"},
    {"mnuEditDrop", "mnuEditMedInfo", -1, "Medical Information"},
    {"mnuEditDrop", "mnuFileEditProfile", -1, "Personal Profile Settings"},
    {"mnuEditMenu", "mnuDelete", -1, "Delete"},
    {"mnuDelete", "mnuDeleteSelectedFoodItem", -1, "Selected Food"},
    {"mnuDelete", "mnuDeleteSelectedMealPlan", -1, "Selected Meal Plan"},
    {"mnuDelete", "mnuDeleteSelectedRecipe", -1, "Selected Recipe"},
    {"mnuDelete", "mnuDeleteSelectedExercise", -1, "Selected Exercise"},
    {"mnuDelete", "mnuDeleteMedicalData", -1, "Selected Medical Data"},
    {"mnuDelete", "mnuDeleteProfileFile", -1, "Personal Profile"},
    // View
    {"", "mnuView", -1, "&View"},
    {"mnuView", "mnuMacroNutrients", -1, "&4 Bar Weight Management Mode"},
    {"mnuView", "mnuAllNutrients", -1, "&19 Bar Nutrition Management Mode"},
    {"mnuView", "mnuViewSep1", -1, "-"},
    {"mnuView", "mnuMealPlan", -1, "Current Meal Plan"},
    {"mnuView", "mnuViewCurrentRecipe", -1, "Current Recipe"},
    {"mnuView", "mnuShoppingList", 1, "Shopping List"},
    {"mnuView", "mnuViewPantry", -1, "Pantry, Main Foods List"},
    {"mnuView", "mnuFavoriteFoods", -1, "Pantry, Personal Favorite Foods List"},
    {"mnuView", "mnuNewFoods", -1, "Pantry, New Foods List"},
    {"mnuView", "mnuViewSep2", -1, "-"},
    {"mnuView", "mnuAcceptableGI", -1, "Glycemically Acceptable Foods List"},
    {"mnuView", "mnuUnacceptableGI", -1, "Glycemically Unacceptable Foods List"},
    {"mnuView", "mnuLowGIRecovery", -1, "Low Glycemic Recovery List"},
    {"mnuView", "mnuStartGI", -1, "How to Start Your Diet Program"},
    {"mnuView", "mnuAboutGI", -1, "About Glycemic Ratings"},
    {"mnuView", "mnuLowGlycemicMealPlans", -1, "Low Glycemic Meal Plans"},
    {"mnuView", "mnuLowGlycemicRecipes", -1, "Low Glycemic Recipes"},
    {"mnuView", "mnuBenefitsGI", -1, "Benefits of a Low Glycemic Diet"},
    {"mnuView", "mnuGISugars", -1, "Good Sugar vs. Bad Sugar"},
    {"mnuView", "mnuAlcoholDietingSuccess", -1, "Alcohol and Dieting Success"},
    {"mnuView", "mnuFreeFoods", 1, "Free Foods No-Record List"},
    {"mnuView", "mnuPortionInformation", -1, "Pantry Portion Information"},
    {"mnuView", "mnuAbbrHelp", -1, "Pantry Abbreviations"},
    {"mnuView", "mnuQuorlinInfo", -1, "Quorlin Information"},
    {"mnuQuorlinInfo", "mnuShowBarKey", -1, "Quorlin Bar Reference"},
    {"mnuQuorlinInfo", "mnu4BarQuorlin", -1, "Basic 4 Bar Quorlin"},
    {"mnuQuorlinInfo", "mnu19BarQuorlin", -1, "Advanced 19 Bar Quorlin"},
    {"mnuQuorlinInfo", "mnuGraphPowerQuorlin", -1, "Graphic Power of Quorlin"},
    {"mnuQuorlinInfo", "mnuQuorlinExchange", -1, "Quorlin Exchange Diet Conversions"},
    {"mnuQuorlinInfo", "mnuQuorlinDietTips", -1, "Quorlin Dieting Tips"},
    {"mnuQuorlinInfo", "mnuQuorlinProfessionals", -1, "Quorlin for Health Professionals"},
    {"mnuView", "mnuVNQ", -1, "Veldane"},
    // Tools
    {"", "mnuTools", -1, "&Tools"},
    {"mnuTools", "mnuCompareFoods", -1, "Compare Foods Nutritionally"},
    {"mnuTools", "mnuCopyIntakeToMealPlan", 1, "Make Day's Intake into Instant Meal Plan"},
    {"mnuTools", "mnuRecordMPToRecorder", -1, "Record Selected Meal Plan to Intake Recorder"},
    {"mnuTools", "mnuRecordByNumber", 1, "Record Intake by Food #"},
    {"mnuTools", "mnuShoppingList1", -1, "Shopping List"},
    {"mnuTools", "mnuPrintALaterLog", -1, "&Later Log"},
    {"mnuTools", "mnuToolsSep1", -1, "-"},
    {"mnuTools", "mnuAnalyze", -1, "Analyze and Adjust Results"},
    {"mnuAnalyze", "mnuDailyIntakeReport", -1, "Any Daily Intake Report"},
    {"mnuAnalyze", "mnuNutSumReport", -1, "Nutrition Summary Report"},
    {"mnuAnalyze", "mnuExSum", -1, "Exercise Summary"},
    {"mnuAnalyze", "mnuMedStat", -1, "Medical Statistics"},
    {"mnuAnalyze", "mnuAnalyzeGraphed", -1, "Analyze Graphed Results"},
    {"mnuAnalyzeGraphed", "mnuNutritionStats", -1, "Individual Nutritient Statistics"},
    {"mnuAnalyzeGraphed", "mnuExerciseStats", -1, "Exercise Statistics"},
    {"mnuAnalyzeGraphed", "mnuMedStats", -1, "Medical Statistics"},
    {"mnuAnalyzeGraphed", "mnuPersonalProfileStatistics", -1, "Personal Profile Statistics"},
    {"mnuAnalyze", "mnuObservations", -1, "Analyze Observations/Symptoms"},
    {"mnuAnalyze", "mnuGoalsRewards", -1, "Analyze/Adjust Goals"},
    {"mnuAnalyze", "mnuDPAnaly", -1, "Ziza Zorad Tip Analysis"},
    {"mnuAnalyze", "mnuAdjustDiet", -1, "Adjust Diet"},
    {"mnuAnalyze", "mnuNutritionAnalysis", -1, "Nutrition Analysis"},
    {"mnuTools", "mnuExchangeDietConversions", -1, "Exchange Diet Conversions"},
    {"mnuTools", "mnuMetricConversionAid", -1, "Metric and Other Conversion Aid"},
    {"mnuTools", "mnuCoolTool", 3, "&Measurement Conversion Aid"},
    {"mnuTools", "mnuCoolTool", 10, "&Portion Guestimator"},
    {"mnuTools", "mnuMakeExerPlan", -1, "Make Exercise Plan"},
    {"mnuTools", "mnuToolsSep2", -1, "-"},
    {"mnuTools", "mnuInternetTools", -1, "&Internet Tools"},
    {"mnuInternetTools", "mnuSignUp", -1, "Sign Up"},
    {"mnuInternetTools", "mnuViewProperties", -1, "View Properties"},
    {"mnuInternetTools", "mnuDownloadData", -1, "Download Data"},
    // Window
    {"", "mnuWindow", -1, "&Window"},
    {"mnuWindow", "mnuWindowProfiles", -1, "Personal Profiles"},
    {"mnuWindowProfiles", "mnuGoToProfiles", -1, "Personal Profiles Navigator"},
    {"mnuWindowProfiles", "mnuNewPP", -1, "Create New Personal Profile"},
    {"mnuWindowProfiles", "mnuLoadPP", -1, "Load Personal Profile"},
    {"mnuWindowProfiles", "mnuViewEditPProf", -1, "View/Edit Personal Profile"},
    {"mnuWindowProfiles", "mnuPrintProfileSettings", -1, "Print Personal Profile Settings"},
    {"mnuWindowProfiles", "mnuHelpPP", -1, "Help on Personal Profiles"},
    {"mnuWindow", "mnuWindowIntake", -1, "Intake Tracking"},
    {"mnuWindowIntake", "mnuRecordYourIntake", -1, "Intake Tracker Navigator"},
    {"mnuWindowIntake", "mnuRecordViewIntake", -1, "Record/View Your Intake"},
    {"mnuWindowIntake", "mnuGraphIntake", -1, "Graph Your Intake"},
    {"mnuWindowIntake", "mnuHelpIntake", -1, "Help on Intake Tracker"},
    {"mnuWindow", "mnuWindowMealPlanner", -1, "Meal/Snack Planner"},
    {"mnuWindowMealPlanner", "mnuPlanMealorSnack", 0, "Create a New Meal Plan"},
    {"mnuWindowMealPlanner", "mnuPlanMealorSnack", 1, "Edit/View/Delete Meal Plan"},
    {"mnuWindowMealPlanner", "mnuHelponMP", -1, "Help on the Meal Planner"},
    {"mnuWindow", "mnuWindowRecipes", -1, "Recipe Tracking"},
    {"mnuWindowRecipes", "mnuGoToRecipes", -1, "Recipe Tracker Navigator"},
    {"mnuWindowRecipes", "mnuCreateNewRecipe", -1, "Create New Recipe"},
    {"mnuWindowRecipes", "mnuEditViewRecipes", -1, "Edit/View/Delete Recipe"},
    {"mnuWindowRecipes", "mnuPrintRecipes", -1, "Print Recipes"},
    {"mnuWindowRecipes", "mnuHelpRecipes", -1, "Help on Recipe Tracker"},
    {"mnuWindow", "mnuWindowCompare", -1, "Compare Foods"},
    {"mnuWindowCompare", "mnuCompareFoodsFairly", -1, "Compare Foods"},
    {"mnuWindowCompare", "mnuHelpCompare", -1, "Help on Comparing Foods"},
    {"mnuWindow", "mnuWindowPantry", -1, "Pantry"},
    {"mnuWindowPantry", "mnuWindowPantryMain", -1, "Pantry, Main Foods List"},
    {"mnuWindowPantry", "mnuWindowPantryFavorites", -1, "Pantry, Favorite Foods List"},
    {"mnuWindowPantry", "mnuWindowPantryNew", -1, "Pantry, New Foods List"},
    {"mnuWindowPantry", "mnuPantryHelp", -1, "Pantry Help"},
    {"mnuWindow", "mnuWindowExercise", -1, "Exercise Tracking"},
    {"mnuWindowExercise", "mnuGoToExerciseTracking", -1, "Exercise Tracker Navigator"},
    {"mnuWindowExercise", "mnuRecordExercises", -1, "Record/View/Edit/Delete Exercises"},
    {"mnuWindowExercise", "mnuPrintExercises", -1, "Print Exercises"},
    {"mnuWindowExercise", "mnuEditExercises", -1, "Edit/Delete Exercises"},
    {"mnuWindowExercise", "mnuHelpExercise", -1, "Help on Exercise Tracker"},
    {"mnuWindow", "mnuWindowMedical", -1, "Medical Tracking"},
    {"mnuWindowMedical", "mnuGoToMedicalTracking", -1, "Medical Tracker Navigator"},
    {"mnuWindowMedical", "mnuEnterMedStats", -1, "Enter Medical Statistics"},
    {"mnuWindowMedical", "mnuEditMedStats", -1, "View/Edit Medical Statistics"},
    {"mnuWindowMedical", "mnuGraphMedStats", -1, "Graph Medical Statistics"},
    {"mnuWindowMedical", "mnuHelpMedical", -1, "Help on Medical Tracking"},
    {"mnuWindow", "mnuWindowProgress", -1, "Progress Tracking"},
    {"mnuWindowProgress", "mnuGoToProgress", -1, "Progress Tracker Navigator"},
    {"mnuWindowProgress", "mnuObsSymptoms", -1, "Observations && Symptoms"},
    {"mnuWindowProgress", "mnuGoalPlanSet", -1, "Goal Planning && Setting"},
    {"mnuWindowProgress", "mnuDietAnalysis", -1, "Diet Analysis"},
    {"mnuWindowProgress", "mnuViewProgEntries", -1, "View Progress Entries"},
    {"mnuWindowProgress", "mnuJournalNotes", -1, "Journal/Notes"},
    {"mnuWindowProgress", "mnuGraphProgress", -1, "Graph Results"},
    {"mnuWindowProgress", "mnuSummaryReports", -1, "Summary Reports"},
    {"mnuWindowProgress", "mnuHelpProgress", -1, "Help on Progress Tracking"},
    {"mnuWindow", "mnuWindowGraphing", -1, "Graphing"},
    {"mnuWindowGraphing", "mnuGoToGraphing", -1, "Graphing"},
    {"mnuWindowGraphing", "mnuHelpGraphingMode", -1, "Help on Graphing"},
    {"mnuWindow", "mnuGoToDietOptions", -1, "Diet Options"},
    // Help
    {"", "mnuHelp", -1, "&Help"},
    {"mnuHelp", "mnuContents", -1, "&Contents"},
    {"mnuHelp", "mnuSearch", -1, "&Search for Help On..."},
    {"mnuHelp", "mnuHelpByMode", -1, "Help by Mode"},
    {"mnuHelpByMode", "mnuHelpIntakeTracker", -1, "Intake Tracker"},
    {"mnuHelpByMode", "mnuHelpPantry", -1, "Pantry"},
    {"mnuHelpByMode", "mnuHelpMealPlanner", -1, "Meal Planner"},
    {"mnuHelpByMode", "mnuHelpFCFoods", -1, "Fair Compare Foods"},
    {"mnuHelpByMode", "mnuHelpExerciseTracker", -1, "Exercise Tracker"},
    {"mnuHelpByMode", "mnuHelpRecipeTracker", -1, "Recipe Tracker"},
    {"mnuHelpByMode", "mnuHelpMedicalTracker", -1, "Medical Tracker"},
    {"mnuHelpByMode", "mnuHelpProgressTracker", -1, "Progress Tracker"},
    {"mnuHelpByMode", "mnuHelpGraphing", -1, "Graphing"},
    {"mnuHelpByMode", "mnuHelpPersonalProfiles", -1, "Personal Profiles"},
    {"mnuHelp", "mnuMiniTour", -1, "Show Mini Tour Now"},
    {"mnuHelp", "mnuStartDI", 0, "How to Start Your Diet Program"},
    {"mnuHelp", "mnuProgramFeatures", -1, "Program Features"},
    {"mnuHelp", "mnuAboutHelp", -1, "About Help"},
    {"mnuHelp", "mnuHelpSep1", -1, "-"},
    {"mnuHelp", "mnuTechSupport", -1, "&Tech Support"},
    {"mnuHelp", "mnuProdReviews", -1, "Product Reviews"},
    {"mnuHelp", "mnuOpportunities", -1, "Investment Opportunities"},
    {"mnuHelp", "mnuHelpSep2", -1, "-"},
    {"mnuHelp", "mnuShowMiniTour", -1, "Show Mini Tour at startup"},
    {"mnuHelp", "mnuShowIntroSep", -1, "-"},
    {"mnuHelp", "mnuShowIntro", -1, "Show Introduction at Startup"},
    {"mnuHelp", "mnuHelpSep3", -1, "-"},
    {"mnuHelp", "mnuAbout", -1, "&About Larkwell"},
    // Top-level commands
    {"", "mnuAdvancedFind", -1, "Advanced Food Find"},
    {"", "mnuWhatsThisHelp", -1, "What's This?"},
    // The hidden pop-up
    {"", "mnuDeleteSelectedFood", 0, "Delete"},
    {"mnuDeleteSelectedFood", "mnuDeleteMedicalStatistic", -1, "Delete Selected Medical Statistic"},
    {"mnuDeleteSelectedFood", "mnuDeleteExercise", -1, "Delete Selected Exercise"},
    {"mnuDeleteSelectedFood", "mnuDeleteThisFood", -1, "Delete Selected Food"},
});

// One departure from the state an item has after it is added. Both flags are written for each
// entry, so an entry that changes just one still has to state the other: mnuPrintProfile repeats
// visible = true so that it is disabled but stays in the menu.
struct DesignState {
    // Looked up without an index, so it has to name an item that is not an element of a menu
    // array.
    std::string_view name;
    bool enabled;
    // Separate from enabled, since an item can be hidden and still enabled, as mnuShowIntro is;
    // such an item needs only this flag changed to become usable.
    bool visible;
};

// Three combinations occur. The first two entries are shown but disabled, the next five are both
// disabled and hidden, and the last two are hidden but enabled. To bring back one of the middle
// five, both flags have to be set. mnuShowIntroSep is hidden along with mnuShowIntro; otherwise it
// would stand directly above mnuHelpSep3 and the Help menu would show two separators in a row.
// Each name has to match a kMenuTree row with index -1, because buildMenuTree uses the item it
// finds without testing it.
constexpr std::array kDesignExceptions = std::to_array<DesignState>({
    {"mnuPrintProfile", false, true},
    {"mnuPrintDiary", false, true},
    {"mnuRestoreDataFiles", false, false},
    {"mnuNutritionAnalysis", false, false},
    {"mnuMakeExerPlan", false, false},
    {"mnuEditExercises", false, false},
    {"mnuGoToDietOptions", false, false},
    {"mnuShowIntro", true, false},
    {"mnuShowIntroSep", true, false},
});

// Items that start with a check mark. Of the two bar modes in the View menu only mnuMacroNutrients
// is marked, so the 4 bar mode is the one shown as chosen at the start. mnuShowIntro is marked
// although kDesignExceptions hides it, so the mark is already there if the item is shown later.
// The size 3 is written out: a fourth name needs it raised, and with fewer names the remaining
// elements would be empty and buildMenuTree would look up an item with no name.
constexpr std::array<std::string_view, 3> kDesignChecked{"mnuMacroNutrients", "mnuShowMiniTour",
                                                         "mnuShowIntro"};

}  // namespace

// Returns a view, not a copy. The table is a constant with static storage and its strings are
// literals, so the span and the string_views in it stay valid for the whole run and may be kept by
// the caller.
std::span<const MenuRow> menuTree() {
    return kMenuTree;
}

// Expects a form that does not have these items yet; it makes no check for an earlier call. The
// lookups rely on the tables agreeing with each other: a parent, an exception or a checked name
// that is absent from kMenuTree would give a null pointer that is then used. When a row is
// renamed, the new name therefore has to go into the parent column of its children and into both
// small tables as well.
void buildMenuTree(ui::Form& form) {
    for (const auto& row : kMenuTree) {
        // An empty parent marks an entry of the menu bar, which is added to the form itself. Menus
        // such as mnuFile take this branch, and so do the childless commands mnuAdvancedFind and
        // mnuWhatsThisHelp.
        if (row.parent.empty()) {
            form.addMenu(std::string(row.name), std::string(row.caption), row.index);
        } else {
            // The lookup has to find items at any depth, not just on the menu bar: the parent of
            // mnuNutritionStats is mnuAnalyzeGraphed, which lies under mnuAnalyze, which lies
            // under mnuTools.
            auto* parent = form.menu(row.parent);
            if (parent == nullptr) {
                // The search is repeated for element 0 because the lookup without an index does
                // not find an array element. The three rows under mnuDeleteSelectedFood need this,
                // as that item is added with index 0. A submenu under an element with another
                // index, such as mnuCoolTool 3, could not be attached this way, because a row
                // names its parent without an index.
                parent = form.menu(row.parent, 0);  // the Delete pop-up, a menu array
            }
            // The index is passed on unchanged, -1 included, so mnuCoolTool 3 and mnuCoolTool 10
            // become two separate items under mnuTools.
            parent->add(std::string(row.name), std::string(row.caption), row.index);
        }
    }
    // An item without an entry here is not touched and keeps the state it got when it was added.
    for (const auto& state : kDesignExceptions) {
        auto* item = form.menu(state.name);
        item->setEnabled(state.enabled);
        item->setVisible(state.visible);
    }
    // The marks are independent of the flags set above: mnuShowIntro passes through both loops and
    // ends up enabled, hidden and checked.
    for (auto name : kDesignChecked) {
        form.menu(name)->setChecked(true);
    }
}

}  // namespace tavora::mainwindow
