#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/text_box.h"

namespace tavora::intake {

// "Shopping List": the profile's free-text shopping list, one ShoppingList
// row per entry; every change is stored at once.  Each entry of the list box
// carries the rowid of its row, so deleting an entry deletes exactly its row
// and list and table keep agreeing.  Cancel only hides the dialog.
class frmShoppingList : public ui::Form {
  public:
    frmShoppingList();

    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void lbxShoppingList_Click();
    void cmdSaveItem_Click();
    void cmdDeleteItem_Click();
    void cmdClearList_Click();
    void cmdSaveList_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    // Prints the list on its own framed page(s); a printer failure is told
    // once and the document cancelled.
    void cmdPrintList_Click();
    // The same printing with failures left to the caller (the main window's
    // print command runs it inside its own failure handling).
    void printList();

    ui::TextBox& txtEditItem = add<ui::TextBox>("txtEditItem");
    ui::ListBox& lbxShoppingList = add<ui::ListBox>("lbxShoppingList");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& cmdSaveList = add<ui::CommandButton>("cmdSaveList", &Picture1);
    ui::CommandButton& cmdSaveItem = add<ui::CommandButton>("cmdSaveItem", &Picture1);
    ui::CommandButton& cmdDeleteItem = add<ui::CommandButton>("cmdDeleteItem", &Picture1);
    ui::CommandButton& cmdClearList = add<ui::CommandButton>("cmdClearList", &Picture1);
    ui::CommandButton& cmdPrintList = add<ui::CommandButton>("cmdPrintList", &Picture1);
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", &Picture1);
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", &Picture1);
};

}  // namespace tavora::intake
