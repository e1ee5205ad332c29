/*
 * Exercises the backup of the user's databases on real files in a temporary data folder. The
 * fixture points the shared folder settings and the registry store into that folder and keeps
 * Profiles.db open, so copies are taken from a database in use. Some tests go through the menu
 * command with scripted message boxes, others call backupFolder() and backupDataFiles() directly.
 * The copies are then opened as databases and compared with their sources. A test that needs a
 * certain backup folder must set the install path before the backup runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mainwindow/data_backup.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/maintenance.h"
#include "platform/sys/registry_store.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/shared_state.h"
#include "support/test_data_folder.h"

namespace tavora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInstallKey = "Software\\Larkwell Inc.\\Larkwell\\4.0.0.0\\";
// Compared as a whole with the list of copied files, so the order counts as well as the names.
const std::vector<std::string> kDatabases{"MedCheck3.db", "MedCheckTemplate.db", "Profiles.db",
                                          "Recipes.db", "ZLT10000.db"};

class DataBackupTest : public ::testing::Test {
  protected:
    // Fills the shared settings that the backup code reads. MedCheck3.db is made from the template
    // file here so that all five databases are present.
    void SetUp() override {
        fs::copy_file(data.medCheckTemplatePath(), data.folder() / "MedCheck3.db");
        shell::gDataFolder = data.folder();
        shell::gProgramFolder = data.root() / "program";
        mainwindow::gRegistryFolder = data.root() / "config";
        // The user database stays open, as it is while the program runs.
        shell::gProfilesDb = data.openProfiles();
    }
    // The settings are globals that outlive the test, so they are emptied for the next one. The
    // database is closed first, while its folder still exists; the data member is destroyed only
    // after this method.
    void TearDown() override {
        shell::gProfilesDb.close();
        shell::gDataFolder.clear();
        shell::gProgramFolder.clear();
        mainwindow::gRegistryFolder.clear();
    }

    // Writes below gRegistryFolder, which SetUp has pointed into the test folder, so the value
    // disappears with the test data.
    void setInstallPath(const std::string& path) const {
        sys::RegistryStore(mainwindow::gRegistryFolder)
            .write(sys::RegistryRoot::Machine, kInstallKey, "Install Path",
                   sys::RegistryValue::ofText(path));
    }
    // Opens a connection of its own for the count, so it can read a backup copy as well as the
    // Profiles.db that is already open elsewhere.
    static std::int64_t users(const fs::path& file) {
        return db::Database::open(file).scalar("SELECT COUNT(*) FROM Users").toInteger();
    }
    void addUser(const std::string& name) const {
        shell::gProfilesDb.execute("INSERT INTO Users (FirstName, LastName) VALUES (?, 'X')",
                                   {name});
    }

    testsupport::TestDataFolder data;
    ui::testing::ScriptedHost host;
};

TEST_F(DataBackupTest, BackupFolderFollowsTheInstallPathOrDefaultsBesideTheData) {
    // Nothing has been written to the registry store yet, so this is the default folder.
    EXPECT_EQ(mainwindow::backupFolder(), data.root() / "Larkwell Data Files" / "Backup");
    setInstallPath((data.root() / "install").string());
    EXPECT_EQ(mainwindow::backupFolder(), data.root() / "install" / "Backup");
    // A path that is not absolute is taken from the program folder, hence
    // root/program/relative/Backup; the absolute path above was used as it stood.
    setInstallPath("relative");
    EXPECT_EQ(mainwindow::backupFolder(), data.root() / "program" / "relative" / "Backup");
}

TEST_F(DataBackupTest, EveryDatabaseIsCopiedIntoAFreshFolderAndPassesItsCheck) {
    setInstallPath((data.root() / "install").string());
    const fs::path backup = data.root() / "install" / "Backup";
    addUser("Open");  // written through the connection that stays open
    // The boxes are expected in the order they appear: the question first, then the report. Both
    // must be scripted before the command runs, since it shows them within the one call.
    host.expectMessage("Are you sure you want to backup your personal data files?",
                       ui::Answer::Yes);
    host.expectMessage(
        "Your personal data files are backed up to " + backup.string() +
        ". To restore the personal data files, copy the files from the backup directory and "
        "paste them into the " +
        data.folder().string() +
        " directory. At your earliest convenience be sure to copy this backup Larkwell personal "
        "data directory to a backup device off your computer.\n\nCopied: MedCheck3.db, "
        "MedCheckTemplate.db, Profiles.db, Recipes.db, ZLT10000.db.");
    mainwindow::mnuBackupDataFiles_Click();
    host.verify();
    EXPECT_EQ(host.messages().back().box.title, "Backup Data Files!");
    for (const auto& name : kDatabases) {
        ASSERT_TRUE(fs::exists(backup / name)) << name;
        // Opening the copy and checking its integrity shows more than its existence: a file cut
        // short during copying would fail here.
        auto copy = db::Database::open(backup / name);
        EXPECT_TRUE(db::integrityProblems(copy).empty()) << name;
        auto original = db::Database::open(data.folder() / name);
        EXPECT_EQ(copy.tableNames(), original.tableNames()) << name;
    }
    // The user added through the open connection must be in the copy too, so the backup cannot lag
    // behind recent writes.
    EXPECT_EQ(users(backup / "Profiles.db"), users(data.profilesPath()));
    EXPECT_FALSE(fs::exists(backup / "Larkwell.ini")) << "only databases are copied";
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(backup)) {
        ++files;
    }
    EXPECT_EQ(files, kDatabases.size()) << "no temporary file is left behind";
}

TEST_F(DataBackupTest, FailedCopyLeavesTheOlderBackupAndIsReported) {
    const fs::path backup = mainwindow::backupFolder();
    // Makes the older backup that the failing run must preserve.
    auto first = mainwindow::backupDataFiles(data.folder(), backup);
    // The write count below holds only if every file already has an older copy to be replaced, so
    // the test cannot go on without all five.
    ASSERT_EQ(first.copied, kDatabases);
    const auto olderUsers = users(backup / "Profiles.db");
    // Now the source has one user more than the older backup, and the user count tells which of
    // the two lies in the backup folder.
    addUser("Newer");

    // Each copy writes twice (the copy, then its replacement of the older
    // one): the sixth write is the replacement of Profiles.db.
    db::ScopedWriteFault fault(6);
    host.expectMessage("Are you sure you want to backup your personal data files?",
                       ui::Answer::Yes);
    // Recipes.db and ZLT10000.db come after the failed Profiles.db and are still listed as copied,
    // so one failure does not end the run.
    host.expectMessage("The backup to " + backup.string() +
                       " is not complete.\n\nCopied: MedCheck3.db, MedCheckTemplate.db, "
                       "Recipes.db, ZLT10000.db.\n\nNot copied:\nProfiles.db: Injected write "
                       "failure: replacement of the original\n\nAn older backup of a file that "
                       "was not copied is left as it was.");
    mainwindow::mnuBackupDataFiles_Click();
    host.verify();
    // Without this check the test could pass or fail for reasons that have nothing to do with the
    // injected fault.
    ASSERT_TRUE(fault.fired());
    EXPECT_EQ(host.messages().back().box.icon, ui::Icon::Exclamation);
    EXPECT_EQ(users(backup / "Profiles.db"), olderUsers) << "the older backup is intact";
    auto older = db::Database::open(backup / "Profiles.db");
    EXPECT_TRUE(db::integrityProblems(older).empty());
}

TEST_F(DataBackupTest, AnswerNoCopiesNothing) {
    host.expectMessage("Are you sure you want to backup your personal data files?", ui::Answer::No);
    mainwindow::mnuBackupDataFiles_Click();
    EXPECT_EQ(host.messages().size(), 1u);
    // The folder itself must not be created before the user has agreed.
    EXPECT_FALSE(fs::exists(mainwindow::backupFolder()));
}

TEST_F(DataBackupTest, FolderThatCannotBeMadeFailsEveryFile) {
    // An ordinary file takes this name, so no folder can be made beneath it. The stream is closed
    // at the end of its block, before the backup starts.
    const fs::path blocked = data.root() / "blocked";
    { std::ofstream(blocked) << "a file where the folder should be"; }
    const auto result = mainwindow::backupDataFiles(data.folder(), blocked / "Backup");
    EXPECT_TRUE(result.copied.empty());
    // The folder problem is reported once for each of the five databases, and it comes back in the
    // result instead of as an exception.
    EXPECT_EQ(result.failed.size(), kDatabases.size());
}

}  // namespace
}  // namespace tavora
