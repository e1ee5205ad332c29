/*
 * Deletes one profile's rows from the user and recipe databases together with its medical file.
 * Since a file cannot join a database transaction, the file is first renamed, then the rows are
 * deleted and committed, and only then is the renamed file removed. MedicalFileAside ties the two
 * together: leaving deleteProfile by an error before removeForGood renames the file back. The
 * journal check comes before all of this, so a refusal there changes nothing.
 */
#include "shell/profile_deletion.h"

#include <array>
#include <string>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "shell/shared_state.h"

namespace tavora::shell {

namespace {

constexpr std::string_view kRecipesSchema = "recipes";

// Names starting with "recipes." resolve only on a connection that attached the recipe database
// under kRecipesSchema.
constexpr std::array kProfileTables{
    ProfileTable{"UserExerLog", "UserID"},
    ProfileTable{"UserNutrLvl", "UserID"},
    ProfileTable{"Measurements", "UserID"},
    ProfileTable{"Favorites", "UserID"},
    ProfileTable{"UserRecorder", "UserID"},
    ProfileTable{"UserProfile", "UserID"},
    ProfileTable{"Users", "UserID"},
    ProfileTable{"UserMealPlanIndex", "UserID"},
    ProfileTable{"UserMealPlan", "UserID"},
    ProfileTable{"WaterCoffee", "UserID"},
    ProfileTable{"MPWaterCoffee", "UserID"},
    ProfileTable{"GlycemicUserRate", "UserID"},
    ProfileTable{"ShoppingList", "UserID"},
    ProfileTable{"Journal", "UserID"},
    ProfileTable{"Progress", "UserID"},
    ProfileTable{"Sync", "UserId"},
    ProfileTable{"PrintQueue", "UserID"},
    ProfileTable{"FairCompare", "ProfileID"},
    ProfileTable{"recipes.Recipe", "ProfileID"},
};

// Rows found through the profile's plans and recipes rather than its id;
// deleted before the plans and recipes themselves.
constexpr std::array<std::string_view, 2> kRowsOfTheProfilesPlansAndRecipes{
    "DELETE FROM UserMealPlan WHERE MealPlanNumber IN "
    "(SELECT MealPlanNumber FROM UserMealPlanIndex WHERE UserID = ?)",
    "DELETE FROM recipes.RecipeFood WHERE RecipeID IN "
    "(SELECT RecipeID FROM recipes.Recipe WHERE ProfileID = ?)",
};

constexpr int kActiveProfile = basic::err::InvalidProcedureCall;

// Both files must keep rollback journals: only then does SQLite commit
// across attached databases as one.
void requireRollbackJournals(db::Database& db) {
    for (std::string schema : {std::string("main"), std::string(kRecipesSchema)}) {
        const std::string mode =
            basic::lcase(db.scalar("PRAGMA " + schema + ".journal_mode").toTextOrEmpty());
        // Modes such as "wal" or "memory" are refused here, before the medical file is touched.
        if (mode != "delete" && mode != "truncate" && mode != "persist") {
            throw basic::Error(basic::err::CannotWrite,
                               "The " + schema + " database keeps a " + mode +
                                   " journal; a profile can only be deleted from databases with "
                                   "rollback journals.");
        }
    }
}

// The medical file moved aside for the length of the deletion: put back
// unless the deletion commits.
class MedicalFileAside {
  public:
    // A profile without a medical file leaves moved_ false, and the later steps then do nothing.
    // The flag is set only after the rename succeeded, so a failed rename leaves the file under
    // its own name.
    explicit MedicalFileAside(std::filesystem::path file)
        : file_(std::move(file)), aside_(deletingMedCheckPath(file_)) {
        if (std::filesystem::exists(file_)) {
            db::detail::noteWrite("medical file set aside");
            std::filesystem::rename(file_, aside_);
            moved_ = true;
        }
    }
    // A copy would rename the same file back a second time, or undo a removal made through the
    // other object.
    MedicalFileAside(const MedicalFileAside&) = delete;
    MedicalFileAside& operator=(const MedicalFileAside&) = delete;
    ~MedicalFileAside() {
        if (moved_) {
            // The error code overload keeps the rename from throwing, which in a destructor would
            // end the program.
            std::error_code ignored;
            std::filesystem::rename(aside_, file_, ignored);
        }
    }

    std::error_code removeForGood() {
        std::error_code error;
        if (moved_) {
            std::filesystem::remove(aside_, error);
            // Cleared even when the removal failed: the rows are gone by then, so the destructor
            // must not bring the file back.
            moved_ = false;
        }
        return error;
    }

  private:
    std::filesystem::path file_;
    std::filesystem::path aside_;
    bool moved_ = false;
};

}  // namespace

std::span<const ProfileTable> profileTables() {
    return kProfileTables;
}

std::error_code deleteProfile(std::int32_t userId) {
    if (userId == gUserID) {
        throw basic::Error(kActiveProfile, "You can't delete the active user");
    }
    // A connection of its own with the recipe database attached, so that one
    // transaction covers both files.
    auto db = db::Database::open(gProfilesDb.path());
    // The path can be bound as a parameter, and the alias must match the schema name written in
    // the table list and the statements.
    db.execute("ATTACH DATABASE ? AS " + std::string(kRecipesSchema), {gRecipesDb.path().string()});
    requireRollbackJournals(db);

    // Declared before the transaction so that it is destroyed after it: on an error the
    // transaction object ends first, then the file returns.
    MedicalFileAside medicalFile(medCheckPath(userId));
    auto transaction = db.transaction();
    for (auto statement : kRowsOfTheProfilesPlansAndRecipes) {
        db.execute(statement, {userId});
    }
    for (const auto& [table, column] : kProfileTables) {
        // SQL cannot bind table or column names, so these are joined in from the constant list;
        // the id alone is a parameter.
        db.execute("DELETE FROM " + std::string(table) + " WHERE " + std::string(column) + " = ?",
                   {userId});
    }
    transaction.commit();
    // From here a failure is returned, not thrown, because the deletion itself has already been
    // committed.
    return medicalFile.removeForGood();
}

}  // namespace tavora::shell
