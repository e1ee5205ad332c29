/*
 * Checks that ui forms and the Qt widgets shown for them stay in step in both directions. The
 * forms declared at the top are the models. Each test shows one, looks up its widget through the
 * front end's renderer, then changes one side and reads the other. Calls that block until the user
 * answers, such as a modal show or a pop-up menu, get their answer from a zero-delay timer queued
 * beforehand, or from a dialog observer. Positions and sizes on the model side are in twips and on
 * the widget side in pixels, 15 twips to a pixel.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>
#include <cctype>

#include "keyboard_support.h"
#include "platform/qt/front_end.h"
#include "platform/ui/chart.h"
#include "platform/ui/list_view.h"
#include "platform/ui/ui.h"
#include "qt_test_support.h"

namespace tavora::qt {
namespace {

// A form with one control of many kinds, for the renderer to show.
class frmGallery : public ui::Form {
  public:
    // The control members declared below are initialised before this body runs, so every reference
    // is ready to use here. The handlers only count or note events, which lets a test tell one
    // event from two.
    frmGallery() : Form("frmGallery", ui::FormKind::MdiChild) {
        setCaption("Gallery");
        // 7200 by 5400 twips is 480 by 360 pixels.
        move(0, 0, 7200, 5400);
        lblTitle.move(120, 120, 3000, 255);
        lblTitle.setCaption("Controls");
        cboMeal.move(120, 480, 2000, 315);
        for (const char* meal : {"Breakfast", "Lunch", "Dinner"}) {
            cboMeal.addItem(meal);
        }
        cboMeal.setStyle(ui::ComboStyle::DropDownList);
        cboMeal.onClick = [this] { ++mealClicks; };
        cboFood.move(2760, 2000, 2000, 315);
        // The key arrives by reference, so what is written back is what the box receives: a typed
        // p becomes P.
        cboFood.onKeyPress = [](int& key) { key = std::toupper(key); };
        cboFood.onDropDown = [this] { ++foodDropDowns; };
        sldLevel.move(120, 960, 2400, 420);
        sldLevel.setMax(10);
        sldLevel.onChange = [this] { ++levelChanges; };
        prgDone.move(120, 1500, 2400, 255);
        prgDone.setValue(40);
        dtpDay.move(120, 1860, 1800, 315);
        dtpDay.setDate(basic::Date::fromYmd(2003, 1, 1));
        tabPages.move(2760, 120, 4000, 375);
        tabPages.addTab("Day");
        tabPages.addTab("Week");
        lvwFoods.move(2760, 600, 4000, 1300);
        lvwFoods.setView(ui::ListViewMode::Report);
        lvwFoods.addColumn("Food", 2000);
        lvwFoods.addColumn("Calories", 1200, ui::Alignment::Right);
        // addItem returns the row that setSubItem then fills. Column 0 holds the item's own text,
        // so index 1 is the Calories column.
        lvwFoods.setSubItem(lvwFoods.addItem("Apple"), 1, "95");
        lvwFoods.setSubItem(lvwFoods.addItem("Bread"), 1, "80");
        barTools.move(5000, 2000, 1455, 3000);
        // The entries below go into this group by its index, 0, and a click on one reports that
        // same group number.
        barTools.addGroup("");
        for (const char* tool : {"Profiles", "Exercise", "Intake"}) {
            barTools.addItem(0, tool, -1);
        }
        barTools.onItemClick = [this](int group, int item) { clickedTool = {group, item}; };
        tabPages.onClick = [this] { ++tabClicks; };
        picBars.move(120, 2400, 3000, 1500);
        picBars.setBackColor(ui::rgb(255, 255, 255));
        // The test draws on this canvas from outside a Paint handler and expects the drawing to
        // stay, unlike the picture box of frmChart below.
        picBars.setAutoRedraw(true);
        chtWeight.move(3300, 2400, 3600, 2400);
        auto& chart = chtWeight.chart();
        chart.setPointCount(5);
        for (int p = 0; p < 5; ++p) {  // sets and points count from 1
            // Gives one falling line: 150, 148, 146, 144, 142 for points 1 to 5. The loop's range
            // has to match the point count set above.
            chart.setValue(1, p + 1, 150 - p * 2);
        }
        chart.setGraphTitle("Weight");
    }

    ui::Label& lblTitle = add<ui::Label>("lblTitle");
    ui::ComboBox& cboMeal = add<ui::ComboBox>("cboMeal");
    ui::ComboBox& cboFood = add<ui::ComboBox>("cboFood");
    ui::Slider& sldLevel = add<ui::Slider>("sldLevel");
    ui::ProgressBar& prgDone = add<ui::ProgressBar>("prgDone");
    ui::DatePicker& dtpDay = add<ui::DatePicker>("dtpDay");
    ui::TabStrip& tabPages = add<ui::TabStrip>("tabPages");
    ui::ListView& lvwFoods = add<ui::ListView>("lvwFoods");
    ui::PictureBox& picBars = add<ui::PictureBox>("picBars");
    ui::SideBar& barTools = add<ui::SideBar>("barTools");
    // No real group or item has index -1, so this value means that nothing has been clicked yet.
    std::pair<int, int> clickedTool{-1, -1};
    int tabClicks = 0;
    ui::Chart& chtWeight = add<ui::Chart>("chtWeight");
    int mealClicks = 0;
    int levelChanges = 0;
    int foodDropDowns = 0;
};

class frmMain : public ui::Form {
  public:
    frmMain() : Form("frmMain", ui::FormKind::MdiMain) {
        setCaption("Tavora");
        move(0, 0, 12000, 9000);
    }
    // The two items below are added through mnuFile, and members are initialised in the order they
    // are declared, so mnuFile has to stay first.
    ui::MenuItem& mnuFile = addMenu("mnuFile", "&File");
    ui::MenuItem& mnuPrint = mnuFile.add("mnuPrint", "&Print");
    ui::MenuItem& mnuBars = mnuFile.add("mnuBars", "&Bars");
};

// A one-button dialog whose OK hides it, which is what ends a modal show. Other tests use it as a
// plain form to add a text box to, or give the button another handler.
class frmAsk : public ui::Form {
  public:
    frmAsk() : Form("frmAsk", ui::FormKind::Dialog) {
        setCaption("Ask");
        cmdOK.setCaption("OK");
        cmdOK.move(120, 120, 1200, 375);
        cmdOK.onClick = [this] { hide(); };
    }
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
};

// GoogleTest builds a new fixture object for each test, so each one starts with its own front end.
class RendererTest : public testing::FrontEndTest {};

TEST_F(RendererTest, ChildWindowSitsInTheMainWindowAndFollowsTheModel) {
    auto& main = ui::forms().get<frmMain>();
    main.show();
    auto& gallery = ui::forms().get<frmGallery>();
    gallery.show();

    // The cast gives null unless the form's window really is an MDI child, so the assertion below
    // checks the window's kind as well as its existence.
    auto* sub = qobject_cast<QMdiSubWindow*>(frontEnd.renderer().formWindow(gallery));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), frontEnd.renderer().mdiArea());
    EXPECT_EQ(sub->windowTitle(), "Gallery");

    // Code changes reach the widgets at once.
    gallery.lblTitle.setCaption("Today's controls");
    EXPECT_EQ(widgetOf<QLabel>(gallery.lblTitle)->text(), "Today's controls");
    gallery.lblTitle.setVisible(false);
    // isHidden reports the widget's own state, while isVisible would also be false if just a
    // parent were hidden.
    EXPECT_TRUE(widgetOf<QLabel>(gallery.lblTitle)->isHidden());
    gallery.cboMeal.setListIndex(2);
    EXPECT_EQ(widgetOf<QComboBox>(gallery.cboMeal)->currentText(), "Dinner");
    gallery.sldLevel.setValue(7);
    EXPECT_EQ(widgetOf<QSlider>(gallery.sldLevel)->value(), 7);
    // The widget counts in tenths of the model's unit, so the 40 set in the constructor shows as
    // 400.
    EXPECT_EQ(widgetOf<QProgressBar>(gallery.prgDone)->value(), 400);
    EXPECT_EQ(widgetOf<QDateTimeEdit>(gallery.dtpDay)->date(), QDate(2003, 1, 1));
    EXPECT_EQ(widgetOf<QTabBar>(gallery.tabPages)->count(), 2);
    auto* foods = widgetOf<QTreeWidget>(gallery.lvwFoods);
    ASSERT_EQ(foods->topLevelItemCount(), 2);
    EXPECT_EQ(foods->topLevelItem(1)->text(1), "80");
    gallery.move(300, 300, 7200, 5400);
    EXPECT_EQ(sub->pos(), QPoint(20, 20)) << "300 twips are 20 pixels at 15 twips a pixel";
    // The counts are taken after the model changes above, so the checks below hold whether or not
    // those changes raised events of their own.
    const int clicksBefore = gallery.mealClicks;
    const int changesBefore = gallery.levelChanges;

    // User input reaches the model, each event once.
    auto* combo = widgetOf<QComboBox>(gallery.cboMeal);
    // Sends the signal Qt gives when a user picks an entry. The model stood at index 2, so
    // reaching 0 shows that the signal was handled.
    combo->activated(0);
    EXPECT_EQ(gallery.cboMeal.listIndex(), 0);
    EXPECT_EQ(gallery.mealClicks, clicksBefore + 1);
    auto* slider = widgetOf<QSlider>(gallery.sldLevel);
    slider->setValue(3);
    EXPECT_EQ(gallery.sldLevel.value(), 3);
    // Exactly one more: a change that went from widget to model and back to the widget must not
    // raise a second event.
    EXPECT_EQ(gallery.levelChanges, changesBefore + 1);
    auto* food = widgetOf<QComboBox>(gallery.cboFood);
    ASSERT_NE(food->lineEdit(), nullptr);
    testing::typeKeys("pear", food->lineEdit());
    EXPECT_EQ(gallery.cboFood.text(), "PEAR") << "typed keys pass the form's KeyPress";
    EXPECT_EQ(food->currentText(), "PEAR");
    food->showPopup();
    EXPECT_EQ(gallery.foodDropDowns, 1);
    EXPECT_TRUE(gallery.cboFood.droppedDown());
    food->hidePopup();
    EXPECT_FALSE(gallery.cboFood.droppedDown());
    widgetOf<QTabBar>(gallery.tabPages)->setCurrentIndex(1);
    EXPECT_EQ(gallery.tabPages.selectedIndex(), 1);
    EXPECT_EQ(gallery.tabClicks, 1);
    auto* tools = widgetOf<QToolBox>(gallery.barTools);
    ASSERT_EQ(tools->count(), 1);
    // The page of a group is itself the list of its entries, so the cast needs no search among
    // children.
    auto* items = qobject_cast<QListWidget*>(tools->widget(0));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->count(), 3);
    EXPECT_EQ(items->item(2)->text(), "Intake");
    QApplication::processEvents();
    // An item view takes mouse events on its viewport, and visualItemRect is in viewport
    // coordinates. The events processed just before let the layout settle, so the centre of the
    // third entry is where the click lands.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                      items->visualItemRect(items->item(2)).center());
    EXPECT_EQ(gallery.clickedTool, std::make_pair(0, 2));
    EXPECT_TRUE(items->selectedItems().isEmpty())
        << "an entry is a command: it stays unmarked once the screen it opened is replaced";
    // A leap day, so the conversion between the two date types is tried on a date that exists only
    // in some years.
    widgetOf<QDateTimeEdit>(gallery.dtpDay)->setDate(QDate(2004, 2, 29));
    EXPECT_EQ(gallery.dtpDay.date(), basic::Date::fromYmd(2004, 2, 29));

    // A drawing on the picture box shows in its widget.
    auto& canvas = gallery.picBars.canvas();
    // The box is 1500 by 750 twips, or 100 by 50 pixels, on a picture of 200 by 100 pixels. Pixel
    // (10, 10) therefore lies inside it, and (150, 80) lies outside and keeps the white
    // background.
    canvas.filledBox(0, 0, 1500, 750, draw::rgb(200, 0, 0));
    gallery.picBars.refresh();
    QApplication::processEvents();
    const QImage bars = widgetOf<QWidget>(gallery.picBars)->grab().toImage();
    EXPECT_EQ(bars.pixelColor(10, 10), QColor(200, 0, 0));
    EXPECT_EQ(bars.pixelColor(150, 80), QColor(Qt::white));

    gallery.setWindowState(ui::WindowState::Maximized);
    EXPECT_TRUE(sub->isMaximized());
    gallery.setWindowState(ui::WindowState::Normal);

    auto* window = frontEnd.renderer().formWindow(main);
    window->resize(900, 680);
    QApplication::processEvents();
    // The requested 900 pixels leave out the frame. Without one the model would read 13500 twips,
    // and any frame adds 15 for each pixel of its width.
    EXPECT_EQ(main.width(), window->frameGeometry().width() * 15)
        << "a user resize reaches the model in twips, frame included";
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(testing::hasInk(shot));
    shot.save(
        QString::fromStdString((testing::screenshotFolder() / "control_gallery.png").string()));
}

TEST_F(RendererTest, ActiveChildWindowFollowsTheUserAndTheModel) {
    ui::forms().get<frmMain>().show();
    auto& first = ui::forms().get<frmGallery>();
    first.show();
    // The test needs two windows of the same class, so the second form comes from create instead
    // of get.
    auto& second = ui::forms().create<frmGallery>();
    second.show();
    auto* area = frontEnd.renderer().mdiArea();
    auto* firstWindow = qobject_cast<QMdiSubWindow*>(frontEnd.renderer().formWindow(first));
    auto* secondWindow = qobject_cast<QMdiSubWindow*>(frontEnd.renderer().formWindow(second));
    ASSERT_TRUE(area && firstWindow && secondWindow);

    area->setActiveSubWindow(firstWindow);
    // The form hears of it once Qt has brought the window to the front.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui::forms().active() == &first; }));
    // The opposite direction: the model asks for the focus, and both sides must agree at once,
    // with no events processed in between.
    second.setFocus();
    EXPECT_EQ(area->activeSubWindow(), secondWindow);
    EXPECT_EQ(ui::forms().active(), &second);
}

TEST_F(RendererTest, MenusFollowTheModelAndPopUpOnRequest) {
    auto& main = ui::forms().get<frmMain>();
    main.show();
    auto* window = qobject_cast<QMainWindow*>(frontEnd.renderer().formWindow(main));
    ASSERT_NE(window, nullptr);
    // value(0) gives null for an empty menu bar where indexing would be out of range, so the
    // assertion below can report it.
    auto* file = window->menuBar()->actions().value(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text(), "&File");
    // The actions follow the order in which the items were added: Print is 0 and Bars is 1.
    auto actions = file->menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    main.mnuBars.setChecked(true);
    main.mnuPrint.setEnabled(false);
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_FALSE(actions[0]->isEnabled());

    int barsClicks = 0;
    main.mnuBars.onClick = [&] { ++barsClicks; };
    actions[1]->trigger();
    EXPECT_EQ(barsClicks, 1);

    // A pop-up shows the items and the one chosen runs.
    QTimer::singleShot(0, [] {
        // This runs inside the pop-up's own event loop, while popupMenu below has not yet
        // returned.
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->actions().size(), 2);
        EXPECT_FALSE(popup->actions()[0]->isEnabled());
        // Return runs the highlighted action, so Bars has to be made active first.
        popup->setActiveAction(popup->actions()[1]);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    // Blocks until the menu closes, which is why the timer that answers it is queued first.
    main.popupMenu(main.mnuFile, ui::Point{600, 600});
    // One click came from trigger above and one from the pop-up.
    EXPECT_EQ(barsClicks, 2);
}

TEST_F(RendererTest, ModalShowWaitsUntilTheFormIsHidden) {
    auto& ask = ui::forms().get<frmAsk>();
    bool clicked = false;
    // Queued before the modal show, because nothing after that call runs until the form is hidden.
    // The timer fires in the event loop that the show runs.
    QTimer::singleShot(0, [&] {
        auto* ok = qobject_cast<QPushButton*>(frontEnd.renderer().controlWidget(ask.cmdOK));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(frontEnd.renderer().formWindow(ask)->isVisible());
        QTest::mouseClick(ok, Qt::LeftButton);
        clicked = true;
    });
    ask.show(ui::ShowMode::Modal);
    EXPECT_TRUE(clicked) << "show returned only after the click hid the form";
    EXPECT_FALSE(frontEnd.renderer().formWindow(ask)->isVisible());
}

TEST_F(RendererTest, DoEventsLetsACancelButtonStopALongLoop) {
    auto& ask = ui::forms().get<frmAsk>();
    bool cancelled = false;
    // Replaces the handler that hides the form, so the click does nothing but raise the flag.
    ask.cmdOK.onClick = [&] { cancelled = true; };
    ask.show();
    // The click waits in the queue until the loop lets the window have it.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(frontEnd.renderer().controlWidget(ask.cmdOK), Qt::LeftButton);
    });
    // The shape of the report loops: work, yield to the window, check the flag.
    for (int step = 0; step < 100000 && !cancelled; ++step) {
        QTest::qSleep(1);
        // The only place in the loop where events run: both the timer and the click it makes are
        // handled inside this call.
        ui::host().doEvents();
    }
    EXPECT_TRUE(cancelled);
}

// A picture box without AutoRedraw: its Paint draws whenever it is shown.
class frmChart : public ui::Form {
  public:
    frmChart() : Form("frmChart", ui::FormKind::TopLevel) {
        move(0, 0, 3000, 2000);
        picPlot.move(0, 0, 1500, 1500);
        picPlot.setAutoRedraw(false);
        picPlot.onPaint = [this] {
            ++paints;
            picPlot.cls();
            // 750 twips is 50 pixels in a picture of 100 by 100, so pixel (10, 10) is green and
            // (80, 80) is not.
            picPlot.canvas().filledBox(0, 0, 750, 750, draw::rgb(0, 128, 0));
        };
    }
    ui::PictureBox& picPlot = add<ui::PictureBox>("picPlot");
    int paints = 0;
};

TEST_F(RendererTest, PictureBoxWithoutAutoRedrawIsPaintedByItsScreen) {
    auto& plot = ui::forms().get<frmChart>();
    plot.show();
    // grab renders the widget, which makes it paint, so the picture holds what the handler drew.
    const QImage image = frontEnd.renderer().controlWidget(plot.picPlot)->grab().toImage();
    // At least one, because Qt decides how often a widget is painted.
    EXPECT_GE(plot.paints, 1);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 128, 0));
    EXPECT_NE(image.pixelColor(80, 80), QColor(0, 128, 0));
    QApplication::processEvents();  // the window's first exposure paints too
    // If drawing inside Paint asked for another Paint, the count would keep rising in the two
    // rounds of events below.
    const int settled = plot.paints;
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(plot.paints, settled) << "a Paint's own drawing does not ask for another Paint";
}

TEST_F(RendererTest, InputBoxAndClipboardGoThroughQt) {
    // The observer answers each input box while inputBox is still waiting. It tells the two calls
    // apart by their default text: "Plan 1" is replaced and accepted, and anything else is
    // cancelled.
    frontEnd.host().setDialogObserver([](QDialog& dialog) {
        auto* input = qobject_cast<QInputDialog*>(&dialog);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->labelText(), "Name of the meal plan:");
        if (input->textValue() == "Plan 1") {
            input->setTextValue("Weekdays");
            input->accept();
        } else {
            input->reject();
        }
    });
    EXPECT_EQ(ui::inputBox("Name of the meal plan:", "New Plan", "Plan 1"), "Weekdays");
    // A cancelled box gives no value at all, which differs from an empty answer.
    EXPECT_EQ(ui::inputBox("Name of the meal plan:", "New Plan", "other"), std::nullopt);

    // The accented letter takes more than one byte in UTF-8, so the round trip also tests the
    // conversion to and from Qt's strings.
    ui::host().setClipboardText("café 12");
    EXPECT_EQ(ui::host().clipboardText(), "café 12");
}

TEST_F(RendererTest, SoundWithoutAFileOrDevicePlaysNothingAndFailsNothing) {
    EXPECT_NO_THROW(ui::host().playSound("/nonexistent/Sound/48.wav"));
    const auto chime = std::filesystem::path(TAVORA_BINARY_DIR) / "bin/Sound/48.wav";
    // The sound file is tried only where the build folder has it, so the test also runs without
    // it.
    if (std::filesystem::exists(chime)) {
        EXPECT_NO_THROW(ui::host().playSound(chime.string()));
    }
}

TEST_F(RendererTest, MultiLineBoxKeepsItsAlignmentAndScrollBars) {
    frmAsk form;
    // The box is added and set up before the form is shown, so the first checks cover how the
    // widget is created. The later ones cover changes to a widget already on the screen.
    auto& txtNote = form.add<ui::TextBox>("txtNote");
    txtNote.setMultiLine(true);
    txtNote.setAlignment(ui::Alignment::Center);
    txtNote.move(120, 600, 2400, 600);
    txtNote.setText("Printing in progress\r\n %Complete\r\n");
    form.show();
    auto* note = widgetOf<QPlainTextEdit>(txtNote);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(note->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "none asked for";
    EXPECT_EQ(note->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(note->lineWrapMode(), QPlainTextEdit::WidgetWidth) << "words wrap instead";

    txtNote.setScrollBars(ui::ScrollBars::Both);
    txtNote.setAlignment(ui::Alignment::Right);
    EXPECT_EQ(note->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(note->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // With a horizontal scroll bar to reach long lines, wrapping is turned off.
    EXPECT_EQ(note->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(note->document()->defaultTextOption().alignment(), Qt::AlignRight);
    // The form is a local object, so it is unloaded here, while the front end is still running.
    form.unload();
}

TEST_F(RendererTest, RichTextBoxTakesTypingUnlessLocked) {
    frmAsk form;
    auto& rtbNotes = form.add<ui::RichTextBox>("rtbNotes");
    rtbNotes.move(120, 600, 2400, 600);
    int changes = 0;
    rtbNotes.onChange = [&changes] { ++changes; };
    form.show();
    auto* notes = widgetOf<QTextEdit>(rtbNotes);
    ASSERT_NE(notes, nullptr);
    const struct {
        bool locked;
        std::string text;  // the model's text after typing "Ran 5k"
    } cases[] = {{false, "Ran 5k"}, {true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locked ? "locked" : "unlocked");
        // Each case starts from an empty box, so text typed in the unlocked case cannot pass for
        // text typed in the locked one.
        rtbNotes.setText("");
        rtbNotes.setLocked(c.locked);
        EXPECT_EQ(notes->isReadOnly(), c.locked);
        // Taken after the text is cleared, so a change raised by the clearing is not counted as
        // typing.
        const int before = changes;
        notes->setFocus();
        testing::typeKeys("Ran 5k", notes);
        EXPECT_EQ(rtbNotes.text(), c.text);
        // Asks only whether anything changed, since typing six characters may raise several
        // changes. A locked box must raise none.
        EXPECT_EQ(changes > before, !c.locked);
    }
    form.unload();
}

}  // namespace
}  // namespace tavora::qt
