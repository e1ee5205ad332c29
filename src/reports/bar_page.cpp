#include "reports/bar_page.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

#include "nutrients/bar_row_label.h"
#include "nutrients/bar_unit.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/draw/canvas.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "reports/averaging.h"
#include "shell/module1_fonts.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::reports::Module6 {

void reportBarFailure(const basic::Error& error) {
    ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
                   " in subRefreshPrintRecorder ",
               ui::Buttons::OK, ui::Icon::None, ui::ProgramTitle);
}

}  // namespace tavora::reports::Module6

namespace tavora::reports {

namespace {

constexpr double kRowStart = 750;
// Row labels end here, clear of the first cell and of the target mark that
// starts at it, also where the screen draws text a little wider than it
// measures.
constexpr double kLabelEnd = kRowStart - 60;
constexpr double kFullMarkEnd = 7450;
constexpr double kRuleEnd = 8435;
constexpr double kMarkRowPitch = 380;
constexpr double kWrapDrop = 20;
// Rows end above the footer; a continued page starts below the frame.
constexpr double kLastRowBottom = 10700;
constexpr double kContinuedTop = 1100;
constexpr int kCellsPerRow = 100;
constexpr int kLastFillCell = 900;
constexpr int kMaxMarkedTarget = 400;

constexpr draw::Color kRed = draw::rgb(255, 0, 0);
constexpr draw::Color kGreen = draw::rgb(0, 128, 0);

// Energy per bar of the four energy nutrients and their share's label and
// colour, in the order the share line prints them.
struct EnergyNutrient {
    std::int32_t code;
    double kcalPerBar;
    const char* label;
    const char* emptyLabel;
    draw::Color color;
};
constexpr std::array<EnergyNutrient, 4> kEnergy{{
    {204, 18, "Fat=", "Fat=  ", draw::rgb(153, 0, 0)},
    {205, 16, "Carb=", "Carb= ", draw::rgb(0, 170, 0)},
    {203, 16, "Pro=", "Pro=  ", draw::rgb(0, 51, 255)},
    {221, 14, "Alc=", "Alc=  ", draw::rgb(255, 102, 255)},
}};

// The energy of fat, carbohydrate, protein and alcohol, from their bars.
struct EnergySplit {
    std::array<double, kEnergy.size()> kcal{};
    double sum = 0;

    void add(std::int32_t code, double wholeBars, double fraction) {
        for (std::size_t k = 0; k < kEnergy.size(); ++k) {
            if (code == kEnergy[k].code) {
                kcal[k] = (wholeBars + fraction) * kEnergy[k].kcalPerBar;
                sum += kcal[k];
            }
        }
    }
};

// The closing line on the pen's line: each nutrient's share of their
// energy in its own colour, or the bare labels when they have none.
void drawEnergyShares(draw::Canvas& page, const EnergySplit& split) {
    page.setFont({.name = "Arial", .size = 12, .bold = true});
    page.setCurrentX(kRowStart);
    for (std::size_t k = 0; k < kEnergy.size(); ++k) {
        const bool last = k + 1 == kEnergy.size();
        std::string text = kEnergy[k].emptyLabel;
        if (split.sum != 0) {
            page.setForeColor(kEnergy[k].color);
            text = kEnergy[k].label + basic::format(100 * split.kcal[k] / split.sum, "#0.0") +
                   (last ? "%" : "%  ");
        }
        if (last) {
            page.print(text);
        } else {
            page.print(text, draw::semicolon);
        }
    }
}

// Length of the target mark for t bars: 60 units a bar and 60 more a ten.
double markLength(int t) {
    return 10.0 * (66 * (t / 10) + 6 * (t % 10));
}

class BarPageWriter {
  public:
    BarPageWriter(ReportPages& pages, const BarPageFigures& figures, int level,
                  ReportProgress& progress, const PageFrameText& continuation)
        : pages_(pages),
          figures_(figures),
          level_(level),
          progress_(progress),
          continuation_(continuation) {}

