/*
 * Trims, folds, cuts, searches and splits byte strings without keeping any state. Positions and
 * lengths come in as int and are checked before they turn into the 0-based size_t that string_view
 * works with. Comparison and search without regard to case both fold to upper case first.
 */
#include "platform/basic/text.h"

#include <algorithm>

#include "platform/basic/error.h"

namespace tavora::basic {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Has to run before a length is cast to size_t, where -1 would become a huge count instead of an
// error.
void requireNotNegative(int value) {
    if (value < 0) {
        throw Error(err::InvalidProcedureCall);
    }
}

}  // namespace

std::string trim(std::string_view text) {
    return ltrim(rtrim(text));
}

std::string ltrim(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string rtrim(std::string_view text) {
    size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string ucase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = upper(c);
    }
    return out;
}

char lcase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lcase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = lcase(c);
    }
    return out;
}

int compareNoCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Folding to upper case decides where the signs between Z and a fall: "_" (95) sorts after
        // "a", which counts as 65. The unsigned cast puts bytes from 128 up after ASCII even where
        // char is signed.
        auto ca = static_cast<unsigned char>(upper(a[i]));
        auto cb = static_cast<unsigned char>(upper(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

std::string left(std::string_view text, int length) {
    requireNotNegative(length);
    return std::string(text.substr(0, static_cast<size_t>(length)));
}

std::string right(std::string_view text, int length) {
    requireNotNegative(length);
    // Limiting n to the text's size keeps the subtraction below from wrapping: length 5 of "abc"
    // gives n = 3 and a start of 0.
    size_t n = std::min(text.size(), static_cast<size_t>(length));
    return std::string(text.substr(text.size() - n));
}

std::string mid(std::string_view text, int start, int length) {
    if (start < 1) {
        throw Error(err::InvalidProcedureCall);
    }
    size_t from = static_cast<size_t>(start) - 1;
    // substr throws for a start beyond the end, so that case is answered here.
    if (from >= text.size()) {
        return {};
    }
    size_t count = length < 0 ? std::string_view::npos : static_cast<size_t>(length);
    return std::string(text.substr(from, count));
}

std::string fixedWidth(std::string_view text, int width) {
    requireNotNegative(width);
    std::string out(text.substr(0, static_cast<size_t>(width)));
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

int inStr(std::string_view text, std::string_view find, int start, bool ignoreCase) {
    if (start < 1) {
        throw Error(err::InvalidProcedureCall);
    }
    size_t from = static_cast<size_t>(start) - 1;
    // A start one past the end is let through, so an empty find in "abc" from 4 gives 4, while
    // from 5 it gives 0.
    if (from > text.size()) {
        return 0;
    }
    size_t found = std::string_view::npos;
    if (ignoreCase) {
        // Folding changes no lengths, so a position in the copies is also the position in text.
        std::string haystack = ucase(text), needle = ucase(find);
        found = haystack.find(needle, from);
    } else {
        found = text.find(find, from);
    }
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string replace(std::string_view text, std::string_view find, std::string_view with) {
    // An empty find would hit at pos without moving it on, and the loop would never end.
    if (find.empty()) {
        return std::string(text);
    }
    std::string out;
    size_t pos = 0;
    // The search resumes behind the hit in text, so inserted text is not searched again: "aa"
    // replaced by "a" in "aaa" gives "aa".
    for (size_t hit; (hit = text.find(find, pos)) != std::string_view::npos;
         pos = hit + find.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(with);
    }
    out.append(text.substr(pos));
    return out;
}

std::vector<std::string> split(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    size_t pos = 0;
    for (size_t hit; (hit = text.find(delimiter, pos)) != std::string_view::npos;
         pos = hit + delimiter.size()) {
        pieces.emplace_back(text.substr(pos, hit - pos));
    }
    // The rest is added even when it is empty, so n delimiters give n + 1 pieces: "a,,b" gives
    // "a", "" and "b".
    pieces.emplace_back(text.substr(pos));
    return pieces;
}

}  // namespace tavora::basic
