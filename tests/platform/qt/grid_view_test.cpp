/*
 * Drives grids on real forms through the Qt table that the front end makes for them, and checks
 * the grid model and the widget against each other. The fixture fills a database in memory, a data
 * control reads it in meal order, and the grid bound to that control is what the clicks and keys
 * reach. Changes go both ways: mouse and key events must show up in the model, and calls on the
 * model must show up in the widget. Cases in a loop share the fixture's database and forms, so
 * each loop puts back or discards what a case changed before the next one starts.
 */
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "keyboard_support.h"
#include "platform/db/database.h"
#include "platform/qt/convert.h"
#include "platform/qt/front_end.h"
#include "platform/ui/ui.h"
#include "qt_test_support.h"

namespace tavora::qt {
namespace {

// A day's foods in a grid over a data control, as the intake screens show them.
class frmDay : public ui::Form {
  public:
    // The controls are members declared further down, but members are initialised before this body
    // runs, so the grid is ready to be set up here. Columns are numbered from 0 in the order they
    // are added, and the calls after the adds rely on those numbers.
    frmDay() : Form("frmDay", ui::FormKind::TopLevel) {
        setCaption("Day");
        move(0, 0, 6000, 3600);
        grdRecView.move(120, 120, 5600, 2800);
        grdRecView.addColumn("Food Name", "Notes");
        grdRecView.addColumn("Portions", "Servings");
        grdRecView.addColumn("Calories", "Calories");
        grdRecView.addColumn("MealID", "MealID");
        // Hiding the column keeps it in the grid's numbering: the first test asks the widget about
        // column 3 and expects it there but hidden.
        grdRecView.setColumnVisible(3, false);
        grdRecView.setColumnButton(1, true);
        grdRecView.setColumnFormat(2, "##0.0");
        // Sizes are in twips. At the 15 twips to a pixel that the tests count on, 2400 gives the
        // 160 pixels the first test expects.
        grdRecView.setColumnWidth(0, 2400);
        grdRecView.onButtonClick = [this](int column) { buttonColumn = column; };
    }
    ui::DataControl& datRecView = add<ui::DataControl>("datRecView");
    ui::Grid& grdRecView = add<ui::Grid>("grdRecView");
    // Holds -1 until a cell button is pressed, a value no column has, so a press on column 0 could
    // not be mistaken for none.
    int buttonColumn = -1;
};

// GoogleTest builds a new fixture for each test, so each test starts with exactly these three
// rows. They go in as Soup, Toast, Apple, but their MealIDs 5, 1 and 3 make the grid show Toast in
// row 0, Apple in row 1 and Soup in row 2. The row numbers in the tests rest on that order.
class GridViewTest : public testing::FrontEndTest {
  protected:
    GridViewTest() {
        db.execute(
            "CREATE TABLE UserRecorder (Id INTEGER PRIMARY KEY, Notes TEXT, Servings DOUBLE, "
            "Calories DOUBLE, MealID INTEGER)");
        db.execute(
            "INSERT INTO UserRecorder (Notes, Servings, Calories, MealID) VALUES "
            "('Soup', 1, 120, 5), ('Toast', 2, 160.25, 1), ('Apple', 1, 80, 3)");
    }

    // The day's window shown with its grid over the rows in meal order.
    frmDay& showDay() {
        // A test may fetch the form first and prepare it, as the write-failure test does with the
        // recordset type; this must then be the same form, and nothing here resets that
        // preparation.
        auto& day = ui::forms().get<frmDay>();
        day.datRecView.setDatabase(&db);
        day.datRecView.setRecordSource("SELECT * FROM UserRecorder ORDER BY MealID, Id");
        day.grdRecView.setDataSource(&day.datRecView);
        // The refresh comes after the database, the record source and the binding are set, because
        // it is what brings the rows of that source to the grid.
        day.datRecView.refresh();
        day.show();
        return day;
    }

