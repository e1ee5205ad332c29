// Time from start-up to an idle main window, besides the splash's pause:
// the Qt front end on the offscreen platform, the real program folder and a
// data folder laid out by the data-folder installer with the built food
// database.  Each start runs in a process of its own, as the program does;
// the figures are the fastest, the median and the slowest of the starts.
// It also times the page checks of the food database that the test-open
// can use (SQLite's quick check and its full integrity check).
//
//   startup_bench [STARTS]      (run from the build's bin/ folder or beside it)

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mainwindow/main_menu_commands.h"
#include "mainwindow/screens.h"
#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/qt/front_end.h"
#include "shell/bas_main.h"
#include "shell/schema/data_folder.h"
#include "shell/screen_openers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One start in a child process; its time in milliseconds, or a negative
// number when start-up did not reach its first screen.
double timeOneStart(const fs::path& programFolder, const fs::path& dataRoot) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        using namespace tavora;
        const auto start = Clock::now();
        int argc = 1;
        char arg0[] = "tavora";
        char* argv[] = {arg0, nullptr};
        qt::FrontEnd frontEnd(argc, argv);
        // A box at start-up means it went wrong: say which, and go on.
        bool boxShown = false;
        frontEnd.host().setDialogObserver([&boxShown](QDialog& dialog) {
            std::fprintf(stderr, "startup_bench: a box \"%s\" was shown\n",
                         dialog.windowTitle().toStdString().c_str());
            boxShown = true;
            dialog.reject();
        });
        mainwindow::kSplashPauseMilliseconds = 0;
        mainwindow::addScreens(shell::screens());
        const auto result = shell::basMain::Main({programFolder, dataRoot});
        QApplication::processEvents();
        if (!result.missingScreen.empty())
            std::fprintf(stderr, "startup_bench: this build lacks the screen %s\n",
                         result.missingScreen.c_str());
        double elapsed = millisecondsSince(start);
        if (result.outcome != shell::basMain::StartupOutcome::Running || boxShown)
            elapsed = -1;
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], &elapsed, sizeof elapsed);
        std::_Exit(0);
    }
    ::close(pipeEnds[1]);
    double elapsed = -1;
    if (::read(pipeEnds[0], &elapsed, sizeof elapsed) != sizeof elapsed)
        elapsed = -1;
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return elapsed;
}

template <typename Check>
double timeCheck(const fs::path& food, Check check) {
    auto db = tavora::db::Database::open(food, {.readOnly = true});
    const auto start = Clock::now();
    if (!check(db).empty())
        std::fprintf(stderr, "startup_bench: the food database fails its check\n");
    return millisecondsSince(start);
}

void printFigures(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-40s fastest %7.1f ms   median %7.1f ms   slowest %7.1f ms   (%zu runs)\n", what,
                times.front(), times[times.size() / 2], times.back(), times.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    fs::path programFolder = fs::canonical("/proc/self/exe").parent_path();
    if (!fs::exists(programFolder / "data" / "ZLT10000.db"))
        programFolder = programFolder / "bin";
    const fs::path food = programFolder / "data" / "ZLT10000.db";
    if (!fs::exists(food)) {
        std::fprintf(stderr, "startup_bench: %s is missing; build the food database first\n",
                     food.c_str());
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    const fs::path dataRoot =
        fs::temp_directory_path() / ("tavora-startup-bench-" + std::to_string(::getpid()));
    const fs::path dataFolder = tavora::schema::dataFolderUnder(dataRoot);
    tavora::schema::installDataFolder(dataFolder, food);
    // A profile is chosen at every start: the chooser is the first screen.
    {
        auto profiles = tavora::db::Database::open(dataFolder / "Profiles.db");
        for (const char* name : {"Ann", "Bo"})
            profiles.execute("INSERT INTO Users (FirstName, LastName, Gender) VALUES (?, ?, ?)",
                             {name, "Smith", "F"});
    }
    std::ofstream(dataFolder / "Larkwell.ini") << "[Popup]\nProfPopup=7\n[Bars]\nBars=19\n"
                                                  "[Intro]\nShowIntro=False\n[UserID]\nUserID=0\n"
                                                  "[Mini]\nShowMiniDialog=False\n";
    std::printf("food database: %s (%.1f MB)\n", food.c_str(),
                static_cast<double>(fs::file_size(food)) / (1024.0 * 1024.0));

    std::vector<double> quick;
    std::vector<double> full;
    for (int run = 0; run < 5; ++run) {
        quick.push_back(timeCheck(dataFolder / "ZLT10000.db", tavora::db::pageProblems));
        full.push_back(timeCheck(dataFolder / "ZLT10000.db", tavora::db::integrityProblems));
    }
    printFigures("food database quick check", quick);
    printFigures("food database integrity check", full);

    std::vector<double> times;
    for (int run = 0; run < starts; ++run) {
        const double elapsed = timeOneStart(programFolder, dataRoot);
        if (elapsed < 0) {
            std::fprintf(stderr, "startup_bench: start-up did not reach its first screen\n");
            fs::remove_all(dataRoot);
            return 1;
        }
        times.push_back(elapsed);
    }
    printFigures("start-up to the first screen", times);
    fs::remove_all(dataRoot);
    return 0;
}
