// The medical grid by keys alone, in the whole program on the Qt front end:
// Tab, Shift+Tab, the arrows, Return and Escape move along a reading and
// store it as a keyboard user expects, and every way the screen closes takes
// the value still standing in a cell's editor first.
#include "medical_keys_fixture.h"

namespace tavora {
namespace {

using medicalkeys::kValueMessage;
using medicalkeys::MedicalKeysFixture;

// --- keys --------------------------------------------------------------------------

// A key case: a statistic, the reading the keys start on, the keys, and
// what they leave behind.
struct KeyCase {
    const char* name;
    const char* statistic;
    // A reading stored at 7:00 AM before, its values as stored() shows them
    // ("" none); the keys then start on its first value's cell, otherwise
    // on a new reading's (startReading).  With `above`, on a new reading
    // after it.
    const char* storedBefore;
    std::string keys;
    std::string storedAfter;
    std::vector<std::string> boxes;
    // Where the keys are: "grid", "next" or "previous" (the control Tab or
    // Shift+Tab goes to from the grid).
    const char* keysOn;
    // The current cell's column, and its text ("" either: not checked).
    const char* column;
    const char* cell;
    int rows;  // the grid's rows afterwards
    std::vector<std::string> opened = {};
    bool above = false;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class MedicalKeysTest : public MedicalKeysFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MedicalKeysTest, MoveAndStoreAsAKeyboardUserExpects) {
    const KeyCase& c = GetParam();
    if (*c.storedBefore != '\0') {
        const bool pressure = std::string(c.statistic) == "Blood Pressure";
        db::Database::open(data.dataFolder / medicalFile(ann))
            .execute(pressure ? "INSERT INTO \"Blood Pressure\" (\"Date\", \"Time\", Systolic, "
                                "Diastolic, \"Pulse Rate\") VALUES ('2026-03-10', '07:00:00', "
                                "120, 80, 60)"
                              : "INSERT INTO \"Blood Glucose\" (\"Date\", \"Time\", Value) "
                                "VALUES ('2026-03-10', '07:00:00', 88)");
    }
    auto& tracker = openTracker(c.statistic);
    auto& grid = tracker.SSDBGrid1;
    if (*c.storedBefore != '\0' && !c.above) {
        ASSERT_EQ(stored(c.statistic), c.storedBefore);
        grid.setRow(0);
        grid.setCol(grid.columnNamed("Time") + 1);
        ASSERT_TRUE(qt::testing::focusOn(table(tracker)));
    } else {
        startReading(tracker);
    }
    const std::string next = beside(tracker, false);
    const std::string previous = beside(tracker, true);

    qt::testing::typeKeys(c.keys);
    QApplication::processEvents();

    EXPECT_EQ(stored(c.statistic), c.storedAfter);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(windows.opened, c.opened);
    const std::string where = c.keysOn == std::string("next")       ? next
                              : c.keysOn == std::string("previous") ? previous
                                                                    : "grid";
    expectKeysOn(tracker, where);
    EXPECT_EQ(grid.rowCount(), c.rows);
    if (*c.column != '\0') {
        EXPECT_EQ(grid.column(grid.col()).caption, c.column);
        EXPECT_EQ(grid.cellText(grid.row(), grid.col()), c.cell);
        EXPECT_EQ(openEditor(tracker), nullptr) << "no editor is left open";
    }
}

const char* const kPressure = "Blood Pressure";
const char* const kGlucose = "Blood Glucose";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryKey, MedicalKeysTest,
    ::testing::Values(
        // Tab takes each value and goes on along the row; from its last
        // cell out of the grid, the reading saved.
        KeyCase{"PressureTabbed", kPressure, "", "128{Tab}82{Tab}70{Tab}",
                "08:15:00 128.0/82.0/70.0", {}, "next", "", "", 1},
        KeyCase{"GlucoseTabbed", kGlucose, "", "128{Tab}", "08:15:00 128.0", {}, "next", "", "", 1},
        // Right at the text's end takes it and goes on; in the row's last
        // cell it stays there; Up leaves the row.
        KeyCase{"PressureRightAtTheEnd", kPressure, "07:00:00 120.0/80.0/60.0",
                "134{Right}86{Right}72{Up}", "07:00:00 120.0/80.0/60.0; 08:15:00 134.0/86.0/72.0",
                {}, "grid", "", "", 2, {}, true},
        KeyCase{"GlucoseRightStaysInTheLastCell", kGlucose, "", "134{Right}", "", {}, "grid",
                "Value", "134", 1},
        KeyCase{"PressureRightInsideTheText", kPressure, "", "13{Left}4{Right}{Right}", "", {},
                "grid", "Diastolic", "", 1},
        // Left at the text's start takes it and goes back; Left never
        // leaves the grid.
        KeyCase{"PressureLeftAtTheStart", kPressure, "", "{Right}82{Home}{Left}", "", {}, "grid",
                "Systolic", "", 1},
        KeyCase{"PressureLeftNeverLeaves", kPressure, "", "{Left}{Left}{Left}{Left}", "", {},
                "grid", "Date", "3/10/2026", 1},
        // A value the cell refuses: the message, nothing taken or stored,
        // the cell stays.
        KeyCase{"PressureRefusedTab", kPressure, "", "12,5{Tab}", "", {kValueMessage}, "grid",
                "Systolic", "", 1},
        KeyCase{"GlucoseRefusedTab", kGlucose, "", "12,5{Tab}", "", {kValueMessage}, "grid",
                "Value", "", 1},
        KeyCase{"GlucoseRefusedReturn", kGlucose, "", "12a{Return}", "", {kValueMessage}, "grid",
                "Value", "", 1},
        // Escape in an editor takes back its text; with none open it drops
        // the reading being filled.
        KeyCase{"PressureTabThenEscape", kPressure, "", "128{Tab}{Escape}", "", {}, "grid", "", "",
                0},
        KeyCase{"PressureEscapeInTheEditor", kPressure, "", "128{Escape}", "", {}, "grid",
                "Systolic", "", 1},
        KeyCase{"PressureEscapeTwice", kPressure, "", "128{Escape}{Escape}", "", {}, "grid", "", "",
                0},
        KeyCase{"GlucoseEscapeOverAStoredValue", kGlucose, "07:00:00 88.0", "89{Escape}{Tab}",
                "07:00:00 88.0", {}, "next", "", "", 1},
        KeyCase{"PressureEscapeAfterAStoredValueWasChanged", kPressure, "07:00:00 120.0/80.0/60.0",
                "99{Tab}{Escape}{Up}", "07:00:00 120.0/80.0/60.0", {}, "grid", "Diastolic", "80", 1},
        // Shift+Tab back along the row and, from its first cell, out of the
        // grid, the reading saved.
        KeyCase{"PressureShiftTabbedOut", kPressure, "", "128{Backtab}{Backtab}{Backtab}",
                "08:15:00 128.0//", {}, "previous", "", "", 1},
        KeyCase{"StoredShiftTabbedOut", kGlucose, "07:00:00 88.0", "{Backtab}{Backtab}{Backtab}",
                "07:00:00 88.0", {}, "previous", "", "", 1},
        // A new reading without a value waits in the grid as the keys go on.
        KeyCase{"ValuelessReadingWaitsAsTheKeysGoOn", kGlucose, "", "{Tab}", "", {}, "next", "",
                "", 1},
        // Return on the Time cell opens the Time dialog.
        KeyCase{"ReturnOnTheTimeCell", kPressure, "", "{Left}{Return}", "", {}, "grid", "Time",
                "8:15:00 AM", 1, {"frmSetTime"}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });
// clang-format on

// --- exits -------------------------------------------------------------------------

enum class Exit { FileExit, MainCloseBox, ScreenClosed, ProfileSwitch };
enum class Editor { Value, Refused, NoValue };

struct ExitCase {
    const char* name;
    Exit exit;
    Editor editor;
};

void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

class MedicalExitTest : public MedicalKeysFixture, public ::testing::WithParamInterface<ExitCase> {
  protected:
    void leave(Exit exit, trackers::frmMedCheck& tracker) {
        switch (exit) {
            case Exit::FileExit:
                triggerMenu("mnuExit");
                break;
            case Exit::MainCloseBox:
                frontEnd.renderer().formWindow(*ui::forms().mdiMain())->close();
                break;
            case Exit::ScreenClosed:
                frontEnd.renderer().formWindow(tracker)->close();
                break;
            case Exit::ProfileSwitch: {
                triggerMenu("mnuOpen");
                auto& chooser = ui::forms().get<shell::frmGetProfile>();
                for (int i = 0; i < chooser.cboNames.listCount(); ++i) {
                    if (chooser.cboNames.itemData(i) == dana) {
                        chooser.cboNames.setListIndex(i);
                    }
                }
                ASSERT_TRUE(
                    qt::testing::focusOn(frontEnd.renderer().controlWidget(chooser.cmdLoad)));
                qt::testing::typeKeys(" ");
                break;
            }
        }
        QApplication::processEvents();
    }

