// A reading typed into the medical grid on the Qt front end, a key at a
// time: what stands in a cell's editor is neither lost when the window is
// resized or another window comes and goes, nor taken when it is not a
// plain number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/qt/main_window_on_screen.h"
#include "platform/db/database.h"
#include "platform/qt/keyboard_support.h"
#include "progress/frm_journal.h"
#include "tracker_screens_fixture.h"
#include "trackers/frm_med_check.h"

namespace tavora {
namespace {

// Compared with the whole text of a box, so the two spaces after the full stop count.
constexpr const char* kNotANumber = "Value must be number only.  Please re-enter value.";

// Collects the text of each dialog in boxes and compares it with what the file holds, so a test
// can tell a silent store from a refusal and a value in the grid from a stored one.
class MedicalTypingTest : public TrackerScreensTest {
  protected:
    void SetUp() override {
        TrackerScreensTest::SetUp();
        // Set after the base SetUp. The observer presses OK itself, so a modal box does not hold
        // up a test that is sending keys.
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            std::string text;
            for (const auto* label : dialog.findChildren<QLabel*>()) {
                // Label texts are joined with no separator, so a box with one text label yields
                // exactly that text.
                text += label->text().toStdString();
            }
            boxes.push_back(text);
            qt::testing::clickButton(dialog, "OK");
        });
    }

    // Reads the file through a database object of its own, so a value still in the editor or the
    // grid does not appear. A NULL value shows as '-'.
    std::string readings() const {
        std::string rows;
        db::Database::open(data.folder() / "MedCheck7.db")
            .forEachRow("SELECT \"Time\" || ' ' || COALESCE(Value, '-') FROM \"Blood Glucose\" "
                        "ORDER BY \"Time\"",
                        {}, [&](const db::RowView& row) {
                            rows += (rows.empty() ? "" : "; ") + row.text(0);
                        });
        return rows;
    }

    // Types into the grid's current cell, the keys going to its table first.
    void typeIntoGrid(trackers::frmMedCheck& tracker, const std::string& keys) {
        auto* table = widgetOf<QTableView>(tracker.SSDBGrid1);
        ASSERT_NE(table, nullptr);
        // The keys go to whatever has the focus, so the table must have it before they are sent.
        ASSERT_TRUE(qt::testing::focusOn(table));
        qt::testing::typeKeys(keys);
        QApplication::processEvents();
    }

    // The line a cell's editor is, while the grid's table has one open.
    static QLineEdit* openEditor(trackers::frmMedCheck& tracker, qt::Renderer& renderer) {
        auto* table = qobject_cast<QTableView*>(renderer.controlWidget(tracker.SSDBGrid1));
        // The editor is found through the focus: a line edit counts only if it lies inside this
        // table's viewport. Null therefore also comes back when the focus is elsewhere.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return table != nullptr && editor != nullptr && table->viewport()->isAncestorOf(editor)
                   ? editor
                   : nullptr;
    }

    std::vector<std::string> boxes;
};

