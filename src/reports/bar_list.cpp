/*
 * Prints a food list in two columns on landscape sheets, each food with its name, serving, calorie
 * figure and a run of coloured bar glyphs. Print_Initialize resets the shared gList, loads the
 * nutrients of all foods at once and hands over to ListPrinter, which walks the recordset,
 * measures each food and then draws it. A column's footer and running head are printed when the
 * column ends, because the head names its last food. Since gList holds the margins, tab stops and
 * current column for every helper, one list can be printed at a time.
 */
#include "reports/bar_list.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fooddb/food_label.h"
#include "nutrients/bar_glyphs.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/basic/text.h"
#include "platform/db/recordset.h"
#include "platform/draw/printer.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/frm_printing.h"
#include "shell/module1_fonts.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"

namespace tavora::reports::basPrintBars {

namespace {

using fooddb::basPrintLabel::f_FindBreak;
using fooddb::basPrintLabel::f_PrintRight;

constexpr draw::Color kBlue = draw::rgb(0, 0, 255);
constexpr int kLastBarOrder = 22;
// The least room between one food's text and the next food (twips).
constexpr double kEntryGap = 60;
// Nutrient codes up to this one are measured by the width of "F", higher ones by that of "c".
constexpr std::int32_t kLastCodeOfNarrowGlyphs = 205;
// User foods have codes from 100000 to 1000000.
constexpr std::int32_t kFirstUserFood = 100000;
constexpr std::int32_t kLastUserFood = 1000000;

draw::FontSpec font(const char* name, double size, bool bold) {
    return {.name = name, .size = size, .bold = bold};
}

const draw::FontSpec kNameFont = font("Arial", 8, false);
const draw::FontSpec kServingFont = font("Arial", 7, false);
const draw::FontSpec kCalorieFont = font("Arial", 14, true);
const draw::FontSpec kBarFont = font("QuorlinNormal", 20, true);

draw::FontSpec measuringFont() {
    return shell::Module1::gBarNumFont.value_or(font("Arial", 7, false));
}

// One nutrient of a food, in NutrOrder order.
struct NutrientRow {
    std::int32_t NutrCode = 0;
    int NutrOrder = 0;
    int MyGroup = 0;
    std::string Group;
    // Empty means NULL in the table, which is kept apart from a real 0: block prints no calorie
    // figure for an empty value but does print a 0.
    std::optional<double> AdjNutrVal;
    std::optional<double> Val_Bar;
    draw::Color Color = 0;
    nutrients::BarGlyphs glyphs;

    // Whole bars and the fraction; 0 and 0 without a value or amount a bar.
    std::pair<int, double> bars() const {
        if (!AdjNutrVal || !Val_Bar || *Val_Bar == 0) {
            return {0, 0};
        }
        // For example an amount of 7.5 at 3 a bar is 2.5, giving 2 whole bars and the fraction
        // 0.5.
        const double v = *AdjNutrVal / *Val_Bar;
        const double whole = std::floor(v);
        return {static_cast<int>(whole), v - whole};
    }
};
using FoodNutrients = std::vector<NutrientRow>;

std::optional<double> number(const basic::Variant& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    return value.toDouble();
}

// The nutrient rows of every food of the list, read in one query per food
// table.
class NutrientRows {
  public:
    // User foods and main foods live in different databases, so the codes are split before any
    // query. Run it once per object, because read appends to the rows already held.
    void load(const std::vector<std::int32_t>& codes) {
        std::vector<std::int32_t> userFoods;
        std::vector<std::int32_t> mainFoods;
        for (const auto code : codes) {
            (code >= kFirstUserFood && code <= kLastUserFood ? userFoods : mainFoods)
                .push_back(code);
        }
        read(shell::gProfilesDb, "NewFoodNutr", userFoods);
        read(shell::gFoodDb, "HopNut", mainFoods);
        readServingWeights(shell::gProfilesDb, "NewFoodDes", userFoods);
        readServingWeights(shell::gFoodDb, "HopDes", mainFoods);
    }

    // The grams of one serving of a food, the serving its nutrient rows are
    // for; empty for a food without a weight, and for one that is in no food
    // table (then `stored` is all there is).
    std::optional<double> servingWeight(std::int32_t foodCode, std::optional<double> stored) const {
        const auto found = servingWeights_.find(foodCode);
        return found == servingWeights_.end() ? stored : found->second;
    }

