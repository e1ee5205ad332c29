// Every grid of the program driven by the keyboard: the program started whole
// on a data folder, every screen registered as the program registers them,
// each screen that makes a grid opened with rows, and real key events sent,
// a key at a time, to whichever widget has the focus.  After each key the
// row the grid highlights, the current cell and the stored rows are checked,
// with the windows and boxes the key opened.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/every_screen.h"
#include "intake/frm_open_meal_plan.h"
#include "mainwindow/main_routines.h"
#include "platform/basic/clock.h"
#include "platform/db/database.h"
#include "platform/qt/keyboard_support.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/observer.h"
#include "recipes/frm_recipe.h"
#include "shell/bas_main.h"
#include "shell/medical_files.h"
#include "shell/schema/database_files.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "source_scan.h"
#include "support/fixture_foods.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"
#include "whole_program_start.h"

namespace tavora {
namespace {

// Every window a key opens: its name is noted and it is closed again at
// once (a modal one after its modal loop started), or a modal one is
// answered by `answer`.
class OpenedWindows : public ui::Observer {
  public:
    OpenedWindows() { ui::addObserver(*this); }
    ~OpenedWindows() override { ui::removeObserver(*this); }
    OpenedWindows(const OpenedWindows&) = delete;
    OpenedWindows& operator=(const OpenedWindows&) = delete;

    void formShown(ui::Form& form, bool modal) override {
        if (!watching) {
            return;
        }
        opened += (opened.empty() ? "" : ", ") + form.name();
        if (modal) {
            QMetaObject::invokeMethod(
                qApp,
                [this, &form] {
                    if (answer) {
                        answer(form);
                    } else {
                        form.unload();
                    }
                },
                Qt::QueuedConnection);
        }
    }

    bool watching = false;
    std::function<void(ui::Form&)> answer;
    std::string opened;
};

// One key, or a few that make one act, and what follows.
struct Step {
    std::string keys;
    int row;             // the highlighted and current row afterwards
    const char* column;  // the current cell's column
    std::string stored;  // the stored rows afterwards; "" as before the keys
    std::string opened;  // the windows and boxes the keys opened ("" none)
};

// A screen's grid: how it is opened with rows, the cell clicked first, the
// keys, and how its rows are stored.
struct GridCase {
    const char* form;
    const char* grid;
    const char* source;  // the file whose form makes the grid
    std::function<ui::Form&()> open;
    std::function<std::string()> stored;
    int startRow;
    const char* startColumn;
    std::vector<Step> steps;
};

std::string storedRows(db::Database& db, const std::string& sql) {
    std::string rows;
    db.forEachRow(
        sql, {}, [&](const db::RowView& row) { rows += (rows.empty() ? "" : "; ") + row.text(0); });
    return rows;
}

// The keys every grid without typed cells answers alike: the arrows,
// Home/End, a letter and a digit, each picking the next row whose first
// shown cell it begins (or none), and Delete, which does nothing here.  Rows 0..2 at least; the
// start is row 0's first column, `second` the next shown one, `last` the last shown one.
std::vector<Step> listKeys(const char* first, const char* second, const char* last, char letter,
                           int letterRow, char digit = '7', int digitRow = -1) {
    if (digitRow < 0) {
        digitRow = letterRow;
    }
    return {
        {"{Down}", 1, first, "", ""},
        {"{Down}", 2, first, "", ""},
        {"{Up}", 1, first, "", ""},
        {"{End}", 1, last, "", ""},
        {"{Home}", 1, first, "", ""},
        {"{Right}", 1, second, "", ""},
        {"{Left}", 1, first, "", ""},
        {std::string(1, letter), letterRow, first, "", ""},
        {std::string(1, digit), digitRow, first, "", ""},
        {"{Delete}", digitRow, first, "", ""},
    };
}

class EveryGridTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::prepareWholeProgram(data);
        // By last name: Lowe, Marsh, Smith.
        for (const auto& [first, last] :
             {std::pair{"Ann", "Smith"}, {"Dana", "Lowe"}, {"Eve", "Marsh"}}) {
            const auto id = data.addProfile(first, last);
            data.addProfileRow(id, "2026-01-01", 2000, 150, 120, 140, 20);
            if (ann == 0) {
                ann = id;
            }
        }
        data.writeIniForProfile(std::to_string(ann));
        schema::createDatabaseFile(data.dataFolder / ("MedCheck" + std::to_string(ann) + ".db"),
                                   schema::DatabaseKind::MedCheckTemplate)
            .close();
        // A box is noted and answered No (or closed), so that nothing
        // changes that needs an answer.
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                windows.opened += (windows.opened.empty() ? "" : ", ") +
                                  ("box \"" + box->text().toStdString() + "\"");
            }
            if (!qt::testing::clickButton(dialog, "No")) {
                dialog.reject();
            }
        });
        ASSERT_EQ(shell::basMain::Main(data.folders()).outcome,
                  shell::basMain::StartupOutcome::Running);
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    db::Database medical() const {
        return db::Database::open(data.dataFolder / ("MedCheck" + std::to_string(ann) + ".db"));
    }
    // The medical screen with a reading of 118 stored at `time`, and Add
    // Reading pressed.
    struct MedicalScreen {
        ui::Form* screen = nullptr;
        ui::Grid* grid = nullptr;
        QTableView* table = nullptr;
    };
    MedicalScreen addReadingAfterOneAt(db::Database& db, const char* time) {
        db.execute(
            "INSERT INTO \"Blood Glucose\" (\"Date\", \"Time\", Value) VALUES "
            "('2026-03-10', ?, 118)",
            {time});
        MedicalScreen shown{&shell::screens().show("frmMedCheck")};
        QApplication::processEvents();
        shown.grid = dynamic_cast<ui::Grid*>(shown.screen->control("SSDBGrid1"));
        if (shown.grid != nullptr) {
            shown.table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(*shown.grid));
            dynamic_cast<ui::CommandButton&>(*shown.screen->control("cmdAdd")).userClick();
        }
        return shown;
    }

    std::vector<GridCase> cases();
    // The names of a grid's rows, with moreNames after them.
    std::vector<std::string> withMoreNames(std::initializer_list<const char*> names) const {
        std::vector<std::string> all(names.begin(), names.end());
        all.insert(all.end(), moreNames.begin(), moreNames.end());
        return all;
    }
    // Opens the case's screen and types its keys, checking after each.
    void drive(const GridCase& c);

    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 10), basic::TimeOfDay::fromHms(12, 0)}};
    testsupport::StartupFolders data;
    std::int32_t ann = 0;
    OpenedWindows windows;
    // More rows each grid's screen is opened with (none but for the words
    // typed into a grid).
    std::vector<std::string> moreNames;
};

