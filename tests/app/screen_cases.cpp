/*
 * Builds one shared table of ways to open screens and dialogs, and sets up the running program
 * they open in. An opener goes through the shell's registry by name or to the form collection by
 * type, and the case's views then act in turn on the form it returned. The table holds callables,
 * so names can be listed with no program running, but calling an opener needs startProgram first:
 * that registers the screens and fills the databases some openers use. Results pass between steps
 * through the shell's global variables, which is why startProgram and endProgram reset state
 * around each test.
 */
#include "screen_cases.h"

#include <QDialog>
#include <QLabel>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/every_screen.h"
#include "fooddb/frm_add_food.h"
#include "glycemic/gi_globals.h"
#include "intake/frm_food.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "platform/db/database.h"
#include "platform/ui/forms.h"
#include "platform/ui/picture_box.h"
#include "profileeditor/frm_edit_profile.h"
#include "profileeditor/stored_case.h"
#include "profiles/frm_calc_hr.h"
#include "profiles/frm_new_profile.h"
#include "profiles/profile_dialogs.h"
#include "progress/frm_journal.h"
#include "recipes/frm_recipe.h"
#include "recipes/recipe_tables.h"
#include "shell/bas_main.h"
#include "shell/frm_printing.h"
#include "shell/frm_profile_password.h"
#include "shell/init_splash.h"
#include "shell/schema/database_files.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"
#include "webaccount/frm_connecting_to_server.h"
#include "webaccount/frm_sign_up.h"