    // Initialised before the constructor's body, which already runs statements on it. The data
    // control is given its address, not a copy, so statements a test runs here act on the same
    // rows the grid shows.
    db::Database db = db::Database::openInMemory();
};

TEST_F(GridViewTest, ShowsRowsColumnsAndSelectionAndPassesEditsAndButtons) {
    auto& day = showDay();
    auto* table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(day.grdRecView));
    ASSERT_NE(table, nullptr);
    auto* model = table->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Food Name");
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "Toast");
    // The stored 160.25 has two decimals and the format keeps one, with the half rounded up to
    // 160.3. Seeing 160.25 here would mean the widget's model bypasses the column format.
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "160.3") << "through the column's format";
    EXPECT_TRUE(table->isColumnHidden(3));
    EXPECT_EQ(table->columnWidth(0), 160);

    // The user picks a row: the model's current row and selection follow.
    const auto rowRect = table->visualRect(model->index(2, 0));
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // table around it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowRect.center());
    EXPECT_EQ(day.grdRecView.row(), 2);
    EXPECT_TRUE(day.grdRecView.isSelected(2));
    EXPECT_TRUE(table->selectionModel()->isRowSelected(2, {}));

    // A cell button, then an edit that writes through to the row.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(model->index(1, 1)).center());
    EXPECT_EQ(day.buttonColumn, 1);
    // The edit goes in through the Qt model, as an editor would commit it, and is read back from
    // the grid. Row 1 is Apple, whose 80 becomes 75 and reads "75.0" because the format applies to
    // the new value too.
    ASSERT_TRUE(model->setData(model->index(1, 2), "75", Qt::EditRole));
    EXPECT_EQ(day.grdRecView.cellText(1, 2), "75.0");

    // Code moves the current row; the widget shows it.
    day.grdRecView.setRow(0);
    EXPECT_EQ(table->currentIndex().row(), 0);
    table->window()->grab().save(
        QString::fromStdString((testing::screenshotFolder() / "grid.png").string()));
}

// A value typed into a cell that the recordset or the database refuses: the
// grid's write rethrows the error to the front end, which shows it in the
// program's own error box; the cell and the stored row keep what they held.
TEST_F(GridViewTest, ACellWriteThatFailsShowsTheErrorBoxAndKeepsTheCell) {
    // Each case names a way to make the same edit fail. The snapshot's message is checked in full
    // up to its end, the index's only by its number.
    const struct {
        const char* what;
        std::function<void(frmDay&)> refuse;
        QString box;  // how the box's text starts
    } cases[] = {
        {"a snapshot is read-only",
         [](frmDay& day) { day.datRecView.setRecordsetType(db::RecordsetType::Snapshot); },
         "Error # 3027 The recordset cannot be updated"},
        {"the database refuses a second food of the name",
         [this](frmDay&) { db.execute("CREATE UNIQUE INDEX OneName ON UserRecorder (Notes)"); },
         "Error # 3022 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& day = ui::forms().get<frmDay>();
        // The refusal is arranged before showDay, since the refresh in there opens the recordset
        // and the snapshot type has to be set by then. The index can be made at this point because
        // the three names still differ.
        c.refuse(day);
        showDay();
        auto* table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(day.grdRecView));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(day.grdRecView.cellText(2, 0), "Soup");
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(2, 0)).center());
        ASSERT_TRUE(testing::focusOn(table));
        // The error box runs its own event loop: each pass answers a box that is up.
        QStringList shown;
        // The key that commits the edit does not return while a box is up, so the answer cannot be
        // a statement after typeKeys. A timer at 0 keeps firing inside the box's own loop and
        // presses OK from there.
        QTimer answer;
        answer.setInterval(0);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown.push_back(box->text());
                testing::clickButton(*box, "OK");
            }
        });
        answer.start();
        // "Toast" is already the name in row 0, so the unique index refuses it for row 2. The
        // snapshot would refuse any text.
        testing::typeKeys("Toast{Return}");
        QApplication::processEvents();  // Qt's item views commit on Return by a queued call
        answer.stop();
        // Exactly one box: a second would mean the failed write was tried or reported twice. It is
        // an ASSERT because the next check reads shown[0].
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(c.box)) << shown[0].toStdString();
        EXPECT_EQ(day.grdRecView.cellText(2, 0), "Soup");
        EXPECT_EQ(table->model()->index(2, 0).data().toString(), "Soup");
        // The third place to look: the grid and the Qt model might both show the old text while
        // the table had changed.
        EXPECT_EQ(db.scalar("SELECT count(*) FROM UserRecorder WHERE Notes = 'Soup'").toDouble(),
                  1);
        // The snapshot type set on this form must not reach the next case, which needs a recordset
        // that takes edits so that the index is what refuses. The form is therefore let go and a
        // new one fetched.
        day.unload();
        ui::forms().collect();
        // The database outlives the case. IF EXISTS is needed because the snapshot case never
        // makes the index.
        db.execute("DROP INDEX IF EXISTS OneName");
    }
}

