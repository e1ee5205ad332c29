/*
 * Writes a recorded food as a row of the intake table, of a meal plan or of the favourites, and
 * works out the macronutrient grams of a portion. The insert functions share one RecordedFood and
 * store its figures as given, without scaling them by the servings. Nothing is caught here, so
 * database errors reach the caller.
 */
#include "intake/intake_rows.h"

#include "nutrients/food_nutrients.h"
#include "platform/basic/clock.h"
#include "platform/basic/numeric.h"
#include "shell/shared_state.h"

namespace tavora::intake {

namespace {

// An absent figure becomes an empty Variant rather than 0, so that unknown grams are not mistaken
// for none.
basic::Variant orNull(const std::optional<double>& value) {
    return value ? basic::Variant(*value) : basic::Variant();
}

}  // namespace

// Scales the grams of one serving to the portion; a figure unknown per serving stays unknown.
PortionMacros portionMacros(std::int32_t foodCode, bool isNewFood, double servings) {
    const auto perServing = nutrients::macroGramsOf(foodCode, isNewFood);
    const auto portion = [servings](const std::optional<double>& value) -> std::optional<double> {
        if (!value)
            return std::nullopt;
        // Rounding comes after the multiplication: 1.4 g times 3 servings is 4.2 and gives 4,
        // where rounding first would give 3. Ties go to the even number, so 1.5 times 3 = 4.5 also
        // gives 4.
        return basic::roundHalfEven(*value * servings);
    };
    // The values are matched by position, so their order must follow the fields of PortionMacros.
    return {portion(perServing.protein), portion(perServing.fat), portion(perServing.carb),
            portion(perServing.alcohol)};
}

void addIntakeRow(std::int32_t userId, basic::Date conDate, const RecordedFood& food) {
    // The clock is read once, so that RecDate and RecTime belong to the same moment even around
    // midnight. ConDate is the caller's day and may differ from RecDate.
    const basic::DateTime now = basic::now();
    shell::gProfilesDb.execute(
        "INSERT INTO UserRecorder (UserID, RecDate, RecTime, ConDate, MealID, MealDesc, "
        "Calories, Grams, FoodCode, Servings, \"Serving Size\", Notes, GlycemicRating, "
        "ProteinGrams, FatGrams, CarbGrams, AlcoholGrams) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {userId, now.date, basic::DateTime{basic::Date(), now.time}, conDate, food.mealId,
         food.mealDesc, food.calories, food.grams, food.foodCode, food.servings, food.servingSize,
         food.name, food.rating, orNull(food.macros.protein), orNull(food.macros.fat),
         orNull(food.macros.carb), orNull(food.macros.alcohol)});
}

void addPlanRow(std::int32_t planNumber, std::int32_t userId, const RecordedFood& food) {
    // The values are bound by position and must keep the order of the column list. The name is
    // passed twice, for Notes and for FoodName.
    shell::gProfilesDb.execute(
        "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, MealDesc, FoodCode, Servings, "
        "Serving_sz, Calories, Weight_gm, Notes, FoodName, FoodDesc, GI, ProteinGrams, "
        "FatGrams, CarbGrams, AlcoholGrams) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {planNumber, userId, food.mealId, food.mealDesc, food.foodCode, food.servings,
         food.servingSize, food.calories, food.grams, food.name, food.name, food.foodDesc,
         food.rating, orNull(food.macros.protein), orNull(food.macros.fat),
         orNull(food.macros.carb), orNull(food.macros.alcohol)});
}

bool addFavouriteIfNew(std::int32_t userId, const RecordedFood& food) {
    const auto known = shell::gProfilesDb.scalar(
        "SELECT COUNT(*) FROM Favorites WHERE UserID = ? AND FoodCode = ?",
        {userId, food.foodCode});
    // One row for this user and food is enough to skip the insert, whatever its Deleted value,
    // since the count does not look at that column.
    if (known.toInteger() > 0)
        return false;
    shell::gProfilesDb.execute(
        "INSERT INTO Favorites (UserID, FoodName, FoodCode, FoodDesc, Serving_sz, Weight_gm, "
        "Calories, Deleted) VALUES (?, ?, ?, ?, ?, ?, ?, '0')",
        {userId, food.name, food.foodCode, food.name, food.servingSize, food.grams, food.calories});
    return true;
}

}  // namespace tavora::intake
