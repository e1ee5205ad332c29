#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavora::sys {

struct RgbColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    auto operator<=>(const RgbColor&) const = default;
};

struct TextStyle {
    std::string fontName = "Arial";
    double pointSize = 12.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    RgbColor color;
    auto operator<=>(const TextStyle&) const = default;
};

// A stretch of text in one style.  Tabs stay as '\t', line breaks inside a
// paragraph as '\n'; the text is UTF-8.
struct TextRun {
    std::string text;
    TextStyle style;
};

enum class ParagraphAlignment { Left, Center, Right, Justify };

struct RichParagraph {
    std::vector<TextRun> runs;
    bool bullet = false;
    int leftIndentTwips = 0;
    int firstLineIndentTwips = 0;  // relative to the left indent; negative hangs
    ParagraphAlignment alignment = ParagraphAlignment::Left;

    std::string plainText() const;
};

struct RichDocument {
    std::vector<RichParagraph> paragraphs;

    // The text without styles, paragraphs ended by '\n'.
    std::string plainText() const;
};

// Reads the rich-text subset of our documents: paragraphs (\par, \pard, \li,
// \fi, \ql \qc \qr \qj), bold, italic, underline, font (\f with the font
// table), size (\fs), colour (\cf with the colour table), \tab, \line, bullet
// paragraphs ({\pntext ...} or \pnlvlblt), \bullet, quotes and dashes,
// \'hh in Windows-1252 and \u.  Other groups marked \* and the font, colour
// and style tables, info, pictures, headers and footers are skipped.  Text
// that does not start with "{\rtf" is read as plain text, one paragraph per
// line.
RichDocument parseRichText(std::string_view text);

// Reads a rich-text file (error 53 when it is missing).
RichDocument loadRichText(const std::filesystem::path& path);

}  // namespace tavora::sys
