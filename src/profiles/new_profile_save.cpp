/*
 * Saves a new profile as database rows plus a medical file. The rows go in first, inside one
 * transaction, under the id the Users insert yields; the medical template is then copied under a
 * temporary name, the transaction commits, and a rename gives the copy its final name. A failure
 * before the commit rolls the rows back, and one after it deletes them by id.
 */
#include "profiles/new_profile_save.h"

#include "platform/basic/clock.h"
#include "platform/basic/error.h"
#include "platform/basic/numeric.h"
#include "platform/db/fault_injection.h"
#include "shell/medical_files.h"
#include "shell/password_hash.h"

namespace tavora::profiles {

namespace {

constexpr int kFileWriteError = 3051;

void insertUserProfile(db::Database& profiles, std::int32_t id, const NewProfile& p) {
    // Values match the column list by position, so both must change together. cSng cuts weightRate
    // to single precision: 1.1 is stored as about 1.10000002.
    profiles.execute(
        "INSERT INTO UserProfile (UserID, Weight, WeightRate, WeightGoal, ActivityLvl, Age, "
        "PRTarget, TargetHR, DietType, DietProgram, TargetBF, SustainCalories, TargetCal, "
        "ProfDate, ProfTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, p.weight, static_cast<double>(basic::cSng(p.weightRate)), p.weightGoal,
         p.activityLevel, p.age, p.prTarget, p.targetHR, p.defaultsProgram ? "D" : "C",
         p.dietProgram, p.targetBF, p.sustainCalories, p.targetCalories, basic::today(),
         basic::timeOfDay().iso()});
}

void insertNutrientTargets(db::Database& profiles, std::int32_t id, const NewProfile& p) {
    // Read once, so the eighteen rows share a date even when midnight passes during the save.
    const basic::Variant today(basic::today());
    for (std::size_t r = 0; r < p.macronutrients.size(); ++r) {
        const auto& row = p.macronutrients[r];
        // Rows pair with kMacronutrientRowTable by index. Percent is the share of the calorie
        // target, 600 of 2000 giving 30, so targetCalories must not be 0.
        profiles.execute(
            "INSERT INTO UserNutrLvl (\"Date\", UserID, NutrCode, InputValue, Percent, NutrLvl) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {today, id, kMacronutrientRowTable[r].nutrCode, row.calories,
             100 * row.calories / p.targetCalories, row.bars});
    }
    const auto insertAmount = [&](std::int32_t code, double amount, double bars) {
        profiles.execute(
            "INSERT INTO UserNutrLvl (\"Date\", UserID, NutrCode, InputValue, NutrLvl) "
            "VALUES (?, ?, ?, ?, ?)",
            {today, id, code, amount, bars});
    };
    for (std::size_t i = 0; i < p.additional.size(); ++i) {
        insertAmount(kAdditionalNutrientTable[i].nutrCode, p.additional[i].amount,
                     p.additional[i].bars);
    }
    const auto& fiber = p.additional[kFiberRow];
    // Each half is rounded down by itself: a fibre amount of 11.5 gives 5.75, stored as 5 under
    // both codes.
    for (const std::int32_t code : kFiberHalfCodes) {
        insertAmount(code, basic::intFloor(fiber.amount / 2), basic::intFloor(fiber.bars / 2));
    }
}

void insertMeasurements(db::Database& profiles, std::int32_t id, const NewProfile& p) {
    profiles.execute(
        "INSERT INTO Measurements (MeasureDate, UserID, RBicep, RForearm, RThigh, RCalf, Chest, "
        "Waist, Abdomen, Buttocks, Height, CurrentBMI, TargetBMI, BodyFat) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {basic::today(), id, p.bicep, p.forearm, p.thigh, p.calf, p.chest, p.waist, p.waist,
         p.buttocks, p.height, p.currentBMI, p.targetBMI, p.bodyFat});
}

// The template's copy under a name no other file has, beside its final name.
std::filesystem::path copyTemplate(const std::filesystem::path& dataFolder,
                                   const std::filesystem::path& finalPath) {
    const auto source = dataFolder / "MedCheckTemplate.db";
    const auto temporary = shell::newMedCheckPath(finalPath);
    db::detail::noteWrite("copy of the medical template");
    std::error_code error;
    std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing,
                               error);
    // saveNewProfile has not yet received the temporary path when this throws, so a partial copy
    // has to be removed here.
    if (error) {
        std::filesystem::remove(temporary, error);
        throw basic::Error(kFileWriteError, "The medical database could not be made from '" +
                                                source.string() + "': " + error.message());
    }
    return temporary;
}

// Takes back rows already committed when the medical file could not be put
// in place.
void removeProfileRows(db::Database& profiles, std::int32_t id) {
    auto transaction = profiles.transaction();
    // Table names cannot be bound as parameters, so they are joined into the text. A further table
    // written by the save would have to join this list.
    for (const char* table : {"Users", "UserProfile", "UserNutrLvl", "Measurements"}) {
        profiles.execute(std::string("DELETE FROM ") + table + " WHERE UserID = ?", {id});
    }
    transaction.commit();
}

}  // namespace

std::int32_t saveNewProfile(db::Database& profiles, const std::filesystem::path& dataFolder,
                            const NewProfile& profile) {
    // Hashed before the transaction opens, so a failure here leaves nothing to undo. An empty
    // password is stored as NULL, not as a hash.
    const std::string password =
        profile.password.empty() ? std::string() : shell::hashPassword(profile.password);
    std::int32_t id = 0;
    std::filesystem::path temporary;
    bool committed = false;
    try {
        auto transaction = profiles.transaction();
        profiles.execute(
            "INSERT INTO Users (FirstName, LastName, Gender, Password) VALUES (?, ?, ?, ?)",
            {profile.firstName, profile.lastName, profile.male ? "M" : "F",
             password.empty() ? basic::Variant::null() : basic::Variant(password)});
        // Read right after the Users insert, since a later insert can replace this value.
        id = static_cast<std::int32_t>(profiles.lastInsertRowId());
        // 32767 still passes; 32768 throws before the commit, so the Users row goes too.
        if (id > kLargestProfileId) {
            throw basic::Error(6, "The new profile's id " + std::to_string(id) +
                                      " is beyond the largest id a profile can be opened with, " +
                                      std::to_string(kLargestProfileId) + ".");
        }
        insertUserProfile(profiles, id, profile);
        insertNutrientTargets(profiles, id, profile);
        insertMeasurements(profiles, id, profile);
        const auto finalPath = shell::medCheckPath(dataFolder, id);
        // Copying ahead of the commit lets a missing template or a full disk still cancel the
        // rows.
        temporary = copyTemplate(dataFolder, finalPath);
        transaction.commit();
        committed = true;
        db::detail::noteWrite("medical database into place");
        std::filesystem::rename(temporary, finalPath);
        return id;
    } catch (...) {
        // Empty means copyTemplate returned no path. A failed removal is ignored so that it cannot
        // hide the error being raised again.
        if (!temporary.empty()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
        }
        // Leaving the try block has already destroyed the first transaction object, so the
        // deletion can open its own.
        if (committed) {
            removeProfileRows(profiles, id);
        }
        throw;
    }
}

}  // namespace tavora::profiles
