// The daily recorder drawn from the nutrient table, read back from the
// canvas's display list, for each row scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "intake/recorder.h"
#include "platform/draw/canvas.h"
#include "platform/draw/display_list.h"
#include "platform/draw/draw_test_support.h"
#include "platform/draw/fonts.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora::intake {
namespace {

// Fills shell::gNutrBars by hand, calls drawRecorder on a canvas and sorts what lands in the
// display list by font name and pen colour. drawRow does this for a single record and returns a
// Drawing; the calorie and label tests fill the records themselves because they need other rows.
// The globals gRecorderScale and gBarMode and the profile cursor values steer the drawing, so the
// fixture sets them before each test and resets the program state afterwards. Expected positions
// are in recorder units and worked out from the scale. This colour is given to the nutrient rows
// so that their target lines can be told from the other lines.
constexpr draw::Color kNutrientColor = draw::rgb(0, 0, 200);

// The parts of one display list that the tests ask about. The two line sets hold y positions, so
// their sizes tell over how many lines the glyphs are spread.
struct Drawing {
    std::string solid;   // QuorlinNormal glyphs in order
    std::string hollow;  // QuorlinHollow glyphs
    std::set<double> hollowLines;
    std::set<double> solidLines;
    std::vector<draw::TextRun> texts;  // Arial
    std::vector<draw::Line> targetLines;
    double firstLineGlyphsEnd = 0;  // the right end of the glyphs on the row's first line
};

// One nutrient row drawn alone: record `record` with the given bars.
Drawing drawRow(int record, std::int32_t nutrCode, std::int32_t target, std::int32_t whole,
                double fraction, const std::array<const char*, 4>& codes = {"F", "T", "H", "Q"}) {
    // Clears the whole table first, so that rows set by an earlier case do not join the drawing.
    for (auto& rec : shell::gNutrBars)
        rec = shell::NutrBarRec{};
    auto& rec = shell::gNutrBars[static_cast<std::size_t>(record)];
    rec.NutrCode = nutrCode;
    rec.NutrName = "Fat";
    // Group 1 is shown in bar modes 1 and 2, group 2 in mode 2 but not in mode 1; the label test
    // relies on this.
    rec.MyGroup = 1;
    // The codes run from the full glyph down to the quarter: codes[0] goes to Code4 and codes[3]
    // to Code1. With the defaults F, T, H and Q the drawn string can be read as the fill of each
    // bar.
    rec.Code4 = codes[0];
    rec.Code3 = codes[1];
    rec.Code2 = codes[2];
    rec.Code1 = codes[3];
    rec.Color = static_cast<std::int32_t>(kNutrientColor);
    // Target and consumed amounts are counted in bars; Fraction is the part of one more bar after
    // the whole ones.
    rec.TargetBars = target;
    rec.WholeBars = whole;
    rec.Fraction = fraction;
    draw::Canvas canvas(9135, 11500);
    // Makes one canvas unit kRecorderTwipsX twips wide and kRecorderTwipsY twips high, so that
    // positions read back can be compared with recorder units such as 57.
    canvas.setScale(0, 0, 9135 / kRecorderTwipsX, 11500 / kRecorderTwipsY);
    drawRecorder(canvas);
    Drawing drawing;
    for (const auto& run : draw::itemsOf<draw::TextRun>(canvas.displayList())) {
        // Runs of a single blank are not bars and would spoil the glyph strings and their line
        // counts.
        if (run.font.name == "QuorlinNormal" && run.text != " ") {
            drawing.solid += run.text;
            drawing.solidLines.insert(run.y);
        } else if (run.font.name == "QuorlinHollow" && run.text != " ") {
            drawing.hollow += run.text;
            drawing.hollowLines.insert(run.y);
        } else if (run.font.name == "Arial") {
            drawing.texts.push_back(run);
        }
    }
    for (const auto& line : draw::itemsOf<draw::Line>(canvas.displayList()))
        if (line.pen.color == kNutrientColor)
            drawing.targetLines.push_back(line);
    // Solid and hollow glyphs can share a line. The merged set is ordered, so its first element is
    // the topmost line of the row.
    std::set<double> glyphLines = drawing.solidLines;
    glyphLines.insert(drawing.hollowLines.begin(), drawing.hollowLines.end());
    // Blank runs are not skipped here, so one standing on the first line also counts towards its
    // right end.
    for (const auto& run : draw::itemsOf<draw::TextRun>(canvas.displayList()))
        if (run.font.name.starts_with("Quorlin") && !glyphLines.empty() &&
            run.y == *glyphLines.begin())
            drawing.firstLineGlyphsEnd = std::max(drawing.firstLineGlyphsEnd, run.x + run.width);
    return drawing;
}

// Gives the first run with exactly this text, or nullptr. The pointer leads into drawing.texts and
// is valid only as long as that Drawing lives.
const draw::TextRun* textOf(const Drawing& drawing, const std::string& text) {
    for (const auto& run : drawing.texts)
        if (run.text == text)
            return &run;
    return nullptr;
}

class RecorderTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        // The reset stands before the settings, since it could otherwise undo them.
        testsupport::resetProgramState();
        shell::gRecorderScale = static_cast<std::int16_t>(GetParam());
        shell::gBarMode = 2;
        // 2000 is the calorie target of the profile, as the calorie test reads it from the drawn
        // text.
        testsupport::setProfileCursorValues(2000.0);
    }
    void TearDown() override { testsupport::resetProgramState(); }
    ui::testing::ScriptedHost host;
};

