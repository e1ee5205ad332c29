// The medical grid's refusals by real clicks and keys, in the whole program
// on the Qt front end: a value the cell refuses, an empty value cell and a
// new reading without a value, each against every control a person can
// click or reach from the grid; the menu commands that change the rows; a
// profile switch the grid refuses.
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <set>

#include "medical_keys_fixture.h"

namespace tavora {
namespace {

using medicalkeys::kValueMessage;
using medicalkeys::MedicalKeysFixture;

constexpr const char* kBloodPressure = "Blood Pressure";

// A pop-up menu is noted as it shows, and closed once it has shown, as a
// person leaves it by Escape.
class PopupMenus : public QObject {
  public:
    PopupMenus() { qApp->installEventFilter(this); }
    ~PopupMenus() override { qApp->removeEventFilter(this); }
    PopupMenus(const PopupMenus&) = delete;
    PopupMenus& operator=(const PopupMenus&) = delete;

    int shown = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu != nullptr && event->type() == QEvent::Show) {
            ++shown;
            QMetaObject::invokeMethod(
                menu, [menu] { QTest::keyClick(menu, Qt::Key_Escape); }, Qt::QueuedConnection);
        }
        return false;
    }
};

// What waits in the grid as the person clicks elsewhere.
enum class Kind {
    Refused,  // `12,5` in the editor of a new reading's Systolic cell
    Empty,    // a stored reading's empty Diastolic cell is the current one
    NoValue,  // a new reading with its time and no value, Systolic current
};

// Where the person clicks, or the keys they press.
enum class Target {
    StatisticList,
    StartDate,
    StopDate,
    Spinner,
    AddReading,
    UpdateGraph,
    AnotherRow,
    TimeCell,
    RightClick,
    MenuClick,
    MenuAlt,
};

struct RefusalCase {
    const char* name;
    Kind kind;
    Target target;
    std::vector<std::string> boxes;
    // The control with the keys afterwards ("grid" for the grid).
    const char* keysOn;
    int rows;  // the grid's rows afterwards
    // The grid's current row afterwards: the stored reading (0) or the new one (1).
    int row;
    int menus = 0;  // pop-up menus shown
    // The click has its effect: the list's drop-down opens, the spinner
    // steps, a button's command runs, a date box takes the keys.
    bool effect = false;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class MedicalRefusalTest : public MedicalKeysFixture,
                           public ::testing::WithParamInterface<RefusalCase> {
  protected:
    void storeReading(const char* diastolic) {
        db::Database::open(data.dataFolder / medicalFile(ann))
            .execute(std::string("INSERT INTO \"Blood Pressure\" (\"Date\", \"Time\", Systolic, "
                                 "Diastolic, \"Pulse Rate\") VALUES ('2026-03-10', '07:00:00', "
                                 "120, ") +
                     diastolic + ", 60)");
    }

    QPoint cellCentre(trackers::frmMedCheck& tracker, int row, const char* column) {
        auto* view = table(tracker);
        const int c = tracker.SSDBGrid1.columnNamed(column);
        return view->visualRect(view->model()->index(row, c)).center();
    }

    QMenuBar* menuBar() {
        return frontEnd.renderer().formWindow(*ui::forms().mdiMain())->findChild<QMenuBar*>();
    }

    // A press and its release, with what the press left waiting run
    // between them, as the event loop runs them for a person's click.
    static void pressAndRelease(QWidget* widget, Qt::MouseButton button, QPoint at) {
        QTest::mousePress(widget, button, {}, at);
        QApplication::processEvents();
        QTest::mouseRelease(widget, button, {}, at);
    }

    void act(Target target, trackers::frmMedCheck& tracker) {
        const auto click = [this](const ui::Control& control) {
            QWidget* widget = frontEnd.renderer().controlWidget(control);
            pressAndRelease(widget, Qt::LeftButton, widget->rect().center());
        };
        switch (target) {
            case Target::StatisticList:
                click(tracker.Combo1);
                break;
            case Target::StartDate:
                click(tracker.ssdStartDate);
                break;
            case Target::StopDate:
                click(tracker.ssdStopDate);
                break;
            case Target::Spinner: {
                auto* up = frontEnd.renderer()
                               .controlWidget(tracker.spnHighLimit)
                               ->findChildren<QToolButton*>()
                               .front();
                pressAndRelease(up, Qt::LeftButton, up->rect().center());
                break;
            }
            case Target::AddReading:
                click(tracker.cmdAdd);
                break;
            case Target::UpdateGraph:
                click(tracker.cmdLoadData);
                break;
            case Target::AnotherRow:
                pressAndRelease(table(tracker)->viewport(), Qt::LeftButton,
                                cellCentre(tracker, 0, "Pulse Rate"));
                break;
            case Target::TimeCell:
                pressAndRelease(table(tracker)->viewport(), Qt::LeftButton,
                                cellCentre(tracker, 0, "Time"));
                break;
            case Target::RightClick:
                pressAndRelease(table(tracker)->viewport(), Qt::RightButton,
                                cellCentre(tracker, 0, "Pulse Rate"));
                break;
            case Target::MenuClick: {
                QMenuBar* bar = menuBar();
                QAction* file = frontEnd.renderer()
                                    .formWindow(*ui::forms().mdiMain())
                                    ->findChild<QAction*>("mnuFile");
                pressAndRelease(bar, Qt::LeftButton, bar->actionGeometry(file).center());
                break;
            }
            case Target::MenuAlt:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
                break;
        }
    }

    // Runs what the input left waiting, the boxes answered, until no box
    // is open and `expected` boxes have shown.
    void settle(std::size_t expected) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return boxes.size() >= expected && QApplication::activeModalWidget() == nullptr;
            },
            30000));
        QApplication::processEvents();
        QApplication::processEvents();
    }

    PopupMenus menus;
};

