// The trackers on the Qt front end: pictures of what a person sees and the
// printed medical report as PDF pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "mainwindow/main_routines.h"
#include "tracker_screens_fixture.h"
#include "mainwindow/qt/main_window_on_screen.h"
#include "mainwindow/screens.h"
#include "platform/basic/clock.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "progress/screens.h"
#include "shell/schema/database_files.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"
#include "trackers/exercise_summary.h"
#include "trackers/frm_exercise2.h"
#include "trackers/frm_med_check.h"
#include "trackers/frm_print_exercises.h"
#include "trackers/frm_set_time.h"
#include "trackers/screens.h"

namespace tavora {
namespace {

namespace fs = std::filesystem;
using qt::testing::hasInk;

// Writes readings straight into the medical file, so it has to run before the tracker loads them.
void addGlucose(const fs::path& file, int readings) {
    auto medical = db::Database::open(file);
    for (int i = 0; i < readings; ++i) {
        // The dates run back from today and start again after 28 days: reading 0 and reading 28
        // both fall on today at 07:30. The values stay from 80 to 124, for example 80 + 42 = 122
        // for i = 6 and 80 + 49 % 45 = 84 for i = 7.
        medical.execute(
            "INSERT INTO \"Blood Glucose\" (\"Date\", \"Time\", Value) VALUES (?, ?, ?)",
            {basic::today().addDays(-(i % 28)).iso(), "07:30:00", 80.0 + (i * 7) % 45});
    }
}

TEST_F(TrackerScreensTest, MedicalTrackerWithItsChartAndTimeDialog) {
    addGlucose(data.folder() / "MedCheck7.db", 12);
    auto& tracker = dynamic_cast<trackers::frmMedCheck&>(shell::screens().show("frmMedCheck"));
    QWidget* window = frontEnd.renderer().formWindow(tracker);
    ASSERT_NE(window, nullptr);
    // A maximised window would not keep the size set next, and the picture would then depend on
    // the desktop.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1024, 700);
    // Qt delivers the resize and its layout work as events, which have to run before the grid is
    // read and the picture taken.
    QApplication::processEvents();
    ASSERT_EQ(tracker.SSDBGrid1.rowCount(), 12);
    saveShot(tracker, "medical_tracker.png");

    // The dialog comes straight from the form collection and is shown here by the test, not by a
    // click in the tracker.
    auto& dialog = ui::forms().get<trackers::frmSetTime>();
    dialog.show();
    // The Exit picture says what the button does: no caption beside it.
    EXPECT_EQ(fs::path(dialog.cmdExit.picture()).filename(), "DlgExit.png");
    EXPECT_EQ(widgetOf<QPushButton>(dialog.cmdExit)->text().toStdString(), "");
    saveShot(dialog, "medical_time_dialog.png");
    dialog.unload();
}

TEST_F(TrackerScreensTest, MedicalReportPrintsAsPdfPages) {
    // Forty readings spread over 28 dates, so the twelve newest dates carry two readings each.
    addGlucose(data.folder() / "MedCheck7.db", 40);
    auto& tracker = dynamic_cast<trackers::frmMedCheck&>(shell::screens().show("frmMedCheck"));
    // The oldest reading is 27 days old, so a start 60 days back takes in all forty. The load
    // button has to be clicked afterwards for the new range to count.
    tracker.ssdStartDate.setDate(basic::today().addDays(-60));
    tracker.cmdLoadData_Click();
    auto& routines = mainwindow::mainRoutines();
    // The graph is printed first and the report after it into the same print job. The error flag
    // is checked in between, so a failed graph stops the test before the report runs.
    routines.run("Module8.subPrintGraph", 1);
    ASSERT_EQ(shell::gPrintError, 0);
    routines.run("frmMedCheck.subPrintMedReport");
    // Ending the document finishes the PDF; the pages can be read only after this.
    frontEnd.printer().endDoc();
    const auto pages = pdfPages(printouts, "medical_report");
    ASSERT_EQ(pages.size(), 2U);
    for (const auto& page : pages) {
        EXPECT_TRUE(hasInk(page));
    }
}

// The profile's log of recorded exercises, `rows` of them over two months.
void addExercises(db::Database& profiles, int rows) {
    // The profile row is dated 90 days back, before the oldest exercise, which is at most 59 days
    // old.
    profiles.execute(
        "INSERT INTO UserProfile (UserID, ProfDate, Weight, TargetCal, TargetHR) VALUES (7, ?, "
        "165, 2000, 130)",
        {basic::today().addDays(-90).iso()});
    profiles.execute(
        "INSERT INTO Measurements (UserID, MeasureDate, BodyFat, CurrentBMI) VALUES (7, ?, 24.4, "
        "23.456)",
        {basic::today().addDays(-90).iso()});
    const char* names[] = {"Walking, brisk", "Swimming", "Bicycling", "Jogging"};
    for (int i = 0; i < rows; ++i) {
        // Each value follows from i, so that a row can be worked out by hand. For i = 5: exercise
        // 2 "Swimming", five days ago, one hour, heart rate 125, W 1, C 0, "1 mi" and 200 + 185 =
        // 385 calories. The ID and the name use the same i % 4 and so stay paired.
        profiles.execute(
            "INSERT INTO UserExerLog (UserID, ExerciseID, ExerciseName, ExerDate, \"Present "
            "Weight\", Duration, TargetCalories, HeartRate, Sets, W, C, Distance, Repetitions, "
            "Calories, TargetDuration) VALUES (7, ?, ?, ?, 165, ?, 300, ?, 1, ?, ?, ?, 0, ?, 30)",
            {i % 4 + 1, names[i % 4], basic::today().addDays(-(i % 60)).iso(),
             i % 2 == 0 ? "00:45:00" : "01:00:00", 120 + i % 20, i % 2, (i + 1) % 2,
             std::to_string(1 + i % 5) + " mi", 200 + (i * 37) % 300});
    }
}

TEST_F(TrackerScreensTest, ExerciseRecorderAndSummaryDialog) {
    // The shared database has to be open before the rows go in and before the profile recordset is
    // opened on it.
    shell::gProfilesDb = data.openProfiles();
    addExercises(shell::gProfilesDb, 14);
    shell::gUserProfile2Rs = shell::gProfilesDb.openRecordset(
        "SELECT * FROM UserProfile WHERE UserID = 7 ORDER BY ProfDate");
    // The rows are in date order, so the last one is the newest profile entry; the recordset is
    // placed there before the recorder opens.
    shell::gUserProfile2Rs->moveLast();
    auto& recorder = dynamic_cast<trackers::frmExercise2&>(shell::screens().show("frmExercise2"));
    QWidget* window = frontEnd.renderer().formWindow(recorder);
    ASSERT_NE(window, nullptr);
    window->setWindowState(Qt::WindowNoState);
    window->resize(1024, 600);
    QApplication::processEvents();
    // The handler is called directly, ahead of the picture, so the picture shows the recorder
    // after a calculation.
    recorder.cmdCalculate_Click();
    saveShot(recorder, "exercise_recorder.png");

    auto& dialog = shell::screens().show("frmPrintExercises");
    saveShot(dialog, "exercise_summary_dialog.png");
    dialog.unload();
}

// The darkest grey of an area of a control (in its own pixels) in a picture
// of its window.
int darkestGrey(const QImage& shot, QWidget& window, QWidget& control, const QRect& area) {
    // Starts at white, the lightest grey, so any darker pixel replaces it and an empty area gives
    // 255.
    int darkest = 255;
    // The picture covers the whole window, so the control's own coordinates are shifted by its
    // place in that window. This counts on one widget pixel being one picture pixel, and on the
    // area lying inside the picture.
    const QRect inShot = area.translated(control.mapTo(&window, QPoint(0, 0)));
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = inShot.top(); y <= inShot.bottom(); ++y) {
        for (int x = inShot.left(); x <= inShot.right(); ++x) {
            darkest = std::min(darkest, qGray(shot.pixel(x, y)));
        }
    }
    return darkest;
}

// While "Print All" keeps the date range off, its caption, instruction and
// labels are greyed but readable; every control fits the dialog.
TEST_F(TrackerScreensTest, ExerciseSummaryDialogReadsWithItsDateRangeOff) {
    auto& dialog =
        dynamic_cast<trackers::frmPrintExercises&>(shell::screens().show("frmPrintExercises"));
    // The grey levels below mean something only while the frame is disabled, so the test stops
    // here if it is not.
    ASSERT_FALSE(dialog.fraDateRange.enabled());
    qt::testing::expectLaidOutInside(frontEnd.renderer(), dialog);
    QWidget* window = frontEnd.renderer().formWindow(dialog);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    // One picture serves all four measurements, so they describe the same moment.
    const QImage shot = window->grab().toImage();
    auto& renderer = frontEnd.renderer();
    auto* frame = qobject_cast<QGroupBox*>(renderer.controlWidget(dialog.fraDateRange));
    ASSERT_NE(frame, nullptr);
    // The caption stands in the frame's top line, a few pixels in from its left.
    const QRect caption(frame->fontMetrics().averageCharWidth(), 0,
                        frame->fontMetrics().horizontalAdvance(frame->title()),
                        frame->fontMetrics().height() - 2);
    // An area left as {} is a null rectangle and stands for the whole widget. The frame needs its
    // own area because its full rectangle would take in the other things drawn inside it.
    const struct {
        const char* name;
        QWidget* widget;
        QRect area;
    } texts[] = {
        {"frame caption", frame, caption},
        {"instruction", renderer.controlWidget(dialog.lblRange), {}},
        {"start label", renderer.controlWidget(dialog.lblStartDate), {}},
        {"stop label", renderer.controlWidget(dialog.lblStopDate), {}},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.name);
        const int grey = darkestGrey(shot, *window, *text.widget,
                                     text.area.isNull() ? text.widget->rect() : text.area);
        // The darkest pixel of each text has to lie from 41 to 127. Black text would give about 0
        // and fail the second check; a pale grey of 160 would fail the first.
        EXPECT_LT(grey, 128);
        EXPECT_GT(grey, 40) << "disabled text stays grey";
    }
    saveShot(dialog, "exercise_summary_dialog_range_off.png");
    dialog.unload();
}