namespace tavora::app::testing {

namespace {

// The recipe of the recipe builder's cases.
constexpr const char* kSoup = "Vegetable Soup";

// The name is looked up in the registry that startProgram fills through addEveryScreen, so an
// opener built on this can't be called before then.
ui::Form& openRegistered(const std::string& name) {
    return shell::screens().show(name);
}

// Reaches the form by its type instead of a registered name. With no parameters and no captured
// state, each instance serves as the plain function pointer that the table's dialog helper takes.
template <class F>
ui::Form& openDialog() {
    auto& form = ui::forms().get<F>();
    form.show();
    return form;
}

// Views of the pages a form brings up one at a time with showPage.
template <class F>
std::vector<View> pagesOf(std::vector<std::pair<std::string, std::string>> pages) {
    std::vector<View> views;
    // The page name is copied into each callable because `pages` is gone by the time a view runs.
    // The capture is spelled page = page since C++17 does not let a lambda capture a structured
    // binding directly.
    for (const auto& [name, page] : pages)
        views.push_back({name, [page = page](ui::Form& form) {
                             // Both casts are to references, so a form of another type or a
                             // control that is no picture box throws std::bad_cast and fails the
                             // test. The name must be that of a control on the form, as the result
                             // is dereferenced at once.
                             dynamic_cast<F&>(form).showPage(
                                 dynamic_cast<ui::PictureBox&>(*form.control(page)));
                         }});
    return views;
}

std::vector<View> wizardPages() {
    using W = profiles::frmNewProfile;
    // Each pair is the view's name, then the page control's name. TypedBoxesTest finds its view by
    // the text "Identification", so a new name here has to be given there too.
    return pagesOf<W>({{"Welcome", "pctIntroInfo"},
                       {"Identification", "pctID"},
                       {"Activity Level", "pctActivityLevel"},
                       {"Target Heart Rate", "pctTargetHeartRate"},
                       {"Weight", "pctWeight"},
                       {"Calorie Targets", "pctSummary"},
                       {"Nutrition Program", "pctNutritionChoice"},
                       {"Nutritional Defaults", "pctDefaultNutrition"},
                       {"Values Set", "pctAttention"},
                       {"Custom Nutrition", "pctCustomNutrition"},
                       {"Additional Nutrients", "pctAdditionalNutrients"},
                       {"Measurements", "pctMeasurements"},
                       {"Body Fat", "pctBodyFat"},
                       {"Body Mass Index", "pctBMI"},
                       {"Disclaimer", "pctDisclaimer"},
                       {"Mini Tour", "pctStartMiniTour"}});
}

std::vector<View> editorPages() {
    using E = profileeditor::frmEditProfile;
    // The leading number is part of the view's name: TypedBoxesTest asks for "1 Identification",
    // and a name that matches no view brings up no page at all.
    return pagesOf<E>({{"Start", "pctIntroInfo"},
                       {"1 Identification", "pctID"},
                       {"2 Activity Level", "pctActivityLevel"},
                       {"3 Target Heart Rate", "pctTargetHeartRate"},
                       {"4 Weight", "pctWeight"},
                       {"5 Calorie Targets", "pctSummary"},
                       {"6 Nutrition Program", "pctNutritionChoice"},
                       {"7 Nutritional Defaults", "pctDefaultNutrition"},
                       {"8 Custom Nutrition", "pctCustomNutrition"},
                       {"9 Additional Nutrients", "pctAdditionalNutrients"},
                       {"10 Measurements", "pctMeasurements"},
                       {"11 Body Fat", "pctBodyFat"},
                       {"12 Body Mass Index", "pctBMI"}});
}

// The add-food wizard's three pages, the required boxes filled to pass Next.
std::vector<View> addFoodPages() {
    // These views build on one another and must run in this order on the same form. Page 1 leaves
    // it as opened, page 2 fills the boxes and clicks Next once, and page 3 only clicks Next
    // again, relying on what page 2 entered.
    return {{"page 1", [](ui::Form&) {}},
            {"page 2",
             [](ui::Form& form) {
                 auto& wizard = dynamic_cast<fooddb::frmAdd_Food&>(form);
                 wizard.txtFoodName.setText("Granola");
                 wizard.txtServing_Sz.setText("1 cup");
                 wizard.txtWeight_gm.setText("60");
                 wizard.txtCalories.setText("250");
                 wizard.cmdNext_Click();
             }},
            {"page 3",
             [](ui::Form& form) { dynamic_cast<fooddb::frmAdd_Food&>(form).cmdNext_Click(); }}};
}

std::vector<View> journalPages() {
    // Makes a view from two flags, captured by value because the parameters end with this call.
    // Every view sets both flags, so nothing is left over from the view before; Diet Tips is the
    // one with neither set.
    const auto page = [](bool observations, bool goals) {
        return [observations, goals](ui::Form& form) {
            // The flags are globals, so they have to be in place before subGetData is called on
            // the form.
            shell::gJournalPaneObservations = observations;
            shell::gJournalPaneGoals = goals;
            dynamic_cast<progress::frmJournal&>(form).subGetData();
        };
    };
    return {{"Observations", page(true, false)},
            {"Goals", page(false, true)},
            {"Diet Tips", page(false, false)}};
}

std::vector<View> intakeViews() {
    return {{"19 bars", [](ui::Form&) {}}, {"a food picked", [](ui::Form& form) {
                                                auto& intake = dynamic_cast<intake::frmFood&>(form);
                                                // Goes through the form's own search, as a person
                                                // would, by filling the finder's box and clicking
                                                // Find.
                                                intake.finder.cboFoodName.setText("apple raw skin");
                                                intake.finder.cmdFind_Click();
                                            }}};
}

std::vector<View> recipeViews() {
    // The first view does nothing, so the form is also looked at before the Preparation click
    // changes it.
    return {{"a recipe", [](ui::Form&) {}},
            {"preparation", [](ui::Form& form) {
                 dynamic_cast<recipes::frmRecipe&>(form).cmdPreparation_Click();
             }}};
}

}  // namespace

const std::vector<ScreenCase>& screenCases() {
    // Filled at the first call and kept until the process ends, so references to its cases stay
    // valid from one test to the next.
    static const std::vector<ScreenCase> cases = [] {
        std::vector<ScreenCase> table;
        // The name is captured by value because the opener runs long after the caller's string is
        // gone. Leaving out the views gives an empty list, which the layout test takes as one
        // view, the form as opened.
        const auto registered = [&table](const std::string& name, std::vector<View> views = {}) {
            table.push_back(
                {name, [name]() -> ui::Form& { return openRegistered(name); }, std::move(views)});
        };
        // Screens that need nothing prepared beyond startProgram and are looked at just as they
        // open.
        for (const char* name : {"frmAbout",
                                 "frmAcceptableA_F",
                                 "frmAcceptableG_M",
                                 "frmAcceptableGI",
                                 "frmAcceptableN_T",
                                 "frmAcceptableU_Z",
                                 "frmAlarms",
                                 "frmChangePortion",
                                 "frmDeletePassword",
                                 "frmDeleteProfile",
                                 "frmDeleteRecipe",
                                 "frmDiary",
                                 "frmEPSelect",
                                 "frmExercise2",
                                 "frmExerciseTrackerNavigator",
                                 "frmFairCompare",
                                 "frmFood_QBF",
                                 "frmGIFoods",
                                 "frmGetPassword",
                                 "frmGetProfile",
                                 "frmGlycemicWorksheet",
                                 "frmGraphPic",
                                 "frmHighGIRecoveryList",
                                 "frmIntakeTrackerNavigator",
                                 "frmMPReportPrint",
                                 "frmManualDrop",
                                 "frmMedCheck",
                                 "frmMedicalTrackerNavigator",
                                 "frmMiniTour",
                                 "frmMpMsg",
                                 "frmOpenMealPlan",
                                 "frmPantry",
                                 "frmPersonalProfileNavigator",
                                 "frmPrintExercises",
                                 "frmPrintToScreen",
                                 "frmProgress",
                                 "frmProgressTrackerNavigator",
                                 "frmRecProps",
                                 "frmRecipeTrackerNavigator",
                                 "frmSetTime",
                                 "frmShoppingList",
                                 "frmUnacceptableA_F",
                                 "frmUnacceptableG_M",
                                 "frmUnacceptableGI",
                                 "frmUnacceptableN_T",
                                 "frmUnacceptableU_Z",
                                 "frmUserGIRate",
                                 "frmViewJournal",
                                 "frmWaterCoffee",
                                 "frmZLTMain",
                                 "RecReport"})
            registered(name);
        registered("frmAdd_Food", addFoodPages());
        // The editor opens a profile with every page's values stored.
        table.push_back({"frmEditProfile",
                         []() -> ui::Form& {
                             // Stored when the case is opened, not when the table is built, since
                             // the table outlives the data folder of a single test. The id must be
                             // set before the form opens.
                             shell::gEditProfileID =
                                 profileeditor::testing::storeProfile(shell::gProfilesDb);
                             return openRegistered("frmEditProfile");
                         },
                         editorPages()});
        registered("frmFood", intakeViews());
        registered("frmJournal", journalPages());
        registered("frmNewProfile", wizardPages());
        registered("frmRecipe", recipeViews());
        // The builder opens the scaling dialog on its recipe, whose name it shows.
        table.push_back({"frmScaleHelpings",
                         []() -> ui::Form& {
                             // Finds the recipe by the name startProgram gave it, so no id is
                             // assumed. Without a matching row the callback never runs and both
                             // globals keep their values.
                             shell::gRecipesDb.forEachRow(
                                 "SELECT RecipeID, Servings FROM Recipe WHERE RecipeName = ?",
                                 {kSoup}, [](const db::RowView& row) {
                                     // Columns count from 0 in the order of the SELECT: 0 is
                                     // RecipeID and 1 is Servings, so the soup sets
                                     // gRecipeHelpings to 4.
                                     recipes::gRecipeID = static_cast<std::int32_t>(row.integer(0));
                                     shell::gRecipeHelpings = row.real(1);
                                 });
                             return openRegistered("frmScaleHelpings");
                         },
                         {}});
        // For forms opened by type. The opener captures nothing, so a function pointer is enough,
        // and the views stay empty.
        const auto dialog = [&table](const char* name, ui::Form& (*open)()) {
            table.push_back({name, open, {}});
        };
        dialog("frmAddFoodWarning", &openDialog<fooddb::frmAddFoodWarning>);
        dialog("frmCalcHR", &openDialog<profiles::frmCalcHR>);
        dialog("frmConnectingToServer", &openDialog<webaccount::frmConnectingToServer>);
        dialog("frmPrinting", &openDialog<shell::frmPrinting>);
        dialog("frmProfilePassword", &openDialog<shell::frmProfilePassword>);
        dialog("frmSampleProfiles", &openDialog<profiles::frmSampleProfiles>);
        dialog("frmSignUp", &openDialog<webaccount::frmSignUp>);
        dialog("frmWeightLossWarning", &openDialog<profiles::frmWeightLossWarning>);
        dialog("InitSplash", &openDialog<shell::InitSplash>);
        return table;
    }();
    return cases;
}

// Returns a reference into the shared table, not a copy. The search is linear and takes the first
// match, so a second case of the same name would never be found.
const ScreenCase& caseNamed(const std::string& name) {
    for (const auto& screenCase : screenCases()) {
        if (screenCase.name == name)
            return screenCase;
    }
    // Throwing makes a mistyped name in a test fail with that name in the message.
    throw std::logic_error("no such screen case: " + name);
}

// Keeps the table's order. The layout test builds its test names from these, so they must be
// unique and hold only letters, digits and underscores.
std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    for (const auto& screenCase : screenCases())
        names.push_back(screenCase.name);
    return names;
}

