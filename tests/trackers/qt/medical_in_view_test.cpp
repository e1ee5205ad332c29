// The reading that has the keys stays in sight on the Qt front end: the
// medical screen reads its rows again on every change of its size, and the
// current cell is then wholly in view, unless the person had scrolled it
// away themselves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/qt/main_window_on_screen.h"
#include "platform/db/database.h"
#include "platform/qt/keyboard_support.h"
#include "tracker_screens_fixture.h"
#include "trackers/frm_med_check.h"

namespace tavora {
namespace {

class MedicalInViewTest : public TrackerScreensTest {
  protected:
    // Readings of today, a minute apart from 7:00.
    void storeReadings(int count) {
        auto medical = db::Database::open(data.folder() / "MedCheck7.db");
        medical.execute("DELETE FROM \"Blood Glucose\"");
        for (int i = 0; i < count; ++i) {
            medical.execute(
                "INSERT INTO \"Blood Glucose\" (\"Date\", \"Time\", Value) VALUES (?, ?, ?)",
                {basic::today().iso(), basic::TimeOfDay::fromHms(7, i, 0).iso(), 90.0 + i});
        }
    }

    int storedReadings() const {
        int count = 0;
        db::Database::open(data.folder() / "MedCheck7.db")
            .forEachRow("SELECT COUNT(*) FROM \"Blood Glucose\"", {},
                        [&](const db::RowView& row) { count = row.integer(0); });
        return count;
    }

    QTableView* tableOf(trackers::frmMedCheck& tracker) {
        return widgetOf<QTableView>(tracker.SSDBGrid1);
    }

    // Whether the table's current cell lies wholly inside its cells' area.
    static bool currentCellInView(const QTableView& table) {
        const QRect cell = table.visualRect(table.currentIndex());
        return cell.isValid() && table.viewport()->rect().contains(cell);
    }
};

// A notch of the wheel over the cells, away from the person.
void wheelUp(QTableView& table) {
    QWidget* window = table.window();
    qt::testing::wheelNotch(
        window, table.viewport()->mapTo(window, table.viewport()->rect().center()), 120);
}

// 29 readings and a new one typed after them, its value still in the cell's
// editor: whatever changes the size of the screen stores it and reads the
// rows again, and the row that has the keys, the last, is in sight.
TEST_F(MedicalInViewTest, TheCurrentCellIsInViewAfterEveryChangeOfSize) {
    auto& renderer = frontEnd.renderer();
    auto& main = testsupport::mainWindowOnTheScreen(renderer, data);
    QWidget* mainWindow = renderer.formWindow(main);
    struct Change {
        const char* name;
        std::function<void(QWidget& screen)> before;  // before the reading is typed
        std::function<void(QWidget& screen)> change;
    };
    const auto nothing = [](QWidget&) {};
    const std::vector<Change> changes{
        {"the screen's restore button", nothing, [](QWidget& screen) { screen.showNormal(); }},
        {"the screen's maximise button",
         [](QWidget& screen) {
             screen.showNormal();
             screen.resize(screen.width(), 420);
         },
         [](QWidget& screen) { screen.showMaximized(); }},
        {"an edge of the screen dragged",
         [](QWidget& screen) {
             screen.showNormal();
             screen.resize(screen.width(), 640);
         },
         [](QWidget& screen) { screen.resize(screen.width() - 60, 520); }},
        {"the main window restored and made smaller", nothing,
         [mainWindow](QWidget&) {
             mainWindow->showNormal();
             mainWindow->resize(900, 560);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        storeReadings(29);
        mainWindow->showMaximized();
        auto* tracker = testsupport::openedFromTheMenus<trackers::frmMedCheck>(renderer, main,
                                                                               "mnuEnterMedStats");
        ASSERT_NE(tracker, nullptr);
        QWidget& screen = *renderer.formWindow(*tracker);
        change.before(screen);
        QApplication::processEvents();
        auto& grid = tracker->SSDBGrid1;
        ASSERT_TRUE(tracker->cmdAdd.userClick());
        grid.setCellValue(grid.rowCount() - 1, grid.columnNamed("Time"),
                          basic::DateTime{basic::Date(), basic::TimeOfDay::fromHms(21, 10)});
        grid.setCol(grid.columnNamed("Value"));
        QTableView* table = tableOf(*tracker);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(qt::testing::focusOn(table));
        qt::testing::typeKeys("140");
        QApplication::processEvents();

        change.change(screen);
        QApplication::processEvents();

        ASSERT_EQ(storedReadings(), 30);
        EXPECT_EQ(grid.row(), 29);
        EXPECT_EQ(grid.col(), grid.columnNamed("Value"));
        EXPECT_EQ(table->currentIndex().row(), 29);
        EXPECT_TRUE(currentCellInView(*table))
            << "the cell at y " << table->visualRect(table->currentIndex()).y()
            << ", the cells' area " << table->viewport()->height() << " high";
        tracker->unload();
        QApplication::processEvents();
    }
}

// The person scrolls the last reading out of sight: a change of size, which
// reads the same rows again, leaves the rows where they scrolled them; an
// arrow key brings the current cell back into sight, and it is followed
// again.
TEST_F(MedicalInViewTest, APersonsOwnScrollStaysThroughAChangeOfSize) {
    storeReadings(30);
    auto& renderer = frontEnd.renderer();
    auto& main = testsupport::mainWindowOnTheScreen(renderer, data);
    auto* tracker =
        testsupport::openedFromTheMenus<trackers::frmMedCheck>(renderer, main, "mnuEnterMedStats");
    ASSERT_NE(tracker, nullptr);
    QWidget& screen = *renderer.formWindow(*tracker);
    screen.showNormal();
    screen.resize(screen.width(), 640);
    QApplication::processEvents();
    auto& grid = tracker->SSDBGrid1;
    grid.setRow(29);
    QTableView* table = tableOf(*tracker);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(currentCellInView(*table));
    ASSERT_GT(table->verticalScrollBar()->value(), 0) << "30 rows are more than it shows";

    for (int notch = 0; notch < 30 && currentCellInView(*table); ++notch) {
        wheelUp(*table);
    }
    ASSERT_FALSE(currentCellInView(*table));
    const int top = table->verticalScrollBar()->value();
    ASSERT_GT(top, 0) << "scrolled to rows amid the others";
    screen.resize(screen.width() - 40, screen.height() - 60);
    QApplication::processEvents();
    EXPECT_EQ(table->verticalScrollBar()->value(), top) << "the same row stays at the top";
    EXPECT_EQ(grid.row(), 29);

    ASSERT_TRUE(qt::testing::focusOn(table));
    qt::testing::typeKeys("{Up}");
    EXPECT_EQ(grid.row(), 29) << "the first arrow picks the row where it is";
    EXPECT_TRUE(currentCellInView(*table));
    qt::testing::typeKeys("{Up}");
    EXPECT_EQ(grid.row(), 28);
    screen.resize(screen.width() + 40, screen.height() - 60);
    QApplication::processEvents();
    EXPECT_TRUE(currentCellInView(*table)) << "it follows the current cell again";
    tracker->unload();
}

}  // namespace
}  // namespace tavora
