#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "mainwindow/frm_zlt_main.h"
#include "platform/qt/convert.h"
#include "platform/qt/qt_test_support.h"
#include "platform/qt/renderer.h"
#include "platform/ui/forms.h"
#include "shell/resolution_class.h"
#include "shell/shared_state.h"
#include "support/test_data_folder.h"

namespace tavora::testsupport {

// The program's main window as it starts on the screen there is, with the
// databases of a data folder: the resolution class of that screen, maximised
// on it.
inline mainwindow::frmZLTMain& mainWindowOnTheScreen(qt::Renderer& renderer,
                                                     const TestDataFolder& data) {
    shell::gFoodDbPath = data.foodPath();
    shell::gProfilesDbPath = data.profilesPath();
    shell::gRecipesDbPath = data.recipesPath();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int twipsPerPixel = qt::screenTwipsPerPixel();
    shell::gResolutionClass =
        shell::resolutionClassOf(twipsPerPixel, screen->geometry().width() * twipsPerPixel);
    auto& main = ui::forms().get<mainwindow::frmZLTMain>();
    QWidget* window = renderer.formWindow(main);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->frameGeometry() == screen->availableGeometry(); }, 30000));
    return main;
}

// Runs a command of the main window's menus and gives the screen it opened,
// once checked that the screen came up maximised with all it holds in sight;
// nullptr when the command opened no such screen.
template <class Screen>
Screen* openedFromTheMenus(qt::Renderer& renderer, mainwindow::frmZLTMain& main,
                           const char* command) {
    EXPECT_TRUE(main.menu(command)->userClick()) << command;
    auto* screen = ui::forms().find<Screen>();
    EXPECT_NE(screen, nullptr) << command;
    if (screen != nullptr) {
        QApplication::processEvents();
        EXPECT_TRUE(renderer.formWindow(*screen)->isMaximized()) << command;
        qt::testing::expectLaidOutInside(renderer, *screen);
    }
    return screen;
}

}  // namespace tavora::testsupport
