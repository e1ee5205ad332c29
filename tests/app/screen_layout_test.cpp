// Every screen and dialog of the program, opened on a screen of each size a
// desktop commonly has, keeps its controls inside their windows, its texts
// whole and readable and its windows on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/every_screen.h"
#include "fooddb/frm_add_food.h"
#include "glycemic/gi_globals.h"
#include "intake/frm_food.h"
#include "layout_check.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "platform/basic/clock.h"
#include "platform/db/database.h"
#include "platform/qt/front_end.h"
#include "platform/qt/qt_test_support.h"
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
#include "support/startup_folders.h"
#include "webaccount/frm_connecting_to_server.h"
#include "webaccount/frm_sign_up.h"

namespace tavora::app {
namespace {

struct ScreenSize {
    int width;
    int height;
};
// The recipe of the recipe builder's cases.
constexpr const char* kSoup = "Vegetable Soup";

constexpr ScreenSize kScreenSizes[] = {{1024, 768}, {1366, 768}, {1920, 1080}};

void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

// One state of a screen worth looking at (a wizard page, say).
struct View {
    std::string name;
    std::function<void(ui::Form&)> show;
};

// A screen of the table: how it is reached and the views to look at.
struct ScreenCase {
    std::string name;
    std::function<ui::Form&()> open;
    std::vector<View> views;
};

ui::Form& openRegistered(const std::string& name) {
    return shell::screens().show(name);
}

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
    for (const auto& [name, page] : pages)
        views.push_back({name, [page = page](ui::Form& form) {
                             dynamic_cast<F&>(form).showPage(
                                 dynamic_cast<ui::PictureBox&>(*form.control(page)));
                         }});
    return views;
}

std::vector<View> wizardPages() {
    using W = profiles::frmNewProfile;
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
    const auto page = [](bool observations, bool goals) {
        return [observations, goals](ui::Form& form) {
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
                                                intake.finder.cboFoodName.setText("apple raw skin");
                                                intake.finder.cmdFind_Click();
                                            }}};
}

std::vector<View> recipeViews() {
    return {{"a recipe", [](ui::Form&) {}},
            {"preparation", [](ui::Form& form) {
                 dynamic_cast<recipes::frmRecipe&>(form).cmdPreparation_Click();
             }}};
}

// Every screen of the table of screen openers, then the dialogs the screens
// open themselves.
const std::vector<ScreenCase>& screenCases() {
    static const std::vector<ScreenCase> cases = [] {
        std::vector<ScreenCase> table;
        const auto registered = [&table](const std::string& name, std::vector<View> views = {}) {
            table.push_back(
                {name, [name]() -> ui::Form& { return openRegistered(name); }, std::move(views)});
        };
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
                             shell::gRecipesDb.forEachRow(
                                 "SELECT RecipeID, Servings FROM Recipe WHERE RecipeName = ?",
                                 {kSoup}, [](const db::RowView& row) {
                                     recipes::gRecipeID = static_cast<std::int32_t>(row.integer(0));
                                     shell::gRecipeHelpings = row.real(1);
                                 });
                             return openRegistered("frmScaleHelpings");
                         },
                         {}});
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

// The screen the test draws on. Normally the offscreen platform with one
// screen of the given size, named on the command line of the application the
// test makes. With TAVORA_LAYOUT_REAL_SCREEN set, the X display the test runs
// on (under a window manager): only the size that display has is checked, and
// the pictures are of the whole display, as a person sees it.
class TestScreen {
  public:
    explicit TestScreen(const ScreenSize& size) {
        if (real())
            return;
        const auto config = testsupport::scratchFolder("screen") / "screen.json";
        std::ofstream(config) << "{\"screens\": [{\"name\": \"desktop\", \"x\": 0, \"y\": 0, "
                              << "\"width\": " << size.width << ", \"height\": " << size.height
                              << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
        platform_ = "offscreen:configfile=" + config.string();
        argv_[2] = platform_.data();
        argc = 3;
    }
    static bool real() { return std::getenv("TAVORA_LAYOUT_REAL_SCREEN") != nullptr; }
    int argc = 1;
    char** argv() { return argv_; }

  private:
    std::string platform_;
    char program_[8] = "tavora";
    char option_[10] = "-platform";
    char* argv_[4] = {program_, option_, nullptr, nullptr};
};

using Param = std::tuple<ScreenSize, std::string>;

