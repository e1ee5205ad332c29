/*
 * Turns RTF, or plain text when the RTF signature is absent, into paragraphs of styled runs.
 * RtfReader walks the bytes once: braces save and restore a GroupState, control words change that
 * state, and characters go through put(), which sends them to the paragraph, to the font or colour
 * table, or nowhere, by the current destination. finishParagraph() stamps the current indents and
 * alignment on the collected runs and adds them to the document. The font and colour tables lie
 * outside the group state, so they stay filled after their groups close.
 */
#include "platform/sys/rich_text.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <optional>

#include "platform/sys/whole_file.h"

namespace tavora::sys {

namespace {

// Callers hand over no lone surrogates: unicode() joins or replaces them first. U+20AC takes the
// three-byte branch and gives E2 82 AC; the four-byte branch is reached by joined surrogate pairs.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F.
char32_t fromWindows1252(unsigned char byte) {
    static constexpr char32_t kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char32_t{byte};
}

constexpr char32_t kReplacement = 0xFFFD;

// A control word's number; one too large for an int is clamped, so that it
// stays out of range wherever a range is checked.
int parameterValue(std::string_view digits) {
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars leaves value at 0 on overflow, so the error has to be tested as well as the
    // range. A lone "-" is no number and reads as 0.
    if (error == std::errc::result_out_of_range || value > std::numeric_limits<int>::max() ||
        value < std::numeric_limits<int>::min()) {
        return digits.starts_with('-') ? std::numeric_limits<int>::min()
                                       : std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// What a group's text goes to.
enum class Destination { Body, Skip, FontTable, ColorTable, BulletText };

// What a brace saves and restores. Nested groups inherit the destination, so the inner groups of a
// skipped group are skipped too. The bullet mark is kept in the reader instead, because it must
// outlast the group that sets it.
struct GroupState {
    TextStyle style;
    int fontIndex = 0;
    int leftIndent = 0;
    int firstLineIndent = 0;
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    Destination destination = Destination::Body;
    int unicodeSkip = 1;
};

// Reads one document: read() moves the result out, so a reader serves once. It holds only a view,
// so the text must outlive it.
class RtfReader {
  public:
    explicit RtfReader(std::string_view text) : text_(text) {}

    RichDocument read() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '{') {
                stack_.push_back(state_);
                ignorableNext_ = false;
            } else if (c == '}') {
                endGroup();
            } else if (c == '\\') {
                controlSequence();
            } else if (c != '\r' && c != '\n') {
                // Raw line breaks are dropped, since RTF marks paragraphs with \par; an unescaped
                // byte is read as Windows-1252, just as \' bytes are.
                character(fromWindows1252(static_cast<unsigned char>(c)));
            }
        }
        finishParagraph(false);
        return std::move(document_);
    }

  private:
    void endGroup() {
        // An entry may end with its group instead of a semicolon; its name is stored before the
        // state is replaced.
        if (state_.destination == Destination::FontTable && !fontName_.empty()) {
            storeFontName();
        }
        if (stack_.empty()) {
            return;  // unbalanced closing brace: keep reading
        }
        // \deff and \f can come before the font table, when their index has no name yet. On
        // leaving the table the restored group's index is looked up again.
        const bool leavingFontTable = state_.destination == Destination::FontTable &&
                                      stack_.back().destination != Destination::FontTable;
        state_ = stack_.back();
        stack_.pop_back();
        if (leavingFontTable) {
            applyFont(state_, state_.fontIndex);
        }
    }

