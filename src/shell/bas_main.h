#pragma once

#include <filesystem>
#include <string>

namespace tavora::shell::basMain {

// The two folders every path is built from: the program folder (fonts/,
// help/, Sound/, Graphics/, Textfiles/) and the data root, under which the
// data folder "Larkwell Data Files/Data" lies (the user's home directory in
// the program, a temporary folder in tests).
struct StartupFolders {
    std::filesystem::path programFolder;
    std::filesystem::path dataRoot;
};

enum class StartupOutcome {
    // Start-up ran to its end; the program goes on with its windows.
    Running,
    // Another copy holds the data folder: end at once, silently.
    AlreadyRunning,
    // The fatal error dialog (or an error before any window existed) ended
    // the program: end now, with a status that tells of the failure.
    Ended,
    // Start-up stopped through its error path with windows open: the
    // program goes on with them.
    StoppedOnError,
    // Start-up stopped where it would open a screen this build lacks
    // (already told to the user); the program goes on with its windows.
    ScreenMissing,
};

struct StartupResult {
    StartupOutcome outcome = StartupOutcome::Running;
    std::string missingScreen;  // for ScreenMissing
};

// The data folder under a data root.
std::filesystem::path dataFolderOf(const std::filesystem::path& dataRoot);

// The start-up sequence: single instance, folders, fonts, settings,
// database test-open/repair/relink, resolution class, help file, splash,
// bar level and main window, schema upgrade, the medical files a save or
// deletion cut short left (medical_files.h), then the first screen.  The
// main window and the screens of later parts come from the table of screen
// openers (shell::screens()); message boxes and modal screens go through
// ui::host().
StartupResult Main(const StartupFolders& folders);

// Releases what start-up holds for the run (the single-instance lock).
void subEndRun();

}  // namespace tavora::shell::basMain
