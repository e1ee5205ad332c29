/*
 * Lets a save or removal of a user food span two databases and supplies the small lookups and sums
 * it needs. RecipesAttached works on the shared gProfilesDb, while f_NextFoodCode reads whichever
 * database it is handed. The box lookup and the percent conversions touch no database.
 */
#include "fooddb/user_food_tables.h"

#include <filesystem>
#include <string>

#include "platform/basic/error.h"
#include "platform/db/result_codes.h"
#include "shell/shared_state.h"

namespace tavora::fooddb {

namespace {
constexpr std::int32_t kFirstCode = 100001;
constexpr std::int32_t kLastCode = 1000000;
constexpr int kNoFoodCodes = 9011;
}  // namespace

RecipesAttached::RecipesAttached() {
    // A scope opened inside another finds the schema here and leaves attachedHere_ false, so the
    // outer scope keeps the attachment.
    auto& userDb = shell::gProfilesDb;
    const auto attached =
        userDb.scalar("SELECT count(*) FROM pragma_database_list WHERE name = ?", {kRecipesSchema});
    if (attached.toInteger() > 0)
        return;
    // Checked first because SQLite's ATTACH can create a missing file as an empty database. The
    // error_code overload turns a failed check into false.
    std::error_code error;
    if (!std::filesystem::is_regular_file(shell::gRecipesDbPath, error))
        throw basic::Error(db::err::CannotOpenFile,
                           "Could not find file '" + shell::gRecipesDbPath.string() + "'");
    userDb.execute("ATTACH DATABASE ? AS " + std::string(kRecipesSchema),
                   {shell::gRecipesDbPath.string()});
    attachedHere_ = true;
}

RecipesAttached::~RecipesAttached() {
    if (!attachedHere_)
        return;
    // An exception leaving a destructor ends the program, and SQLite refuses DETACH inside a
    // transaction.
    try {
        shell::gProfilesDb.execute("DETACH DATABASE " + std::string(kRecipesSchema));
    } catch (const std::exception&) {
        // Left attached: the next operation finds it attached and uses it.
    }
}

const NutrientBox* boxOfNutrient(std::int32_t nutrCode) {
    for (const auto& box : kNutrientBoxes) {
        if (box.nutrCode == nutrCode)
            return &box;
    }
    return nullptr;
}

namespace basAdd_Food {

std::int32_t f_NextFoodCode(db::Database& userDb) {
    const auto largest = userDb.scalar("SELECT Max(FoodCode) AS MaxofFoodCode FROM NewFoodDes");
    if (largest.isNull())
        return kFirstCode;
    // A largest code of 999999 still yields 1000000. Gaps are not refilled: 100001 and 100005 give
    // 100006.
    if (largest.toInteger() >= kLastCode)
        throw basic::Error(kNoFoodCodes, "No FoodCodes available");
    return static_cast<std::int32_t>(largest.toInteger()) + 1;
}

double f_AmountFromDV(double dailyValue, double percent) {
    return percent / 100.0 * dailyValue;
}

double f_PercentOfDV(double amount, double dailyValue) {
    // 13 against a daily value of 65 gives 20. The test avoids dividing by zero for boxes that
    // have no daily value.
    return dailyValue == 0 ? 0.0 : amount / dailyValue * 100.0;
}

}  // namespace basAdd_Food

}  // namespace tavora::fooddb