std::vector<GridCase> EveryGridTest::cases() {
    const auto profiles = [] {
        return storedRows(shell::gProfilesDb,
                          "SELECT FirstName || ' ' || LastName FROM Users ORDER BY UserID");
    };
    const auto intake = [] {
        return storedRows(shell::gProfilesDb,
                          "SELECT Notes || ' ' || Servings FROM UserRecorder ORDER BY rowid");
    };
    const auto addIntake = [this] {
        int meal = 0;
        for (const auto& food : withMoreNames({"Apples", "Bread", "Cheese", "Dates"})) {
            shell::gProfilesDb.execute(
                "INSERT INTO UserRecorder (UserID, ConDate, MealID, FoodCode, Servings, Calories, "
                "Notes) VALUES (?, ?, ?, ?, 1, 50, ?)",
                {static_cast<int>(shell::gUserID), basic::Date::fromYmd(2026, 3, 10),
                 meal++ % 7 + 1, testsupport::food::kApple, food});
        }
    };
    const auto addPlans = [this] {
        for (const auto& plan : withMoreNames({"Brunch", "Lunch", "Supper"})) {
            shell::gProfilesDb.execute(
                "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) VALUES (?, ?, ?)",
                {static_cast<int>(shell::gUserID), plan, basic::today()});
        }
    };
    const auto plans = [] {
        return storedRows(shell::gProfilesDb,
                          "SELECT MealPlanName FROM UserMealPlanIndex ORDER BY rowid");
    };
    const auto planRows = [] {
        return storedRows(shell::gProfilesDb,
                          "SELECT FoodName || ' ' || Servings FROM UserMealPlan ORDER BY rowid");
    };
    const auto recipes = [] {
        return storedRows(shell::gRecipesDb, "SELECT RecipeName FROM Recipe ORDER BY RecipeID");
    };
    const auto addRecipes = [this] {
        for (const auto& name : withMoreNames({"Chili", "Pasta", "Soup"})) {
            shell::gRecipesDb.execute(
                "INSERT INTO Recipe (RecipeName, RecipeDesc, Servings, Preparation, ProfileID) "
                "VALUES (?, '', 2, '', ?)",
                {name, static_cast<int>(ann)});
        }
    };
    const auto ingredients = [] {
        return storedRows(shell::gRecipesDb,
                          "SELECT FoodName || ' ' || Servings FROM RecipeFood ORDER BY rowid");
    };
    const auto readings = [this] {
        auto db = medical();
        return storedRows(db,
                          "SELECT COALESCE(\"Time\", '-') || ' ' || COALESCE(Value, '-') "
                          "FROM \"Blood Glucose\" "
                          "ORDER BY \"Time\"");
    };
    const std::string noReadingValue = "box \"Value must be number only.  Please re-enter value.\"";

    return {
        {"frmMedCheck",
         "SSDBGrid1",
         "trackers/frm_med_check.h",
         [this]() -> ui::Form& {
             auto db = medical();
             for (const char* reading : {"'07:30:00', 118", "'12:00:00', 130", "'20:15:00', 141"}) {
                 db.execute(std::string("INSERT INTO \"Blood Glucose\" (\"Date\", \"Time\", Value) "
                                        "VALUES ('2026-03-10', ") +
                            reading + ")");
             }
             return shell::screens().show("frmMedCheck");
         },
         readings,
         0,
         "Date",
         {
             {"{Right}", 0, "Time", "", ""},
             // On the Time cell, which takes no text, letters do nothing;
             // Return, Space and a digit open its dialog (the digit then
             // typed into it).
             {"b", 0, "Time", "", ""},
             {"1", 0, "Time", "", "frmSetTime"},
             {"{Delete}", 0, "Time", "", ""},
             {"{Return}", 0, "Time", "", "frmSetTime"},
             {" ", 0, "Time", "", "frmSetTime"},
             {"{Home}", 0, "Date", "", ""},
             {"{End}", 0, "Value", "", ""},
             // A typed value goes into the cell and waits in its row.
             {"99{Return}", 0, "Value", "", ""},
             {"{Down}", 1, "Value", "07:30:00 99.0; 12:00:00 130.0; 20:15:00 141.0", ""},
             // Delete empties the cell (with the check's message), and the
             // row is stored so when it is left.
             {"{Delete}", 1, "Value", "", noReadingValue},
             {"{Up}", 0, "Value", "07:30:00 99.0; 12:00:00 -; 20:15:00 141.0", ""},
             {"{Down}{Down}", 2, "Value", "", ""},
             {"{Left}", 2, "Time", "", ""},
             {"{Escape}", 2, "Time", "", ""},
         }},
        {"frmMedCheck",
         "SSDBGrid1",
         "trackers/frm_med_check.h",
         [this]() -> ui::Form& {
             auto db = medical();
             db.execute("DELETE FROM \"Blood Glucose\"");
             db.execute(
                 "INSERT INTO \"Blood Glucose\" (\"Date\", \"Time\", Value) VALUES "
                 "('2026-03-10', '07:30:00', 118), ('2026-03-10', '20:15:00', 141)");
             auto& screen = shell::screens().show("frmMedCheck");
             dynamic_cast<ui::CommandButton&>(*screen.control("cmdAdd")).userClick();
             return screen;
         },
         readings,
         2,
         "Date",
         {
             // A new reading: its value typed, then the row left upwards.
             {"{Right}{Right}", 2, "Value", "", ""},
             {"99{Return}", 2, "Value", "", ""},
             // The row moved to, 8:15 PM, is found again after the re-read.
             {"{Up}", 2, "Value", "- 99.0; 07:30:00 118.0; 20:15:00 141.0", ""},
         }},
        {"frmEPSelect", "SSDBGrid1", "shell/profile_list_form.h",
         []() -> ui::Form& { return shell::screens().show("frmEPSelect"); }, profiles, 0,
         "FirstName",
         [] {
             auto steps = listKeys("FirstName", "LastName", "Gender", 'A', 2);
             // The chooser hands over to the editor and closes.
             steps.push_back({"{Return}", -1, "FirstName", "", "frmEditProfile"});
             return steps;
         }()},
        {"frmDeleteProfile", "SSDBGrid1", "shell/profile_list_form.h",
         []() -> ui::Form& { return shell::screens().show("frmDeleteProfile"); }, profiles, 0,
         "FirstName",
         [] {
             auto steps = listKeys("FirstName", "LastName", "Gender", 'E', 1);
             steps.push_back(
                 {"{Return}", 1, "FirstName", "", "box \"Delete Profile for [Eve Marsh]?\""});
             return steps;
         }()},
        {"frmFood", "grdRecView", "intake/frm_food.h",
         [addIntake]() -> ui::Form& {
             addIntake();
             shell::gScreenMode = "FR";
             return shell::screens().show("frmFood");
         },
         intake, 0, "Food Name",
         [] {
             auto steps = listKeys("Food Name", "Mealtime", "Alcohol grams", 'C', 2);
             steps.push_back({"{Return}", 2, "Food Name", "", ""});
             steps.push_back({"{Escape}", 2, "Food Name", "", ""});
             return steps;
         }()},
        {"frmOpenMealPlan", "ssgMealPlans", "intake/frm_open_meal_plan.h",
         [addPlans]() -> ui::Form& {
             addPlans();
             return shell::screens().show("frmOpenMealPlan");
         },
         plans, 0, "Number",
         [] {
             // The first shown column holds the plans' numbers.
             auto steps = listKeys("Number", "Meal Plan Name", "Date", '2', 1);
             steps.push_back({"{Return}", 1, "Number", "", ""});
             // Escape presses the chooser's Cancel.
             steps.push_back({"{Escape}", -1, "", "", ""});
             return steps;
         }()},
        {"frmDeleteRecipe", "ssgDeleteRecipe", "recipes/recipe_dialogs.h",
         [addRecipes]() -> ui::Form& {
             addRecipes();
             return shell::screens().show("frmDeleteRecipe");
         },
         recipes, 0, "RecipeName",
         [] {
             auto steps = listKeys("RecipeName", "Servings", "Servings", 'S', 2);
             steps.push_back({"{Return}", 2, "RecipeName", "", ""});
             return steps;
         }()},
        {"frmFood", "grdMealPlan", "intake/frm_food.h",
         [this]() -> ui::Form& {
             shell::gProfilesDb.execute(
                 "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) "
                 "VALUES (?, 'Breakfast', ?)",
                 {static_cast<int>(shell::gUserID), basic::today()});
             const auto plan = shell::gProfilesDb.scalar(
                 "SELECT MAX(MealPlanNumber) FROM "
                 "UserMealPlanIndex");
             int meal = 0;
             for (const auto& food : withMoreNames({"Apples", "Bread", "Cheese"})) {
                 shell::gProfilesDb.execute(
                     "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, FoodCode, "
                     "Servings, Calories, FoodName, Notes) VALUES (?, ?, ?, ?, 1, 50, ?, ?)",
                     {plan, static_cast<int>(shell::gUserID), meal++ % 7 + 1,
                      testsupport::food::kApple, food, food});
             }
             shell::gScreenMode = "MP";
             auto& planner = shell::screens().show("frmFood");
             auto& chooser = ui::forms().get<intake::frmOpenMealPlan>();
             chooser.ssgMealPlans.userSelectRow(chooser.ssgMealPlans.rowCount() - 1);
             chooser.cmdOpenMealPlan.userClick();
             return planner;
         },
         planRows, 0, "Food Name", listKeys("Food Name", "Mealtime", "Alcohol grams", 'C', 2)},
        {"frmFairCompare", "grdCompareList", "nutrients/frm_fair_compare.h",
         [this]() -> ui::Form& {
             for (const auto& food : withMoreNames({"Apples", "Bread", "Cheese"})) {
                 shell::gProfilesDb.execute(
                     "INSERT INTO FairCompare (ProfileID, FoodCode, FoodName, Serving_sz, "
                     "Weight_gm, Calories) VALUES (?, ?, ?, '1 cup', 100, 50)",
                     {static_cast<int>(shell::gUserID), testsupport::food::kApple, food});
             }
             return shell::screens().show("frmFairCompare");
         },
         [] {
             return storedRows(shell::gProfilesDb,
                               "SELECT FoodName FROM FairCompare ORDER BY rowid");
         },
         0, "Food Name", listKeys("Food Name", "Food #", "Alcohol grams", 'C', 2)},
        {"frmRecipe", "grdRecipe", "recipes/frm_recipe.h",
         [this, addRecipes]() -> ui::Form& {
             addRecipes();
             for (const auto& food : withMoreNames({"Apples", "Bread", "Cheese"})) {
                 static int code = 0;
                 shell::gRecipesDb.execute(
                     "INSERT INTO RecipeFood (RecipeID, FoodCode, FoodName, Serving_sz, "
                     "Servings, Calories, Grams) VALUES (1, ?, ?, '1 cup', 1, 50, 100)",
                     {++code, food});
             }
             auto& screen = dynamic_cast<recipes::frmRecipe&>(shell::screens().show("frmRecipe"));
             screen.sscRecipe.userSelect(0);
             return screen;
         },
         ingredients, 0, "Food Name", listKeys("Food Name", "Food #", "RecipeID", 'C', 2)},
        {"frmExercise2", "grdExercise", "trackers/frm_exercise2.h",
         [this]() -> ui::Form& {
             int day = 0;
             for (const auto& exercise : withMoreNames({"Biking", "Golf", "Rowing"})) {
                 shell::gProfilesDb.execute(
                     "INSERT INTO UserExerLog (UserID, ExerciseID, ExerciseName, ExerDate, "
                     "Duration, Calories) VALUES (?, 1, ?, ?, '00:30:00', 100)",
                     {static_cast<int>(shell::gUserID), exercise,
                      basic::Date::fromYmd(2026, 3, 10 - day++)});
             }
             return shell::screens().show("frmExercise2");
         },
         [] {
             return storedRows(shell::gProfilesDb,
                               "SELECT ExerciseName FROM UserExerLog ORDER BY rowid");
         },
         0, "ExerciseName", listKeys("ExerciseName", "ExerDate", "TargetDuration", 'R', 2)},
        {"frmPantry", "grdFoods", "fooddb/frm_pantry.h",
         []() -> ui::Form& { return shell::screens().show("frmPantry"); },
         [] { return storedRows(shell::gFoodDb, "SELECT COUNT(*) FROM HopDes"); }, 0, "Food Name",
         listKeys("Food Name", "Food #", "Grams", 'B', 2)},
    };
}