// The row's selector box at the left, a cell, or an arrow key: the row the
// grid highlights is the model's current and selected row, with the events
// a program watches for, so that what it acts on is what the user sees.
TEST_F(GridViewTest, TheHighlightedRowIsTheCurrentAndSelectedRowWhateverPickedIt) {
    auto& day = showDay();
    auto& grid = day.grdRecView;
    auto* table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(grid));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(testing::focusOn(table));
    auto* selectors = table->verticalHeader();
    // Works in the coordinates of the header's viewport, scrolling included. With rows 18 pixels
    // high and nothing scrolled, row 1 starts at 18 and its middle is 18 + 9 = 27.
    const auto selector = [selectors](int row) {
        return QPoint(selectors->width() / 2,
                      selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    };
    const auto cell = [table](int row, int column) {
        return table->visualRect(table->model()->index(row, column)).center();
    };
    enum class Act { Selector, CtrlSelector, Cell, RightCell, Key };
    // Mouse cases leave key empty and key cases carry -1 as row; the switch on act reads only the
    // one that applies. The row checks compare both the model and the widget with the same
    // expected values.
    struct Case {
        const char* what;
        int start;  // the current and only selected row before
        Act act;
        int row;      // the selector's or cell's row
        Qt::Key key;  // for Act::Key
        int current;  // the current row after
        std::vector<int> selected;
        bool clicked;  // the grid's Click fired
    };
    const Case cases[] = {
        {"a click on the third row's selector", 0, Act::Selector, 2, {}, 2, {2}, true},
        {"a click on the first row's selector", 2, Act::Selector, 0, {}, 0, {0}, true},
        {"a Ctrl+click on a selector adds its row", 0, Act::CtrlSelector, 1, {}, 1, {0, 1}, true},
        {"a click on a cell", 0, Act::Cell, 1, {}, 1, {1}, true},
        {"a right-click on a cell picks nothing", 0, Act::RightCell, 2, {}, 0, {0}, false},
        {"Down", 0, Act::Key, -1, Qt::Key_Down, 1, {1}, false},
        {"Down on the last row stays", 2, Act::Key, -1, Qt::Key_Down, 2, {2}, false},
        {"Up", 2, Act::Key, -1, Qt::Key_Up, 1, {1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the grid in the starting state while no handlers are set, so the events of this
        // step are not counted as the user's.
        grid.userSelectRow(c.start);
        ASSERT_EQ(grid.row(), c.start);
        std::string events;
        grid.onRowColChange = [&](int, int) { events += "RowColChange "; };
        grid.onSelChange = [&] { events += "SelChange "; };
        grid.onClick = [&] { events += "Click "; };
        switch (c.act) {
            case Act::Selector:
            case Act::CtrlSelector:
                QTest::mouseClick(
                    selectors->viewport(), Qt::LeftButton,
                    c.act == Act::CtrlSelector ? Qt::ControlModifier : Qt::KeyboardModifiers{},
                    selector(c.row));
                break;
            case Act::Cell:
            case Act::RightCell:
                QTest::mouseClick(table->viewport(),
                                  c.act == Act::Cell ? Qt::LeftButton : Qt::RightButton, {},
                                  cell(c.row, 0));
                break;
            case Act::Key:
                QTest::keyClick(table, c.key);
                break;
        }
        EXPECT_EQ(grid.row(), c.current);
        EXPECT_EQ(table->currentIndex().row(), c.current);
        std::vector<int> selected;
        std::vector<int> highlighted;
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (grid.isSelected(row))
                selected.push_back(row);
            if (table->selectionModel()->isRowSelected(row, {}))
                highlighted.push_back(row);
        }
        EXPECT_EQ(selected, c.selected) << "the model's selection";
        EXPECT_EQ(highlighted, c.selected) << "the rows the grid highlights";
        // The two change events are expected only if the current row differs from the start. Down
        // on row 2 stays on row 2, so neither may fire. The search in the string tells whether an
        // event came, not how often or in what order.
        const bool moved = c.current != c.start;
        EXPECT_EQ(events.find("RowColChange") != std::string::npos, moved) << events;
        EXPECT_EQ(events.find("SelChange") != std::string::npos, moved) << events;
        EXPECT_EQ(events.find("Click") != std::string::npos, c.clicked) << events;
        // The handlers hold a reference to events, which dies at the end of this pass. Left in
        // place, the next userSelectRow or the unload could call them and write to a dead string.
        grid.onRowColChange = nullptr;
        grid.onSelChange = nullptr;
        grid.onClick = nullptr;
    }
    day.unload();
}

// Code moves the current row: the grid scrolls to it and its selector box
// carries the pointer, whatever is selected.
TEST_F(GridViewTest, TheCurrentRowThatCodeMovesToIsShownWithItsPointer) {
    // Meals 10 to 39 add 30 rows behind the first three, so there are 33 and the last is row 32,
    // too many to fit in the grid without scrolling.
    for (int meal = 10; meal < 40; ++meal) {
        db.execute(
            "INSERT INTO UserRecorder (Notes, Servings, Calories, MealID) VALUES "
            "('Tea', 1, 2, ?)",
            {meal});
    }
    auto& day = showDay();
    auto& grid = day.grdRecView;
    auto* table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(grid));
    ASSERT_NE(table, nullptr);
    QApplication::processEvents();
    auto* selectors = table->verticalHeader();
    // Looks for ink in a square of 5 by 5 pixels at the middle of the selector box, from 2 before
    // the centre to 2 after it. Events are processed first so that the picture shows the row just
    // set.
    const auto pointerAt = [selectors](int row) {
        QApplication::processEvents();
        const QImage shot = selectors->viewport()->grab().toImage();
        const int middle =
            selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2;
        return testing::inked(shot, QRect(selectors->width() / 2 - 2, middle - 2, 5, 5));
    };
    // Row 1 stays selected through the loop while the current row moves, which tells the two
    // apart: a pointer drawn at the selection would fail.
    grid.userSelectRow(1);
    // Goes to the far end, back to the top and into the middle, so the grid has to scroll both
    // down and up.
    for (const int row : {grid.rowCount() - 1, 0, 20}) {
        SCOPED_TRACE(row);
        grid.setRow(row);
        EXPECT_TRUE(
            table->viewport()->rect().contains(table->visualRect(table->model()->index(row, 0))))
            << "scrolled into view";
        EXPECT_TRUE(pointerAt(row));
        // A neighbour must have no pointer: row 31 for 32 and row 19 for 20. Row 0 has none above
        // it, so row 2 is taken.
        EXPECT_FALSE(pointerAt(row == 0 ? 2 : row - 1));
        EXPECT_TRUE(table->selectionModel()->isRowSelected(1, {})) << "the selection stays";
    }
    day.unload();
}

