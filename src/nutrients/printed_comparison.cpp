/*
 * Prints the compared foods page by page, using one drawing routine both to measure a block and to
 * print it. The menu command's entry takes the foods and the normalisation from the comparison
 * screen; the printing loop then tries each block that is not the first on its page on a copy, and
 * starts a new framed page when it would end too low.
 */
#include "nutrients/printed_comparison.h"

#include "nutrients/food_strip.h"
#include "nutrients/frm_fair_compare.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"

namespace tavora::nutrients {

namespace {

constexpr const char* kTitle = "Fair Compare";
constexpr double kTextStart = 1000;
constexpr double kBlockLeft = 100;
constexpr double kBottomShare = 0.9;

// The pen at the top left of a page's text, in Arial 10 red.
void startPageText(draw::Canvas& page) {
    page.moveTo(kTextStart, kTextStart);
    page.setFont(arialFont(10));
    page.setForeColor(draw::rgb(255, 0, 0));
}

const char* headingOf(Normalization normalization) {
    switch (normalization) {
        case Normalization::None:
            return "Not Normalized ";
        case Normalization::Per100Grams:
            return "Normalized to 100 grams";
        default:
            return "Normalized to 200 grams";
    }
}

// Where the food's block would end on the page: drawn on a copy.
double blockEnd(const draw::Canvas& page, const ComparedFood& food, Normalization normalization) {
    draw::Canvas trial = page;
    trial.setCurrentX(kBlockLeft);
    // Errors are dropped here because the real drawing of the same food reports them; otherwise
    // the user would be told twice.
    drawComparedFood(trial, food, normalization, kPrintedStyle, shell::gBarMode,
                     [](const basic::Error&) {});
    return trial.currentY();
}

std::string todayText() {
    return basic::shortDate(basic::today());
}

}  // namespace

void printComparison(draw::Printer& printer, const std::vector<ComparedFood>& foods,
                     Normalization normalization) {
    startPageText(printer.page());
    printer.page().print(headingOf(normalization));
    printer.page().print();
    printer.page().print();
    bool blockOnPage = false;
    for (const auto& food : foods) {
        auto& page = printer.page();
        // Without the blockOnPage test, a block too tall for any page would leave a page with no
        // food before it. At a page height of 15000 the limit is 13500.
        if (blockOnPage &&
            blockEnd(page, food, normalization) > kBottomShare * page.scaleHeight()) {
            printer.newPage();
            shell::Module6::subPrinterBoilerplate(printer.page(), kTitle, shell::gUserName,
                                                  todayText());
            startPageText(printer.page());
        }
        // The page is asked for again, because newPage may have moved on from the one that `page`
        // refers to.
        printer.page().setCurrentX(kBlockLeft);
        drawComparedFood(printer.page(), food, normalization, kPrintedStyle, shell::gBarMode,
                         reportCompareError);
        blockOnPage = true;
    }
}

}  // namespace tavora::nutrients

namespace tavora::nutrients::Module9 {

void subDisplayCompare() {
    auto& screen = ui::forms().get<frmFairCompare>();
    const auto foods = screen.listedFoods();
    // An empty list is caught before the printer is touched.
    if (foods.empty()) {
        ui::msgBox("No foods selected to compare ");
        return;
    }
    printComparison(ui::host().printer(), foods, screen.normalization());
}

}  // namespace tavora::nutrients::Module9
