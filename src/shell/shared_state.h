#pragma once

// The program's shared state: the current profile, the screen mode and bar
// level, the record date, the open databases and the paths of the data
// folder.  Everything starts empty or zero; start-up and the sign-in screens
// fill it, the tools read it.  Only the user-interface thread touches it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/basic/date.h"
#include "platform/basic/variant.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace tavora::ui {
class Form;
}

namespace tavora::shell {

// --- folders and files ---------------------------------------------------
inline std::filesystem::path gProgramFolder;  // fonts/, help/, Sound/, Graphics/, Textfiles/
inline std::filesystem::path gDataFolder;     // <data root>/Larkwell Data Files/Data
inline std::filesystem::path gIniPath;
inline std::filesystem::path gProfilesDbPath;
inline std::filesystem::path gFoodDbPath;
inline std::filesystem::path gRecipesDbPath;
inline std::filesystem::path gHelpFile;

// The food database password, a setting of the installer (empty by default).
inline std::string gFoodDbPassword;

// --- the three databases of the run (opened by the main window) ----------
inline db::Database gFoodDb;
inline db::Database gProfilesDb;
inline db::Database gRecipesDb;

// --- current profile ------------------------------------------------------
inline std::int16_t gUserID = 0;  // 0: no current profile
inline std::string gUserName;
inline std::int16_t gWeightGoal = 0;
inline std::int16_t gTargetBF = 0;
// The current profile's Users row, kept open after sign-in.
inline std::optional<db::Recordset> gUsersRs;
// The shared cursor over the current profile's UserProfile rows (ordered by
// ProfDate, left on the newest); the main window's datUserProfile2.
inline std::optional<db::Recordset> gUserProfile2Rs;
// The daily calorie target, weight and target heart rate of the profile
// cursor's current row, read afresh on every call: an edit of that row or a
// move of the cursor shows at once.  Null with no cursor; error 3021 (no
// current record) while the cursor has no current row (a profile without a
// UserProfile row).
basic::Variant gTargetCal();
basic::Variant gWeight();
basic::Variant gTargetHR();

// --- start-up and sign-in --------------------------------------------------
inline bool gFirstRun = false;
inline bool gNoDefaultProfile = false;
inline bool gPasswordPending = false;
inline bool gPasswordAccepted = false;
inline std::int32_t gEditProfileID = 0;
inline bool gSampleProfile = false;

// --- the picked food and the open meal plan ----------------------------------
inline std::int32_t gFoodCode = 0;
inline bool gIsNewFood = false;  // the picked food is a user food (100000 to 1000000)
inline std::optional<db::Recordset> gFoodRegisterRs;  // main foods found by the last search
inline std::optional<db::Recordset> gHopNutRs;        // nutrient rows of the food last opened
inline std::int32_t gMealPlanNumber = 0;
inline std::string gMealPlanName;
// Helpings of the recipe the recipe builder shows (0 with none).
inline double gRecipeHelpings = 0;

// --- intake screen ---------------------------------------------------------------
inline std::array<std::string, 8> gMealDesc{};  // meal names, entry k is MealID k + 1
inline std::optional<db::Recordset> gUserRecorderRs;
inline std::int16_t gRecorderScale = 0;

// --- screens -----------------------------------------------------------------
inline int gResolutionClass = 1;  // 1 to 12
inline std::string gScreenMode;   // "FR", "MP", "RR", "FC", "PN", "EC"
inline int gBarMode = 2;          // 1: four-bar mode, 2: nineteen-bar mode
inline basic::DateTime gRecordDate;
inline bool gRegisterActive = false;
inline bool gJournalPaneObservations = false;
inline bool gJournalPaneGoals = false;
inline std::int32_t gJournalPrintPage = 0;
inline std::string gPantryList;
inline bool gProfileEditLoading = false;  // the profile editor is filling its pages
inline int gDoEventsResult = 0;
// The web account's transfer window is loaded (the intake screen's Record
// Now brings it to the front after each food).
inline bool gProgressLoaded = false;

// --- printing ----------------------------------------------------------------
inline bool gPrintCancel = false;  // set by a Cancel button, polled by long loops
inline int gPrintError = 0;        // 0 after a good print, 2 after a failed one

// The main window, once it exists (its caption and menus are set by the
// sign-in routines).
inline ui::Form* gMainForm = nullptr;

}  // namespace tavora::shell
