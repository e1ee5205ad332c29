#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/types.h"

namespace tavora::ui {

class Form;

// An item of a form's menu tree.  A caption of "-" makes a separator; "&"
// marks the access key and "&&" stands for "&".  Items of a menu array share
// a name and differ by index.
class MenuItem {
  public:
    MenuItem(Form& form, MenuItem* parent, std::string name, std::string caption, int index);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    Form& form() const { return *form_; }
    MenuItem* parent() const { return parent_; }
    const std::string& name() const { return name_; }
    int index() const { return index_; }

    // Adds a child item at the end.
    MenuItem& add(std::string name, std::string caption, int index = -1);
    MenuItem& addSeparator(std::string name, int index = -1) {
        return add(std::move(name), "-", index);
    }
    // Removes a child item (an element of a menu array loaded at run time).
    void remove(MenuItem& child);
    std::vector<MenuItem*> items() const;
    bool hasItems() const { return !items_.empty(); }
    // This item or one below it, by name and index; nullptr when missing.
    MenuItem* find(std::string_view name, int index = -1);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string value);
    bool isSeparator() const { return caption_ == "-"; }
    bool checked() const { return checked_; }
    void setChecked(bool value);
    bool enabled() const { return enabled_; }
    // Enabling an item whose canWork says no leaves it disabled.
    void setEnabled(bool value);
    bool visible() const { return visible_; }
    void setVisible(bool value);
    // Shortcut key text shown beside the caption ("Ctrl+P"); empty for none.
    const std::string& shortcut() const { return shortcut_; }
    void setShortcut(std::string value);

    std::function<void()> onClick;
    // Whether the command can work in this build (what it opens or calls is
    // there); none: always.
    std::function<bool()> canWork;

    // The user chose this item: Click runs when the item and its parents are
    // enabled; false otherwise.
    bool userClick();

  private:
    template <class V>
    void assign(V& field, V value, Property property);

    Form* form_;
    MenuItem* parent_;
    std::string name_;
    int index_;
    std::string caption_;
    std::string shortcut_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    std::vector<std::unique_ptr<MenuItem>> items_;
    std::vector<std::unique_ptr<MenuItem>> removed_;
};

}  // namespace tavora::ui
