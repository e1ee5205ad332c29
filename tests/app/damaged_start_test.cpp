// The whole program started by the Qt front end on a data folder one of
// whose files is damaged: it starts into its main window, and says so once.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "mainwindow/main_routines.h"
#include "platform/db/database.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "shell/bas_main.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "whole_program_start.h"

namespace tavora {
namespace {

namespace fs = std::filesystem;

// What a damaged file leaves after the start: the table checked, the rows
// it must and may hold (`atMost` those it held before the damage).
struct Afterwards {
    std::string table;
    std::int64_t atLeast = 0;
    std::int64_t atMost = 0;
    // Rows of the table no row may match afterwards (deleted ones); empty
    // for none.
    std::string denied;
};

// A damaged file in the data folder: how it is damaged, and what the one
// box begins with after the file's path.
struct DamagedFile {
    const char* name;
    fs::path (testsupport::StartupFolders::*path)() const;
    std::function<Afterwards(const testsupport::StartupFolders&, std::int32_t ann)> damage;
    const char* box;
};

std::string pageOf(const fs::path& file, std::int64_t page, std::int64_t pageSize) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(pageSize), '\0');
    in.seekg((page - 1) * pageSize);
    in.read(bytes.data(), pageSize);
    return bytes;
}

void writePage(const fs::path& file, std::int64_t page, const std::string& bytes) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp((page - 1) * static_cast<std::int64_t>(bytes.size()));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Ann's intake entries `first` ... `last`, as the program records them.
void recordIntake(db::Database& profiles, std::int32_t ann, int first, int last,
                  const std::string& notes) {
    auto tx = profiles.transaction();
    for (int entry = first; entry <= last; ++entry)
        profiles.execute(
            "INSERT INTO UserRecorder (UserID, RecDate, RecTime, ConDate, MealID, MealDesc, "
            "Calories, Grams, FoodCode, Servings, Notes) VALUES (?, ?, '08:00:00', ?, ?, "
            "'Breakfast', ?, 100, ?, 1, ?)",
            {ann, "2026-01-01",
             "2025-" + std::to_string(1 + entry / 28 % 12) + "-" + std::to_string(1 + entry % 28),
             entry, 100.0 + entry, 1000 + entry % 397, notes + " " + std::to_string(entry)});
    tx.commit();
}

// Recipes.db cut after its first page: its list of tables, and not one
// row.  A new, empty file takes its place.
Afterwards cutAfterItsListOfTables(const testsupport::StartupFolders& data, std::int32_t) {
    fs::resize_file(data.recipesPath(), 4096);
    return {.table = "Recipe", .atLeast = 0, .atMost = 0, .denied = {}};
}

// Profiles.db grown; an older copy taken; then entries recorded, edited and
// deleted as the program does (with `secure_delete` off, so that the pages
// freed keep the deleted rows), so that the file's page 1 names more pages
// and another list of free pages; then the older copy's page 1 written over
// the file, and one leaf of the intake table random.  Every entry of the
// other leaves stays, and no deleted one comes back.
Afterwards olderPageOneAndADamagedLeaf(const testsupport::StartupFolders& data, std::int32_t ann) {
    const fs::path file = data.profilesPath();
    std::int64_t pageSize = 0;
    {
        auto profiles = db::Database::open(file);
        recordIntake(profiles, ann, 1, 600, "kept");
        pageSize = profiles.scalar("PRAGMA page_size").toInteger();
    }
    const std::string olderPageOne = pageOf(file, 1, pageSize);
    std::int64_t leaf = 0;
    std::int64_t onLeaf = 0;
    std::int64_t entries = 0;
    {
        auto profiles = db::Database::open(file);
        profiles.execute("PRAGMA secure_delete = OFF");
        recordIntake(profiles, ann, 601, 900, "deleted");
        recordIntake(profiles, ann, 901, 1100, "kept");
        profiles.execute("UPDATE UserRecorder SET Servings = 2 WHERE rowid % 7 = 0");
        profiles.execute("DELETE FROM UserRecorder WHERE Notes LIKE 'deleted%'");
        entries = profiles.scalar("SELECT count(*) FROM UserRecorder").toInteger();
        const auto middle = profiles
                                .scalar(
                                    "SELECT count(*) FROM dbstat WHERE name = 'UserRecorder' AND "
                                    "pagetype = 'leaf'")
                                .toInteger() /
                            2;
        profiles.forEachRow(
            "SELECT pageno, ncell FROM dbstat WHERE name = 'UserRecorder' AND pagetype = 'leaf' "
            "ORDER BY pageno LIMIT 1 OFFSET ?",
            {middle}, [&](const db::RowView& row) {
                leaf = row.integer(0);
                onLeaf = row.integer(1);
            });
    }
    const std::string newerPageOne = pageOf(file, 1, pageSize);
    // The older page 1 names fewer pages, and another list of free pages
    // (its first trunk and its count).
    EXPECT_NE(olderPageOne.substr(28, 4), newerPageOne.substr(28, 4));
    EXPECT_NE(olderPageOne.substr(32, 8), newerPageOne.substr(32, 8));
    writePage(file, 1, olderPageOne);
    std::mt19937 random(53);
    std::string noise(static_cast<std::size_t>(pageSize), '\0');
    for (auto& byte : noise)
        byte = static_cast<char>(random());
    writePage(file, leaf, noise);
    return {.table = "UserRecorder",
            .atLeast = entries - onLeaf,
            .atMost = entries,
            .denied = "Notes LIKE 'deleted%'"};
}

