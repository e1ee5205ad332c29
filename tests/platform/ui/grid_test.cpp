/*
 * Drives a grid and a data combo over a small in-memory table. A data control runs the query; its
 * refresh makes the bound control read the rows, and writes travel back through the recordset to
 * the table, so tests compare what is shown with what SQL reads back. Calls beginning with user
 * play the person at the window. By default a cell is saved as it is written, while a grid that
 * saves by row holds the cells until the row is left or the grid has to read its rows again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/ui/testing/scripted_host.h"
#include "platform/ui/ui.h"

namespace tavora::ui {
namespace {

// A day's recorded foods shown in a grid through a data control.
class frmDay : public Form {
  public:
    frmDay() : Form("frmDay", FormKind::MdiChild) {
        // The caption comes first, then the field. Tests use the column numbers directly, so the
        // order matters: 0 Food Name, 1 Portions, 2 Calories, 3 MealID.
        grdRecView.addColumn("Food Name", "Notes");
        grdRecView.addColumn("Portions", "Servings");
        grdRecView.addColumn("Calories", "Calories");
        grdRecView.addColumn("MealID", "MealID");
        // Hiding affects only the display; the column keeps its number and its cells can still be
        // read and written.
        grdRecView.setColumnVisible(3, false);
        grdRecView.setColumnButton(1, true);
        grdRecView.setColumnFormat(2, "##0.0");
    }
    DataControl& datRecView = add<DataControl>("datRecView");
    Grid& grdRecView = add<Grid>("grdRecView");
};

class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db.execute(
            "CREATE TABLE UserRecorder (Id INTEGER PRIMARY KEY, Notes TEXT, Servings DOUBLE, "
            "Calories DOUBLE, MealID INTEGER)");
        // Ids follow the order of insertion: Soup 1, Toast 2, Tea 3, Apple 4. Tea has no calories,
        // to cover Null.
        db.execute(
            "INSERT INTO UserRecorder (Notes, Servings, Calories, MealID) VALUES "
            "('Soup', 1, 120, 5), ('Toast', 2, 160.25, 1), ('Tea', 1, NULL, 1), ('Apple', 1, 80, "
            "3)");
        f.datRecView.setDatabase(&db);
        // Sorting by MealID puts the grid's rows at Toast, Tea, Apple, Soup, so a row's number
        // differs from its Id order. The row numbers in the tests rest on this.
        f.datRecView.setRecordSource("SELECT * FROM UserRecorder ORDER BY MealID, Id");
        f.grdRecView.setDataSource(&f.datRecView);
        // Setting the source runs no query; the rows arrive with this call, once the database, the
        // source and the grid are connected.
        f.datRecView.refresh();
    }
    // Puts a semicolon after each cell, so an empty cell still shows, as ";;". A caption the grid
    // doesn't have raises an error rather than giving an empty string.
    std::string column(const std::string& caption) {
        std::string names;
        const int c = f.grdRecView.columnNamed(caption);
        for (int r = 0; r < f.grdRecView.rowCount(); ++r) {
            names += f.grdRecView.cellText(r, c) + ";";
        }
        return names;
    }
    // Declared before the form so that it is destroyed after it; the data control holds a pointer
    // to it.
    db::Database db = db::Database::openInMemory();
    testing::ScriptedHost host;
    frmDay f;
};

TEST_F(GridTest, ShowsTheRowsOfItsDataControlWithFormattedCells) {
    Grid& g = f.grdRecView;
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(column("Food Name"), "Toast;Tea;Apple;Soup;");
    // The format keeps one decimal, so 160.25 shows as 160.3 and 120 as 120.0.
    EXPECT_EQ(column("calories"), "160.3;;80.0;120.0;") << "captions ignore case; Null shows empty";
    EXPECT_EQ(g.row(), 0);

    try {
        (void)g.columnNamed("Fat grams");
        FAIL() << "no error";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(GridTest, ARecordSourceBindsItsParametersAndAPlainOneBindsNone) {
    f.datRecView.setRecordSource("SELECT * FROM UserRecorder WHERE Notes LIKE ? ORDER BY Id",
                                 {"%o%"});
    f.datRecView.refresh();
    EXPECT_EQ(column("Food Name"), "Soup;Toast;");
    // Given no values, the call also clears the earlier ones; a leftover value would have no
    // placeholder to go to.
    f.datRecView.setRecordSource("SELECT * FROM UserRecorder WHERE MealID = 3");
    f.datRecView.refresh();
    EXPECT_EQ(column("Food Name"), "Apple;") << "the earlier values are not bound again";
}

TEST_F(GridTest, ColumnGroupsAndColumnPositions) {
    Grid& g = f.grdRecView;
    // Group 0 exists from the start and holds the columns, so the new group gets number 1.
    const int properties = g.addGroup("Properties");
    g.setGroupCaption(0, "Food Item");
    g.setGroupWidth(properties, 4000);
    g.setColumnGroup(g.columnNamed("Calories"), properties);
    g.setColumnWidth(0, 2500);
    g.setColumnWidth(1, 700);

    EXPECT_EQ(g.groupCount(), 2);
    EXPECT_EQ(g.group(0).caption, "Food Item");
    EXPECT_EQ(g.group(1).width, 4000);
    EXPECT_EQ(g.columnLeft(1), 2500);
    EXPECT_EQ(g.columnLeft(2), 0) << "the first column of its own group";
    // The sum of the visible columns before it in the same group: 2500 + 700 = 3200. Calories does
    // not count, as it has moved to the other group.
    EXPECT_EQ(g.columnLeft(3), 3200) << "hidden columns take no room";
    EXPECT_THROW(g.setGroupWidth(2, 10), basic::Error);
}

TEST_F(GridTest, CellWritesGoThroughToTheirRowAndKeepTheCurrentRow) {
    Grid& g = f.grdRecView;
    // Makes Apple current, so that the write to row 0 below goes to a row other than the current
    // one.
    g.setRow(2);
    std::string events;
    g.onAfterColUpdate = [&](int c) { events += "AfterColUpdate" + std::to_string(c) + " "; };
    g.onBeforeUpdate = [&](bool&) { events += "BeforeUpdate "; };
    g.onAfterUpdate = [&] { events += "AfterUpdate "; };

    EXPECT_TRUE(g.setCellValue(0, g.columnNamed("Portions"), 2.5));
    EXPECT_EQ(db.scalar("SELECT Servings FROM UserRecorder WHERE Notes = 'Toast'").toDouble(), 2.5);
    // The cell reports first, then the row's save asks and confirms. Without saving by row, this
    // happens for a single cell.
    EXPECT_EQ(events, "AfterColUpdate1 BeforeUpdate AfterUpdate ");
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(f.datRecView.recordset()["Notes"].toText(), "Apple")
        << "the recordset stays on the grid's current row";

    // An edit by the user differs from setCellValue: it takes text and makes its row current.
    EXPECT_TRUE(g.userEditCell(3, 1, "0.5"));
    EXPECT_EQ(db.scalar("SELECT Servings FROM UserRecorder WHERE Notes = 'Soup'").toDouble(), 0.5);
    EXPECT_EQ(g.columnValue(1).toDouble(), 0.5) << "the user's edit made that row current";
}

// A grid that saves by row keeps the cells written into a row until the
// current cell leaves it.  A refused save keeps the current cell in the row;
// Escape drops what was written; after a save that read the rows again, the
// row moved to is found again by its key, current and selected.
TEST_F(GridTest, SavingByRowWritesARowWhenItIsLeft) {
    Grid& g = f.grdRecView;
    g.setSavesByRow(true);
    g.setKeyField("Id");
    // Reading again after a save puts the rows in a new order, so a row number or bookmark taken
    // before is no longer good; only the key still finds the row.
    g.onAfterUpdate = [&] { f.datRecView.refresh(); };
    // Reads the table, not the grid, to tell stored values from those only shown. Ordering by Id
    // keeps the list steady when a MealID changes.
    const auto stored = [&] {
        std::string rows;
        db.forEachRow("SELECT Notes || ' ' || MealID FROM UserRecorder ORDER BY Id", {},
                      [&](const db::RowView& row) { rows += row.text(0) + ";"; });
        return rows;
    };
    const std::string before = "Soup 5;Toast 1;Tea 1;Apple 3;";
    ASSERT_EQ(column("Food Name"), "Toast;Tea;Apple;Soup;");
    EXPECT_TRUE(g.userEditCell(0, 0, "Bagel"));
    // Goes to the hidden MealID column. The 9 will move this row from first to last once it is
    // saved and read again.
    EXPECT_TRUE(g.userEditCell(0, 3, "9"));
    EXPECT_EQ(column("Food Name"), "Bagel;Tea;Apple;Soup;");
    EXPECT_EQ(stored(), before) << "nothing written while the row is filled";

    g.onBeforeUpdate = [](bool& cancel) { cancel = true; };
    // Moving to another row triggers the save; when that is refused, the move is refused too, and
    // neither the current row nor the selection changes.
    EXPECT_FALSE(g.userSelectRow(2));
    EXPECT_EQ(g.row(), 0);
    EXPECT_FALSE(g.isSelected(2));
    EXPECT_EQ(stored(), before);

    // Only the veto goes; the cells written earlier are still held and are saved by the next move.
    g.onBeforeUpdate = nullptr;
    EXPECT_TRUE(g.userSelectRow(2));
    EXPECT_EQ(stored(), "Soup 5;Bagel 9;Tea 1;Apple 3;");
    EXPECT_EQ(column("Food Name"), "Tea;Apple;Soup;Bagel;") << "read again";
    // Apple was row 2 when chosen. With Bagel now last under MealID 9, the order is Tea, Apple,
    // Soup, Bagel, so the same record is found at row 1.
    EXPECT_EQ(g.row(), 1) << "Apple, the row moved to";
    EXPECT_EQ(g.selBookmarks(), std::vector<db::Bookmark>{g.rowBookmark(1)});

    EXPECT_TRUE(g.userEditCell(1, 0, "Pear"));
    EXPECT_TRUE(g.userCancelRow());
    EXPECT_EQ(column("Food Name"), "Tea;Apple;Soup;Bagel;");
    // Leaves the row after the cancel, to show that nothing of "Pear" was held back for a later
    // save.
    EXPECT_TRUE(g.userSetCell(0, 0));
    EXPECT_EQ(stored(), "Soup 5;Bagel 9;Tea 1;Apple 3;");
}

// What a cell's editor holds when the grid asks its view for it: written
// into the cell, as the view does.
class EditorText : public Observer {
  public:
    // Registers its own address, so the destructor has to take it out again, and the class cannot
    // be copied.
    EditorText() { addObserver(*this); }
    ~EditorText() override { removeObserver(*this); }
    EditorText(const EditorText&) = delete;
    EditorText& operator=(const EditorText&) = delete;

    Grid* grid = nullptr;
    int row = -1;
    std::string field;
    std::string text;

    void controlChanged(Control& control, Property property, Origin) override {
        // A PendingEdit change is the grid's request for unfinished text. Other controls, other
        // properties and an empty text are ignored.
        if (&control != grid || property != Property::PendingEdit || text.empty()) {
            return;
        }
        // Emptied before the cell is written: the write can bring another notice, and with text
        // already empty that one returns at once instead of writing again.
        const std::string typed = std::exchange(text, {});
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->column(c).dataField == field) {
                grid->userEditCell(row, c, typed);
            }
        }
    }
};

// A row being filled when the grid reads its rows again or starts a new
// row: its save comes first, unasked; a row whose save is refused keeps its
// cells through the read (a new row after the others, a stored one found
// again by its key) and stays current.  The text of a cell's editor is
// written before the save.
TEST_F(GridTest, ARowBeingFilledOutlivesEveryReadOfTheRows) {
    // Shows Null as "-", so a cleared Calories cannot be mistaken for a stored value.
    const auto stored = [&] {
        std::string rows;
        db.forEachRow("SELECT Notes || ' ' || COALESCE(Calories, '-') FROM UserRecorder ORDER BY Id",
                      {}, [&](const db::RowView& row) { rows += row.text(0) + ";"; });
        return rows;
    };
    const std::string before = "Soup 120.0;Toast 160.25;Tea -;Apple 80.0;";
    struct Filling {
        const char* name;
        bool added;  // a new row, or Toast
        // Field and text, typed in this order. Fields are named, not numbered, so the test doesn't
        // depend on column positions.
        std::vector<std::pair<std::string, std::string>> typed;
        std::string inEditor;  // Notes typed and not taken yet
        std::string stored;    // "" when refused: the rows as before
    };
    // Saves are refused when Calories is Null. The second entry never fills it, and the fourth
    // clears it with an empty text; both therefore expect the table unchanged.
    const std::vector<Filling> fillings{
        {"a new row", true, {{"Notes", "Bagel"}, {"Calories", "200"}}, "", before + "Bagel 200.0;"},
        {"a new row refused", true, {{"Notes", "Bagel"}}, "", ""},
        {"a changed row", false, {{"Notes", "Rye"}}, "", "Soup 120.0;Rye 160.25;Tea -;Apple 80.0;"},
        {"a changed row refused", false, {{"Calories", ""}}, "", ""},
        {"a row's text in the editor", false, {}, "Rye", "Soup 120.0;Rye 160.25;Tea -;Apple 80.0;"},
    };
    struct Event {
        const char* name;
        std::function<void(frmDay&)> run;
        // True when the event itself starts a new row, which then stands last once the filled row
        // has been saved.
        bool adds;
    };
    const std::vector<Event> events{
        {"the data control refreshed", [](frmDay& day) { day.datRecView.refresh(); }, false},
        {"the rows read again", [](frmDay& day) { day.grdRecView.rebind(); }, false},
        {"the columns made again",
         [](frmDay& day) {
             // With its columns gone, the grid takes them from the recordset's fields at the next
             // read. The row being filled must survive that too.
             day.grdRecView.removeColumns();
             day.datRecView.refresh();
         },
         false},
        {"a new row started", [](frmDay& day) { day.grdRecView.addNewRow({{"MealID", 9}}); },
         true},
    };
    // Five fillings by four events give 20 combinations, each with a new form.
    for (const auto& filling : fillings) {
        for (const auto& event : events) {
            SCOPED_TRACE(std::string(filling.name) + ", " + event.name);
            db.execute("DELETE FROM UserRecorder WHERE Notes = 'Bagel'");
            // Finds the row by Id, because an earlier pass may have renamed it to "Rye".
            db.execute("UPDATE UserRecorder SET Notes = 'Toast', Calories = 160.25 WHERE Id = 2");
            frmDay day;
            day.load();  // its views hear of it
            Grid& g = day.grdRecView;
            day.datRecView.setDatabase(&db);
            day.datRecView.setRecordSource("SELECT * FROM UserRecorder ORDER BY MealID, Id");
            g.setDataSource(&day.datRecView);
            g.setSavesByRow(true);
            g.setKeyField("Id");
            day.datRecView.refresh();
            std::vector<bool> unasked;
            g.onBeforeUpdate = [&](bool& cancel) {
                // Refuses while Calories is Null. writtenRow is the row being saved, wherever it
                // stands.
                cancel = g.rowField(g.writtenRow(), "Calories").isNull();
                unasked.push_back(g.savingUnasked());
            };
            g.onAfterUpdate = [&] { day.datRecView.refresh(); };
            const int row = filling.added ? g.addNewRow({{"MealID", 7}}) : 0;
            ASSERT_EQ(g.rowField(row, "Notes").toTextOrEmpty(), filling.added ? "" : "Toast");
            for (const auto& [field, text] : filling.typed) {
                int column = 0;
                while (g.column(column).dataField != field) {
                    ++column;
                }
                ASSERT_TRUE(g.userEditCell(row, column, text));
            }
            // Made after the typed cells, so it hears only the requests raised by the event. An
            // empty inEditor leaves it with nothing to give.
            EditorText editor;
            editor.grid = &g;
            editor.row = row;
            editor.field = "Notes";
            editor.text = filling.inEditor;
            event.run(day);

            const bool refused = filling.stored.empty();
            EXPECT_EQ(stored(), refused ? before : filling.stored);
            // If no save was tried, the expected list has one entry and the comparison fails;
            // otherwise there must be as many true values as saves. So at least one save is
            // required, and each must be the grid's own.
            EXPECT_EQ(unasked, std::vector<bool>(unasked.empty() ? 1 : unasked.size(), true))
                << "saved of the grid's own accord";
            const int last = g.rowCount() - 1;
            if (!refused) {
                EXPECT_EQ(g.writtenRow(), -1);
                // After a good save no cells are held, and a new row exists only if the event
                // asked for one.
                EXPECT_EQ(last >= 0 && g.isNewRow(last), event.adds);
                continue;
            }
            // Kept with its cells, current, and found again after the read.
            const int kept = g.writtenRow();
            ASSERT_GE(kept, 0);
            EXPECT_EQ(g.row(), kept);
            EXPECT_EQ(g.isNewRow(kept), filling.added);
            // A 9 here would mean that the event's new row had taken the place of the one being
            // filled.
            EXPECT_EQ(g.rowField(kept, "MealID").toInteger(), filling.added ? 7 : 1);
            EXPECT_EQ(g.rowField(kept, "Notes").toTextOrEmpty(), filling.added ? "Bagel" : "Toast");
            EXPECT_TRUE(g.rowField(kept, "Calories").isNull());
            // Four stored rows, plus the unsaved one if it is new: the refused save also stops the
            // event from adding its own.
            EXPECT_EQ(g.rowCount(), filling.added ? 5 : 4) << "no second new row";
        }
    }
}

TEST_F(GridTest, BeforeUpdateCanRefuseTheWrite) {
    Grid& g = f.grdRecView;
    g.onBeforeUpdate = [](bool& cancel) { cancel = true; };
    EXPECT_FALSE(g.setCellValue(0, 1, 9));
    EXPECT_EQ(db.scalar("SELECT Servings FROM UserRecorder WHERE Notes = 'Toast'").toDouble(), 2);
}

TEST_F(GridTest, SelectedRowsAreBookmarksThatDeleteExactlyThoseRows) {
    Grid& g = f.grdRecView;
    int selChanges = 0;
    g.onSelChange = [&] { ++selChanges; };
    host.click(g);
    g.userSelectRow(0);
    // The second argument stands for Ctrl and toggles the row. The selection goes {0}, {0, 2}, {0,
    // 2, 3} and back to {0, 2}, which makes four changes.
    g.userSelectRow(2, true);
    g.userSelectRow(3, true);
    g.userSelectRow(3, true);  // a second Ctrl+click takes it out again
    EXPECT_EQ(selChanges, 4);
    ASSERT_EQ(g.selBookmarks().size(), 2u);
    EXPECT_TRUE(g.isSelected(2));
    EXPECT_FALSE(g.isSelected(3));

    db::Recordset& rs = f.datRecView.recordset();
    for (const db::Bookmark& mark : g.selBookmarks()) {
        // remove deletes the recordset's current record, so the recordset must first move to the
        // bookmark. The second bookmark has to stay good after the first removal.
        rs.setBookmark(mark);
        rs.remove();
    }
    // Comes after the loop, which walks the same list of bookmarks.
    g.clearSelection();
    f.datRecView.refresh();
    EXPECT_EQ(column("Food Name"), "Tea;Soup;");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM UserRecorder").toInteger(), 2);
}

TEST_F(GridTest, RefreshOfItsDataControlDropsTheSelectionWithSelChange) {
    Grid& g = f.grdRecView;
    g.userSelectRow(0);
    ASSERT_EQ(g.rowField(0, "Notes").toText(), "Toast");
    // The window learns that nothing is selected, with the fresh rows in place.
    std::vector<std::size_t> seen;
    // Packs two counts into one number: selected rows times ten plus rows shown. The 3 expected
    // below means none selected and three fresh rows; an event sent too early would give 14 or 4.
    g.onSelChange = [&] { seen.push_back(g.selBookmarks().size() * 10 + g.rowCount()); };
    db.execute("DELETE FROM UserRecorder WHERE Notes = 'Toast'");
    f.datRecView.refresh();
    // The fresh rows' bookmarks would name Tea under Toast's old bookmark.
    EXPECT_TRUE(g.selBookmarks().empty());
    EXPECT_FALSE(g.isSelected(0));
    EXPECT_EQ(seen, std::vector<std::size_t>{3});

    f.datRecView.refresh();
    EXPECT_EQ(seen.size(), 1u) << "nothing was selected: no change to tell";
}

TEST_F(GridTest, CurrentCellFollowsTheUserWithRowColChange) {
    Grid& g = f.grdRecView;
    std::vector<std::pair<int, int>> changes;
    g.onRowColChange = [&](int lastRow, int lastCol) { changes.emplace_back(lastRow, lastCol); };
    g.userSetCell(2, 1);
    g.userSetCell(2, 1);
    g.setRow(3);
    // The handler gets the position that was left. The first move leaves {0, 0}, the repeated one
    // changes nothing, and setRow leaves {2, 1}.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 0}, {2, 1}}));
    EXPECT_EQ(f.datRecView.recordset()["Notes"].toText(), "Soup");
}

TEST_F(GridTest, CellButtonsAndLockedColumns) {
    Grid& g = f.grdRecView;
    std::vector<int> buttons;
    g.onButtonClick = [&](int c) { buttons.push_back(c); };
    // Column 1 got its button in the form's constructor. The click also makes its row current,
    // even with no edit.
    EXPECT_TRUE(g.userButtonClick(1, 1));
    EXPECT_FALSE(g.userButtonClick(1, 0)) << "the Food Name column has no buttons";
    EXPECT_EQ(buttons, std::vector<int>{1});
    EXPECT_EQ(g.row(), 1);

    g.setColumnLocked(0, true);
    EXPECT_FALSE(g.userEditCell(1, 0, "Coffee"));
    EXPECT_EQ(g.cellText(1, 0), "Tea");
}

TEST_F(GridTest, AFailedRefreshLeavesTheGridEmptyNotStale) {
    f.datRecView.setRecordSource("SELECT * FROM NoSuchTable");
    // The bad table name is noticed only here, when the query runs. The earlier rows must go, as
    // they no longer match the source.
    EXPECT_THROW(f.datRecView.refresh(), basic::Error);
    EXPECT_EQ(f.grdRecView.rowCount(), 0);
    // -1 stands for no current row.
    EXPECT_EQ(f.grdRecView.row(), -1);
    EXPECT_THROW((void)f.grdRecView.cellValue(0, 0), basic::Error);
}

TEST_F(GridTest, ColumnSetUpRunsAfterEveryReadOfTheRows) {
    int setUps = 0;
    int rowsSeen = -1;
    f.grdRecView.onColumnSetUp = [&] {
        ++setUps;
        rowsSeen = f.grdRecView.rowCount();
    };
    f.datRecView.refresh();
    // The handler was set after the fixture's own refresh, so only the one above counts.
    EXPECT_EQ(setUps, 1);
    // Four, not the initial -1 or 0: the rows are already in place when the handler runs.
    EXPECT_EQ(rowsSeen, 4);
}

TEST_F(GridTest, DataComboShowsItsListFieldAndGivesItsBoundColumn) {
    Form form("frmExercise");
    auto& dat = form.add<DataControl>("datExercise");
    auto& combo = form.add<DataCombo>("sscExercises");
    dat.setDatabase(&db);
    dat.setRecordSource("SELECT Id, Notes, Calories FROM UserRecorder ORDER BY Notes");
    combo.setListField("Notes");
    combo.setBoundColumn("Id");
    // The combo's columns come from the query, so they are hidden in this handler, which runs once
    // they exist. Column 0 is Id and column 2 is Calories.
    combo.onColumnSetUp = [&] {
        combo.setColumnVisible(0, false);
        combo.setColumnVisible(2, false);
    };
    combo.setDataSource(&dat);
    dat.refresh();
    std::string events;
    combo.onClick = [&] { events += "click "; };
    combo.onChange = [&] { events += "change "; };

    EXPECT_EQ(combo.listIndex(), -1) << "reading the rows chooses none";
    EXPECT_TRUE(combo.boundValue().isNull());
    EXPECT_FALSE(combo.column(2).visible);

    host.choose(combo, "Soup");
    EXPECT_EQ(combo.text(), "Soup");
    EXPECT_EQ(combo.boundValue().toInteger(), 1);
    // The chosen row's other fields can be read even when their columns are hidden.
    EXPECT_EQ(combo.chosenField("Calories").toDouble(), 120);
    EXPECT_EQ(events, "change click ");

    host.type(combo, "s");
    EXPECT_EQ(combo.text(), "s") << "typing replaces the chosen text";
    EXPECT_EQ(combo.listIndex(), -1) << "typed text chooses no row";

    combo.setStyle(ComboStyle::DropDownList);
    combo.setText("Toast");
    EXPECT_EQ(combo.boundValue().toInteger(), 2);
    // In the drop-down list style the text must match a row: "Toast" chooses Id 2, while "Pie"
    // matches none and raises.
    EXPECT_THROW(combo.setText("Pie"), basic::Error);
}

TEST_F(GridTest, GridWithoutColumnsTakesTheFieldsOfARecordset) {
    Form other("frmPlain");
    Grid& g = other.add<Grid>("grd");
    db::Recordset rs = db.openRecordset("SELECT Notes, MealID FROM UserRecorder ORDER BY Id",
                                        db::RecordsetType::Snapshot);
    g.setRecordset(&rs);
    // Stops the test here if the count is wrong, before column 1 is used.
    ASSERT_EQ(g.columnCount(), 2);
    EXPECT_EQ(g.column(1).caption, "MealID");
    EXPECT_EQ(g.cellText(0, 0), "Soup");
    EXPECT_THROW(g.setCellValue(0, 0, "Broth"), basic::Error) << "a snapshot is read-only";
    // The refused write must not linger in the display either.
    EXPECT_EQ(g.cellText(0, 0), "Soup");
}

TEST_F(GridTest, AColumnGivenNoFormatShowsDatesAsTheGeneralDate) {
    // A reading's Time is a bare time of day; before its column is given a
    // format it shows as the time, never as day 0.
    db.execute("CREATE TABLE Readings (Id INTEGER PRIMARY KEY, Date DATE, Time TIME, Level REAL)");
    db.execute(
        "INSERT INTO Readings (Date, Time, Level) VALUES ('2026-12-17', '06:30:00', 101), "
        "('2026-12-18 21:45:00', '00:00:00', 95.5)");
    Form other("frmPlain");
    Grid& g = other.add<Grid>("grd");
    db::Recordset rs = db.openRecordset("SELECT Date, Time, Level FROM Readings ORDER BY Id",
                                        db::RecordsetType::Snapshot);
    g.setRecordset(&rs);
    // A date without a time shows only the date, and one with a time shows both. In the Time
    // column midnight still shows as 12:00:00 AM rather than as an empty cell.
    const std::vector<std::vector<std::string>> expected = {
        {"12/17/2026", "6:30:00 AM", "101"}, {"12/18/2026 9:45:00 PM", "12:00:00 AM", "95.5"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g.cellText(r, c), expected[r][c]) << "row " << r << ", column " << c;
}

}  // namespace
}  // namespace tavora::ui