    void draw() {
        header();
        EnergySplit energy;
        for (std::size_t i = 0; i < figures_.rows.size(); ++i) {
            const BarRow& row = figures_.rows[i];
            progress_.setGaugeValue(static_cast<int>(i) + 1);
            if (figures_.averaged) {
                ui::host().doEvents();
            }
            if (row.MyGroup >= 1 && row.MyGroup <= level_) {
                // A page break hands a page to the printer: its failure ends
                // the whole page, not just the row.
                keepRowOnPage(row, nutrients::partialGlyph(row.glyphs, row.Fraction) != nullptr);
                const auto unit = nutrients::barUnit(static_cast<int>(i) + 1, "g.");
                if (figures_.averaged) {
                    drawOrReport([&] { nutrientRow(row, unit); });
                } else {
                    nutrientRow(row, unit);
                }
            }
            energy.add(row.NutrCode, row.WholeBars, row.Fraction);
        }
        shares(energy);
        progress_.setProgressCaption("Print Status");
        progress_.setGaugeValue(0);
    }

  private:
    draw::Canvas& page() { return pages_.page(); }

    // Averaged rows: a failing row is reported and the next one follows.
    template <typename Step>
    static void drawOrReport(Step step) {
        try {
            step();
        } catch (const std::exception&) {
            Module6::reportBarFailure(shell::currentError());
        }
    }

    // A calorie line from x 750, one unit per kilocalorie, stopped at the
    // right edge; its figure stands above its end, kept on the page.
    void calorieLine(double y, double kcal, draw::Color color, const std::string& text) {
        auto& p = page();
        const double end = std::clamp(kRowStart + kcal, kRowStart, kRuleEnd);
        p.line(kRowStart, y, end, y, color);
        p.setCurrentY(p.currentY() - 100);
        p.setFontBold(false);
        p.setCurrentX(std::min(p.currentX(), kRuleEnd - p.textWidth(text)));
        p.print(text);
    }

    void header() {
        auto& p = page();
        p.setScale(0, 0, 8500, 11000);
        p.setCurrentY(900);
        p.setDrawWidth(8);
        p.setForeColor(kRed);
        p.setFont({.name = "Arial", .size = 10, .bold = true});
        p.moveTo(200, 900);
        p.print("Cal");
        calorieLine(900, figures_.targetCalories, draw::colors::Black,
                    "  " + basic::cStr(figures_.targetCalories) + " (Target)");
        calorieLine(1100, figures_.consumedCalories, kRed,
                    "  " + basic::cStr(basic::intFloor(figures_.consumedCalories)) + " (Consumed)");
        p.setDrawWidth(4);
        if (figures_.averaged) {
            p.line(65, 1250, kRuleEnd, 1250, draw::colors::Black);
        } else {
            p.setForeColor(draw::colors::Black);
            p.line(65, 1250, kRuleEnd, 1250);
        }
        p.setCurrentY(1350);
        p.setDrawWidth(6);
        const int rows = static_cast<int>(figures_.rows.size());
        if (figures_.averaged) {
            progress_.setGaugeMax(rows);
            progress_.setProgressCaption("Printing Average Data");
        } else {
            progress_.setProgressCaption("Printing Bar Report");
            progress_.setGaugeMax(rows);
        }
    }

    double lineHeight() {
        auto& p = page();
        const draw::FontSpec kept = p.font();
        shell::Module1::subSetPrinterFont(p, "bar");
        const double height = p.textHeight("F");
        p.setFont(kept);
        return height;
    }

    // Starts the row on a new page when its lines of cells would reach the
    // footer.
    void keepRowOnPage(const BarRow& row, bool partial) {
        const int cells = std::max({row.WholeBars + (partial ? 1 : 0), row.TargetBars, 1});
        const int lines = (cells + kCellsPerRow - 1) / kCellsPerRow;
        if (page().currentY() + lines * (lineHeight() + kWrapDrop) <= kLastRowBottom) {
            return;
        }
        pages_.beginFramedPage(continuation_);
        page().setScale(0, 0, 8500, 11000);
        page().setDrawWidth(6);
        page().setCurrentY(kContinuedTop);
    }

    double advance(const BarRow& row) const { return row.NutrCode <= 205 ? 5 : 23; }

    // The cells of a row: a blank after every tenth; unless filling, a new
    // line at x 750, 20 lower, after every hundredth.
    static nutrients::GlyphRunLayout cells(double gap, bool wrap = true) {
        nutrients::GlyphRunLayout layout;
        layout.leftStart = kRowStart;
        layout.wrapLimit = std::numeric_limits<double>::max();
        layout.dotEvery = 0;
        layout.blankEvery = 10;
        layout.wrapEvery = wrap ? kCellsPerRow : 0;
        layout.glyphGap = gap;
        layout.wrapDrop = kWrapDrop;
        return layout;
    }

