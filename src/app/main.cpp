// Tavora's entry point: the Qt front end, the table of screens, then the
// start-up sequence with the program folder (where this executable lies) and
// the data root (the user's home directory).
#include <cstdlib>
#include <filesystem>

#include "app/every_screen.h"
#include "platform/basic/error.h"
#include "platform/qt/front_end.h"
#include "shell/bas_main.h"
#include "shell/screen_openers.h"

namespace {

std::filesystem::path programFolder(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        self = std::filesystem::absolute(argv0);
    }
    return self.parent_path();
}

std::filesystem::path dataRoot() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::filesystem::path(home) : std::filesystem::current_path();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tavora;
    using shell::basMain::StartupOutcome;

    qt::FrontEnd frontEnd(argc, argv);
    const shell::basMain::StartupFolders folders{programFolder(argv[0]), dataRoot()};
    frontEnd.setDataFolder(shell::basMain::dataFolderOf(folders.dataRoot));
    frontEnd.setProgramIcon(folders.programFolder / "Graphics" / "Tavora.png");
    app::addEveryScreen(shell::screens());

    int exitCode = 0;
    try {
        const auto result = shell::basMain::Main(folders);
        if (result.outcome == StartupOutcome::AlreadyRunning) {
            return 0;
        }
        exitCode = result.outcome == StartupOutcome::Ended ? 1 : frontEnd.run();
    } catch (const basic::ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    shell::basMain::subEndRun();
    return exitCode;
}