// On the real display argc stays 1, so the -platform option already sitting in argv_ is not
// counted and Qt chooses its platform as usual.
TestScreen::TestScreen(const ScreenSize& size) {
    if (real())
        return;
    const auto config = testsupport::scratchFolder("screen") / "screen.json";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the application reads it. A device pixel ratio of 1 keeps the given width and height
    // as real pixels.
    std::ofstream(config) << "{\"screens\": [{\"name\": \"desktop\", \"x\": 0, \"y\": 0, "
                          << "\"width\": " << size.width << ", \"height\": " << size.height
                          << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
    platform_ = "offscreen:configfile=" + config.string();
    // Points into platform_, which is a member so that the text lives as long as this object.
    // QApplication needs argc and argv to stay valid for its whole life, so platform_ must not
    // change after this.
    argv_[2] = platform_.data();
    // Counts the program name, -platform and its value; argv_[3] stays the closing null pointer.
    argc = 3;
}

// GoogleTest finds this through the argument's namespace and uses it to print a test's parameter.
void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

std::string sizeName(const ScreenSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// screen_ is declared before frontEnd and so is built first, which gives the application its
// finished arguments. Swapping the two members would hand over arguments not yet set.
ProgramOnScreen::ProgramOnScreen(const ScreenSize& size)
    : screen_(size), frontEnd(screen_.argc, screen_.argv()) {
    // Set in the constructor, so boxes that come up during startProgram are noted as well.
    frontEnd.host().setDialogObserver([this](QDialog& dialog) {
        // Joins the title and the label texts: a box titled "Save" with the label "Save changes?"
        // becomes "Save / Save changes?".
        std::string box = dialog.windowTitle().toStdString();
        for (const auto* label : dialog.findChildren<QLabel*>())
            box += " / " + label->text().toStdString();
        boxes.push_back(box);
        // Rejecting ends a modal dialog's event loop; without it the test would wait for a person
        // to answer.
        dialog.reject();
    });
}

// Returns void because ASSERT_EQ needs that. Whatever startup reads, such as settings, screens and
// data files, is put in place before Main is called.
void ProgramOnScreen::startProgram() {
    testsupport::resetProgramState();
    // What the recipe and glycemic screens last showed outlives their
    // windows: each case starts from the program's start.
    recipes::gRecipeID = 0;
    recipes::gRecipeScaling = false;
    glycemic::gGICategory.clear();
    glycemic::gGIListMode = glycemic::kUnacceptableList;
    // Keeps every test from waiting out the splash screen's pause.
    mainwindow::kSplashPauseMilliseconds = 0;
    addEveryScreen(shell::screens());
    const auto bin = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
    ann = data.addDefaultAnnOnRealFoods(bin);
    // The file's name ends in the profile's id, so an id of 1 gives MedCheck1.db. It is closed at
    // once, before the program starts.
    schema::createDatabaseFile(data.dataFolder / ("MedCheck" + std::to_string(ann) + ".db"),
                               schema::DatabaseKind::MedCheckTemplate)
        .close();
    {
        // The enclosing block ends this connection before Main runs.
        auto recipes = db::Database::open(data.recipesPath());
        recipes.execute(
            "INSERT INTO Recipe (RecipeName, RecipeDesc, Servings, Preparation, ProfileID) "
            "VALUES (?, 'Hot soup', 4, 'Simmer for an hour.', ?)",
            {kSoup, static_cast<int>(ann)});
    }
    // A failure here leaves only startProgram, but as it is fatal and happens during SetUp,
    // GoogleTest skips the test's body and still runs TearDown.
    ASSERT_EQ(shell::basMain::Main({bin, data.dataRoot}).outcome,
              shell::basMain::StartupOutcome::Running);
    QApplication::processEvents();
}

// Called from TearDown, while the front end and the data folder still exist, as they are destroyed
// with the fixture afterwards.
void ProgramOnScreen::endProgram() {
    testsupport::resetProgramState();
    mainwindow::mainRoutines().clear();
}

}  // namespace tavora::app::testing
