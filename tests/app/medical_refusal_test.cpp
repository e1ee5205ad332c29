// The medical grid's refusals by real clicks, wheel turns and keys, in the
// whole program on the Qt front end: a value the cell refuses, a value it
// takes, an empty value cell and a new reading without a value, each against
// every control a person can click, turn the wheel over or reach from the
// grid, the grid's own scroll bar and the side bar's tiles; the menu
// commands that change the rows; a profile switch the grid refuses.
#include <QComboBox>
#include <QEventLoop>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>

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

// Notes the widget with the keys as a release reaches `watched` (only to
// compare: a cell's editor goes once its text is handed over).
class KeysAtRelease : public QObject {
  public:
    explicit KeysAtRelease(QWidget& watched) : watched_(watched) {
        watched_.installEventFilter(this);
    }
    ~KeysAtRelease() override { watched_.removeEventFilter(this); }
    KeysAtRelease(const KeysAtRelease&) = delete;
    KeysAtRelease& operator=(const KeysAtRelease&) = delete;

    const QWidget* widget = nullptr;
    bool scrollArea = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &watched_ && event->type() == QEvent::MouseButtonRelease) {
            widget = QApplication::focusWidget();
            scrollArea = qobject_cast<const QScrollArea*>(widget) != nullptr;
        }
        return false;
    }

  private:
    QWidget& watched_;
};

// The side bar's list of tiles, the one its group shows now.
QListWidget* sideBarList(qt::Renderer& renderer) {
    ui::Control* bar = ui::forms().mdiMain()->control("PVOutlookBar1");
    auto* box = qobject_cast<QToolBox*>(renderer.controlWidget(*bar));
    return box != nullptr ? qobject_cast<QListWidget*>(box->currentWidget()) : nullptr;
}

// What waits in the grid as the person clicks elsewhere.
enum class Kind {
    Refused,  // `12,5` in the editor of a new reading's Systolic cell
    Empty,    // a stored reading's empty Diastolic cell is the current one
    NoValue,  // a new reading with its time and no value, Systolic current
    Taken,    // `125` in the editor of a new reading's Systolic cell
    // `128` taken in a new reading's Systolic cell, `12,5` in the editor of
    // its Diastolic cell
    SecondRefused,
};

