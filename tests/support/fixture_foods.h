#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavora::testsupport {

// One food of the test data folder, with its values for one serving.
struct FixtureFood {
    int code;  // main foods outside 100000..1000000, user foods inside
    std::string name;
    std::string serving;
    std::optional<double> grams;      // empty: a food without a weight
    double calories;                  // equals its 208 row
    std::map<int, double> nutrients;  // NutrCode -> amount in one serving (208 included)
    bool hidden = false;              // Deleted '1'
};

// Codes of the foods, named for the tests that pick one.
namespace food {
inline constexpr int kButter = 1001;
inline constexpr int kEgg = 1123;
inline constexpr int kUnsaltedButterHidden = 1145;
inline constexpr int kChickenBreast = 5062;
inline constexpr int kApple = 9003;
inline constexpr int kBanana = 9040;
inline constexpr int kBroccoli = 11090;
inline constexpr int kBeer = 14003;
inline constexpr int kTeaWithoutWeight = 14355;
inline constexpr int kRice = 20044;
inline constexpr int kOatCookie = 100001;         // user food
inline constexpr int kProteinShake = 100002;      // user food
inline constexpr int kFruitSaladRecipe = 100003;  // recipe food ("Recipe Helping")
}  // namespace food

// The ten main foods (HopDes/HopNut), in code order.
const std::vector<FixtureFood>& fixtureMainFoods();
// The user foods (NewFoodDes/NewFoodNutr), the recipe food last.
const std::vector<FixtureFood>& fixtureUserFoods();
// Any fixture food by code; throws std::out_of_range for another code.
const FixtureFood& fixtureFood(int code);

}  // namespace tavora::testsupport
