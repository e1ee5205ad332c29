/*
 * Draws the recorder from the shared gNutrBars totals: the heading, two calorie lines, a
 * separator, then one row for each nutrient shown at the current bar level. The canvas pen carries
 * the layout, as each step starts where the one before left it and each row takes its height from
 * the row above. The start of the bars is therefore settled first, and totals and bars must be
 * computed before drawing. Each step catches its own failure, so the rest of the picture still
 * appears.
 */
#include "intake/recorder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "nutrients/bar_glyphs.h"
#include "nutrients/bar_unit.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/draw/canvas.h"
#include "platform/ui/host.h"
#include "shell/module1_fonts.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {

constexpr double kBarOrigin = 57;
constexpr double kLabelX = 5;
// Between the longest row label and the bars: the target lines' square ends
// reach two pixels left of where they start.
constexpr double kLabelGap = 6;
// At one unit per 10 kcal this is a line for 6800 kcal.
constexpr double kLongestCalorieLine = 680;
constexpr double kGlyphWrap = 790;
constexpr double kTargetLineGap = 37;
constexpr draw::Color kRecorderRed = draw::rgb(255, 0, 0);
constexpr draw::Color kHollowGrey = draw::rgb(128, 128, 128);

// Records whose consumed text stays black above the target.
bool staysBlack(int record) {
    return record == 8 || record == 10 || record == 12 || (record >= 17 && record <= 20);
}

void elementFont(draw::Canvas& canvas, const char* element) {
    shell::Module1::subSetRecorderFont(canvas, element, "frmFood");
}

// Where a target line of `bars` bars from `origin` ends: 64 units for each
// complete ten and 6 for each further bar.
double targetLineEnd(double origin, long long bars) {
    // For 23 bars this gives two tens and three singles, 128 + 18, so the line ends 146 units
    // right of the origin.
    return origin + 64.0 * static_cast<double>(bars / 10) + 6.0 * static_cast<double>(bars % 10);
}