// A new reading's value typed and still in the cell's editor: whatever
// reads the rows again first stores it, with no word.
TEST_F(MedicalTypingTest, AValueInTheCellsEditorOutlivesResizesAndOtherWindows) {
    auto& renderer = frontEnd.renderer();
    auto& main = testsupport::mainWindowOnTheScreen(renderer, data);
    QWidget* mainWindow = renderer.formWindow(main);
    struct Event {
        const char* name;
        std::function<void(QWidget& window)> run;
        bool adds;
    };
    const std::vector<Event> events{
        {"the restore button", [](QWidget& window) { window.showNormal(); }, false},
        {"an edge dragged",
         [](QWidget& window) {
             window.showNormal();
             window.resize(window.width() - 120, window.height() - 90);
         },
         false},
        {"the main window made smaller",
         [mainWindow](QWidget&) {
             mainWindow->showNormal();
             mainWindow->resize(900, 640);
             // Lets the smaller size take effect before the window is maximised again, so the
             // screen goes through two changes and not just the last one.
             QApplication::processEvents();
             mainWindow->showMaximized();
         },
         false},
        {"another window opened maximised, closed and this one chosen again",
         [&main](QWidget&) {
             ASSERT_TRUE(main.menu("mnuAddNoteSymptom")->userClick());
             QApplication::processEvents();
             // The journal is closed before the medical screen is chosen again, with events
             // processed in between so that each step is complete.
             ui::forms().get<progress::frmJournal>().unload();
             QApplication::processEvents();
             ASSERT_TRUE(main.menu("mnuEnterMedStats")->userClick());
         },
         false},
        {"New Medical Data",
         [&main](QWidget&) { ASSERT_TRUE(main.menu("mnuAddNewMedicalData")->userClick()); },
         true},
    };
    for (const auto& event : events) {
        SCOPED_TRACE(event.name);
        // Each round must end with a single reading, so earlier ones are removed before the screen
        // opens and reads its rows.
        db::Database::open(data.folder() / "MedCheck7.db")
            .execute("DELETE FROM \"Blood Glucose\"");
        auto* tracker = testsupport::openedFromTheMenus<trackers::frmMedCheck>(renderer, main,
                                                                               "mnuEnterMedStats");
        ASSERT_NE(tracker, nullptr);
        auto& grid = tracker->SSDBGrid1;
        ASSERT_TRUE(tracker->cmdAdd.userClick());
        const int row = grid.rowCount() - 1;
        grid.setCellValue(row, grid.columnNamed("Time"),
                          basic::DateTime{basic::Date(), basic::TimeOfDay::fromHms(9, 45)});
        grid.setCol(grid.columnNamed("Value"));
        typeIntoGrid(*tracker, "150");
        QLineEdit* editor = openEditor(*tracker, renderer);
        // Establishes what the test depends on: no Return was sent, so 150 is still in the editor
        // and the event itself has to bring it into the row and store it.
        ASSERT_NE(editor, nullptr) << "the value stays in the cell's editor";
        EXPECT_EQ(editor->text().toStdString(), "150");

        event.run(*renderer.formWindow(*tracker));
        QApplication::processEvents();

        EXPECT_EQ(boxes, std::vector<std::string>{});
        // Exactly one row is expected, so this fails both when the value is lost and when it is
        // stored twice.
        EXPECT_EQ(readings(), "09:45:00 150.0");
        const int last = grid.rowCount() - 1;
        // Only the adding event leaves a new row at the end; after the others the typed reading is
        // an ordinary stored row.
        EXPECT_EQ(last >= 0 && grid.isNewRow(last), event.adds);
        tracker->unload();
        QApplication::processEvents();
        // Cleared after the unload, because closing with the empty row left by the adding event
        // can show a box that must not count in the next round.
        boxes.clear();
    }
}

// Return in a value cell's editor takes the value when it is a plain
// number, and refuses any other text at once with the message.
TEST_F(MedicalTypingTest, ReturnInAValueCellTakesOnlyAPlainNumber) {
    db::Database::open(data.folder() / "MedCheck7.db")
        .execute(
            "INSERT INTO \"Blood Glucose\" (\"Date\", \"Time\", Value) VALUES (?, '08:00:00', 90)",
            {basic::today().iso()});
    auto& renderer = frontEnd.renderer();
    auto& main = testsupport::mainWindowOnTheScreen(renderer, data);
    auto* tracker = testsupport::openedFromTheMenus<trackers::frmMedCheck>(renderer, main,
                                                                           "mnuEnterMedStats");
    ASSERT_NE(tracker, nullptr);
    auto& grid = tracker->SSDBGrid1;
    grid.setCol(grid.columnNamed("Value"));
    struct Case {
        const char* keys;
        bool refused;
        std::string shown;  // the cell afterwards
    };
    // The cases share one cell, so their order matters: the refused texts come first and leave 90,
    // while the accepted 12.5 stays. Texts such as "1,250" and "1e3", which a lenient parser might
    // read as numbers, are refused too.
    for (const auto& c : std::vector<Case>{{"12,5{Return}", true, "90"},
                                           {"1,250{Return}", true, "90"},
                                           {"1e3{Return}", true, "90"},
                                           {"12a{Return}", true, "90"},
                                           {"12.5{Return}", false, "12.5"}}) {
        SCOPED_TRACE(c.keys);
        typeIntoGrid(*tracker, c.keys);
        // The editor may close only after further events, so this waits for it, with a time limit,
        // instead of testing once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return openEditor(*tracker, renderer) == nullptr; }))
            << "Return ends the cell's editing";
        EXPECT_EQ(boxes, c.refused ? std::vector<std::string>{kNotANumber}
                                   : std::vector<std::string>{});
        boxes.clear();
        EXPECT_EQ(grid.cellText(0, grid.columnNamed("Value")), c.shown);
        // Holds for the accepted case as well: Return puts 12.5 into the grid's cell, but the file
        // keeps 90.0 while the row is current.
        EXPECT_EQ(readings(), "08:00:00 90.0") << "stored only when the row is left";
    }
    // Moving the focus to a control outside the grid leaves the row, and that is what writes 12.5
    // to the file, without a box.
    ASSERT_TRUE(qt::testing::focusOn(renderer.controlWidget(tracker->cmdLoadData)));
    EXPECT_EQ(readings(), "08:00:00 12.5");
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

}  // namespace
}  // namespace tavora
