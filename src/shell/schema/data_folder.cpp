/*
 * Lays out the data folder: the settings file, a copy of the food database and the databases made
 * from their schemas. installDataFolder goes through the files in a fixed order and passes over
 * those already there, so a run after a failed one makes just what is still absent. Profiles.db
 * comes last and goes through createDataFolderFile, which settles where profile ids start before
 * the caller's rows go in.
 */
#include "shell/schema/data_folder.h"

#include <algorithm>
#include <regex>
#include <system_error>

#include "platform/basic/error.h"
#include "platform/sys/settings_file.h"
#include "shell/schema/database_files.h"
#include "shell/schema/embedded_files.h"

namespace tavora::schema {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsFile = "Larkwell.ini";

void copyNewFile(const fs::path& from, const fs::path& to) {
    if (!fs::is_regular_file(from))
        throw basic::Error(basic::err::FileNotFound,
                           "The built food database " + from.string() + " is missing");
    // Copied under a temporary name first, so that a failed copy never
    // leaves a half food database behind.
    auto partial = to;
    partial += ".partial";
    std::error_code error;
    // Overwriting is allowed so that a partial file left by an interrupted copy does not block the
    // next one.
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(partial, to, error);
    if (error) {
        // The clean-up has an error code of its own, so the message below still tells why the copy
        // or the rename failed.
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw basic::Error(
            basic::err::PathFileAccessError,
            "Cannot copy " + from.string() + " to " + to.string() + ": " + error.message());
    }
}

// A new user database numbers its profiles from 1 again, while the medical
// databases of earlier profiles ("MedCheck<id>.db") may still lie in the
// folder: its ids start above the highest of them, so that no profile made
// now takes the place of such a file.
void startIdsAboveMedicalFiles(db::Database& profiles, const fs::path& dataFolder) {
    // At most nine digits are accepted, which keeps the id within a 32-bit long, so stol cannot
    // overflow.
    static const std::regex medicalFile(R"(MedCheck(\d{1,9})\.db)", std::regex::icase);
    long highest = 0;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dataFolder, error)) {
        std::smatch match;
        const auto name = entry.path().filename().string();
        if (std::regex_match(name, match, medicalFile))
            highest = std::max(highest, std::stol(match[1].str()));
    }
    // SQLite gives the next row of an AUTOINCREMENT table an id above the seq stored here: with
    // MedCheck3.db and MedCheck7.db in the folder, 7 is stored and the first new profile gets 8.
    if (highest > 0)
        profiles.execute("INSERT INTO sqlite_sequence (name, seq) VALUES ('Users', ?)",
                         {static_cast<std::int64_t>(highest)});
}

}  // namespace

fs::path dataFolderUnder(const fs::path& dataRoot) {
    return dataRoot / "Larkwell Data Files" / "Data";
}

std::string firstRunSettingsText() {
    return std::string(embeddedFile("data/settings/Larkwell.ini"));
}

db::Database createDataFolderFile(const fs::path& path, DatabaseKind kind,
                                  const fs::path& dataFolder, const AddedRows& newProfilesRows) {
    if (kind != DatabaseKind::Profiles)
        return createDatabaseFile(path, kind);
    return createDatabaseFile(path, kind, true, [&](db::Database& profiles) {
        // This must come before the caller's rows, which would otherwise be numbered from 1 and
        // could meet the medical file of an earlier profile.
        startIdsAboveMedicalFiles(profiles, dataFolder);
        if (newProfilesRows)
            newProfilesRows(profiles);
    });
}

std::vector<fs::path> installDataFolder(const fs::path& dataFolder, const fs::path& foodDatabase,
                                        const AddedRows& newProfilesRows) {
    std::error_code error;
    fs::create_directories(dataFolder, error);
    if (error)
        throw basic::Error(
            basic::err::PathNotFound,
            "Cannot make the data folder " + dataFolder.string() + ": " + error.message());

    std::vector<fs::path> made;
    const auto makeWhenMissing = [&](const fs::path& name, auto&& make) {
        const auto path = dataFolder / name;
        // The link itself is looked at, not its target, so a link that leads nowhere counts as
        // existing and is left alone.
        if (fs::exists(fs::symlink_status(path)))
            return;
        make(path);
        // Reached only when make did not throw, so the list holds finished files only.
        made.push_back(path);
    };
    makeWhenMissing(kSettingsFile, [](const fs::path& path) {
        sys::replaceFileContents(path, firstRunSettingsText());
    });
    makeWhenMissing(fileName(DatabaseKind::Food),
                    [&](const fs::path& path) { copyNewFile(foodDatabase, path); });
    for (const auto kind :
         {DatabaseKind::Recipes, DatabaseKind::MedCheckTemplate, DatabaseKind::Profiles})
        makeWhenMissing(fileName(kind), [&](const fs::path& path) {
            // Only the file is wanted here, so the database that comes back open is closed at
            // once.
            createDataFolderFile(path, kind, dataFolder, newProfilesRows).close();
        });
    return made;
}

}  // namespace tavora::schema
