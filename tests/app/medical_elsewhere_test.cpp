// The medical grid while the keys are elsewhere, in the whole program on the
// Qt front end: another window that leaves the medical screen open takes
// them from a refused value without a box, and the value waits in its
// editor until the keys leave its cell on the way back.
#include <QMainWindow>

#include "medical_keys_fixture.h"

namespace tavora {
namespace {

using medicalkeys::kValueMessage;
using medicalkeys::MedicalKeysFixture;

constexpr const char* kStatistic = "Blood Pressure";

struct ElsewhereCase {
    const char* name;
    const char* before;   // the main window's menu item chosen before the medical screen opens
    const char* command;  // the main window's menu item that brings another window to the front
    bool reread;          // the main window restored and maximised meanwhile
};

void PrintTo(const ElsewhereCase& c, std::ostream* out) {
    *out << c.name;
}

class MedicalElsewhereTest : public MedicalKeysFixture,
                             public ::testing::WithParamInterface<ElsewhereCase> {
  protected:
    QWidget* mainWindow() { return frontEnd.renderer().formWindow(*ui::forms().mdiMain()); }
};

TEST_P(MedicalElsewhereTest, ARefusedValueWaitsInItsEditorUntilTheKeysComeBack) {
    const ElsewhereCase& c = GetParam();
    if (c.before != nullptr) {
        triggerMenu(c.before);
    }
    auto& tracker = openTracker(kStatistic);
    startReading(tracker);
    qt::testing::typeKeys("12,5");
    ASSERT_NE(openEditor(tracker), nullptr) << "the value stands in the cell's editor";

    triggerMenu(c.command);
    QWidget* screen = frontEnd.renderer().formWindow(tracker);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QWidget* focus = QApplication::focusWidget();
            return focus != nullptr && !screen->isAncestorOf(focus);
        },
        30000))
        << "another window has the keys";
    if (c.reread) {
        mainWindow()->showNormal();
        QApplication::processEvents();
        mainWindow()->showMaximized();
        QApplication::processEvents();
    }
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(editorText(tracker), "12,5");

    // Back on the medical screen (its window activated as a click on it
    // does), the keys leave the cell: its one refusal.
    mainWindow()->activateWindow();
    triggerMenu("mnuEnterMedStats");
    ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor(tracker) != nullptr; }, 30000))
        << "the keys are in the editor again";
    EXPECT_EQ(editorText(tracker), "12,5");
    qt::testing::typeKeys("{Tab}");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }, 30000));
    QApplication::processEvents();
    EXPECT_EQ(boxes, std::vector<std::string>{kValueMessage});
    expectKeysOn(tracker, "grid");
    EXPECT_EQ(stored(kStatistic), "");
    EXPECT_EQ(tracker.SSDBGrid1.column(tracker.SSDBGrid1.col()).caption, "Systolic");
}

INSTANTIATE_TEST_SUITE_P(
    AnotherWindow, MedicalElsewhereTest,
    // The windows the main window's menus open without closing the medical
    // screen: the journal, open before it, and the About box.
    ::testing::Values(ElsewhereCase{"TheJournal", "mnuJournalNotes", "mnuJournalNotes", false},
                      ElsewhereCase{"TheAboutBox", nullptr, "mnuAbout", false},
                      ElsewhereCase{"TheJournalAndARereadBehindIt", "mnuJournalNotes",
                                    "mnuJournalNotes", true}),
    [](const ::testing::TestParamInfo<ElsewhereCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace tavora
