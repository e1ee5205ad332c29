/*
 * Keeps user foods in the profiles database: a row in NewFoodDes describes the food and rows in
 * NewFoodNutr hold its nutrients. Entries are saved, read back and deleted by food code, and a
 * recipe can be turned into a food. readUserFood also remembers the loaded code and name, which
 * Save_Food needs to rename the matching recipe. The writers use one transaction per call and on
 * failure report the error and return 0 or false, while readUserFood throws.
 */
#include "fooddb/user_food_store.h"

#include <cmath>
#include <string_view>

#include "fooddb/user_food_tables.h"
#include "platform/basic/clock.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/basic/text.h"
#include "platform/db/result_codes.h"
#include "platform/ui/host.h"
#include "shell/bas_err_handler.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::fooddb::basAdd_Food {

namespace {

using shell::basErrHandler::ErrorMode;
using shell::basErrHandler::TracedScope;

constexpr int kFoodNotFound = 9010;
constexpr std::int32_t kEnergy = 208;
// Marks a food made from a recipe. pantryQuery compares Serving_sz with the same text, so the two
// must stay equal.
constexpr const char* kRecipeHelping = "Recipe Helping";

void reportStoreError() {
    const auto error = shell::currentError();
    shell::basErrHandler::f_ShowError(error.number(), error.description(), ErrorMode::Report);
}

// An optional numeric box: Null when empty, its number, or error 3421
// naming the box when it holds something else.
basic::Variant optionalNumber(std::string_view text, std::string_view boxCaption) {
    const auto trimmed = basic::trim(text);
    if (trimmed.empty())
        return basic::Variant::null();
    if (const auto number = basic::toNumber(trimmed))
        return *number;
    // Save_Food calls this before it opens its transaction, which is what makes the last sentence
    // of the message true.
    throw basic::Error(db::err::DataTypeConversion,
                       "The " + std::string(boxCaption) + " box holds \"" + trimmed +
                           "\", which is not a number.  Nothing was saved.");
}

bool foodExists(std::int32_t code) {
    return shell::gProfilesDb.scalar("SELECT count(*) FROM NewFoodDes WHERE FoodCode = ?", {code})
               .toInteger() > 0;
}

void writeNutrient(std::int32_t code, std::int32_t nutrCode, double value,
                   const basic::Variant& percent) {
    // Inserts the value or overwrites the one already there. The ON CONFLICT clause needs a unique
    // key on FoodCode and NutrCode.
    shell::gProfilesDb.execute(
        "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal, NutrDV) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (FoodCode, NutrCode) DO UPDATE SET NutrVal = excluded.NutrVal, "
        "NutrDV = excluded.NutrDV",
        {code, nutrCode, value, percent});
}

void writeNutrients(std::int32_t code, UserFoodEntry& entry) {
    writeNutrient(code, kEnergy, basic::val(entry.Calories), 0.0);
    for (const auto& box : kNutrientBoxes) {
        const double amount = basic::val(entry.amountBox(box.page, box.index));
        const bool percentRead = box.page == 3 || box.dailyValue != 0;
        const double percent = percentRead ? basic::val(entry.percentBox(box.page, box.index)) : 0;
        if (box.alwaysWritten || amount != 0) {
            writeNutrient(code, box.nutrCode, amount, percent);
        } else {
            // An amount of 0 is kept as no row. Without this delete, a box that held 5 and was
            // cleared in an edit would come back as 5 on the next load.
            shell::gProfilesDb.execute(
                "DELETE FROM NewFoodNutr WHERE FoodCode = ? AND NutrCode = ?",
                {code, box.nutrCode});
        }
    }
}

void writeFoodRow(std::int32_t code, const UserFoodEntry& entry, const basic::Variant& weight,
                  const basic::Variant& servings) {
    const auto today = basic::today();
    // REPLACE discards an existing row with the same key instead of changing it, so a column left
    // out here would lose its value on an edit. Deleted is written as '0', which brings a hidden
    // food back into the lists.
    shell::gProfilesDb.execute(
        "INSERT OR REPLACE INTO NewFoodDes (FoodCode, FoodName, FoodDesc, Mfg, SrcCode, Deleted, "
        "Serving_sz, Weight_gm, Serv_Container, Calories, Calories_Fat, Ingredients, AddDate, "
        "ModDate) VALUES (?, ?, ?, ?, 10, '0', ?, ?, ?, ?, ?, ?, ?, ?)",
        {code, entry.FoodName, entry.FoodDesc, entry.Mfg, entry.Serving_Sz, weight, servings,
         basic::val(entry.Calories), basic::val(entry.Calories_Fat), entry.Ingredients, today,
         today});
}

// The deletes of Delete_Food2, inside the caller's transaction.
void deleteFoodRows(std::int32_t foodCode) {
    static constexpr std::string_view kTables[] = {
        "PrintQueue", "NewFoodDes", "NewFoodNutr", "UserMealPlan", "FairCompare", "Favorites",
    };
    auto& userDb = shell::gProfilesDb;
    for (const auto table : kTables)
        userDb.execute("DELETE FROM " + std::string(table) + " WHERE FoodCode = ?", {foodCode});
    // This table is in the attached recipes database, so the caller must hold a RecipesAttached;
    // both callers do.
    userDb.execute("DELETE FROM " + std::string(kRecipesSchema) + ".RecipeFood WHERE FoodCode = ?",
                   {foodCode});
}

}  // namespace