    // basPrintBars.MakeHop_Nut: the food's rows, none for an unknown food.
    const FoodNutrients& MakeHop_Nut(std::int32_t foodCode) const {
        static const FoodNutrients none;
        const auto found = byFood_.find(foodCode);
        return found == byFood_.end() ? none : found->second;
    }

  private:
    // Caps the parameters bound in one statement: 1200 codes become three queries of 500, 500 and
    // 200. An empty list runs no query, so "IN ()" never arises.
    static constexpr std::size_t kChunk = 500;

    // The marks and parameters of one chunk of codes for "IN (...)".
    static std::pair<std::string, db::Params> chunk(const std::vector<std::int32_t>& codes,
                                                    std::size_t first) {
        std::string marks;
        db::Params params;
        for (std::size_t i = first; i < std::min(codes.size(), first + kChunk); ++i) {
            marks += marks.empty() ? "?" : ", ?";
            params.add(codes[i]);
        }
        return {marks, params};
    }

    void readServingWeights(db::Database& database, const std::string& table,
                            const std::vector<std::int32_t>& codes) {
        for (std::size_t first = 0; first < codes.size(); first += kChunk) {
            const auto [marks, params] = chunk(codes, first);
            auto rows = database.openRecordset(
                "SELECT FoodCode, Weight_gm FROM " + table + " WHERE FoodCode IN (" + marks + ")",
                db::RecordsetType::Snapshot, params);
            for (; !rows.eof(); rows.moveNext()) {
                servingWeights_[static_cast<std::int32_t>(rows.field("FoodCode").toInteger())] =
                    number(rows.field("Weight_gm"));
            }
        }
    }

    // The table name is joined into the SQL because a name cannot be bound as a parameter; load
    // passes fixed names. The join needs a NutDes table in both databases. The NutrOrder sort is
    // relied on later: block takes the first row as the calories and PrintBars starts at the
    // second.
    void read(db::Database& database, const std::string& table,
              const std::vector<std::int32_t>& codes) {
        for (std::size_t first = 0; first < codes.size(); first += kChunk) {
            const auto [marks, params] = chunk(codes, first);
            auto rows = database.openRecordset(
                "SELECT " + table + ".FoodCode, " + table +
                    ".NutrVal AS AdjNutrVal, NutDes.* FROM " + table + ", NutDes WHERE " + table +
                    ".NutrCode = NutDes.NutrCode AND " + table + ".FoodCode IN (" + marks +
                    ") ORDER BY " + table + ".FoodCode, NutDes.NutrOrder",
                db::RecordsetType::Snapshot, params);
            for (; !rows.eof(); rows.moveNext()) {
                byFood_[static_cast<std::int32_t>(rows.field("FoodCode").toInteger())].push_back(
                    rowOf(rows));
            }
        }
    }

    // A NULL order, group or colour becomes 0, while the amount and the amount per bar stay empty
    // so that bars() can tell them from a figure.
    static NutrientRow rowOf(const db::Recordset& rows) {
        const auto text = [&](const char* name) { return rows.field(name).toTextOrEmpty(); };
        NutrientRow row;
        row.NutrCode = static_cast<std::int32_t>(rows.field("NutrCode").toInteger());
        row.NutrOrder = static_cast<int>(number(rows.field("NutrOrder")).value_or(0));
        row.MyGroup = static_cast<int>(number(rows.field("MyGroup")).value_or(0));
        row.Group = text("Group");
        row.AdjNutrVal = number(rows.field("AdjNutrVal"));
        row.Val_Bar = number(rows.field("Val_Bar"));
        row.Color = static_cast<draw::Color>(number(rows.field("Color")).value_or(0));
        // Filled by position, so the order here has to match the member order of BarGlyphs.
        row.glyphs = {text("Code4"), text("Code3"), text("Code2"), text("Code1")};
        return row;
    }

