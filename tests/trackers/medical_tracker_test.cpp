// The medical tracker: its file, period, statistics, chart and spinners.
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/basic/error.h"
#include "shell/bas_ini_file.h"
#include "shell/medical_files.h"
#include "trackers/medical_store.h"
#include "trackers_fixture.h"

namespace tavora::testsupport {
namespace {

using trackers::frmMedCheck;

// One number with a single digit and one with three show that the number is written without
// padding.
TEST_F(MedicalTrackerTest, MedicalFileIsNamedByTheProfileNumber) {
    for (const auto& [id, name] :
         std::vector<std::pair<int, std::string>>{{7, "MedCheck7.db"}, {123, "MedCheck123.db"}}) {
        EXPECT_EQ(shell::medCheckPath(id), shell::gDataFolder / name);
    }
}

// Opening the tracker must not create a new, empty file in place of a missing one.
TEST_F(MedicalTrackerTest, MissingMedicalFileGivesAMessageAndNoScreen) {
    std::filesystem::remove(medicalFile());
    // The error is caught here and not by EXPECT_THROW, because its number and the file name in
    // its text are checked as well.
    try {
        shell::screens().show("frmMedCheck");
        FAIL() << "the tracker opened without its file";
    } catch (const basic::Error& error) {
        EXPECT_EQ(error.number(), 3024);
        EXPECT_NE(error.description().find("MedCheck" + std::to_string(userId) + ".db"),
                  std::string::npos);
    }
    // The failed opening must not leave a half-built screen among the loaded forms.
    EXPECT_FALSE(ui::forms().isLoaded("frmMedCheck"));
}

// A medical file whose header's page size is garbled opens no more as a
// database: the tracker repairs it and shows its readings.
TEST_F(MedicalTrackerTest, ADamagedMedicalFileIsRepairedAndOpens) {
    addReading("Blood Glucose", today(-2), "08:00:00", {95});
    addReading("Blood Glucose", today(-1), "08:00:00", {105});
    {
        // Opened for reading and writing together, so the rest of the file is kept; opening it for
        // writing alone would empty it. The stream closes with the block, before the tracker opens
        // the file.
        std::fstream file(medicalFile(), std::ios::in | std::ios::out | std::ios::binary);
        // In an SQLite file the page size is the two bytes at offset 16, and QQ is no valid size.
        file.seekp(16);
        file.write("QQ", 2);
    }
    auto& tracker = openTracker();
    EXPECT_EQ(tracker.SSDBGrid1.rowCount(), 2);
    EXPECT_EQ(readingCount("Blood Glucose"), 2);
    auto medical = openMedical();
    // SQLite answers ok when it finds no damage, so the file on disk was repaired and the tracker
    // did not just show readings saved from it.
    EXPECT_EQ(medical.scalar("PRAGMA integrity_check").toText(), "ok");
    tracker.unload();
}

// Checks the state right after opening, before anything is chosen: the statistic, the list, the
// grid, the chart and the menus.
TEST_F(MedicalTrackerTest, OpensOnBloodGlucoseWithTheSortedListAndItsMenus) {
    addReading("Blood Glucose", today(-2), "08:00:00", {95});
    addReading("Blood Glucose", today(-1), "08:00:00", {105});
    auto& tracker = openTracker();
    EXPECT_EQ(tracker.Combo1.text(), "Blood Glucose");
    std::vector<std::string> listed;
    for (int i = 0; i < tracker.Combo1.listCount(); ++i) {
        listed.push_back(tracker.Combo1.list(i));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Blood Glucose", "Blood Pressure",
                                                "CD4 T-Cell Count", "Cholesterol", "Insulin"}));
    EXPECT_EQ(tracker.SSDBGrid1.caption(), "Blood Glucose");
    EXPECT_EQ(tracker.SSDBGrid1.rowCount(), 2);
    // Column 0 is part of the grid but is not shown, so a column number is not the same as the
    // place the person sees.
    EXPECT_FALSE(tracker.SSDBGrid1.column(0).visible);
    const auto& chart = tracker.Graph1.chart();
    EXPECT_EQ(chart.graphTitle(), "Blood Glucose (mg/dL)");
    ASSERT_EQ(chart.pointCount(), 2);
    // Sets and points count from 1, and the older reading comes first: 95 from two days ago is
    // point 1, and 105 from yesterday is point 2.
    EXPECT_DOUBLE_EQ(chart.value(1, 1), 95);
    EXPECT_DOUBLE_EQ(chart.value(1, 2), 105);
    EXPECT_EQ(chart.pointLabel(2), basic::shortDate(basic::today().addDays(-1)));
    EXPECT_TRUE(chart.thickLines());
    EXPECT_TRUE(chart.fixedScale());
    EXPECT_TRUE(menu("mnuAddNewMedicalData").enabled());
    // The print setup is off while the tracker is open, and closing the tracker has to turn it on
    // again.
    EXPECT_FALSE(menu("mnuPrintSetup").enabled());
    tracker.unload();
    EXPECT_TRUE(menu("mnuPrintSetup").enabled());
}

