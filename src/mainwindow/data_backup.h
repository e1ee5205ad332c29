#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavora::ui {
class Form;
}

namespace tavora::mainwindow {

// The folder of the registry store the backup reads "Install Path" from;
// empty: the store's default folder.  Tests point it elsewhere.
inline std::filesystem::path gRegistryFolder;

// The backup folder: "Install Path" (a folder the installer names; a relative
// one is taken from the program folder) + "Backup", or without that value
// the data root's "Larkwell Data Files/Backup".
std::filesystem::path backupFolder();

struct BackupResult {
    std::vector<std::string> copied;  // file names
    std::vector<std::string> failed;  // file name and why, one each
};

// Copies every database file of the data folder (*.db, the medical files
// MedCheck<id>.db included) into the backup folder, creating it when
// missing.  Each copy is one consistent snapshot, checked before it replaces
// the older copy; a failed copy leaves the older one as it was.
BackupResult backupDataFiles(const std::filesystem::path& dataFolder,
                             const std::filesystem::path& backupFolder);

// File > Backup Data Files: asks, copies and tells what was copied and what
// failed.
void mnuBackupDataFiles_Click();
void bindBackupCommand(ui::Form& mainWindow);

}  // namespace tavora::mainwindow
