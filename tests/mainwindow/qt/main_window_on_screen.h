#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "mainwindow/frm_zlt_main.h"
#include "platform/qt/convert.h"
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
    QTest::qWaitFor([&] { return window->frameGeometry() == screen->availableGeometry(); }, 30000);
    return main;
}

}  // namespace tavora::testsupport
