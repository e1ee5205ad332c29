// Every screen that lays itself out or reads its rows again as its window
// changes size, while the windows change as a person changes them: the main
// window restored and maximised, the main window resized, the screen's edge
// dragged, the screen restored and maximised, three times each.  Nothing ends
// the program or brings up a box, and the medical screen keeps a value typed
// into a cell and the keys where they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/qt/keyboard_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/grid.h"
#include "screen_cases.h"
#include "trackers/frm_med_check.h"

namespace tavora::app {
namespace {

class WindowChangesTest : public ::testing::Test, protected testing::ProgramOnScreen {
  protected:
    WindowChangesTest() : ProgramOnScreen({1024, 768}) {}
    void SetUp() override { startProgram(); }
    void TearDown() override { endProgram(); }

    struct Change {
        const char* name;
        std::function<void(QWidget& window)> run;
    };

    // The four changes; `window` is the screen's own.
    std::vector<Change> changes() {
        QWidget* main = frontEnd.renderer().formWindow(*ui::forms().mdiMain());
        const auto settle = [] { QApplication::processEvents(); };
        return {
            {"the main window restored and maximised",
             [main, settle](QWidget&) {
                 main->showNormal();
                 settle();
                 main->showMaximized();
             }},
            {"the main window resized",
             [main, settle](QWidget&) {
                 main->showNormal();
                 settle();
                 main->resize(main->width() - 60, main->height() - 40);
                 settle();
                 main->showMaximized();
             }},
            {"an edge of the screen dragged",
             [settle](QWidget& window) {
                 if (!sizable(window)) {
                     return;
                 }
                 window.showNormal();
                 settle();
                 if (qobject_cast<QMdiSubWindow*>(&window) == nullptr) {
                     window.resize(window.width() - 50, window.height() - 30);
                     return;
                 }
                 // The mouse drags the child window's right edge, as Qt's
                 // child window frame takes it.
                 const QPoint edge(window.width() - 2, window.height() / 2);
                 QTest::mousePress(&window, Qt::LeftButton, {}, edge);
                 QTest::mouseMove(&window, edge - QPoint(40, 0));
                 QTest::mouseRelease(&window, Qt::LeftButton, {}, edge - QPoint(40, 0));
             }},
            {"the screen restored and maximised",
             [settle](QWidget& window) {
                 if (!sizable(window)) {
                     return;
                 }
                 window.showNormal();
                 settle();
                 window.showMaximized();
             }},
        };
    }

    // Runs each change three times over the screen's window.
    void changeWindows(ui::Form& form) {
        for (int cycle = 0; cycle < 3; ++cycle) {
            for (const auto& change : changes()) {
                SCOPED_TRACE(std::string(change.name) + ", cycle " + std::to_string(cycle + 1));
                QWidget* window = frontEnd.renderer().formWindow(form);
                ASSERT_NE(window, nullptr) << "the screen is still there";
                change.run(*window);
                QApplication::processEvents();
            }
        }
    }

    static bool sizable(const QWidget& window) {
        return window.minimumSize() != window.maximumSize() &&
               (window.windowFlags() & Qt::WindowMaximizeButtonHint);
    }

    QTableView* table(trackers::frmMedCheck& tracker) {
        return qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(tracker.SSDBGrid1));
    }