    std::map<std::int32_t, FoodNutrients> byFood_;
    std::map<std::int32_t, std::optional<double>> servingWeights_;
};

// The print state of one list.
struct ListState {
    int topMargin = 0;
    int bottomMargin = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    std::array<double, 9> tab{};  // gListTab, stops 1 to 8
    // The side of the sheet, 1 for left and 2 for right; columnNumber instead keeps counting
    // through the whole list and is printed in the running head.
    int column = 1;               // gListColumn
    int columnNumber = 1;         // gListColumnNumber
    // Begun with the initials of the column's first food and completed by EndColumn.
    std::string head;             // gListHead
    std::string lastFood;         // gListLastFood
    std::string currentFood;
    // The lowest y a food's block should reach; the footer stands 300 twips below it, at footerY.
    double pageEnd = 0;
    double footerY = 0;
};

ListState gList;

// Maps a stop from 1 to 4 to the current column: stop(3) is tab[3] in the left column and tab[7]
// in the right one. The results change as soon as gList.column does, so read them again after
// EndColumn.
double stop(int which) {
    return gList.tab[static_cast<std::size_t>(4 * gList.column - 4 + which)];
}
double textLeft() {
    return stop(1);
}
double calorieRight() {
    return stop(2);
}
double barsStart() {
    return stop(3);
}
double barsRight() {
    return stop(4);
}
// Keeps half an inch (720 twips) free to the left of the calorie figure's right edge, so wrapped
// text does not run into the figure.
int wrapLimit() {
    return static_cast<int>(calorieRight()) - 720;
}

std::string initials(std::string_view name) {
    return basic::ucase(basic::left(name, 2));
}

// Draws the list from the recordset's current record, which nameText and servingText read
// directly, so the record must not move while a food is being measured or drawn.
class ListPrinter {
  public:
    ListPrinter(draw::Printer& printer, db::Recordset& foods, shell::frmPrinting& progress)
        : printer_(printer), foods_(foods), progress_(progress) {}

    // Needs at least one food, since the first record is read before the loop; Print_Initialize
    // returns early for an empty list. Each pass decides where the food starts, draws it and moves
    // on.
    void PrintText(const NutrientRows& nutrients) {
        nutrients_ = &nutrients;
        auto& p = page();
        ui::host().doEvents();
        int counter = 0;
        gList.columnNumber = 1;
        gList.column = 1;
        // The first food still stands at y0, so the test against it below keeps that food from
        // closing an empty column.
        const double y0 = p.currentY();
        p.endLine();
        p.setCurrentY(y0);
        foods_.moveFirst();
        gList.head = initials(foods_.field("FoodName").toTextOrEmpty()) + " - ";
        // The bottom of the previous food's text and the column it stands in.
        double textBottom = 0;
        int textColumn = 1;
        // The doEvents calls let the user's cancel come through; it is looked at between foods, so
        // a food already begun is finished.
        while (!foods_.eof() && !shell::gPrintCancel) {
            ++counter;
            progress_.gStatus.setValue(counter);
            ui::host().doEvents();
            gList.currentFood = foods_.field("FoodName").toTextOrEmpty();
            const auto code = static_cast<std::int32_t>(foods_.field("FoodCode").toInteger());
            const FoodNutrients& rows = nutrients.MakeHop_Nut(code);
            ui::host().doEvents();
            // Text that stands in an earlier column does not hold this food down.
            const double yT = textColumn == gList.columnNumber ? textBottom : 0;
            const double lineHeight = p.textHeight("F");
            // Moves down so that the endLine below lands on the bottom of the text. With text down
            // to 2000, bars at 1500 and a line of 400, y becomes 1600, endLine brings it to 2000
            // and the gap makes it 2060.
            if (yT > p.currentY() + lineHeight) {
                p.setCurrentY(yT - lineHeight);
            }
            // IsEndofPage is true when the food fits, so the column is ended on false. It is asked
            // once per food: one too tall for a whole column is drawn anyway, and IsEndofLine
            // breaks its bars.
            if (!IsEndofPage(rows) && p.currentY() > y0) {
                EndColumn(false);
            } else if (counter == 1) {
                belowRunningHead();
            } else {
                p.endLine();
                // A food whose text runs lower than its bars keeps a gap
                // under that text too.
                if (yT > 0 && yT + kEntryGap > p.currentY()) {
                    p.setCurrentY(yT + kEntryGap);
                }
            }
            textBottom = block(rows);
            textColumn = gList.columnNumber;
            gList.lastFood = gList.currentFood;
            foods_.moveNext();
            ui::host().doEvents();
        }
        if (shell::gPrintCancel) {
            printer_.killDoc();
        } else {
            // The last column still lacks its footer and running head, which are drawn only when a
            // column ends.
            EndColumn(true);
            // The list is drawn: the progress window leaves the screen before
            // the printout is handed over, so nothing the printing tells
            // stands behind it.  The caller unloads it.
            progress_.hide();
            printer_.endDoc();
        }
    }

  private:
    draw::Canvas& page() { return printer_.page(); }

