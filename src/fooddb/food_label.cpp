/*
 * Draws a nutrition label for a stored food on a canvas, either a picture on screen or a printer
 * page. LabelPrint_Init reads the food and places the pen, and Label::draw then works downwards:
 * heading, name, calories, nutrient rows, bars and footer. The canvas's pen position, font and
 * colour are the state the steps share, so each step leaves the pen at the left margin for the
 * next. After most parts grow is called, which makes a picture taller or, through pageCheck,
 * carries the label on to a new page.
 */
#include "fooddb/food_label.h"

#include <cmath>
#include <optional>
#include <string>

#include "nutrients/bar_glyphs.h"
#include "platform/basic/format.h"
#include "platform/basic/text.h"
#include "platform/db/recordset.h"
#include "platform/draw/canvas.h"
#include "platform/ui/host.h"
#include "shell/bas_err_handler.h"
#include "shell/module1_fonts.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::fooddb::basPrintLabel {

namespace {

using shell::basErrHandler::TracedScope;

constexpr double kWidth = 2880;
constexpr double kMargin = 144;
// 2880 - 144 = 2736. Rules and wrapped text end at this x too.
constexpr double kRight = kWidth - kMargin;  // R: right-aligned texts end here
constexpr double kPictureGrowth = 720;
constexpr draw::Color kBlue = draw::rgb(0, 0, 255);
constexpr draw::Color kRed = draw::rgb(255, 0, 0);

constexpr const char* kMakerNotice[] = {"Drawn by Tavora from the figures",
                                        "typed in from the package."};
constexpr const char* kMeasureNote[] = {"* indicates measurement could be", "mL instead of grams."};
constexpr const char* kShortMakerNotice =
    "Drawn by Tavora from the figures typed in from the package.";
constexpr const char* kShortMeasureNote = "* indicates measurements could be mL not grams.";

// Lets the program handle waiting events during a long drawing; without a host, the label is drawn
// with no such pauses.
void yield() {
    if (ui::hasHost())
        ui::host().doEvents();
}

// Reads the error being handled, so it belongs inside a catch block.
void reportTrapped() {
    const auto error = shell::currentError();
    shell::basErrHandler::f_ShowError(error.number(), error.description(),
                                      shell::basErrHandler::ErrorMode::Report);
}

draw::FontSpec arial6() {
    return draw::FontSpec{"Arial", 6};
}

// One label in progress.
class Label {
  public:
    // The target is kept by reference and must outlive the label; LabelPrint_Init passes one of
    // its two fixed targets.
    Label(LabelSurface surface, const LabelTarget& target)
        : surface_(std::move(surface)), canvas_(surface_.canvas), target_(target) {}

    void draw(const db::Recordset& food);

  private:
    double ruleLength() const { return kRight - target_.left; }
    void newLine() {
        canvas_.endLine();
        canvas_.setCurrentX(target_.left);
    }
    void rule(double thickness);
    void grow();
    void pageCheck();
    void wrap(double limit, std::string_view text);
    // Also ends the line, so callers set the pen back to the left margin before they go on.
    void printRight(std::string_view text) { f_PrintRight(canvas_, text, kRight, true); }
    void setFont(draw::FontSpec font, bool bold) {
        font.bold = bold;
        canvas_.setFont(font);
    }
    double nameAndTag(const db::Recordset& food);
    void nutrientRows(db::Recordset& nutrients);
    void bars(db::Recordset& nutrients);
    void footer(const db::Recordset& food, double tagWidth);