TEST_F(GridViewTest, TheCaptionStandsAboveTheColumnHeaders) {
    auto& day = ui::forms().get<frmDay>();
    day.show();
    auto* table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(day.grdRecView));
    ASSERT_NE(table, nullptr);
    QApplication::processEvents();
    // The height without a caption is the measure for the rest: the caption's band is whatever the
    // header grows by.
    const int plain = table->horizontalHeader()->height();
    const QPoint headerTop = table->horizontalHeader()->geometry().topLeft();

    day.grdRecView.setCaption("Main Foods");
    QApplication::processEvents();
    const int captioned = table->horizontalHeader()->height();
    EXPECT_GE(captioned, plain + table->fontMetrics().height()) << "a band for the caption";
    const QImage shot = table->grab().toImage();
    // A strip 40 pixels wide around the centre of the columns, kept 3 pixels clear of the band's
    // top and bottom so that border lines do not count as words. A band of 20 pixels leaves a
    // strip 14 high.
    const QRect middle(headerTop.x() + table->viewport()->width() / 2 - 20, headerTop.y() + 3, 40,
                       captioned - plain - 6);
    EXPECT_TRUE(testing::inked(shot, middle)) << "the caption's words, centred above the headers";
    shot.save(QString::fromStdString((testing::screenshotFolder() / "grid_caption.png").string()));

    day.grdRecView.setCaption("");
    QApplication::processEvents();
    EXPECT_EQ(table->horizontalHeader()->height(), plain);
}

