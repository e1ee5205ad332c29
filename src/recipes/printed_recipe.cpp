/*
 * Lays out one recipe on paper from top to bottom, with the page's pen carrying the position from
 * one block to the next. Blocks that may not fit go through keepOnPage, which can start a new
 * page, so printRecipe asks the printer for its page again after each such call. The recipe and
 * its helpings come from the shared gRecipeID and gRecipeHelpings, and the bars from gNutrBars,
 * which has to hold this recipe's sum before printing begins.
 */
#include "recipes/printed_recipe.h"

#include <cmath>
#include <string>
#include <vector>

#include "nutrients/food_strip.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/format.h"
#include "platform/ui/host.h"
#include "recipes/helping_bars.h"
#include "recipes/recipe_tables.h"
#include "shell/cprint.h"
#include "shell/nutrient_table.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"

namespace tavora::recipes {

namespace {

constexpr const char* kTitle = "Recipe Recorder";
constexpr double kTopOfText = 1000;
constexpr double kPageEnd = 10500;  // the footer line stands at 10800
constexpr double kItemX = 300;
constexpr double kServingX = 5000;
constexpr double kPortionsX = 7200;
constexpr std::size_t kNameInBarsTitle = 35;
// The bar glyphs fill their line to its top: the calories line starts this
// far below the line of the bars' title, clear of its descenders.
constexpr double kBarsClearance = 60;

struct PrintedIngredient {
    std::string FoodName;
    std::int32_t FoodCode;
    std::string Serving_sz;
    double Servings;
};

// Reads all rows before any printing starts, in the same rowid order that sumHelping uses. A null
// portion count is printed as 0.
std::vector<PrintedIngredient> ingredientsOf(std::int32_t recipeID) {
    std::vector<PrintedIngredient> rows;
    shell::gRecipesDb.forEachRow(
        "SELECT FoodName, FoodCode, Serving_sz, Servings FROM RecipeFood WHERE RecipeID = ? "
        "ORDER BY rowid",
        {recipeID}, [&rows](const db::RowView& row) {
            rows.push_back({row.text(0), static_cast<std::int32_t>(row.integer(1)), row.text(2),
                            row.isNull(3) ? 0 : row.real(3)});
        });
    return rows;
}

// Starts a new framed page when `height` more units would pass the page end;
// the pen then stands at the top of the new page's text in the same font.
void keepOnPage(draw::Printer& printer, double height) {
    auto& page = printer.page();
    if (page.currentY() + height <= kPageEnd)
        return;
    // Font and colour are copied before the new page begins, because the frame is drawn on it
    // before the interrupted text goes on.
    const draw::FontSpec font = page.font();
    const draw::Color color = page.foreColor();
    printer.newPage();
    shell::Module6::subPrinterBoilerplate(printer.page(), kTitle, shell::gUserName,
                                          basic::shortDate(basic::today()));
    // The pen returns to x 0, so a caller printing in a column has to set its x after this call,
    // not before.
    printer.page().moveTo(0, kTopOfText);
    printer.page().setFont(font);
    printer.page().setForeColor(color);
}

// Word-wrapped text; a page break falls between two of its lines.
void printWrapped(draw::Printer& printer, std::string_view text, std::int16_t left,
                  std::int16_t right) {
    shell::CPrint wrap(printer.page());
    wrap.setLMargin(left);
    wrap.setRMargin(right);
    // Output may leave the printer on a later page, so callers must fetch the page again
    // afterwards.
    wrap.beforeLine = [&printer](double lineHeight) { keepOnPage(printer, lineHeight); };
    wrap.Output(text);
}

// The preparation, paragraph by paragraph; an empty text prints nothing.
void printPreparation(draw::Printer& printer, const std::string& text) {
    std::size_t start = 0;
    // "Mix\r\n\r\nBake" becomes the paragraphs "Mix", an empty one and "Bake". A line break at the
    // very end adds no further paragraph, since start then equals the size.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last paragraph has no line break after it; its end is the text's size, and the step
        // past it ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        printWrapped(printer, paragraph, 1000, 4000);
        start = end + 1;
    }
}

void printShares(draw::Canvas& page, const MacroCalories& calories) {
    page.setFont(nutrients::arialFont(12, true));
    page.setCurrentX(900);
    // Without calories there are no percentages, so the bare names go out in one piece in the
    // colour the pen already has.
    if (calories.sum() == 0) {
        page.printText("Fat=  Carb= Pro=  Alc=  ");
        page.endLine();
        return;
    }
    const auto texts = shareTexts(calories);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        page.setForeColor(kShareColors[i]);
        page.printText(texts[i] + (i + 1 < texts.size() ? "  " : ""));
    }
    page.endLine();
}

}  // namespace