std::int32_t Save_Food(UserFoodEntry& entry) {
    TracedScope trace("basAdd_Food.Save_Food");
    try {
        auto& userDb = shell::gProfilesDb;
        std::int32_t code = basic::cLng(basic::val(entry.FoodCode));
        if (code == 0)
            code = f_NextFoodCode(userDb);
        const bool edit = foodExists(code);
        // The name is checked for new foods alone, since an edited food would otherwise collide
        // with its own row.
        if (!edit &&
            userDb.scalar("SELECT count(*) FROM NewFoodDes WHERE FoodName = ?", {entry.FoodName})
                    .toInteger() > 0) {
            ui::msgBox(
                "A food with this name already exists. To save this food, go back to the first "
                "screen and give it a different name.",
                ui::Buttons::OK, ui::Icon::None, "Name Already Exists");
            return 0;
        }
        const auto weight = optionalNumber(entry.Weight_gm, "grams/mL");
        const auto servings = optionalNumber(entry.Serving_Container, "Servings/Container");
        // Declared before the transaction, so it is destroyed after it and outlives the update of
        // the recipe table.
        RecipesAttached recipes;
        auto transaction = userDb.transaction();
        // A recipe and its food are matched by name, so renaming the food renames the recipe.
        // gLoadedFoodName is the old name of this food only if the codes agree: loaded as "Bean
        // Soup" and saved as "Chili", it turns the recipe "Bean Soup" into "Chili".
        if (edit && code == gLoadedFoodCode && entry.Serving_Sz == kRecipeHelping) {
            userDb.execute("UPDATE " + std::string(kRecipesSchema) +
                               ".Recipe SET RecipeName = ? WHERE RecipeName = ?",
                           {entry.FoodName, gLoadedFoodName});
        }
        writeFoodRow(code, entry, weight, servings);
        writeNutrients(code, entry);
        transaction.commit();
        // Set after the commit, so a failed save leaves a new entry without a code, and saving
        // again after a success edits the same food.
        entry.FoodCode = std::to_string(code);
        return code;
    } catch (...) {
        reportStoreError();
        return 0;
    }
}

UserFoodEntry readUserFood(std::int32_t foodCode) {
    auto rows = shell::gProfilesDb.openRecordset(
        "SELECT NewFoodDes.*, NutrCode, NutrVal, NutrDV FROM NewFoodDes LEFT JOIN NewFoodNutr "
        "ON NewFoodDes.FoodCode = NewFoodNutr.FoodCode WHERE NewFoodDes.FoodCode = ?",
        db::RecordsetType::Snapshot, {foodCode});
    // The LEFT JOIN gives at least one row for an existing food even without nutrients, so no row
    // at all means an unknown code. Throwing here leaves the remembered code and name untouched.
    if (rows.eof())
        throw basic::Error(kFoodNotFound, "Food Code: " + std::to_string(foodCode) + " not found");
    UserFoodEntry entry;
    // A field without a value (an optional box left empty) loads as an empty box.
    const auto text = [&rows](std::string_view field) { return rows[field].toTextOrEmpty(); };
    entry.FoodCode = std::to_string(foodCode);
    entry.FoodName = text("FoodName");
    gLoadedFoodName = entry.FoodName;
    gLoadedFoodCode = foodCode;
    entry.FoodDesc = text("FoodDesc");
    entry.Mfg = text("Mfg");
    entry.Serving_Sz = text("Serving_sz");
    entry.Weight_gm = text("Weight_gm");
    entry.Serving_Container = text("Serv_Container");
    entry.Calories = rows["Calories"].isNull() ? "" : basic::format(rows["Calories"], "###0");
    entry.Calories_Fat = text("Calories_Fat");
    entry.Ingredients = text("Ingredients");
    // The join repeats the food's columns in each row, so the loop reads the nutrient columns
    // alone. NutrCode is Null for a food without nutrients, and nutrients that have no box are
    // skipped.
    for (; !rows.eof(); rows.moveNext()) {
        if (rows["NutrCode"].isNull())
            continue;
        const auto* box = boxOfNutrient(static_cast<std::int32_t>(rows["NutrCode"].toInteger()));
        if (box == nullptr)
            continue;
        entry.amountBox(box->page, box->index) = basic::format(rows["NutrVal"], "###0.0");
        if (!rows["NutrDV"].isNull())
            entry.percentBox(box->page, box->index) = basic::format(rows["NutrDV"], "###0.0");
    }
    for (int i = 0; i < 13; ++i) {
        for (auto* box : {&entry.GmVal[i], &entry.DVal[i], &entry.GmVal2[i], &entry.DVal2[i]}) {
            // Boxes still empty become "0". The condition leaves out GmVal2[12] and DVal2[12], so
            // at index 12 just GmVal and DVal are filled.
            if (box->empty() && (i < 12 || box == &entry.GmVal[i] || box == &entry.DVal[i]))
                *box = '0';
        }
    }
    return entry;
}

