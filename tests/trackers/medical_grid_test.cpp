// The medical grid: new readings, the time dialog, the cell checks and the
// delete commands.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/fault_injection.h"
#include "platform/draw/fonts.h"
#include "trackers/frm_set_time.h"
#include "trackers_fixture.h"

namespace tavora::testsupport {
namespace {

using trackers::frmMedCheck;

// Expected in full by the two tests on cell checks below; the two spaces after the full stop are
// part of the text.
constexpr const char* kValueMessage = "Value must be number only.  Please re-enter value.";

// A new reading is a row of the grid only, dated today, until the person
// leaves it with a value entered: left alone it is never stored, drawn or
// printed.  A failed store keeps the row as it was, and leaving it again
// stores it.
TEST_F(MedicalTrackerTest, NewReadingIsDatedTodayAndStoredOnlyWhenItsRowIsLeft) {
    // Dated yesterday, so the new row, dated today, can be told from it by its date alone.
    addReading("Blood Glucose", today(-1), "", {90});
    auto& tracker = openTracker();
    auto& grid = tracker.SSDBGrid1;
    // The cells are addressed by heading, so a change in the order of the columns does not break
    // the test.
    const int date = grid.columnNamed("Date");
    const int time = grid.columnNamed("Time");
    const int value = grid.columnNamed("Value");
    // The button and the menu item are used one after the other while the new row is still empty.
    // The count of 2 below, one stored and one new, shows that the second command did not add
    // another row.
    host.click(tracker.cmdAdd);
    host.chooseMenu(menu("mnuAddNewMedicalData"));
    ASSERT_EQ(grid.rowCount(), 2) << "the stored reading and one new row";
    const int row = 1;
    EXPECT_TRUE(grid.isNewRow(row));
    EXPECT_EQ(grid.row(), row);
    EXPECT_EQ(grid.cellValue(row, date).toDate(), basic::today());
    EXPECT_TRUE(grid.cellValue(row, time).isNull());
    EXPECT_TRUE(grid.cellValue(row, value).isNull());
    EXPECT_EQ(readingCount("Blood Glucose"), 1);
    EXPECT_EQ(tracker.Graph1.chart().pointCount(), 1);

    // Typing fills the cell but is no reason to store: the table still holds one reading until the
    // current cell moves to another row.
    EXPECT_TRUE(grid.userEditCell(row, value, "110"));
    EXPECT_EQ(readingCount("Blood Glucose"), 1) << "kept in its row while it is filled";
    {
        // The fault lives for this block, so the same move can be tried again below without it.
        // The check of fired() shows that the error came from the store and not from something
        // earlier.
        db::ScopedWriteFault fault(1);
        EXPECT_THROW(grid.userSetCell(0, value), basic::Error);
        EXPECT_TRUE(fault.fired());
    }
    // After the failed store the row must still count as new, stay current and keep its typed
    // text; otherwise the second attempt would have nothing to store.
    EXPECT_TRUE(grid.isNewRow(row));
    EXPECT_EQ(grid.row(), row);
    EXPECT_EQ(grid.cellText(row, value), "110");
    EXPECT_EQ(readingCount("Blood Glucose"), 1);
    EXPECT_TRUE(grid.userSetCell(0, value));
    EXPECT_EQ(readingCount("Blood Glucose"), 2);
    // The reading is looked up by its value, which no other reading here has, and its date is
    // compared as the text held in the table.
    EXPECT_EQ(
        openMedical().scalar("SELECT \"Date\" FROM \"Blood Glucose\" WHERE Value = 110").toText(),
        today());
    EXPECT_EQ(tracker.Graph1.chart().pointCount(), 2);

    // The third reading gets no value before the screen closes, so the close gives its message and
    // the table stays at two readings.
    host.click(tracker.cmdAdd);
    host.expectMessageStartingWith("The reading of ");
    tracker.unload();
    host.verify();
    EXPECT_EQ(readingCount("Blood Glucose"), 2) << "an abandoned reading is not stored";
}

// A reading is filled in its row and saved, read again and sorted when the
// person leaves the row: nothing moves while it is filled, and after the
// re-read the row the person moved to is the current, highlighted one.
TEST_F(MedicalTrackerTest, AReadingIsSavedAndSortedWhenItsRowIsLeft) {
    // The new reading's time, 9:45 AM, lies between these two. It is entered as row 2 but sorts to
    // row 1, which pushes the evening reading from row 1 to row 2, so a row number taken before
    // the store can be wrong after it.
    addReading("Blood Glucose", today(), "07:30:00", {118});
    addReading("Blood Glucose", today(), "20:15:00", {141});
    struct Case {
        const char* how;
        // Performs one way of leaving the row. The last two cases close the screen, after which
        // its controls must not be used.
        std::function<void(trackers::frmMedCheck&)> leave;
        // The Time of the current, highlighted row afterwards: the row moved
        // to, or the saved one when the person left the grid.
        std::string current;
    };
    // Returns a function that holds its own copy of the row number, since it is called long after
    // this call has ended.
    const auto clickRow = [](int row) {
        return [row](trackers::frmMedCheck& tracker) {
            // As the grid's view does: the press picks the row only while
            // it stands where it was pressed.
            auto& grid = tracker.SSDBGrid1;
            // Moving the cell stores and sorts the readings before the press is finished. For row
            // 0 nothing shifts and the press selects it. For row 1 the evening reading ends up in
            // row 2, so the press selects nothing and the highlight checked below has to come from
            // the tracker.
            if (grid.userSetCell(row, grid.columnNamed("Value")) && grid.row() == row) {
                grid.userSelectRow(row);
            }
        };
    };
    const std::vector<Case> cases{
        {"a click on the first row", clickRow(0), "7:30:00 AM"},
        {"a click on the evening reading", clickRow(1), "8:15:00 PM"},
        {"another control",
         [this](trackers::frmMedCheck& tracker) {
             // The grid has to hold the focus first; only then does focusing the button mean
             // leaving the grid.
             host.focus(tracker.SSDBGrid1);
             host.focus(tracker.cmdLoadData);
         },
         "9:45:00 AM"},
        {"the screen's close", [](trackers::frmMedCheck& tracker) { tracker.unload(); }, ""},
        {"the program's end", [](trackers::frmMedCheck&) { mainWindow().unload(); }, ""},
    };
    // The cases share one medical file, and each opens the tracker afresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Removes the reading stored by the case before, so that the grid again starts with two
        // rows and the new one is row 2.
        openMedical().execute("DELETE FROM \"Blood Glucose\" WHERE Value = 99");
        auto& tracker = openTracker();
        auto& grid = tracker.SSDBGrid1;
        const int time = grid.columnNamed("Time");
        const int value = grid.columnNamed("Value");
        host.click(tracker.cmdAdd);
        // The handler is set up before the click that opens the dialog, because the dialog is
        // modal and has to be answered while it is shown.
        host.expectModal("frmSetTime", [&](ui::Form& form) {
            auto& dialog = dynamic_cast<trackers::frmSetTime&>(form);
            dialog.dtTime.userSetValue({basic::Date(), basic::TimeOfDay::fromHms(9, 45)});
            host.click(dialog.cmdSet);
        });
        // The button in the Time cell opens the dialog. Row 2 is the new reading, after the two
        // stored ones.
        grid.userButtonClick(2, time);
        host.verify();
        ASSERT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.cellText(2, time), "9:45:00 AM") << "the new reading stays where it is";
        // Setting the time must neither move the row nor take its highlight away, or the value
        // typed next would land in another reading.
        EXPECT_EQ(grid.row(), 2);
        EXPECT_TRUE(grid.isSelected(2));
        EXPECT_TRUE(grid.userEditCell(2, value, "99"));
        EXPECT_EQ(grid.cellText(2, time), "9:45:00 AM");
        EXPECT_EQ(grid.cellText(2, value), "99");
        EXPECT_EQ(grid.row(), 2);
        EXPECT_EQ(readingCount("Blood Glucose"), 2) << "nothing stored while the row is filled";