TEST_F(TrackerScreensTest, ExerciseSummaryPrintsAsPdfPages) {
    shell::gProfilesDb = data.openProfiles();
    // With 70 rows the dates repeat after 60, so the ten newest dates hold two exercises each, and
    // the list is long enough for a second page.
    addExercises(shell::gProfilesDb, 70);
    trackers::ExerciseSummaryChoice choice;
    choice.sortBy = trackers::ExerciseSortKey::Date;
    choice.descending = true;
    trackers::subPrintExercises(choice);
    const auto pages = pdfPages(printouts, "exercise_summary");
    ASSERT_EQ(pages.size(), 2U);
    for (const auto& page : pages) {
        EXPECT_TRUE(hasInk(page));
    }
}

// The recorder opened from the menus on each screen people use.
class ExerciseRecorderOnScreen : public qt::testing::OnScreen<TrackerScreensTest> {};

// Maximised, with everything on it in sight, its log grid included.
TEST_P(ExerciseRecorderOnScreen, FitsTheScreen) {
    {
        // The block closes this handle before the main window starts up on the same data folder.
        // From then on the test reads through shell::gProfilesDb, which it does not set itself.
        auto profiles = data.openProfiles();
        addExercises(profiles, 14);
    }
    auto& main = testsupport::mainWindowOnTheScreen(frontEnd.renderer(), data);
    // This comes after the start of the main window, since the shared database has to be open by
    // then, and before the menu opens the recorder.
    shell::gUserProfile2Rs = shell::gProfilesDb.openRecordset(
        "SELECT * FROM UserProfile WHERE UserID = 7 ORDER BY ProfDate");
    shell::gUserProfile2Rs->moveLast();
    auto* recorder = testsupport::openedFromTheMenus<trackers::frmExercise2>(
        frontEnd.renderer(), main, "mnuRecordExercises");
    ASSERT_NE(recorder, nullptr);
    auto* grid = widgetOf<QTableView>(recorder->grdExercise);
    ASSERT_NE(grid, nullptr);
    // A scroll bar whose maximum is 0 has nowhere to scroll to, so the columns fit the visible
    // width.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "every column in sight";
    auto& log = recorder->grdExercise;
    // Rows with an even i were stored with W 0 and C 1, the newest (i = 0) among them. The grid
    // has to show these as words, not as numbers.
    EXPECT_EQ(log.cellText(0, log.columnNamed("W")), "No");
    EXPECT_EQ(log.cellText(0, log.columnNamed("C")), "Yes");
    // sizeName is written for googletest's parameter info, so the size is wrapped in one with
    // index 0. The size in the file name keeps the pictures of the different desktops apart.
    saveShot(main, "exercise_recorder_" + qt::testing::sizeName({GetParam(), 0}) + ".png");
}