bool Delete_Food2(std::int32_t foodCode) {
    try {
        RecipesAttached recipes;
        auto transaction = shell::gProfilesDb.transaction();
        // Removes the food's rows for good, unlike hiding in the Pantry, which sets Deleted.
        deleteFoodRows(foodCode);
        transaction.commit();
        return true;
    } catch (...) {
        const auto error = shell::currentError();
        ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
                   " in Delete_Food2 routine ");
        return false;
    }
}

std::int32_t Add_Recipe_to_NewFoods(std::int32_t recipeID, std::int32_t gramsPerHelping) {
    TracedScope trace("basAdd_Food.Add_Recipe_to_NewFoods");
    try {
        auto& userDb = shell::gProfilesDb;
        const std::int32_t code = f_NextFoodCode(userDb);
        RecipesAttached recipes;
        auto recipe = userDb.openRecordset(
            "SELECT * FROM " + std::string(kRecipesSchema) + ".Recipe WHERE RecipeID = ?",
            db::RecordsetType::Snapshot, {recipeID});
        if (recipe.eof())
            throw basic::Error(db::err::NoCurrentRecord);
        const auto name = recipe["RecipeName"];
        const double helpings = recipe["Servings"].isNull() ? 0 : recipe["Servings"].toDouble();
        auto transaction = userDb.transaction();
        // A food of the same name is replaced by the new one. The codes are collected first so
        // that no rows are deleted while the query is still reading them.
        std::vector<std::int32_t> replaced;
        userDb.forEachRow("SELECT FoodCode FROM NewFoodDes WHERE FoodName = ?", {name},
                          [&replaced](const db::RowView& row) {
                              replaced.push_back(static_cast<std::int32_t>(row.integer(0)));
                          });
        for (const auto old : replaced)
            deleteFoodRows(old);
        // The nutrient totals are taken from here as they stand, so they must already be those of
        // this recipe.
        const auto& bars = shell::gNutrBars;
        const auto today = basic::today();
        // Missing or zero servings are stored as 1. Fat calories are 9 per gram, rounded half to
        // even: a total of 10.5 gives 94.5, stored as 94.
        userDb.execute(
            "INSERT INTO NewFoodDes (FoodCode, FoodName, FoodDesc, Mfg, SrcCode, Serving_sz, "
            "Serv_Container, Weight_gm, Calories, Calories_Fat, Ingredients, AddDate, ModDate, "
            "Deleted) VALUES (?, ?, ?, ?, 11, ?, ?, ?, ?, ?, '', ?, ?, '0')",
            {code, name, recipe["RecipeDesc"], std::to_string(shell::gUserID), kRecipeHelping,
             helpings > 0 ? static_cast<double>(basic::cLng(helpings)) : 1.0, gramsPerHelping,
             bars[1].Total, basic::roundHalfEven(bars[2].Total * 9), today, today});
        if (userDb.scalar("SELECT count(*) FROM NewFoodNutr WHERE FoodCode = ?", {code})
                .toInteger() > 0) {
            // Undoes the deletes above as well, so the replaced foods are kept.
            transaction.rollback();
            ui::msgBox("Nutrient records already exist for this food.", ui::Buttons::OK,
                       ui::Icon::Information, "ADD ERROR");
            return 0;
        }
        userDb.execute(
            "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal, NutrDV) VALUES (?, ?, ?, 0)",
            {code, kEnergy, bars[1].Total});
        // Entry 1 went in above as energy, so the loop starts at 2. Zero totals and entries
        // without a nutrient code get no row.
        for (int record = 2; record <= shell::kNutrientModelSize; ++record) {
            if (bars[record].Total > 0 && bars[record].NutrCode != 0) {
                userDb.execute(
                    "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal) VALUES (?, ?, ?)",
                    {code, bars[record].NutrCode, bars[record].Total});
            }
        }
        transaction.commit();
        return code;
    } catch (...) {
        reportStoreError();
        return 0;
    }
}

}  // namespace tavora::fooddb::basAdd_Food