    // Must stay declared before canvas_, which is initialised from it.
    LabelSurface surface_;
    draw::Canvas& canvas_;
    const LabelTarget& target_;
};

// Draws from the pen's x, so the pen has to be at the left margin for the line to end at kRight.
// With thickness 90 at y 1000 the box fills 1000 to 1090 and the next text starts at 1115.
void Label::rule(double thickness) {
    const double x = canvas_.currentX();
    const double y = canvas_.currentY();
    canvas_.filledBox(x, y, x + ruleLength(), y + thickness, draw::colors::Black);
    canvas_.moveTo(target_.left, y + thickness + 25);
    pageCheck();
}

void Label::grow() {
    // A picture 5000 high grows to 5720 once the pen is below 4500. One call adds one step only,
    // which is why draw calls this after nearly every part. On paper there is no grow callback and
    // only the page check counts.
    if (surface_.grow && canvas_.currentY() > 0.9 * canvas_.scaleHeight())
        surface_.grow(canvas_.scaleHeight() + kPictureGrowth);
    pageCheck();
}

// On paper: a label that reaches the page's end goes on on a new page.
void Label::pageCheck() {
    if (!surface_.newPage || canvas_.currentY() <= surface_.pageBottom)
        return;
    // The callback draws the page frame with settings of its own, so font, colour and x are kept
    // here and put back after it; the caller then goes on in mid-row without noticing the break.
    const auto font = canvas_.font();
    const auto colour = canvas_.foreColor();
    const double x = canvas_.currentX();
    // The part on this page gets its own closed frame now, since the canvas moves on with the new
    // page. LabelPrint_Init frames the last part.
    if (target_.frame) {
        canvas_.setDrawWidth(1);
        canvas_.box(target_.left - 100, target_.top - 50, kWidth, canvas_.currentY() + 45,
                    draw::colors::Black);
    }
    surface_.newPage();
    canvas_.setDrawWidth(1);
    canvas_.setFont(font);
    canvas_.setForeColor(colour);
    canvas_.moveTo(x, target_.top);
}

// Prints text from the pen's position and ends the line. limit is an x position, not a width, so
// text already on the line counts. An empty text just ends the line.
void Label::wrap(double limit, std::string_view text) {
    std::string rest(text);
    while (!rest.empty()) {
        // "Water, salt" is printed as "Water,", " " and "salt": each piece keeps its break
        // character, and 0 means that the rest is the last piece.
        const int p = f_FindBreak(rest);
        const std::string piece = p == 0 ? rest : rest.substr(0, static_cast<std::size_t>(p));
        rest = p == 0 ? std::string() : rest.substr(static_cast<std::size_t>(p));
        // A piece is never cut: one wider than the whole line gets a line to itself and runs past
        // the limit.
        if (canvas_.currentX() + canvas_.textWidth(piece) > limit) {
            newLine();
            pageCheck();
        }
        canvas_.printText(piece);
    }
    newLine();
}

// Prints the name with the food code in brackets at the right of its first line. The result is the
// tag's width, which footer uses to narrow a line of its own; without a name it is 0 and that line
// gets the full width.
double Label::nameAndTag(const db::Recordset& food) {
    const auto& name = food["FoodName"];
    if (name.isNull()) {
        newLine();
        return 0;
    }
    const std::string tag = '[' + food["FoodCode"].toText() + ']';
    // The name may take several lines. y1 brings the pen back to the first one for the tag, and y2
    // then takes it below the last. The name wraps short of the tag's width, so the two do not
    // overlap.
    const double y1 = canvas_.currentY();
    const double tagWidth = std::round(canvas_.textWidth(tag));
    wrap(kRight - tagWidth, name.toText());
    const double y2 = canvas_.currentY();
    canvas_.setCurrentY(y1);
    printRight(tag);
    canvas_.moveTo(target_.left, y2);
    return tagWidth;
}

void Label::draw(const db::Recordset& food) {
    const auto& fonts = shell::Module1::gFontArial7;
    canvas_.setForeColor(draw::colors::Black);
    canvas_.setCurrentX(target_.left);
    setFont(shell::Module1::gFontArialBlack9, true);
    canvas_.print("Nutrition Facts");
    canvas_.setCurrentX(target_.left);
    setFont(shell::Module1::gFontArialNarrow7, false);
    canvas_.printText("Serving Size ");
    if (!food["Serving_sz"].isNull())
        canvas_.printText(food["Serving_sz"].toText());
    if (!food["Weight_gm"].isNull()) {
        canvas_.setForeColor(kBlue);
        canvas_.printText(" (" + basic::format(food["Weight_gm"].toDouble(), "###,##0") +
                          "g or mL*)");
        canvas_.setForeColor(draw::colors::Black);
    }
    newLine();
    grow();
    canvas_.printText("Servings per Container " + food["Serv_Container"].toTextOrEmpty());
    newLine();
    setFont(fonts, target_.boldNameLines);
    const double tagWidth = nameAndTag(food);
    grow();
    rule(90);
    grow();
    canvas_.printText("Amount per Serving");
    newLine();
    setFont(fonts, false);
    rule(1);
    grow();
    setFont(fonts, true);
    canvas_.printText("Calories");
    setFont(fonts, false);
    canvas_.setForeColor(kRed);
    printRight(basic::format(food["Calories"], "###,##0"));
    canvas_.setForeColor(draw::colors::Black);
    // printRight has ended the line; rule starts at the pen's x, so the margin is set first.
    canvas_.setCurrentX(target_.left);
    rule(1);
    grow();
    canvas_.setCurrentX(target_.left + canvas_.textWidth("C"));
    canvas_.printText("Calories from Fat");
    canvas_.setForeColor(kRed);
    printRight(basic::format(food["Calories_Fat"], "###,##0"));
    canvas_.setForeColor(draw::colors::Black);
    canvas_.setCurrentX(target_.left);
    rule(45);
    printRight("%Daily Value*");
    canvas_.setCurrentX(target_.left);
    rule(1);
    grow();
    // The nutrients have their own handler so that a failure in the rows or bars is reported and
    // the footer is still printed.
    try {
        yield();
        // A snapshot, because the records are gone through twice: by nutrientRows and again by
        // bars.
        auto nutrients = shell::gProfilesDb.openRecordset(
            "SELECT NewFoodNutr.FoodCode, NewFoodNutr.NutrCode, NewFoodNutr.NutrVal, "
            "NewFoodNutr.NutrDV, NutDes.* FROM NewFoodNutr, NutDes WHERE NewFoodNutr.FoodCode = ? "
            "AND NewFoodNutr.NutrCode = NutDes.NutrCode ORDER BY NutDes.NutrOrder",
            db::RecordsetType::Snapshot, {food["FoodCode"]});
        yield();
        nutrientRows(nutrients);
        setFont(fonts, false);
        rule(90);
        grow();
        bars(nutrients);
    } catch (...) {
        reportTrapped();
        // The failure may have left the pen anywhere in a row; footer expects it at the margin.
        canvas_.setCurrentX(target_.left);
    }
    footer(food, tagWidth);
}

void Label::nutrientRows(db::Recordset& nutrients) {
    TracedScope trace("basPrintLabel.SHow_Nutr");
    const auto& arial7 = shell::Module1::gFontArial7;
    for (; !nutrients.eof(); nutrients.moveNext()) {
        yield();
        if (nutrients["NutrOrder"].toInteger() > 22)
            continue;
        // Read by position because NutDes.* brings a second NutrCode column into the result.
        const auto code = nutrients[1].toInteger();  // NewFoodNutr.NutrCode
        const auto colour = static_cast<draw::Color>(nutrients["Color"].toInteger());
        canvas_.setForeColor(draw::colors::Black);
        // Code 208 prints no text here, but the rule at the end of the loop is still drawn for it.
        if (code != 208) {
            // Three sorts of row. The main ones are bold and not indented; the vitamins are not
            // indented and show no amount; the others are indented, and of those only 291 and 606
            // can show a percentage. So 291 gets an indent of one "C", a plain name, its amount
            // and, if NutrDV is not null, its percentage.
            const bool main = code == 203 || code == 204 || code == 205 || code == 306 ||
                              code == 307 || code == 601;
            const bool vitamin = code == 301 || code == 303 || code == 318 || code == 401;
            const bool percentShown = main || vitamin || code == 291 || code == 606;
            double indent = 0;
            if (code == 293)
                indent = canvas_.textWidth("CC");
            else if (!main && !vitamin)
                indent = canvas_.textWidth("C");
            canvas_.setCurrentX(target_.left + indent);
            setFont(arial7, main);
            canvas_.printText(nutrients["NutrDesc"].toTextOrEmpty() + " ");
            if (!vitamin) {
                setFont(arial7, false);
                canvas_.setForeColor(colour);
                canvas_.printText(basic::format(nutrients["NutrVal"], "###,##0") +
                                  nutrients["NutrUOM"].toTextOrEmpty());
            }
            // Code 203 counts as a main row but shows no percentage. Either branch must end the
            // line: printRight does so itself, the other needs newLine.
            if (percentShown && code != 203 && code != 241 && !nutrients["NutrDV"].isNull()) {
                setFont(arial7, true);
                canvas_.setForeColor(colour);
                printRight(basic::format(nutrients["NutrDV"], "###,##0") + "%");
            } else {
                newLine();
            }
            setFont(arial7, false);
            canvas_.setForeColor(draw::colors::Black);
            canvas_.setCurrentX(target_.left);
        }
        rule(code == 203 ? 90 : 1);
    }
}

void Label::bars(db::Recordset& nutrients) {
    TracedScope trace("basPrintLabel.Show_Bars");
    canvas_.setFont(draw::FontSpec{"QuorlinNormal", 20, true});
    canvas_.setForeColor(draw::colors::Black);
    canvas_.setCurrentY(canvas_.currentY() + 45);
    // One layout serves all the nutrients and no line is ended between them, so the bars of one
    // follow those of the one before.
    nutrients::GlyphRunLayout layout{.leftStart = target_.left, .wrapLimit = kRight};
    layout.wrapBeforeGlyph = true;
    // nutrientRows has left the records at their end. With no records there is no first one to go
    // to.
    if (nutrients.recordCount() > 0)
        nutrients.moveFirst();
    for (; !nutrients.eof(); nutrients.moveNext()) {
        yield();
        if (nutrients["NutrOrder"].toInteger() > 22 || nutrients["MyGroup"].toInteger() > 2)
            continue;
        const auto& value = nutrients["NutrVal"];
        const auto& perBar = nutrients["Val_Bar"];
        // A zero here would be the divisor below.
        if (value.isNull() || perBar.isNull() || perBar.toDouble() == 0)
            continue;  // no bars, silently
        const nutrients::BarGlyphs glyphs{
            nutrients["Code4"].toTextOrEmpty(), nutrients["Code3"].toTextOrEmpty(),
            nutrients["Code2"].toTextOrEmpty(), nutrients["Code1"].toTextOrEmpty()};
        // Holds a reference to this round's glyphs, so it is set anew for each nutrient and must
        // not be called once the round is over.
        layout.dot = [this, &glyphs](draw::Canvas& canvas) {
            const double w = canvas.textWidth(glyphs.Code4);
            const double h = canvas.textHeight(glyphs.Code4);
            canvas.setDrawWidth(4);
            // The dot is placed back from the pen and upwards, in proportion to the size of the
            // Code4 glyph, so it keeps its place at another font size.
            canvas.pset(canvas.currentX() - target_.dotFromLeft * w,
                        canvas.currentY() - h / target_.dotUpDivisor, draw::colors::Black);
            canvas.setDrawWidth(1);
        };
        canvas_.setForeColor(static_cast<draw::Color>(nutrients["Color"].toInteger()));
        // The number of bars is the amount divided by Val_Bar: 30 with a Val_Bar of 10 gives 3.
        nutrients::drawBarGlyphs(canvas_, value.toDouble() / perBar.toDouble(), glyphs, layout);
    }
    newLine();
}

void Label::footer(const db::Recordset& food, double tagWidth) {
    // A failure among the nutrients can leave their colour and font set, so both are set again.
    canvas_.setForeColor(draw::colors::Black);
    canvas_.setFont(arial6());
    if (target_.shortFooter) {
        canvas_.printText(kShortMakerNotice);
        newLine();
        canvas_.printText(kShortMeasureNote);
        newLine();
    } else {
        for (const auto* line :
             {kMakerNotice[0], kMakerNotice[1], kMeasureNote[0], kMeasureNote[1]}) {
            canvas_.printText(line);
            newLine();
        }
    }
    rule(1);
    grow();
    // Keeps as far from the right edge as the food's name did.
    wrap(kRight - tagWidth, "* Percent Daily Values are based on a 2,000 calorie diet.");
    rule(1);
    grow();
    canvas_.printText("Ingredients: ");
    // Goes on behind the heading on the same line, as wrap starts from the pen's x.
    wrap(kRight, food["Ingredients"].toTextOrEmpty());
    rule(1);
    grow();
    canvas_.setFont(arial6());
    wrap(kRight, food["Mfg"].toTextOrEmpty());
    rule(1);
    grow();
}

}  // namespace

