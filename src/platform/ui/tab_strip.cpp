/*
 * Keeps the tabs and the number of the selected one, -1 while there are none. Choices from code
 * and from the user meet in store, which raises Click when the selection changes. Adding, removing
 * and clearing tabs assign the selection directly, so it can move without a Click. A missing index
 * throws when it comes from code, but makes userSelect return false.
 */
#include "platform/ui/tab_strip.h"

#include "platform/basic/error.h"

namespace tavora::ui {

void TabStrip::check(int index) const {
    if (index < 0 || index >= tabCount()) {
        throw basic::Error(35600, "Index out of bounds");
    }
}

int TabStrip::addTab(std::string caption, std::string key, std::string toolTipText) {
    tabs_.push_back(Tab{std::move(caption), std::move(key), std::move(toolTipText), -1});
    changed(Property::List);
    // The first tab becomes the selected one.
    if (selected_ < 0) {
        assign(selected_, 0, Property::Value);
    }
    return tabCount() - 1;
}

void TabStrip::removeTab(int index) {
    check(index);
    tabs_.erase(tabs_.begin() + index);
    changed(Property::List);
    // Removing the last of three tabs while it is selected moves the selection from 2 to 1;
    // removing the only tab gives -1.
    if (selected_ >= tabCount()) {
        assign(selected_, tabCount() - 1, Property::Value);
    }
}

void TabStrip::clear() {
    tabs_.clear();
    changed(Property::List);
    assign(selected_, -1, Property::Value);
}

const TabStrip::Tab& TabStrip::tab(int index) const {
    check(index);
    return tabs_[static_cast<std::size_t>(index)];
}

void TabStrip::setTabCaption(int index, std::string caption) {
    check(index);
    tabs_[static_cast<std::size_t>(index)].caption = std::move(caption);
    changed(Property::List);
}

bool TabStrip::store(int index, Origin origin) {
    if (!assign(selected_, index, Property::Value, origin)) {
        return false;
    }
    raise(onClick);
    return true;
}

void TabStrip::setSelectedIndex(int index) {
    check(index);
    store(index, Origin::Code);
}

bool TabStrip::userSelect(int index) {
    if (!isUsable() || index < 0 || index >= tabCount()) {
        return false;
    }
    store(index, Origin::User);
    return true;
}

}  // namespace tavora::ui
