/*
 * Builds SQL conditions with bound values from user text and old-style patterns, and matches such
 * patterns itself. A condition carries its SQL and its values side by side, so pieces must be
 * joined in the same order in both. For a direct match, jetLikeMatches decodes value and pattern
 * through the same folding function, parses the pattern into elements and walks the text against
 * them.
 */
#include "platform/db/like_builder.h"

#include <sstream>
#include <vector>

namespace tavora::db {

namespace {

// Only ASCII letters are folded, as in SQLite's built-in LIKE, so "Ä" and "ä" stay different.
char32_t foldCase(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Code points of UTF-8 text, ASCII letters folded to lower case; a byte
// that does not start a valid sequence stands for itself.
std::u32string foldedCodePoints(std::string_view text) {
    std::u32string result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 1;
        // The mask keeps the payload bits of the lead byte: for length 2 it is 0x1f, so the bytes
        // C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7f >> length);
        // A sequence cut off by the end of the text is rejected here, before the loop could read
        // past it.
        bool valid = i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        if (!valid) {
            // Only one byte is consumed, so decoding starts afresh at the next. A stray byte E9
            // therefore compares equal to a properly encoded U+00E9.
            result.push_back(lead);
            ++i;
            continue;
        }
        result.push_back(foldCase(c));
        i += static_cast<std::size_t>(length);
    }
    return result;
}

// One step of a parsed pattern. `literal` counts only for Literal, `negated` and `ranges` only for
// Set; a single member of a set is a range with equal ends.
struct PatternElement {
    enum class Kind { AnyRun, AnyOne, Digit, Set, Literal } kind;
    char32_t literal = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges{};

    bool matches(char32_t c) const {
        switch (kind) {
            case Kind::AnyOne:
                return true;
            case Kind::Digit:
                return c >= '0' && c <= '9';
            case Kind::Literal:
                return c == literal;
            case Kind::Set: {
                bool inSet = false;
                for (const auto& [low, high] : ranges)
                    inSet = inSet || (c >= low && c <= high);
                return inSet != negated;
            }
            // A run has no single character to test; jetLikeMatches handles it before it calls
            // this.
            case Kind::AnyRun:
                break;
        }
        return false;
    }
};

// An opening bracket with no closing one after it is a plain character. "[]" becomes an empty set,
// which no character matches.
std::vector<PatternElement> parsePattern(const std::u32string& pattern) {
    using Kind = PatternElement::Kind;
    std::vector<PatternElement> elements;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (c == '*') {
            elements.push_back({Kind::AnyRun});
        } else if (c == '?') {
            elements.push_back({Kind::AnyOne});
        } else if (c == '#') {
            elements.push_back({Kind::Digit});
        } else if (c == '[' && pattern.find(']', i + 1) != std::u32string::npos) {
            PatternElement set{Kind::Set};
            std::size_t j = i + 1;
            // In "[!]" the "!" is itself the member, not a negation. Reading pattern[j + 1] stays
            // in range because a "]" is known to follow.
            if (pattern[j] == '!' && pattern[j + 1] != ']') {
                set.negated = true;
                ++j;
            }
            const std::size_t close = pattern.find(']', j);
            for (; j < close; ++j) {
                // A hyphen makes a range only with a character on both sides inside the brackets:
                // "[a-c]" gives one range, "[a-]" the two members "a" and "-".
                if (j + 2 < close && pattern[j + 1] == '-') {
                    set.ranges.emplace_back(pattern[j], pattern[j + 2]);
                    j += 2;
                } else {
                    set.ranges.emplace_back(pattern[j], pattern[j]);
                }
            }
            elements.push_back(std::move(set));
            i = close;
        } else {
            elements.push_back({Kind::Literal, c});
        }
    }
    return elements;
}

// Quotes each part on its own, so t.Name becomes "t"."Name". A dot is always a separator, so a
// column name that contains one cannot be passed.
std::string quoteColumnReference(std::string_view column) {
    std::string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = column.find('.', start);
        result += quoteIdentifier(column.substr(start, dot - start));
        if (dot == std::string_view::npos)
            break;
        result += '.';
        start = dot + 1;
    }
    return result;
}

}  // namespace

