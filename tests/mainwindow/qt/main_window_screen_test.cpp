/*
 * Runs the program's start-up and its main-window screens on the real Qt front end and checks the
 * widgets that result, saving screenshots as it goes. The fixture holds the front end and a
 * scratch data folder: a test writes profiles and an ini file there, calls Main, which reads them,
 * and then looks up forms and asks the renderer for their widgets. Forms, screens and settings are
 * program-wide state, so the fixture resets them before and after each test. Work that has to
 * happen while Main is still running is done by event hooks installed before the call.
 */
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/later_log.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/navigator.h"
#include "mainwindow/screens.h"
#include "platform/qt/front_end.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/whats_this.h"
#include "profiles/frm_new_profile.h"
#include "profiles/screens.h"
#include "shell/bas_main.h"
#include "shell/init_splash.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"
#include "support/startup_folders.h"

namespace tavora {
namespace {

using qt::testing::hasInk;
using qt::testing::screenshotFolder;

class MainWindowScreenTest : public ::testing::Test {
  protected:
    // Each dialog the host reports is rejected at once, so a modal box cannot hold up the run. Its
    // title is kept, and tests that expect no box check that the list stayed empty.
    MainWindowScreenTest() : frontEnd(argc, argv) {
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            unexpectedDialogs.push_back(dialog.windowTitle().toStdString());
            dialog.reject();
        });
    }
    void SetUp() override {
        testsupport::resetProgramState();
        // Without a pause the tests need not wait out the splash. The test of the pause itself
        // sets its own value after this.
        mainwindow::kSplashPauseMilliseconds = 0;
        mainwindow::addScreens(shell::screens());
        programFolder = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
    }
    void TearDown() override { testsupport::resetProgramState(); }

    // Starts with a default profile signed in: the Intake Tracker Navigator opens.
    mainwindow::frmZLTMain& startSignedIn() {
        const auto id = data.addProfile("Ann", "Smith");
        // Start-up loads the profile's targets from this row: 2000 calories, weight 150, weight
        // goal 140.
        data.addProfileRow(id, "2026-01-01", 2000, 150, 120, 140, 20);
        data.writeIniForProfile(std::to_string(id));
        // The ASSERT macros return without a value, so a helper that returns a reference has to
        // use EXPECT and go on to the lookup below.
        EXPECT_EQ(shell::basMain::Main({programFolder, data.dataRoot}).outcome,
                  shell::basMain::StartupOutcome::Running);
        return *ui::forms().find<mainwindow::frmZLTMain>();
    }

    // Qt needs argc and argv to stay valid for as long as its application object lives. They are
    // therefore members, declared ahead of the front end that takes them: members are built in
    // this order and destroyed in reverse.
    int argc = 1;
    char arg0[8] = "tavora";
    // As in main, a null pointer ends the list; argc does not count it.
    char* argv[2] = {arg0, nullptr};
    qt::FrontEnd frontEnd;
    testsupport::StartupFolders data;
    std::filesystem::path programFolder;
    std::vector<std::string> unexpectedDialogs;
};

TEST_F(MainWindowScreenTest, SplashShowsItsPicture) {
    // Main does not run in this test, so the program folder is set by hand before the splash is
    // created.
    shell::gProgramFolder = programFolder;
    auto& splash = ui::forms().get<shell::InitSplash>();
    splash.show();
    QWidget* window = frontEnd.renderer().formWindow(splash);
    ASSERT_NE(window, nullptr);
    // grab lets the widget draw itself into an image, so other windows on the screen do not matter
    // here.
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(hasInk(shot));
    EXPECT_TRUE(shot.save(QString::fromStdString((screenshotFolder() / "splash.png").string())));
    splash.unload();
}

// Share of an image's pixels that are near white.
double whiteShare(const QImage& image) {
    qint64 white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // qGray weighs red, green and blue into a value from 0 to 255, so 231 and above count
            // as near white.
            white += qGray(image.pixel(x, y)) > 230 ? 1 : 0;
        }
    }
    // A null image has no pixels and gives 0 instead of a division by zero. The casts make the
    // area and the share floating-point: 2000 near-white pixels in a 100 by 50 image give 2000 /
    // 5000 = 0.4.
    return image.isNull() ? 0 : double(white) / (double(image.width()) * image.height());
}