// The line that drops a new reading without a value, as its row reads.
constexpr const char* kNoValueLine = "(the reading's no-value line)";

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
    // One notch of the wheel over a control, the pointer on its middle.
    WheelList,
    WheelStartDate,
    WheelStopDate,
    WheelSpinner,  // the graph's scale spinner
    WheelGraph,
    WheelGrid,
    // The grid's vertical scroll bar: a press on its track above the
    // handle, a drag of the handle to the top.
    BarTrack,
    BarDrag,
    // A side bar tile clicked.
    ExerciseTile,
    MealPlanTile,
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
    // The wheel chose another statistic; it moved the Start or Stop Date.
    bool choiceChanges = false;
    bool dateMoves = false;
    // The cell's editor stays open with its text and the keys.
    bool keepsEditor = false;
    // The reading stored by the input, after those there were ("" none).
    const char* stores = "";
    // The refused cell, where the keys come back.
    const char* cell = "Systolic";
    // Keys typed afterwards, and the reading they store ("" none).
    const char* thenKeys = "";
    const char* storesThen = "";
    // The screen closes, and the window that opens instead ("" none).
    bool closes = false;
    const char* opens = "";
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class MedicalRefusalTest : public MedicalKeysFixture,
                           public ::testing::WithParamInterface<RefusalCase> {
  protected:
    // `count` stored readings of 10 March, a minute apart from 7:00 AM; a
    // diastolic value of nullopt stores them without one.
    void storeReadings(std::optional<double> diastolic, int count) {
        auto db = db::Database::open(data.dataFolder / medicalFile(ann));
        for (int i = 0; i < count; ++i) {
            char time[20];
            std::snprintf(time, sizeof time, "07:%02d:00", i % 60);
            db.execute(
                "INSERT INTO \"Blood Pressure\" (\"Date\", \"Time\", Systolic, Diastolic, "
                "\"Pulse Rate\") VALUES ('2026-03-10', ?, 120, ?, 60)",
                {std::string(time),
                 diastolic ? basic::Variant(*diastolic) : basic::Variant::null()});
        }
    }

    QPoint cellCentre(trackers::frmMedCheck& tracker, int row, const char* column) {
        auto* view = table(tracker);
        const int c = tracker.SSDBGrid1.columnNamed(column);
        return view->visualRect(view->model()->index(row, c)).center();
    }

    static bool currentCellInView(const QTableView& table) {
        const QRect cell = table.visualRect(table.currentIndex());
        return cell.isValid() && table.viewport()->rect().contains(cell);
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
        // The press goes to the widget under the pointer, as the window
        // system sends it: a date box's text, not the box.
        const auto click = [this](const ui::Control& control) {
            QWidget* widget = frontEnd.renderer().controlWidget(control);
            const QPoint middle = widget->rect().center();
            QWidget* under = widget->childAt(middle);
            if (under == nullptr) {
                under = widget;
            }
            pressAndRelease(under, Qt::LeftButton, under->mapFrom(widget, middle));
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
            case Target::WheelList:
                wheelOver(frontEnd.renderer().controlWidget(tracker.Combo1));
                break;
            case Target::WheelStartDate:
                wheelOver(frontEnd.renderer().controlWidget(tracker.ssdStartDate));
                break;
            case Target::WheelStopDate:
                wheelOver(frontEnd.renderer().controlWidget(tracker.ssdStopDate));
                break;
            case Target::WheelSpinner:
                wheelOver(frontEnd.renderer().controlWidget(tracker.spnMax));
                break;
            case Target::WheelGraph:
                wheelOver(frontEnd.renderer().controlWidget(tracker.Graph1));
                break;
            case Target::WheelGrid:
                wheelOver(table(tracker)->viewport());
                break;
            case Target::BarTrack:
            case Target::BarDrag:
                pressScrollBar(*table(tracker)->verticalScrollBar(), target == Target::BarDrag);
                break;
            case Target::ExerciseTile:
                clickTile("Exercise");
                break;
            case Target::MealPlanTile:
                clickTile("Meal Plan");
                break;
        }
    }

    // One notch of the wheel towards the person, the pointer on the
    // widget's middle.
    static void wheelOver(QWidget* widget) {
        QWidget* window = widget->window();
        qt::testing::wheelNotch(window, widget->mapTo(window, widget->rect().center()), -120);
    }

    // A press on the bar's track above its handle, or the handle dragged to
    // the top and let go there.
    static void pressScrollBar(QScrollBar& bar, bool drag) {
        const auto part = [&bar](QStyle::SubControl control) {
            return qt::testing::scrollBarPart(bar, control);
        };
        const QRect handle = part(QStyle::SC_ScrollBarSlider);
        if (!drag) {
            QTest::mouseClick(&bar, Qt::LeftButton, {}, part(QStyle::SC_ScrollBarSubPage).center());
            return;
        }
        const QPoint grip = handle.center();
        const QPoint top(grip.x(),
                         grip.y() - (handle.top() - part(QStyle::SC_ScrollBarGroove).top()));
        QTest::mousePress(&bar, Qt::LeftButton, {}, grip);
        QApplication::processEvents();
        QTest::mouseMove(&bar, (grip + top) / 2);
        QTest::mouseMove(&bar, top);
        QApplication::processEvents();
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, top);
    }

    // A tile of the side bar clicked, the widget with the keys noted as
    // the release comes, right after the press.  A person's click comes
    // from the event loop, so that what its command deletes later waits for
    // the loop, not for a box's.
    void clickTile(const char* caption) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            pressTile(caption);
            loop.quit();
        });
        loop.exec();
    }
    void pressTile(const char* caption) {
        QListWidget* list = sideBarList(frontEnd.renderer());
        ASSERT_NE(list, nullptr);
        const auto items = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        KeysAtRelease keys(*list->viewport());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
        keysAfterPress = keys.widget;
        keysInScrollArea = keys.scrollArea;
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
    const QWidget* keysAfterPress = nullptr;
    bool keysInScrollArea = false;
};