        c.leave(tracker);
        // The result is read from the file and not from the grid, because two of the cases have
        // closed the screen by now. The value is a real number in the table, so joined to text it
        // reads 99.0.
        EXPECT_EQ(openMedical()
                      .scalar("SELECT \"Time\" || ' ' || Value FROM \"Blood Glucose\" "
                              "WHERE Value = 99")
                      .toText(),
                  "09:45:00 99.0");
        // An empty text marks the cases that closed the screen; their grid is gone and is not
        // looked at again.
        if (c.current.empty()) {
            continue;
        }
        std::vector<std::string> times;
        for (int row = 0; row < grid.rowCount(); ++row) {
            times.push_back(grid.cellText(row, time));
        }
        EXPECT_EQ(times, (std::vector<std::string>{"7:30:00 AM", "9:45:00 AM", "8:15:00 PM"}))
            << "read again in time order";
        // Stops the test when no row is current, since the row number is used as an index in the
        // next lines.
        ASSERT_GE(grid.row(), 0);
        EXPECT_EQ(grid.cellText(grid.row(), time), c.current);
        EXPECT_TRUE(grid.isSelected(grid.row()));
        // Exactly one bookmark means that the highlight of the row that was left has not been kept
        // beside the new one.
        EXPECT_EQ(grid.selBookmarks().size(), 1U);
        tracker.unload();
    }
}