TEST_P(RecorderTest, RowsShowConsumedPartialHollowAndTargetBars) {
    const int scale = GetParam();
    // The number of hollow bars on one line: 60, 90 and 120 for the scales 70, 100 and 130.
    const int limit = scale - 10;
    // The right end of a full target line, at 64 units for each ten of the scale and not of the
    // limit. At scale 70 that is 57 + 448 = 505, although the limit there is 60 bars.
    const double fullEnd = 57 + 64.0 * scale / 10;
    struct Case {
        const char* what;
        int record;
        std::int32_t code;
        std::int32_t target, whole;
        double fraction;
        std::string solid;
        std::size_t hollow;
        std::size_t hollowLines;
        const char* targetText;
        const char* consumedText;
        draw::Color consumedColor;
        std::vector<double> lineEnds;  // x2 of the target lines; empty: none
    };
    const std::string full(static_cast<std::size_t>(limit), 'F');
    // Fractions become quarters: 0.35 counts 0.25, 0.6 counts 0.5, 0.85 counts 0.75, 1 a full bar
    // and 0.05 nothing. Two bars and 0.6 at 4 g a bar therefore read "10 of 40". Hollow bars fill
    // up the target: 10 less 2 whole and 1 partial leaves 7. A target line measures 64 units per
    // ten bars and 6 for each bar beyond them, so 3 bars end at 57 + 18.
    const Case cases[] = {
        {"nothing eaten",
         2,
         204,
         5,
         0,
         0,
         "",
         5,
         1,
         "10g. = 100%",
         "0 of 10",
         draw::qbColor(0),
         {57 + 30}},
        {"quarter at 0.35, hollow after it",
         6,
         318,
         3,
         1,
         0.35,
         "FQ",
         1,
         1,
         "30%",
         "12.5 of 30",
         draw::qbColor(0),
         {57 + 18}},
        {"half at 0.6",
         9,
         205,
         10,
         2,
         0.6,
         "FFH",
         7,
         1,
         "40g. = 100%",
         "10 of 40",
         draw::qbColor(0),
         {57 + 64}},
        {"three quarters at 0.85",
         6,
         318,
         4,
         0,
         0.85,
         "T",
         3,
         1,
         "40%",
         "7.5 of 40",
         draw::qbColor(0),
         {57 + 24}},
        {"full glyph at 1",
         6,
         318,
         4,
         0,
         1,
         "F",
         3,
         1,
         "40%",
         "10 of 40",
         draw::qbColor(0),
         {57 + 24}},
        {"below 0.06: none",
         6,
         318,
         4,
         1,
         0.05,
         "F",
         3,
         1,
         "40%",
         "10 of 40",
         draw::qbColor(0),
         {57 + 24}},
        {"over target in red",
         6,
         318,
         2,
         3,
         0,
         "FFF",
         0,
         0,
         "20%",
         "30 of 20",
         draw::qbColor(12),
         {57 + 12}},
        {"over target, record 8 stays black",
         8,
         318,
         2,
         3,
         0,
         "FFF",
         0,
         0,
         "20%",
         "30 of 20",
         draw::qbColor(0),
         {57 + 12}},
        {"target 0", 6, 318, 0, 1, 0, "F", 0, 0, "0%", "10 of 0", draw::qbColor(12), {57}},
        {"two target lines",
         6,
         318,
         limit + 5,
         0,
         0,
         "",
         static_cast<std::size_t>(limit + 5),
         2,
         "",
         "",
         draw::qbColor(0),
         {fullEnd, 57 + 30}},
        {"hollow wraps every L bars",
         6,
         318,
         2 * limit + 3,
         0,
         0,
         "",
         static_cast<std::size_t>(2 * limit + 3),
         3,
         "",
         "",
         draw::qbColor(0),
         {fullEnd, fullEnd, 57 + 18}},
        {"target above 4L: no line",
         6,
         318,
         4 * limit + 1,
         0,
         0,
         "",
         static_cast<std::size_t>(4 * limit + 1),
         5,
         "",
         "",
         draw::qbColor(0),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawing drawing = drawRow(c.record, c.code, c.target, c.whole, c.fraction);
        EXPECT_EQ(drawing.solid, c.solid);
        EXPECT_EQ(drawing.hollow.size(), c.hollow);
        EXPECT_EQ(drawing.hollowLines.size(), c.hollowLines);
        // Cases with an empty text leave that text unchecked.
        if (*c.targetText != '\0') {
            EXPECT_NE(textOf(drawing, c.targetText), nullptr);
        }
        if (*c.consumedText != '\0') {
            const auto* consumed = textOf(drawing, c.consumedText);
            ASSERT_NE(consumed, nullptr);
            EXPECT_EQ(consumed->color, c.consumedColor);
            // The consumed text stands at the left edge, in the label column and not behind the
            // bars.
            EXPECT_EQ(consumed->x, 0);
        }
        // Has to be an ASSERT: the loop below indexes both vectors by the same i.
        ASSERT_EQ(drawing.targetLines.size(), c.lineEnds.size());
        for (std::size_t i = 0; i < c.lineEnds.size(); ++i) {
            EXPECT_DOUBLE_EQ(drawing.targetLines[i].x2, c.lineEnds[i]);
            // The lines of a wrapped target lie 37 units apart, measured from the first one.
            EXPECT_DOUBLE_EQ(drawing.targetLines[i].y1 - drawing.targetLines[0].y1, 37.0 * i);
        }
    }
}

// The target text stands after the target line, or after the glyphs of a
// row of one line when they run further (more eaten than the target, or
// glyphs wider than the line's measure): never over a glyph.
TEST_P(RecorderTest, TheTargetTextStandsClearOfTheRowsGlyphs) {
    // Registers the bar fonts from the build directory, since this test compares positions that
    // depend on real glyph widths.
    const auto fonts = std::filesystem::path(TAVORA_BINARY_DIR) / "bin" / "fonts";
    for (const char* file : {"ZLTQLN.TTF", "ZLTQLH.TTF"})
        draw::Fonts::shared().addFontFile(fonts / file);
    // Two sets of glyph codes, each in the order from full to quarter that drawRow takes.
    constexpr std::array<const char*, 4> kWide{"F", "3", "2", "1"};
    constexpr std::array<const char*, 4> kNarrow{"h", "6", "5", "4"};
    struct Case {
        const char* what;
        int record;
        std::int32_t code, target, whole;
        double fraction;
        std::array<const char*, 4> glyphs;
        const char* targetText;
    };
    // The amount per bar depends on the record, not on the code alone: code 205 in record 3 has 2
    // g a bar (50 bars are 100 g), while in record 9 above it has 4 g. The targets stay below the
    // smallest limit of 60 bars, so their hollow bars need no second line.
    const Case cases[] = {
        {"fat, part eaten", 2, 204, 35, 13, 0.5, kWide, "70g. = 100%"},
        {"carbohydrate, part eaten", 3, 205, 50, 23, 0.5, kWide, "100g. = 100%"},
        {"alcohol over a target of 0", 21, 221, 0, 9, 0, kNarrow, "0g. = 100%"},
        {"nothing eaten", 6, 318, 8, 0, 0, kNarrow, "80%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawing drawing = drawRow(c.record, c.code, c.target, c.whole, c.fraction, c.glyphs);
        const auto* target = textOf(drawing, c.targetText);
        ASSERT_NE(target, nullptr);
        // firstLineGlyphsEnd stays 0 when no glyph was found, and the comparison after it would
        // then pass without testing anything.
        ASSERT_GT(drawing.firstLineGlyphsEnd, 57);
        EXPECT_GE(target->x, drawing.firstLineGlyphsEnd);
        ASSERT_FALSE(drawing.targetLines.empty());
        // A target of 0 still has a line, of no length and ending where the bars start, so back()
        // is valid for the alcohol case too.
        EXPECT_GE(target->x, drawing.targetLines.back().x2);
        EXPECT_EQ(target->color, kNutrientColor);
    }
}

TEST_P(RecorderTest, SolidGlyphsWrapByPositionAndWideCodesMoveFurther) {
    // A target of 0 leaves no hollow bars, and 400 whole bars need more than one line at each of
    // the scales.
    const Drawing narrow = drawRow(6, 205, 0, 400, 0);
    EXPECT_EQ(narrow.solid.size(), 400u);
    EXPECT_GT(narrow.solidLines.size(), 1u);
    const Drawing wide = drawRow(6, 318, 0, 400, 0);
    // Not strictly greater: moving further per glyph need not cost a whole extra line.
    EXPECT_GE(wide.solidLines.size(), narrow.solidLines.size());
}

TEST_P(RecorderTest, CalorieLinesAndTheirTexts) {
    // With the nutrient rows cleared no target line of a row is drawn, so the line count below is
    // exact.
    for (auto& rec : shell::gNutrBars)
        rec = shell::NutrBarRec{};
    struct Case {
        basic::Variant target;
        double consumed;
        const char* targetText;
        const char* consumedText;
        std::size_t lines;  // calorie lines and the rule
    };
    // A target without a value is shown as 0, and 1234.5 consumed is shown as 1234. The target of
    // 9000 brings one more line than the others and a third leading blank, which matters because
    // the texts are compared exactly.
    for (const Case& c : {Case{2000.0, 0, "  2000 (Target)", "  0 (Consumed)", 3},
                          Case{basic::Variant(), 1234.5, "  0 (Target)", "  1234 (Consumed)", 3},
                          Case{9000.0, 500, "   9000 (Target)", "  500 (Consumed)", 4}}) {
        testsupport::setProfileCursorValues(c.target);
        // Record 1 holds the calories; its Total is the consumed amount.
        shell::gNutrBars[1].Total = c.consumed;
        draw::Canvas canvas(9135, 11500);
        drawRecorder(canvas);
        std::vector<std::string> texts;
        for (const auto& run : draw::itemsOf<draw::TextRun>(canvas.displayList()))
            texts.push_back(run.text);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.targetText), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.consumedText), texts.end());
        EXPECT_EQ(draw::itemsOf<draw::Line>(canvas.displayList()).size(), c.lines);
    }
}

