#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace tavora::ui {

// A row of tabs, or several rows of tabsPerRow tabs each sharing the strip's
// height; choosing one (from code or by the user) fires Click when the
// choice changes.  Tabs are numbered from 0.
class TabStrip : public Control {
  public:
    explicit TabStrip(const ControlInit& init) : Control(init, ControlKind::TabStrip) {}

    struct Tab {
        std::string caption;
        std::string key;
        std::string toolTipText;
        int image = -1;  // picture number in an image list
    };
    int addTab(std::string caption, std::string key = {}, std::string toolTipText = {});
    void removeTab(int index);
    void clear();
    int tabCount() const { return static_cast<int>(tabs_.size()); }
    const Tab& tab(int index) const;  // error 35600 when missing
    void setTabCaption(int index, std::string caption);
    // Tabs in each row; 0 (the default) keeps them all in one row.
    int tabsPerRow() const { return tabsPerRow_; }
    void setTabsPerRow(int count) { assign(tabsPerRow_, count, Property::Style); }

    int selectedIndex() const { return selected_; }  // -1 without tabs
    void setSelectedIndex(int index);                // error 35600 when missing

    bool userSelect(int index);

  private:
    bool store(int index, Origin origin);
    void check(int index) const;

    std::vector<Tab> tabs_;
    int selected_ = -1;
    int tabsPerRow_ = 0;
};

}  // namespace tavora::ui
