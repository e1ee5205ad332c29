#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/draw/color.h"
#include "platform/draw/display_list.h"
#include "platform/draw/font.h"
#include "platform/draw/scale.h"

namespace tavora::draw {

class Fonts;

// Separators and positions of a print list, as in
//   canvas.print("Total", nextZone, 12, semicolon);
// semicolon keeps the pen where the last item ended, nextZone moves to the
// next print zone (14 columns wide), Tab{n} to column n (counted from 1) and
// Spc{n} n blanks further.  Texts and single characters print as they are,
// numbers with their sign place (printNumber), true and false as "True" and
// "False".  A list that ends with anything but a separator or a position
// ends the line.
struct Semicolon {};
struct NextZone {};
struct Tab {
    int column = 1;
};
struct Spc {
    int count = 0;
};
inline constexpr Semicolon semicolon{};
inline constexpr NextZone nextZone{};

// One drawing surface for picture boxes and printer pages.  Keeps the pen
// (CurrentX, CurrentY), the font and colours, and every drawing as a
// display list in its own units that renderers replay and tests inspect.
class Canvas {
  public:
    // A surface of widthTwips by heightTwips; twipsPerPixel sizes one pixel
    // of the device (15 for a 96-dpi screen, 2.4 for a 600-dpi printer).
    // A size below one twip counts as one twip.
    explicit Canvas(double widthTwips = 0, double heightTwips = 0, double twipsPerPixel = 15.0);
    Canvas(double widthTwips, double heightTwips, double twipsPerPixel, Fonts& fonts);

    // Surface
    double widthTwips() const { return widthTwips_; }
    double heightTwips() const { return heightTwips_; }
    double twipsPerPixel() const { return twipsPerPixel_; }
    // New surface size; a fixed scale mode keeps its unit, a user scale
    // keeps its left, top, width and height.
    void resize(double widthTwips, double heightTwips);

    // Scale
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode);  // User keeps the present mapping
    // Scale (x1, y1)-(x2, y2): the top-left corner becomes (x1, y1) and the
    // bottom-right (x2, y2); the mode becomes User.  Equal corners raise error 5.
    void setScale(double x1, double y1, double x2, double y2);
    // Back to twips from the top-left corner (Scale without arguments).
    void resetScale();
    double scaleLeft() const { return scale_.left; }
    double scaleTop() const { return scale_.top; }
    double scaleWidth() const { return scale_.width; }
    double scaleHeight() const { return scale_.height; }
    // Each setter makes the mode User; a width or height of 0 raises error 5.
    void setScaleLeft(double left);
    void setScaleTop(double top);
    void setScaleWidth(double width);
    void setScaleHeight(double height);
    const Scale& scale() const { return scale_; }

    // Pen position
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }
    void moveTo(double x, double y);

    // Font
    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& font);
    void setFontName(std::string name);
    void setFontSize(double points);  // kept to a quarter point
    void setFontBold(bool on) { font_.bold = on; }
    void setFontItalic(bool on) { font_.italic = on; }
    void setFontUnderline(bool on) { font_.underline = on; }
    void setFontStrikethrough(bool on) { font_.strikethrough = on; }

    // Colours and pen
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color color) { foreColor_ = color; }
    Color backColor() const { return backColor_; }
    void setBackColor(Color color) { backColor_ = color; }
    Color fillColor() const { return fill_.color; }
    void setFillColor(Color color) { fill_.color = color; }
    FillStyle fillStyle() const { return fill_.style; }
    void setFillStyle(FillStyle style) { fill_.style = style; }
    int drawWidth() const { return pen_.width; }
    void setDrawWidth(int pixels);  // below 1 raises error 380
    DrawStyle drawStyle() const { return pen_.style; }
    void setDrawStyle(DrawStyle style) { pen_.style = style; }

    // Text metrics in the canvas's units, in the current font.  A text of
    // several lines (broken by line feeds) measures its widest line and the
    // height of all its lines; any other text is one line high.
    double textWidth(std::string_view text) const;
    double textHeight(std::string_view text = {}) const;
    // One print column (the average character width) in the canvas's units.
    double columnWidth() const;

    // Printing at the pen.  A text or number moves the pen to its end.
    template <class... Items>
    void print(const Items&... items);
    void printText(std::string_view text);
    // A number as a print list shows it: a blank (or the minus sign), the
    // general number form without a "0" before the point, and a trailing
    // blank (" 12 ", "-.5 ").
    void printNumber(double value);
    void toNextZone();
    void tab(int column);
    void spc(int count);
    // Ends the line: x back to the scale's left, y down one line of the font.
    void endLine();

    // Drawing.  Without a colour the fore colour is used.  Each leaves the
    // pen where the old BASIC left it (the end point, the point, the centre).
    void line(double x1, double y1, double x2, double y2, std::optional<Color> color = {});
    void lineTo(double x2, double y2, std::optional<Color> color = {});  // from the pen
    // Outline in the pen colour, inside by FillStyle and FillColor.
    void box(double x1, double y1, double x2, double y2, std::optional<Color> color = {});
    // Solid in one colour, outline included.
    void filledBox(double x1, double y1, double x2, double y2, std::optional<Color> color = {});
    void pset(double x, double y, std::optional<Color> color = {});
    void circle(double x, double y, double radius, std::optional<Color> color = {});
    void paintPicture(std::string path, double x, double y, double width, double height);
    // Empties the display list and puts the pen at (0, 0).
    void cls();

    const DisplayList& displayList() const { return items_; }
    Fonts& fonts() const { return *fonts_; }

  private:
    template <class Item>
    void printItem(const Item& item);
    void append(DisplayItem item);
    void applyFixedScale();

    Fonts* fonts_;
    double widthTwips_;
    double heightTwips_;
    double twipsPerPixel_;
    ScaleMode scaleMode_ = ScaleMode::Twips;
    Scale scale_;
    double currentX_ = 0;
    double currentY_ = 0;
    FontSpec font_;
    Color foreColor_ = colors::Black;
    Color backColor_ = colors::White;
    Pen pen_;
    Fill fill_;
    DisplayList items_;
    std::optional<Scale> listedScale_;  // the scale the display list stands in
};

template <class Item>
void Canvas::printItem(const Item& item) {
    if constexpr (std::is_same_v<Item, Semicolon>) {
    } else if constexpr (std::is_same_v<Item, NextZone>) {
        toNextZone();
    } else if constexpr (std::is_same_v<Item, Tab>) {
        tab(item.column);
    } else if constexpr (std::is_same_v<Item, Spc>) {
        spc(item.count);
    } else if constexpr (std::is_same_v<Item, char>) {
        printText(std::string_view(&item, 1));
    } else if constexpr (std::is_same_v<Item, bool>) {
        printText(item ? "True" : "False");
    } else if constexpr (std::is_arithmetic_v<Item>) {
        printNumber(static_cast<double>(item));
    } else {
        printText(std::string_view(item));
    }
}

template <class... Items>
void Canvas::print(const Items&... items) {
    (printItem(items), ...);
    if constexpr (sizeof...(Items) == 0) {
        endLine();
    } else {
        using Last = std::tuple_element_t<sizeof...(Items) - 1, std::tuple<Items...>>;
        if constexpr (!std::is_same_v<Last, Semicolon> && !std::is_same_v<Last, NextZone> &&
                      !std::is_same_v<Last, Tab> && !std::is_same_v<Last, Spc>) {
            endLine();
        }
    }
}

}  // namespace tavora::draw