    // Used for both measuring and printing, as servingText is, so the lines counted by IsEndofPage
    // are those of the text block draws.
    std::string nameText() const {
        return gList.currentFood + "  [" + foods_.field("FoodCode").toTextOrEmpty() + "]";
    }
    // The serving and its grams: one serving's, as the calories and bars
    // are, not those of the portion the favourite was first recorded with.
    std::string servingText() const {
        std::string text = foods_.field("Serving_sz").toTextOrEmpty();
        const auto code = static_cast<std::int32_t>(foods_.field("FoodCode").toInteger());
        if (const auto weight =
                nutrients_->servingWeight(code, number(foods_.field("Weight_gm")))) {
            // A serving of "1 oz" weighing 28.35 g prints as "1 oz  (28 gm)".
            text += "  (" + basic::cStr(basic::roundHalfEven(*weight)) + " gm)";
        }
        return text;
    }

    // The food's block; gives the bottom of its text.
    double block(const FoodNutrients& rows) {
        auto& p = page();
        p.setFont(kNameFont);
        p.setForeColor(draw::colors::Black);
        p.setCurrentX(textLeft());
        const double top = p.currentY();
        WrapText(p, wrapLimit(), nameText(), false);
        p.setFont(kServingFont);
        p.setForeColor(kBlue);
        p.setCurrentX(textLeft());
        WrapText(p, wrapLimit(), servingText(), false);
        const double textBottom = p.currentY();
        // Back to the top of the block, so the calorie figure and the bars stand beside the text
        // and not under it.
        p.setCurrentY(top);
        if (!rows.empty() && rows.front().AdjNutrVal) {
            p.setFont(kCalorieFont);
            p.setForeColor(rows.front().Color);
            f_PrintRight(p, basic::cStr(basic::roundHalfEven(*rows.front().AdjNutrVal)),
                         calorieRight(), false);
        }
        // This font stays set after the block; PrintText measures its line height and ends the bar
        // line in it.
        p.setFont(kBarFont);
        p.setCurrentX(barsStart());
        if (rows.size() > 1) {
            PrintBars(rows);
        }
        return textBottom;
    }

    // Draws one Code4 glyph per whole bar and at most one partial glyph: 2.5 bars give two whole
    // glyphs and the one partialGlyph picks for 0.5, if it picks any. Nutrients run on along the
    // same line without a break between them.
    void PrintBars(const FoodNutrients& rows) {
        auto& p = page();
        for (std::size_t i = 1; i < rows.size(); ++i) {
            ui::host().doEvents();
            const NutrientRow& row = rows[i];
            if (row.NutrOrder > kLastBarOrder || row.MyGroup > shell::gBarMode) {
                continue;
            }
            p.setForeColor(row.Color);
            const auto [whole, fraction] = row.bars();
            for (int n = 1; n <= whole; ++n) {
                IsEndofLine(row.Color);
                p.print(row.glyphs.Code4, draw::semicolon);
                // Marks every fifth bar to make counting easier: 12 bars get points at the 5th and
                // the 10th.
                if (n % 5 == 0) {
                    dot(row.glyphs.Code4);
                }
            }
            if (const std::string* glyph = nutrients::partialGlyph(row.glyphs, fraction)) {
                IsEndofLine(row.Color);
                p.print(*glyph, draw::semicolon);
            }
        }
    }

    // A black point on the top edge of the fifth glyph, a little left of
    // its middle.
    void dot(const std::string& glyph) {
        auto& p = page();
        const double x = p.currentX();
        const double y = p.currentY();
        // The position is already past the glyph. For a glyph 240 wide the point lies 140 back,
        // which is 20 left of the middle.
        p.pset(x - 7.0 / 12 * p.textWidth(glyph), y - p.textHeight(glyph) / 200,
               draw::colors::Black);
        p.moveTo(x, y);
    }

    // Called before each glyph. It goes by where the glyph would start, and either moves to a new
    // line or, if no further line fits above pageEnd, continues the food's bars in the next
    // column.
    void IsEndofLine(draw::Color color) {
        auto& p = page();
        if (p.currentX() <= barsRight()) {
            return;
        }
        if (p.currentY() + p.textHeight("F") > gList.pageEnd) {
            EndColumn(false);
            // EndColumn leaves the running head's font set, so the bar font has to be put back
            // before the next glyph.
            p.setFont(kBarFont);
            p.setForeColor(color);
        } else {
            p.endLine();
            ui::host().doEvents();
        }
        // Set after the branch, because barsStart() has moved if a column was ended.
        p.setCurrentX(barsStart());
    }

