/*
 * Builds a throw-away installation on disk for start-up tests and puts the shell's shared state
 * back between tests. The constructor makes the folders, three databases and a settings file that
 * names no default profile; a test then adds the profiles, rows and targets it needs. Each of
 * those additions opens the user database through an object that lives no longer than the call.
 * Resetting the program state works on the running process and leaves the folders alone.
 */
#include "support/startup_folders.h"

#include "support/file_damage.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "platform/db/database.h"
#include "platform/draw/fonts.h"
#include "platform/ui/forms.h"
#include "shell/bas_err_handler.h"
#include "shell/bas_ini_file.h"
#include "shell/nutrient_table.h"
#include "shell/profile_unlocks.h"
#include "shell/registry.h"
#include "shell/schema/schema.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora::testsupport {

namespace {

std::filesystem::path freshRoot() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one program: the second folder of process 4711 ends in "4711-1". A folder left by an
    // earlier process with the same id is removed first.
    auto root = std::filesystem::temp_directory_path() /
                ("tavora-startup-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    return root;
}

db::Database openProfiles(const StartupFolders& folders) {
    return db::Database::open(folders.profilesPath());
}

}  // namespace

// Members are initialised in the order the class declares them, and each path here builds on an
// earlier one, so root has to stay declared first and dataRoot before dataFolder.
StartupFolders::StartupFolders()
    : root(freshRoot()),
      programFolder(root / "program"),
      dataRoot(root / "home"),
      dataFolder(shell::basMain::dataFolderOf(dataRoot)) {
    for (auto sub : {"fonts", "help", "Sound", "Graphics", "Textfiles"}) {
        std::filesystem::create_directories(programFolder / sub);
    }
    std::filesystem::create_directories(dataFolder);
    {
        // The inner blocks end each database object's life before the next file is made, so the
        // constructor holds none of them when it returns.
        auto food = db::Database::create(foodPath());
        schema::createOrUpgrade(food, schema::DatabaseKind::Food);
    }
    {
        auto profiles = db::Database::create(profilesPath());
        // Made at version 1, not brought up to date like the other two, so that start-up meets an
        // old schema.
        schema::createAtVersion(profiles, schema::DatabaseKind::Profiles, 1);
    }
    {
        auto recipes = db::Database::create(recipesPath());
        schema::createOrUpgrade(recipes, schema::DatabaseKind::Recipes);
    }
    writeIniForProfile("0");
}