// The width of a row label without its trailing blanks, in recorder units.
double labelWidth(const draw::TextRun& run) {
    // For a label of blanks alone find_last_not_of gives npos, npos + 1 wraps to 0 and words is
    // empty.
    const std::string words = run.text.substr(0, run.text.find_last_not_of(' ') + 1);
    return draw::Fonts::shared().textWidth(run.font, words) / kRecorderTwipsX;
}

// The design puts the bars 52 units right of the row labels; a longer label
// in the label font moves every row's bars, target lines and calorie lines
// right of it, so that no label runs into a bar.
TEST_P(RecorderTest, BarsStartRightOfTheLongestShownRowLabel) {
    struct Case {
        const char* what;
        std::int16_t barMode;
        bool shiftsBars;
    };
    for (const Case& c : {Case{"nineteen bars: MonoFat is shown", 2, true},
                          Case{"four bars: only Fat", 1, false}}) {
        SCOPED_TRACE(c.what);
        shell::gBarMode = c.barMode;
        for (auto& rec : shell::gNutrBars)
            rec = shell::NutrBarRec{};
        // Fat is in group 1 and MonoFat in group 2, so the longer label appears in bar mode 2
        // alone and only then may move the bars. The names are padded with blanks, which
        // labelWidth leaves out of the measure.
        for (const auto& [record, name, group] :
             {std::tuple{2, "Fat     ", 1}, std::tuple{5, "MonoFat ", 2}}) {
            auto& rec = shell::gNutrBars[static_cast<std::size_t>(record)];
            rec.NutrCode = 204;
            rec.NutrName = name;
            rec.MyGroup = group;
            rec.Code4 = "F";
            rec.Color = static_cast<std::int32_t>(kNutrientColor);
            rec.TargetBars = 5;
            rec.WholeBars = 2;
        }
        draw::Canvas canvas(9135, 11500);
        canvas.setScale(0, 0, 9135 / kRecorderTwipsX, 11500 / kRecorderTwipsY);
        drawRecorder(canvas);
        double labelEnd = 0;
        // Starts far to the right, so that the first glyph found replaces it.
        double barStart = 1e9;
        for (const auto& run : draw::itemsOf<draw::TextRun>(canvas.displayList())) {
            if (run.font.name == "QuorlinNormal" && run.text != " ")
                barStart = std::min(barStart, run.x);
            else if (run.text.starts_with("Fat") || run.text.starts_with("MonoFat"))
                labelEnd = std::max(labelEnd, run.x + labelWidth(run));
        }
        std::set<double> lineStarts;
        for (const auto& line : draw::itemsOf<draw::Line>(canvas.displayList()))
            if (line.pen.color == kNutrientColor)
                lineStarts.insert(line.x1);
        // A set with one element shows that the rows share one left edge, even though just one of
        // them has the long label.
        ASSERT_EQ(lineStarts.size(), 1u) << "every target line starts at the bars";
        EXPECT_EQ(*lineStarts.begin(), barStart);
        if (c.shiftsBars) {
            EXPECT_GT(barStart, 57);
            // At least one unit has to stay free between the longest label and the first bar.
            EXPECT_GE(barStart, labelEnd + 1);
        } else {
            // 57 is the designed start of the bars, kept when the shown labels leave room.
            EXPECT_EQ(barStart, 57);
        }
    }
}

// The scales give limits of 60, 90 and 120 bars a line; the expected values follow from the scale,
// so another one can be added here.
INSTANTIATE_TEST_SUITE_P(Scales, RecorderTest, ::testing::Values(70, 100, 130));

}  // namespace
}  // namespace tavora::intake