std::string quoteIdentifier(std::string_view name) {
    std::string result = "\"";
    for (char c : name) {
        // An inner double quote is doubled, or it would end the identifier early.
        if (c == '"')
            result += '"';
        result += c;
    }
    return result + "\"";
}

std::string escapeLike(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            result += '\\';
        result += c;
    }
    return result;
}

SqlCondition likeCondition(std::string_view column, std::string_view text, LikeMatch match) {
    const bool anyStart = match == LikeMatch::EndsWith || match == LikeMatch::Contains;
    const bool anyEnd = match == LikeMatch::BeginsWith || match == LikeMatch::Contains;
    std::string pattern = anyStart ? "%" : "";
    // The text is escaped before the outer wildcards are added, so only those act as wildcards:
    // Contains with 50% binds %50\%%.
    pattern.append(escapeLike(text));
    if (anyEnd)
        pattern.push_back('%');
    std::string sql = "(";
    sql.append(quoteColumnReference(column)).append(" LIKE ? ESCAPE '\\')");
    return {sql, Params{pattern}};
}

SqlCondition likeAllWords(std::string_view column, std::string_view words) {
    SqlCondition all{"", {}};
    std::istringstream stream{std::string(words)};
    std::string word;
    // Extraction skips runs of blanks, so no empty word arises. For "red wine" the result holds
    // two LIKE tests joined by AND, with %red% and %wine% bound in that order.
    while (stream >> word) {
        const SqlCondition one = likeCondition(column, word, LikeMatch::Contains);
        all.sql += (all.sql.empty() ? "" : " AND ") + one.sql;
        all.params.append(one.params);
    }
    if (all.sql.empty())
        all.sql = "1 = 1";
    all.sql.insert(all.sql.begin(), '(');
    all.sql.push_back(')');
    return all;
}

SqlCondition jetPatternCondition(std::string_view column, std::string_view pattern) {
    std::string sql = "jet_like(";
    sql.append(quoteColumnReference(column)).append(", ?)");
    return {sql, Params{std::string(pattern)}};
}

// Each star first takes nothing, and on a mismatch the latest one takes one character more. For
// "abab" against "*ab", the elements run out after two characters; the star then grows to "ab" and
// the rest matches. Going back to the latest star is enough, since it can take up whatever an
// earlier one would have.
bool jetLikeMatches(std::string_view value, std::string_view pattern) {
    const std::u32string text = foldedCodePoints(value);
    const auto elements = parsePattern(foldedCodePoints(pattern));
    using Kind = PatternElement::Kind;
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starElement = std::u32string::npos;
    std::size_t starText = 0;
    while (t < text.size()) {
        if (p < elements.size() && elements[p].kind == Kind::AnyRun) {
            starElement = p++;
            starText = t;
        } else if (p < elements.size() && elements[p].matches(text[t])) {
            ++p;
            ++t;
        } else if (starElement != std::u32string::npos) {
            p = starElement + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, so only stars, which may match nothing, can be left over.
    while (p < elements.size() && elements[p].kind == Kind::AnyRun)
        ++p;
    return p == elements.size();
}

// Works byte by byte, which is sound for UTF-8 because the special characters are all ASCII. For
// example, 5%*? becomes 5\%%_. An unclosed "[" also gives an empty optional, though parsePattern
// takes it literally.
std::optional<std::string> jetPatternToLike(std::string_view pattern) {
    std::string result;
    for (char c : pattern) {
        if (c == '#' || c == '[')
            return std::nullopt;
        if (c == '*')
            result += '%';
        else if (c == '?')
            result += '_';
        else if (c == '%' || c == '_' || c == '\\')
            result += std::string("\\") + c;
        else
            result += c;
    }
    return result;
}

}  // namespace tavora::db