StartupFolders::~StartupFolders() {
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::int32_t StartupFolders::addDefaultAnnOnRealFoods(
    const std::filesystem::path& programFolder) const {
    // The constructor has already made a food database at this path, so the copy would fail
    // without overwrite_existing. The parameter hides the member of the same name: the source is
    // the caller's folder, not the temporary one.
    std::filesystem::copy_file(programFolder / "data/ZLT10000.db", foodPath(),
                               std::filesystem::copy_options::overwrite_existing);
    const auto ann = addProfile("Ann", "Smith");
    addProfileRow(ann, "2026-01-01", 1800, 150, 120, 140, 20);
    for (int code : {203, 204, 205, 291, 301, 303, 318, 401, 606, 307})
        addTarget(ann, code, 10);
    writeIniForProfile(std::to_string(ann));
    return ann;
}

void StartupFolders::writeIni(const std::string& text) const {
    // Opening the stream empties the old file, so settings not in the text are gone. Binary mode
    // keeps the \r\n line ends as given.
    std::ofstream(iniPath(), std::ios::binary) << text;
}

void StartupFolders::writeIniForProfile(const std::string& userId) const {
    writeIni(
        "[Popup]\r\nProfPopup=7\r\n[Bars]\r\nBars=19\r\n[Intro]\r\nShowIntro=False\r\n"
        "[UserID]\r\nUserID=" +
        userId + "\r\n[Mini]\r\nShowMiniDialog=False\r\n");
}

std::int32_t StartupFolders::addProfile(const std::string& first, const std::string& last,
                                        const std::string& storedPassword) const {
    // Kept in a variable, unlike in the functions below, because the new row id must be asked of
    // the same connection that did the insert.
    auto profiles = openProfiles(*this);
    profiles.execute(
        "INSERT INTO Users (FirstName, LastName, Gender, Password) VALUES (?, ?, ?, ?)",
        {first, last, "F", storedPassword});
    return static_cast<std::int32_t>(profiles.lastInsertRowId());
}

void StartupFolders::addProfileRow(std::int32_t userId, const std::string& date, double targetCal,
                                   double weight, double targetHR, double weightGoal,
                                   double targetBF) const {
    openProfiles(*this).execute(
        "INSERT INTO UserProfile (UserID, ProfDate, TargetCal, Weight, TargetHR, WeightGoal, "
        "TargetBF) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {userId, date, targetCal, weight, targetHR, weightGoal, targetBF});
}

void StartupFolders::addTarget(std::int32_t userId, std::int32_t nutrCode, double level) const {
    openProfiles(*this).execute(
        "INSERT INTO UserNutrLvl (UserID, NutrCode, NutrLvl) VALUES (?, ?, ?)",
        {userId, nutrCode, level});
}

void StartupFolders::damageProfilesFreeList() const {
    damageFile(profilesPath(), FileDamage::FreeList);
}

void resetProgramState() {
    using namespace shell;
    ui::forms().unloadAll();
    ui::forms().collect();
    screens().clear();
    basMain::subEndRun();
    // Screens are unloaded before this point and the databases closed after it, so that nothing
    // goes away ahead of what may still read from it. A new shared global needs its line in this
    // function too, or its value leaks into the next test.
    gUsersRs.reset();
    gUserProfile2Rs.reset();
    gFoodRegisterRs.reset();
    gHopNutRs.reset();
    gUserRecorderRs.reset();
    gFoodDb.close();
    gProfilesDb.close();
    gRecipesDb.close();
    gProgramFolder.clear();
    gDataFolder.clear();
    gIniPath.clear();
    gProfilesDbPath.clear();
    gFoodDbPath.clear();
    gRecipesDbPath.clear();
    gHelpFile.clear();
    gRegistryFolder.clear();
    gUserID = 0;
    gUserName.clear();
    gWeightGoal = gTargetBF = 0;
    gFirstRun = gNoDefaultProfile = gPasswordPending = gPasswordAccepted = false;
    gEditProfileID = 0;
    gSampleProfile = false;
    forgetProfileUnlocks();
    // Not every value starts at zero or empty: this one goes back to 1 and gBarMode to 2.
    gResolutionClass = 1;
    gScreenMode.clear();
    gBarMode = 2;
    gMainForm = nullptr;
    gProgressLoaded = false;
    gFoodCode = 0;
    gIsNewFood = false;
    gMealPlanNumber = 0;
    gMealPlanName.clear();
    gRecipeHelpings = 0;
    gNutrBars = {};
    basErrHandler::gTraceOn = false;
    basErrHandler::gProcStack = {};
    basIniFile::gIniSection.clear();
    basIniFile::gIniFile.clear();
    basIniFile::gIniSectionSet = false;
    for (const auto& file : draw::Fonts::shared().addedFontFiles()) {
        draw::Fonts::shared().removeFontFile(file);
    }
}

void setProfileCursorValues(const basic::Variant& targetCal, const basic::Variant& weight,
                            const basic::Variant& targetHR) {
    // A database of its own that lives as long as the test program.
    static db::Database values = db::Database::openInMemory();
    // A SELECT without a table gives exactly one row, and bound parameters carry Null through
    // unchanged. The new recordset replaces the cursor set by an earlier call.
    shell::gUserProfile2Rs.emplace(
        values.openRecordset("SELECT ? AS TargetCal, ? AS Weight, ? AS TargetHR",
                             db::RecordsetType::Snapshot, {targetCal, weight, targetHR}));
}

}  // namespace tavora::testsupport