bool isBar(Target target) {
    return target == Target::BarTrack || target == Target::BarDrag;
}

const char* typedText(Kind kind) {
    return kind == Kind::Taken ? "125" : kind == Kind::Empty || kind == Kind::NoValue ? "" : "12,5";
}

TEST_P(MedicalRefusalTest, OneBoxAndTheKeysWhereTheRefusalLeavesThem) {
    const RefusalCase& c = GetParam();
    // Thirty readings show the grid's scroll bar.
    storeReadings(c.kind == Kind::Empty ? std::nullopt : std::optional<double>(80),
                  isBar(c.target) ? 30 : 1);
    auto& tracker = openTracker(kBloodPressure);
    auto& grid = tracker.SSDBGrid1;
    if (c.kind == Kind::Empty) {
        grid.setRow(0);
        grid.setCol(grid.columnNamed("Diastolic"));
        ASSERT_TRUE(qt::testing::focusOn(table(tracker)));
    } else {
        startReading(tracker);
    }
    if (c.kind == Kind::SecondRefused) {
        qt::testing::typeKeys("128{Tab}");
    }
    const std::string typed = typedText(c.kind);
    if (!typed.empty()) {
        qt::testing::typeKeys(typed);
        ASSERT_NE(openEditor(tracker), nullptr) << "the value stands in the cell's editor";
    }
    const int newRow = grid.rowCount() - 1;
    const std::string noValueLine =
        "The reading of " + grid.cellText(newRow, grid.columnNamed("Date")) + " " +
        grid.cellText(newRow, grid.columnNamed("Time")) + " had no value and was not stored.";
    auto* list = widgetOf<QComboBox>(tracker.Combo1);
    QScrollBar* bar = table(tracker)->verticalScrollBar();
    const int statistic = tracker.Combo1.listIndex();
    const std::string high = tracker.txtRefHigh.text();
    const double scale = tracker.Graph1.chart().yAxisMax();
    const auto dates = [&tracker] {
        return std::pair{tracker.ssdStartDate.value(), tracker.ssdStopDate.value()};
    };
    const auto datesBefore = dates();
    const int barBefore = bar->value();
    const std::string before = stored(kBloodPressure);
    const auto storedAfter = [&before](const char* added) {
        return *added == 0 ? before : before + "; " + added;
    };
    std::vector<std::string> expectedBoxes;
    for (const auto& box : c.boxes) {
        expectedBoxes.push_back(box == kNoValueLine ? noValueLine : box);
    }

    act(c.target, tracker);
    settle(expectedBoxes.size());

    EXPECT_EQ(boxes, expectedBoxes);
    EXPECT_EQ(menus.shown, c.menus);
    EXPECT_EQ(windows.opened, std::vector<std::string>{}) << "no Time dialog";
    EXPECT_EQ(stored(kBloodPressure), storedAfter(c.stores));
    if (c.target == Target::ExerciseTile || c.target == Target::MealPlanTile) {
        EXPECT_NE(keysAfterPress, nullptr);
        EXPECT_NE(keysAfterPress, sideBarList(frontEnd.renderer()))
            << "the tile's press took the keys";
        EXPECT_FALSE(keysInScrollArea) << "the press took the keys to the side bar's scroll area";
        for (const char* tool : {"frmExerciseTrackerNavigator", "frmFood"}) {
            EXPECT_EQ(ui::forms().isLoaded(tool), std::string(c.opens) == tool) << tool;
        }
        EXPECT_EQ(ui::forms().isLoaded("frmMedCheck"), !c.closes);
        if (!ui::forms().isLoaded("frmMedCheck")) {
            return;
        }
    }
    const bool opensList = c.effect && c.target == Target::StatisticList;
    EXPECT_EQ(list->view()->isVisible(), opensList) << "the statistic list's drop-down";
    list->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(tracker.Combo1.listIndex() != statistic, c.choiceChanges) << "the statistic";
    EXPECT_EQ(dates() != datesBefore, c.dateMoves) << "the Start or Stop Date";
    // Another statistic has limits and a scale of its own.
    if (!c.choiceChanges) {
        EXPECT_EQ(tracker.txtRefHigh.text() != high, c.effect && c.target == Target::Spinner)
            << "the spinner's step";
        EXPECT_EQ(tracker.Graph1.chart().yAxisMax(), scale) << "the graph's scale";
    }
    if (c.rows >= 0) {
        EXPECT_EQ(grid.rowCount(), c.rows);
        EXPECT_EQ(grid.row(), c.row);
    }
    if (c.menus == 0) {
        expectKeysOn(tracker, c.keysOn);
    } else {
        // Closing a pop-up on the offscreen platform gives the keys to no
        // widget: the form's own control with them is what stays.
        EXPECT_EQ(tracker.activeControl(), &grid);
    }
    const bool refused = c.kind == Kind::Refused || c.kind == Kind::SecondRefused;
    if (refused && c.menus == 0 && !c.keepsEditor) {
        EXPECT_EQ(openEditor(tracker), nullptr) << "the refused text went with its editor";
        EXPECT_EQ(grid.column(grid.col()).caption, c.cell);
        EXPECT_EQ(grid.cellText(grid.row(), grid.col()), "");
    }
    if (refused && c.menus > 0) {
        EXPECT_EQ(editorText(tracker), "12,5") << "a menu keeps the editor";
    }
    if (c.keepsEditor) {
        EXPECT_NE(openEditor(tracker), nullptr) << "the editor keeps the keys";
        EXPECT_EQ(editorText(tracker), typed);
    }
    if (c.target == Target::BarTrack) {
        EXPECT_EQ(bar->value(), std::max(bar->minimum(), barBefore - bar->pageStep()))
            << "a page up";
    }
    if (c.target == Target::BarDrag) {
        EXPECT_EQ(bar->value(), bar->minimum()) << "the handle let go at the top";
    }
    if (*c.thenKeys != 0) {
        qt::testing::typeKeys(c.thenKeys);
        QApplication::processEvents();
        EXPECT_TRUE(currentCellInView(*table(tracker))) << "the typed cell came into view";
        EXPECT_EQ(stored(kBloodPressure), storedAfter(c.storesThen));
        if (*c.storesThen == 0) {
            EXPECT_EQ(editorText(tracker), typed + c.thenKeys);
        }
    }
    if (c.target == Target::AddReading && c.kind == Kind::Empty) {
        EXPECT_EQ(grid.column(grid.col()).caption, "Time") << "the new reading's Time cell";
    }
}

