// Where the keys are when a screen opens, by every way a person opens it
// (the side bar, a navigator's tile, the menus and the Window menu, each
// clicked with the mouse), and after Add Reading, which starts a row to be
// typed into; the water and coffee recorder by keys alone; a minimised
// screen brought back by its Window menu entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "mainwindow/navigator.h"
#include "platform/db/database.h"
#include "platform/qt/keyboard_support.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"
#include "screen_cases.h"
#include "shell/shared_state.h"

namespace tavora::app {
namespace {

// A ceiling a fault reaches; a passing case never waits that long.
constexpr int kKeysCeiling = 30000;

// A menu item's text as the menu shows it: "&&" is one "&", any other "&"
// marks the access key.
QString shownCaption(const QAction& action) {
    return action.text().replace("&&", QChar(1)).remove('&').replace(QChar(1), '&');
}

// The program at 1366x768, driven with the mouse and the keyboard.
class KeysOnScreen : protected testing::ProgramOnScreen {
  public:
    KeysOnScreen() : ProgramOnScreen({1366, 768}) {}

    QWidget* mainWindow() { return frontEnd.renderer().formWindow(*ui::forms().mdiMain()); }

    // Clicks the menu bar's title, then each item of the path in the menu
    // the one before opened.
    void chooseMenu(const std::vector<QString>& path) {
        auto* bar = mainWindow()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QList<QAction*> actions = bar->actions();
        QWidget* shownIn = bar;
        for (const QString& caption : path) {
            QAction* chosen = nullptr;
            for (QAction* action : actions) {
                if (action->isVisible() && shownCaption(*action) == caption) {
                    chosen = action;
                }
            }
            ASSERT_NE(chosen, nullptr) << "no menu item " << caption.toStdString();
            ASSERT_TRUE(chosen->isEnabled()) << caption.toStdString() << " is disabled";
            const QRect place = shownIn == bar
                                    ? bar->actionGeometry(chosen)
                                    : static_cast<QMenu*>(shownIn)->actionGeometry(chosen);
            QTest::mouseMove(shownIn, place.center());
            QTest::mouseClick(shownIn, Qt::LeftButton, {}, place.center());
            if (QMenu* opened = chosen->menu()) {
                ASSERT_TRUE(QTest::qWaitFor(
                    [opened] { return QApplication::activePopupWidget() == opened; },
                    kKeysCeiling))
                    << caption.toStdString() << " did not open";
                shownIn = opened;
                actions = opened->actions();
            }
        }
    }

    // Clicks the side bar's entry.
    void clickSideBar(const QString& caption) {
        auto* main = ui::forms().mdiMain();
        QWidget* bar = frontEnd.renderer().controlWidget(*main->control("PVOutlookBar1"));
        ASSERT_NE(bar, nullptr);
        for (auto* list : bar->findChildren<QListWidget*>()) {
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->text() == caption) {
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->item(row)).center());
                    return;
                }
            }
        }
        FAIL() << "no side-bar entry " << caption.toStdString();
    }

    // Clicks the tile of the navigator that is open.
    void clickTile(const std::string& caption) {
        mainwindow::Navigator* navigator = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&navigator] {
                navigator = ui::forms().find<mainwindow::Navigator>();
                return navigator != nullptr;
            },
            kKeysCeiling));
        for (int i = 0; i < navigator->tileCount(); ++i) {
            if (navigator->lblIntakeOption[i].caption() == caption) {
                QWidget* tile = frontEnd.renderer().controlWidget(navigator->pctBackGround[i]);
                ASSERT_NE(tile, nullptr);
                QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(5, 5));
                return;
            }
        }
        FAIL() << "no tile " << caption;
    }

    void clickButton(const char* form, const char* button) {
        ui::Form* screen = ui::forms().find(form);
        ASSERT_NE(screen, nullptr) << form << " is not open";
        QWidget* widget = frontEnd.renderer().controlWidget(*screen->control(button));
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    void addMealPlan() {
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) VALUES (?, "
            "'Breakfast', '2026-03-10')",
            {static_cast<int>(shell::gUserID)});
    }

    // The control of the form whose widget has the keys; "" when they are
    // outside the form.
    std::string controlWithKeys(const ui::Form& form) {
        for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
            for (ui::Control* control : form.controls()) {
                if (frontEnd.renderer().controlWidget(*control) == w) {
                    return control->name();
                }
            }
        }
        return {};
    }

    // Waits for the keys to reach the control of the form; the form, or
    // nullptr when it did not open.
    ui::Form* keysReach(const char* formName, const std::string& control) {
        ui::Form* form = nullptr;
        const bool there = QTest::qWaitFor(
            [&] {
                form = ui::forms().find(formName);
                return form != nullptr && controlWithKeys(*form) == control;
            },
            kKeysCeiling);
        EXPECT_NE(form, nullptr) << formName << " did not open";
        if (form != nullptr) {
            EXPECT_TRUE(there) << "the keys are in \"" << controlWithKeys(*form) << "\" of "
                               << formName << ", not in " << control;
        }
        return form;
    }

    void expectNoBoxes() {
        for (const auto& box : boxes) {
            ADD_FAILURE() << "message box \"" << box << "\"";
        }
    }
};

