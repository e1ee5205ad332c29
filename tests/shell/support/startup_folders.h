#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/basic/variant.h"
#include "shell/bas_main.h"

namespace tavora::testsupport {

// A program folder and a data root in a fresh temporary folder, with the
// data folder, its settings file and its three databases as start-up needs
// them: the user database as an older release left it (without PRTarget and
// TargetDuration).  Removed again at the end.
class StartupFolders {
  public:
    StartupFolders();
    ~StartupFolders();
    StartupFolders(const StartupFolders&) = delete;
    StartupFolders& operator=(const StartupFolders&) = delete;

    shell::basMain::StartupFolders folders() const { return {programFolder, dataRoot}; }

    std::filesystem::path root;
    std::filesystem::path programFolder;
    std::filesystem::path dataRoot;
    std::filesystem::path dataFolder;
    std::filesystem::path iniPath() const { return dataFolder / "Larkwell.ini"; }
    std::filesystem::path profilesPath() const { return dataFolder / "Profiles.db"; }
    std::filesystem::path foodPath() const { return dataFolder / "ZLT10000.db"; }
    std::filesystem::path recipesPath() const { return dataFolder / "Recipes.db"; }

    // Replaces the settings file.
    void writeIni(const std::string& text) const;
    // A settings file that opens the given default profile ("0": none).
    void writeIniForProfile(const std::string& userId) const;

    // A profile with a stored password value as given ("" for none).
    std::int32_t addProfile(const std::string& first, const std::string& last,
                            const std::string& storedPassword = "") const;
    // A dated UserProfile row ("2026-01-31").
    void addProfileRow(std::int32_t userId, const std::string& date, double targetCal,
                       double weight, double targetHR, double weightGoal, double targetBF) const;
    void addTarget(std::int32_t userId, std::int32_t nutrCode, double level) const;
    // Ann Smith as the default profile (target 1800 kcal, ten nutrient
    // targets) on a copy of the real food database of `programFolder`
    // (data/ZLT10000.db); returns her id.
    std::int32_t addDefaultAnnOnRealFoods(const std::filesystem::path& programFolder) const;

    // Breaks the list of free pages of the user database: the file still
    // opens but fails its check; its rows survive.
    void damageProfilesFreeList() const;
};

// Puts the program's shared state back as it is when the program starts:
// every screen unloaded, databases closed, globals cleared, the screen
// openers emptied, the single-instance lock released.
void resetProgramState();

// Points the profile cursor at one row holding these values, so that
// gTargetCal(), gWeight() and gTargetHR() give them (Null stays Null).
void setProfileCursorValues(const basic::Variant& targetCal, const basic::Variant& weight = {},
                            const basic::Variant& targetHR = {});

}  // namespace tavora::testsupport
