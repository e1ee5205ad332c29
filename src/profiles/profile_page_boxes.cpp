/*
 * Fills and checks the chart, target and amount boxes that a screen passes in, holding no state of
 * its own. A calorie target and the chart heights go through calculateBars to fillNutrientTargets,
 * which writes calories and bars; typed amounts go through calculateRDI to checkAdditionalAmounts,
 * which judges each box and rewrites its bars. amountRefusal is the range test behind both paths.
 * Bars of additional nutrients are worked out from the shared array gUSRDI, so it must be filled
 * before either path runs. alignChart and labelChart belong together and need the same chart
 * heights.
 */
#include "profiles/profile_page_boxes.h"

#include <string>

#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "profiles/wizard_support.h"
#include "shell/module1_usrdi.h"
#include "shell/trapped_error.h"

namespace tavora::profiles {

namespace {

const ui::Color kWhite = ui::rgb(255, 255, 255);
const ui::Color kYellow = ui::rgb(255, 255, 0);

// Nutrient rows count from 0 while gUSRDI is read from entry 1: row 0 takes entry 1, row 1 takes
// entry 2.
float amountPerBar(int index) {
    return shell::Module1::gUSRDI[static_cast<std::size_t>(index + 1)];
}

bool isOnPage(const ui::Control& control, const ui::Control& page) {
    // The walk starts at the control's container, so a page does not count as being on itself,
    // while a control inside nested frames is still found.
    for (const ui::Control* c = control.container(); c != nullptr; c = c->container()) {
        if (c == &page) {
            return true;
        }
    }
    return false;
}

// The control of the page that takes the keys when it comes to the front:
// its first unlocked box in the tab order, or on a page without one the
// first control on it that takes the focus, a locked box passed over (of a
// group of options the one chosen).
ui::Control* firstFocusOf(ui::Form& form, const ui::PictureBox& page) {
    for (ui::Control* control : form.tabOrder()) {
        auto* box = dynamic_cast<ui::TextBox*>(control);
        // Only boxes placed directly on the page qualify here; a text box inside a frame on the
        // page is left to the second search.
        if (box != nullptr && box->container() == &page && !box->locked() && box->isUsable()) {
            return box;
        }
    }
    // This search accepts controls at any depth of the page. Picture boxes are passed over so that
    // a container does not take the focus in place of what it holds.
    return form.nextTabStop(nullptr, false, [&page](const ui::Control& control) {
        const auto* box = dynamic_cast<const ui::TextBox*>(&control);
        return isOnPage(control, page) &&
               dynamic_cast<const ui::PictureBox*>(&control) == nullptr &&
               (box == nullptr || !box->locked());
    });
}

}  // namespace

ChartBoxes chartBoxesOf(ui::ControlArray<ui::PictureBox>& fat, ui::PictureBox& protein,
                        ui::ControlArray<ui::PictureBox>& carbohydrate, ui::PictureBox& alcohol) {
    ChartBoxes boxes{};
    // The same ChartBox index reads these boxes, the chart heights and kChartBoxStyles, so a box
    // put in the wrong slot would get another nutrient's height, colour and name.
    boxes[static_cast<std::size_t>(ChartBox::Saturated)] = &fat[1];
    boxes[static_cast<std::size_t>(ChartBox::Monounsaturated)] = &fat[2];
    boxes[static_cast<std::size_t>(ChartBox::Polyunsaturated)] = &fat[3];
    boxes[static_cast<std::size_t>(ChartBox::Protein)] = &protein;
    boxes[static_cast<std::size_t>(ChartBox::ComplexCarbs)] = &carbohydrate[1];
    boxes[static_cast<std::size_t>(ChartBox::RefinedSugars)] = &carbohydrate[2];
    boxes[static_cast<std::size_t>(ChartBox::Alcohol)] = &alcohol;
    return boxes;
}

void bringPageToFront(ui::Form& form, ui::PictureBox& page) {
    for (ui::Control* control : form.controlsIn(nullptr)) {
        if (auto* other = dynamic_cast<ui::PictureBox*>(control)) {
            // The pages are switched before the focus is chosen, so that firstFocusOf judges the
            // boxes with their page already showing.
            other->setVisible(other == &page);
        }
    }
    page.zOrder();
    if (ui::Control* first = firstFocusOf(form, page)) {
        first->setFocus();
    }
}

// The alcohol strip, the chart's last box, can be thinner than a line of its
// label (60 twips at 0 %); its box then reaches a line below the strip, on
// the frame's colour, and the label stands there, beside the strip.
bool labelBelowStrip(ui::PictureBox& box, int strip) {
    // A strip exactly one text line high keeps its label inside. alignChart and labelChart both
    // decide by this test and must agree, or the label would be drawn outside the box or on the
    // wrong colour.
    return strip < box.canvas().textHeight();
}

constexpr auto kLastBox = static_cast<std::size_t>(ChartBox::Alcohol);

void alignChart(const ChartBoxes& boxes, const ChartHeights& chart) {
    const auto tops = chartTops(chart);
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        auto& box = *boxes[k];
        double height = chart[k];
        ui::Color back = kChartBoxStyles[k].background;
        if (k == kLastBox && labelBelowStrip(box, chart[k])) {
            // With a strip of 60 and a text line of 195, say, the box becomes 255 high. The tops
            // come from the chart heights alone, so the extra line moves no other box.
            height += box.canvas().textHeight();
            // The enlarged box takes its container's colour, which makes the added line look like
            // part of the frame; labelChart then paints the strip itself. Without a container the
            // box keeps its own colour.
            back = box.container() != nullptr ? box.container()->backColor() : back;
        }
        box.setBackColor(back);
        box.move(box.left(), tops[k], box.width(), height);
    }
}

