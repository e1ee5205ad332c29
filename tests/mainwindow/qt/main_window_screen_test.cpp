#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QMenuBar>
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
