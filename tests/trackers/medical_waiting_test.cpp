// A reading waiting in its row while the screen does something else: every
// event that reads the rows again, or adds a row, first stores it; one that
// cannot be stored yet (no value) stays in its row.
#include <functional>
#include <string>
#include <vector>

#include "platform/basic/format.h"
#include "progress/frm_journal.h"
#include "trackers_fixture.h"

namespace tavora::testsupport {
namespace {

using trackers::frmMedCheck;

// What waits in the grid when the event comes.
enum class Waiting { NewWithValue, NewWithoutValue, ChangedStored };

// The vectors run in parallel: index i of first, second and typed belongs to columns[i]. fill()
// and asStored() index them without a length check, so a new entry needs equally long lists and at
// least one column.
struct WaitingStatistic {
    std::string name;
    std::vector<std::string> columns;  // the value columns
    std::vector<double> first, second;  // the stored readings at 07:00 and 08:00
    std::vector<std::string> typed;     // the new reading's values
};

// The order matters: the profile test takes front() and then counts rows of "Blood Glucose", so
// that statistic has to stay first.
const std::vector<WaitingStatistic>& waitingStatistics() {
    static const std::vector<WaitingStatistic> statistics{
        {"Blood Glucose", {"Value"}, {80}, {90}, {"141"}},
        {"Blood Pressure",
         {"Systolic", "Diastolic", "Pulse Rate"},
         {120, 80, 60},
         {130, 85, 70},
         {"141", "91", "71"}},
    };
    return statistics;
}

// One thing that can happen on the screen, with flags that tell the test which outcome to expect.
// A wrong flag changes the expectations, not the event.
struct WaitingEvent {
    std::string name;
    std::function<void(frmMedCheck&)> run;
    // Checked only when adds is false, so "Add Reading", which sets both, gets no focus check.
    bool leavesGrid = false;  // the focus goes from the grid to a control
    bool adds = false;        // a new row is started
    // The 07:00 reading, row 0, is deleted, so it drops out of the expected rows.
    bool deletesFirst = false;
    // The rows of this statistic leave the grid, so a reading without a value cannot stay in its
    // row: it is dropped with a message.
    bool otherStatistic = false;
};

class WaitingReadingTest : public MedicalTrackerTest {
  protected:
    // The list is built anew on each call, and several lambdas capture this, so they must not
    // outlive the fixture.
    std::vector<WaitingEvent> events() {
        return {
            {"a resize by an edge",
             [](frmMedCheck& t) { t.userGeometry(0, 0, 8000, 5000, 7800, 4600); }},
            {"the restore button",
             [](frmMedCheck& t) { t.userWindowState(ui::WindowState::Normal); }},
            {"restored and maximised",
             [](frmMedCheck& t) {
                 // Two changes of state in a row: the second finds a grid that has already dealt
                 // with the waiting reading, and must neither lose it nor store it twice.
                 t.userWindowState(ui::WindowState::Normal);
                 t.userWindowState(ui::WindowState::Maximized);
             }},
            {"another window opened maximised and closed",
             [this](frmMedCheck& t) {
                 host.chooseMenu(menu("mnuAddNoteSymptom"));
                 auto& journal = ui::forms().get<progress::frmJournal>();
                 // A failed ASSERT returns from this lambda only; the test body goes on with its
                 // own checks.
                 ASSERT_EQ(journal.windowState(), ui::WindowState::Maximized);
                 // The window system gives the screen behind its restored size.
                 t.userWindowState(ui::WindowState::Normal);
                 host.closeWindow(journal);
                 host.chooseMenu(menu("mnuEnterMedStats"));
                 t.userWindowState(ui::WindowState::Maximized);
             }},
            {"New Medical Data", [this](frmMedCheck&) { host.chooseMenu(menu("mnuAddNewMedicalData")); },
             false, true},
            {"Add Reading", [this](frmMedCheck& t) { host.click(t.cmdAdd); }, true, true},
            {"Update Graph Now", [this](frmMedCheck& t) { host.click(t.cmdLoadData); }, true},
            {"a step of a limit spinner", [](frmMedCheck& t) { t.spnHighLimit.userSpin(true); }},
            {"a step of a scale spinner", [](frmMedCheck& t) { t.spnMax.userSpin(false); }},
            {"Delete of a selected reading",
             [this](frmMedCheck& t) {
                 // Leaves row 0 as the sole selection. The waiting reading is never that row: a
                 // changed one is row 1 and a new one is last, so the deletion and the storing
                 // concern different rows.
                 t.SSDBGrid1.clearSelection();
                 t.SSDBGrid1.addSelBookmark(t.SSDBGrid1.rowBookmark(0));
                 host.chooseMenu(menu("mnuDeleteMedicalData"));
             },
             false, false, true},
            {"another statistic chosen", [this](frmMedCheck& t) { show(t, "Insulin"); }, true,
             false, false, true},
        };
    }

