#pragma once

#include <string_view>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/rich_text_box.h"

namespace tavora::glycemic {

// The list viewer: the food list of the category in gGICategory, from the
// list in gGIListMode, and a switch to the category's other list.  Loaded
// afresh for each category and shown modally.
class frmGIFoods : public ui::Form {
  public:
    frmGIFoods();

    ui::CommandButton& cmdOppositeGIFoods = add<ui::CommandButton>("cmdOppositeGIFoods");
    ui::CommandButton& Command1 = add<ui::CommandButton>("Command1");
    ui::RichTextBox& rtbGIFood = add<ui::RichTextBox>("rtbGIFood");

    void Form_Load();
    void cmdOppositeGIFoods_Click();
    void Command1_Click();

  private:
    // Shows the document; a missing or unreadable one is reported by name
    // and the box keeps what it showed.
    void showDocument(std::string_view fileName);
};

}  // namespace tavora::glycemic