// Runs the test once for each desktop size and names each run after its size.
INSTANTIATE_TEST_SUITE_P(Desktops, ExerciseRecorderOnScreen,
                         ::testing::ValuesIn(qt::testing::kDesktopSizes), qt::testing::sizeName);

// The medical tracker opened from the menus on each screen people use.
class MedicalTrackerOnScreen : public qt::testing::OnScreen<TrackerScreensTest> {};

// The spin buttons and limit boxes beside the chart leave its axis labels
// in sight.
TEST_P(MedicalTrackerOnScreen, SpinnersStandBesideTheChart) {
    // The readings go in before the main window and the tracker open, so the chart has something
    // to draw.
    addGlucose(data.folder() / "MedCheck7.db", 12);
    auto& main = testsupport::mainWindowOnTheScreen(frontEnd.renderer(), data);
    auto* tracker = testsupport::openedFromTheMenus<trackers::frmMedCheck>(
        frontEnd.renderer(), main, "mnuGraphMedStats");
    ASSERT_NE(tracker, nullptr);
    // geometry() is relative to a widget's parent, so the comparison below holds only while the
    // chart and the controls share one parent.
    const QRect chart = frontEnd.renderer().controlWidget(tracker->Graph1)->geometry();
    for (const ui::Control* beside : std::initializer_list<const ui::Control*>{
             &tracker->spnMax, &tracker->spnMin, &tracker->spnHighLimit, &tracker->spnLowLimit,
             &tracker->txtRefHigh, &tracker->txtRefLow}) {
        // Touching is allowed: a chart ending at column 299 and a control starting at 300 share no
        // pixel and do not intersect.
        EXPECT_FALSE(frontEnd.renderer().controlWidget(*beside)->geometry().intersects(chart))
            << beside->name();
    }
    saveShot(main, "medical_tracker_" + qt::testing::sizeName({GetParam(), 0}) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Desktops, MedicalTrackerOnScreen,
                         ::testing::ValuesIn(qt::testing::kDesktopSizes), qt::testing::sizeName);

}  // namespace
}  // namespace tavora
