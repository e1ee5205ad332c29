/*
 * Implements the item list shared by list boxes and combo boxes, and what each adds to it. The
 * base keeps the items and the chosen index; a choice goes through storeListIndex, which the list
 * box extends to update its selected flags and the combo box to update its text. The click is
 * raised after that, so its handler finds index, flags and text in agreement. Adding, removing,
 * clearing and sorting go through listChanged instead, which keeps the index on its item and
 * raises no click.
 */
#include "platform/ui/list_controls.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "platform/basic/error.h"
#include "platform/ui/type_ahead.h"

namespace tavora::ui {

namespace {

// Folds case one byte at a time. The casts are needed because tolower is undefined for a negative
// char.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

basic::Error invalidValue() {
    return basic::Error(380, "Invalid property value");
}

}  // namespace

// --- ListControl ------------------------------------------------------------

void ListControl::checkIndex(int index) const {
    // Stricter than list(): -1, meaning no choice, is an error here too.
    if (index < 0 || index >= listCount()) {
        throw basic::Error(381, "Invalid property array index");
    }
}

void ListControl::addItem(std::string text, int index) {
    int position = index;
    if (index == -1) {
        position = listCount();
        if (sorted_) {
            // upper_bound puts a new item after its equals: with "ant" and "Bee" in the list,
            // "bee" goes in at 2.
            const auto after = std::upper_bound(items_.begin(), items_.end(), text,
                                                [](const std::string& t, const Item& item) {
                                                    return lessIgnoringCase(t, item.text);
                                                });
            position = static_cast<int>(after - items_.begin());
        }
    } else if (index < 0 || index > listCount()) {
        throw basic::Error(5, "Invalid procedure call or argument");
    }
    items_.insert(items_.begin() + position, Item{std::move(text), 0, false});
    newIndex_ = position;
    // An item put at or before the chosen one pushes it down: with 2 chosen, an insert at 1 makes
    // it 3, and one at 3 leaves it. No choice stays -1, as -1 is below every position.
    listChanged(listIndex_ >= position ? listIndex_ + 1 : listIndex_);
}

// The items changed and the choice follows its item: both are stored
// before the observers hear of either.
void ListControl::listChanged(int newListIndex) {
    const bool indexChanged = newListIndex != listIndex_;
    listIndex_ = newListIndex;
    changed(Property::List);
    if (indexChanged) {
        changed(Property::ListIndex);
    }
}

void ListControl::removeItem(int index) {
    if (index < 0 || index >= listCount()) {
        throw basic::Error(5, "Invalid procedure call or argument");
    }
    items_.erase(items_.begin() + index);
    // Removing the chosen item leaves no choice; with 3 chosen, removing item 1 makes it 2. A
    // combo box's text is not touched.
    listChanged(listIndex_ == index ? -1 : listIndex_ > index ? listIndex_ - 1 : listIndex_);
}

void ListControl::clear() {
    items_.clear();
    newIndex_ = -1;
    topIndex_ = 0;
    listChanged(-1);
}

const std::string& ListControl::list(int index) const {
    // Static, so that the reference returned for a missing item stays valid. Callers rely on this
    // empty text to pass listIndex() without checking for -1.
    static const std::string none;
    if (index < 0 || index >= listCount()) {
        return none;
    }
    return items_[static_cast<std::size_t>(index)].text;
}

void ListControl::setList(int index, std::string text) {
    checkIndex(index);
    auto& item = items_[static_cast<std::size_t>(index)];
    if (item.text != text) {
        item.text = std::move(text);
        changed(Property::List);
    }
}

std::int64_t ListControl::itemData(int index) const {
    checkIndex(index);
    return items_[static_cast<std::size_t>(index)].data;
}

void ListControl::setItemData(int index, std::int64_t value) {
    checkIndex(index);
    items_[static_cast<std::size_t>(index)].data = value;
}

// Compares exactly, case included, and gives the first match, although sorting ignores case.
int ListControl::findItem(const std::string& text) const {
    for (int i = 0; i < listCount(); ++i) {
        if (items_[static_cast<std::size_t>(i)].text == text) {
            return i;
        }
    }
    return -1;
}

// The result tells the callers whether the index changed, and so whether to raise the click.
bool ListControl::storeListIndex(int index, Origin origin) {
    return assign(listIndex_, index, Property::ListIndex, origin);
}

void ListControl::setListIndex(int index) {
    if (index < -1 || index >= listCount()) {
        throw invalidValue();
    }
    if (storeListIndex(index, Origin::Code)) {
        raise(onClick);
    }
}

// True means the choice was accepted, even if it was chosen already and no click was raised. An
// index of -1 takes the choice away.
bool ListControl::userSelect(int index) {
    if (!isUsable() || index < -1 || index >= listCount()) {
        return false;
    }
    if (storeListIndex(index, Origin::User)) {
        raise(onClick);
    }
    return true;
}

void ListControl::setSorted(bool value) {
    if (!assign(sorted_, value, Property::Sorted) || !value) {
        return;
    }
    // A copy, since the sort moves the texts under any reference. With "pear" (chosen, 0) and
    // "Apple", the sort puts "pear" second and findItem gives 1. Turning sorting off returns
    // earlier and leaves the order as it is.
    const std::string chosen = list(listIndex_);
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return lessIgnoringCase(a.text, b.text); });
    listChanged(listIndex_ >= 0 ? findItem(chosen) : -1);
}