    // The statistic's stored readings in time order: "07:00:00 80.0" or
    // "07:00:00 120.0/80.0/60.0".
    std::string stored(const WaitingStatistic& statistic) const {
        // Builds one SQL expression from the columns, joined by '/'. COALESCE is needed because ||
        // with a NULL operand gives NULL, which would blank the whole row's text; a missing value
        // shows as '-' instead.
        std::string values;
        for (const auto& column : statistic.columns) {
            values += (values.empty() ? "" : " || '/' || ") + std::string("COALESCE(\"") + column +
                      "\", '-')";
        }
        std::string rows;
        openMedical().forEachRow("SELECT \"Time\" || ' ' || " + values + " FROM \"" +
                                     statistic.name + "\" ORDER BY \"Time\"",
                                 {}, [&](const db::RowView& row) {
                                     rows += (rows.empty() ? "" : "; ") + row.text(0);
                                 });
        return rows;
    }

    // Gives the text that stored() is expected to return for one row. The format "0.0" supplies
    // the decimal the database text carries: "08:00:00" with {95, 85, 70} becomes "08:00:00
    // 95.0/85.0/70.0".
    static std::string asStored(const std::string& time, const std::vector<double>& values) {
        std::string text = time + " ";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) {
                text += '/';
            }
            text += basic::format(values[i], "0.0");
        }
        return text;
    }

    // Fills the grid as the person does, and leaves the focus in it.
    void fill(frmMedCheck& tracker, const WaitingStatistic& statistic, Waiting waiting) {
        auto& grid = tracker.SSDBGrid1;
        const int first = grid.columnNamed(statistic.columns.front());
        if (waiting == Waiting::ChangedStored) {
            // Row 1 is the 08:00 reading. Only its first value column changes, to 95; the test
            // makes the same change to its expected values.
            grid.userSetCell(1, first);
            // A failed ASSERT leaves only this helper, so callers that must stop have to ask
            // HasFatalFailure() themselves.
            ASSERT_TRUE(grid.userEditCell(1, first, "95"));
            host.focus(grid);
            return;
        }
        host.click(tracker.cmdAdd);
        const int row = grid.rowCount() - 1;
        ASSERT_TRUE(grid.isNewRow(row));
        // A fixed time makes the stored text and the message predictable, and 9:45 sorts after
        // both stored readings.
        grid.setCellValue(row, grid.columnNamed("Time"),
                          basic::DateTime{basic::Date(), basic::TimeOfDay::fromHms(9, 45)});
        grid.setCol(first);
        // Without a value the row keeps just its time, which is the state that cannot be stored
        // yet.
        if (waiting == Waiting::NewWithValue) {
            for (std::size_t i = 0; i < statistic.columns.size(); ++i) {
                ASSERT_TRUE(grid.userEditCell(row, grid.columnNamed(statistic.columns[i]),
                                              statistic.typed[i]));
            }
        }
        // The grid must hold the focus before the event, or the later check that the focus has
        // left it would prove nothing.
        host.focus(grid);
    }
};