// Notes when a widget of the splash's window has been painted.
class SplashPaintWatch : public QObject {
  public:
    // As a filter on the application object it sees events before their receivers do, whichever
    // widget they are for. Qt takes it off again when the object is destroyed.
    explicit SplashPaintWatch(qt::Renderer& renderer) : renderer_(renderer) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Once set, painted stays set, and the lookups below are skipped for later events.
        if (event->type() == QEvent::Paint && !painted) {
            // The splash is looked up afresh for each paint event, because it may not be loaded
            // yet or may be gone again. Receivers that are not widgets give a null pointer from
            // the cast and do not count.
            auto* splash = ui::forms().find<shell::InitSplash>();
            auto* widget = qobject_cast<QWidget*>(watched);
            painted = splash != nullptr && widget != nullptr &&
                      widget->window() == renderer_.formWindow(*splash);
        }
        // False passes the event on; true would swallow the paint that is being watched for.
        return false;
    }

  private:
    qt::Renderer& renderer_;
};

TEST_F(MainWindowScreenTest, SplashIsPaintedOnTopWhileTheMainWindowWaits) {
    // Replaces the zero from SetUp, so that the program really waits for events while the splash
    // is up.
    mainwindow::kSplashPauseMilliseconds = 500;
    data.addProfile("Ann", "Smith");
    data.writeIniForProfile("0");
    QImage onScreen;
    // This flag and the next start at the failing value, so a hook that never sets them cannot
    // pass for success.
    bool mainShownMeanwhile = true;
    bool staysOnTop = false;
    bool grabbed = false;
    // The first time the program waits for more events once the splash has
    // been painted (the main window's pause): what the screen shows then.
    SplashPaintWatch watch(frontEnd.renderer());
    // The dispatcher sends this signal when it has no more events at hand and is about to sleep,
    // so it comes in the middle of Main, at a moment when drawing has had its turn.
    const auto waiting = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
            auto* splash = ui::forms().find<shell::InitSplash>();
            // The signal comes many times. Only the first one that finds a painted, still loaded
            // splash gets past this line.
            if (grabbed || !watch.painted || splash == nullptr) {
                return;
            }
            QWidget* window = frontEnd.renderer().formWindow(*splash);
            // Unlike grab, this reads the pixels the screen shows, so a window that was never
            // drawn cannot pass by drawing itself for the picture.
            onScreen = window->screen()->grabWindow(window->winId()).toImage();
            staysOnTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // The main window may already be loaded during the pause; what counts is that it is
            // not visible yet.
            auto* main = ui::forms().find("frmZLTMain");
            mainShownMeanwhile = main != nullptr && main->visible();
            grabbed = true;
        });
    ASSERT_EQ(shell::basMain::Main({programFolder, data.dataRoot}).outcome,
              shell::basMain::StartupOutcome::Running);
    // The lambda refers to locals of this test, while the dispatcher lives on with the
    // application.
    QObject::disconnect(waiting);
    ASSERT_TRUE(grabbed) << "the pause lets the program go on drawing";
    EXPECT_FALSE(mainShownMeanwhile);
    EXPECT_TRUE(staysOnTop);
    EXPECT_TRUE(hasInk(onScreen));
    // A window that is not painted can come out black. A near-white share above 0.3 shows that the
    // light picture is really there.
    EXPECT_GT(whiteShare(onScreen), 0.3) << "painted, not black";
    EXPECT_TRUE(onScreen.save(
        QString::fromStdString((screenshotFolder() / "splash_during_pause.png").string())));
    EXPECT_FALSE(ui::forms().isLoaded("InitSplash"));
}

TEST_F(MainWindowScreenTest, WelcomeScreenAndAboutBox) {
    const auto id = data.addProfile("Ann", "Smith");
    data.addProfileRow(id, "2026-01-01", 2000, 150, 120, 140, 20);
    // With a default profile stored and ShowIntro off, start-up goes past the new-profile wizard,
    // and ShowMiniDialog makes it open the welcome screen.
    data.writeIni("[Popup]\nProfPopup=7\n[Intro]\nShowIntro=FALSE\n[UserID]\nUserID=" +
                  std::to_string(id) + "\n[Mini]\nShowMiniDialog=True\n");
    ASSERT_EQ(shell::basMain::Main({programFolder, data.dataRoot}).outcome,
              shell::basMain::StartupOutcome::Running);
    EXPECT_TRUE(unexpectedDialogs.empty());

    auto& main = *ui::forms().find<mainwindow::frmZLTMain>();
    QWidget* mainWindow = frontEnd.renderer().formWindow(main);
    mainWindow->resize(1024, 700);
    // Lets the resize reach the child windows before the picture is taken.
    QCoreApplication::processEvents();
    auto* welcome = ui::forms().find("frmMiniTour");
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(frontEnd.renderer().formWindow(*welcome)->isVisible());
    // The welcome screen is a child window inside the main window, so a grab of the main window
    // includes it.
    const QImage welcomeShot = mainWindow->grab().toImage();
    EXPECT_TRUE(hasInk(welcomeShot));
    EXPECT_TRUE(welcomeShot.save(
        QString::fromStdString((screenshotFolder() / "welcome_screen.png").string())));

    main.menu("mnuAbout")->userClick();
    auto* about = ui::forms().find("frmAbout");
    ASSERT_NE(about, nullptr);
    QWidget* aboutWindow = frontEnd.renderer().formWindow(*about);
    ASSERT_NE(aboutWindow, nullptr);
    EXPECT_TRUE(aboutWindow->isVisible());
    EXPECT_EQ(aboutWindow->windowTitle(), "About Tavora");
    const QImage aboutShot = aboutWindow->grab().toImage();
    EXPECT_TRUE(hasInk(aboutShot));
    EXPECT_TRUE(
        aboutShot.save(QString::fromStdString((screenshotFolder() / "about_box.png").string())));
}