    bool leftFor(Exit exit) const {
        switch (exit) {
            case Exit::FileExit:
            case Exit::MainCloseBox:
                return ui::forms().mdiMain() == nullptr;
            case Exit::ScreenClosed:
                return !ui::forms().isLoaded("frmMedCheck");
            case Exit::ProfileSwitch:
                return shell::gUserID == dana;
        }
        return false;
    }
};

TEST_P(MedicalExitTest, TakesTheValueInTheCellsEditorFirst) {
    const ExitCase& c = GetParam();
    auto& tracker = openTracker(kGlucose);
    startReading(tracker);
    const char* typed = c.editor == Editor::Value     ? "101"
                        : c.editor == Editor::Refused ? "12,5"
                                                      : "";
    qt::testing::typeKeys(typed);
    if (c.editor != Editor::NoValue) {
        ASSERT_NE(openEditor(tracker), nullptr) << "the value stands in the cell's editor";
    }

    leave(c.exit, tracker);

    switch (c.editor) {
        case Editor::Value:
            EXPECT_EQ(stored(kGlucose), "08:15:00 101.0");
            EXPECT_EQ(boxes, std::vector<std::string>{});
            EXPECT_TRUE(leftFor(c.exit));
            break;
        case Editor::NoValue:
            EXPECT_EQ(stored(kGlucose), "");
            EXPECT_EQ(boxes, std::vector<std::string>{"The reading of 3/10/2026 8:15:00 AM had "
                                                      "no value and was not stored."});
            EXPECT_TRUE(leftFor(c.exit));
            break;
        case Editor::Refused: {
            EXPECT_EQ(stored(kGlucose), "");
            EXPECT_EQ(boxes, std::vector<std::string>{kValueMessage});
            EXPECT_FALSE(leftFor(c.exit)) << "the refused value stops it";
            ASSERT_TRUE(ui::forms().isLoaded("frmMedCheck"));
            EXPECT_EQ(tracker.SSDBGrid1.column(tracker.SSDBGrid1.col()).caption, "Value");
            if (c.exit != Exit::ProfileSwitch) {
                expectKeysOn(tracker, "grid");
            } else if (auto* chooser = ui::forms().find<shell::frmGetProfile>()) {
                chooser->unload();  // the person cancels the switch
            }
            // Escape drops the reading being filled; the next exit goes on.
            ASSERT_TRUE(qt::testing::focusOn(table(tracker)));
            qt::testing::typeKeys("{Escape}");
            boxes.clear();
            leave(c.exit, tracker);
            EXPECT_EQ(boxes, std::vector<std::string>{});
            EXPECT_TRUE(leftFor(c.exit));
            EXPECT_EQ(stored(kGlucose), "");
            break;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(qtLines.containing("QItemSelectionModel"), std::vector<std::string>{})
        << "no warning as the screen closes";
}

INSTANTIATE_TEST_SUITE_P(
    EveryExit, MedicalExitTest,
    ::testing::Values(ExitCase{"FileExitValue", Exit::FileExit, Editor::Value},
                      ExitCase{"FileExitRefused", Exit::FileExit, Editor::Refused},
                      ExitCase{"FileExitNoValue", Exit::FileExit, Editor::NoValue},
                      ExitCase{"MainCloseBoxValue", Exit::MainCloseBox, Editor::Value},
                      ExitCase{"MainCloseBoxRefused", Exit::MainCloseBox, Editor::Refused},
                      ExitCase{"MainCloseBoxNoValue", Exit::MainCloseBox, Editor::NoValue},
                      ExitCase{"ScreenClosedValue", Exit::ScreenClosed, Editor::Value},
                      ExitCase{"ScreenClosedRefused", Exit::ScreenClosed, Editor::Refused},
                      ExitCase{"ScreenClosedNoValue", Exit::ScreenClosed, Editor::NoValue},
                      ExitCase{"ProfileSwitchValue", Exit::ProfileSwitch, Editor::Value},
                      ExitCase{"ProfileSwitchRefused", Exit::ProfileSwitch, Editor::Refused},
                      ExitCase{"ProfileSwitchNoValue", Exit::ProfileSwitch, Editor::NoValue}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavora
