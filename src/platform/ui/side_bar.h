#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace tavora::ui {

class ImageList;

// A bar of groups, each a list of items with a caption and a picture number
// of the bar's image list.  Clicking an item fires ItemClick with the group
// and item numbers (from 0).
class SideBar : public Control {
  public:
    explicit SideBar(const ControlInit& init) : Control(init, ControlKind::SideBar) {}

    struct Item {
        std::string caption;
        int image = -1;
        bool enabled = true;  // a disabled item is greyed and ignores clicks
    };
    struct Group {
        std::string caption;
        std::vector<Item> items;
    };

    ImageList* imageList() const { return imageList_; }
    void setImageList(ImageList* list) { assign(imageList_, list, Property::Picture); }

    int addGroup(std::string caption);
    int addItem(int group, std::string caption, int image);  // error 35600 without the group
    void setItemEnabled(int group, int item, bool enabled);  // error 35600 without the item
    void clear();
    const std::vector<Group>& groups() const { return groups_; }
    int currentGroup() const { return currentGroup_; }
    void setCurrentGroup(int group);

    std::function<void(int group, int item)> onItemClick;

    bool userItemClick(int group, int item);
    bool userOpenGroup(int group);

  private:
    void checkGroup(int group) const;

    ImageList* imageList_ = nullptr;
    std::vector<Group> groups_;
    int currentGroup_ = -1;
};

}  // namespace tavora::ui
