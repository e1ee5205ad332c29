/*
 * Prints recipes through the test host and checks the text that lands on the pages. Each test
 * stores a recipe, opens the builder, chooses the recipe and calls print, which runs the shared
 * printer through one document and hands back the text runs page by page. print and
 * preparationWords both read the last printed document, so preparationWords has to follow a print
 * in the same test.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/draw/draw_test_support.h"
#include "platform/ui/host.h"
#include "recipe_fixture.h"
#include "recipes/printed_recipe.h"
#include "shell/page_frame.h"

namespace tavora::recipes {
namespace {

namespace food = testsupport::food;

class PrintedRecipeTest : public testing::RecipeTest {
  protected:
    // Prints the shown recipe as the print command does; the page texts.
    std::vector<std::vector<std::string>> print(frmRecipe& screen) {
        auto& printer = ui::host().printer();
        shell::Module6::subPrinterBoilerplate("Recipe Recorder", shell::gUserName, "3/1/2026");
        screen.subNutSumRec();
        Module7::subPrintRecipe();
        // The pages are read back from the host's printed documents, so the document is ended
        // before the loop below looks for it.
        printer.endDoc();
        std::vector<std::vector<std::string>> pages;
        for (const auto& page : host.printedDocuments().back().pages) {
            pages.emplace_back();
            for (const auto& run : draw::itemsOf<draw::TextRun>(page)) {
                pages.back().push_back(run.text);
                // A run placed lower than 10800 fails here, so both tests also check that no text
                // runs off the foot of a page.
                EXPECT_LE(run.y, 10800) << run.text;
            }
        }
        return pages;
    }
    // The words of the last printout's preparation lines (they start at the
    // preparation's left margin), across its pages.
    std::vector<std::string> preparationWords() const {
        // The heading stands at the same x of 1000 as the lines and is dropped by its text. The
        // space after each run keeps the last word of one line apart from the first word of the
        // next; words() then ignores where the lines were broken.
        std::string text;
        for (const auto& page : host.printedDocuments().back().pages)
            for (const auto& run : draw::itemsOf<draw::TextRun>(page))
                if (run.x == 1000 && run.text != "Preparation")
                    text += run.text + " ";
        return words(text);
    }
    static std::vector<std::string> words(const std::string& text) {
        std::istringstream in(text);
        return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(PrintedRecipeTest, ALongPreparationGoesOnOnFramedPagesLineByLine) {
    // Each step is eight words, so 60 steps give 480 words and 150 give 1200. The separator
    // decides whether they form separate paragraphs or one that must be split inside itself.
    const auto steps = [](int count, const char* between) {
        std::string text;
        for (int step = 1; step <= count; ++step)
            text += "Step " + std::to_string(step) + ": stir gently and taste the pot." + between;
        return text;
    };
    const struct {
        const char* name;
        std::string preparation;
    } cases[] = {
        {"sixty paragraphs", steps(60, "\n")},
        {"one paragraph longer than a page", steps(150, " ")},
    };
    const std::string name = "A very long recipe name that runs past thirty-five letters";
    const auto id = addRecipe(name, 2, {{food::kRice, 2, 300}, {food::kBroccoli, 1, 91}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell::gRecipesDb.execute("UPDATE Recipe SET Preparation = ? WHERE RecipeID = ?",
                                  {c.preparation, id});
        auto& screen = openBuilder();
        host.choose(screen.sscRecipe, name);
        // The print command looks at the builder's rows through the opener:
        // the shown recipe stays.
        shell::screens().show("frmRecipe");
        ASSERT_EQ(gRecipeID, id);
        const auto pages = print(screen);
        ASSERT_GE(pages.size(), 2U);
        for (const auto& page : pages)
            EXPECT_TRUE(has(page, "Recipe Recorder"));
        EXPECT_EQ(preparationWords(), words(c.preparation)) << "every word once, in order";
        EXPECT_TRUE(has(pages.front(), "Serves  2"));
        EXPECT_TRUE(has(pages.front(), "Ingredients"));
        // The bars' title follows the preparation onto the last page and carries the first 35
        // characters of the name, which end in the "p" of "past".
        EXPECT_TRUE(has(pages.back(),
                        "Quorlin bars for single helping of A very long recipe name that "
                        "runs p"));
        screen.unload();
    }
}

TEST_F(PrintedRecipeTest, AnEmptyRecipePrintsBareSharesAndNoPreparationLines) {
    const auto id = addRecipe("Nothing yet", 1, {});
    shell::gRecipesDb.execute("UPDATE Recipe SET Preparation = NULL WHERE RecipeID = ?", {id});
    auto& screen = openBuilder();
    host.choose(screen.sscRecipe, "Nothing yet");
    const auto pages = print(screen);
    ASSERT_EQ(pages.size(), 1U);
    const auto& texts = pages.front();
    EXPECT_TRUE(has(texts, "Fat=  Carb= Pro=  Alc=  "));
    const auto preparation = std::find(texts.begin(), texts.end(), "Preparation");
    ASSERT_NE(preparation, texts.end());
    // With a NULL preparation the next text after the heading is already the bars' title, so not
    // even a blank line was printed between them.
    EXPECT_EQ(*(preparation + 1), "Quorlin bars for single helping of Nothing yet");
}

}  // namespace
}  // namespace tavora::recipes