// Acts once in the new-profile wizard as soon as its window is shown (inside
// its modal loop): a click on the start page's button, then on Exit on the
// page it opens.
class WizardExit : public QObject {
  public:
    // Has to be created before Main is called, because the wizard's modal loop runs inside that
    // call.
    explicit WizardExit(qt::Renderer& renderer) : renderer_(renderer) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // Set after both clicks. It stays false when a button was not shown, so the test can tell that
    // case from a wizard that closed by itself.
    bool exited = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* wizard = ui::forms().find<profiles::frmNewProfile>();
        // Only the show event of the wizard's own window starts the clicks, and acting_ keeps a
        // second show event from starting them again.
        if (event->type() != QEvent::Show || acting_ || wizard == nullptr ||
            watched != renderer_.formWindow(*wizard))
            return false;
        acting_ = true;
        // Queued, the clicks run from the event loop after the show event has been delivered.
        // Clicking from inside the filter would act on a window that is still being shown.
        QMetaObject::invokeMethod(
            this,
            [this, wizard] {
                // The order is fixed: the Exit button belongs to the page that the first click
                // opens. The casts give both pointers one type, which a braced list in a loop
                // needs.
                for (ui::Control* button :
                     {static_cast<ui::Control*>(&wizard->cmdStartProfileWizard),
                      static_cast<ui::Control*>(
                          &wizard->cmdExit[profiles::frmNewProfile::PageID])}) {
                    // Handles what the click before has set off, so that the new page is up before
                    // its button is looked for.
                    QApplication::processEvents();
                    QWidget* widget = renderer_.controlWidget(*button);
                    // Without a button to click the modal loop would wait for good. Unloading the
                    // wizard lets Main return, and the test then fails on exited.
                    if (widget == nullptr || !widget->isVisible()) {
                        ADD_FAILURE() << button->name() << " is not shown";
                        wizard->unload();
                        return;
                    }
                    QTest::mouseClick(widget, Qt::LeftButton);
                }
                exited = true;
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    qt::Renderer& renderer_;
    bool acting_ = false;
};

// Exit in the wizard of a first run: the welcome screen comes up maximised
// and active, in front of the Personal Profile Navigator, where it is seen.
TEST_F(MainWindowScreenTest, ExitFromTheFirstRunWizardLeavesTheWelcomeScreenInFront) {
    // A first run: no profile is stored, the ini file names no default one and ShowIntro is on.
    data.writeIni("[Popup]\nProfPopup=7\n[Intro]\nShowIntro=True\n[Mini]\nShowMiniDialog=True\n");
    // The fixture registers the main window's screens; the real wizard comes with the profile
    // screens.
    profiles::addScreens(shell::screens());
    WizardExit exit(frontEnd.renderer());
    ASSERT_EQ(shell::basMain::Main({programFolder, data.dataRoot}).outcome,
              shell::basMain::StartupOutcome::Running);
    ASSERT_TRUE(exit.exited);
    EXPECT_FALSE(ui::forms().isLoaded("frmNewProfile"));
    auto* welcome = ui::forms().find("frmMiniTour");
    auto* navigator = ui::forms().find("frmPersonalProfileNavigator");
    ASSERT_NE(welcome, nullptr);
    ASSERT_NE(navigator, nullptr);
    EXPECT_TRUE(navigator->visible());
    QMdiArea* area = frontEnd.renderer().mdiArea();
    auto* welcomeWindow = qobject_cast<QMdiSubWindow*>(frontEnd.renderer().formWindow(*welcome));
    ASSERT_NE(welcomeWindow, nullptr);
    // Activating and maximising may need events that are handled only after Main has returned, so
    // the state is polled for up to 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return area->activeSubWindow() == welcomeWindow && welcomeWindow->isMaximized(); },
        30000));
    // Stacking order runs from the bottom to the top, so the last window is the one in front.
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), welcomeWindow);
    auto& main = *ui::forms().find<mainwindow::frmZLTMain>();
    const QImage shot = frontEnd.renderer().formWindow(main)->grab().toImage();
    EXPECT_TRUE(shot.save(
        QString::fromStdString((screenshotFolder() / "welcome_after_wizard_exit.png").string())));
}