// Cuts trailing blanks only, so that padding in a nutrient's name does not count as label width; a
// text of blanks alone becomes empty.
std::string trimmed(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// A level shows its own group and those below it: at gBarMode 2, groups 1 and 2 appear. A group of
// 0 or less is hidden at every level.
bool isShown(const shell::NutrBarRec& rec) {
    return rec.MyGroup > 0 && rec.MyGroup <= shell::gBarMode;
}

class RecorderDrawing {
  public:
    explicit RecorderDrawing(draw::Canvas& canvas) : canvas_(canvas) {}

    void draw() {
        // Must come before the first line is drawn, since the calorie lines and all rows start
        // from this value.
        barOrigin_ = barOrigin();
        step(0, [&] {
            canvas_.setDrawWidth(5);
            canvas_.setForeColor(kRecorderRed);
            elementFont(canvas_, "txt");
            canvas_.moveTo(kLabelX, 5);
            canvas_.print("Cal");
            canvas_.setForeColor(draw::colors::Black);
        });
        step(1, [&] {
            const auto targetCal = shell::gTargetCal();
            calorieLine(9, targetCal.isNull() ? 0 : targetCal.toDouble(), " (Target)");
        });
        step(2, [&] {
            canvas_.setForeColor(kRecorderRed);
            calorieLine(24, shell::gNutrBars[1].Total, " (Consumed)");
        });
        step(2, [&] {
            const double y = canvas_.currentY();
            canvas_.setDrawWidth(1);
            canvas_.setForeColor(draw::colors::Black);
            canvas_.line(0, y - 2, 2000, y - 2);
            // Leaves the pen 8 units below the calorie text; the first row shown reads its top
            // from here.
            canvas_.setCurrentY(y + 8);
            canvas_.setDrawWidth(4);
        });
        for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
            if (isShown(shell::gNutrBars[static_cast<std::size_t>(i)]))
                row(i);
        }
    }

  private:
    // The bars start where the design puts them, or right of the longest
    // row label when its font needs more room.
    double barOrigin() {
        elementFont(canvas_, "txt");
        double widest = 0;
        for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
            const auto& rec = shell::gNutrBars[static_cast<std::size_t>(i)];
            if (isShown(rec))
                widest = std::max(widest, canvas_.textWidth(trimmed(rec.NutrName)));
        }
        // With a widest label of 40 units the sum is 51 and the bars stay at 57; with 60 it is 71
        // and they move right to 71.
        return std::max(kBarOrigin, kLabelX + widest + kLabelGap);
    }

    // The marker is kept after the step ends, because row() looks at it to tell a first row from a
    // later one. What a failing body had already drawn or set on the canvas stays.
    void step(int marker, const std::function<void()>& body) {
        marker_ = marker;
        try {
            body();
        } catch (const std::exception&) {
            const basic::Error error = shell::currentError();
            ui::msgBox(std::to_string(marker_) + "Error # " + std::to_string(error.number()) +
                           error.description() + " in subRefreshRecorder",
                       ui::Buttons::OK, ui::Icon::None, "Error in frmFood");
        }
    }

    // A calorie line of one unit per 10 kcal at height y and its text; a
    // line longer than the recorder goes on one line lower.
    void calorieLine(double y, double kilocalories, const char* what) {
        const double length = kilocalories / 10;
        std::string blanks = "  ";
        // For 2000 kcal the length is 200, drawn as one line from the origin.
        if (basic::roundHalfEven(length) <= kLongestCalorieLine) {
            canvas_.line(barOrigin_, y, barOrigin_ + length, y);
            canvas_.setCurrentY(canvas_.currentY() - 7);
            canvas_.setFontBold(false);
        } else {
            canvas_.line(barOrigin_, y, kLongestCalorieLine, y);
            // The second line carries what the first had no room for. With the origin at 57 and
            // 7000 kcal the length is 700; the first line covers 680 - 57 = 623, so the second
            // runs 77 units, to 134.
            canvas_.line(barOrigin_, y + 10,
                         barOrigin_ + length - (kLongestCalorieLine - barOrigin_), y + 10);
            // The text follows the end of the line just drawn, raised by 7 units to sit beside it.
            canvas_.setCurrentY(canvas_.currentY() - 7);
            blanks = "   ";
        }
        canvas_.print(blanks + basic::cStr(std::floor(kilocalories)) + what);
    }

    void row(int i) {
        const auto& rec = shell::gNutrBars[static_cast<std::size_t>(i)];
        const nutrients::BarUnit unit = nutrients::barUnit(i, "g. = 100%");
        const long long scale = shell::gRecorderScale;
        const long long limit = scale - 10;
        const long long T = rec.TargetBars;
        // The row's top, as the separator or the previous row left the pen; the steps below return
        // to it to start their own drawing.
        const double R = canvas_.currentY();
        // The marker is still 2 when the first row starts and 10 after a finished row, so a
        // failure in a label is reported as 2 for the first row and 10 for later ones.
        step(marker_ == 10 ? 10 : 2, [&] {
            canvas_.setForeColor(static_cast<draw::Color>(rec.Color));
            canvas_.setCurrentX(kLabelX);
            elementFont(canvas_, "txt");
            canvas_.print(rec.NutrName, draw::semicolon);
        });
        // Where the target text goes: after the target lines, or after the
        // row's glyphs when they run further on the row's one line.
        double textX = barOrigin_;
        double textY = R;
        step(4, [&] {
            canvas_.moveTo(barOrigin_, R);
            // A target outside this range gets no lines. The pen then stays at the start of the
            // bars, and the target text is placed from there.
            if (T < 0 || T > 4 * limit)
                return;
            const double fullEnd = barOrigin_ + 64.0 * static_cast<double>(scale) / 10.0;
            long long left = T;
            double y = R;
            // With a scale of 60 the limit is 50, and a target of 120 bars gives two full lines
            // and a last one for 20 bars, 74 units below the row's top. Exactly 50 bars still fit
            // on one line.
            while (left > limit) {
                canvas_.line(barOrigin_, y, fullEnd, y);
                left -= limit;
                y += kTargetLineGap;
            }
            canvas_.line(barOrigin_, y, targetLineEnd(barOrigin_, left), y);
        });
        textX = canvas_.currentX();
        textY = canvas_.currentY();
        // The glyphs' end on the row's first line; none once they wrap.
        std::optional<double> glyphsEnd = barOrigin_;
        // Called after each glyph run. Once a run has left the row's first line the value is empty
        // and stays so, even if a later run ends at that height again.
        const auto noteGlyphsEnd = [&] {
            if (glyphsEnd && canvas_.currentY() == R)
                glyphsEnd = std::max(*glyphsEnd, canvas_.currentX());
            else
                glyphsEnd.reset();
        };
        const nutrients::BarGlyphs glyphs{rec.Code4, rec.Code3, rec.Code2, rec.Code1};
        nutrients::GlyphRunLayout layout;
        layout.leftStart = barOrigin_;
        layout.wrapLimit = kGlyphWrap;
        layout.dotEvery = 0;
        layout.blankEvery = 10;
        layout.glyphGap = rec.NutrCode > 205 ? 2 : 0;
        layout.wrapAfterPartial = true;
        double partial = 0;
        step(6, [&] {
            canvas_.moveTo(barOrigin_, R);
            elementFont(canvas_, "bar");
            nutrients::drawGlyphRun(canvas_, rec.Code4, 1, rec.WholeBars, layout);
        });
        noteGlyphsEnd();
        step(7, [&] {
            auto partialOnly = layout;
            // The value returned is the part of a bar actually drawn; the hollow glyphs and the
            // consumed amount below both build on it.
            partial = nutrients::drawBarGlyphs(canvas_, 0, rec.Fraction, glyphs, partialOnly);
        });
        noteGlyphsEnd();
        step(8, [&] {
            elementFont(canvas_, "blank");
            canvas_.setForeColor(kHollowGrey);
            auto hollow = layout;
            // Hollow glyphs wrap by count and not by position, at the same number of bars at which
            // the target line breaks.
            hollow.wrapLimit = std::numeric_limits<double>::infinity();
            hollow.wrapEvery = static_cast<int>(limit);
            // A partial bar takes up a place of its own: after 3 whole bars the hollow ones start
            // at 4, or at 5 when a partial was drawn.
            const long long first = rec.WholeBars + (partial == 0 ? 1 : 2);
            nutrients::drawGlyphRun(canvas_, rec.Code4, first, T, hollow);
        });
        noteGlyphsEnd();
        // The target text goes on last, so that it stands clear of the
        // glyphs; the pen stays where the glyphs left it.
        step(5, [&] {
            // The pen is put back afterwards because the next step places the consumed text and
            // the next row from the end of the glyphs.
            const double gx = canvas_.currentX();
            const double gy = canvas_.currentY();
            elementFont(canvas_, "barnum");
            canvas_.setForeColor(static_cast<draw::Color>(rec.Color));
            const bool oneLine = textY == R && glyphsEnd.has_value();
            // On a single line the text clears whichever runs further: a target line ending at 185
            // and glyphs ending at 200 put it at 204. Otherwise it follows the last target line
            // alone.
            canvas_.moveTo((oneLine ? std::max(textX, *glyphsEnd) : textX) + 4, textY - 9);
            canvas_.print(basic::cStr(static_cast<double>(T) * unit.perBar) + unit.suffix);
            canvas_.moveTo(gx, gy);
        });
        step(10, [&] {
            elementFont(canvas_, "DeltaNum");
            const double consumed = rec.WholeBars + partial;
            // Compared in bars, not units: a target of 10 with 10.25 consumed is over and turns
            // the text red, while exactly 10 stays black.
            const bool over = static_cast<double>(T) - consumed < 0;
            canvas_.setForeColor(over && !staysBlack(i) ? draw::qbColor(12) : draw::qbColor(0));
            const double gx = canvas_.currentX();
            const double gy = canvas_.currentY();
            canvas_.moveTo(0, gy + 20);
            canvas_.print(basic::cStr(consumed * unit.perBar) + " of " +
                          basic::cStr(static_cast<double>(T) * unit.perBar));
            // Returns from the consumed text to the end of the glyphs, so that ending the line in
            // the bar font sets where the next row begins.
            canvas_.moveTo(gx, gy + 3);
            elementFont(canvas_, "bar");
            canvas_.endLine();
        });
    }

    draw::Canvas& canvas_;
    int marker_ = 0;
    double barOrigin_ = kBarOrigin;
};

}  // namespace

void drawRecorder(draw::Canvas& canvas) {
    RecorderDrawing(canvas).draw();
}

}  // namespace tavora::intake