// The start date is kept in the settings between openings, so a text that is no date must not stop
// the tracker from opening.
TEST_F(MedicalTrackerTest, StoredStartDateOrThirtyDaysBack) {
    struct Case {
        std::string stored;
        basic::Date expected;
    };
    const auto monthAgo = basic::today().addDays(-30);
    // February 30 has the right form but is no day of the calendar, and is treated like the other
    // unusable texts: the start falls back to 30 days ago.
    for (const auto& c : std::vector<Case>{{"", monthAgo},
                                           {"not a date", monthAgo},
                                           {"2026-02-30", monthAgo},
                                           {"2026-11-01", basic::Date::fromYmd(2026, 11, 1)}}) {
        // Written before the tracker opens, which is when it is read. This also replaces the date
        // that the case before stored on closing.
        shell::basIniFile::writeKey("MedStartDate", "MedStartDate", c.stored);
        auto& tracker = openTracker();
        EXPECT_EQ(tracker.ssdStartDate.date(), c.expected) << c.stored;
        EXPECT_EQ(tracker.ssdStopDate.date(), basic::today());
        // The start picker's value is stored when the screen closes, applied or not.
        tracker.ssdStartDate.setDate(basic::Date::fromYmd(2026, 3, 7));
        tracker.unload();
        EXPECT_EQ(shell::basIniFile::readKey("MedStartDate", "MedStartDate"), "2026-03-07");
    }
}

// The cases run on one open tracker, so a refused period must leave the rows of the last accepted
// one in the grid and in the chart.
TEST_F(MedicalTrackerTest, PeriodIsRefusedOnlyWhenTheStartFollowsTheStop) {
    addReading("Blood Glucose", today(-10), "", {90});
    addReading("Blood Glucose", today(-5), "", {100});
    auto& tracker = openTracker();
    ASSERT_EQ(tracker.SSDBGrid1.rowCount(), 2);
    struct Case {
        int startDays, stopDays;
        bool accepted;
        int rows;
    };
    // A start equal to the stop is a period of one day and finds the reading of five days ago. The
    // start at -4 is then refused and that one row stays; after the accepted period from -10 to -5
    // the last refusal keeps two.
    for (const auto& c : std::vector<Case>{
             {-5, -5, true, 1}, {-4, -5, false, 1}, {-10, -5, true, 2}, {-1, -20, false, 2}}) {
        tracker.ssdStartDate.setDate(basic::today().addDays(c.startDays));
        tracker.ssdStopDate.setDate(basic::today().addDays(c.stopDays));
        if (!c.accepted) {
            host.expectMessage("The start date must be on or before the stop date.");
        }
        host.click(tracker.cmdLoadData);
        host.verify();
        EXPECT_EQ(tracker.SSDBGrid1.rowCount(), c.rows) << c.startDays << " " << c.stopDays;
        // The chart has to follow the grid in both directions: loaded with it, and left alone with
        // it when the period is refused.
        EXPECT_EQ(tracker.Graph1.chart().pointCount(), c.rows);
    }
}

