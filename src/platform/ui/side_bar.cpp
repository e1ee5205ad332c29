/*
 * Keeps groups of items, numbered from 0, and remembers which group is open. Calls from code throw
 * error 35600 for a group or item that doesn't exist, while the user's calls return false instead.
 * Between calls, currentGroup_ is -1 while there are no groups and a valid index otherwise.
 */
#include "platform/ui/side_bar.h"

#include "platform/basic/error.h"

namespace tavora::ui {

void SideBar::checkGroup(int group) const {
    if (group < 0 || group >= static_cast<int>(groups_.size())) {
        throw basic::Error(35600, "Index out of bounds");
    }
}

int SideBar::addGroup(std::string caption) {
    groups_.push_back(Group{std::move(caption), {}});
    changed(Property::Groups);
    // The first group opens by itself; later ones leave the open group alone.
    if (currentGroup_ < 0) {
        assign(currentGroup_, 0, Property::Value);
    }
    return static_cast<int>(groups_.size()) - 1;
}

int SideBar::addItem(int group, std::string caption, int image) {
    checkGroup(group);
    // A reference, since a copy would lose the new item.
    auto& items = groups_[static_cast<std::size_t>(group)].items;
    items.push_back(Item{std::move(caption), image});
    changed(Property::Groups);
    return static_cast<int>(items.size()) - 1;
}

void SideBar::setItemEnabled(int group, int item, bool enabled) {
    checkGroup(group);
    auto& items = groups_[static_cast<std::size_t>(group)].items;
    if (item < 0 || item >= static_cast<int>(items.size())) {
        throw basic::Error(35600, "Index out of bounds");
    }
    // Setting the state an item already has reports no change.
    if (items[static_cast<std::size_t>(item)].enabled != enabled) {
        items[static_cast<std::size_t>(item)].enabled = enabled;
        changed(Property::Groups);
    }
}

void SideBar::clear() {
    groups_.clear();
    changed(Property::Groups);
    // Assigned directly, as setCurrentGroup would throw for -1.
    assign(currentGroup_, -1, Property::Value);
}

void SideBar::setCurrentGroup(int group) {
    checkGroup(group);
    assign(currentGroup_, group, Property::Value);
}

bool SideBar::userItemClick(int group, int item) {
    if (!isUsable() || group < 0 || group >= static_cast<int>(groups_.size())) {
        return false;
    }
    // The group was checked just above, which this lookup needs, as operator[] doesn't check.
    const auto& items = groups_[static_cast<std::size_t>(group)].items;
    if (item < 0 || item >= static_cast<int>(items.size()) ||
        !items[static_cast<std::size_t>(item)].enabled) {
        return false;
    }
    raise(onItemClick, group, item);
    return true;
}

bool SideBar::userOpenGroup(int group) {
    if (!isUsable() || group < 0 || group >= static_cast<int>(groups_.size())) {
        return false;
    }
    // Marked as the user's doing, unlike the same change made by setCurrentGroup.
    assign(currentGroup_, group, Property::Value, Origin::User);
    return true;
}

}  // namespace tavora::ui