    void controlSequence() {
        if (pos_ >= text_.size()) {
            return;
        }
        const char c = text_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const auto start = pos_;
        while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_])) != 0) {
            ++pos_;
        }
        const auto word = text_.substr(start, pos_ - start);
        std::optional<int> parameter;
        const auto numberStart = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') {
            ++pos_;
        }
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])) != 0) {
            ++pos_;
        }
        if (pos_ > numberStart) {
            parameter = parameterValue(text_.substr(numberStart, pos_ - numberStart));
        }
        // One space after a word belongs to it: "\b text" shows "text", and of two spaces the
        // second is shown.
        if (pos_ < text_.size() && text_[pos_] == ' ') {
            ++pos_;
        }
        controlWord(word, parameter);
    }

    void controlSymbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                character(static_cast<unsigned char>(c));
                break;
            case '\'':
                if (pos_ + 2 <= text_.size()) {
                    int byte = 0;
                    std::from_chars(text_.data() + pos_, text_.data() + pos_ + 2, byte, 16);
                    pos_ += 2;
                    character(fromWindows1252(static_cast<unsigned char>(byte)));
                }
                break;
            case '~':
                character(0x00A0);
                break;
            case '_':
                character(0x2011);
                break;
            case '*':
                // Takes effect at the next control word; a new group clears it.
                ignorableNext_ = true;
                break;
            // A backslash before a line break means the same as \par.
            case '\r':
            case '\n':
                finishParagraph(true);
                break;
            default:
                break;  // \- (optional hyphen) and others: nothing to show
        }
    }

    void controlWord(std::string_view word, std::optional<int> parameter) {
        // A word without a number reads as 1 for values and as on for switches: \b and \b1 turn
        // bold on, \b0 turns it off.
        const int value = parameter.value_or(1);
        const bool on = !parameter || *parameter != 0;
        // The order matters: a known destination wins over \*, an unknown one marked \* is
        // skipped, and only then do words act on the text.
        if (enterDestination(word)) {
            return;
        }
        if (ignorableNext_) {
            // An unknown destination marked \*: skip the whole group.
            ignorableNext_ = false;
            state_.destination = Destination::Skip;
            return;
        }
        // Keeps \par, \b and the like inside a header or list marker from touching the body.
        if (state_.destination != Destination::Body) {
            tableWord(word, value, parameter);
            return;
        }
        auto& style = state_.style;
        if (word == "par") {
            finishParagraph(true);
        } else if (word == "pard") {
            // \pard also drops a bullet seen earlier in the paragraph; the character style stays.
            state_.leftIndent = 0;
            state_.firstLineIndent = 0;
            state_.alignment = ParagraphAlignment::Left;
            bullet_ = false;
        } else if (word == "plain") {
            style = TextStyle{};
            // The style reset also cleared the font name, so the default font is applied again.
            applyFont(state_, defaultFont_);
        } else if (word == "b") {
            style.bold = on;
        } else if (word == "i") {
            style.italic = on;
        } else if (word == "ul") {
            style.underline = on;
        } else if (word == "ulnone") {
            style.underline = false;
        } else if (word == "fs") {
            // \fs counts half-points: \fs25 is 12.5 points.
            style.pointSize = value / 2.0;
        } else if (word == "f") {
            applyFont(state_, value);
        } else if (word == "deff") {
            defaultFont_ = value;
            // Only the index is kept, as the font table usually follows; endGroup() fills in the
            // name.
            state_.fontIndex = value;
        } else if (word == "cf") {
            // An index outside the table gives the default colour instead of reading past its end.
            style.color = value >= 0 && static_cast<std::size_t>(value) < colors_.size()
                              ? colors_[static_cast<std::size_t>(value)]
                              : RgbColor{};
        } else if (word == "tab") {
            character(U'\t');
        } else if (word == "line") {
            character(U'\n');
        } else if (word == "bullet") {
            character(0x2022);
        } else if (word == "emdash") {
            character(0x2014);
        } else if (word == "endash") {
            character(0x2013);
        } else if (word == "lquote") {
            character(0x2018);
        } else if (word == "rquote") {
            character(0x2019);
        } else if (word == "ldblquote") {
            character(0x201C);
        } else if (word == "rdblquote") {
            character(0x201D);
        } else if (word == "u" || word == "uc") {
            unicode(word, parameter);
        } else if (word == "li") {
            state_.leftIndent = value;
        } else if (word == "fi") {
            state_.firstLineIndent = value;
        } else if (word == "ql") {
            state_.alignment = ParagraphAlignment::Left;
        } else if (word == "qc") {
            state_.alignment = ParagraphAlignment::Center;
        } else if (word == "qr") {
            state_.alignment = ParagraphAlignment::Right;
        } else if (word == "qj") {
            state_.alignment = ParagraphAlignment::Justify;
        } else if (word == "pnlvlblt") {
            bullet_ = true;
        }
    }

    // Inside the font and colour tables and skipped groups only these words count.
    void tableWord(std::string_view word, int value, std::optional<int> parameter) {
        if (word == "f" && state_.destination == Destination::FontTable) {
            fontIndexInTable_ = value;
        } else if (state_.destination == Destination::ColorTable &&
                   (word == "red" || word == "green" || word == "blue")) {
            colorComponent(word, value);
        } else if (word == "u" || word == "uc") {
            unicode(word, parameter);
        } else if (word == "pnlvlblt") {
            // This word stands inside a \*\pn group, which is skipped, but it still marks the
            // paragraph.
            bullet_ = true;
        }
    }

    // \u gives a 16-bit unit, negative above 32767; a pair of surrogates
    // makes one character.  A value outside 16 bits and a surrogate without
    // its partner read as U+FFFD.
    void unicode(std::string_view word, std::optional<int> parameter) {
        if (!parameter) {
            return;
        }
        if (word == "uc") {
            state_.unicodeSkip = *parameter;
            return;
        }
        if (*parameter < -32768 || *parameter > 0xFFFF) {
            character(kReplacement);
            skipFallback();
            return;
        }
        const int unit = *parameter < 0 ? *parameter + 65536 : *parameter;
        if (isLowSurrogate(unit) && highSurrogate_) {
            const char32_t high = *highSurrogate_;
            highSurrogate_.reset();
            put(0x10000 + ((high - 0xD800) << 10) + (static_cast<char32_t>(unit) - 0xDC00));
        } else if (isHighSurrogate(unit)) {
            // The new unit is held back until the next character decides: a low surrogate
            // completes it, anything else turns it into U+FFFD. skipFallback() does not call
            // character(), so fallback text between the halves does not break a pair.
            flushHighSurrogate();
            highSurrogate_ = static_cast<char32_t>(unit);
        } else {
            character(isLowSurrogate(unit) ? kReplacement : static_cast<char32_t>(unit));
        }
        skipFallback();
    }

    static bool isHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    static bool isLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

    // A high surrogate that no low one followed.
    void flushHighSurrogate() {
        if (highSurrogate_) {
            highSurrogate_.reset();
            put(kReplacement);
        }
    }

    // Destinations change where the rest of the group goes.
    bool enterDestination(std::string_view word) {
        static const std::map<std::string_view, Destination> kDestinations = {
            {"fonttbl", Destination::FontTable}, {"colortbl", Destination::ColorTable},
            {"pntext", Destination::BulletText}, {"listtext", Destination::BulletText},
            {"stylesheet", Destination::Skip},   {"info", Destination::Skip},
            {"pict", Destination::Skip},         {"object", Destination::Skip},
            {"header", Destination::Skip},       {"footer", Destination::Skip},
            {"headerl", Destination::Skip},      {"headerr", Destination::Skip},
            {"footerl", Destination::Skip},      {"footerr", Destination::Skip},
            {"footnote", Destination::Skip},
        };
        const auto it = kDestinations.find(word);
        if (it == kDestinations.end()) {
            return false;
        }
        ignorableNext_ = false;
        if (state_.destination == Destination::Skip) {
            return true;
        }
        state_.destination = it->second;
        if (it->second == Destination::BulletText) {
            // The marker's own text is dropped; this flag replaces it.
            bullet_ = true;
        }
        if (it->second == Destination::ColorTable) {
            colors_.clear();
            pendingColor_ = RgbColor{};
        }
        return true;
    }

    void colorComponent(std::string_view word, int value) {
        const auto component = static_cast<std::uint8_t>(value);
        if (word == "red") {
            pendingColor_.red = component;
        } else if (word == "green") {
            pendingColor_.green = component;
        } else {
            pendingColor_.blue = component;
        }
    }

    void skipFallback() {
        for (int skipped = 0; skipped < state_.unicodeSkip && pos_ < text_.size(); ++skipped) {
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                pos_ += 4;
            } else if (text_[pos_] == '{' || text_[pos_] == '}' || text_[pos_] == '\\') {
                break;
            } else {
                ++pos_;
            }
        }
    }

    void applyFont(GroupState& state, int index) {
        state.fontIndex = index;
        const auto it = fonts_.find(index);
        // An unknown index is remembered, but the style keeps its earlier font name.
        if (it != fonts_.end()) {
            state.style.fontName = it->second;
        }
    }

    void storeFontName() {
        auto name = fontName_;
        while (!name.empty() && (name.back() == ';' || name.back() == ' ')) {
            name.pop_back();
        }
        // An entry without a name leaves the map alone; the collected text is cleared either way,
        // so the next entry starts empty.
        if (!name.empty()) {
            fonts_[fontIndexInTable_] = name;
        }
        fontName_.clear();
    }

    // Characters from the file enter here, so that an unpaired high surrogate is written before
    // them.
    void character(char32_t cp) {
        flushHighSurrogate();
        put(cp);
    }

    void put(char32_t cp) {
        switch (state_.destination) {
            case Destination::Body: {
                auto& runs = paragraph_.runs;
                // Characters of equal style share a run, and a style change without text makes
                // none: "a\b\b0 b" is the single run "ab".
                if (runs.empty() || runs.back().style != state_.style) {
                    runs.push_back({{}, state_.style});
                }
                appendUtf8(runs.back().text, cp);
                break;
            }
            case Destination::FontTable:
                if (cp == ';') {
                    storeFontName();
                } else {
                    appendUtf8(fontName_, cp);
                }
                break;
            case Destination::ColorTable:
                // A semicolon completes an entry: "{\colortbl;\red255\green0\blue0;}" stores the
                // default colour at 0 and red at 1, so \cf1 is red.
                if (cp == ';') {
                    colors_.push_back(pendingColor_);  // an entry without components is "automatic"
                    pendingColor_ = RgbColor{};
                }
                break;
            case Destination::BulletText:
            case Destination::Skip:
                break;
        }
    }

    void finishParagraph(bool explicitEnd) {
        // An unpaired surrogate still belongs to this paragraph, so it is written before the test
        // for emptiness.
        flushHighSurrogate();
        // An explicit end keeps an empty paragraph as a blank line.
        if (!explicitEnd && paragraph_.runs.empty()) {
            return;  // nothing after the last \par
        }
        paragraph_.bullet = bullet_;
        // The values are those in force at the end: "{\qc Title\par}" is centred, but in "{\qc
        // Title}\par" the brace has already restored the outer alignment.
        paragraph_.leftIndentTwips = state_.leftIndent;
        paragraph_.firstLineIndentTwips = state_.firstLineIndent;
        paragraph_.alignment = state_.alignment;
        document_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = RichParagraph{};
        // A bullet marker belongs to one paragraph; the next item brings its own.
        bullet_ = false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    GroupState state_;
    std::vector<GroupState> stack_;
    bool ignorableNext_ = false;
    std::map<int, std::string> fonts_;
    int defaultFont_ = 0;
    int fontIndexInTable_ = 0;
    std::string fontName_;
    std::vector<RgbColor> colors_;
    RgbColor pendingColor_;
    bool bullet_ = false;
    std::optional<char32_t> highSurrogate_;
    RichParagraph paragraph_;
    RichDocument document_;
};