constexpr Target kEveryTarget[] = {
    Target::StatisticList,  Target::StartDate,     Target::StopDate,     Target::Spinner,
    Target::AddReading,     Target::UpdateGraph,   Target::AnotherRow,   Target::TimeCell,
    Target::RightClick,     Target::MenuClick,     Target::MenuAlt,      Target::WheelList,
    Target::WheelStartDate, Target::WheelStopDate, Target::WheelSpinner, Target::WheelGraph,
    Target::WheelGrid,      Target::ExerciseTile,  Target::MealPlanTile};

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
        case Target::WheelList:
            return "WheelList";
        case Target::WheelStartDate:
            return "WheelStartDate";
        case Target::WheelStopDate:
            return "WheelStopDate";
        case Target::WheelSpinner:
            return "WheelSpinner";
        case Target::WheelGraph:
            return "WheelGraph";
        case Target::WheelGrid:
            return "WheelGrid";
        case Target::BarTrack:
            return "BarTrack";
        case Target::BarDrag:
            return "BarDrag";
        case Target::ExerciseTile:
            return "ExerciseTile";
        case Target::MealPlanTile:
            return "MealPlanTile";
    }
    return "";
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Refused:
            return "Refused";
        case Kind::Empty:
            return "EmptyCell";
        case Kind::NoValue:
            return "NoValue";
        case Kind::Taken:
            return "Taken";
        case Kind::SecondRefused:
            return "SecondRefused";
    }
    return "";
}