// The number of sets, their names, the axis and the title all change with the statistic, so
// nothing of the one shown before may be left over.
TEST_F(MedicalTrackerTest, ChartSetsFollowTheStatistic) {
    // The stored minimum of 10 lies under the least value used for blood pressure, so the axis
    // below is expected to start at 50.
    setUnits("Blood Pressure", "ScaleMin = 10, ScaleMax = 180");
    addReading("Blood Pressure", today(), "07:00:00", {120, 80, 60});
    addReading("Cholesterol", today(), "07:00:00", {190, 110, 55, 25});
    struct Case {
        std::string statistic;
        std::vector<std::string> legends;
        double axisMin, axisMax;
        std::string title;
    };
    auto& tracker = openTracker();
    for (const auto& c : std::vector<Case>{
             {"Blood Pressure",
              {"Systolic", "Diastolic", "Pulse Rate"},
              50,
              180,
              "Blood Pressure (mmHg)"},
             {"Cholesterol", {"Total", "LDL", "HDL", "VLDL"}, 0, 300, "Cholesterol (mg/dL)"},
             {"Insulin", {"Value"}, 0, 100, "Insulin (uU/mL)"}}) {
        show(tracker, c.statistic);
        const auto& chart = tracker.Graph1.chart();
        ASSERT_EQ(chart.setCount(), static_cast<int>(c.legends.size())) << c.statistic;
        for (int set = 1; set <= chart.setCount(); ++set) {
            // The chart counts its sets from 1 and the list of names counts from 0.
            EXPECT_EQ(chart.legend(set), c.legends[static_cast<std::size_t>(set - 1)]);
        }
        EXPECT_DOUBLE_EQ(chart.yAxisMin(), c.axisMin) << c.statistic;
        EXPECT_DOUBLE_EQ(chart.yAxisMax(), c.axisMax) << c.statistic;
        EXPECT_EQ(chart.graphTitle(), c.title);
        EXPECT_TRUE(chart.highLimit().has_value());
    }
    show(tracker, "Cholesterol");
    // Set 4 is VLDL, the last of the four values added for this reading.
    EXPECT_DOUBLE_EQ(tracker.Graph1.chart().value(4, 1), 25);
    // A period without readings: one point, not drawn.
    show(tracker, "Insulin");
    EXPECT_TRUE(tracker.Graph1.chart().drawnPoints(1).empty());
}

// A reading stored before all its values were written (its time set, the
// row left) is no point of the sets it has no value for; a set's only
// reading is still a point.
TEST_F(MedicalTrackerTest, OnlyWrittenValuesArePointsOfTheChart) {
    // This reading has a time but no value. It still takes up point 1 of the chart.
    addReading("Blood Glucose", today(-2), "07:00:00", {});
    addReading("Blood Glucose", today(-1), "07:00:00", {104});
    addReading("Blood Pressure", today(-1), "07:00:00", {120, 80});
    using Points = std::vector<std::pair<int, double>>;
    // The drawn points of each set, as pairs of point number and value. Glucose expects 2 and 104
    // because the reading without a value keeps its number and is not drawn. The pulse set is
    // empty because no pulse was added.
    struct Case {
        std::string statistic;
        std::vector<Points> sets;
    };
    auto& tracker = openTracker();
    for (const auto& c : std::vector<Case>{
             {"Blood Glucose", {{{2, 104}}}},
             {"Blood Pressure", {{{1, 120}}, {{1, 80}}, {}}},
         }) {
        show(tracker, c.statistic);
        const auto& chart = tracker.Graph1.chart();
        ASSERT_EQ(chart.setCount(), static_cast<int>(c.sets.size())) << c.statistic;
        for (int set = 1; set <= chart.setCount(); ++set) {
            EXPECT_EQ(chart.drawnPoints(set), c.sets[static_cast<std::size_t>(set - 1)])
                << c.statistic << " set " << set;
        }
    }
}

// The line in the chart and the text beside it must show the same rounded limit.
TEST_F(MedicalTrackerTest, LimitLinesAreRoundedToOneDecimalAndShownAsPlainNumbers) {
    struct Case {
        std::string high, low;
        double highLine, lowLine;
        std::string highText, lowText;
    };
    auto& tracker = openTracker();
    // 139.96 becomes 140.0 and is shown as 140, without a needless decimal. 70.05 lies halfway and
    // must go up to 70.1, while 99.94 goes down to 99.9.
    for (const auto& c : std::vector<Case>{{"139.96", "7.5", 140.0, 7.5, "140", "7.5"},
                                           {"99.94", "70.05", 99.9, 70.1, "99.9", "70.1"}}) {
        setUnits("Insulin", "\"Reference High\" = " + c.high + ", \"Reference Low\" = " + c.low);
        // The limits are changed in the file while the tracker is open. Showing another statistic
        // and coming back makes it load Insulin's limits anew, also when Insulin is already the
        // one shown.
        show(tracker, "Blood Glucose");
        show(tracker, "Insulin");
        const auto& chart = tracker.Graph1.chart();
        EXPECT_DOUBLE_EQ(*chart.highLimit(), c.highLine);
        EXPECT_DOUBLE_EQ(*chart.lowLimit(), c.lowLine);
        EXPECT_EQ(tracker.txtRefHigh.text(), c.highText);
        EXPECT_EQ(tracker.txtRefLow.text(), c.lowText);
    }
}