// The grids the program's forms make, as the sources create them: each
// (file, grid) pair.
std::set<std::pair<std::string, std::string>> gridsInSources() {
    return testsupport::madeInSources(std::regex(R"(add<ui::Grid>\("(\w+)\"\))"));
}

// A grid added to a form fails here until the table below drives it.
TEST_F(EveryGridTest, TheTableListsEveryGridTheFormsMake) {
    std::set<std::pair<std::string, std::string>> listed;
    for (const auto& c : cases()) {
        listed.emplace(c.source, c.grid);
    }
    EXPECT_EQ(listed, gridsInSources());
}

void EveryGridTest::drive(const GridCase& c) {
    // Every typed key is a search of its own, however fast the next follows.
    QApplication::setKeyboardInputInterval(0);
    {
        ui::Form& form = c.open();
        QApplication::processEvents();
        auto* grid = dynamic_cast<ui::Grid*>(form.control(c.grid));
        ASSERT_NE(grid, nullptr);
        auto* table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(*grid));
        ASSERT_NE(table, nullptr);
        ASSERT_GE(grid->rowCount(), 3);
        ASSERT_TRUE(table->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(table->window(), 60000));
        std::string columns;
        for (int col = 0; col < grid->columnCount(); ++col) {
            columns += grid->column(col).caption + (table->isColumnHidden(col) ? "(hidden)|" : "|");
        }
        std::string firstCells;
        for (int row = 0; row < std::min(grid->rowCount(), 6); ++row) {
            firstCells += table->model()->index(row, 0).data().toString().toStdString() + "|" +
                          table->model()->index(row, 1).data().toString().toStdString() + "; ";
        }
        SCOPED_TRACE("columns " + columns + " rows " + firstCells);
        const auto columnOf = [grid](const char* caption) {
            return grid->hasColumn(caption) ? grid->columnNamed(caption) : -2;
        };
        QTest::mouseClick(
            table->viewport(), Qt::LeftButton, {},
            table->visualRect(table->model()->index(c.startRow, columnOf(c.startColumn))).center());
        windows.opened.clear();
        ASSERT_TRUE(qt::testing::focusOn(table));
        std::string stored = c.stored();
        for (const auto& step : c.steps) {
            SCOPED_TRACE("after " + step.keys);
            windows.watching = true;
            qt::testing::typeKeys(step.keys);
            QApplication::processEvents();
            windows.watching = false;
            if (ui::forms().find(c.form) != &form || !form.isLoaded()) {
                EXPECT_EQ(step.row, -1) << "the window closed";
                return;
            }
            EXPECT_NE(step.row, -1) << "the window stays";
            EXPECT_EQ(windows.opened, step.opened);
            windows.opened.clear();
            if (!step.stored.empty()) {
                stored = step.stored;
            }
            EXPECT_EQ(c.stored(), stored);
            std::vector<int> highlighted;
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                if (table->selectionModel()->isRowSelected(row, {})) {
                    highlighted.push_back(row);
                }
            }
            EXPECT_EQ(highlighted, std::vector<int>{step.row}) << "the highlighted rows";
            EXPECT_EQ(grid->row(), step.row) << "the grid's current row";
            EXPECT_EQ(table->currentIndex().row(), step.row) << "the current row shown";
            EXPECT_EQ(table->currentIndex().column(), columnOf(step.column))
                << "the current cell shown";
            EXPECT_EQ(grid->col(), columnOf(step.column)) << "the grid's current column";
            // The keys stay with the grid; a window the keys opened and
            // closed gives them back to it.
            if (step.opened.empty()) {
                EXPECT_EQ(QApplication::focusWidget(), table) << "the keys stay with the grid";
            }
            if (QApplication::focusWidget() != table && table->isVisible()) {
                qt::testing::focusOn(table);
            }
        }
    }
}

