#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavora::ui {

// The one rule by which letters typed into a closed list, or into a grid of
// rows with nothing to type into, pick an item.  The letters typed one soon
// after another (within the key interval of the platform) make a word, and
// the word picks the first item it begins, letter case aside, from the item
// picked now on and round the end.  A "*" that begins an item (the mark of a
// name without a rate) is passed over unless it is typed, and an item
// without it comes before one with it.  A word of one letter, and one letter
// typed again and again, step on to the next item that letter begins; a
// letter that goes on with no item begins a word of its own.
class TypeAhead {
  public:
    // The text of the item at an index.
    using ItemText = std::function<std::string(int)>;

    // The item that `letter` picks among `count` items, `current` the item
    // picked now (-1 for none); `goesOn` when the letter follows the last
    // one soon enough to go on with its word.  -1 when it picks none.
    int pick(char letter, bool goesOn, int current, int count, const ItemText& text);

    // The word that made the last pick.
    const std::string& word() const { return word_; }
    // The letters typed so far, where a list keeps them itself (shown
    // before the selected rest of the item picked).
    void setWord(std::string word) { word_ = std::move(word); }

  private:
    std::string word_;
};

// Whether an item begins with the "*" that marks a name without a rate.
bool isStarred(std::string_view item);

// Where in `item` the letters `word` begin it, letter case aside: 0, or 1
// past a leading "*" that was not typed; npos when they begin neither.
std::size_t wordStart(std::string_view item, std::string_view word);

}  // namespace tavora::ui
