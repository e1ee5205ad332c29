#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/screens.h"
#include "platform/qt/front_end.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "shell/bas_main.h"
#include "shell/init_splash.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora {
namespace {

using qt::testing::hasInk;
using qt::testing::screenshotFolder;

class MainWindowScreenTest : public ::testing::Test {
  protected:
    MainWindowScreenTest() : frontEnd(argc, argv) {
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            unexpectedDialogs.push_back(dialog.windowTitle().toStdString());
            dialog.reject();
        });
    }
    void SetUp() override {
        testsupport::resetProgramState();
        mainwindow::kSplashPauseMilliseconds = 0;
        mainwindow::addScreens(shell::screens());
        programFolder = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
    }
    void TearDown() override { testsupport::resetProgramState(); }

    int argc = 1;
    char arg0[8] = "tavora";
    char* argv[2] = {arg0, nullptr};
    qt::FrontEnd frontEnd;
    testsupport::StartupFolders data;
    std::filesystem::path programFolder;
    std::vector<std::string> unexpectedDialogs;
};

TEST_F(MainWindowScreenTest, SplashShowsItsPicture) {
    shell::gProgramFolder = programFolder;
    auto& splash = ui::forms().get<shell::InitSplash>();
    splash.show();
    QWidget* window = frontEnd.renderer().formWindow(splash);
    ASSERT_NE(window, nullptr);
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
            white += qGray(image.pixel(x, y)) > 230 ? 1 : 0;
        }
    }
    return image.isNull() ? 0 : double(white) / (double(image.width()) * image.height());
}

TEST_F(MainWindowScreenTest, SplashIsPaintedOnTopWhileTheMainWindowWaits) {
    mainwindow::kSplashPauseMilliseconds = 500;
    data.addProfile("Ann", "Smith");
    data.writeIniForProfile("0");
    QImage onScreen;
    bool mainShownMeanwhile = true;
    bool staysOnTop = false;
    bool grabbed = false;
    // Fires while the main window's load pauses: what the screen shows then.
    QTimer::singleShot(200, [&] {
        auto* splash = ui::forms().find<shell::InitSplash>();
        if (splash == nullptr) {
            return;
        }
        QWidget* window = frontEnd.renderer().formWindow(*splash);
        onScreen = window->screen()->grabWindow(window->winId()).toImage();
        staysOnTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        auto* main = ui::forms().find("frmZLTMain");
        mainShownMeanwhile = main != nullptr && main->visible();
        grabbed = true;
    });
    ASSERT_EQ(shell::basMain::Main({programFolder, data.dataRoot}).outcome,
              shell::basMain::StartupOutcome::Running);
    ASSERT_TRUE(grabbed) << "the pause lets the program go on drawing";
    EXPECT_FALSE(mainShownMeanwhile);
    EXPECT_TRUE(staysOnTop);
    EXPECT_TRUE(hasInk(onScreen));
    EXPECT_GT(whiteShare(onScreen), 0.3) << "painted, not black";
    EXPECT_TRUE(onScreen.save(
        QString::fromStdString((screenshotFolder() / "splash_during_pause.png").string())));
    EXPECT_FALSE(ui::forms().isLoaded("InitSplash"));
}

TEST_F(MainWindowScreenTest, WelcomeScreenAndAboutBox) {
    const auto id = data.addProfile("Ann", "Smith");
    data.addProfileRow(id, "2026-01-01", 2000, 150, 120, 140, 20);
    data.writeIni("[Popup]\nProfPopup=7\n[Intro]\nShowIntro=FALSE\n[UserID]\nUserID=" +
                  std::to_string(id) + "\n[Mini]\nShowMiniDialog=True\n");
    ASSERT_EQ(shell::basMain::Main({programFolder, data.dataRoot}).outcome,
              shell::basMain::StartupOutcome::Running);
    EXPECT_TRUE(unexpectedDialogs.empty());

    auto& main = *ui::forms().find<mainwindow::frmZLTMain>();
    QWidget* mainWindow = frontEnd.renderer().formWindow(main);
    mainWindow->resize(1024, 700);
    QCoreApplication::processEvents();
    auto* welcome = ui::forms().find("frmMiniTour");
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(frontEnd.renderer().formWindow(*welcome)->isVisible());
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

TEST_F(MainWindowScreenTest, MainWindowShowsMenusSideBarAndTheChooser) {
    data.addProfile("Ann", "Smith");
    data.addProfile("Bo", "Lee");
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

}  // namespace
}  // namespace tavora
