// The grids of the real screens picked with the mouse and the keyboard: the
// program started whole on a data folder, every screen registered as the
// program registers them, and real mouse events sent to the grid's cells and
// row selectors, real key events to the focused widget.  Whatever the screen
// then does acts on the row the grid highlights.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/every_screen.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "platform/basic/clock.h"
#include "platform/qt/keyboard_support.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"
#include "platform/ui/observer.h"
#include "shell/bas_main.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/fixture_foods.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora {
namespace {

namespace fs = std::filesystem;

// Runs `then` with a form once it is shown modally; the modal show goes on
// waiting until `then` closes the form.
class WhenShownModally : public ui::Observer {
  public:
    WhenShownModally(std::string form, std::function<void(ui::Form&)> then)
        : form_(std::move(form)), then_(std::move(then)) {
        ui::addObserver(*this);
    }
    ~WhenShownModally() override { ui::removeObserver(*this); }
    WhenShownModally(const WhenShownModally&) = delete;
    WhenShownModally& operator=(const WhenShownModally&) = delete;

    void formShown(ui::Form& form, bool modal) override {
        if (modal && form.name() == form_) {
            // After the show: the modal loop runs it.
            QMetaObject::invokeMethod(
                qApp, [this, &form] { then_(form); }, Qt::QueuedConnection);
        }
    }