void LabelPrint_Init(LabelSurface surface, int mode, std::int32_t foodCode) {
    TracedScope trace("basPrintLabel.LabelPrint_Init");
    yield();
    // Any other mode draws nothing and reports nothing.
    if (mode != kModePicture && mode != kModePrinter)
        return;
    const LabelTarget& target = mode == kModePicture ? kPictureTarget : kPrinterTarget;
    auto& canvas = surface.canvas;
    try {
        auto food = shell::gProfilesDb.openRecordset("SELECT * FROM NewFoodDes WHERE FoodCode = ?",
                                                     db::RecordsetType::Snapshot, {foodCode});
        canvas.setDrawWidth(1);
        // Only the picture is wiped; the printer's page already holds the frame that printLabel
        // drew.
        if (mode == kModePicture) {
            canvas.setBackColor(draw::colors::White);
            canvas.cls();
        }
        canvas.moveTo(target.left, target.top);
        Label label(surface, target);
        // An unknown code gives no records: nothing is drawn inside, though a target with a frame
        // still gets its box.
        for (; !food.eof(); food.moveNext()) {
            yield();
            label.draw(food);
        }
        if (target.frame) {
            canvas.setDrawWidth(1);
            // The bottom follows the pen, so the box is drawn last. After a page break it encloses
            // only the part on the final page.
            canvas.box(target.left - 100, target.top - 50, kWidth, canvas.currentY() + 45,
                       draw::colors::Black);
        }
    } catch (...) {
        // The caller gets no result, so a failure shows only through this report.
        reportTrapped();
    }
}

int f_PrintRight(draw::Canvas& target, std::string_view text, double x, bool lineBreak) {
    const std::string trimmed = basic::trim(text);
    target.setCurrentX(x - target.textWidth(trimmed));
    target.printText(trimmed);
    // Read before the line is ended, since that moves the pen: the result is the rounded x where
    // the text stops.
    const int result = static_cast<int>(std::lround(target.currentX()));
    if (lineBreak)
        target.endLine();
    return result;
}

// Gives the length of the first piece including its break character: 4 for "and/or", whose slash
// is at index 3. As a found break gives at least 1, 0 is free to mean that there is none, and
// wrap's loop gets shorter text each time.
int f_FindBreak(std::string_view text) {
    const auto found = text.find_first_of(", ;/");
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

}  // namespace tavora::fooddb::basPrintLabel
