#pragma once

#include <span>
#include <string_view>

namespace tavora::ui {
class Form;
}

namespace tavora::mainwindow {

// One item of the main window's menu tree, in menu order; parent "" is the
// menu bar.  Captions are stored with their access keys ("&&" shows "&").
struct MenuRow {
    std::string_view parent;
    std::string_view name;
    int index;  // element of a menu array, -1 for none
    std::string_view caption;
};

std::span<const MenuRow> menuTree();

// Adds the whole tree to the form and gives it its design state: every item
// enabled and shown except the few the design disables or hides, and the
// design's check marks.
void buildMenuTree(ui::Form& form);

}  // namespace tavora::mainwindow