    std::string readings() const {
        std::string rows;
        db::Database::open(data.dataFolder / ("MedCheck" + std::to_string(ann) + ".db"))
            .forEachRow(
                "SELECT \"Time\" || ' ' || Value FROM \"Blood Glucose\" ORDER BY \"Time\"", {},
                [&](const db::RowView& row) { rows += (rows.empty() ? "" : "; ") + row.text(0); });
        return rows;
    }
};

// Every screen whose form follows its size (a Resize handler), as each
// screen case opens it.
TEST_F(WindowChangesTest, EveryScreenThatFollowsItsSizeOutlivesTheWindowsChanging) {
    std::set<std::string> changed;
    for (const auto& screenCase : testing::screenCases()) {
        ui::Form& form = screenCase.open();
        QApplication::processEvents();
        if (form.isLoaded() && form.onResize && frontEnd.renderer().formWindow(form) != nullptr) {
            SCOPED_TRACE(screenCase.name);
            changeWindows(form);
            EXPECT_TRUE(form.isLoaded());
            EXPECT_EQ(boxes, std::vector<std::string>{}) << "no box came up";
            changed.insert(form.name());
        }
        boxes.clear();
        for (ui::Form* loaded : std::vector<ui::Form*>(ui::forms().loaded())) {
            if (loaded->isLoaded() && loaded->kind() != ui::FormKind::MdiMain) {
                loaded->unload(ui::UnloadMode::AppWindows);
            }
        }
        QApplication::processEvents();
    }
    for (const char* screen : {"frmMedCheck", "frmExercise2", "frmFood", "frmRecipe", "frmPantry",
                               "frmGraphPic", "frmFairCompare", "frmJournal", "frmDiary",
                               "frmPrintToScreen", "frmIntakeTrackerNavigator"}) {
        EXPECT_TRUE(changed.count(screen)) << screen << " was not among them";
    }
}

// The medical screen maximised, with a value standing in a new reading's
// cell editor and with none: the value is stored by the first change, and
// after every change the keys are in the grid, on the same reading and the
// same column.
TEST_F(WindowChangesTest, TheMedicalScreenKeepsAValueTypedAndItsKeys) {
    for (const bool editorOpen : {true, false}) {
        SCOPED_TRACE(editorOpen ? "a value in the cell's editor" : "no editor open");
        db::Database::open(data.dataFolder / ("MedCheck" + std::to_string(ann) + ".db"))
            .execute(
                "DELETE FROM \"Blood Glucose\"; INSERT INTO \"Blood Glucose\" (\"Date\", "
                "\"Time\", Value) VALUES ('2026-03-10', '07:00:00', 88), ('2026-03-10', "
                "'06:00:00', 95)");
        auto& tracker =
            dynamic_cast<trackers::frmMedCheck&>(testing::caseNamed("frmMedCheck").open());
        QApplication::processEvents();
        auto& grid = tracker.SSDBGrid1;
        ASSERT_TRUE(frontEnd.renderer().formWindow(tracker)->isMaximized());
        const int value = grid.columnNamed("Value");
        if (editorOpen) {
            ASSERT_TRUE(tracker.cmdAdd.userClick());
            grid.setCellValue(grid.rowCount() - 1, grid.columnNamed("Time"),
                              basic::DateTime{basic::Date(), basic::TimeOfDay::fromHms(9, 45)});
            grid.setCol(value);
            ASSERT_TRUE(qt::testing::focusOn(table(tracker)));
            qt::testing::typeKeys("104");
            ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        } else {
            grid.setRow(0);
            grid.setCol(value);
            ASSERT_TRUE(qt::testing::focusOn(table(tracker)));
        }
        const auto key = [&] { return grid.cellValue(grid.row(), 0).toTextOrEmpty(); };
        const std::string keyBefore = editorOpen ? std::string() : key();

        for (const auto& change : changes()) {
            SCOPED_TRACE(change.name);
            for (int cycle = 0; cycle < 3; ++cycle) {
                change.run(*frontEnd.renderer().formWindow(tracker));
                QApplication::processEvents();
            }
            const auto keysInGrid = [&] {
                return frontEnd.renderer().controlAt(QApplication::focusWidget()) == &grid;
            };
            EXPECT_TRUE(QTest::qWaitFor(keysInGrid, 30000)) << "the keys stay in the grid";
            EXPECT_EQ(grid.col(), value) << "on the same column";
            EXPECT_EQ(table(tracker)->currentIndex().column(), value);
            if (editorOpen) {
                EXPECT_EQ(readings(), "06:00:00 95.0; 07:00:00 88.0; 09:45:00 104.0");
                EXPECT_EQ(grid.cellText(grid.row(), grid.columnNamed("Time")), "9:45:00 AM")
                    << "on the same reading";
            } else {
                EXPECT_EQ(key(), keyBefore) << "on the same reading";
            }
        }
        EXPECT_EQ(boxes, std::vector<std::string>{});
        tracker.unload(ui::UnloadMode::AppWindows);
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace tavora::app