TEST_P(MedicalRefusalTest, OneBoxAndTheKeysWhereTheRefusalLeavesThem) {
    const RefusalCase& c = GetParam();
    storeReading(c.kind == Kind::Empty ? "NULL" : "80");
    auto& tracker = openTracker(kBloodPressure);
    auto& grid = tracker.SSDBGrid1;
    if (c.kind == Kind::Empty) {
        grid.setRow(0);
        grid.setCol(grid.columnNamed("Diastolic"));
        ASSERT_TRUE(qt::testing::focusOn(table(tracker)));
    } else {
        startReading(tracker);
    }
    if (c.kind == Kind::Refused) {
        qt::testing::typeKeys("12,5");
        ASSERT_NE(openEditor(tracker), nullptr) << "the value stands in the cell's editor";
    }
    auto* list = widgetOf<QComboBox>(tracker.Combo1);
    const int statistic = tracker.Combo1.listIndex();
    const std::string high = tracker.txtRefHigh.text();
    const std::string before = stored(kBloodPressure);

    act(c.target, tracker);
    settle(c.boxes.size());

    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(menus.shown, c.menus);
    EXPECT_EQ(windows.opened, std::vector<std::string>{}) << "no Time dialog";
    const bool opensList = c.effect && c.target == Target::StatisticList;
    EXPECT_EQ(list->view()->isVisible(), opensList) << "the statistic list's drop-down";
    list->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(tracker.Combo1.listIndex(), statistic);
    EXPECT_EQ(tracker.txtRefHigh.text() != high, c.effect && c.target == Target::Spinner)
        << "the spinner's step";
    EXPECT_EQ(stored(kBloodPressure), before);
    EXPECT_EQ(grid.rowCount(), c.rows);
    EXPECT_EQ(grid.row(), c.row);
    if (c.menus == 0) {
        expectKeysOn(tracker, c.keysOn);
    } else {
        // Closing a pop-up on the offscreen platform gives the keys to no
        // widget: the form's own control with them is what stays.
        EXPECT_EQ(tracker.activeControl(), &grid);
    }
    if (c.kind == Kind::Refused && c.menus == 0) {
        EXPECT_EQ(openEditor(tracker), nullptr) << "the refused text went with its editor";
        EXPECT_EQ(grid.column(grid.col()).caption, "Systolic");
        EXPECT_EQ(grid.cellText(grid.row(), grid.col()), "");
    }
    if (c.kind == Kind::Refused && c.menus > 0) {
        EXPECT_EQ(editorText(tracker), "12,5") << "a menu keeps the editor";
    }
    if (c.target == Target::AddReading && c.kind == Kind::Empty) {
        EXPECT_EQ(grid.column(grid.col()).caption, "Time") << "the new reading's Time cell";
    }
}

