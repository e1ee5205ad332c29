/*
 * Finds the list item a user means by typing letters. pick() keeps the letters so far in word_ and
 * tries to extend that word first; failing that, it starts again with the new letter alone. Case
 * is ignored, and a leading "*" may be skipped.
 */
#include "platform/ui/type_ahead.h"

#include <algorithm>
#include <cctype>

namespace tavora::ui {

namespace {

char folded(char c) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool beginsWith(std::string_view text, std::string_view word) {
    return text.size() >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin(),
                      [](char a, char b) { return folded(a) == folded(b); });
}

// The first item from `from` on, round the end, that `word` begins; an item
// without a leading "*" before one with it.  -1 when none is begun.
int itemBeginning(std::string_view word, int from, int count, const TypeAhead::ItemText& text) {
    int starred = -1;
    for (int step = 0; step < count; ++step) {
        // Wraps round the end: with 5 items and from 4, the order is 4, 0, 1, 2, 3.
        const int index = ((from + step) % count + count) % count;
        const std::string item = text(index);
        if (wordStart(item, word) == std::string_view::npos) {
            continue;
        }
        if (!isStarred(item)) {
            return index;
        }
        // Remembered only as a fallback, as a later item without the star still wins.
        if (starred < 0) {
            starred = index;
        }
    }
    return starred;
}

}  // namespace

bool isStarred(std::string_view item) {
    return !item.empty() && item.front() == '*';
}

std::size_t wordStart(std::string_view item, std::string_view word) {
    if (beginsWith(item, word)) {
        return 0;
    }
    return isStarred(item) && beginsWith(item.substr(1), word) ? 1 : std::string_view::npos;
}

int TypeAhead::pick(char letter, bool goesOn, int current, int count, const ItemText& text) {
    if (!goesOn) {
        word_.clear();
    }
    // Also true for an empty word_, so a first letter goes straight to the single-letter search.
    const bool sameLetter = std::all_of(word_.begin(), word_.end(),
                                        [letter](char c) { return folded(c) == folded(letter); });
    if (!sameLetter) {
        word_ += letter;
        // Starts at the current item itself, which stays chosen while the longer word still fits.
        const int found = itemBeginning(word_, std::max(current, 0), count, text);
        if (found >= 0) {
            return found;
        }
    }
    word_ = std::string(1, letter);
    // Starts one further on, so repeating a letter steps through its items.
    return itemBeginning(word_, current + 1, count, text);
}

}  // namespace tavora::ui