// Columns in two groups; the grid shows the first group on its first page.
class frmGroups : public ui::Form {
  public:
    // No columns are added here, since each case brings its own. Their groups are numbered 0 and
    // 1.
    frmGroups() : Form("frmGroups", ui::FormKind::TopLevel) {
        setCaption("Groups");
        move(0, 0, 6600, 3600);
        grdFoods.move(0, 0, 6000, 2400);
        grdFoods.addGroup();
    }
    ui::Grid& grdFoods = add<ui::Grid>("grdFoods");
};

TEST_F(GridViewTest, AGroupEndingShortOfTheRightEdgeReachesItSoTheNextStartsOnThePage) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> columns;  // width in pixels, group
        bool reachesEdge;                          // the second column ends at the edge
    };
    // The grid is 6000 twips or 400 pixels wide. In the first case the third column would end at
    // 450, so the second is widened to the page's edge. In the second case the last column is cut
    // as well, but its group begins with a column ending at 250, which fits. In the third the
    // columns end at 300.
    const Case cases[] = {
        {"the next group's first column would be cut", {{150, 0}, {150, 0}, {150, 1}}, true},
        {"a column inside a group is cut: nothing moves", {{150, 0}, {100, 1}, {200, 1}}, false},
        {"everything fits: nothing moves", {{100, 0}, {100, 0}, {100, 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& form = ui::forms().get<frmGroups>();
        for (const auto& [width, group] : c.columns) {
            const int column = form.grdFoods.addColumn("Column");
            form.grdFoods.setColumnWidth(column, width * screenTwipsPerPixel());
            form.grdFoods.setColumnGroup(column, group);
        }
        form.show();
        QApplication::processEvents();
        auto* table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(form.grdFoods));
        ASSERT_NE(table, nullptr);
        const int page = table->viewport()->width();
        // The cases make sense only if the first two columns fit with room to spare; otherwise
        // there would be nothing to widen.
        ASSERT_LT(c.columns[0].first + c.columns[1].first, page);
        EXPECT_EQ(table->columnWidth(0), c.columns[0].first);
        const int secondEnd = table->columnWidth(0) + table->columnWidth(1);
        if (c.reachesEdge) {
            EXPECT_EQ(secondEnd, page);
        } else {
            EXPECT_EQ(table->columnWidth(1), c.columns[1].first);
        }
        EXPECT_EQ(table->columnWidth(2), c.columns[2].first);
        // Columns are added to the form, never removed, so a form kept for the next case would
        // still carry these three in front.
        form.unload();
        ui::forms().collect();
    }
}

TEST_F(GridViewTest, RowsTakeTheGridsRowHeightOrTheViewsOwn) {
    auto& day = showDay();
    auto* table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(day.grdRecView));
    ASSERT_NE(table, nullptr);
    // At 15 twips to a pixel, 285 gives 19 and 450 gives 30, while 0 asks for the view's own 18.
    // The closing 0 checks that a set height can be taken back.
    const struct {
        double twips;
        int pixels;
    } cases[] = {{0, 18}, {285, 19}, {450, 30}, {0, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        day.grdRecView.setRowHeight(c.twips);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(table->rowHeight(row), c.pixels);
    }
    day.unload();
}

}  // namespace
}  // namespace tavora::qt