// Runs each statistic with each kind of waiting reading through each event. For a new glucose
// reading and the delete event, for example, the expected text is "08:00:00 90.0; 09:45:00 141.0".
TEST_F(WaitingReadingTest, EveryEventThatReadsTheRowsAgainKeepsWhatWasTyped) {
    setUnits("Blood Glucose", "Delta = 10");
    setUnits("Blood Pressure", "Delta = 5");
    for (const auto& statistic : waitingStatistics()) {
        for (const Waiting waiting :
             {Waiting::NewWithValue, Waiting::NewWithoutValue, Waiting::ChangedStored}) {
            for (const auto& event : events()) {
                const char* what = waiting == Waiting::NewWithValue      ? "a new reading"
                                   : waiting == Waiting::NewWithoutValue ? "a new reading, no value"
                                                                         : "a changed reading";
                SCOPED_TRACE(statistic.name + ", " + what + ", " + event.name);
                // Each round starts from exactly two readings, whatever the round before it stored
                // or deleted.
                openMedical().execute("DELETE FROM \"" + statistic.name + "\"");
                addReading(statistic.name, today(), "07:00:00", statistic.first);
                addReading(statistic.name, today(), "08:00:00", statistic.second);
                auto& tracker = openTracker();
                show(tracker, statistic.name);
                fill(tracker, statistic, waiting);
                if (HasFatalFailure()) {
                    return;
                }
                const bool valueless = waiting == Waiting::NewWithoutValue;
                // The expectation has to be in place before the event runs, since the message
                // appears during it. The other events keep the valueless row and so expect no
                // message here.
                if (valueless && event.otherStatistic) {
                    host.expectMessage("The reading of " + basic::shortDate(basic::today()) +
                                       " 9:45:00 AM had no value and was not stored.");
                }

                event.run(tracker);
                host.verify();
                if (event.leavesGrid && !event.adds) {
                    // A reading waiting, with a value or without, lets the
                    // keys go on, without a word.
                    EXPECT_NE(tracker.activeControl(), &tracker.SSDBGrid1);
                }

                std::vector<std::string> expected;
                if (!event.deletesFirst) {
                    expected.push_back(asStored("07:00:00", statistic.first));
                }
                auto second = statistic.second;
                if (waiting == Waiting::ChangedStored) {
                    second.front() = 95;
                }
                // This reading is expected after each event, because the deletion takes row 0
                // only.
                expected.push_back(asStored("08:00:00", second));
                // A reading without a value adds nothing here: it must not reach the database,
                // whether it stays in the grid or is dropped.
                if (waiting == Waiting::NewWithValue) {
                    std::vector<double> typed;
                    for (const auto& value : statistic.typed) {
                        typed.push_back(std::stod(value));
                    }
                    expected.push_back(asStored("09:45:00", typed));
                }
                std::string rows;
                for (const auto& row : expected) {
                    rows += (rows.empty() ? "" : "; ") + row;
                }
                EXPECT_EQ(stored(statistic), rows);

                auto& grid = tracker.SSDBGrid1;
                const int last = grid.rowCount() - 1;
                // An empty grid gives last = -1, so the bound is tested before the row is asked
                // about.
                const bool newRowLeft = last >= 0 && grid.isNewRow(last);
                if (valueless && !event.otherStatistic) {
                    // Kept in its row, the current one, with what was typed.
                    EXPECT_TRUE(newRowLeft);
                    // The check above does not stop the test, so this guard keeps the cell checks
                    // from looking at some other row.
                    if (newRowLeft) {
                        EXPECT_EQ(grid.cellText(last, grid.columnNamed("Time")), "9:45:00 AM");
                        EXPECT_EQ(grid.row(), last);
                    }
                } else {
                    EXPECT_EQ(newRowLeft, event.adds) << "a new row only when one was asked for";
                    if (event.adds && newRowLeft) {
                        // The empty time tells the freshly started row from the 9:45 one, which
                        // must have been stored and replaced.
                        EXPECT_TRUE(grid.cellText(last, grid.columnNamed("Time")).empty());
                    }
                }
                // Covers both a kept 9:45 row and a row started by an adding event. Only the start
                // of the text is compared, as the two need not show the same time.
                if (newRowLeft) {
                    // Closed with a new reading without a value: one line says so.
                    host.expectMessageStartingWith("The reading of ");
                }
                tracker.unload();
                host.verify();
            }
        }
    }
}

// Turning to another profile's medical file first settles the reading
// waiting in the grid in the file it belongs to: stored when it has a value,
// dropped with its one line when it has none.
TEST_F(WaitingReadingTest, AnotherProfileSettlesTheWaitingReadingInItsOwnFile) {
    const auto other = data.addProfile("Bob", "Jones");
    const auto otherFile = data.dataFolder / ("MedCheck" + std::to_string(other) + ".db");
    makeMedicalFile(otherFile);
    for (const bool withValue : {true, false}) {
        SCOPED_TRACE(withValue ? "with a value" : "without one");
        // The round before left the other profile current, so the first one is chosen again before
        // the screen opens.
        shell::gUserID = static_cast<std::int16_t>(userId);
        shell::bringOpenToolToProfile();
        auto& tracker = openTracker();
        fill(tracker, waitingStatistics().front(),
             withValue ? Waiting::NewWithValue : Waiting::NewWithoutValue);
        if (!withValue) {
            host.expectMessage("The reading of " + basic::shortDate(basic::today()) +
                               " 9:45:00 AM had no value and was not stored.");
        }
        // The id is set first, and the call after it makes the open screen follow. The waiting
        // reading is settled during that call.
        shell::gUserID = static_cast<std::int16_t>(other);
        shell::bringOpenToolToProfile();
        host.verify();
        EXPECT_EQ(readingCount("Blood Glucose"), withValue ? 1 : 0);
        // The other file must stay empty in both rounds; a reading stored after the switch of
        // files would show up here as 1.
        EXPECT_EQ(db::Database::open(otherFile).scalar("SELECT COUNT(*) FROM \"Blood Glucose\"")
                      .toInteger(),
                  0);
        EXPECT_EQ(tracker.SSDBGrid1.rowCount(), 0) << "the other profile's readings";
        tracker.unload();
        // Clears the reading stored in the first round, so that the second can expect a count of
        // 0.
        openMedical().execute("DELETE FROM \"Blood Glucose\"");
    }
}

}  // namespace
}  // namespace tavora::testsupport