TEST_F(MainWindowScreenTest, MainWindowShowsMenusSideBarAndTheChooser) {
    data.addProfile("Ann", "Smith");
    data.addProfile("Bo", "Lee");
    // 0 stands for no default profile, so start-up opens the chooser.
    data.writeIniForProfile("0");
    ASSERT_EQ(shell::basMain::Main({programFolder, data.dataRoot}).outcome,
              shell::basMain::StartupOutcome::Running);
    EXPECT_TRUE(unexpectedDialogs.empty());

    auto& main = *ui::forms().find<mainwindow::frmZLTMain>();
    QWidget* window = frontEnd.renderer().formWindow(main);
    ASSERT_NE(window, nullptr);
    window->resize(1024, 700);
    EXPECT_EQ(window->windowTitle(), "Tavora");
    auto* menuBar = window->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    QStringList titles;
    for (auto* action : menuBar->actions()) {
        if (action->isVisible()) {
            // An ampersand in a Qt menu text marks the shortcut letter: "&File" is compared as
            // "File".
            titles << action->text().remove('&');
        }
    }
    EXPECT_TRUE(titles.contains("File"));
    EXPECT_TRUE(titles.contains("Help"));
    EXPECT_NE(frontEnd.renderer().controlWidget(main.PVOutlookBar1), nullptr);

    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(hasInk(shot));
    EXPECT_TRUE(
        shot.save(QString::fromStdString((screenshotFolder() / "main_window.png").string())));

    auto* chooser = ui::forms().find("frmGetProfile");
    ASSERT_NE(chooser, nullptr);
    QWidget* chooserWindow = frontEnd.renderer().formWindow(*chooser);
    ASSERT_NE(chooserWindow, nullptr);
    const QImage chooserShot = chooserWindow->grab().toImage();
    EXPECT_TRUE(hasInk(chooserShot));
    EXPECT_TRUE(chooserShot.save(
        QString::fromStdString((screenshotFolder() / "profile_chooser.png").string())));
}

// Grabs the main window with whatever it shows and saves it.
QImage saveShot(QWidget& window, const std::string& name) {
    // Pending layout and paint events are handled first, so that the picture shows the window as
    // it has settled.
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString((screenshotFolder() / name).string())));
    return shot;
}

TEST_F(MainWindowScreenTest, NavigatorsShowTheirTitlesAndTiles) {
    auto& main = startSignedIn();
    QWidget* window = frontEnd.renderer().formWindow(main);
    ASSERT_NE(window, nullptr);
    window->resize(1024, 740);
    for (auto name : {"frmIntakeTrackerNavigator", "frmRecipeTrackerNavigator",
                      "frmExerciseTrackerNavigator", "frmMedicalTrackerNavigator",
                      "frmProgressTrackerNavigator", "frmPersonalProfileNavigator"}) {
        // The cast is unchecked, so each name in the list has to belong to a form derived from
        // Navigator.
        auto& navigator = static_cast<mainwindow::Navigator&>(shell::screens().show(name));
        QApplication::processEvents();
        QWidget* tile = frontEnd.renderer().controlWidget(navigator.pctBackGround[0]);
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_TRUE(tile->isVisible()) << name;
        // Tile 1 stands to the right of tile 0, so the tiles have been laid out and do not lie on
        // top of each other.
        EXPECT_GT(navigator.pctBackGround[1].left(), navigator.pctBackGround[0].left()) << name;
        EXPECT_TRUE(hasInk(saveShot(*window, std::string("navigator_") + name + ".png")));
        // Unloaded before the next one is shown, so each picture holds one navigator.
        navigator.unload();
    }
    EXPECT_TRUE(unexpectedDialogs.empty());
}

