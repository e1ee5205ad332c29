/*
 * Declares the menu window from which a user picks a letter group of one glycemic list. The base
 * class holds all controls and behaviour for a list given at construction, and the template fixes
 * that list at compile time so that each menu is a type of its own.
 */
#pragma once

#include "glycemic/gi_group_table.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace tavora::glycemic {

// A group menu: the four letter groups of one list; each opens its group
// form modally over the menu.
class GIGroupMenu : public ui::Form {
  public:
    explicit GIGroupMenu(GIList list);

    GIList list() const { return list_; }

    // The panel must stay declared before cmdMoreInfo and cmdCancel: members are initialised in
    // declaration order, and those two pass its address as their parent.
    ui::PictureBox& picSidePanel = add<ui::PictureBox>("picSidePanel");
    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::CommandButton& cmdA_F = add<ui::CommandButton>("cmdA_F");
    ui::CommandButton& cmdG_M = add<ui::CommandButton>("cmdG_M");
    ui::CommandButton& cmdN_T = add<ui::CommandButton>("cmdN_T");
    ui::CommandButton& cmdU_Z = add<ui::CommandButton>("cmdU_Z");
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &picSidePanel);
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", &picSidePanel);

    void Form_Load();
    void Form_Activate();
    void letterGroupClick(LetterGroup group);
    void cmdMoreInfo_Click();
    void cmdCancel_Click();

  private:
    GIList list_;
};

// Default construction and a distinct type per list let the screen table ask for a menu by type
// alone.
template <GIList List>
class GIGroupMenuOf final : public GIGroupMenu {
  public:
    GIGroupMenuOf() : GIGroupMenu(List) {}
};

using frmAcceptableGI = GIGroupMenuOf<GIList::Acceptable>;
using frmUnacceptableGI = GIGroupMenuOf<GIList::Unacceptable>;

}  // namespace tavora::glycemic
