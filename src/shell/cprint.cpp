/*
 * Wraps a text to a usable width and prints it line by line on a canvas. Output cuts one line off
 * the remaining text, measuring with the device, calls beforeLine, prints, and repeats until
 * nothing remains. The width is worked out by the setters of the device and the side margins, not
 * by Output, so they must run first. The device is held by plain pointer and must outlive the
 * printing.
 */
#include "shell/cprint.h"

#include <algorithm>

#include "platform/basic/numeric.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"

namespace tavora::shell {

namespace {

std::int16_t notNegative(std::int16_t value) {
    return std::max<std::int16_t>(value, 0);
}

}  // namespace

CPrint::CPrint() : CPrint(ui::host().printer().page()) {}

CPrint::CPrint(draw::Canvas& device) : device_(&device) {}

void CPrint::Output(std::string_view text) {
    constexpr auto none = std::string_view::npos;
    std::string_view remaining = text;
    // The test stands at the end so that an empty text still passes once and prints its empty
    // line.
    do {
        // The longest run of words, each with the blank after it, that fits;
        // a first word that does not fit stands alone.
        std::string_view line;
        std::string_view rest;
        std::size_t fitted = none;
        for (std::size_t from = 0;;) {
            const std::size_t blank = remaining.find(' ', from);
            const bool last = blank == none;
            const bool fits =
                device_->textWidth(last ? remaining : remaining.substr(0, blank + 1)) <=
                usableWidth_;
            if (fits && !last) {
                fitted = blank;
                from = blank + 1;
                continue;
            }
            // With room for 8 equally wide characters, "one two three" fits up to the blank at 7
            // but not as a whole, so end is 8: "one two " is printed and "three" remains.
            const std::size_t end = last && (fits || fitted == none)
                                        ? remaining.size()
                                        : (fitted == none ? blank : fitted) + 1;
            line = remaining.substr(0, end);
            rest = remaining.substr(end);
            break;
        }
        // The run was measured across any line break in it, so the line is cut here and rest taken
        // anew: "ab\r\ncd" prints "ab" and leaves "cd".
        if (const std::size_t lineBreak = line.find('\n'); lineBreak != none) {
            const bool crlf = lineBreak > 0 && line[lineBreak - 1] == '\r';
            rest = remaining.substr(lineBreak + 1);
            line = line.substr(0, crlf ? lineBreak - 1 : lineBreak);
        }
        if (breakLongWords_) {
            // Blanks at the end do not count as overflow. For a line of blanks alone
            // find_last_not_of gives npos, and adding 1 makes the length 0.
            const std::string_view ink = line.substr(0, line.find_last_not_of(' ') + 1);
            if (device_->textWidth(ink) > usableWidth_) {
                line = ink.substr(0, fittingPart(ink));
                // Counted from remaining, so the rest of the word and whatever followed it, a line
                // break included, go to the next pass.
                rest = remaining.substr(line.size());
            }
        }
        // When only blanks are left the search gives npos; the min then drops them all and the
        // loop ends.
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        if (beforeLine) {
            beforeLine(device_->textHeight(line));
        }
        // Set after beforeLine, which may have started a new page, so the line begins at the
        // margin there too.
        device_->setCurrentX(lMargin_);
        device_->print(line);
        remaining = rest;
    } while (!remaining.empty());
}

// The length of the longest start of a word that fits the usable width,
// ending on a whole character; one character at the least.
std::size_t CPrint::fittingPart(std::string_view word) const {
    const auto startsCharacter = [&](std::size_t at) {
        // In UTF-8 the bytes 10xxxxxx continue a character, so a cut before one would split it:
        // the two bytes C3 A9 stay together.
        return at >= word.size() || (static_cast<unsigned char>(word[at]) & 0xC0) != 0x80;
    };
    // The first character is taken unmeasured, so Output moves forward even when the usable width
    // is 0.
    std::size_t first = 1;
    while (!startsCharacter(first)) {
        ++first;
    }
    std::size_t length = first;
    for (std::size_t next = first + 1; next <= word.size(); ++next) {
        if (!startsCharacter(next)) {
            continue;
        }
        if (device_->textWidth(word.substr(0, next)) > usableWidth_) {
            break;
        }
        length = next;
    }
    return length;
}

void CPrint::setBMargin(std::int16_t value) {
    bMargin_ = notNegative(value);
}

void CPrint::setTMargin(std::int16_t value) {
    tMargin_ = notNegative(value);
}

void CPrint::setRMargin(std::int16_t value) {
    rMargin_ = notNegative(value);
    workOutUsableWidth();
}

void CPrint::setLMargin(std::int16_t value) {
    lMargin_ = notNegative(value);
    workOutUsableWidth();
}

void CPrint::setOutputDev(draw::Canvas& device) {
    device_ = &device;
    workOutUsableWidth();
}

// A scale width of 10000 with margins 300 and 4200 leaves 5500; margins that together exceed the
// device give a negative width.
void CPrint::workOutUsableWidth() {
    usableWidth_ =
        static_cast<int>(basic::roundHalfEven(device_->scaleWidth() - lMargin_ - rMargin_));
}

}  // namespace tavora::shell