void labelChart(const ChartBoxes& boxes, const ChartHeights& chart, ui::TextBox& total) {
    constexpr ChartBox kOrder[] = {ChartBox::Alcohol,         ChartBox::Saturated,
                                   ChartBox::Monounsaturated, ChartBox::Polyunsaturated,
                                   ChartBox::Protein,         ChartBox::ComplexCarbs,
                                   ChartBox::RefinedSugars};
    for (const ChartBox k : kOrder) {
        auto& box = *boxes[static_cast<std::size_t>(k)];
        auto& canvas = box.canvas();
        canvas.cls();
        const int strip = chart[static_cast<std::size_t>(k)];
        if (k == ChartBox::Alcohol && labelBelowStrip(box, strip)) {
            // Fills the strip in the nutrient's colour, since alignChart gave the whole box the
            // frame's. A strip of 60 is filled from 0 to 59 and the text starts at 60, directly
            // below it.
            canvas.filledBox(0, 0, canvas.scaleWidth(), strip - 1,
                             kChartBoxStyles[kLastBox].background);
            canvas.moveTo(0, strip);
        }
        canvas.printText(kChartBoxStyles[static_cast<std::size_t>(k)].name);
        canvas.tab(20);
        canvas.printText(std::to_string(chartShare(chart, k)) + " %");
        canvas.endLine();
        box.refresh();
    }
    total.setText(std::to_string(chartTotal(chart)));
}

void fillNutrientTargets(double calorieTarget, const ChartHeights& chart,
                         const MacronutrientBoxes& calories, const MacronutrientBoxes& bars,
                         ui::ControlArray<ui::TextBox>& amounts,
                         ui::ControlArray<ui::TextBox>& amountBars) {
    const auto targets = macronutrientTargets(calorieTarget, chart);
    for (std::size_t r = 0; r < targets.size(); ++r) {
        calories[r]->setText(basic::cStr(targets[r].calories));
        bars[r]->setText(basic::cStr(targets[r].bars));
    }
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        // An empty amount leaves its bars box as it was; the old bars are not cleared.
        if (amounts[i].text().empty()) {
            continue;
        }
        // The conversion raises an error on text that is not a number, which ends the loop with
        // the later rows untouched; calculateBars catches it.
        const double amount = basic::cDbl(amounts[i].text());
        amountBars[i].setText(
            std::to_string(additionalNutrientBars(i, amount, calorieTarget, amountPerBar(i))));
    }
}

void fillDefaultAmounts(ui::ControlArray<ui::TextBox>& amounts) {
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        // Only an empty text counts as missing, so a typed "0" is kept.
        if (amounts[i].text().empty()) {
            amounts[i].setText(
                std::string(kAdditionalNutrientTable[static_cast<std::size_t>(i)].defaultAmount));
        }
    }
}

std::optional<std::string> calorieTargetRefusal(double calorieTarget,
                                                ui::ControlArray<ui::TextBox>& amounts) {
    const auto fibre = basic::toNumber(amounts[kFiberRow].text());
    // A fibre box without a number counts as 0, so the test at this calorie target still runs.
    if (!amountRefusal(kFiberRow, fibre.value_or(0), calorieTarget)) {
        return std::nullopt;
    }
    return "A daily calorie target of " + basic::cStr(calorieTarget) +
           " calories gives targets too large to keep.  Type a smaller calorie target.";
}