TEST_F(EveryGridTest, EachKeyOnEachGridActsOnTheHighlightedRowAndTheStoredRows) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(std::string(c.form) + "." + c.grid);
        drive(c);
        if (ui::Form* still = ui::forms().find(c.form)) {
            still->unload(ui::UnloadMode::AppWindows);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Letters typed one soon after another into a grid with nothing to type
// into make a word that picks the first row whose cell in the current
// column it begins, from the current row on, as in a closed list: "cal" is
// "Calamari" among "Cheese" and "Cabbage"; a "*" that begins a name is
// passed over and a name without one comes first ("yo" is "Yogurt", not
// "*Yoga"); the same letter typed again steps on to the next row it begins.
// Each word is typed from the first row, its first letter after a pause and
// the rest soon after it.
TEST_F(EveryGridTest, LettersTypedSoonAfterEachOtherPickTheRowTheirWordBegins) {
    moreNames = {"Bananas", "Cabbage", "Calamari", "*Yoga", "Yogurt"};
    for (const auto& name : moreNames) {
        data.addProfileRow(data.addProfile(name, "Young"), "2026-01-01", 2000, 150, 120, 140, 20);
    }
    struct Word {
        const char* keys;
        const char* picks;
    };
    struct Typing {
        const char* column;
        std::vector<Word> words;
        char repeated;  // a letter that begins two rows at least
    };
    const std::vector<Word> words{{"cal", "Calamari"}, {"ba", "Bananas"}, {"yo", "Yogurt"}};
    const std::map<std::string, Typing> typings{
        {"frmEPSelect.SSDBGrid1", {"FirstName", words, 'c'}},
        {"frmDeleteProfile.SSDBGrid1", {"FirstName", words, 'c'}},
        {"frmFood.grdRecView", {"Food Name", words, 'c'}},
        {"frmOpenMealPlan.ssgMealPlans", {"Meal Plan Name", words, 'c'}},
        {"frmDeleteRecipe.ssgDeleteRecipe", {"RecipeName", words, 'c'}},
        {"frmFood.grdMealPlan", {"Food Name", words, 'c'}},
        {"frmFairCompare.grdCompareList", {"Food Name", words, 'c'}},
        {"frmRecipe.grdRecipe", {"Food Name", words, 'c'}},
        {"frmExercise2.grdExercise", {"ExerciseName", words, 'c'}},
        {"frmPantry.grdFoods",
         {"Food Name", {{"ba", "Bananas, raw"}, {"br", "Broccoli, raw"}}, 'b'}},
    };
    const auto begins = [](std::string text, char letter) {
        if (!text.empty() && text.front() == '*') {
            text.erase(0, 1);
        }
        return !text.empty() && std::tolower(static_cast<unsigned char>(text.front())) == letter;
    };
    for (const auto& c : cases()) {
        const std::string name = std::string(c.form) + "." + c.grid;
        SCOPED_TRACE(name);
        ui::Form& form = c.open();
        QApplication::processEvents();
        auto* grid = dynamic_cast<ui::Grid*>(form.control(c.grid));
        ASSERT_NE(grid, nullptr);
        const auto typing = typings.find(name);
        if (typing == typings.end()) {
            EXPECT_TRUE(grid->takesText()) << "a grid with nothing to type into is not listed";
        } else {
            auto* table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(*grid));
            ASSERT_NE(table, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(table->window(), 60000));
            const int column = grid->columnNamed(typing->second.column);
            // The word typed from the first row: the text of the row it picks.
            const auto picked = [&](const std::string& keys) {
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualRect(table->model()->index(0, column)).center());
                EXPECT_TRUE(qt::testing::focusOn(table));
                qt::testing::typeWord(keys);
                EXPECT_EQ(grid->col(), column) << "the current column stays";
                return grid->row() >= 0 ? grid->cellText(grid->row(), column) : std::string();
            };
            for (const auto& word : typing->second.words) {
                EXPECT_EQ(picked(word.keys), word.picks) << "typed " << word.keys;
            }
            const char letter = typing->second.repeated;
            const std::string once = picked(std::string(1, letter));
            const std::string twice = picked(std::string(2, letter));
            EXPECT_TRUE(begins(once, letter)) << once;
            EXPECT_TRUE(begins(twice, letter)) << twice;
            EXPECT_NE(once, twice) << "the letter typed again steps on";
        }
        form.unload(ui::UnloadMode::AppWindows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The medical grid by keys alone: after Add Reading the current cell is
// the new row's Time cell; a digit typed there opens the time dialog with
// the digit typed, the rest of the time goes on in the dialog, and after
// Set the current cell, framed, is the value's, which the digits typed
// next fill.
TEST_F(EveryGridTest, TheMedicalGridTakesATimeAndAValueByKeysAlone) {
    auto db = medical();
    const auto medicalScreen = addReadingAfterOneAt(db, "07:30:00");
    ASSERT_NE(medicalScreen.table, nullptr);
    auto& screen = *medicalScreen.screen;
    auto& grid = *medicalScreen.grid;
    auto* table = medicalScreen.table;
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), grid.columnNamed("Time")) << "after Add Reading";
    ASSERT_TRUE(qt::testing::focusOn(table));

    std::string shownAfterNine;
    windows.answer = [&shownAfterNine](ui::Form& dialog) {
        auto* picker = dynamic_cast<ui::DatePicker*>(dialog.control("dtTime"));
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([picker] { return picker->time().hour() % 12 == 9; }, 60000))
            << "the digit typed on the Time cell is typed into the dialog";
        shownAfterNine = picker->time().iso();
        qt::testing::typeKeys(":45p{Return}");
    };
    windows.watching = true;
    qt::testing::typeKeys("9");
    windows.watching = false;
    EXPECT_EQ(windows.opened, "frmSetTime");
    EXPECT_TRUE(shownAfterNine.ends_with(":00:00")) << shownAfterNine << ": 9 is the hour";
    EXPECT_EQ(grid.cellText(1, grid.columnNamed("Time")), "9:45:00 PM");
    EXPECT_EQ(grid.col(), grid.columnNamed("Value")) << "after Set the value's cell is current";
    EXPECT_EQ(table->currentIndex().column(), grid.columnNamed("Value"));
    EXPECT_TRUE(QTest::qWaitFor([table] { return QApplication::focusWidget() == table; }, 60000))
        << "the keys are back with the grid";

    // The current cell is framed over the highlight of its row.
    QApplication::processEvents();
    const QImage shown = table->viewport()->grab().toImage();
    const QColor frame = table->palette().color(QPalette::Text);
    const auto leftEdge = [&](const char* column) {
        const QRect cell = table->visualRect(table->model()->index(1, grid.columnNamed(column)));
        return shown.pixelColor(cell.left() + 1, cell.center().y());
    };
    EXPECT_EQ(leftEdge("Value"), frame) << "the current cell's frame";
    EXPECT_NE(leftEdge("Time"), frame) << "another cell of the row has none";

    qt::testing::typeKeys("104{Return}{Up}");
    EXPECT_EQ(storedRows(db,
                         "SELECT \"Time\" || ' ' || Value FROM \"Blood Glucose\" ORDER BY "
                         "\"Time\""),
              "07:30:00 118.0; 21:45:00 104.0");
    screen.unload(ui::UnloadMode::AppWindows);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Two times typed for one reading: both into one time dialog, or the first