constexpr Target kEveryTarget[] = {Target::StatisticList, Target::StartDate,  Target::StopDate,
                                   Target::Spinner,       Target::AddReading, Target::UpdateGraph,
                                   Target::AnotherRow,    Target::TimeCell,   Target::RightClick,
                                   Target::MenuClick,     Target::MenuAlt};

const char* targetName(Target target) {
    switch (target) {
        case Target::StatisticList:
            return "StatisticList";
        case Target::StartDate:
            return "StartDate";
        case Target::StopDate:
            return "StopDate";
        case Target::Spinner:
            return "Spinner";
        case Target::AddReading:
            return "AddReading";
        case Target::UpdateGraph:
            return "UpdateGraph";
        case Target::AnotherRow:
            return "AnotherRow";
        case Target::TimeCell:
            return "TimeCell";
        case Target::RightClick:
            return "RightClick";
        case Target::MenuClick:
            return "MenuClick";
        case Target::MenuAlt:
            return "MenuAlt";
    }
    return "";
}

const char* controlOf(Target target) {
    switch (target) {
        case Target::StatisticList:
            return "Combo1";
        case Target::StartDate:
            return "ssdStartDate";
        case Target::StopDate:
            return "ssdStopDate";
        case Target::Spinner:
            return "spnHighLimit";
        case Target::AddReading:
            return "cmdAdd";
        case Target::UpdateGraph:
            return "cmdLoadData";
        default:
            return "grid";
    }
}

bool isMenu(Target target) {
    return target == Target::MenuClick || target == Target::MenuAlt;
}

// What each kind of waiting value does against each target.
RefusalCase expected(Kind kind, Target target) {
    static std::set<std::string> names;
    const std::string name = std::string(kind == Kind::Refused ? "Refused"
                                         : kind == Kind::Empty ? "EmptyCell"
                                                               : "NoValue") +
                             targetName(target);
    const char* stable = names.insert(name).first->c_str();
    const bool menu = isMenu(target);
    switch (kind) {
        case Kind::Refused:
            // One box, the keys in the refused cell, the press without effect;
            // a menu opens as always over the editor.
            return {
                stable, kind,
                target, menu ? std::vector<std::string>{} : std::vector<std::string>{kValueMessage},
                "grid", 2,
                1,      menu ? 1 : 0};
        case Kind::Empty:
            // One box, the cell stored empty; Add Reading's command runs after
            // it, with the keys on the new reading; any other click leaves the
            // keys where it put them.
            if (menu) {
                return {stable, kind, target, {}, "grid", 1, 0, 1};
            }
            if (target == Target::AddReading) {
                return {stable, kind, target, {kValueMessage}, "grid", 2, 1};
            }
            return {stable, kind, target, {kValueMessage}, controlOf(target), 1, 0};
        case Kind::NoValue:
            // Another row or its Time cell: refused, one box, the keys in its
            // row.  A right click opens the Delete pop-up over the rows picked.
            if (menu || target == Target::RightClick) {
                return {stable, kind, target, {}, "grid", 2, 1, 1};
            }
            if (target == Target::AnotherRow || target == Target::TimeCell) {
                return {stable, kind, target, {kValueMessage}, "grid", 2, 1};
            }
            // Any other control: no box, the reading waits and the click has
            // its effect; Add Reading gives the keys back to the reading
            // waiting for its value.
            return {stable,
                    kind,
                    target,
                    {},
                    target == Target::AddReading ? "grid" : controlOf(target),
                    2,
                    1,
                    0,
                    true};
    }
    return {};
}