const char* controlOf(Target target) {
    switch (target) {
        case Target::StatisticList:
        case Target::WheelList:
            return "Combo1";
        case Target::StartDate:
        case Target::WheelStartDate:
            return "ssdStartDate";
        case Target::StopDate:
        case Target::WheelStopDate:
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

// The wheel over a control that takes the keys by it: the statistic list
// and the date boxes.
bool wheelTakesKeys(Target target) {
    return target == Target::WheelList || target == Target::WheelStartDate ||
           target == Target::WheelStopDate;
}

// A wheel turn over a control that takes no keys by it.
bool wheelKeepsKeys(Target target) {
    return target == Target::WheelSpinner || target == Target::WheelGraph ||
           target == Target::WheelGrid;
}

bool isTile(Target target) {
    return target == Target::ExerciseTile || target == Target::MealPlanTile;
}

// The window a tile opens.
const char* toolOf(Target target) {
    return target == Target::ExerciseTile ? "frmExerciseTrackerNavigator" : "frmFood";
}

// The new reading with `125` stored by itself.
constexpr const char* kTakenReading = "08:15:00 125.0//";

// What each kind of waiting value does against each target.
RefusalCase expected(Kind kind, Target target) {
    static std::set<std::string> names;
    const std::string name = std::string(kindName(kind)) + targetName(target);
    const char* stable = names.insert(name).first->c_str();
    const bool menu = isMenu(target);
    // A wheel turn over the grid, the graph or a spinner moves no keys and
    // is not checked: the editor stays with its text.
    const bool keepsEditor = wheelKeepsKeys(target) || isBar(target);
    const int rows = isBar(target) ? 31 : 2;
    switch (kind) {
        case Kind::Refused: {
            // One box, the keys in the refused cell, the press without effect;
            // a menu opens as always over the editor.
            RefusalCase c{stable,
                          kind,
                          target,
                          menu || keepsEditor ? std::vector<std::string>{}
                                              : std::vector<std::string>{kValueMessage},
                          "grid",
                          rows,
                          rows - 1,
                          menu ? 1 : 0};
            c.keepsEditor = keepsEditor;
            // A key typed into the editor scrolled out of view.
            c.thenKeys = isBar(target) ? "0" : "";
            return c;
        }
        case Kind::Taken: {
            // The wheel over the list stores the value and chooses another
            // statistic; the scroll bar stores nothing, the keys leaving
            // the cell do.
            RefusalCase c{stable, kind, target, {}, "grid", rows, rows - 1};
            if (target == Target::WheelList) {
                c = {stable, kind, target, {}, "Combo1", -1, -1};
                c.choiceChanges = true;
                c.stores = kTakenReading;
            }
            c.keepsEditor = keepsEditor;
            // Tab hands it to the cell; Up leaves the row, which stores it.
            c.thenKeys = isBar(target) ? "{Tab}{Up}" : "";
            c.storesThen = isBar(target) ? kTakenReading : "";
            return c;
        }
        case Kind::SecondRefused: {
            RefusalCase c{stable, kind, target, {kValueMessage}, "grid", 2, 1};
            c.cell = "Diastolic";
            return c;
        }
        case Kind::Empty: {
            // One box, the cell stored empty; Add Reading's command runs after
            // it, with the keys on the new reading; any other click leaves the
            // keys where it put them.  A tile closes the screen.
            if (menu) {
                return {stable, kind, target, {}, "grid", 1, 0, 1};
            }
            if (target == Target::AddReading) {
                return {stable, kind, target, {kValueMessage}, "grid", 2, 1};
            }
            RefusalCase c{stable, kind, target, {kValueMessage}, controlOf(target), 1, 0};
            if (wheelKeepsKeys(target)) {
                c.boxes = {};
            }
            if (isTile(target)) {
                c.boxes = {};
                c.closes = true;
                c.opens = toolOf(target);
            }
            return c;
        }
        case Kind::NoValue: {
            // Another row or its Time cell: refused, one box, the keys in its
            // row.  A right click opens the Delete pop-up over the rows picked.
            if (menu || target == Target::RightClick) {
                return {stable, kind, target, {}, "grid", 2, 1, 1};
            }
            if (target == Target::AnotherRow || target == Target::TimeCell) {
                return {stable, kind, target, {kValueMessage}, "grid", 2, 1};
            }
            // A tile drops the reading with its line and acts; the wheel over
            // the list chooses another statistic, which drops it likewise;
            // over a date box it moves the date; elsewhere it moves no keys.
            if (isTile(target)) {
                RefusalCase c{stable, kind, target, {kNoValueLine}, "grid", -1, -1};
                c.closes = true;
                c.opens = toolOf(target);
                return c;
            }
            if (wheelKeepsKeys(target)) {
                return {stable, kind, target, {}, "grid", 2, 1};
            }
            if (wheelTakesKeys(target)) {
                const bool list = target == Target::WheelList;
                RefusalCase c{
                    stable,
                    kind,
                    target,
                    list ? std::vector<std::string>{kNoValueLine} : std::vector<std::string>{},
                    controlOf(target),
                    -1,
                    -1};
                c.choiceChanges = list;
                c.dateMoves = !list;
                return c;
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
    // A value the cell takes, and a refused value after one taken in the
    // same reading, against the wheel over the list; the scroll bar under a
    // value in the editor.
    cases.push_back(expected(Kind::Taken, Target::WheelList));
    cases.push_back(expected(Kind::SecondRefused, Target::StatisticList));
    cases.push_back(expected(Kind::SecondRefused, Target::WheelList));
    for (const Kind kind : {Kind::Refused, Kind::Taken}) {
        cases.push_back(expected(kind, Target::BarTrack));
        cases.push_back(expected(kind, Target::BarDrag));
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

// With nothing held, Tab reaches the side bar's list and the arrows move in
// it: a tile's click takes no keys, Tab still does.
class SideBarKeysTest : public MedicalKeysFixture {};

TEST_F(SideBarKeysTest, TabReachesTheListAndDownMovesInIt) {
    QWidget* main = frontEnd.renderer().formWindow(*ui::forms().mdiMain());
    QListWidget* list = sideBarList(frontEnd.renderer());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // The navigator the program opens with closed: the main window's own
    // controls are left.
    if (auto* navigator = ui::forms().find("frmIntakeTrackerNavigator")) {
        ASSERT_TRUE(navigator->unload());
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main, 60000));
    for (int tab = 0; tab < 5 && QApplication::focusWidget() != list; ++tab) {
        qt::testing::typeKeys(
            "{Tab}", QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : main);
    }
    ASSERT_EQ(QApplication::focusWidget(), list) << "Tab reaches the side bar's list";
    const int row = list->currentRow();
    qt::testing::typeKeys("{Down}");
    EXPECT_NE(list->currentRow(), row);
    EXPECT_EQ(ui::forms().isLoaded("frmPersonalProfileNavigator"), false) << "no key opens a tile";
    EXPECT_EQ(ui::forms().isLoaded("frmExerciseTrackerNavigator"), false);
}

}  // namespace
}  // namespace tavora