// set and the dialog opened again on the Time cell, by Return or by the
// second time's first digit.  The reading stores the second time.
TEST_F(EveryGridTest, TheMedicalGridStoresTheLastOfTwoTimesTyped) {
    enum class Between { Nothing, Return, Digit };
    struct Case {
        std::string first;
        std::string second;
        Between between;
        const char* stored;
    };
    const Case cases[] = {
        {"9:03p", "3:20a", Between::Nothing, "03:20:00 104.0"},
        {"7:40p", "11:05p", Between::Nothing, "23:05:00 104.0"},
        {"12:05a", "6:30a", Between::Nothing, "06:30:00 104.0"},
        {"9:03p", "3:20a", Between::Return, "03:20:00 104.0"},
        {"7:40p", "11:05p", Between::Return, "23:05:00 104.0"},
        {"12:05a", "6:30a", Between::Return, "06:30:00 104.0"},
        {"9:03p", "3:20a", Between::Digit, "03:20:00 104.0"},
        {"7:40p", "11:05p", Between::Digit, "23:05:00 104.0"},
        {"12:05a", "6:30a", Between::Digit, "06:30:00 104.0"},
    };
    auto db = medical();
    for (const Case& c : cases) {
        const char* between[] = {"in one dialog", "Return between", "its digit between"};
        SCOPED_TRACE(c.first + " then " + c.second + ", " + between[static_cast<int>(c.between)]);
        db.execute("DELETE FROM \"Blood Glucose\"");
        const auto medicalScreen = addReadingAfterOneAt(db, "12:00:00");
        ASSERT_NE(medicalScreen.table, nullptr);
        auto& screen = *medicalScreen.screen;
        auto& grid = *medicalScreen.grid;
        auto* table = medicalScreen.table;
        ASSERT_TRUE(qt::testing::focusOn(table));
        ASSERT_EQ(grid.col(), grid.columnNamed("Time"));

        // What each time dialog is given, once its box has the keys (and
        // the digit that opened it, if one did).
        std::vector<std::pair<std::string, int>> dialogs;
        if (c.between == Between::Nothing) {
            dialogs.emplace_back(c.first + c.second + "{Return}", -1);
        } else {
            dialogs.emplace_back(c.first + "{Return}", -1);
            const bool byDigit = c.between == Between::Digit;
            dialogs.emplace_back((byDigit ? c.second.substr(1) : c.second) + "{Return}",
                                 byDigit ? c.second[0] - '0' : -1);
        }
        std::size_t answered = 0;
        windows.answer = [&](ui::Form& dialog) {
            ASSERT_LT(answered, dialogs.size()) << "one time dialog too many";
            const auto& [keys, handedOn] = dialogs[answered++];
            auto* picker = dynamic_cast<ui::DatePicker*>(dialog.control("dtTime"));
            ASSERT_NE(picker, nullptr);
            QWidget* box = frontEnd.renderer().controlWidget(*picker);
            ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 60000));
            if (handedOn >= 0) {
                ASSERT_TRUE(QTest::qWaitFor(
                    [picker, handedOn] { return picker->time().hour() % 12 == handedOn; }, 60000))
                    << "the digit typed on the Time cell is typed into the dialog";
            }
            qt::testing::typeKeys(keys);
        };
        const auto keysBackWithTheGrid = [table] {
            return QTest::qWaitFor([table] { return QApplication::focusWidget() == table; }, 60000);
        };
        windows.watching = true;
        qt::testing::typeKeys("{Return}");
        if (c.between != Between::Nothing) {
            ASSERT_TRUE(keysBackWithTheGrid());
            EXPECT_EQ(grid.col(), grid.columnNamed("Value")) << "after Set";
            qt::testing::typeKeys(c.between == Between::Return ? "{Left}{Return}"
                                                               : "{Left}" + c.second.substr(0, 1));
        }
        windows.watching = false;
        EXPECT_EQ(answered, dialogs.size());
        ASSERT_TRUE(keysBackWithTheGrid());
        qt::testing::typeKeys("104{Return}{Up}");
        EXPECT_EQ(storedRows(db,
                             "SELECT \"Time\" || ' ' || Value FROM \"Blood Glucose\" "
                             "WHERE Value <> 118"),
                  c.stored);
        windows.answer = nullptr;
        windows.opened.clear();
        screen.unload(ui::UnloadMode::AppWindows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace tavora
