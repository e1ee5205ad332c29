// A grid's current cell stays wholly in sight, reached by the least scroll,
// whatever reads its rows again or changes its size; a person's own scroll
// that left it out of sight stays until the current cell moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <functional>
#include <string>

#include "platform/db/database.h"
#include "platform/qt/front_end.h"
#include "platform/qt/keyboard_support.h"
#include "platform/ui/ui.h"
#include "qt_test_support.h"

namespace tavora::qt {
namespace {

// A log of many entries in a grid too small for them, each found again by
// its key when the rows are read again.
class frmLog : public ui::Form {
  public:
    frmLog() : Form("frmLog", ui::FormKind::TopLevel) {
        setCaption("Log");
        move(0, 0, 7000, 5000);
        grdLog.move(120, 120, 6000, 3000);
        grdLog.setKeyField("Id");
    }
    ui::DataControl& datLog = add<ui::DataControl>("datLog");
    ui::Grid& grdLog = add<ui::Grid>("grdLog");
};

class GridInViewTest : public testing::FrontEndTest {
  protected:
    GridInViewTest() {
        db.execute(
            "CREATE TABLE Log (Id INTEGER PRIMARY KEY, Day INTEGER, Notes TEXT, Amount DOUBLE, "
            "Remarks TEXT)");
        for (int day = 10; day < 50; ++day) {
            addEntry(day);
        }
    }

    void addEntry(int day) {
        db.execute(
            "INSERT INTO Log (Day, Notes, Amount, Remarks) VALUES (?, 'Walk', 2.5, "
            "'a long remark that needs a wide column')",
            {day});
    }

    // The log shown, its last entry's remark the current cell, in sight.
    frmLog& showLog() {
        auto& log = ui::forms().get<frmLog>();
        log.datLog.setDatabase(&db);
        log.datLog.setRecordSource("SELECT * FROM Log ORDER BY Day, Id");
        log.grdLog.setDataSource(&log.datLog);
        log.datLog.refresh();
        log.show();
        QApplication::processEvents();
        auto& grid = log.grdLog;
        grid.setColumnWidth(grid.columnNamed("Remarks"), 1800);
        grid.setRow(grid.rowCount() - 1);
        grid.setCol(grid.columnNamed("Remarks"));
        QApplication::processEvents();
        EXPECT_TRUE(currentCellInView(table(log)));
        return log;
    }

    QTableView& table(frmLog& log) { return *widgetOf<QTableView>(log.grdLog); }

    static bool currentCellInView(const QTableView& table) {
        const QRect cell = table.visualRect(table.currentIndex());
        return cell.isValid() && table.viewport()->rect().contains(cell);
    }

    db::Database db = db::Database::openInMemory();
};

// Each change with the current cell, the last row's, at the bottom right of
// the cells' area: afterwards it is still wholly there, at the bottom, not
// scrolled further than it needs.
TEST_F(GridInViewTest, TheCurrentCellStaysInSightThroughReadsAndResizes) {
    struct Change {
        const char* what;
        std::function<void(frmLog&)> run;
        int rowsAfter;
    };
    const Change changes[] = {
        {"the grid made shorter and narrower by its window",
         [](frmLog& log) { log.grdLog.move(120, 120, 3000, 1800); }, 40},
        {"the rows read again, three new ones before it",
         [this](frmLog& log) {
             for (const int day : {1, 2, 3}) {
                 addEntry(day);
             }
             log.datLog.refresh();
         },
         43},
        {"the grid bound to its rows afresh", [](frmLog& log) { log.grdLog.rebind(); }, 40},
        {"a new row started after it", [](frmLog& log) { log.grdLog.addNewRow(); }, 41},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        db.execute("DELETE FROM Log WHERE Day < 10");
        auto& log = showLog();
        auto& grid = log.grdLog;
        const auto key = grid.rowField(grid.row(), "Id").toInteger();

        change.run(log);
        QApplication::processEvents();

        ASSERT_EQ(grid.rowCount(), change.rowsAfter);
        EXPECT_EQ(grid.row(), change.rowsAfter - 1);
        if (!grid.isNewRow(grid.row())) {
            EXPECT_EQ(grid.rowField(grid.row(), "Id").toInteger(), key) << "the same entry";
        }
        EXPECT_EQ(grid.col(), grid.columnNamed("Remarks"));
        QTableView& view = table(log);
        const QRect cell = view.visualRect(view.currentIndex());
        EXPECT_TRUE(currentCellInView(view))
            << "the cell at " << cell.x() << "," << cell.y() << " " << cell.width() << "x"
            << cell.height() << ", the cells' area " << view.viewport()->width() << "x"
            << view.viewport()->height();
        EXPECT_LT(view.viewport()->height() - cell.bottom(), cell.height())
            << "at the bottom: scrolled no further than it needs";
        log.unload();
        ui::forms().collect();
    }
}

// The person turns the wheel until the current cell is out of sight: a
// resize and rows read again as they were keep the same row at the top;
// rows read again with one more follow the current cell again.
TEST_F(GridInViewTest, APersonsOwnScrollStaysUntilTheRowsChange) {
    auto& log = showLog();
    auto& grid = log.grdLog;
    QTableView& view = table(log);
    QWidget* window = view.window();
    const QPoint at = view.viewport()->mapTo(window, view.viewport()->rect().center());
    for (int notch = 0; notch < grid.rowCount() && currentCellInView(view); ++notch) {
        qt::testing::wheelNotch(window, at, 120);
    }
    ASSERT_FALSE(currentCellInView(view));
    const int top = view.verticalScrollBar()->value();
    ASSERT_GT(top, 0);
    struct Step {
        const char* what;
        std::function<void()> run;
        bool follows;
    };
    const Step steps[] = {
        {"the grid made shorter", [&log] { log.grdLog.setHeight(2400); }, false},
        {"the rows read again as they were", [&log] { log.datLog.refresh(); }, false},
        {"the grid made taller", [&log] { log.grdLog.setHeight(2800); }, false},
        {"the rows read again with one more",
         [this, &log] {
             addEntry(5);
             log.datLog.refresh();
         },
         true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        QApplication::processEvents();
        EXPECT_EQ(grid.col(), grid.columnNamed("Remarks"));
        EXPECT_EQ(grid.row(), grid.rowCount() - 1);
        if (step.follows) {
            EXPECT_TRUE(currentCellInView(view));
        } else {
            EXPECT_EQ(view.verticalScrollBar()->value(), top) << "the same row at the top";
        }
    }
    log.unload();
}

}  // namespace
}  // namespace tavora::qt
