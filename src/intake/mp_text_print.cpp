/*
 * Prints the open plan as a text report. subPrintMPText hands printPlan to printPlanDocument,
 * which deals with printer failures; printPlan reads foods and drinks, then lays out one food
 * after another, breaking pages as needed, and closes with the calorie total and the drinks. The
 * page's current position, font and colour are state the helpers share: each prints where the last
 * one left the pen, so the calls cannot be reordered freely.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "intake/frm_mp_report_print.h"
#include "intake/meal_plan_page.h"
#include "intake/meal_plan_print.h"
#include "platform/basic/format.h"
#include "platform/basic/text.h"
#include "platform/draw/canvas.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "shell/cprint.h"
#include "shell/shared_state.h"

namespace tavora::intake::MealPlan {

namespace {

constexpr draw::Color kGreen = draw::rgb(0, 255, 0);
constexpr draw::Color kRed = draw::rgb(255, 0, 0);
constexpr double kTopY = 1000;
constexpr double kLastRowY = 9500;
constexpr double kRightX = 8000;

struct PlanFood {
    std::int64_t mealId;
    std::string mealDesc;
    std::string name;
    std::string code;
    std::string servingSize;
    double servings;
    double calories;
};

struct PlanDrinks {
    double glasses;
    double cups;
};

std::vector<PlanFood> readPlanFoods() {
    std::vector<PlanFood> foods;
    // A heading is printed whenever MealID changes, so the foods of a meal must come together;
    // rowid settles the order within a meal.
    shell::gProfilesDb.forEachRow(
        "SELECT MealID, MealDesc, Notes, FoodCode, Serving_sz, Servings, Calories "
        "FROM UserMealPlan WHERE UserID = ? AND MealPlanNumber = ? ORDER BY MealID, rowid",
        {shell::gUserID, shell::gMealPlanNumber}, [&foods](const db::RowView& row) {
            foods.push_back({row.integer(0), row.text(1), basic::trim(row.text(2)), row.text(3),
                             basic::trim(row.text(4)), row.real(5), row.real(6)});
        });
    return foods;
}

std::optional<PlanDrinks> readPlanDrinks() {
    std::optional<PlanDrinks> drinks;
    shell::gProfilesDb.forEachRow(
        "SELECT Glasses, Cups FROM MPWaterCoffee WHERE UserID = ? AND MealPlanNum = ? "
        "ORDER BY rowid LIMIT 1",
        {shell::gUserID, shell::gMealPlanNumber}, [&drinks](const db::RowView& row) {
            drinks = PlanDrinks{row.real(0), row.real(1)};
        });
    return drinks;
}

draw::Canvas& page() {
    return ui::host().printer().page();
}

// A word wider than the column is broken at the column's edge: its pieces
// stand on lines of their own, so the word-wrapping never runs past it.
std::string breakLongWords(const std::string& text, double width) {
    std::string result;
    std::string word;
    // Cuts the collected word into the longest pieces that fit, each ended by a line break except
    // the last, so the following text continues after it. With a column ten equal letters wide, a
    // word of 24 gives pieces of 10, 10 and 4.
    const auto flush = [&] {
        while (!word.empty() && page().textWidth(word) > width) {
            // Starting at one character guarantees progress: even a column narrower than a letter
            // shortens the word on each pass, so the loop ends.
            std::size_t fits = 1;
            while (fits < word.size() && page().textWidth(word.substr(0, fits + 1)) <= width)
                ++fits;
            result += word.substr(0, fits) + "\n";
            word.erase(0, fits);
        }
        result += word;
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ') {
            flush();
            result += c;
        } else {
            word += c;
        }
    }
    flush();
    return result;
}

void wrapped(shell::CPrint& wrap, std::int16_t left, std::int16_t right, const std::string& text) {
    wrap.setLMargin(left);
    wrap.setRMargin(right);
    // The margins are set first, because the width to break at is that of the column they
    // describe.
    wrap.Output(breakLongWords(text, wrap.usableWidth()));
}

void newPlanPage() {
    auto& sheet = framePlanPage();
    // The titles print in 12 point and the foods in 11, so the size changes only after the header.
    sheet.setFontName("Arial");
    sheet.setFontSize(12);
    sheet.setFontBold(false);
    sheet.setCurrentY(kTopY);
    subPrintMPTextHeader();
    sheet.setFontSize(11);
}

void printRightAligned(const std::string& text) {
    // The width is measured in the current font; a text 300 units wide starts at 7700 and ends at
    // 8000.
    page().setCurrentX(kRightX - page().textWidth(text));
    page().print(text);
}

void printPlan(frmMPReportPrint& dialog) {
    auto& sheet = page();
    sheet.setScale(0, 0, 8500, 11000);
    sheet.setForeColor(draw::qbColor(0));
    ui::host().doEvents();
    dialog.sspPanel.setCaption("Retreiving Data");
    const auto foods = readPlanFoods();
    const auto drinks = readPlanDrinks();
    if (foods.empty()) {
        ui::msgBox("No Records Found Matching Criteria", ui::Buttons::OK);
        return;
    }
    dialog.Gauge1.setMax(static_cast<double>(foods.size()));
    dialog.sspPanel.setCaption("Printing Text Report");
    newPlanPage();
    shell::CPrint wrap(page());
    double total = 0;
    // Empty at first, so the first food gets a heading whatever its MealID. It is kept across
    // pages, so a meal that runs on has no second heading.
    std::optional<std::int64_t> lastMeal;
    for (std::size_t i = 0; i < foods.size(); ++i) {
        const PlanFood& food = foods[i];
        dialog.Gauge1.setValue(static_cast<double>(i + 1));
        ui::host().doEvents();
        auto& row = page();
        row.setForeColor(draw::qbColor(0));
        if (lastMeal != food.mealId) {
            row.setFontBold(true);
            row.setForeColor(kGreen);
            row.setCurrentX(400);
            row.setCurrentY(row.currentY() + 10);
            row.print(food.mealDesc);
            lastMeal = food.mealId;
            row.setForeColor(draw::qbColor(0));
            row.setFontBold(false);
        }
        const double lineHeight = row.textHeight();
        wrapped(wrap, 400, 4000, food.name + "  [" + food.code + "]");
        row.setForeColor(kGreen);
        row.setCurrentX(5200);
        // Back up one line, so the serving size starts beside the last line of the name, not below
        // it.
        row.setCurrentY(row.currentY() - lineHeight);
        wrapped(wrap, 5200, 2000, food.servingSize);
        row.setCurrentY(row.currentY() - lineHeight);
        row.setCurrentX(6800);
        row.print(basic::format(food.servings, "####.0"), draw::semicolon);
        row.setForeColor(kRed);
        // Rounded down before adding, so the total matches the printed figures: 99.9 and 50.6
        // print as 99 and 50 and total 149, not 150.
        const double calories = std::floor(food.calories);
        printRightAligned(basic::cStr(calories));
        total += calories;
        row.setCurrentY(row.currentY() + lineHeight / 4);
        // No new page after the last food: the total follows on the same sheet instead of standing
        // alone under the column titles.
        if (i + 1 < foods.size() && row.currentY() > kLastRowY) {
            ui::host().printer().newPage();
            newPlanPage();
        }
    }
    auto& last = page();
    last.setCurrentY(last.currentY() + 20);
    last.line(6250, last.currentY(), kRightX, last.currentY(), draw::qbColor(0));
    last.setCurrentY(last.currentY() + 10);
    last.setCurrentX(5500);
    last.print("Total calories for Meal Plan", draw::semicolon);
    printRightAligned(basic::cStr(total));
    last.print();
    last.print();
    last.setForeColor(draw::qbColor(0));
    last.setCurrentX(900);
    if (drinks)
        last.print("Water = " + basic::format(drinks->glasses, "###") + " Glasses ", draw::nextZone,
                   "Coffee/Tea = " + basic::format(drinks->cups, "###") + " Cups");
    ui::host().printer().endDoc();
}

}  // namespace

void subPrintMPTextHeader() {
    auto& sheet = page();
    sheet.setCurrentX(400);
    // Each title has the colour of its column: green for meals, serving sizes and servings, black
    // for food names, red for calories.
    sheet.setForeColor(kGreen);
    sheet.print("Meal/", draw::semicolon);
    sheet.setForeColor(draw::qbColor(0));
    sheet.print("Food Name", draw::semicolon);
    sheet.setForeColor(kGreen);
    sheet.setCurrentX(5100);
    sheet.print("Serving Size", draw::semicolon);
    sheet.setCurrentX(6450);
    sheet.print("Servings", draw::semicolon);
    sheet.setForeColor(kRed);
    sheet.setCurrentX(7700);
    sheet.print("Calories");
    sheet.setForeColor(draw::qbColor(0));
    sheet.print();
}

void subPrintMPText(frmMPReportPrint& dialog) {
    printPlanDocument([&dialog] { printPlan(dialog); });
}

}  // namespace tavora::intake::MealPlan
