#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "intake/frm_mp_report_print.h"
#include "intake/meal_plan_page.h"
#include "intake/meal_plan_print.h"
#include "nutrients/bar_glyphs.h"
#include "nutrients/bar_row_label.h"
#include "platform/basic/format.h"
#include "platform/draw/canvas.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "shell/module1_fonts.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"

namespace tavora::intake::MealPlan {

namespace {

constexpr double kNameX = 200;
constexpr double kBarX = 750;
// The least room between a nutrient's name and its first glyph.
constexpr double kNameGap = 15;
constexpr double kFullMarkEnd = 7460;
constexpr double kMarkLineGap = 380;
constexpr double kRowDrop = 20;
constexpr double kFirstRowY = 1350;
// The frame's box ends here; the calorie lines stop at it.
constexpr double kRightEdge = 8375;
// Rows end above the frame's footer line.
constexpr double kLowestRowEnd = 10700;
constexpr int kSlotsPerLine = 100;
constexpr int kLastFillerSlot = 900;

// The calories of one bar of each macronutrient, by nutrient code.
double caloriesPerBar(std::int32_t nutrCode) {
    switch (nutrCode) {
        case 204:
            return 18;  // fat
        case 205:
            return 16;  // carbohydrate
        case 203:
            return 16;  // protein
        case 221:
            return 14;  // alcohol
        default:
            return 0;
    }
}

// Where a target mark of n bars ends: 660 units per ten bars, 60 per bar.
double markEnd(long long n) {
    return kBarX + 10.0 * static_cast<double>(66 * (n / 10) + 6 * (n % 10));
}

void font(draw::Canvas& page, const char* element) {
    shell::Module1::subSetPrinterFont(page, element);
}

// The last filler slot after the row's glyphs: the end of that hundred, at
// most slot 900.
long long lastFillerSlot(long long firstFree) {
    return std::min<long long>(kLastFillerSlot,
                               (firstFree + kSlotsPerLine - 1) / kSlotsPerLine * kSlotsPerLine);
}

// The glyph lines a row takes: its solid, partial and hollow slots, then the
// filler; a row whose glyphs end on a hundred with no filler after them
// wraps once more.
int glyphLines(long long used) {
    const long long firstFree = used + 1;
    if (firstFree > kLastFillerSlot)
        return static_cast<int>(used / kSlotsPerLine) + 1;
    return static_cast<int>((lastFillerSlot(firstFree) + kSlotsPerLine - 1) / kSlotsPerLine);
}

class BarsPage {
  public:
    BarsPage(int level, frmMPReportPrint& dialog) : level_(level), dialog_(dialog) {}

    void print() {
        auto& page = framePlanPage();
        dialog_.Gauge1.setMax(shell::kNutrientModelSize);
        head(page);
        for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
            dialog_.Gauge1.setValue(i);
            ui::host().doEvents();
            const auto& rec = shell::gNutrBars[static_cast<std::size_t>(i)];
            if (rec.MyGroup > 0 && rec.MyGroup <= level_)
                row(rec);
            if (const double perBar = caloriesPerBar(rec.NutrCode); perBar != 0) {
                const double weight = (rec.WholeBars + rec.Fraction) * perBar;
                weights_[macroIndex(rec.NutrCode)] = weight;
                sum_ += weight;
            }
        }
        foot();
        ui::host().printer().endDoc();
    }

  private:
    static int macroIndex(std::int32_t nutrCode) {
        return nutrCode == 204 ? 0 : nutrCode == 205 ? 1 : nutrCode == 203 ? 2 : 3;
    }

    draw::Canvas& page() { return ui::host().printer().page(); }

    void head(draw::Canvas& page) {
        page.setScale(0, 0, 8500, 11000);
        page.setCurrentY(900);
        page.setDrawWidth(8);
        page.setForeColor(draw::qbColor(12));
        page.setFontName("Arial");
        page.setFontSize(10);
        page.setFontBold(true);
        page.moveTo(kNameX, 900);
        page.print("Cal");
        const auto target = shell::gTargetCal();
        const double targetCal = target.isNull() ? 0 : target.toDouble();
        calorieLine(900, targetCal, draw::qbColor(0), "  " + basic::cStr(targetCal) + " (Target)");
        const double planned = shell::gNutrBars[1].Total;
        calorieLine(1100, planned, draw::qbColor(12),
                    "  " + basic::cStr(std::floor(planned)) + " (Consumed)");
        page.setDrawWidth(4);
        page.setForeColor(draw::qbColor(0));
        page.line(65, 1250, 8435, 1250);
        page.setCurrentY(kFirstRowY);
        page.setDrawWidth(6);
    }

    // A line of one unit per kilocalorie from x 750, stopped at the page's
    // right edge, and its caption above its end, kept on the page.
    void calorieLine(double y, double kilocalories, draw::Color color, const std::string& text) {
        auto& page = this->page();
        const double end = std::min(kBarX + kilocalories, kRightEdge);
        page.line(kBarX, y, end, y, color);
        page.setFontBold(false);
        page.moveTo(std::min(end, kRightEdge - page.textWidth(text)), y - 100);
        page.print(text);
    }

    // A new framed page when the row (or the foot) would reach the footer.
    void keepAboveFooter(double height) {
        if (page().currentY() + height <= kLowestRowEnd)
            return;
        ui::host().printer().newPage();
        framePlanPage();
        page().setCurrentY(kFirstRowY - 400);
        page().setDrawWidth(6);
    }

