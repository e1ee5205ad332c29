/*
 * Holds a small fixed set of foods for tests, split into main foods and the user's own, with a
 * lookup by code across both. Each list is built on its first use and then stays unchanged for the
 * life of the program, so references to its foods remain valid.
 */
#include "support/fixture_foods.h"

#include <stdexcept>

namespace tavora::testsupport {

namespace {

// Values after USDA SR figures, rounded; each food's 208 row is its calories.
FixtureFood makeFood(int code, std::string name, std::string serving, std::optional<double> grams,
                     double calories, std::map<int, double> nutrients, bool hidden = false) {
    // The map is a copy, so the calories can be written into it; this overrides any 208 entry
    // passed in, and the two figures cannot drift apart. Butter gets 102 in both places.
    nutrients[208] = calories;
    return {code,  std::move(name), std::move(serving), grams, calories, std::move(nutrients),
            hidden};
}

}  // namespace

const std::vector<FixtureFood>& fixtureMainFoods() {
    // Special cases sit among the ordinary foods: the unsalted butter is hidden, the tea has no
    // weight in grams, and the beer has a stored zero for 204 where other foods simply lack a row.
    static const std::vector<FixtureFood> foods{
        makeFood(food::kButter, "Butter, salted", "1 tbsp", 14.2, 102,
                 {{204, 11.52}, {203, 0.12}, {205, 0.01}, {606, 7.29}, {601, 30.5}, {307, 91.3}}),
        makeFood(food::kEgg, "Egg, whole, raw, fresh", "1 large", 50, 72,
                 {{203, 6.28}, {204, 4.76}, {205, 0.36}, {601, 186}, {307, 71}}),
        makeFood(food::kUnsaltedButterHidden, "Butter, without salt", "1 tbsp", 14.2, 102,
                 {{204, 11.52}, {203, 0.12}}, true),
        makeFood(food::kChickenBreast, "Chicken, broilers or fryers, breast, meat only, raw",
                 "100 grams", 100, 120, {{203, 22.5}, {204, 2.62}, {601, 73}, {307, 45}}),
        makeFood(food::kApple, "Apples, raw, with skin", "1 medium", 182, 95,
                 {{205, 25.13}, {291, 4.4}, {241, 18.91}, {203, 0.47}, {204, 0.31}, {401, 8.4}}),
        makeFood(food::kBanana, "Bananas, raw", "1 medium", 118, 105,
                 {{205, 26.95}, {291, 3.1}, {241, 14.43}, {203, 1.29}, {204, 0.39}, {306, 422}}),
        makeFood(food::kBroccoli, "Broccoli, raw", "1 cup chopped", 91, 31,
                 {{203, 2.57}, {204, 0.34}, {205, 6.04}, {291, 2.4}, {401, 81.2}, {318, 567}}),
        makeFood(food::kBeer, "Beer, regular, all", "1 can", 356, 153,
                 {{205, 12.64}, {203, 1.64}, {221, 13.88}, {204, 0}}),
        makeFood(food::kTeaWithoutWeight, "Tea, black, brewed", "1 cup", std::nullopt, 2,
                 {{307, 7}}),
        makeFood(food::kRice, "Rice, white, long-grain, raw", "1 cup", 185, 675,
                 {{205, 147.91}, {203, 13.19}, {204, 1.22}, {291, 2.4}}),
    };
    return foods;
}

const std::vector<FixtureFood>& fixtureUserFoods() {
    // The fruit salad is half of one apple plus one banana from the main list: (182 + 118) / 2 =
    // 150 grams and (95 + 105) / 2 = 100 calories, its listed nutrients likewise. Change either
    // fruit and these figures must follow.
    static const std::vector<FixtureFood> foods{
        makeFood(food::kOatCookie, "Grandma's Oat Cookie", "1 cookie", 30, 140,
                 {{203, 2}, {204, 6}, {205, 20}, {241, 9}}),
        makeFood(food::kProteinShake, "Protein Shake Mix", "1 scoop", 33, 120,
                 {{203, 24}, {204, 1.5}, {205, 3}}),
        makeFood(food::kFruitSaladRecipe, "Fruit Salad", "Recipe Helping", 150, 100,
                 {{205, 26.04}, {291, 3.75}, {241, 16.67}, {203, 0.88}, {204, 0.35}, {401, 4.2}}),
    };
    return foods;
}

const FixtureFood& fixtureFood(int code) {
    // Main foods are searched first, so they would win if a code appeared in both lists.
    for (const auto* list : {&fixtureMainFoods(), &fixtureUserFoods()})
        for (const auto& food : *list)
            if (food.code == code)
                return food;
    // An unknown code throws, so a mistyped one stops the test at once and callers need no check
    // for a missing food.
    throw std::out_of_range("no fixture food " + std::to_string(code));
}

}  // namespace tavora::testsupport