    // Whether the food's block fits above the page end (basPrintBars.IsEndofPage).
    bool IsEndofPage(const FoodNutrients& rows) {
        auto& p = page();
        // Measuring changes the font, and PrintText goes on to end the line in the font it had, so
        // the font is put back before returning.
        const draw::FontSpec kept = p.font();
        const double wF = p.textWidth("F");
        const double wC = p.textWidth("c");
        const double barWidth = barsRight() - barsStart();
        double total = 0;
        for (const auto& row : rows) {
            ui::host().doEvents();
            const double group = basic::val(basic::right(row.Group, 1));
            if (group < shell::gBarMode && row.NutrOrder <= kLastBarOrder) {
                const auto [whole, fraction] = row.bars();
                const int glyphs = whole + (fraction > 0.06 ? 1 : 0);
                total += glyphs * (row.NutrCode <= kLastCodeOfNarrowGlyphs ? wF : wC);
            }
        }
        // The bar area is 2880 twips wide in either column, so glyphs totalling 7000 take 3 lines.
        const double barLines = std::ceil(total / barWidth);
        p.setFontName(kBarFont.name);
        const bool barsPass = p.currentY() + barLines * p.textHeight("F") > gList.pageEnd;
        p.setFont(measuringFont());
        p.setCurrentX(textLeft());
        // Measuring draws nothing and sets x back to its start, so both calls begin at the same
        // left edge.
        const int textLines = WrapText(p, wrapLimit(), nameText(), true) +
                              WrapText(p, wrapLimit(), servingText(), true);
        const bool textPasses =
            p.currentY() + textLines * p.textHeight(servingText()) > gList.pageEnd;
        p.setFont(kept);
        return !(barsPass || textPasses);
    }

    // A column's first food starts one running-head line below the top
    // margin, so the head, printed when the column ends, stays clear of it.
    void belowRunningHead() {
        auto& p = page();
        p.setFont(shell::Module1::gFontArial10B);
        p.setCurrentY(gList.topMargin);
        p.endLine();
    }

    // Draws the footer and running head of the column being left, then moves to the next one
    // unless it is the last. The drawing has to come first, as it uses the old column's position
    // and number.
    void EndColumn(bool last) {
        auto& p = page();
        const draw::Color color = p.foreColor();
        p.setFont(shell::Module1::gFontArial5);
        p.setForeColor(draw::colors::Black);
        p.setCurrentY(gList.footerY);
        f_PrintCentered(p, basic::trim(shell::Module6::kFooterNotice), gList.column, false);
        p.setFont(shell::Module1::gFontArial10B);
        p.setForeColor(kBlue);
        p.setCurrentY(gList.topMargin);
        // If the third column runs from Apple to Carrot, the head reads "AP - CA - 3".
        gList.head += initials(gList.lastFood) + " - " + std::to_string(gList.columnNumber);
        f_PrintRight(p, gList.head, barsRight(), true);
        if (!last) {
            gList.head = initials(gList.currentFood) + " - ";
            ++gList.columnNumber;
            // A new sheet starts only after the right column, so columns 1 and 2 share the first
            // sheet and 3 and 4 the second.
            if (gList.column == 1) {
                gList.column = 2;
            } else {
                gList.column = 1;
                printer_.newPage();
            }
            belowRunningHead();
            // The colour is restored but the font is not; callers set their own before drawing.
            page().setForeColor(color);
        }
        ui::host().doEvents();
    }

