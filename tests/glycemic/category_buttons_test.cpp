// The category buttons of the eight group forms: what each shows and which
// list documents the viewer opens from it.
#include <map>

#include "glycemic_fixture.h"

namespace tavora {
namespace {

using glycemic::frmGIFoods;

// One row for each category button, used by both tests of this file. The first test shows the
// form, clicks the button and follows the list viewer that opens, comparing caption, tooltip, code
// and documents. The second groups the rows by form and holds them against the layout. The order
// of rows within a form is therefore part of the expectation: a new button belongs at its place on
// the form, and the totals written out in both tests have to grow with it.
struct ButtonCase {
    // The name the screen is opened by; its beginning also decides whether the tooltip says
    // "acceptable" or "unacceptable".
    const char* form;
    const char* button;
    // Compared after the access keys are taken out, so an "&" here, as in "Jams & Jellies", is one
    // the user sees.
    const char* caption;
    // The value gGICategory must hold after the click. It belongs to the category and not to the
    // button's name: "BS" is expected of cmdSaladDressing on one list and of cmdSaladDressings on
    // the other.
    const char* code;
    const char* wording;  // the end of the tooltip; "" for none
    // The document shown when the viewer opens from this form, before any switch.
    const char* opens;
    // The document after one click on the viewer's switch. It need not be what the other form
    // opens with: fruit juices switch to ufruitjuices.rtf from the acceptable form, while the
    // unacceptable form opens ujuices.rtf. For "ZZ" both are sugarinfo.rtf.
    const char* switchOpens;
};

// clang-format off
const ButtonCase kButtons[] = {
    {"frmAcceptableA_F", "cmdBeans", "Beans", "BN", "beans", "abeans.rtf", "ubeans.rtf"},
    {"frmAcceptableA_F", "cmdBottledPeppers", "Bottled Peppers & Vegetables", "BP", "bottled peppers and vegetables", "abottledpeppers.rtf", "ubottledpeppers.rtf"},
    {"frmAcceptableA_F", "cmdSaladDressing", "Bottled Salad Dressing", "BS", "bottled salad dressing", "abottledsalad.rtf", "ubottledsalad.rtf"},
    {"frmAcceptableA_F", "cmdBoxDrinks", "Box Drinks/Liquid", "BD", "box drinks/liquid", "aboxdrinks.rtf", "uboxdrinks.rtf"},
    {"frmAcceptableA_F", "cmdBread", "Bread/Cookies/Cakes/Crackers", "BC", "bread/cookies/cakes/crackers", "abreads.rtf", "ubreads.rtf"},
    {"frmAcceptableA_F", "cmdCereal", "Cereal/Cold", "CR", "cold cereal", "acerealcold.rtf", "ucerealscold.rtf"},
    {"frmAcceptableA_F", "cmdCerealHot", "Cereal/Hot", "CH", "hot cereal", "acerealshot.rtf", "ucerealshot.rtf"},
    {"frmAcceptableA_F", "cmdChineseFood", "Chinese Food", "CF", "chinese food", "achinesefood.rtf", "uchinesefood.rtf"},
    {"frmAcceptableA_F", "cmdCoffeeCreamers", "Coffee Creamers", "CC", "coffee creamers", "acoffeecreamers.rtf", "ucoffeecreamers.rtf"},
    {"frmAcceptableA_F", "cmdCoffeeTea", "Coffee/Tea", "CT", "coffee/tea", "acoffee.rtf", "ucoffee.rtf"},
    {"frmAcceptableA_F", "cmdDairy", "Dairy", "DA", "dairy", "adairy.rtf", "udairy.rtf"},
    {"frmAcceptableA_F", "cmdDiabeticBars", "Diabetic's Bars", "DB", "diabetic's bars", "adiabeticbars.rtf", "udiabeticbars.rtf"},
    {"frmAcceptableA_F", "cmdFats", "Fats/Oil/Butter/Mayonnaise", "FO", "fats/oil/butter/mayonnaise", "afats.rtf", "ufats.rtf"},
    {"frmAcceptableA_F", "cmdFruit", "Fruit", "FR", "fruit", "afruit.rtf", "ufruit.rtf"},
    {"frmAcceptableA_F", "cmdFruitCanned", "Fruit, Canned", "FC", "canned fruit", "afruitcanned.rtf", "ufruitcanned.rtf"},
    {"frmAcceptableA_F", "cmdFruitJuices", "Fruit Juices", "FJ", "fruit juices", "afruitjuices.rtf", "ufruitjuices.rtf"},
    {"frmAcceptableG_M", "cmdGrains", "Grains", "GR", "grains", "agrains.rtf", "ugrains.rtf"},
    {"frmAcceptableG_M", "cmdHotCocoa", "Hot Cocoa Mixes", "HC", "hot cocoa mixes", "ahotcocoa.rtf", "uhotcocoa.rtf"},
    {"frmAcceptableG_M", "cmdIceCream", "Ice Cream/Frozen Dessert", "IC", "ice cream/frozen dessert", "aicecream.rtf", "uicecream.rtf"},
    {"frmAcceptableG_M", "cmdJamsJellies", "Jams & Jellies", "JJ", "jams and jellies", "ajamsjellies.rtf", "ujamsjellies.rtf"},
    {"frmAcceptableG_M", "cmdJuiceMixes", "Juice/Drink Mixes", "JD", "juice/drink mixes", "ajuicemixes.rtf", "ujuicemixes.rtf"},
    {"frmAcceptableN_T", "cmdNaturalSugars", "Natural Sugars/Sweeteners", "SS", "natural sugars/sweeteners", "asugars.rtf", "usugars.rtf"},
    {"frmAcceptableN_T", "cmdNutritionBars", "Nutrition & Sports Bars", "NB", "nutrition and sports bars", "anutritionbars.rtf", "unutritionbars.rtf"},
    {"frmAcceptableN_T", "cmdPancake", "Pancake/Waffle Mix/Syrup", "PC", "pancake/waffle mix/syrup", "apancake.rtf", "upancake.rtf"},
    {"frmAcceptableN_T", "cmdPasta", "Pasta", "PA", "pasta", "apasta.rtf", "upasta.rtf"},
    {"frmAcceptableN_T", "cmdPastaSauce", "Pasta Sauce", "PS", "pasta sauce", "apastasauces.rtf", "upastasauces.rtf"},
    {"frmAcceptableN_T", "cmdProteins", "Proteins: Meat, Poultry, Fish, Plant", "PE", "proteins: meat, poultry, fish, plant", "aproteins.rtf", "uproteins.rtf"},
    {"frmAcceptableN_T", "cmdRice", "Rice", "RC", "rice", "arice.rtf", "urice.rtf"},
    {"frmAcceptableN_T", "cmdSalads", "Salads", "SA", "salads", "asalads.rtf", "usalads.rtf"},
    {"frmAcceptableN_T", "cmdSalsa", "Salsa", "SL", "salsa", "asalsa.rtf", "usalsa.rtf"},
    {"frmAcceptableN_T", "cmdSnacks", "Snacks", "SN", "snacks", "asnacks.rtf", "usnacks.rtf"},
    {"frmAcceptableN_T", "cmdSoda", "Soda/Soft Drinks", "SO", "soda/soft drinks", "asodas.rtf", "usodas.rtf"},
    {"frmAcceptableN_T", "cmdSoup", "Soup", "SP", "soup", "asoup.rtf", "usoup.rtf"},
    {"frmAcceptableN_T", "cmdSpices", "Spices/Seasoning", "SC", "spices/seasoning", "aspices.rtf", "uspices.rtf"},
    {"frmAcceptableN_T", "cmdSportsDrinks", "Sports Drinks", "SD", "sports drinks", "asportsdrinks.rtf", "usportsdrinks.rtf"},
    {"frmAcceptableN_T", "cmdSugarInfo", "Sugars; Artificial, Non-Nutritive, Other", "ZZ", "artificial, non-nutritive and other sugars", "sugarinfo.rtf", "sugarinfo.rtf"},
    {"frmAcceptableU_Z", "cmdVegetables", "Vegetables", "VT", "vegetables", "avegetables.rtf", "uvegetables.rtf"},
    {"frmUnacceptableA_F", "cmdBeans", "Beans", "BN", "beans", "ubeans.rtf", "abeans.rtf"},
    {"frmUnacceptableA_F", "cmdBottledDrinks", "Bottled Drinks", "BL", "bottled drinks", "ubottleddrinks.rtf", "abottleddrinks.rtf"},
    {"frmUnacceptableA_F", "cmdBoxDrinks", "Box Drinks/Liquid", "BD", "box drinks/liquid", "uboxdrinks.rtf", "aboxdrinks.rtf"},
    {"frmUnacceptableA_F", "cmdBread", "Bread/Cookies/Cakes/Crackers", "BC", "bread/cookies/cakes/crackes", "ubreads.rtf", "abreads.rtf"},
    {"frmUnacceptableA_F", "cmdCereal", "Cereal/Cold", "CR", "cold cereal", "ucerealscold.rtf", "acerealcold.rtf"},
    {"frmUnacceptableA_F", "cmdCerealHot", "Cereal/Hot", "CH", "hot cereal", "ucerealshot.rtf", "acerealshot.rtf"},
    {"frmUnacceptableA_F", "cmdCoffeeCreamers", "Coffee Creamers", "CC", "coffee creamers", "ucoffeecreamers.rtf", "acoffeecreamers.rtf"},
    {"frmUnacceptableA_F", "cmdCoffeeTea", "Coffee/Tea", "CT", "coffee/tea", "ucoffee.rtf", "acoffee.rtf"},
    {"frmUnacceptableA_F", "cmdDairy", "Dairy", "DA", "dairy", "udairy.rtf", "adairy.rtf"},
    {"frmUnacceptableA_F", "cmdFats", "Fats/Oil/Butter/Mayonnaise", "FO", "fats/oil/butter/mayonnaise", "ufats.rtf", "afats.rtf"},
    {"frmUnacceptableA_F", "cmdFrozenPotato", "Frozen Potato Products", "FP", "frozen potato products", "ufrozenpotato.rtf", "afrozenpotato.rtf"},
    {"frmUnacceptableA_F", "cmdFruit", "Fruit", "FR", "fruit", "ufruit.rtf", "afruit.rtf"},
    {"frmUnacceptableA_F", "cmdFruitCanned", "Fruit, Canned", "FC", "canned fruit", "ufruitcanned.rtf", "afruitcanned.rtf"},
    {"frmUnacceptableA_F", "cmdFruitGlazes", "Fruit Glazes and Dips", "FG", "fruit glazes and dips", "ufruitglazes.rtf", "afruitglazes.rtf"},
    {"frmUnacceptableA_F", "cmdFruitJuices", "Fruit Juices", "FJ", "fruit juices", "ujuices.rtf", "afruitjuices.rtf"},
    {"frmUnacceptableG_M", "cmdGrains", "Grains", "GR", "grains", "ugrains.rtf", "agrains.rtf"},
    {"frmUnacceptableG_M", "cmdHotCocoa", "Hot Cocoa Mixes", "HC", "hot cocoa mixes", "uhotcocoa.rtf", "ahotcocoa.rtf"},
    {"frmUnacceptableG_M", "cmdIceCream", "Ice Cream/Frozen Dessert", "IC", "ice cream/frozen dessert", "uicecream.rtf", "aicecream.rtf"},
    {"frmUnacceptableG_M", "cmdIceCreamTopping", "Ice Cream Toppings", "IT", "ice cream toppings", "uicecreamtoppings.rtf", "aicecreamtoppings.rtf"},
    {"frmUnacceptableG_M", "cmdJamsJellies", "Jams/Jellies/Peanut Butters", "JJ", "", "ujamsjellies.rtf", "ajamsjellies.rtf"},
    {"frmUnacceptableG_M", "cmdJuiceMixes", "Juice/Drink Mixes", "JD", "juice/drink mixes", "ujuicemixes.rtf", "ajuicemixes.rtf"},
    {"frmUnacceptableN_T", "cmdNaturalSugars", "Sugars/Sweeteners", "SS", "sugars and sweeteners", "usugars.rtf", "asugars.rtf"},
    {"frmUnacceptableN_T", "cmdNutritionBars", "Nutrition & Sports Bars", "NB", "nutrition and sports bars", "unutritionbars.rtf", "anutritionbars.rtf"},
    {"frmUnacceptableN_T", "cmdPancake", "Pancake/Waffle Mix/Syrup", "PC", "pancake/waffle mix/syrup", "upancake.rtf", "apancake.rtf"},
    {"frmUnacceptableN_T", "cmdPasta", "Pasta", "PA", "pasta", "upasta.rtf", "apasta.rtf"},
    {"frmUnacceptableN_T", "cmdPastaSauce", "Pasta Sauce", "PS", "pasta sauce", "upastasauces.rtf", "apastasauces.rtf"},
    {"frmUnacceptableN_T", "cmdGelatin", "Prepared Gelatin", "PG", "prepared gelatin", "ugelatin.rtf", "agelatin.rtf"},
    {"frmUnacceptableN_T", "cmdRice", "Rice", "RC", "rice", "urice.rtf", "arice.rtf"},
    {"frmUnacceptableN_T", "cmdSaladDressings", "Salad Dressings", "BS", "salad dressings", "ubottledsalad.rtf", "abottledsalad.rtf"},
    {"frmUnacceptableN_T", "cmdSauces", "Sauces, Bottled", "SB", "sauces", "usauces.rtf", "asauces.rtf"},
    {"frmUnacceptableN_T", "cmdSnacks", "Snacks", "SN", "snacks", "usnacks.rtf", "asnacks.rtf"},
    {"frmUnacceptableN_T", "cmdSoda", "Soda/Soft Drinks", "SO", "soda/soft drinks", "usodas.rtf", "asodas.rtf"},
    {"frmUnacceptableN_T", "cmdSpices", "Spices/Seasonings", "SC", "", "uspices.rtf", "aspices.rtf"},
    {"frmUnacceptableN_T", "cmdSportsDrinks", "Sports Drinks", "SD", "sports drinks", "usportsdrinks.rtf", "asportsdrinks.rtf"},
    {"frmUnacceptableN_T", "cmdSugarInfo", "Sugars; Artificial, Non-Nutritive, Other", "ZZ", "artificial, non-nutritive and other sugars", "sugarinfo.rtf", "sugarinfo.rtf"},
    {"frmUnacceptableU_Z", "cmdVegetables", "Vegetables", "VT", "vegetables", "uvegetables.rtf", "avegetables.rtf"},
};
// clang-format on

bool isAcceptableForm(const std::string& form) {
    // The match is anchored at the start and respects case, so "frmUnacceptableA_F", which holds
    // "acceptable" further in, gives false.
    return form.starts_with("frmAcceptable");
}

// Builds the whole tooltip from the list and the row's wording: cmdFruitCanned on
// frmUnacceptableA_F gives "Click here for glycemically unacceptable canned fruit." An empty
// wording gives an empty string, so those rows require that the button has no tooltip at all, not
// merely a shorter one.
std::string expectedTooltip(const ButtonCase& c) {
    if (std::string(c.wording).empty()) {
        return {};
    }
    // The first piece has to be a std::string, because the pieces after it are plain C strings,
    // which cannot be joined with + among themselves.
    return std::string("Click here for glycemically ") +
           (isAcceptableForm(c.form) ? "acceptable " : "unacceptable ") + c.wording + ".";
}

using CategoryButtonsTest = testsupport::GlycemicTest;

// Runs each row through a full visit: show the form, click the button, read the viewer, switch
// once, read again, close. Nothing here sets gGIListMode, and the fixture starts it as
// unacceptable, so the acceptable rows also depend on their form setting the mode when it is
// shown.
TEST_F(CategoryButtonsTest, EveryButtonShowsItsCategoryAndOpensItsDocuments) {
    // 37 buttons on the acceptable forms (16 + 5 + 15 + 1) and 36 on the unacceptable ones (15 + 6
    // + 14 + 1).
    ASSERT_EQ(std::size(kButtons), 73u);
    for (const auto& c : kButtons) {
        SCOPED_TRACE(std::string(c.form) + "." + c.button);
        // Shown rather than merely loaded, so that the form becomes active again once the viewer
        // closes. That activation puts back the list mode the switch has changed, and the next row
        // of the same form starts from the right list.
        auto& form = shownScreen(c.form);
        auto& category = button(form, c.button);
        EXPECT_EQ(ui::withoutAccessKeys(category.caption()), c.caption) << "as it shows";
        EXPECT_EQ(category.toolTipText(), expectedTooltip(c));

        // These live outside the handler because they are filled while the viewer is open and
        // compared after it has closed. If the handler never ran they would stay empty and fail,
        // since no row expects an empty file name.
        std::string opened;
        std::string switched;
        // Has to be registered before the click below: the viewer is modal, so the handler must be
        // in place when the click opens it.
        host.expectModal("frmGIFoods", [&](ui::Form& shown) {
            // The cast checks nothing at run time; it rests on the form name given to expectModal.
            auto& viewer = static_cast<frmGIFoods&>(shown);
            opened = shownFile(viewer);
            host.click(viewer.cmdOppositeGIFoods);
            switched = shownFile(viewer);
            // Closes the viewer, which the check for an unloaded frmGIFoods further down relies
            // on.
            host.click(viewer.Command1);
        });
        host.click(category);
        // Read after the viewer is gone: closing it leaves the category code in place.
        EXPECT_EQ(glycemic::gGICategory, c.code);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(switched, c.switchOpens);
        // The next row counts on a new viewer that opens on its own category and list.
        EXPECT_FALSE(ui::forms().isLoaded("frmGIFoods"));
    }
    // A list document that is missing or unreadable is reported by a message, so this covers all
    // 146 showings, two for each of the 73 rows.
    EXPECT_TRUE(host.messages().empty());
}

// Checks the layout against the table: within a column each button stands below the one before it
// at the same left edge, and a second column starts level with the first and to its right.
TEST_F(CategoryButtonsTest, ButtonsStandInTableOrderFirstColumnThenSecond) {
    // push_back keeps the table's order within each form, which is the order compared below. The
    // pointers stay valid because kButtons is a static array.
    std::map<std::string, std::vector<const ButtonCase*>> byForm;
    for (const auto& c : kButtons) {
        byForm[c.form].push_back(&c);
    }
    // Written out apart from kButtons, so that a button dropped from both the form and the table
    // still fails.
    const std::map<std::string, std::size_t> counts{
        {"frmAcceptableA_F", 16},   {"frmAcceptableG_M", 5},    {"frmAcceptableN_T", 15},
        {"frmAcceptableU_Z", 1},    {"frmUnacceptableA_F", 15}, {"frmUnacceptableG_M", 6},
        {"frmUnacceptableN_T", 14}, {"frmUnacceptableU_Z", 1}};
    for (const auto& [formName, cases] : byForm) {
        SCOPED_TRACE(formName);
        // A reference cast throws std::bad_cast if the screen is not a group form. Loading is
        // enough here, as positions and sizes are read without showing the form.
        auto& form = dynamic_cast<glycemic::GIGroupForm&>(screen(formName));
        const auto& buttons = form.categoryButtons();
        // Both size checks are assertions because the loop below uses one index for the buttons
        // and the table rows. A form name absent from the counts makes at() throw.
        ASSERT_EQ(buttons.size(), counts.at(formName));
        ASSERT_EQ(buttons.size(), cases.size());
        // The index at which the second column begins. With two columns the first takes the odd
        // button: 15 buttons split into 8 and 7, 16 into 8 and 8. With one column it equals the
        // button count, so no index reaches it.
        const std::size_t firstColumn =
            form.row().columns == 2 ? (buttons.size() + 1) / 2 : buttons.size();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->name(), cases[i]->button);
            // Null at the top of a column, where there is nothing to compare with. For 15 buttons
            // in two columns, index 8 starts the second column and must not be measured against
            // index 7, the foot of the first.
            const auto* above = i == 0 || i == firstColumn ? nullptr : buttons[i - 1];
            if (above != nullptr) {
                EXPECT_EQ(buttons[i]->left(), above->left());
                EXPECT_GT(buttons[i]->top(), above->top());
            }
        }
        // Guards the index: with a single column there is no button at firstColumn.
        if (firstColumn < buttons.size()) {
            EXPECT_GT(buttons[firstColumn]->left(), buttons[0]->left());
            EXPECT_EQ(buttons[firstColumn]->top(), buttons[0]->top());
        }
        // All category buttons share one size. Their right edge may touch but not cross into the
        // width kept for the side panel, and their lower edge must stay within the form.
        for (const auto* b : buttons) {
            EXPECT_EQ(b->width(), 2805);
            EXPECT_EQ(b->height(), 360);
            EXPECT_LE(b->left() + b->width(), form.scaleWidth() - glycemic::kSidePanelWidth);
            EXPECT_LE(b->top() + b->height(), form.scaleHeight());
        }
    }
}

}  // namespace
}  // namespace tavora