TEST_F(MedicalTrackerTest, SpinnersStepByDeltaStoreAtOnceAndKeepTheAxisInOrder) {
    // The numbers are chosen to reach the bounds: with a step of 10, the minimum of 5 would go to
    // -5 and is held at 0.
    setUnits("Blood Glucose",
             "\"Reference High\" = 100, \"Reference Low\" = 70, ScaleMax = 30, ScaleMin = 5, "
             "Delta = 10");
    auto& tracker = openTracker();
    const auto& chart = tracker.Graph1.chart();
    // One press of one spinner and the four chart numbers expected after it. The presses add up,
    // so the order of the cases matters.
    struct Case {
        ui::SpinButton* spinner;
        bool up;
        double high, low, max, min;
    };
    // From 30 the maximum goes to 20 and 10; the next step would reach the minimum of 0 and is
    // refused. Raising the minimum from 0 would reach the maximum of 10 and is refused as well.
    // The limits then move on their own: 100 to 110, and 70 to 60 and back.
    for (const auto& c :
         std::vector<Case>{{&tracker.spnMin, false, 100, 70, 30, 0},  // floor 0
                           {&tracker.spnMin, false, 100, 70, 30, 0},  // stays at 0
                           {&tracker.spnMax, false, 100, 70, 20, 0},
                           {&tracker.spnMax, false, 100, 70, 10, 0},
                           {&tracker.spnMax, false, 100, 70, 10, 0},  // would meet the minimum
                           {&tracker.spnMin, true, 100, 70, 10, 0},   // would meet the maximum
                           {&tracker.spnHighLimit, true, 110, 70, 10, 0},
                           {&tracker.spnLowLimit, false, 110, 60, 10, 0},
                           {&tracker.spnLowLimit, true, 110, 70, 10, 0}}) {
        c.spinner->userSpin(c.up);
        EXPECT_DOUBLE_EQ(*chart.highLimit(), c.high);
        EXPECT_DOUBLE_EQ(*chart.lowLimit(), c.low);
        EXPECT_DOUBLE_EQ(chart.yAxisMax(), c.max);
        EXPECT_DOUBLE_EQ(chart.yAxisMin(), c.min);
    }
    EXPECT_EQ(tracker.txtRefHigh.text(), "110");
    // Stored at once: another statistic and back shows the moved values.
    show(tracker, "Insulin");
    show(tracker, "Blood Glucose");
    EXPECT_DOUBLE_EQ(*chart.highLimit(), 110);
    EXPECT_DOUBLE_EQ(chart.yAxisMax(), 10);
    EXPECT_DOUBLE_EQ(chart.yAxisMin(), 0);
    // Read through a separate connection while the tracker is still open, so the value has reached
    // the file and is not just held by the screen.
    auto medical = openMedical();
    EXPECT_DOUBLE_EQ(
        medical.scalar("SELECT \"Reference High\" FROM UOM WHERE Name = 'Blood Glucose'")
            .toDouble(),
        110);
}

// The stored minimum is 0, but the axis starts at 50, and the step is taken from what is shown: 50
// + 5 = 55 and not 0 + 5. The result is also what is stored.
TEST_F(MedicalTrackerTest, BloodPressureMinimumStepsFromFifty) {
    setUnits("Blood Pressure", "ScaleMin = 0, Delta = 5");
    auto& tracker = openTracker();
    show(tracker, "Blood Pressure");
    tracker.spnMin.userSpin(true);
    EXPECT_DOUBLE_EQ(tracker.Graph1.chart().yAxisMin(), 55);
    EXPECT_DOUBLE_EQ(
        openMedical().scalar("SELECT ScaleMin FROM UOM WHERE Name = 'Blood Pressure'").toDouble(),
        55);
}

