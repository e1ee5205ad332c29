#pragma once

#include <functional>
#include <string>

#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_editing.h"
#include "platform/ui/type_ahead.h"

namespace tavora::ui {

// A data-bound drop-down list: the rows of a data control (or recordset)
// shown as a list of columns when it drops down, of which some may be
// hidden.  The chosen row is the grid's current row; its ListField is the
// text shown and its BoundColumn the value.  Rows read anew leave no choice.
// Choosing a row (from code or by the user) fires Click; a text change fires
// Change.
class DataCombo : public Grid {
  public:
    explicit DataCombo(const ControlInit& init);

    const std::string& listField() const { return listField_; }
    void setListField(std::string field) { assign(listField_, std::move(field), Property::Data); }
    const std::string& boundColumn() const { return boundColumn_; }
    void setBoundColumn(std::string field) {
        assign(boundColumn_, std::move(field), Property::Data);
    }
    ComboStyle style() const { return style_; }
    void setStyle(ComboStyle value) { assign(style_, value, Property::Style); }

    const std::string& text() const { return edit_.text; }
    // In a drop-down list the text must be the list field of a row (error
    // 383 otherwise), which is chosen.
    void setText(std::string value);
    int listIndex() const { return row(); }  // -1 for no choice
    void setListIndex(int row);              // error 9 outside the rows, -1 clears
    // The BoundColumn of the chosen row; Null without a choice.
    basic::Variant boundValue() const;
    // A field of the chosen row; Null without a choice.
    basic::Variant chosenField(std::string_view field) const;

    int visibleRows() const { return visibleRows_; }
    void setVisibleRows(int value) { assign(visibleRows_, value, Property::VisibleRows); }
    bool droppedDown() const { return droppedDown_; }
    void dropDown() { assign(droppedDown_, true, Property::DroppedDown); }
    void closeUp() { assign(droppedDown_, false, Property::DroppedDown); }

    std::function<void()> onChange;
    std::function<void()> onDropDown;

    bool userChoose(int row);  // closes the list, too
    // Typed keys; in a drop-down list, letters pick a row by the rule of
    // TypeAhead, the keys of one call typed one soon after another.
    bool userType(const std::string& keys);
    // The same, the keys typed soon after the last ones.
    bool userTypeOn(const std::string& keys);
    bool userDropDown();
    bool userCloseUp();  // the list closed without a choice

  protected:
    int rowAfterRebind() const override { return -1; }

  private:
    bool typeInto(const std::string& keys, bool goesOn);
    bool choose(int row, Origin origin);
    bool storeText(EditState next, Origin origin);
    int rowWithText(const std::string& value) const;

    std::string listField_;
    std::string boundColumn_;
    ComboStyle style_ = ComboStyle::DropDownCombo;
    EditState edit_;
    int visibleRows_ = 8;
    bool droppedDown_ = false;
    TypeAhead typeAhead_;
};

}  // namespace tavora::ui
