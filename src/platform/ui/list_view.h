#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace tavora::ui {

class ImageList;

enum class ListViewMode { Icon, SmallIcon, List, Report };

// A list of items with pictures, or a table of items with sub-items under
// column headers (Report).  Items are numbered from 0.  Choosing an item
// (from code or by the user) fires ItemClick when the choice changes.
class ListView : public Control {
  public:
    explicit ListView(const ControlInit& init);

    struct ColumnHeader {
        std::string text;
        double width = 1440;
        Alignment alignment = Alignment::Left;
    };
    struct Item {
        std::string text;
        std::string key;
        int icon = -1;  // picture number in the image lists
        std::vector<std::string> subItems;
        std::string tag;
    };

    ListViewMode view() const { return view_; }
    void setView(ListViewMode value) { assign(view_, value, Property::Style); }
    ImageList* icons() const { return icons_; }
    void setIcons(ImageList* list) { assign(icons_, list, Property::Picture); }
    ImageList* smallIcons() const { return smallIcons_; }
    void setSmallIcons(ImageList* list) { assign(smallIcons_, list, Property::Picture); }

    int addColumn(std::string text, double width = 1440, Alignment alignment = Alignment::Left);
    const std::vector<ColumnHeader>& columns() const { return columns_; }
    int addItem(std::string text, int icon = -1, std::string key = {});
    void setSubItem(int item, int subItem, std::string text);  // sub-items from 1
    void removeItem(int item);
    void clear();
    int itemCount() const { return static_cast<int>(items_.size()); }
    const Item& item(int index) const;  // error 35600 when missing

    int selectedIndex() const { return selected_; }  // -1 for none
    void setSelectedIndex(int index);

    std::function<void(int item)> onItemClick;
    std::function<void(int column)> onColumnClick;

    bool userSelect(int index);
    // Return or Space on the highlighted item: a click on it, as the mouse
    // gives one (MouseDown, then the choice).
    bool userClickItem(int index);
    bool userColumnClick(int column);

  private:
    void check(int index) const;
    bool store(int index, Origin origin);

    ListViewMode view_ = ListViewMode::Icon;
    ImageList* icons_ = nullptr;
    ImageList* smallIcons_ = nullptr;
    std::vector<ColumnHeader> columns_;
    std::vector<Item> items_;
    int selected_ = -1;
};

}  // namespace tavora::ui