void printRecipe(draw::Printer& printer) {
    // When the recipe cannot be found, its name and preparation are taken as empty and the rest of
    // the page is still printed.
    const auto recipe = readRecipe(gRecipeID);
    const std::string name = recipe ? recipe->RecipeName : std::string();
    auto* page = &printer.page();
    // Every position below is given in this scale of 8500 by 11000 units, so it is set before the
    // pen is first moved.
    page->setScaleWidth(8500);
    page->setScaleHeight(11000);
    page->setFont(nutrients::arialFont(14, true));
    page->moveTo(kItemX, 1000);
    page->printText(name);
    page->setCurrentX(kServingX);
    page->printText("Serves  " + basic::cStr(shell::gRecipeHelpings));
    page->endLine();
    page->endLine();
    page->endLine();
    page->setFont(nutrients::arialFont(10, true));
    page->setFontUnderline(true);
    page->setCurrentX(kItemX);
    page->printText("Ingredients");
    page->setCurrentX(kServingX);
    page->printText("Item Serving Size");
    page->setCurrentX(kPortionsX);
    page->printText("Portions");
    page->endLine();
    page->setFontUnderline(false);
    page->setFontBold(false);
    for (const auto& ingredient : ingredientsOf(gRecipeID)) {
        const std::string item =
            ingredient.FoodName + "  [" + std::to_string(ingredient.FoodCode) + "]";
        // Only the item name wraps; the serving size and the portions are placed after it, once
        // the name's last line is known.
        printWrapped(printer, item, 300, 4200);
        page = &printer.page();
        const double lineHeight = page->textHeight(item);
        // Steps back up by one line, so the serving size and portions stand beside the last line
        // of a name that took several.
        page->setCurrentY(page->currentY() - lineHeight);
        page->setCurrentX(kServingX);
        page->printText(ingredient.Serving_sz);
        page->setCurrentX(kPortionsX);
        page->printNumber(ingredient.Servings);
        page->endLine();
        // Leaves a gap of about a third of a line between ingredients: 70 units for a line height
        // of 200.
        page->setCurrentY(page->currentY() + 0.35 * lineHeight);
    }
    page->setCurrentY(page->currentY() + 750);
    // Room for the heading, the blank line and one line of text, so that the heading does not
    // stand alone at the foot of a page.
    keepOnPage(printer, 3 * page->textHeight("Preparation"));
    page = &printer.page();
    page->setCurrentX(1000);
    page->setFontBold(true);
    page->printText("Preparation");
    page->endLine();
    page->endLine();
    page->setFontBold(false);
    printPreparation(printer, recipe ? recipe->Preparation : std::string());
    page = &printer.page();
    page->setCurrentY(page->currentY() + 750);
    // Set before the page check, because keepOnPage carries the current font over to a new page.
    page->setFont(nutrients::arialFont(10));
    // The title, the bars and the shares are printed without further page checks, so this block
    // has to start at y 8500 or above (10500 − 2000).
    keepOnPage(printer, 2000);
    page = &printer.page();
    page->setCurrentX(kItemX);
    page->printText("Quorlin bars for single helping of " + name.substr(0, kNameInBarsTitle));
    page->endLine();
    page->setCurrentY(page->currentY() + kBarsClearance);
    page->setForeColor(draw::rgb(255, 0, 0));
    page->setFont(nutrients::arialFont(12, true));
    page->setCurrentX(kItemX);
    // Rounded down, so 1999.8 prints as 1999. No line end follows, because the bars continue on
    // this line.
    page->printNumber(std::floor(shell::gNutrBars[1].Total));
    const double caloriesLine = page->currentY();
    page->moveTo(kPrintedHelping.leftStart, caloriesLine);
    const MacroCalories calories = drawHelpingGlyphs(*page, kPrintedHelping, shell::gBarMode);
    page->endLine();
    printShares(*page, calories);
    page->endLine();
    page->setFont(nutrients::arialFont(7));
}

}  // namespace tavora::recipes

namespace tavora::recipes::Module7 {

void subPrintRecipe() {
    printRecipe(ui::host().printer());
}

}  // namespace tavora::recipes::Module7