// One way of opening a screen, and the control that must have the keys then;
// for a box, a word typed at once is what it holds.
struct OpeningCase {
    const char* name;
    std::function<void(KeysOnScreen&)> open;
    const char* form;
    const char* control;
    const char* typed = nullptr;
};

void PrintTo(const OpeningCase& openingCase, std::ostream* out) {
    *out << openingCase.name;
}

class OpeningFocusTest : public ::testing::TestWithParam<OpeningCase>, public KeysOnScreen {
  protected:
    void SetUp() override { startProgram(); }
    void TearDown() override { endProgram(); }
};

TEST_P(OpeningFocusTest, TheKeysGoWhereThePersonTypesFirst) {
    const OpeningCase& openingCase = GetParam();
    openingCase.open(*this);
    ASSERT_FALSE(HasFatalFailure());
    ui::Form* form = keysReach(openingCase.form, openingCase.control);
    ASSERT_NE(form, nullptr);
    if (openingCase.typed != nullptr) {
        qt::testing::typeKeys(openingCase.typed);
        const auto* box = dynamic_cast<const ui::ComboBox*>(form->control(openingCase.control));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), openingCase.typed);
    }
    // A reading started: the new row is current at its Time cell, which the
    // person fills first.
    if (auto* grid = dynamic_cast<ui::Grid*>(form->control(openingCase.control))) {
        EXPECT_TRUE(grid->row() >= 0 && grid->isNewRow(grid->row())) << "row " << grid->row();
        EXPECT_EQ(grid->col(), grid->columnNamed("Time"));
    }
    expectNoBoxes();
}

