/*
 * Copies the .db files of the data folder into a backup folder and tells the user how it went.
 * mnuBackupDataFiles_Click asks first, then gets the target from backupFolder, runs
 * backupDataFiles and passes the BackupResult to tellResult. Trouble with a single file is
 * recorded in that result instead of being thrown, so one bad file does not stop the rest. The
 * wording of the final message depends on which of the two lists in the result are empty.
 */
#include "mainwindow/data_backup.h"

#include <algorithm>

#include "mainwindow/main_menu_commands.h"
#include "platform/db/maintenance.h"
#include "platform/sys/registry_store.h"
#include "platform/ui/host.h"
#include "shell/bas_rec.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::mainwindow {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "Backup Data Files!";
constexpr const char* kInstallKey = "Software\\Larkwell Inc.\\Larkwell\\4.0.0.0\\";

// Looks at the folder itself, not at its subfolders. A folder that cannot be opened sets the error
// code instead of throwing, and the list comes back empty.
std::vector<std::string> databaseFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // Lower-cased before the comparison, so "Profiles.DB" counts as well as "profiles.db".
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file() && extension == ".db") {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration has no defined order; sorting gives the copies and the message a stable
    // one.
    std::sort(names.begin(), names.end());
    return names;
}

// The separator is added once the text has content: "a.db" and "b.db" with ", " give "a.db, b.db",
// and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const auto& part : parts) {
        text += (text.empty() ? "" : separator) + part;
    }
    return text;
}

void tellResult(const BackupResult& result, const fs::path& folder, const fs::path& dataFolder) {
    // Success needs both conditions, because a run that found no files has no failures either.
    if (result.failed.empty() && !result.copied.empty()) {
        ui::msgBox("Your personal data files are backed up to " + folder.string() +
                       ". To restore the personal data files, copy the files from the backup "
                       "directory and paste them into the " +
                       dataFolder.string() +
                       " directory. At your earliest convenience be sure to copy this backup "
                       "Larkwell personal data directory to a backup device off your computer."
                       "\n\nCopied: " +
                       joined(result.copied, ", ") + ".",
                   ui::Buttons::OK, ui::Icon::None, kTitle);
        return;
    }
    std::string text = "The backup to " + folder.string() + " is not complete.";
    // No failures at this point means nothing was copied either, since the success case has
    // already returned.
    if (result.failed.empty()) {
        text += "\n\nNo database files were found in " + dataFolder.string() + ".";
    }
    if (!result.copied.empty()) {
        text += "\n\nCopied: " + joined(result.copied, ", ") + ".";
    }
    if (!result.failed.empty()) {
        text += "\n\nNot copied:\n" + joined(result.failed, "\n") +
                "\n\nAn older backup of a file that was not copied is left as it was.";
    }
    ui::msgBox(std::move(text), ui::Buttons::OK, ui::Icon::Exclamation, kTitle);
}

}  // namespace

fs::path backupFolder() {
    const sys::RegistryStore registry(gRegistryFolder.empty() ? sys::RegistryStore::defaultFolder()
                                                              : gRegistryFolder);
    const std::string installPath =
        registry.readText(sys::RegistryRoot::Machine, kInstallKey, "Install Path", "");
    // The backup then sits beside the data folder, not in it: data in "/home/x/Files" goes to
    // "/home/x/Backup".
    if (installPath.empty()) {
        return shell::gDataFolder.parent_path() / "Backup";
    }
    const fs::path install(installPath);
    // A relative "App" under the program folder "/opt/t" gives "/opt/t/App/Backup"; an absolute
    // path is used as it stands.
    return (install.is_relative() ? shell::gProgramFolder / install : install) / "Backup";
}

BackupResult backupDataFiles(const fs::path& dataFolder, const fs::path& backupFolder) {
    BackupResult result;
    const auto names = databaseFiles(dataFolder);
    std::error_code error;
    fs::create_directories(backupFolder, error);
    for (const auto& name : names) {
        // The error code was set once, before the loop. If the folder could not be made, each file
        // is listed as failed with that same reason and no copy is tried.
        if (error) {
            result.failed.push_back(name + ": the folder cannot be made (" + error.message() + ")");
            continue;
        }
        try {
            // The schema is looked up from the source file, not from the older copy. The name is
            // recorded as copied after this call returns, so a throw puts it in the failed list
            // alone.
            db::copyChecked(dataFolder / name, backupFolder / name,
                            shell::basRec::programSchemaOf(dataFolder / name));
            result.copied.push_back(name);
        } catch (const std::exception&) {
            result.failed.push_back(name + ": " + shell::currentError().description());
        }
    }
    return result;
}

void mnuBackupDataFiles_Click() {
    if (ui::msgBox("Are you sure you want to backup your personal data files?", ui::Buttons::YesNo,
                   ui::Icon::None, kTitle) != ui::Answer::Yes) {
        return;
    }
    const fs::path folder = backupFolder();
    BackupResult result;
    {
        // The block ends the busy pointer before tellResult opens its message.
        const ui::BusyPointer busy;
        result = backupDataFiles(shell::gDataFolder, folder);
    }
    tellResult(result, folder, shell::gDataFolder);
}

void bindBackupCommand(ui::Form& mainWindow) {
    bindCommand(mainWindow, {"mnuBackupDataFiles"}, mnuBackupDataFiles_Click);
}

}  // namespace tavora::mainwindow