  private:
    std::string form_;
    std::function<void(ui::Form&)> then_;
};

class RowSelectorTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        mainwindow::kSplashPauseMilliseconds = 0;
        app::addEveryScreen(shell::screens());
        fs::remove(data.foodPath());
        testsupport::writeFixtureFoodDatabase(data.foodPath());
        // By last name: Lowe, Marsh, Smith.
        const std::pair<const char*, const char*> people[] = {
            {"Ann", "Smith"}, {"Dana", "Lowe"}, {"Eve", "Marsh"}};
        for (const auto& [first, last] : people) {
            const auto id = data.addProfile(first, last);
            data.addProfileRow(id, "2026-01-01", 2000, 150, 120, 140, 20);
            names[id] = std::string(first) + " " + last;
            if (ann == 0) {
                ann = id;
            }
        }
        data.writeIniForProfile(std::to_string(ann));
        // Every box is answered No, so that only what needs no answer changes.
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                asked.push_back(box->text().toStdString());
            }
            if (!qt::testing::clickButton(dialog, "No")) {
                dialog.reject();
            }
        });
        const fs::path bin = fs::path(TAVORA_BINARY_DIR) / "bin";
        ASSERT_EQ(shell::basMain::Main({bin, data.dataRoot}).outcome,
                  shell::basMain::StartupOutcome::Running);
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    QTableView* tableOf(ui::Form& form, const char* grid) {
        auto* control = dynamic_cast<ui::Grid*>(form.control(grid));
        EXPECT_NE(control, nullptr) << grid;
        return control != nullptr ? widgetOf<QTableView>(*control) : nullptr;
    }

    // A click on the row's first shown cell.
    static void clickCell(QTableView& table, int row) {
        int column = 0;
        while (table.isColumnHidden(column)) {
            ++column;
        }
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                          table.visualRect(table.model()->index(row, column)).center());
    }

    // A click on the box at the row's left.
    static void clickSelector(QTableView& table, int row) {
        QHeaderView& selectors = *table.verticalHeader();
        QTest::mouseClick(selectors.viewport(), Qt::LeftButton, {},
                          QPoint(selectors.width() / 2, selectors.sectionViewportPosition(row) +
                                                            selectors.sectionSize(row) / 2));
    }

    static std::vector<int> highlightedRows(const QTableView& table) {
        std::vector<int> rows;
        for (int row = 0; row < table.model()->rowCount(); ++row) {
            if (table.selectionModel()->isRowSelected(row, {})) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    void clickButtonOf(ui::Form& form, const char* name) {
        QWidget* button = frontEnd.renderer().controlWidget(*form.control(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 10), basic::TimeOfDay::fromHms(12, 0)}};
    testsupport::StartupFolders data;
    std::int32_t ann = 0;
    std::map<std::int32_t, std::string> names;
    std::vector<std::string> asked;
};

// One screen: it opens with its rows, a row's cell is clicked, then another
// row's selector; then the screen acts, and says which row it acted on.
struct SelectorCase {
    const char* screen;
    const char* grid;
    std::function<ui::Form&()> open;
    int cellRow;
    int selectorRow;
    std::function<std::string(ui::Form&)> act;
    std::string actedOn;
};

TEST_F(RowSelectorTest, EachScreenActsOnTheRowWhoseSelectorWasClicked) {
    const auto foodsOfTheDay = [] {
        std::string foods;
        shell::gProfilesDb.forEachRow("SELECT Notes FROM UserRecorder ORDER BY MealID", {},
                                      [&](const db::RowView& row) { foods += row.text(0) + ";"; });
        return foods;
    };
    const std::vector<SelectorCase> cases{
        {"intake screen, Delete Selected Food", "grdRecView",
         []() -> ui::Form& {
             int meal = 0;
             for (const char* food : {"Apples", "Bread", "Cheese", "Dates"}) {
                 shell::gProfilesDb.execute(
                     "INSERT INTO UserRecorder (UserID, ConDate, MealID, FoodCode, Servings, "
                     "Notes) VALUES (?, ?, ?, ?, 1, ?)",
                     {static_cast<int>(shell::gUserID), basic::Date::fromYmd(2026, 3, 10), ++meal,
                      testsupport::food::kApple, food});
             }
             shell::gScreenMode = "FR";
             return shell::screens().show("frmFood");
         },
         0, 1,
         [&](ui::Form&) {
             shell::gMainForm->menu("mnuDeleteThisFood")->userClick();
             return "the foods left are " + foodsOfTheDay();
         },
         "the foods left are Apples;Cheese;Dates;"},
        {"profile editor's selection, Edit Profile", "SSDBGrid1",
         []() -> ui::Form& { return shell::screens().show("frmEPSelect"); }, 0, 1,
         [this](ui::Form& form) {
             std::string opened = "no editor";
             WhenShownModally editor("frmEditProfile", [&](ui::Form& shown) {
                 opened = "the editor of " + names[shell::gEditProfileID];
                 shown.unload();
             });
             clickButtonOf(form, "btnDelete");
             return opened;
         },
         "the editor of Eve Marsh"},
        {"Delete Profiles, Delete Profile", "SSDBGrid1",
         []() -> ui::Form& { return shell::screens().show("frmDeleteProfile"); }, 0, 1,
         [this](ui::Form& form) {
             clickButtonOf(form, "btnDelete");
             return asked.empty() ? std::string("no question") : asked.back();
         },
         "Delete Profile for [Eve Marsh]?"},
        {"Meal Plans, delete", "ssgMealPlans",
         []() -> ui::Form& {
             for (const char* plan : {"Plan A", "Plan B"}) {
                 shell::gProfilesDb.execute(
                     "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) "
                     "VALUES (?, ?, ?)",
                     {static_cast<int>(shell::gUserID), plan, basic::today()});
             }
             return shell::screens().show("frmOpenMealPlan");
         },
         0, 1,
         [this](ui::Form& form) {
             clickButtonOf(form, "cmdDelete");
             return asked.empty() ? std::string("no question") : asked.back();
         },
         "Are you sure you want to delete \r\nMeal Plan [Plan B]?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        asked.clear();
        ui::Form& form = c.open();
        const std::string name = form.name();  // the act may close the form
        QApplication::processEvents();
        QTableView* table = tableOf(form, c.grid);
        ASSERT_NE(table, nullptr);
        clickCell(*table, c.cellRow);
        clickSelector(*table, c.selectorRow);
        EXPECT_EQ(highlightedRows(*table), std::vector<int>{c.selectorRow});
        EXPECT_EQ(c.act(form), c.actedOn);
        if (ui::Form* still = ui::forms().find(name)) {
            still->unload(ui::UnloadMode::AppWindows);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A profile chooser used with the keyboard: the list has the keys as the
// chooser opens (after a selector click, if any).  Edit Profile Selection
// opens with its first profile highlighted, as Down would highlight it;
// Delete Profiles with none, so that a Return there deletes nothing unasked.
// The keys move from the row highlighted, a letter picks the next row whose
// name begins with it, and Return or Space presses the chooser's button,
// which acts on the highlighted row and works only while a row is.
TEST_F(RowSelectorTest, TheProfileChoosersTakeTheirKeysFromTheHighlightedRow) {
    struct Case {
        const char* screen;
        bool oneListed;   // Ann Smith alone, else by last name Dana Lowe,
                          // Eve Marsh, Ann Smith (current)
        int selectorRow;  // clicked before the keys; -1 for none
        const char* keys;
        int highlighted;  // -1 for none
        const char* act;  // Return or Space
        std::string actedOn;
    };
    const std::string editorOf = "the editor of ";
    const std::string deleting = "Delete Profile for [";
    const Case cases[] = {
        {"frmEPSelect", false, -1, "", 0, "{Return}", editorOf + "Dana Lowe"},
        {"frmEPSelect", false, -1, "", 0, " ", editorOf + "Dana Lowe"},
        {"frmEPSelect", true, -1, "", 0, "{Return}", editorOf + "Ann Smith"},
        {"frmEPSelect", true, -1, "", 0, " ", editorOf + "Ann Smith"},
        {"frmEPSelect", true, -1, "{Down}", 0, "{Return}", editorOf + "Ann Smith"},
        {"frmEPSelect", true, -1, "{Up}", 0, " ", editorOf + "Ann Smith"},
        {"frmEPSelect", false, -1, "{Down}", 1, "{Return}", editorOf + "Eve Marsh"},
        {"frmEPSelect", false, -1, "{Down}", 1, " ", editorOf + "Eve Marsh"},
        {"frmEPSelect", false, -1, "{Down}{Down}{Down}{Up}", 1, "{Return}", editorOf + "Eve Marsh"},
        {"frmEPSelect", false, 2, "{Up}", 1, "{Return}", editorOf + "Eve Marsh"},
        {"frmEPSelect", false, -1, "A", 2, "{Return}", editorOf + "Ann Smith"},
        {"frmEPSelect", false, -1, "A{Up}", 1, "{Return}", editorOf + "Eve Marsh"},
        {"frmDeleteProfile", false, -1, "", -1, "{Return}", "nothing"},
        {"frmDeleteProfile", false, -1, "", -1, " ", "nothing"},
        {"frmDeleteProfile", true, -1, "", -1, "{Return}", "nothing"},
        {"frmDeleteProfile", true, -1, "", -1, " ", "nothing"},
        {"frmDeleteProfile", false, -1, "{Down}", 0, "{Return}", deleting + "Dana Lowe]?"},
        {"frmDeleteProfile", false, -1, "{Down}", 0, " ", deleting + "Dana Lowe]?"},
        {"frmDeleteProfile", false, 0, "{Down}", 1, "{Return}", deleting + "Eve Marsh]?"},
        {"frmDeleteProfile", false, -1, "{Down}E{Down}", 2, "{Return}",
         "You can't delete the active user"},
        {"frmDeleteProfile", true, -1, "{Down}", 0, "{Return}", "You can't delete the active user"},
    };
    const auto profiles = [] {
        return shell::gProfilesDb.scalar("SELECT count(*) FROM Users").toInteger();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.oneListed ? ", one profile" : "") + ", selector " +
                     std::to_string(c.selectorRow) + ", keys " + c.keys + ", then " + c.act);
        asked.clear();
        if (c.oneListed) {
            shell::gProfilesDb.execute("UPDATE Users SET Sample = -1 WHERE UserID <> ?",
                                       {static_cast<int>(ann)});
        }
        const auto before = profiles();
        ui::Form& form = shell::screens().show(c.screen);
        QTableView* table = tableOf(form, "SSDBGrid1");
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(table->window(), 60000));
        if (c.selectorRow >= 0) {
            clickSelector(*table, c.selectorRow);
        }
        EXPECT_TRUE(QTest::qWaitFor([table] { return table->hasFocus(); }, 60000))
            << "the focus is in "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "nothing");
        qt::testing::typeKeys(c.keys);
        const std::vector<int> none;
        EXPECT_EQ(highlightedRows(*table),
                  c.highlighted >= 0 ? std::vector<int>{c.highlighted} : none);
        if (c.highlighted >= 0) {
            EXPECT_EQ(table->currentIndex().row(), c.highlighted) << "the table's own current row";
        }
        QWidget* button = frontEnd.renderer().controlWidget(*form.control("btnDelete"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), c.highlighted >= 0)
            << "the button works only on a highlighted row";
        std::string opened;
        WhenShownModally editor("frmEditProfile", [&](ui::Form& shown) {
            opened = editorOf + names[shell::gEditProfileID];
            shown.unload();
        });
        qt::testing::typeKeys(c.act);
        EXPECT_EQ(!opened.empty() ? opened : asked.empty() ? "nothing" : asked.back(), c.actedOn);
        EXPECT_EQ(profiles(), before) << "no profile is deleted unasked";
        if (ui::Form* still = ui::forms().find(c.screen)) {
            still->unload(ui::UnloadMode::AppWindows);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::gProfilesDb.execute("UPDATE Users SET Sample = 0");
    }
}

}  // namespace
}  // namespace tavora