// An existing reading's typed value waits in its row, too.
TEST_F(MedicalTrackerTest, AChangedValueIsStoredWhenItsRowIsLeft) {
    // The change from 118 to 120 stays below 141, so the smallest value in the table is the edited
    // reading's both before and after the store.
    addReading("Blood Glucose", today(), "07:30:00", {118});
    addReading("Blood Glucose", today(), "20:15:00", {141});
    auto& tracker = openTracker();
    auto& grid = tracker.SSDBGrid1;
    const int value = grid.columnNamed("Value");
    grid.userSetCell(0, value);
    EXPECT_TRUE(grid.userEditCell(0, value, "120"));
    // A separate connection sees what is stored, not what is typed: still 118 while row 0 is
    // current.
    EXPECT_DOUBLE_EQ(openMedical().scalar("SELECT MIN(Value) FROM \"Blood Glucose\"").toDouble(),
                     118);
    // Moving to row 1 is what stores the 120. The date and time are unchanged, so the rows keep
    // their order and row 1 is still the reading of 141.
    grid.userSetCell(1, value);
    EXPECT_DOUBLE_EQ(openMedical().scalar("SELECT MIN(Value) FROM \"Blood Glucose\"").toDouble(),
                     120);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.cellText(1, value), "141");
}

// A new reading whose value was never typed is not stored: it waits in its
// row as the keys leave the grid, nothing put into the cell; the screen's
// close and the program's end drop it and say so in one line.
TEST_F(MedicalTrackerTest, AReadingWithoutAValueIsNotStored) {
    // Both ways of closing must drop the reading with the same message. No reading is stored
    // beforehand, so the new one is row 0.
    for (const bool programEnd : {false, true}) {
        SCOPED_TRACE(programEnd ? "the program's end" : "the screen's close");
        auto& tracker = openTracker();
        auto& grid = tracker.SSDBGrid1;
        const int time = grid.columnNamed("Time");
        const int value = grid.columnNamed("Value");
        host.click(tracker.cmdAdd);
        // The time is put in without the dialog. 21:45 is shown as 9:45:00 PM, the form the
        // message below uses.
        grid.setCellValue(0, time,
                          basic::DateTime{basic::Date(), basic::TimeOfDay::fromHms(21, 45)});
        // Makes the empty Value cell the current one, the case where a check on leaving might be
        // tempted to fill in a number.
        grid.setCol(value);
        host.focus(tracker.SSDBGrid1);
        host.focus(tracker.cmdLoadData);
        // No message has been announced up to here, so the grid has to be left silently. The
        // expectation for the closing message is added afterwards, which ties that message to the
        // close.
        host.verify();
        EXPECT_TRUE(grid.cellValue(0, value).isNull()) << "no 0 put into the cell";
        EXPECT_TRUE(grid.isNewRow(0));
        EXPECT_EQ(readingCount("Blood Glucose"), 0);

        host.expectMessage("The reading of " + grid.cellText(0, grid.columnNamed("Date")) +
                           " 9:45:00 PM had no value and was not stored.");
        if (programEnd) {
            mainWindow().unload();
        } else {
            tracker.unload();
        }
        host.verify();
        EXPECT_EQ(readingCount("Blood Glucose"), 0);
    }
}