const OpeningCase kOpeningCases[] = {
    // The intake screen: the food box, whose name the person types first.
    {"IntakeBySideBarAndTile",
     [](KeysOnScreen& t) {
         t.clickSideBar("Intake");
         t.clickTile("Record/View Your Intake");
     },
     "frmFood", "cboFoodName", "pears"},
    {"IntakeByWindowMenu",
     [](KeysOnScreen& t) {
         t.chooseMenu({"Window", "Intake Tracking", "Record/View Your Intake"});
     },
     "frmFood", "cboFoodName", "pears"},
    {"IntakeByToolsMenu",
     [](KeysOnScreen& t) {
         t.chooseMenu({"Tools", "Analyze and Adjust Results", "Any Daily Intake Report"});
     },
     "frmFood", "cboFoodName", "pears"},
    {"IntakeByWindowMenuNavigator",
     [](KeysOnScreen& t) {
         t.chooseMenu({"Window", "Intake Tracking", "Intake Tracker Navigator"});
         t.clickTile("Record/View Your Intake");
     },
     "frmFood", "cboFoodName", "pears"},
    // The meal plans list with no plan: New; with plans, Open/Edit.
    {"MealPlansBySideBar", [](KeysOnScreen& t) { t.clickSideBar("Meal Plan"); },
     "frmOpenMealPlan", "cmdNewMealPlan"},
    {"MealPlansByWindowMenuNew",
     [](KeysOnScreen& t) {
         t.chooseMenu({"Window", "Meal/Snack Planner", "Create a New Meal Plan"});
     },
     "frmOpenMealPlan", "cmdNewMealPlan"},
    {"MealPlansByWindowMenuEdit",
     [](KeysOnScreen& t) {
         t.chooseMenu({"Window", "Meal/Snack Planner", "Edit/View/Delete Meal Plan"});
     },
     "frmOpenMealPlan", "cmdNewMealPlan"},
    {"MealPlansByViewMenu",
     [](KeysOnScreen& t) { t.chooseMenu({"View", "Current Meal Plan"}); }, "frmOpenMealPlan",
     "cmdNewMealPlan"},
    {"MealPlansByNavigatorTile",
     [](KeysOnScreen& t) {
         t.clickSideBar("Intake");
         t.clickTile("Plan a Meal or Snack");
     },
     "frmOpenMealPlan", "cmdNewMealPlan"},
    {"MealPlansWithAPlanByWindowMenu",
     [](KeysOnScreen& t) {
         t.addMealPlan();
         t.chooseMenu({"Window", "Meal/Snack Planner", "Create a New Meal Plan"});
     },
     "frmOpenMealPlan", "cmdOpenMealPlan"},
    // The water and coffee recorder: the water spinner (its box is locked).
    {"RecorderByTheIntakeWaterButton",
     [](KeysOnScreen& t) {
         t.chooseMenu({"Window", "Intake Tracking", "Record/View Your Intake"});
         t.clickButton("frmFood", "cmdWater");
     },
     "frmWaterCoffee", "vsbWater"},
    // The medical grid after Add Reading: the new row.
    {"ReadingByWindowMenuAndAddReading",
     [](KeysOnScreen& t) {
         t.chooseMenu({"Window", "Medical Tracking", "Enter Medical Statistics"});
         t.clickButton("frmMedCheck", "cmdAdd");
     },
     "frmMedCheck", "SSDBGrid1"},
    {"ReadingBySideBarTileAndAddReading",
     [](KeysOnScreen& t) {
         t.clickSideBar("Medical");
         t.clickTile("Enter Medical Statistics");
         t.clickButton("frmMedCheck", "cmdAdd");
     },
     "frmMedCheck", "SSDBGrid1"},
    {"ReadingByEditMenuNewMedicalData",
     [](KeysOnScreen& t) {
         t.chooseMenu({"Window", "Medical Tracking", "View/Edit Medical Statistics"});
         t.chooseMenu({"Edit", "Add", "New Medical Data"});
     },
     "frmMedCheck", "SSDBGrid1"},
};

INSTANTIATE_TEST_SUITE_P(Paths, OpeningFocusTest, ::testing::ValuesIn(kOpeningCases),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) {
                             return std::string(info.param.name);
                         });

class WindowKeysTest : public ::testing::Test, public KeysOnScreen {
  protected:
    void SetUp() override { startProgram(); }
    void TearDown() override { endProgram(); }
};

