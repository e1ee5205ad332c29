#pragma once

// Every screen and dialog of the program, each with how it is opened, and the
// program they open in: started whole on a data folder on the Qt front end,
// every subsystem's screens registered as main() does.  The tests that go
// through all of them (their layout, their keys) share these.

#include <QApplication>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/basic/clock.h"
#include "platform/qt/front_end.h"
#include "platform/ui/form.h"
#include "support/startup_folders.h"

namespace tavora::app::testing {

struct ScreenSize {
    int width;
    int height;
};
void PrintTo(const ScreenSize& size, std::ostream* out);

// One state of a screen worth looking at (a wizard page, say).
struct View {
    std::string name;
    std::function<void(ui::Form&)> show;
};

// A screen of the table: how it is reached and the views to look at.
struct ScreenCase {
    std::string name;
    std::function<ui::Form&()> open;
    std::vector<View> views;
};

// Every screen of the table of screen openers, then the dialogs the screens
// open themselves.
const std::vector<ScreenCase>& screenCases();
const ScreenCase& caseNamed(const std::string& name);
std::vector<std::string> caseNames();

// The screen the test draws on. Normally the offscreen platform with one
// screen of the given size, named on the command line of the application the
// test makes. With TAVORA_LAYOUT_REAL_SCREEN set, the X display the test runs
// on (under a window manager): only the size that display has is checked, and
// the pictures are of the whole display, as a person sees it.
class TestScreen {
  public:
    explicit TestScreen(const ScreenSize& size);
    static bool real() { return std::getenv("TAVORA_LAYOUT_REAL_SCREEN") != nullptr; }
    int argc = 1;
    char** argv() { return argv_; }

  private:
    std::string platform_;
    char program_[8] = "tavora";
    char option_[10] = "-platform";
    char* argv_[4] = {program_, option_, nullptr, nullptr};
};

std::string sizeName(const ScreenSize& size);

// The program on a screen of `size`, started by start() with Ann as its
// profile (on the real foods), her medical file and a recipe of hers; every
// box that comes up is noted in `boxes` and closed.
class ProgramOnScreen {
  protected:
    explicit ProgramOnScreen(const ScreenSize& size);
    void startProgram();
    void endProgram();

    TestScreen screen_;
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 10), basic::TimeOfDay::fromHms(12, 0)}};
    qt::FrontEnd frontEnd;
    testsupport::StartupFolders data;
    std::vector<std::string> boxes;
    std::int32_t ann = 0;
};

}  // namespace tavora::app::testing