// Leaving the grid with the current cell on an empty value cell gives the
// check's message, whatever the statistic's number of values; a reading
// with a value is then stored with that cell empty, and a new one without
// any waits in its row without a word.
TEST_F(MedicalTrackerTest, LeavingTheGridOnAnEmptyValueCellSaysSo) {
    // One case is one reading, either stored beforehand or typed into a new row. The grid is then
    // left from a chosen column.
    struct Case {
        const char* what;
        std::string statistic;
        std::vector<double> stored;  // a stored reading at 07:00, or none
        // An empty list means that no new reading is added and the stored one is used. A single
        // pair of empty texts means a new reading into which nothing is typed.
        std::vector<std::pair<std::string, std::string>> typed;  // into a new reading at 09:45
        // The column the current cell stands on when the focus leaves the grid.
        std::string current;
        bool message;
        // Written as the time and then the values, with a dash for an empty one, as in 09:45:00
        // 128.0/-/-. An empty text means that no reading is stored.
        std::string after;  // the stored readings afterwards
    };
    // The message depends on the current cell and on whether the reading has a value at all. A new
    // blood pressure with only Systolic typed gives it on the empty Diastolic cell and is stored;
    // a new glucose reading without a value gives none and is not stored.
    const std::vector<Case> cases{
        {"one value, stored empty", "Blood Glucose", {}, {}, "Value", true, "07:00:00 -"},
        {"one value, new without it", "Blood Glucose", {}, {{"", ""}}, "Value", false, ""},
        {"three values, new with the first",
         "Blood Pressure",
         {},
         {{"Systolic", "128"}},
         "Diastolic",
         true,
         "09:45:00 128.0/-/-"},
        {"three values, stored with the second empty",
         "Blood Pressure",
         {120},
         {},
         "Diastolic",
         true,
         "07:00:00 120.0/-/-"},
        {"three values, new with all",
         "Blood Pressure",
         {},
         {{"Systolic", "128"}, {"Diastolic", "84"}, {"Pulse Rate", "66"}},
         "Pulse Rate",
         false,
         "09:45:00 128.0/84.0/66.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before stored, so that the text collected below comes from this
        // case's reading alone.
        openMedical().execute("DELETE FROM \"" + c.statistic + "\"");
        if (c.typed.empty()) {
            addReading(c.statistic, today(), "07:00:00", c.stored);
        }
        auto& tracker = openTracker();
        show(tracker, c.statistic);
        auto& grid = tracker.SSDBGrid1;
        int row = 0;
        if (!c.typed.empty()) {
            host.click(tracker.cmdAdd);
            // The new row is the last one in the grid.
            row = grid.rowCount() - 1;
            grid.setCellValue(row, grid.columnNamed("Time"),
                              basic::DateTime{basic::Date(), basic::TimeOfDay::fromHms(9, 45)});
            for (const auto& [column, text] : c.typed) {
                // Skips the empty pair that stands for a new reading without typed values.
                if (!column.empty()) {
                    ASSERT_TRUE(grid.userEditCell(row, grid.columnNamed(column), text));
                }
            }
        }
        // Moves within the same row, so the reading is not stored yet; that happens when the focus
        // goes to the button below.
        grid.userSetCell(row, grid.columnNamed(c.current));
        host.focus(grid);
        if (c.message) {
            host.expectMessage(kValueMessage);
        }
        host.focus(tracker.cmdLoadData);
        host.verify();
        const bool threeValues = c.statistic == "Blood Pressure";
        std::string after;
        // In SQL a NULL joined to text makes the whole text NULL, so each value is replaced by a
        // dash when it is empty. Without that, a reading with one empty value would leave no trace
        // in the result.
        openMedical().forEachRow(
            std::string("SELECT \"Time\" || ' ' || ") +
                (threeValues ? "COALESCE(Systolic, '-') || '/' || COALESCE(Diastolic, '-') || '/' "
                               "|| COALESCE(\"Pulse Rate\", '-')"
                             : "COALESCE(Value, '-')") +
                " FROM \"" + c.statistic + "\"",
            {}, [&](const db::RowView& stored) { after += stored.text(0); });
        EXPECT_EQ(after, c.after);
        // A row that is still new here is the reading without a value. The close drops it with a
        // message, which has to be announced before the unload.
        if (grid.rowCount() > 0 && grid.isNewRow(grid.rowCount() - 1)) {
            host.expectMessageStartingWith("The reading of ");
        }
        tracker.unload();
        host.verify();
    }
}

// Every row is as tall as the text "|" in the screen's font and 6 pixels,
// whatever size a pixel has.
TEST_F(MedicalTrackerTest, RowsAreATextLineAndSixPixelsTall) {
    addReading("Blood Glucose", today(), "07:30:00", {90});
    const double textHeight = draw::Fonts::shared().lineMetrics(ui::Font{}).height();
    // Six pixels are 90 twips at 15 twips a pixel and 72 at 12, while the height of the text stays
    // the same.
    for (const int twipsPerPixel : {15, 12}) {
        SCOPED_TRACE(twipsPerPixel);
        // Set before the tracker is opened, and the tracker is opened again for the second size.
        host.screenMetrics().twipsPerPixelY = twipsPerPixel;
        auto& tracker = openTracker();
        EXPECT_DOUBLE_EQ(tracker.SSDBGrid1.rowHeight(), textHeight + 6 * twipsPerPixel);
        tracker.unload();
    }
}

// The three cases run on the same row and build on each other: Exit on an empty time leaves it
// empty, Set writes 7:45, and a later Exit leaves that time in place.
TEST_F(MedicalTrackerTest, TimeDialogSetsTheTimeAndExitLeavesIt) {
    addReading("Blood Glucose", today(), "", {90});
    auto& tracker = openTracker();
    auto& grid = tracker.SSDBGrid1;
    const int time = grid.columnNamed("Time");
    EXPECT_TRUE(grid.column(time).button);
    struct Case {
        const char* button;
        std::string shown;  // the time the cell shows afterwards
    };
    for (const auto& c :
         std::vector<Case>{{"cmdExit", ""}, {"cmdSet", "7:45:00 AM"}, {"cmdExit", "7:45:00 AM"}}) {
        host.expectModal("frmSetTime", [&](ui::Form& form) {
            auto& dialog = dynamic_cast<trackers::frmSetTime&>(form);
            // The first case leaves the picker alone; the other two put 7:45 into it before they
            // press their button.
            if (!c.shown.empty() || std::string(c.button) == "cmdSet") {
                dialog.dtTime.userSetValue({basic::Date(), basic::TimeOfDay::fromHms(7, 45)});
            }
            // The button is found by its name, so one handler serves both Set and Exit.
            host.click(*dynamic_cast<ui::CommandButton*>(form.control(c.button)));
        });
        grid.userButtonClick(0, time);
        host.verify();
        EXPECT_EQ(grid.cellText(0, time), c.shown) << c.button;
    }
    tracker.unload();  // the row is left
    // Joining an empty text makes the result plain text, to be compared with the stored form
    // 07:45:00 and not with the 7:45:00 AM of the cell.
    EXPECT_EQ(openMedical().scalar("SELECT \"Time\" || '' FROM \"Blood Glucose\"").toText(),
              "07:45:00");
}

// The dialog takes its starting time from the row whose button was pressed.
TEST_F(MedicalTrackerTest, TimeDialogStartsAtTheReadingsTime) {
    addReading("Blood Glucose", today(), "18:30:00", {90});
    auto& tracker = openTracker();
    basic::TimeOfDay started;
    host.expectModal("frmSetTime", [&](ui::Form& form) {
        auto& dialog = dynamic_cast<trackers::frmSetTime&>(form);
        // Copied out while the dialog is open, because the comparison is made after it has closed.
        started = dialog.dtTime.time();
        // The help button must leave the dialog open, since Exit is pressed right after it. The
        // request is counted at the end.
        host.click(dialog.cmdMoreInfo);
        host.click(dialog.cmdExit);
    });
    tracker.SSDBGrid1.userButtonClick(0, tracker.SSDBGrid1.columnNamed("Time"));
    EXPECT_EQ(started, basic::TimeOfDay::fromHms(18, 30));
    ASSERT_EQ(host.helpRequests().size(), 1U);
}

// Each value is stored as the row is left for the other reading's.
TEST_F(MedicalTrackerTest, CellChecksBindNumbersAndRefuseTextAndBadDates) {
    // Row 0 is the one edited; row 1 exists so that there is another row to move to.
    addReading("Blood Glucose", today(), "08:00:00", {90});
    addReading("Blood Glucose", today(), "09:00:00", {95});
    auto& tracker = openTracker();
    // One case below redates the reading to February 15, 2026. Starting the period on January 1
    // keeps the start date from shutting it out when the rows are read again.
    tracker.ssdStartDate.setDate(basic::Date::fromYmd(2026, 1, 1));
    host.click(tracker.cmdLoadData);
    auto& grid = tracker.SSDBGrid1;
    const int value = grid.columnNamed("Value");
    const int date = grid.columnNamed("Date");
    struct Case {
        int column;
        std::string typed;
        std::string message;  // "" for none
        // Whether the cell took the text. This is separate from the message: an empty value gives
        // the message and is still written, while abc gives it and is refused.
        bool written;
        std::string stored;  // the cell as stored afterwards
    };
    const std::string dateError =
        "Date field must be valid date.\r\nPlease re-enter using an appropriate format.\r\nFor "
        "example, February 15, 2000 could be entered 2-15-00 or 2/15/00.";
    // A value is a plain decimal number: digits, one point, a leading minus.
    for (const auto& c : std::vector<Case>{{value, "101.5", "", true, "101.5"},
                                           {value, "abc", kValueMessage, false, "101.5"},
                                           {value, "12abc", kValueMessage, false, "101.5"},
                                           {value, "12.5", "", true, "12.5"},
                                           {value, "12,5", kValueMessage, false, "12.5"},
                                           {value, "1,250", kValueMessage, false, "12.5"},
                                           {value, "1e3", kValueMessage, false, "12.5"},
                                           {value, "12a", kValueMessage, false, "12.5"},
                                           {value, "-3", "", true, "-3"},
                                           {value, "", kValueMessage, true, ""},
                                           {date, "2/15/26", "", true, "2026-02-15"},
                                           {date, "February 31", dateError, false, "2026-02-15"},
                                           {date, "soon", dateError, false, "2026-02-15"}}) {
        if (!c.message.empty()) {
            host.expectMessage(c.message);
        }
        EXPECT_EQ(grid.userEditCell(0, c.column, c.typed), c.written) << c.typed;
        host.verify();
        // Leaves row 0, which stores it when its cell was changed. The next case edits row 0
        // again.
        grid.userSetCell(1, value);
        // The first row by rowid is the reading added first, whatever its date has become. The
        // column's dataField names the table column behind the cell.
        auto medical = openMedical();
        const auto stored = medical.scalar("SELECT \"" + grid.column(c.column).dataField +
                                           "\" FROM \"Blood Glucose\" ORDER BY rowid LIMIT 1");
        EXPECT_EQ(stored.toTextOrEmpty(), c.stored) << c.typed;
        if (c.column == value && !c.stored.empty()) {
            // The value must be held as a number; the same digits held as text would pass the
            // comparison above.
            EXPECT_TRUE(stored.isNumber()) << c.typed;
        }
    }
}

// Runs the same deletion through the menu and through the grid's popup, first with nothing
// selected and then with two of three readings.
TEST_F(MedicalTrackerTest, DeleteCommandsRemoveEverySelectedReadingAndRedraw) {
    struct Case {
        const char* command;
        bool popup;
    };
    for (const auto& c :
         std::vector<Case>{{"mnuDeleteMedicalData", false}, {"mnuDeleteMedicalStatistic", true}}) {
        openMedical().execute("DELETE FROM \"Blood Glucose\"");
        for (int day = 1; day <= 3; ++day) {
            // The values are 81, 82 and 83 for one, two and three days ago. In date order the grid
            // shows 83, 82, 81, so deleting rows 0 and 2 leaves the 82 that the chart is checked
            // for at the end.
            addReading("Blood Glucose", today(-day), "", {80.0 + day});
        }
        auto& tracker = openTracker();
        auto& grid = tracker.SSDBGrid1;
        // Nothing selected: the message, nothing deleted.
        host.expectMessage("Select a record before deleting.");
        if (c.popup) {
            // The choice from the popup is set up first, because the right button opens the popup
            // and its item is chosen at once.
            host.expectPopup("mnuDeleteSelectedFood", c.command);
            host.mouseDown(grid, ui::mouse::Right);
        } else {
            host.chooseMenu(menu(c.command));
        }
        host.verify();
        EXPECT_EQ(readingCount("Blood Glucose"), 3);
        grid.userSelectRow(0);
        // The second argument adds this row to the selection. Row 1 between the two stays
        // unselected and has to survive.
        grid.userSelectRow(2, true);
        if (c.popup) {
            host.expectPopup("mnuDeleteSelectedFood", c.command);
            host.mouseDown(grid, ui::mouse::Right);
        } else {
            host.chooseMenu(menu(c.command));
        }
        host.verify();
        EXPECT_EQ(readingCount("Blood Glucose"), 1) << c.command;
        EXPECT_EQ(grid.rowCount(), 1);
        // The bookmarks of deleted readings must go, or a second delete would still refer to them.
        EXPECT_TRUE(grid.selBookmarks().empty());
        EXPECT_EQ(tracker.Graph1.chart().pointCount(), 1);
        EXPECT_DOUBLE_EQ(tracker.Graph1.chart().value(1, 1), 82);
        tracker.unload();
    }
}

// The popup menu also holds items for food and exercise, so opening it over this grid has to show
// the medical item and hide the others.
TEST_F(MedicalTrackerTest, RightButtonPopsUpOnlyTheMedicalItem) {
    auto& tracker = openTracker();
    host.mouseDown(tracker.SSDBGrid1, ui::mouse::Left);
    EXPECT_TRUE(host.popups().empty());
    // The empty name means that no item is chosen; the popup is just opened, so that the visible
    // items can be looked at.
    host.expectPopup("mnuDeleteSelectedFood", "");
    host.mouseDown(tracker.SSDBGrid1, ui::mouse::Right);
    host.verify();
    EXPECT_TRUE(menu("mnuDeleteMedicalStatistic").visible());
    EXPECT_FALSE(menu("mnuDeleteExercise").visible());
    EXPECT_FALSE(menu("mnuDeleteThisFood").visible());
}

// A deletion of several readings is done as a whole or not at all.
TEST_F(MedicalTrackerTest, FailedDeleteLeavesEveryReading) {
    addReading("Blood Glucose", today(-1), "", {80});
    addReading("Blood Glucose", today(-2), "", {81});
    auto& tracker = openTracker();
    tracker.SSDBGrid1.userSelectRow(0);
    tracker.SSDBGrid1.userSelectRow(1, true);
    {
        // With two readings selected, the fault is set for the second write. Both readings are
        // still there at the end, so what was deleted before the error has been taken back.
        db::ScopedWriteFault fault(2);
        // The error must reach the caller of the routine; if it were swallowed, the person would
        // take the readings for deleted.
        EXPECT_THROW(mainwindow::mainRoutines().run("frmMedCheck.subDeleteSelectedReadings"),
                     basic::Error);
        EXPECT_TRUE(fault.fired());
    }
    EXPECT_EQ(readingCount("Blood Glucose"), 2);
}

}  // namespace
}  // namespace tavora::testsupport