    void row(const shell::NutrBarRec& rec) {
        const long long t = rec.TargetBars;
        const long long w = rec.WholeBars;
        const double p = nutrients::partialBarValue(rec.Fraction);
        const long long used = std::max(w + (p > 0 ? 1 : 0), t);
        font(page(), "bar");
        keepAboveFooter(glyphLines(used) * (page().textHeight() + kRowDrop) + kRowDrop);

        auto& page = this->page();
        const auto color = static_cast<draw::Color>(rec.Color);
        page.setForeColor(color);
        page.setCurrentX(kNameX);
        font(page, "txt");
        nutrients::printRowLabel(page, rec.NutrName, kBarX - kNameGap);
        page.setCurrentX(kBarX);
        const double y0 = page.currentY();
        targetMarks(t, y0 - 10, color);
        font(page, "barnum");
        page.setCurrentY(page.currentY() - 90);
        page.print(static_cast<double>(t));
        page.moveTo(kBarX, y0);

        nutrients::GlyphRunLayout layout;
        layout.leftStart = kBarX;
        layout.wrapLimit = std::numeric_limits<double>::infinity();
        layout.dotEvery = 0;
        layout.blankEvery = 10;
        layout.wrapEvery = kSlotsPerLine;
        layout.wrapDrop = kRowDrop;
        layout.glyphGap = rec.NutrCode <= 205 ? 5 : 23;
        font(page, "bar");
        nutrients::drawGlyphRun(page, rec.Code4, 1, w, layout);
        const nutrients::BarGlyphs glyphs{rec.Code4, rec.Code3, rec.Code2, rec.Code1};
        if (const std::string* partial = nutrients::partialGlyph(glyphs, rec.Fraction)) {
            auto partialLayout = layout;
            partialLayout.glyphGap = rec.NutrCode <= 205 ? 0 : 23;
            nutrients::drawGlyphRun(page, *partial, w + 1, w + 1, partialLayout);
        }
        font(page, "blank");
        nutrients::drawGlyphRun(page, rec.Code4, w + (p > 0 ? 2 : 1), t, layout);

        // Filler glyphs to the end of the hundred, so every delta figure
        // stands at the end of a full line.
        page.setForeColor(draw::qbColor(0));
        const long long firstFree = used + 1;
        if (firstFree <= kLastFillerSlot) {
            auto filler = layout;
            filler.wrapEvery = 0;
            nutrients::drawGlyphRun(page, rec.Code4, firstFree, lastFillerSlot(firstFree), filler);
        }

        font(page, "DeltaNum");
        page.setCurrentX(page.currentX() + 10);
        const double consumed = static_cast<double>(w) + p;
        page.setForeColor(consumed - static_cast<double>(t) > 0 ? draw::qbColor(12)
                                                                : draw::qbColor(2));
        page.print(basic::str(consumed) + " of " + basic::cStr(static_cast<double>(t)),
                   draw::semicolon);
        font(page, "bar");
        page.endLine();
        page.setCurrentY(page.currentY() + kRowDrop);
    }

    // Target marks of t bars: a line per hundred bars, 380 apart, up to 400
    // bars; none for any other t.  The pen stays at the last mark's end (or
    // at the row origin when none was drawn).
    void targetMarks(long long t, double ym, draw::Color color) {
        if (t < 0 || t > 4 * kSlotsPerLine)
            return;
        auto& page = this->page();
        const long long fullLines = t <= kSlotsPerLine ? 0 : (t - 1) / kSlotsPerLine;
        for (long long line = 0; line < fullLines; ++line)
            page.line(kBarX, ym + kMarkLineGap * static_cast<double>(line), kFullMarkEnd,
                      ym + kMarkLineGap * static_cast<double>(line), color);
        const double y = ym + kMarkLineGap * static_cast<double>(fullLines);
        page.line(kBarX, y, markEnd(t - kSlotsPerLine * fullLines), y, color);
    }

    void foot() {
        auto& page = this->page();
        page.endLine();
        page.setFontName("Arial");
        page.setFontSize(12);
        page.setFontBold(true);
        keepAboveFooter(page.textHeight());
        page.setCurrentX(kBarX);
        if (sum_ == 0) {
            page.print("Fat=  ", "Carb= ", "Pro=  ", "Alc=  ");
            return;
        }
        struct Share {
            const char* label;
            const char* after;
            draw::Color color;
        };
        const Share shares[] = {{"Fat=", "%  ", draw::rgb(153, 0, 0)},
                                {"Carb=", "%  ", draw::rgb(0, 170, 0)},
                                {"Pro=", "%  ", draw::rgb(0, 51, 255)},
                                {"Alc=", "%", draw::rgb(255, 102, 255)}};
        for (int i = 0; i < 4; ++i) {
            page.setForeColor(shares[i].color);
            page.print(
                shares[i].label + basic::format(100 * weights_[i] / sum_, "#0.0") + shares[i].after,
                draw::semicolon);
        }
        page.endLine();
    }

    int level_;
    frmMPReportPrint& dialog_;
    double weights_[4] = {0, 0, 0, 0};
    double sum_ = 0;
};

}  // namespace

void subPrintMPBars(int level, frmMPReportPrint& dialog) {
    printPlanDocument([&] { BarsPage(level, dialog).print(); });
}

}  // namespace tavora::intake::MealPlan