    draw::Printer& printer_;
    db::Recordset& foods_;
    shell::frmPrinting& progress_;
    // Set by PrintText and owned by its caller; servingText needs it, so no food can be measured
    // or drawn before that.
    const NutrientRows* nutrients_ = nullptr;
};

// Stops 1 to 4 are the left column's text edge, calorie right edge, bar start and bar end; 5 to 8
// are the same for the right one. A page 15840 wide has its half at 7920, so the right stops are
// 8280, 11880, 11970 and 14850. The left margin must already be in gList.
void setTabs(double pageWidth) {
    const double half = basic::roundHalfEven(pageWidth / 2);
    const double left = gList.leftMargin;
    gList.tab = {0,          left,        left + 3600, left + 3690, left + 6570,
                 half + 360, half + 3960, half + 4050, half + 6930};
}

}  // namespace

// Centres between the margins of a half-page column and returns the rounded x after the text. With
// a width of 15840 and margins of 720 the centres are 3960 and 11880, so text 1000 wide starts at
// 3460 or 11380. The margins come from gList.
int f_PrintCentered(draw::Canvas& page, std::string_view text, int column, bool lineBreak) {
    const std::string trimmed = basic::trim(text);
    const double columnWidth = page.scaleWidth() / 2;
    const double left = gList.leftMargin;
    page.setCurrentX(left +
                     ((columnWidth - gList.rightMargin - left) / 2 + (column - 1) * columnWidth) -
                     page.textWidth(trimmed) / 2);
    if (lineBreak) {
        page.print(trimmed);
    } else {
        page.print(trimmed, draw::semicolon);
    }
    return static_cast<int>(basic::roundHalfEven(page.currentX()));
}

// Wraps at the breaks f_FindBreak gives and returns the number of lines, 1 for empty text.
// Continuation lines start at the x the call began with. A piece wider than the line is not split.
// With measureOnly it moves x alone and draws nothing.
int WrapText(draw::Canvas& page, int rightLimit, std::string_view text, bool measureOnly) {
    int lines = 1;
    const double x0 = basic::roundHalfEven(page.currentX());
    std::string rest(text);
    while (!rest.empty()) {
        const int p = f_FindBreak(rest);
        std::string piece;
        if (p > 0) {
            piece = rest.substr(0, static_cast<std::size_t>(p));
            rest.erase(0, static_cast<std::size_t>(p));
        } else {
            // No further break: the swap takes the remainder as the last piece and empties rest,
            // which ends the loop.
            piece.swap(rest);
        }
        if (page.currentX() + page.textWidth(piece) > rightLimit) {
            if (!measureOnly) {
                page.endLine();
            }
            ++lines;
            page.setCurrentX(x0);
        }
        if (measureOnly) {
            page.setCurrentX(page.currentX() + page.textWidth(piece));
        } else {
            page.print(piece, draw::semicolon);
        }
    }
    if (!measureOnly) {
        // Leaves y below the last line, which block reads as the bottom of the text.
        page.endLine();
    }
    page.setCurrentX(x0);
    return lines;
}

void Print_Initialize(draw::Printer& printer, int topMargin, int bottomMargin, int leftMargin,
                      int rightMargin, db::Recordset& foods) {
    ui::host().doEvents();
    gList = ListState{};
    gList.topMargin = topMargin;
    gList.bottomMargin = bottomMargin;
    gList.leftMargin = leftMargin;
    gList.rightMargin = rightMargin;
    auto& progress = ui::forms().get<shell::frmPrinting>();
    // Unloads the progress window on every way out, including the empty list and an exception
    // during printing.
    struct Unload {
        shell::frmPrinting& window;
        ~Unload() { window.unload(); }
    } unload{progress};
    if (foods.eof()) {
        ui::msgBox("No foods found that match search criteria.", ui::Buttons::OK,
                   ui::Icon::Exclamation, "NO RECORDS FOUND");
        return;
    }
    // A first pass over the foods gives the count for the gauge and the codes for loading the
    // nutrients in bulk; the recordset is then rewound for the printing.
    std::vector<std::int32_t> codes;
    for (foods.moveFirst(); !foods.eof(); foods.moveNext()) {
        codes.push_back(static_cast<std::int32_t>(foods.field("FoodCode").toInteger()));
    }
    foods.moveFirst();
    const int count = static_cast<int>(codes.size());

    auto& page = printer.page();
    // Turns a portrait page to landscape by swapping its sides, 12240 by 15840 becoming 15840 by
    // 12240. This comes before the tab stops and page end, which are worked out from the new size.
    if (page.widthTwips() < page.heightTwips()) {
        printer.setPaperSize(page.heightTwips(), page.widthTwips());
    }
    page.resetScale();
    page.setDrawWidth(4);
    page.setFont(measuringFont());
    page.endLine();
    page.setCurrentY(topMargin);

    progress.txtMessage.setText(std::to_string(count) +
                                " foods selected.\r\nPrinting in progress ...");
    progress.gStatus.setMax(count);
    progress.show();
    ui::host().doEvents();

    setTabs(page.widthTwips());
    // For a height of 12240 and a bottom margin of 720, the footer stands at 10663.2 and the food
    // blocks end at 10363.2.
    gList.pageEnd = 0.93 * page.heightTwips() - 300 - bottomMargin;
    gList.footerY = 0.93 * page.heightTwips() - bottomMargin;
    NutrientRows nutrients;
    nutrients.load(codes);
    ListPrinter(printer, foods, progress).PrintText(nutrients);
    ui::host().doEvents();
}

}  // namespace tavora::reports::basPrintBars
