#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/text_editing.h"
#include "platform/ui/type_ahead.h"

namespace tavora::ui {

// The items of a list or combo box with their ItemData, and ListIndex.
// Setting ListIndex fires Click when it changes; positions outside the list
// raise error 381, -1 clears the choice.
class ListControl : public Control {
  public:
    // Adds an item at `index` (-1: at the end, or in order when Sorted);
    // NewIndex tells where it went.
    void addItem(std::string text, int index = -1);
    void removeItem(int index);
    void clear();
    int listCount() const { return static_cast<int>(items_.size()); }
    const std::string& list(int index) const;
    void setList(int index, std::string text);
    std::int64_t itemData(int index) const;
    void setItemData(int index, std::int64_t value);
    int newIndex() const { return newIndex_; }
    // Position of the first item with exactly this text, or -1.
    int findItem(const std::string& text) const;

    int listIndex() const { return listIndex_; }
    virtual void setListIndex(int index);
    bool sorted() const { return sorted_; }
    void setSorted(bool value);  // sorts the present items, too
    int topIndex() const { return topIndex_; }
    void setTopIndex(int value) { assign(topIndex_, value, Property::TopIndex); }

    // The user chose the item at `index` (Click follows).
    virtual bool userSelect(int index);

  protected:
    ListControl(const ControlInit& init, ControlKind kind) : Control(init, kind) {}

    // Stores a new ListIndex without its Click; false when unchanged.
    virtual bool storeListIndex(int index, Origin origin);
    void checkIndex(int index) const;
    void listChanged(int newListIndex);

    struct Item {
        std::string text;
        std::int64_t data = 0;
        bool selected = false;  // list boxes with several choices
    };
    std::vector<Item> items_;

  private:
    int listIndex_ = -1;
    int newIndex_ = -1;
    int topIndex_ = 0;
    bool sorted_ = false;
};

enum class MultiSelect { None, Simple, Extended };

class ListBox : public ListControl {
  public:
    explicit ListBox(const ControlInit& init);

    // The text of the chosen item, "" without one.
    std::string text() const;
    MultiSelect multiSelect() const { return multiSelect_; }
    void setMultiSelect(MultiSelect value) { assign(multiSelect_, value, Property::Style); }
    // Whether an item is chosen (in a list with several choices, any of
    // them); setting it fires Click when it changes.
    bool selected(int index) const;
    void setSelected(int index, bool value);
    int selCount() const;

    bool userSetSelected(int index, bool value);

  protected:
    bool storeListIndex(int index, Origin origin) override;

  private:
    MultiSelect multiSelect_ = MultiSelect::None;
};

enum class ComboStyle { DropDownCombo, SimpleCombo, DropDownList };

// A combo box.  Setting ListIndex puts the item's text in Text and fires
// Click (no Change).  Setting Text fires Change in the editable styles; in a
// drop-down list Text may only name an item (error 383 otherwise) and
// choosing it fires Click.  An editable combo box that gets the focus selects
// its whole text.
class ComboBox : public ListControl, public EditField {
  public:
    explicit ComboBox(const ControlInit& init);

    ComboStyle style() const { return style_; }
    void setStyle(ComboStyle value) { assign(style_, value, Property::Style); }
    const std::string& text() const { return edit_.text; }
    void setText(std::string value);
    int selStart() const { return edit_.selStart; }
    int selLength() const { return edit_.selLength; }
    void setSelStart(int value);
    void setSelLength(int value);
    int visibleRows() const { return visibleRows_; }  // rows of the dropped-down list
    void setVisibleRows(int value) { assign(visibleRows_, value, Property::VisibleRows); }
    int maxLength() const { return maxLength_; }
    void setMaxLength(int value) { assign(maxLength_, value, Property::MaxLength); }
    bool locked() const { return locked_; }
    void setLocked(bool value) { assign(locked_, value, Property::Locked); }

    // Opens or closes the list from code; a renderer shows it.
    bool droppedDown() const { return droppedDown_; }
    void dropDown() { assign(droppedDown_, true, Property::DroppedDown); }
    void closeUp() { assign(droppedDown_, false, Property::DroppedDown); }

    std::function<void()> onChange;
    std::function<void()> onDropDown;

    // The user chose an item from the list: its text, selected whole, even
    // when it was chosen already.
    bool userSelect(int index) override;
    // The user typed into the edit part (KeyPress, then the edit, then
    // Change).  In a drop-down list, and in a locked combo box, letters pick
    // an item by the rule of TypeAhead; in a drop-down list the keys of one
    // call are typed one soon after another, and begin a word of their own.
    bool userType(const std::string& keys) override;
    // The same, the keys typed soon after the last ones: in a drop-down list
    // they go on with the word those began.
    bool userTypeOn(const std::string& keys);
    // EditField: the edit part of the editable styles.
    const EditState& editState() const override { return edit_; }
    std::string_view lineBreak() const override { return {}; }
    bool userEdit(EditState next) override;
    bool userSelectText(int start, int length) override;
    // The user opened (DropDown fires) or closed the list.
    bool userDropDown();
    bool userCloseUp();

  protected:
    bool storeListIndex(int index, Origin origin) override;
    // The edit part's whole text is selected, so that typing replaces it.
    void focusArrived(Origin origin) override;

  private:
    bool typeInto(const std::string& keys, bool goesOn);
    bool storeText(EditState next, Origin origin);
    // A new text typed or edited by the user: no item is chosen, Change fires.
    void storeUserText(EditState next);

    ComboStyle style_ = ComboStyle::DropDownCombo;
    EditState edit_;
    int visibleRows_ = 8;
    int maxLength_ = 0;
    bool locked_ = false;
    bool droppedDown_ = false;
    TypeAhead typeAhead_;
};

}  // namespace tavora::ui