    void targetMarks(const BarRow& row, double y0) {
        auto& p = page();
        const int t = row.TargetBars;
        const draw::Color color = static_cast<draw::Color>(row.Color);
        if (t < 0 || t > kMaxMarkedTarget) {
            p.moveTo(kRowStart, y0);
            return;
        }
        const int fullRows = t <= kCellsPerRow ? 0 : (t - 1) / kCellsPerRow;
        const double yM = y0 - 10;
        for (int k = 0; k < fullRows; ++k) {
            p.line(kRowStart, yM + k * kMarkRowPitch, kFullMarkEnd, yM + k * kMarkRowPitch, color);
        }
        const double y = yM + fullRows * kMarkRowPitch;
        p.line(kRowStart, y, kRowStart + markLength(t - fullRows * kCellsPerRow), y, color);
    }

    void nutrientRow(const BarRow& row, nutrients::BarUnit unit) {
        const std::string* partial = nutrients::partialGlyph(row.glyphs, row.Fraction);
        auto& p = page();
        p.setForeColor(static_cast<draw::Color>(row.Color));
        p.setCurrentX(200);
        pages_.setElementFont("txt");
        nutrients::printRowLabel(p, row.NutrName, kLabelEnd);
        p.setCurrentX(kRowStart);
        const double y0 = p.currentY();
        const int t = row.TargetBars;
        targetMarks(row, y0);

        pages_.setElementFont("barnum");
        p.setCurrentY(p.currentY() - 90);
        p.print(basic::cStr(t * unit.perBar) + unit.suffix);
        p.moveTo(kRowStart, y0);

        pages_.setElementFont("bar");
        const int w = row.WholeBars;
        nutrients::drawGlyphRun(p, row.glyphs.Code4, 1, w, cells(advance(row)));
        const double eaten = w + nutrients::partialBarValue(row.Fraction);
        if (partial != nullptr) {
            // Only the quarter glyph of the narrow fonts moves on by their
            // advance, and not on the averaged page.
            const bool quarter = partial == &row.glyphs.Code1 && !figures_.averaged;
            const double gap = quarter || row.NutrCode > 205 ? advance(row) : 0;
            nutrients::drawGlyphRun(p, *partial, w + 1, w + 1, cells(gap));
        }

        pages_.setElementFont("blank");
        const int hollowStart = w + 1 + (partial != nullptr ? 1 : 0);
        nutrients::drawGlyphRun(p, row.glyphs.Code4, hollowStart, t, cells(advance(row)));
        fill(row, std::max(hollowStart, t + 1));

        pages_.setElementFont("DeltaNum");
        p.setCurrentX(p.currentX() + 10);
        p.setForeColor(eaten > t ? kRed : kGreen);
        p.print(' ' + basic::cStr(eaten * unit.perBar), draw::semicolon);
        p.print(" of " + basic::cStr(t * unit.perBar));

        pages_.setElementFont("bar");
        p.endLine();
        p.setCurrentY(p.currentY() + kWrapDrop);
    }

    // Black hollow cells from `first` to the end of an unfinished hundred,
    // so the figures stand at the same place on every row.  A row whose
    // cells end exactly at a hundred has already ended its line and gets
    // none.
    void fill(const BarRow& row, int first) {
        if (first > kLastFillCell || (first > 1 && (first - 1) % kCellsPerRow == 0)) {
            return;
        }
        const int last =
            std::min(kLastFillCell, (first + kCellsPerRow - 1) / kCellsPerRow * kCellsPerRow);
        page().setForeColor(draw::colors::Black);
        nutrients::drawGlyphRun(page(), row.glyphs.Code4, first, last, cells(advance(row), false));
    }

    void shares(const EnergySplit& energy) {
        page().endLine();
        if (page().currentY() + lineHeight() > kLastRowBottom) {
            pages_.beginFramedPage(continuation_);
            page().setCurrentY(kContinuedTop);
        }
        drawEnergyShares(page(), energy);
    }