std::optional<std::string> amountRefusal(int index, double amount, double calorieTarget) {
    try {
        // The conversion is run only to see whether it raises an error, and its result is dropped.
        // Callers can then repeat it with the same arguments without meeting that error.
        additionalNutrientBars(index, amount, calorieTarget, amountPerBar(index));
        return std::nullopt;
    } catch (const basic::Error&) {
        const auto& nutrient = kAdditionalNutrientTable[static_cast<std::size_t>(index)];
        return "A daily " + std::string(nutrient.label) + " amount of " + basic::cStr(amount) +
               " " + std::string(nutrient.unit) + " is too large to keep.  Type a smaller amount.";
    }
}

void refuseIn(ui::TextBox& box, const std::string& text) {
    ui::msgBox(text, ui::Buttons::OK, ui::Icon::Exclamation, "Too Large");
    // The focus moves after the message is closed, and the text is selected last so that the next
    // key replaces it.
    wizard::focusIfUsable(box);
    box.selectAll();
}

void checkAdditionalAmounts(ui::ControlArray<ui::TextBox>& amounts,
                            ui::ControlArray<ui::TextBox>& amountBars, double calorieTarget) {
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        auto& box = amounts[i];
        // val reads the leading number only, so "12abc" gives 12 and passes as positive, and
        // toNumber below then rejects the whole text.
        const double lead = basic::val(box.text());
        if (lead < 0) {
            // lead keeps the old negative value, so "-5" is changed to "0", skips the positive
            // branch and still reaches the message at the end of the loop.
            box.setText("0");
        }
        if (lead > 0) {
            const auto amount = basic::toNumber(box.text());
            if (!amount) {
                ui::msgBox("Error 13 in subCalculateRDI ");
                if (i == kFiberRow) {
                    // On unreadable text only the fibre row has its bars set to 0; the other rows
                    // keep their earlier bars.
                    amountBars[i].setText("0");
                }
                continue;
            }
            if (const auto refusal = amountRefusal(i, *amount, calorieTarget)) {
                refuseIn(box, *refusal);
                continue;
            }
            amountBars[i].setText(
                std::to_string(additionalNutrientBars(i, *amount, calorieTarget, amountPerBar(i))));
            continue;
        }
        ui::msgBox(std::string(kAmountMustBePositive), ui::Buttons::OK, ui::Icon::Exclamation,
                   "Additional Nutrients");
        // The loop goes on after a refused box, so several bad amounts give several messages.
        wizard::focusIfUsable(box);
    }
}

void calculateBars(ui::TextBox& target, const ChartHeights& chart,
                   const MacronutrientBoxes& calories, const MacronutrientBoxes& bars,
                   ui::ControlArray<ui::TextBox>& amounts,
                   ui::ControlArray<ui::TextBox>& amountBars) {
    try {
        const double calorieTarget = basic::cDbl(target.text());
        // The refusal comes before the first write, so a target that is too large leaves all the
        // calories and bars as they were.
        if (const auto refusal = calorieTargetRefusal(calorieTarget, amounts)) {
            refuseIn(target, *refusal);
            return;
        }
        fillNutrientTargets(calorieTarget, chart, calories, bars, amounts, amountBars);
    } catch (const std::exception&) {
        // currentError is asked inside the handler, while the exception is still the one being
        // handled.
        shell::showTrappedError(shell::currentError(), "", "subsubCalculateBars");
    }
}

void calculateRDI(bool& checking, ui::ControlArray<ui::TextBox>& amounts,
                  ui::ControlArray<ui::TextBox>& amountBars, const ui::TextBox& target) {
    if (checking) {
        return;
    }
    checking = true;
    checkAdditionalAmounts(amounts, amountBars, basic::toNumber(target.text()).value_or(0));
    checking = false;
}

void measureBodyFat(ui::ControlArray<ui::TextBox>& measures, BodyFatGroup group,
                    const BodyFatTables& tables, int activityLevel, RowRounding rounding) {
    const auto boxes = girthBoxesOf(group);
    // The loop stops before the body-fat box, whose index follows those of the girths, so the
    // result box keeps its colour.
    for (int i = 0; i < measure::BodyFat; ++i) {
        measures[i].setBackColor(kWhite);
    }
    std::array<std::optional<double>, 3> girths;
    for (std::size_t g = 0; g < boxes.size(); ++g) {
        measures[boxes[g]].setBackColor(kYellow);
        // A girth that cannot be read stays without a value instead of becoming 0, which would be
        // taken for a measurement.
        girths[g] = basic::toNumber(measures[boxes[g]].text());
    }
    // Without a result the body-fat box keeps its earlier text.
    if (const auto percent = bodyFatPercent(tables, group, girths, activityLevel, rounding)) {
        measures[measure::BodyFat].setText(std::to_string(*percent));
    }
}

}  // namespace tavora::profiles