TEST_F(MainWindowScreenTest, MainWindowAtTwoResolutionClasses) {
    data.addProfile("Ann", "Smith");
    data.writeIniForProfile("0");
    ASSERT_EQ(shell::basMain::Main({programFolder, data.dataRoot}).outcome,
              shell::basMain::StartupOutcome::Running);
    auto* main = ui::forms().find<mainwindow::frmZLTMain>();
    // The chooser opened because there is no default profile; it is closed to leave the navigator
    // in view.
    ui::forms().find("frmGetProfile")->unload();
    shell::screens().show("frmIntakeTrackerNavigator");
    QWidget* window = frontEnd.renderer().formWindow(*main);
    window->resize(1024, 768);
    EXPECT_TRUE(main->PVOutlookBar1.visible());
    QListWidget* items = nullptr;
    // Hidden lists in the window are passed over; what remains is the list the side bar shows.
    for (auto* list : window->findChildren<QListWidget*>()) {
        if (list->isVisible()) {
            items = list;
        }
    }
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->count(), 7);
    EXPECT_FALSE(items->item(3)->flags() & Qt::ItemIsEnabled)
        << "Meal Plan needs the intake screen";
    EXPECT_TRUE(items->item(2)->flags() & Qt::ItemIsEnabled);
    // Centres are compared because items with longer captions may be wider.
    EXPECT_EQ(items->visualItemRect(items->item(0)).center().x(),
              items->visualItemRect(items->item(3)).center().x())
        << "the pictures stand in one column";
    saveShot(*window, "main_window_class2_1024x768.png");

    // The same window loaded on an 800 by 600 display at large fonts
    // (class 4): no side bar.
    main->unload();
    // The unloaded form is cleared away before the class changes, so that get gives a window that
    // loads under class 4. The old pointers must not be used after this and are both taken anew.
    ui::forms().collect();
    shell::gResolutionClass = 4;
    main = &ui::forms().get<mainwindow::frmZLTMain>();
    shell::screens().show("frmPersonalProfileNavigator");
    window = frontEnd.renderer().formWindow(*main);
    window->resize(800, 600);
    EXPECT_FALSE(main->PVOutlookBar1.visible());
    saveShot(*window, "main_window_class4_800x600.png");
}

TEST_F(MainWindowScreenTest, WhatsThisClickOpensTheTopicInsteadOfTheTile) {
    auto& main = startSignedIn();
    auto& navigator =
        static_cast<mainwindow::Navigator&>(shell::screens().show("frmProgressTrackerNavigator"));
    QApplication::processEvents();
    QWidget* summaryTile = frontEnd.renderer().controlWidget(navigator.lblIntakeOption[4]);
    ASSERT_NE(summaryTile, nullptr);

    ASSERT_TRUE(main.menu("mnuWhatsThisHelp")->userClick());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // The changed cursor is the visible sign that the next click asks for help.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    const QPointF at(5, 5);
    // The events are built by hand and sent straight to the tile. The press lists the left button
    // as held down, the release lists none.
    QMouseEvent press(QEvent::MouseButtonPress, at, summaryTile->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, summaryTile->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(summaryTile, &press);
    QApplication::sendEvent(summaryTile, &release);
    QApplication::processEvents();

    // An ordinary click on this tile brings up a notice, which the observer would have recorded.
    EXPECT_TRUE(unexpectedDialogs.empty()) << "the tile's notice did not show";
    // The mode lasts for one click: afterwards the flag is off and the cursor is back to normal.
    EXPECT_FALSE(ui::inWhatsThisMode());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    auto* help = frontEnd.host().helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->page()->toPlainText().contains("The Progress Tracker"));
    help->close();
}

TEST_F(MainWindowScreenTest, LaterLogBecomesAPdfOfTheAskedPages) {
    const auto folder = testsupport::scratchFolder("later_log_test");
    // A printout left by an earlier run must not be taken for the new one.
    std::filesystem::remove_all(folder);
    frontEnd.printing().setPrintoutsFolder(folder);
    mainwindow::subPrintLaterLog(2);
    const auto& pdf = frontEnd.printing().lastPdf();
    ASSERT_TRUE(pdf.has_value());
    const auto copy = screenshotFolder() / "later_log.pdf";
    // Copied out first, because the scratch folder is deleted at the end.
    std::filesystem::copy_file(*pdf, copy, std::filesystem::copy_options::overwrite_existing);
    QProcess pages;
    pages.start("pdfinfo", {QString::fromStdString(copy.string())});
    // A timeout of -1 waits without limit. The call gives false when pdfinfo could not be started,
    // so the test needs that tool on the path.
    ASSERT_TRUE(pages.waitForFinished(-1));
    // The line break after the 2 keeps a count such as 20 or 25 from matching.
    EXPECT_TRUE(QString::fromUtf8(pages.readAllStandardOutput())
                    .contains(QRegularExpression("Pages:\\s+2\\n")));
    EXPECT_EQ(shell::gPrintError, 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavora
