/*
 * Holds a form's menu as a tree in which each item owns its children. Setters go through assign,
 * which ignores a value equal to the present one. Observers hear of additions, removals and
 * changes only while the form is loaded, so a menu built before that is built silently. A user's
 * click is tested against the item and its parents before the handler runs.
 */
#include "platform/ui/menu.h"

#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/observer.h"

namespace tavora::ui {

MenuItem::MenuItem(Form& form, MenuItem* parent, std::string name, std::string caption, int index)
    : form_(&form),
      parent_(parent),
      name_(std::move(name)),
      index_(index),
      caption_(std::move(caption)) {}

template <class V>
void MenuItem::assign(V& field, V value, Property property) {
    if (field == value) {
        return;
    }
    field = std::move(value);
    if (form_->isLoaded()) {
        notify::menuChanged(*this, property);
    }
}

MenuItem& MenuItem::add(std::string name, std::string caption, int index) {
    items_.push_back(
        std::make_unique<MenuItem>(*form_, this, std::move(name), std::move(caption), index));
    // The reference stays valid when items_ grows, because the vector moves the unique_ptrs and
    // not the items they own.
    MenuItem& item = *items_.back();
    if (form_->isLoaded()) {
        notify::menuAdded(item);
    }
    return item;
}

void MenuItem::remove(MenuItem& child) {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [&](const auto& item) { return item.get() == &child; });
    if (found == items_.end()) {
        return;
    }
    // Observers are told while the child is still in items_, so they can still find it under its
    // parent.
    if (form_->isLoaded()) {
        notify::menuRemoved(child);
    }
    // The child is parked, not destroyed, so references to it stay valid, even when its own Click
    // handler removes it. It lives as long as this parent.
    removed_.push_back(std::move(*found));
    items_.erase(found);
}

std::vector<MenuItem*> MenuItem::items() const {
    std::vector<MenuItem*> list;
    for (const auto& item : items_) {
        list.push_back(item.get());
    }
    return list;
}

MenuItem* MenuItem::find(std::string_view name, int index) {
    // The search is depth first, and the first match wins. The default index -1 matches only items
    // created with -1, so an array element needs its own index.
    if (name_ == name && index_ == index) {
        return this;
    }
    for (const auto& item : items_) {
        if (MenuItem* found = item->find(name, index)) {
            return found;
        }
    }
    return nullptr;
}

void MenuItem::setCaption(std::string value) {
    assign(caption_, std::move(value), Property::Caption);
}
void MenuItem::setChecked(bool value) {
    assign(checked_, value, Property::Checked);
}
void MenuItem::setEnabled(bool value) {
    // canWork is asked only when enabling. If it says no, setEnabled(true) even disables an item
    // that was enabled.
    assign(enabled_, value && (!canWork || canWork()), Property::Enabled);
}
void MenuItem::setVisible(bool value) {
    assign(visible_, value, Property::Visible);
}
void MenuItem::setShortcut(std::string value) {
    assign(shortcut_, std::move(value), Property::Shortcut);
}

bool MenuItem::userClick() {
    for (const MenuItem* item = this; item != nullptr; item = item->parent_) {
        if (!item->enabled_) {
            return false;
        }
    }
    if (isSeparator()) {
        return false;
    }
    if (onClick) {
        // Running a copy keeps the function alive if the handler replaces or clears onClick.
        auto handler = onClick;
        handler();
    }
    return true;
}

}  // namespace tavora::ui