    ReportPages& pages_;
    const BarPageFigures& figures_;
    int level_;
    ReportProgress& progress_;
    const PageFrameText& continuation_;
};

}  // namespace

BarPageFigures todaysFigures() {
    BarPageFigures figures;
    const auto target = shell::gTargetCal();
    figures.targetCalories = target.isNull() ? 0 : target.toDouble();
    figures.consumedCalories = shell::gNutrBars[1].Total;
    for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
        const auto& record = shell::gNutrBars[i];
        figures.rows.push_back(BarRow{record.NutrCode,
                                      record.NutrName,
                                      record.MyGroup,
                                      {record.Code4, record.Code3, record.Code2, record.Code1},
                                      record.Color,
                                      record.WholeBars,
                                      record.Fraction,
                                      record.TargetBars});
    }
    return figures;
}

BarPageFigures averageFigures() {
    BarPageFigures figures = todaysFigures();
    figures.averaged = true;
    figures.consumedCalories = gNutrAvg[1].Total;
    for (std::size_t i = 0; i < figures.rows.size(); ++i) {
        const NutrAvgRec& average = gNutrAvg[i + 1];
        figures.rows[i].WholeBars = average.WholeBars;
        figures.rows[i].Fraction = average.Fraction;
        figures.rows[i].TargetBars = average.TargetBars;
    }
    return figures;
}

void drawBarPage(ReportPages& pages, const BarPageFigures& figures, int level,
                 ReportProgress& progress, const PageFrameText& continuation) {
    BarPageWriter(pages, figures, level, progress, continuation).draw();
}

}  // namespace tavora::reports

namespace tavora::reports::Module6 {

namespace {

// A bar page as a printed document of its own: framed, drawn and ended.  A
// failure anywhere is reported once, the document is cancelled (no
// half-drawn page is left for the next printout) and gPrintError becomes 2.
void printBarDocument(const BarPageFigures& figures, int level, ReportProgress& progress,
                      const PageFrameText& frame) {
    auto& printer = ui::host().printer();
    try {
        PrinterPages pages(printer);
        pages.beginFramedPage(frame);
        drawBarPage(pages, figures, level, progress, frame);
        printer.endDoc();
    } catch (const std::exception&) {
        reportBarFailure(shell::currentError());
        printer.killDoc();
        shell::gPrintError = 2;
    }
}

// A bar page on the report screen below the frame already drawn; a failure
// is reported and ends the page where it stands.
void showBarPage(ReportPages& screen, const BarPageFigures& figures, int level,
                 ReportProgress& progress, const PageFrameText& frame) {
    try {
        drawBarPage(screen, figures, level, progress, frame);
    } catch (const std::exception&) {
        reportBarFailure(shell::currentError());
    }
}

}  // namespace

void subRefreshPrintRecorder(int level, ReportProgress& progress, const PageFrameText& frame) {
    printBarDocument(todaysFigures(), level, progress, frame);
}

void subShowRecorderBars(ReportPages& screen, ReportProgress& dialog, int level,
                         const PageFrameText& frame) {
    showBarPage(screen, todaysFigures(), level, dialog, frame);
}

void subShowCalorieSplit(ReportPages& screen, ReportProgress& dialog) {
    EnergySplit split;
    for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
        split.add(shell::gNutrBars[i].NutrCode, gNutrAvg[i].WholeBars, gNutrAvg[i].Fraction);
    }
    try {
        screen.page().endLine();
        drawEnergyShares(screen.page(), split);
    } catch (const std::exception&) {
        reportBarFailure(shell::currentError());
    }
    dialog.setProgressCaption("Print Status");
    dialog.setGaugeValue(0);
}

void subSetReportFont(draw::Canvas& report, std::string_view element) {
    if (const auto font = shell::Module1::printerFont(element)) {
        report.setFontName(font->name);
        report.setFontBold(font->bold);
        report.setFontSize(font->size);
    }
}

void subShowAverageBars(ReportPages& screen, ReportProgress& frm, int level,
                        const PageFrameText& frame) {
    showBarPage(screen, averageFigures(), level, frm, frame);
}

void subPrintAverageBars(ReportProgress& frm, int level, const PageFrameText& frame) {
    printBarDocument(averageFigures(), level, frm, frame);
}

}  // namespace tavora::reports::Module6