RichDocument plainTextDocument(std::string_view text) {
    RichDocument document;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = std::min(text.find('\n', pos), text.size());
        auto line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        RichParagraph paragraph;
        if (!line.empty()) {
            paragraph.runs.push_back({std::string(line), TextStyle{}});
        }
        // "a\r\n\r\nb" gives three paragraphs, the middle one without runs; a line break at the
        // very end adds none.
        document.paragraphs.push_back(std::move(paragraph));
        pos = end + 1;
    }
    return document;
}

}  // namespace

std::string RichParagraph::plainText() const {
    std::string text;
    for (const auto& run : runs) {
        text += run.text;
    }
    return text;
}

std::string RichDocument::plainText() const {
    std::string text;
    for (const auto& paragraph : paragraphs) {
        text += paragraph.plainText();
        text += '\n';
    }
    return text;
}

RichDocument parseRichText(std::string_view text) {
    // The signature must be the very first bytes; a leading blank makes the text plain.
    if (!text.starts_with("{\\rtf")) {
        return plainTextDocument(text);
    }
    return RtfReader(text).read();
}

RichDocument loadRichText(const std::filesystem::path& path) {
    // The file's text need only last for this call, since the document holds its own copies.
    return parseRichText(readWholeFile(path));
}

}  // namespace tavora::sys