// --- ListBox ----------------------------------------------------------------

ListBox::ListBox(const ControlInit& init) : ListControl(init, ControlKind::ListBox) {
    setBackColor(colors::Window);
}

std::string ListBox::text() const {
    return list(listIndex());
}

bool ListBox::storeListIndex(int index, Origin origin) {
    if (!ListControl::storeListIndex(index, origin)) {
        return false;
    }
    // With single selection the flags mirror the index, and -1 clears them all. With multiple
    // selection a choice only adds its item, and -1 leaves the flags alone.
    if (multiSelect_ == MultiSelect::None) {
        for (int i = 0; i < listCount(); ++i) {
            items_[static_cast<std::size_t>(i)].selected = i == index;
        }
    } else if (index >= 0) {
        items_[static_cast<std::size_t>(index)].selected = true;
        changed(Property::Selection, origin);
    }
    return true;
}

bool ListBox::selected(int index) const {
    checkIndex(index);
    // The index decides here, not the flag, because listChanged moves the index without updating
    // flags.
    if (multiSelect_ == MultiSelect::None) {
        return index == listIndex();
    }
    return items_[static_cast<std::size_t>(index)].selected;
}

void ListBox::setSelected(int index, bool value) {
    checkIndex(index);
    if (multiSelect_ == MultiSelect::None) {
        if (value) {
            setListIndex(index);
        } else if (listIndex() == index) {
            setListIndex(-1);
        }
        return;
    }
    // With multiple selection only the flag changes; listIndex() stays where it was. The click is
    // raised for a change from code too.
    auto& item = items_[static_cast<std::size_t>(index)];
    if (item.selected != value) {
        item.selected = value;
        changed(Property::Selection);
        raise(onClick);
    }
}

int ListBox::selCount() const {
    if (multiSelect_ == MultiSelect::None) {
        return listIndex() >= 0 ? 1 : 0;
    }
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; }));
}

bool ListBox::userSetSelected(int index, bool value) {
    if (!isUsable() || index < 0 || index >= listCount()) {
        return false;
    }
    // Single selection goes through userSelect, so index, flags and click are handled as for any
    // other choice.
    if (multiSelect_ == MultiSelect::None) {
        return userSelect(value ? index : -1);
    }
    auto& item = items_[static_cast<std::size_t>(index)];
    if (item.selected != value) {
        item.selected = value;
        changed(Property::Selection, Origin::User);
        raise(onClick);
    }
    return true;
}

// --- ComboBox ---------------------------------------------------------------

ComboBox::ComboBox(const ControlInit& init) : ListControl(init, ControlKind::ComboBox) {
    setBackColor(colors::Window);
}

bool ComboBox::storeText(EditState next, Origin origin) {
    return storeEdit(edit_, std::move(next), origin);
}

bool ComboBox::storeListIndex(int index, Origin origin) {
    // For -1, list() gives an empty text, so taking the choice away through this method also
    // empties the text. Code that must keep the text calls ListControl::storeListIndex directly.
    if (!ListControl::storeListIndex(index, origin)) {
        return false;
    }
    // The chosen item's text, selected, as after a choice from the list.
    storeText(EditState{list(index), 0, static_cast<int>(list(index).size())}, origin);
    return true;
}

void ComboBox::setText(std::string value) {
    // A drop-down list takes only the exact text of one of its items and treats it as a choice: it
    // raises the click, not onChange.
    if (style_ == ComboStyle::DropDownList) {
        const int index = findItem(value);
        if (index < 0) {
            throw basic::Error(383, "'Text' property is read-only");
        }
        setListIndex(index);
        return;
    }
    if (!storeText(textFromCode(edit_, std::move(value)), Origin::Code)) {
        return;
    }
    // Text that differs from the chosen item's lets go of the choice. The base version is called
    // because the combo box's own would wipe the text just stored.
    if (list(listIndex()) != edit_.text) {
        ListControl::storeListIndex(-1, Origin::Code);
    }
    raiseChange(onChange, Origin::Code);
}

// Moving the start drops the selection's length to 0, so set the start first and the length after
// it.
void ComboBox::setSelStart(int value) {
    storeText(EditState{edit_.text, value, 0}, Origin::Code);
}

void ComboBox::setSelLength(int value) {
    storeText(EditState{edit_.text, edit_.selStart, value}, Origin::Code);
}

bool ComboBox::userType(const std::string& keys) {
    return typeInto(keys, false);
}

bool ComboBox::userTypeOn(const std::string& keys) {
    return typeInto(keys, true);
}

