/*
 * Keeps a list view's items, column headers and single choice, and announces changes through
 * Control's changed and assign. Choices made from code and by the user meet in store, which fires
 * ItemClick only when the index differs. A bad index from code throws error 35600, while the user
 * entry points return false for it. Removing or clearing items adjusts the choice without firing
 * ItemClick.
 */
#include "platform/ui/list_view.h"

#include "platform/basic/error.h"

namespace tavora::ui {

ListView::ListView(const ControlInit& init) : Control(init, ControlKind::ListView) {
    setBackColor(colors::Window);
}

void ListView::check(int index) const {
    if (index < 0 || index >= itemCount()) {
        throw basic::Error(35600, "Index out of bounds");
    }
}

int ListView::addColumn(std::string text, double width, Alignment alignment) {
    columns_.push_back(ColumnHeader{std::move(text), width, alignment});
    changed(Property::Columns);
    return static_cast<int>(columns_.size()) - 1;
}

int ListView::addItem(std::string text, int icon, std::string key) {
    items_.push_back(Item{std::move(text), std::move(key), icon, {}, {}});
    changed(Property::List);
    return itemCount() - 1;
}

void ListView::setSubItem(int item, int subItem, std::string text) {
    check(item);
    if (subItem < 1) {
        throw basic::Error(35600, "Index out of bounds");
    }
    auto& subItems = items_[static_cast<std::size_t>(item)].subItems;
    // Storage grows on demand: setting sub-item 3 on an item that has none makes three slots,
    // leaving 1 and 2 empty, and writes slot 2. The number is not compared with the column count.
    if (static_cast<int>(subItems.size()) < subItem) {
        subItems.resize(static_cast<std::size_t>(subItem));
    }
    subItems[static_cast<std::size_t>(subItem - 1)] = std::move(text);
    changed(Property::List);
}

void ListView::removeItem(int item) {
    check(item);
    items_.erase(items_.begin() + item);
    changed(Property::List);
    // The choice follows its item: with 5 chosen, removing 2 makes it 4, removing 5 makes it -1,
    // and removing 7 leaves it alone.
    if (selected_ == item) {
        assign(selected_, -1, Property::ListIndex);
    } else if (selected_ > item) {
        assign(selected_, selected_ - 1, Property::ListIndex);
    }
}

void ListView::clear() {
    items_.clear();
    changed(Property::List);
    assign(selected_, -1, Property::ListIndex);
}

const ListView::Item& ListView::item(int index) const {
    check(index);
    return items_[static_cast<std::size_t>(index)];
}

bool ListView::store(int index, Origin origin) {
    if (!assign(selected_, index, Property::ListIndex, origin)) {
        return false;
    }
    // Clearing the choice with -1 is a change too, but there is no item to pass to ItemClick.
    if (index >= 0) {
        raise(onItemClick, index);
    }
    return true;
}

void ListView::setSelectedIndex(int index) {
    if (index != -1) {
        check(index);
    }
    store(index, Origin::Code);
}

bool ListView::userSelect(int index) {
    if (!isUsable() || index < 0 || index >= itemCount()) {
        return false;
    }
    // The result of store is ignored, so choosing the item already chosen returns true although no
    // ItemClick fires.
    store(index, Origin::User);
    return true;
}

bool ListView::userClickItem(int index) {
    if (!isUsable() || index < 0 || index >= itemCount()) {
        return false;
    }
    MouseEventArgs args;
    args.button = mouse::Left;
    userMouseDown(args);
    // MouseDown comes first and its handler may alter the list or the control, so userSelect tests
    // the state and index again.
    return userSelect(index);
}

bool ListView::userColumnClick(int column) {
    if (!isUsable() || column < 0 || column >= static_cast<int>(columns_.size())) {
        return false;
    }
    raise(onColumnClick, column);
    return true;
}

}  // namespace tavora::ui
