// Every screen and dialog of the program, opened on a screen of each size a
// desktop commonly has, keeps its controls inside their windows, its texts
// whole and readable and its windows on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/every_screen.h"
#include "layout_check.h"
#include "mainwindow/main_routines.h"
#include "platform/qt/qt_test_support.h"
#include "screen_cases.h"
#include "shell/screen_openers.h"

namespace tavora::app {
namespace {

using testing::caseNamed;
using testing::caseNames;
using testing::ScreenSize;
using testing::sizeName;
using testing::TestScreen;
using testing::View;

// Every size is combined with every case, so each entry added here runs the whole table once more.
constexpr ScreenSize kScreenSizes[] = {{1024, 768}, {1366, 768}, {1920, 1080}};

using Param = std::tuple<ScreenSize, std::string>;

class ScreenLayoutTest : public ::testing::TestWithParam<Param>,
                         protected testing::ProgramOnScreen {
  protected:
    // GetParam can be used this early because GoogleTest sets the parameter before it constructs
    // the fixture.
    ScreenLayoutTest() : ProgramOnScreen(std::get<0>(GetParam())) {}
    void SetUp() override { startProgram(); }
    void TearDown() override { endProgram(); }

    // A picture of the form's window under build/screenshots/layout, or of
    // the whole display under build/screenshots/layout-real-screen.
    void saveShot(ui::Form& form, std::string name) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        if (window == nullptr)
            return;
        // View names may hold blanks: "Activity Level" of frmNewProfile at 1024x768 is saved as
        // frmNewProfile_1024x768_Activity_Level.png.
        std::replace(name.begin(), name.end(), ' ', '_');
        const auto folder = qt::testing::screenshotFolder() /
                            (TestScreen::real() ? "layout-real-screen" : "layout");
        std::filesystem::create_directories(folder);
        const auto file = QString::fromStdString((folder / (name + ".png")).string());
        if (!TestScreen::real()) {
            window->grab().save(file);
            return;
        }
        // The picture is taken from the display itself, so the window has to be exposed there
        // first. After 30 seconds the test is marked failed, but the picture is still taken.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window->window(), 30000)) << name;
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    }
};

TEST_P(ScreenLayoutTest, EveryControlFitsItsWindowAndItsText) {
    const auto& screenCase = caseNamed(std::get<1>(GetParam()));
    const auto& screen = std::get<0>(GetParam());
    // A real display can't be resized to suit the parameter, so all sizes but its own are skipped
    // before any screen is opened.
    if (TestScreen::real()) {
        const QSize real = QGuiApplication::primaryScreen()->size();
        if (real != QSize(screen.width, screen.height))
            GTEST_SKIP() << "the display is " << real.width() << "x" << real.height();
    }
    ui::Form& form = screenCase.open();
    // A copy, because the shared table is const and a case without views gets a stand-by view that
    // does nothing.
    std::vector<View> views = screenCase.views;
    if (views.empty())
        views.push_back({"as opened", [](ui::Form&) {}});
    std::string report;
    // Adds to one text instead of failing at once, so a single failure lists the faults of all
    // views. A line reads "view: rule control / other (detail)", without the slash part when no
    // other control is involved.
    const auto reportFaults = [&report](const std::string& view,
                                        const std::vector<testing::LayoutFault>& faults) {
        for (const auto& fault : faults) {
            report += "\n  " + view + ": " + testing::ruleName(fault.rule) + " " + fault.control +
                      (fault.other.empty() ? "" : " / " + fault.other) + " (" + fault.detail + ")";
        }
    };
    for (const auto& view : views) {
        view.show(form);
        // Pending layout and paint events have to be handled before the picture and the
        // measurements are taken.
        QApplication::processEvents();
        saveShot(form, screenCase.name + "_" + sizeName(screen) + "_" + view.name);
        reportFaults(view.name, testing::layoutFaults(form, frontEnd.renderer()));
    }
    // The last view, in a window the window manager maximised.
    if (const auto maximised = testing::maximisedFaults(form, frontEnd.renderer())) {
        // Runs only if maximisedFaults returned a result; its faults join the same report.
        saveShot(form, screenCase.name + "_" + sizeName(screen) + "_maximised");
        reportFaults("maximised", *maximised);
    }
    EXPECT_TRUE(report.empty()) << screenCase.name << " at " << screen.width << "x" << screen.height
                                << ":" << report;
    // Any box fails the test, even one that came up during startup, since the observer was already
    // in place.
    for (const auto& box : boxes)
        ADD_FAILURE() << "message box \"" << box << "\" while opening " << screenCase.name;
}

// A screen added to the program gets a row in the table, and so its check.
TEST(ScreenTableTest, EveryRegisteredScreenHasARow) {
    // A registry of its own is enough to collect the names, so no program is started.
    shell::ScreenOpeners openers;
    addEveryScreen(openers);
    const auto names = caseNames();
    // Checked in one direction only: the table may also hold dialogs that have no registered
    // opener.
    for (const auto& name : openers.names())
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // The main routines are global, so they are emptied here as endProgram does, to leave nothing
    // for later tests.
    mainwindow::mainRoutines().clear();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScreenSizes),
                                            ::testing::ValuesIn(caseNames())),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             // Gives names such as frmAbout_1024x768, using only characters
                             // GoogleTest accepts in a test name.
                             return std::get<1>(info.param) + "_" +
                                    sizeName(std::get<0>(info.param));
                         });

}  // namespace
}  // namespace tavora::app
