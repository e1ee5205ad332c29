#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace tavora::draw {
class Canvas;
}

namespace tavora::shell {

// Prints long texts word-wrapped between a left and a right margin on an
// output device: a printer page or a picture box's canvas (any draw::Canvas),
// in the device's scale units.  Set the device, then the margins, then call
// Output once per text:
//
//   CPrint wrap;                       // the system printer's page
//   wrap.setOutputDev(picture.canvas());
//   wrap.setLMargin(300);
//   wrap.setRMargin(4200);
//   wrap.Output(ingredientText);
class CPrint {
  public:
    // All margins 0 and the system printer's page (or the given canvas) as
    // the device; the usable width stays 0 until the device or the left or
    // right margin is set.
    CPrint();
    explicit CPrint(draw::Canvas& device);

    // Prints the text from the device's current line on, each line starting
    // at LMargin and ending with a line end.  Lines break after the last
    // blank that keeps the line within the usable width; a word wider than
    // that stands alone on its line and runs past the right margin, unless
    // long words are broken (below).  A line break (CR LF, or LF alone)
    // starts a new line; blanks at the start of a continued line are dropped.  The empty text
    // prints one empty line; a line break at the very end prints no extra line.  Output starts no
    // new page.
    void Output(std::string_view text);

    // Margins are never negative: a negative value is stored as 0.  Setting
    // the left or right margin or the device works out the usable width
    // again: the device's scale width less both margins, rounded.
    std::int16_t BMargin() const { return bMargin_; }
    void setBMargin(std::int16_t value);
    std::int16_t TMargin() const { return tMargin_; }
    void setTMargin(std::int16_t value);
    std::int16_t RMargin() const { return rMargin_; }
    void setRMargin(std::int16_t value);
    std::int16_t LMargin() const { return lMargin_; }
    void setLMargin(std::int16_t value);
    void setOutputDev(draw::Canvas& device);

    // On: a word wider than the usable width is broken inside, after its
    // last character that still fits (at least one character a line), so
    // no line runs past the right margin.  Off (the start): it stands alone.
    void setBreakLongWords(bool on) { breakLongWords_ = on; }

    // The widest a printed line may be, in the device's scale units.
    int usableWidth() const { return usableWidth_; }

    // Runs before each line is printed, with the line's height: a printout
    // that runs over pages starts the next page there, between two lines.
    std::function<void(double lineHeight)> beforeLine;

  private:
    void workOutUsableWidth();
    std::size_t fittingPart(std::string_view word) const;

    draw::Canvas* device_;
    std::int16_t lMargin_ = 0;
    std::int16_t rMargin_ = 0;
    std::int16_t tMargin_ = 0;
    std::int16_t bMargin_ = 0;
    int usableWidth_ = 0;
    bool breakLongWords_ = false;
};

}  // namespace tavora::shell