std::string sizeName(const ScreenSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

class ScreenLayoutTest : public ::testing::TestWithParam<Param> {
  protected:
    ScreenLayoutTest() : screen_(std::get<0>(GetParam())), frontEnd(screen_.argc, screen_.argv()) {
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            std::string box = dialog.windowTitle().toStdString();
            for (const auto* label : dialog.findChildren<QLabel*>())
                box += " / " + label->text().toStdString();
            boxes.push_back(box);
            dialog.reject();
        });
    }
    void SetUp() override {
        testsupport::resetProgramState();
        // What the recipe and glycemic screens last showed outlives their
        // windows: each case starts from the program's start.
        recipes::gRecipeID = 0;
        recipes::gRecipeScaling = false;
        glycemic::gGICategory.clear();
        glycemic::gGIListMode = glycemic::kUnacceptableList;
        mainwindow::kSplashPauseMilliseconds = 0;
        addEveryScreen(shell::screens());
        const auto bin = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
        ann = data.addDefaultAnnOnRealFoods(bin);
        schema::createDatabaseFile(data.dataFolder / ("MedCheck" + std::to_string(ann) + ".db"),
                                   schema::DatabaseKind::MedCheckTemplate)
            .close();
        {
            auto recipes = db::Database::open(data.recipesPath());
            recipes.execute(
                "INSERT INTO Recipe (RecipeName, RecipeDesc, Servings, Preparation, ProfileID) "
                "VALUES (?, 'Hot soup', 4, 'Simmer for an hour.', ?)",
                {kSoup, static_cast<int>(ann)});
        }
        ASSERT_EQ(shell::basMain::Main({bin, data.dataRoot}).outcome,
                  shell::basMain::StartupOutcome::Running);
        QApplication::processEvents();
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    // A picture of the form's window under build/screenshots/layout, or of
    // the whole display under build/screenshots/layout-real-screen.
    void saveShot(ui::Form& form, std::string name) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        if (window == nullptr)
            return;
        std::replace(name.begin(), name.end(), ' ', '_');
        const auto folder = qt::testing::screenshotFolder() /
                            (TestScreen::real() ? "layout-real-screen" : "layout");
        std::filesystem::create_directories(folder);
        const auto file = QString::fromStdString((folder / (name + ".png")).string());
        if (!TestScreen::real()) {
            window->grab().save(file);
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window->window(), 30000)) << name;
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    }

    TestScreen screen_;
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 10), basic::TimeOfDay::fromHms(12, 0)}};
    qt::FrontEnd frontEnd;
    testsupport::StartupFolders data;
    std::vector<std::string> boxes;
    std::int32_t ann = 0;
};

const ScreenCase& caseNamed(const std::string& name) {
    for (const auto& screenCase : screenCases()) {
        if (screenCase.name == name)
            return screenCase;
    }
    throw std::logic_error("no such screen case: " + name);
}

TEST_P(ScreenLayoutTest, EveryControlFitsItsWindowAndItsText) {
    const auto& screenCase = caseNamed(std::get<1>(GetParam()));
    const auto& screen = std::get<0>(GetParam());
    if (TestScreen::real()) {
        const QSize real = QGuiApplication::primaryScreen()->size();
        if (real != QSize(screen.width, screen.height))
            GTEST_SKIP() << "the display is " << real.width() << "x" << real.height();
    }
    ui::Form& form = screenCase.open();
    std::vector<View> views = screenCase.views;
    if (views.empty())
        views.push_back({"as opened", [](ui::Form&) {}});
    std::string report;
    const auto reportFaults = [&report](const std::string& view,
                                        const std::vector<testing::LayoutFault>& faults) {
        for (const auto& fault : faults) {
            report += "\n  " + view + ": " + testing::ruleName(fault.rule) + " " + fault.control +
                      (fault.other.empty() ? "" : " / " + fault.other) + " (" + fault.detail + ")";
        }
    };
    for (const auto& view : views) {
        view.show(form);
        QApplication::processEvents();
        saveShot(form, screenCase.name + "_" + sizeName(screen) + "_" + view.name);
        reportFaults(view.name, testing::layoutFaults(form, frontEnd.renderer()));
    }
    // The last view, in a window the window manager maximised.
    if (const auto maximised = testing::maximisedFaults(form, frontEnd.renderer())) {
        saveShot(form, screenCase.name + "_" + sizeName(screen) + "_maximised");
        reportFaults("maximised", *maximised);
    }
    EXPECT_TRUE(report.empty()) << screenCase.name << " at " << screen.width << "x" << screen.height
                                << ":" << report;
    for (const auto& box : boxes)
        ADD_FAILURE() << "message box \"" << box << "\" while opening " << screenCase.name;
}

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    for (const auto& screenCase : screenCases())
        names.push_back(screenCase.name);
    return names;
}

// A screen added to the program gets a row in the table, and so its check.
TEST(ScreenTableTest, EveryRegisteredScreenHasARow) {
    shell::ScreenOpeners openers;
    addEveryScreen(openers);
    const auto names = caseNames();
    for (const auto& name : openers.names())
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    mainwindow::mainRoutines().clear();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScreenSizes),
                                            ::testing::ValuesIn(caseNames())),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::get<1>(info.param) + "_" +
                                    sizeName(std::get<0>(info.param));
                         });

}  // namespace
}  // namespace tavora::app