// Two gaps in the units table are tried. Without the row there is no scale, no limit and no step,
// and a message says so. With just the step missing, the scale and limits still work and no
// message is given.
TEST_F(MedicalTrackerTest, MissingUnitsRowOrStepLeavesTheChartUnfixedAndTheSpinnersIdle) {
    addReading("Blood Pressure", today(), "", {120, 80, 60});
    struct Case {
        std::string change;
        bool message, fixed, limits;
    };
    for (const auto& c : std::vector<Case>{
             {"DELETE FROM UOM WHERE Name = 'Blood Pressure'", true, false, false},
             {"UPDATE UOM SET Delta = NULL WHERE Name = 'Blood Pressure'", false, true, true}}) {
        // Changed before the tracker is opened, so the gap is there when the statistic is loaded.
        openMedical().execute(c.change);
        if (c.message) {
            host.expectMessage(
                "The units and limits of \"Blood Pressure\" are missing from this profile's "
                "medical file.  The chart scales itself and shows no limit lines.");
        }
        auto& tracker = openTracker();
        show(tracker, "Blood Pressure");
        host.verify();
        const auto& chart = tracker.Graph1.chart();
        EXPECT_EQ(chart.fixedScale(), c.fixed) << c.change;
        EXPECT_EQ(chart.highLimit().has_value(), c.limits);
        // The axis and limits are noted before the spinners are used, because their values differ
        // between the two cases; what matters is that they stay the same.
        const auto before = std::make_tuple(chart.yAxisMin(), chart.yAxisMax(), chart.highLimit(),
                                            chart.lowLimit());
        for (auto* spinner :
             {&tracker.spnMax, &tracker.spnMin, &tracker.spnHighLimit, &tracker.spnLowLimit}) {
            // Without a step both directions must do nothing and raise no error.
            spinner->userSpin(true);
            spinner->userSpin(false);
        }
        EXPECT_EQ(before, std::make_tuple(chart.yAxisMin(), chart.yAxisMax(), chart.highLimit(),
                                          chart.lowLimit()));
        // The reading itself is still listed: missing units concern the chart, not the grid.
        EXPECT_EQ(tracker.SSDBGrid1.rowCount(), 1);
        tracker.unload();
        // Puts the complete row back. The second case updates this row, and after the deletion in
        // the first case it would otherwise find nothing to change.
        openMedical().execute(
            "INSERT OR REPLACE INTO UOM VALUES ('Blood Pressure', 'mmHg', 140, 90, 200, 50, 5)");
    }
}

// A host whose pending events choose another statistic once.
class EventsHost : public ui::testing::ScriptedHost {
  public:
    // Run at the next doEvents and then forgotten; empty when nothing is waiting.
    std::function<void()> pendingEvent;
    void doEvents() override {
        ScriptedHost::doEvents();
        // The member is emptied before the event runs. The event starts a load of its own, which
        // may call doEvents again, and with the member still set it would start itself over and
        // over.
        if (auto event = std::exchange(pendingEvent, nullptr)) {
            event();
        }
    }
};

// A load lets pending events run, so a second choice can arrive in the middle of the first one.
TEST_F(MedicalTrackerTest, LoadAskedForDuringAnotherWaitsForIt) {
    addReading("Cholesterol", today(), "", {190, 110, 55, 25});
    auto& tracker = openTracker();
    EventsHost events;
    // Set before Insulin is chosen, so that Cholesterol is chosen from inside the handling of that
    // first choice.
    events.pendingEvent = [&] { events.choose(tracker.Combo1, "Cholesterol"); };
    events.choose(tracker.Combo1, "Insulin");
    // The Insulin load ran to its end, then the Cholesterol load: grid and
    // chart agree on the statistic chosen last.
    EXPECT_EQ(tracker.shownStatistic(), "Cholesterol");
    EXPECT_EQ(tracker.SSDBGrid1.caption(), "Cholesterol");
    // Cholesterol has one reading with four values and Insulin has none, so a grid or chart left
    // from the Insulin load would show in these counts.
    EXPECT_EQ(tracker.SSDBGrid1.rowCount(), 1);
    EXPECT_EQ(tracker.Graph1.chart().setCount(), 4);
    EXPECT_EQ(tracker.Graph1.chart().graphTitle(), "Cholesterol (mg/dL)");
}

// A change of profile while the tracker is open must replace the readings on the screen, as they
// belong to another person.
TEST_F(MedicalTrackerTest, ProfileSwitchShowsTheOtherProfilesReadings) {
    addReading("Blood Glucose", today(), "", {90});
    auto& tracker = openTracker();
    ASSERT_EQ(tracker.SSDBGrid1.rowCount(), 1);
    const auto other = data.addProfile("Bob", "Jones");
    // The other profile needs its own file, named by its number, before the switch; a missing file
    // is an error, as tested above. No reading is added to it, so the grid must become empty.
    makeMedicalFile(data.dataFolder / ("MedCheck" + std::to_string(other) + ".db"));
    // The current profile's number is held in 16 bits, hence the cast. It is set before the open
    // tool is asked to follow it.
    shell::gUserID = static_cast<std::int16_t>(other);
    shell::bringOpenToolToProfile();
    EXPECT_EQ(tracker.SSDBGrid1.rowCount(), 0);
    EXPECT_EQ(tracker.Combo1.text(), "Blood Glucose");
}

}  // namespace
}  // namespace tavora::testsupport