// Here goesOn says whether the first key continues the word of an earlier call. Only a drop-down
// list uses it: exchange passes the caller's value for the first key and true for the later ones,
// so keys sent together form one word.
bool ComboBox::typeInto(const std::string& keys, bool goesOn) {
    const bool dropDownList = style_ == ComboStyle::DropDownList;
    const auto itemText = [this](int index) { return list(index); };
    // The flag is true only for a locked drop-down list; a locked combo box of another style still
    // needs its keys to pick items below.
    return typeKeys(keys, locked_ && dropDownList, [&](int key) {
        if (dropDownList) {
            // The letters typed one soon after another pick an item.
            const int i = typeAhead_.pick(static_cast<char>(key), std::exchange(goesOn, true),
                                          listIndex(), listCount(), itemText);
            if (i >= 0) {
                userSelect(i);
            }
            return;
        }
        if (locked_) {
            // Its text is never typed, but letters pick from its list as in
            // a closed list; the letters typed since the last choice are the
            // chosen item's text before the selection, and the item picked
            // shows with the rest selected.  Backspace takes the last letter
            // back.
            const bool chosen = listIndex() >= 0 && edit_.text == list(listIndex());
            // With "Berlin" chosen and the selection starting at 2, "Be" counts as typed. When the
            // text is not the chosen item's, nothing does, and the next letter starts a new word.
            const auto typedSoFar =
                chosen ? static_cast<std::size_t>(
                             std::clamp(edit_.selStart, 0, static_cast<int>(edit_.text.size())))
                       : 0;
            if (key == '\b') {
                if (typedSoFar > 0) {
                    // A "*" left alone was passed over, not typed.
                    const std::size_t kept =
                        typedSoFar == 2 && isStarred(edit_.text) ? 0 : typedSoFar - 1;
                    // Only the selection moves: at 3 in "Berlin", 2 letters are kept and the other
                    // 4 selected. The item stays chosen.
                    storeText(EditState{edit_.text, static_cast<int>(kept),
                                        static_cast<int>(edit_.text.size() - kept)},
                              Origin::User);
                }
                return;
            }
            // The word is read back from the text at every key, so a Backspace or a choice made in
            // between is taken into account.
            typeAhead_.setWord(edit_.text.substr(0, typedSoFar));
            const int i = typeAhead_.pick(static_cast<char>(key), typedSoFar > 0, listIndex(),
                                          listCount(), itemText);
            if (i < 0) {
                return;
            }
            if (i != listIndex()) {
                userSelect(i);
            }
            const auto& item = list(i);
            // Must follow userSelect, which selects the whole text. If the word "be" starts at 0
            // in "Berlin", shown is 2 and the last 4 letters are selected.
            const auto shown = wordStart(item, typeAhead_.word()) + typeAhead_.word().size();
            storeText(
                EditState{item, static_cast<int>(shown), static_cast<int>(item.size() - shown)},
                Origin::User);
            return;
        }
        // Works on a copy, so a key that applyTypedKey turns down changes neither the text nor the
        // choice.
        EditState next = edit_;
        if (applyTypedKey(next, key, maxLength_, lineBreak())) {
            storeUserText(std::move(next));
        }
    });
}

bool ComboBox::userSelect(int index) {
    // Must be asked before the base call, which makes the two indexes equal for a new choice as
    // well.
    const bool again = index >= 0 && index == listIndex();
    if (!ListControl::userSelect(index)) {
        return false;
    }
    // The item chosen again shows its text selected whole, from its first
    // letter, as any choice from the list does.
    if (again && style_ != ComboStyle::DropDownList) {
        storeText(EditState{list(index), 0, static_cast<int>(list(index).size())}, Origin::User);
    }
    return true;
}

void ComboBox::storeUserText(EditState next) {
    if (storeText(std::move(next), Origin::User)) {
        // Typing lets go of the choice even if the text equals an item's. The base version keeps
        // the typed text.
        ListControl::storeListIndex(-1, Origin::User);
        raiseChange(onChange, Origin::User);
    }
}

bool ComboBox::userEdit(EditState next) {
    if (!isUsable() || locked_ || style_ == ComboStyle::DropDownList) {
        return false;
    }
    storeUserText(std::move(next));
    return true;
}

void ComboBox::focusArrived(Origin origin) {
    if (style_ != ComboStyle::DropDownList) {
        // In a locked combo box this also puts the selection start at 0, so the next letter begins
        // a new word.
        storeText(EditState{edit_.text, 0, static_cast<int>(edit_.text.size())}, origin);
    }
}

bool ComboBox::userSelectText(int start, int length) {
    // Does not ask for locked_, since selecting leaves the text itself unchanged.
    if (!isShown() || style_ == ComboStyle::DropDownList) {
        return false;
    }
    storeText(EditState{edit_.text, start, length}, Origin::User);
    return true;
}

bool ComboBox::userDropDown() {
    if (!isUsable()) {
        return false;
    }
    // Raised before the list is marked open, so the handler can still fill it.
    raise(onDropDown);
    assign(droppedDown_, true, Property::DroppedDown, Origin::User);
    return true;
}

// Has no isUsable() check, so an open list can be closed even after the control stopped being
// usable.
bool ComboBox::userCloseUp() {
    assign(droppedDown_, false, Property::DroppedDown, Origin::User);
    return true;
}

}  // namespace tavora::ui
