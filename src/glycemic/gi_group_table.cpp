/*
 * Holds the fixed data behind the group menus and group forms, and builds the tooltips from it.
 * Each category array belongs to one list and one letter group; kGroupFormRows ties the arrays to
 * their window settings, and groupFormRow finds the row for a pair. The letter-group buttons are a
 * separate table because both lists share them. Everything here is constant, so the accessors hand
 * out views and references without copying, and the list only enters as an argument when a
 * sentence or a mode is chosen.
 */
#include "glycemic/gi_group_table.h"

#include <algorithm>
#include <array>

#include "glycemic/gi_globals.h"

namespace tavora::glycemic {

namespace {

// The entries stand in display order, so moving one moves its button. std::to_array deduces the
// length, which means an entry can be added without changing a count. A caption doubles the
// ampersand to show one, while the wording spells out "and" because it goes into a sentence.
constexpr auto kAcceptableA_F = std::to_array<CategoryButton>({
    {"cmdBeans", "Beans", "BN", "beans"},
    {"cmdBottledPeppers", "Bottled Peppers && Vegetables", "BP", "bottled peppers and vegetables"},
    {"cmdSaladDressing", "Bottled Salad Dressing", "BS", "bottled salad dressing"},
    {"cmdBoxDrinks", "Box Drinks/Liquid", "BD", "box drinks/liquid"},
    {"cmdBread", "Bread/Cookies/Cakes/Crackers", "BC", "bread/cookies/cakes/crackers"},
    {"cmdCereal", "Cereal/Cold", "CR", "cold cereal"},
    {"cmdCerealHot", "Cereal/Hot", "CH", "hot cereal"},
    {"cmdChineseFood", "Chinese Food", "CF", "chinese food"},
    {"cmdCoffeeCreamers", "Coffee Creamers", "CC", "coffee creamers"},
    {"cmdCoffeeTea", "Coffee/Tea", "CT", "coffee/tea"},
    {"cmdDairy", "Dairy", "DA", "dairy"},
    {"cmdDiabeticBars", "Diabetic's Bars", "DB", "diabetic's bars"},
    {"cmdFats", "Fats/Oil/Butter/Mayonnaise", "FO", "fats/oil/butter/mayonnaise"},
    {"cmdFruit", "Fruit", "FR", "fruit"},
    {"cmdFruitCanned", "Fruit, Canned", "FC", "canned fruit"},
    {"cmdFruitJuices", "Fruit Juices", "FJ", "fruit juices"},
});

// Codes are not unique across the two lists: GR, for instance, stands for Grains here and in the
// unacceptable G--M group, so a code alone does not tell which list is meant.
constexpr auto kAcceptableG_M = std::to_array<CategoryButton>({
    {"cmdGrains", "Grains", "GR", "grains"},
    {"cmdHotCocoa", "Hot Cocoa Mixes", "HC", "hot cocoa mixes"},
    {"cmdIceCream", "Ice Cream/Frozen Dessert", "IC", "ice cream/frozen dessert"},
    {"cmdJamsJellies", "Jams && Jellies", "JJ", "jams and jellies"},
    {"cmdJuiceMixes", "Juice/Drink Mixes", "JD", "juice/drink mixes"},
});

// SS and ZZ are separate categories although both concern sugars: the first opens this group and
// the second closes it.
constexpr auto kAcceptableN_T = std::to_array<CategoryButton>({
    {"cmdNaturalSugars", "Natural Sugars/Sweeteners", "SS", "natural sugars/sweeteners"},
    {"cmdNutritionBars", "Nutrition && Sports Bars", "NB", "nutrition and sports bars"},
    {"cmdPancake", "Pancake/Waffle Mix/Syrup", "PC", "pancake/waffle mix/syrup"},
    {"cmdPasta", "Pasta", "PA", "pasta"},
    {"cmdPastaSauce", "Pasta Sauce", "PS", "pasta sauce"},
    {"cmdProteins", "Proteins: Meat, Poultry, Fish, Plant", "PE",
     "proteins: meat, poultry, fish, plant"},
    {"cmdRice", "Rice", "RC", "rice"},
    {"cmdSalads", "Salads", "SA", "salads"},
    {"cmdSalsa", "Salsa", "SL", "salsa"},
    {"cmdSnacks", "Snacks", "SN", "snacks"},
    {"cmdSoda", "Soda/Soft Drinks", "SO", "soda/soft drinks"},
    {"cmdSoup", "Soup", "SP", "soup"},
    {"cmdSpices", "Spices/Seasoning", "SC", "spices/seasoning"},
    {"cmdSportsDrinks", "Sports Drinks", "SD", "sports drinks"},
    {"cmdSugarInfo", "Sugars; Artificial, Non-Nutritive, Other", "ZZ",
     "artificial, non-nutritive and other sugars"},
});

// A group with a single category still needs an array, as the form row takes a span of buttons.
constexpr auto kAcceptableU_Z = std::to_array<CategoryButton>({
    {"cmdVegetables", "Vegetables", "VT", "vegetables"},
});

// The categories are not a copy of the acceptable group: BL, FP and FG occur only in this list,
// while BP, CF and DB occur only in the acceptable one. A change to one array therefore does not
// carry over to the other.
constexpr auto kUnacceptableA_F = std::to_array<CategoryButton>({
    {"cmdBeans", "Beans", "BN", "beans"},
    {"cmdBottledDrinks", "Bottled Drinks", "BL", "bottled drinks"},
    {"cmdBoxDrinks", "Box Drinks/Liquid", "BD", "box drinks/liquid"},
    {"cmdBread", "Bread/Cookies/Cakes/Crackers", "BC", "bread/cookies/cakes/crackes"},
    {"cmdCereal", "Cereal/Cold", "CR", "cold cereal"},
    {"cmdCerealHot", "Cereal/Hot", "CH", "hot cereal"},
    {"cmdCoffeeCreamers", "Coffee Creamers", "CC", "coffee creamers"},
    {"cmdCoffeeTea", "Coffee/Tea", "CT", "coffee/tea"},
    {"cmdDairy", "Dairy", "DA", "dairy"},
    {"cmdFats", "Fats/Oil/Butter/Mayonnaise", "FO", "fats/oil/butter/mayonnaise"},
    {"cmdFrozenPotato", "Frozen Potato Products", "FP", "frozen potato products"},
    {"cmdFruit", "Fruit", "FR", "fruit"},
    {"cmdFruitCanned", "Fruit, Canned", "FC", "canned fruit"},
    {"cmdFruitGlazes", "Fruit Glazes and Dips", "FG", "fruit glazes and dips"},
    {"cmdFruitJuices", "Fruit Juices", "FJ", "fruit juices"},
});

// JJ has an empty wording, for which categoryTooltip gives no tooltip at all; its caption also
// differs from that of the same code in the acceptable list.
constexpr auto kUnacceptableG_M = std::to_array<CategoryButton>({
    {"cmdGrains", "Grains", "GR", "grains"},
    {"cmdHotCocoa", "Hot Cocoa Mixes", "HC", "hot cocoa mixes"},
    {"cmdIceCream", "Ice Cream/Frozen Dessert", "IC", "ice cream/frozen dessert"},
    {"cmdIceCreamTopping", "Ice Cream Toppings", "IT", "ice cream toppings"},
    {"cmdJamsJellies", "Jams/Jellies/Peanut Butters", "JJ", ""},
    {"cmdJuiceMixes", "Juice/Drink Mixes", "JD", "juice/drink mixes"},
});

// The same category can fall under another letter in the other list: BS is "Salad Dressings" here
// but "Bottled Salad Dressing" under A--F there. SC has no wording and so no tooltip.
constexpr auto kUnacceptableN_T = std::to_array<CategoryButton>({
    {"cmdNaturalSugars", "Sugars/Sweeteners", "SS", "sugars and sweeteners"},
    {"cmdNutritionBars", "Nutrition && Sports Bars", "NB", "nutrition and sports bars"},
    {"cmdPancake", "Pancake/Waffle Mix/Syrup", "PC", "pancake/waffle mix/syrup"},
    {"cmdPasta", "Pasta", "PA", "pasta"},
    {"cmdPastaSauce", "Pasta Sauce", "PS", "pasta sauce"},
    {"cmdGelatin", "Prepared Gelatin", "PG", "prepared gelatin"},
    {"cmdRice", "Rice", "RC", "rice"},
    {"cmdSaladDressings", "Salad Dressings", "BS", "salad dressings"},
    {"cmdSauces", "Sauces, Bottled", "SB", "sauces"},
    {"cmdSnacks", "Snacks", "SN", "snacks"},
    {"cmdSoda", "Soda/Soft Drinks", "SO", "soda/soft drinks"},
    {"cmdSpices", "Spices/Seasonings", "SC", ""},
    {"cmdSportsDrinks", "Sports Drinks", "SD", "sports drinks"},
    {"cmdSugarInfo", "Sugars; Artificial, Non-Nutritive, Other", "ZZ",
     "artificial, non-nutritive and other sugars"},
});

constexpr auto kUnacceptableU_Z = std::to_array<CategoryButton>({
    {"cmdVegetables", "Vegetables", "VT", "vegetables"},
});

using enum GIList;
using enum LetterGroup;

// One row for each of the 2 x 4 pairs of list and letter group; groupFormRow depends on none being
// absent. The spans point into the arrays above, which have static storage and so outlive any form
// that keeps a row. The acceptable forms have a close box and the unacceptable ones do not, and
// the longer groups A--F and N--T use two columns.
constexpr auto kGroupFormRows = std::to_array<GroupFormRow>({
    {Acceptable, A_F, "frmAcceptableA_F", "A--F Acceptable Glycemic Foods",
     "A--F Acceptable Glycemic Foods", 7935, 4410, true, kAcceptableA_F, 2},
    {Acceptable, G_M, "frmAcceptableG_M", "G--M Acceptable Glycemic Foods",
     "G--M Acceptable Glycemic Foods", 7905, 4305, true, kAcceptableG_M, 1},
    {Acceptable, N_T, "frmAcceptableN_T", "N--T Acceptable Glycemic Foods",
     "N--T Acceptable Glycemic Foods", 7860, 4410, true, kAcceptableN_T, 2},
    {Acceptable, U_Z, "frmAcceptableU_Z", "U--Z Acceptable Glycemic Foods",
     "U--Z Acceptable Glycemic Foods", 7800, 4410, true, kAcceptableU_Z, 1},
    {Unacceptable, A_F, "frmUnacceptableA_F", "A--F Unacceptable Glycemic Foods",
     "A--F Unacceptable Glycemic Foods", 7965, 4320, false, kUnacceptableA_F, 2},
    {Unacceptable, G_M, "frmUnacceptableG_M", "G--M Unacceptable Glycemic Foods",
     "G--M Uncceptable Glycemic Foods", 7845, 4320, false, kUnacceptableG_M, 1},
    {Unacceptable, N_T, "frmUnacceptableN_T", "N--T Unacceptable Glycemic Foods",
     "N--T Unacceptable Glycemic Foods", 7920, 4305, false, kUnacceptableN_T, 2},
    {Unacceptable, U_Z, "frmUnacceptableU_Z", "U--Z Unacceptable Glycemic Foods",
     "U--Z Unacceptable Glycemic Foods", 8070, 4320, false, kUnacceptableU_Z, 1},
});

// Kept in the order of LetterGroup, which is also the letter order. The caption uses a double
// hyphen and the tooltip text a single one, so the two are stored separately.
constexpr auto kLetterGroupButtons = std::to_array<LetterGroupButton>({
    {A_F, "cmdA_F", "Groups A--F", "A-F"},
    {G_M, "cmdG_M", "Groups G--M", "G-M"},
    {N_T, "cmdN_T", "Groups N--T", "N-T"},
    {U_Z, "cmdU_Z", "Groups U--Z", "U-Z"},
});

// Supplies the word by which the tooltips of the two lists differ; every value other than
// Acceptable counts as unacceptable.
std::string_view adjectiveOf(GIList list) {
    return list == Acceptable ? "acceptable" : "unacceptable";
}

}  // namespace

// Translates the enum into the 16-bit value that the menus store in gGIListMode.
std::int16_t listModeOf(GIList list) {
    return list == Acceptable ? kAcceptableList : kUnacceptableList;
}

// The span views a static table, so a caller may keep it for the life of the program.
std::span<const GroupFormRow> groupFormRows() {
    return kGroupFormRows;
}

// Searches by both keys, so the order of the rows is free. The result is dereferenced without a
// test for the end, which requires a row for every pair passed in. The reference stays valid
// throughout the program.
const GroupFormRow& groupFormRow(GIList list, LetterGroup group) {
    return *std::find_if(kGroupFormRows.begin(), kGroupFormRows.end(), [&](const GroupFormRow& row) {
        return row.list == list && row.group == group;
    });
}

// The empty wording is handled first, since the sentence would otherwise end in a bare adjective.
// For the unacceptable list and the wording "canned fruit" the result is "Click here for
// glycemically unacceptable canned fruit."
std::string categoryTooltip(GIList list, const CategoryButton& button) {
    if (button.wording.empty()) {
        return {};
    }
    return "Click here for glycemically " + std::string(adjectiveOf(list)) + " " +
           std::string(button.wording) + ".";
}

std::span<const LetterGroupButton> letterGroupButtons() {
    return kLetterGroupButtons;
}

// Needs no empty case, as all four buttons have letters. The unacceptable list with "N-T" gives
// "Click here for N-T glycemically unacceptable foods."
std::string letterGroupTooltip(GIList list, const LetterGroupButton& button) {
    return "Click here for " + std::string(button.letters) + " glycemically " +
           std::string(adjectiveOf(list)) + " foods.";
}

}  // namespace tavora::glycemic