// The recorder by keys alone, from the water spinner it opens on: each
// step's keys, then where the keys are and what the two boxes show.
TEST_F(WindowKeysTest, TheWaterAndCoffeeRecorderWorksByKeys) {
    struct Step {
        const char* keys;
        const char* focus;
        const char* water;
        const char* coffee;
    };
    const Step steps[] = {
        {"{Up}{Up}{Up}", "vsbWater", "3", "0"},
        {"{Down}", "vsbWater", "2", "0"},
        {"{PageUp}{PageUp}", "vsbWater", "4", "0"},
        {"{PageDown}", "vsbWater", "3", "0"},
        // The boxes are locked: a digit typed there changes nothing.
        {"{Backtab}6", "txtWater", "3", "0"},
        // Each spinner stands after its box, the buttons after both.
        {"{Tab}{Tab}", "txtCoffee", "3", "0"},
        {"{Tab}{Up}", "vsbCoffee", "3", "1"},
        {"{Tab}", "btnSave", "3", "1"},
        {"{Tab}", "btnExit", "3", "1"},
        {"{Tab}", "cmdMoreInfo", "3", "1"},
        {"{Tab}", "txtWater", "3", "1"},
        {"{Tab}", "vsbWater", "3", "1"},
    };
    chooseMenu({"Window", "Intake Tracking", "Record/View Your Intake"});
    clickButton("frmFood", "cmdWater");
    ui::Form* recorder = keysReach("frmWaterCoffee", "vsbWater");
    ASSERT_NE(recorder, nullptr);
    const auto& water = dynamic_cast<const ui::TextBox&>(*recorder->control("txtWater"));
    const auto& coffee = dynamic_cast<const ui::TextBox&>(*recorder->control("txtCoffee"));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        qt::testing::typeKeys(step.keys);
        EXPECT_EQ(controlWithKeys(*recorder), step.focus);
        EXPECT_EQ(water.text(), step.water);
        EXPECT_EQ(coffee.text(), step.coffee);
    }
    // Return saves the day's row and closes the recorder; the intake
    // screen's keys are back in its food box, not on a locked box.
    qt::testing::typeKeys("{Return}");
    ASSERT_TRUE(QTest::qWaitFor([] { return !ui::forms().isLoaded("frmWaterCoffee"); },
                                kKeysCeiling));
    std::vector<std::string> stored;
    shell::gProfilesDb.forEachRow(
        "SELECT Glasses, Cups FROM WaterCoffee WHERE UserID = ?",
        {static_cast<int>(shell::gUserID)}, [&stored](const db::RowView& row) {
            stored.push_back(row.text(0) + " " + row.text(1));
        });
    EXPECT_EQ(stored, std::vector<std::string>{"3 1"});
    ui::Form* intake = keysReach("frmFood", "cboFoodName");
    ASSERT_NE(intake, nullptr);
    EXPECT_EQ(dynamic_cast<const ui::TextBox&>(*intake->control("txtWater")).text(), "3");
    expectNoBoxes();
}

// A screen minimised by its window's button comes back when its Window menu
// entry is chosen, whatever that entry does with a screen already open, with
// the keys where they were.
TEST_F(WindowKeysTest, AWindowMenuEntryRestoresItsMinimisedScreen) {
    struct Case {
        std::vector<QString> entry;
        const char* form;
    };
    const Case cases[] = {
        {{"Window", "Medical Tracking", "Enter Medical Statistics"}, "frmMedCheck"},
        {{"Window", "Progress Tracking", "View Progress Entries"}, "frmViewJournal"},
        {{"Window", "Progress Tracking", "Observations & Symptoms"}, "frmJournal"},
        {{"Window", "Recipe Tracking", "Edit/View/Delete Recipe"}, "frmRecipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        chooseMenu(c.entry);
        ASSERT_TRUE(QTest::qWaitFor([&c] { return ui::forms().isLoaded(c.form); }, kKeysCeiling));
        ui::Form& form = *ui::forms().find(c.form);
        auto* window = qobject_cast<QMdiSubWindow*>(frontEnd.renderer().formWindow(form));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controlWithKeys(form).empty(); }, kKeysCeiling));
        const std::string keys = controlWithKeys(form);
        window->showMinimized();
        ASSERT_TRUE(QTest::qWaitFor(
            [&form] { return form.windowState() == ui::WindowState::Minimized; }, kKeysCeiling));
        chooseMenu(c.entry);
        EXPECT_TRUE(QTest::qWaitFor(
            [&form, window] {
                return form.windowState() != ui::WindowState::Minimized &&
                       !window->isMinimized() && window->mdiArea()->activeSubWindow() == window;
            },
            kKeysCeiling));
        // The keys are back where they were, not on the control after it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controlWithKeys(form) == keys; }, kKeysCeiling))
            << "the keys are in \"" << controlWithKeys(form) << "\", not in " << keys;
    }
    expectNoBoxes();
}

}  // namespace
}  // namespace tavora::app
