#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fooddb/screens.h"
#include "glycemic/screens.h"
#include "intake/screens.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/screens.h"
#include "platform/basic/clock.h"
#include "platform/qt/front_end.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/form.h"
#include "shell/bas_main.h"
#include "shell/screen_openers.h"
#include "support/startup_folders.h"

namespace tavora::intake::testing {

// The program drawn by Qt on the real food database with the screens the
// intake screen opens, Ann signed in (target 1800 kcal, ten nutrient
// targets), the clock at 10 March 2026 noon.
class IntakeQtTest : public ::testing::Test {
  protected:
    IntakeQtTest() : frontEnd(argc, argv) {}
    void SetUp() override {
        testsupport::resetProgramState();
        mainwindow::kSplashPauseMilliseconds = 0;
        // The screens the intake screen opens, as the program has them.
        mainwindow::addScreens(shell::screens());
        addScreens(shell::screens());
        glycemic::addScreens(shell::screens());
        fooddb::addScreens(shell::screens());
        const auto bin = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
        ann = data.addDefaultAnnOnRealFoods(bin);
        ASSERT_EQ(shell::basMain::Main({bin, data.dataRoot}).outcome,
                  shell::basMain::StartupOutcome::Running);
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    // Saves the window of the form under build/screenshots; it must show ink.
    void shoot(ui::Form& form, const std::string& name) {
        QCoreApplication::processEvents();
        QWidget* window = frontEnd.renderer().formWindow(form);
        ASSERT_NE(window, nullptr) << name;
        const QImage shot = window->grab().toImage();
        EXPECT_TRUE(qt::testing::hasInk(shot)) << name;
        EXPECT_TRUE(
            shot.save(QString::fromStdString((qt::testing::screenshotFolder() / name).string())));
    }

    int argc = 1;
    char arg0[8] = "tavora";
    char* argv[2] = {arg0, nullptr};
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 10), basic::TimeOfDay::fromHms(12, 0)}};
    qt::FrontEnd frontEnd;
    testsupport::StartupFolders data;
    std::int32_t ann = 0;
};

}  // namespace tavora::intake::testing
