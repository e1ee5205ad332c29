/*
 * Joins a grid's current row to an edit field. Choosing a row from code, by a user's pick or by
 * type-ahead goes through choose, which moves the row, shows its list field and raises Click;
 * typed text in the other styles clears the row instead. Text is stored by storeText, which raises
 * Change only when it differs, so a choice that alters the text fires Change before Click.
 */
#include "platform/ui/data_combo.h"

#include <utility>

#include "platform/basic/error.h"

namespace tavora::ui {

DataCombo::DataCombo(const ControlInit& init) : Grid(init, ControlKind::DataCombo) {}

bool DataCombo::storeText(EditState next, Origin origin) {
    if (!storeEdit(edit_, std::move(next), origin)) {
        return false;
    }
    raiseChange(onChange, origin);
    return true;
}

bool DataCombo::choose(int row, Origin origin) {
    // A grid with no current column gets column 0 if it has any: with col() at -1 and three
    // columns, choosing row 4 calls moveTo(4, 0). If moveTo returns false, text and events are
    // left alone.
    if (!moveTo(row, col() < 0 && columnCount() > 0 ? 0 : col(), origin)) {
        return false;
    }
    // Row -1 or an unset list field shows as empty text, so clearing the choice also empties the
    // edit field.
    const basic::Variant shown =
        row >= 0 && !listField_.empty() ? rowField(row, listField_) : basic::Variant(std::string());
    std::string text = shown.toTextOrEmpty();
    const int length = static_cast<int>(text.size());
    storeText(EditState{std::move(text), 0, length}, origin);  // chosen text selected
    raise(onClick);
    return true;
}

int DataCombo::rowWithText(const std::string& value) const {
    // Rows with equal text are not told apart: the first one wins.
    for (int r = 0; r < rowCount(); ++r) {
        if (rowField(r, listField_).toTextOrEmpty() == value) {
            return r;
        }
    }
    return -1;
}

void DataCombo::setText(std::string value) {
    if (style_ == ComboStyle::DropDownList) {
        const int row = rowWithText(value);
        if (row < 0) {
            throw basic::Error(383, "'Text' property is read-only");
        }
        choose(row, Origin::Code);
        return;
    }
    storeText(textFromCode(edit_, std::move(value)), Origin::Code);
}

void DataCombo::setListIndex(int row) {
    if (row != -1 && (row < 0 || row >= rowCount())) {
        throw basic::Error(9, "Subscript out of range");
    }
    choose(row, Origin::Code);
}

basic::Variant DataCombo::boundValue() const {
    return chosenField(boundColumn_);
}

basic::Variant DataCombo::chosenField(std::string_view field) const {
    if (row() < 0) {
        return basic::Variant::null();
    }
    return rowField(row(), field);
}

bool DataCombo::userChoose(int row) {
    if (!isUsable() || row < 0 || row >= rowCount()) {
        return false;
    }
    // Click runs before the list is marked closed, so its handler still finds droppedDown() true.
    choose(row, Origin::User);
    assign(droppedDown_, false, Property::DroppedDown, Origin::User);
    return true;
}

bool DataCombo::userType(const std::string& keys) {
    return typeInto(keys, false);
}

bool DataCombo::userTypeOn(const std::string& keys) {
    return typeInto(keys, true);
}

bool DataCombo::typeInto(const std::string& keys, bool goesOn) {
    return typeKeys(keys, false, [&](int key) {
        if (style_ == ComboStyle::DropDownList) {
            // A drop-down list takes no typed text: the letters typed one
            // soon after another pick a row by its ListField.
            const int row = typeAhead_.pick(
                static_cast<char>(key), std::exchange(goesOn, true), listIndex(), rowCount(),
                [this](int r) {
                    return listField_.empty() ? std::string()
                                              : rowField(r, listField_).toTextOrEmpty();
                });
            // Landing on the row already chosen is skipped, so it raises no second Click.
            if (row >= 0 && row != listIndex()) {
                choose(row, Origin::User);
            }
            return;
        }
        // The key is tried on a copy; one that leaves the text unchanged keeps the chosen row.
        EditState next = edit_;
        if (applyTypedKey(next, key, 0, {}) && next.text != edit_.text) {
            // The row is cleared before the text is stored, so a Change handler does not find the
            // old choice beside the new text.
            moveTo(-1, col(), Origin::User);  // typed text chooses no row
            storeText(std::move(next), Origin::User);
        }
    });
}

bool DataCombo::userDropDown() {
    if (!isUsable()) {
        return false;
    }
    // Raised before the flag is set, so a handler can prepare the rows before observers hear that
    // the list is open.
    raise(onDropDown);
    assign(droppedDown_, true, Property::DroppedDown, Origin::User);
    return true;
}

bool DataCombo::userCloseUp() {
    assign(droppedDown_, false, Property::DroppedDown, Origin::User);
    return true;
}

}  // namespace tavora::ui