std::vector<RefusalCase> everyCase() {
    std::vector<RefusalCase> cases;
    for (const Kind kind : {Kind::Refused, Kind::Empty, Kind::NoValue}) {
        for (const Target target : kEveryTarget) {
            // The empty cell is the stored reading's, the grid's only row.
            const bool inGrid = target == Target::AnotherRow || target == Target::TimeCell ||
                                target == Target::RightClick;
            if (kind != Kind::Empty || !inGrid) {
                cases.push_back(expected(kind, target));
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryControl, MedicalRefusalTest, ::testing::ValuesIn(everyCase()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

// --- the menu commands and the profile switch ----------------------------------------

// `12,5` in the editor of a new reading after a stored one, the stored one
// alone picked.
class MedicalRefusedValueTest : public MedicalKeysFixture {
  protected:
    trackers::frmMedCheck& refusedValueTyped() {
        db::Database::open(data.dataFolder / medicalFile(ann))
            .execute(
                "INSERT INTO \"Blood Pressure\" (\"Date\", \"Time\", Systolic, Diastolic, "
                "\"Pulse Rate\") VALUES ('2026-03-10', '07:00:00', 120, 80, 60)");
        auto& tracker = openTracker(kBloodPressure);
        startReading(tracker);
        qt::testing::typeKeys("12,5");
        EXPECT_NE(openEditor(tracker), nullptr) << "the value stands in the cell's editor";
        auto& grid = tracker.SSDBGrid1;
        grid.clearSelection();
        grid.addSelBookmark(grid.rowBookmark(0));
        return tracker;
    }

    // One box; the reading, the rows and the stored rows as they were; the
    // keys in the refused cell.
    void expectRefusedOnce(trackers::frmMedCheck& tracker) {
        EXPECT_EQ(boxes, std::vector<std::string>{kValueMessage});
        EXPECT_EQ(stored(kBloodPressure), "07:00:00 120.0/80.0/60.0");
        EXPECT_EQ(tracker.SSDBGrid1.rowCount(), 2);
        EXPECT_EQ(tracker.SSDBGrid1.row(), 1);
        EXPECT_EQ(tracker.SSDBGrid1.column(tracker.SSDBGrid1.col()).caption, "Systolic");
        expectKeysOn(tracker, "grid");
    }
};

// The commands that change the grid's rows take the editor first, as
// leaving the row does: the refused value stops them.
TEST_F(MedicalRefusedValueTest, TheGridsMenuCommandsTakeTheEditorFirst) {
    for (const char* command :
         {"mnuAddNewMedicalData", "mnuDeleteMedicalData", "mnuDeleteMedicalStatistic"}) {
        SCOPED_TRACE(command);
        auto& tracker = refusedValueTyped();
        triggerMenu(command);
        expectRefusedOnce(tracker);
        tracker.unload();
        QApplication::processEvents();
        boxes.clear();
        db::Database::open(data.dataFolder / medicalFile(ann))
            .execute("DELETE FROM \"Blood Pressure\"");
    }
}

// A switch the grid refuses stops, and the chooser closes as its Cancel
// does: the main window has the keys again, in the refused cell.
TEST_F(MedicalRefusedValueTest, ARefusedProfileSwitchClosesTheChooser) {
    auto& tracker = refusedValueTyped();
    triggerMenu("mnuOpen");
    auto& chooser = ui::forms().get<shell::frmGetProfile>();
    for (int i = 0; i < chooser.cboNames.listCount(); ++i) {
        if (chooser.cboNames.itemData(i) == dana) {
            chooser.cboNames.setListIndex(i);
        }
    }
    ASSERT_TRUE(qt::testing::focusOn(frontEnd.renderer().controlWidget(chooser.cmdLoad)));
    qt::testing::typeKeys(" ");
    QApplication::processEvents();

    EXPECT_EQ(shell::gUserID, ann);
    EXPECT_FALSE(ui::forms().isLoaded("frmGetProfile"));
    expectRefusedOnce(tracker);
    EXPECT_EQ(QApplication::activeWindow(), frontEnd.renderer().formWindow(*ui::forms().mdiMain()));
}

}  // namespace
}  // namespace tavora