const DamagedFile kDamagedFiles[] = {
    {"ARecipeFileCutAfterItsListOfTablesIsMadeAfresh", &testsupport::StartupFolders::recipesPath,
     cutAfterItsListOfTables, "' was damaged and none of its rows could be read"},
    {"AProfilesFileWithAnOlderPageOneAndADamagedLeafIsRepaired",
     &testsupport::StartupFolders::profilesPath, olderPageOneAndADamagedLeaf,
     "' was damaged and has been repaired"},
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name;
}

class DamagedStart : public qt::testing::FrontEndTest,
                     public ::testing::WithParamInterface<DamagedFile> {
  protected:
    void SetUp() override {
        testsupport::prepareWholeProgram(data);
        ann = data.addProfile("Ann", "Smith");
        data.addProfileRow(ann, "2026-01-01", 2000, 150, 120, 140, 20);
        data.writeIniForProfile(std::to_string(ann));
        // Every box the program shows, by its text; each is answered.
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            std::string text;
            for (auto* label : dialog.findChildren<QLabel*>())
                text += label->text().toStdString();
            boxes.push_back(text);
            dialog.accept();
        });
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    testsupport::StartupFolders data;
    std::int32_t ann = 0;
    std::vector<std::string> boxes;
};

// The program starts on the damaged file into its main window after one
// box, which names the file; the damaged file is kept beside the one it
// now uses, which passes its check.
TEST_P(DamagedStart, EndsInTheMainWindowAfterOneBox) {
    const DamagedFile& damaged = GetParam();
    const fs::path path = (data.*damaged.path)();
    const Afterwards afterwards = damaged.damage(data, ann);
    const auto damagedSize = fs::file_size(path);

    ASSERT_EQ(shell::basMain::Main(data.folders()).outcome,
              shell::basMain::StartupOutcome::Running);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("'" + path.string() + damaged.box)) << boxes[0];
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(data.dataFolder))
        if (entry.path().filename().string().starts_with(path.filename().string() + ".damaged-"))
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::file_size(kept[0]), damagedSize);
    auto* main = ui::forms().find("frmZLTMain");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->visible());
    auto now = db::Database::open(path, {.readOnly = true});
    EXPECT_EQ(now.scalar("PRAGMA integrity_check").toText(), "ok");
    const auto rows = now.scalar("SELECT count(*) FROM \"" + afterwards.table + "\"").toInteger();
    EXPECT_GE(rows, afterwards.atLeast) << boxes[0];
    EXPECT_LE(rows, afterwards.atMost) << boxes[0];
    // The loss told exactly: "N of M rows", M the rows the table held.
    if (rows < afterwards.atMost) {
        const std::string told = afterwards.table + ": " +
                                 std::to_string(afterwards.atMost - rows) + " of " +
                                 std::to_string(afterwards.atMost) + " rows";
        EXPECT_NE(boxes[0].find(told), std::string::npos) << told << " in " << boxes[0];
    }
    if (!afterwards.denied.empty()) {
        EXPECT_EQ(now.scalar("SELECT count(*) FROM \"" + afterwards.table + "\" WHERE " +
                             afterwards.denied)
                      .toInteger(),
                  0)
            << boxes[0];
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedStart, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavora
