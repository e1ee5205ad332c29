#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/text_box.h"

namespace tavora::ui::sample {

// A small window that shows what the model offers, for the renderer and for
// tests: names typed into a box (digits refused) are greeted in a message box
// and collected in a list; a check box shows the list in capitals; a right
// click on the list pops up a hidden menu that removes the chosen name.
class frmSample : public Form {
  public:
    frmSample();

    MenuItem& mnuFile = addMenu("mnuFile", "&File");
    MenuItem& mnuClear = mnuFile.add("mnuClear", "&Clear List");
    MenuItem& mnuFileSep = mnuFile.addSeparator("mnuFileSep");
    MenuItem& mnuExit = mnuFile.add("mnuExit", "E&xit");
    MenuItem& mnuList = addMenu("mnuList", "List");
    MenuItem& mnuRemove = mnuList.add("mnuRemove", "&Remove Name");

    Label& lblName = add<Label>("lblName");
    TextBox& txtName = add<TextBox>("txtName");
    CommandButton& cmdGreet = add<CommandButton>("cmdGreet");
    CommandButton& cmdAdd = add<CommandButton>("cmdAdd");
    Frame& fraNames = add<Frame>("fraNames");
    ListBox& lstNames = add<ListBox>("lstNames", &fraNames);
    CheckBox& chkCapitals = add<CheckBox>("chkCapitals", &fraNames);
    Label& lblCount = add<Label>("lblCount");
    CommandButton& cmdClose = add<CommandButton>("cmdClose");

  private:
    void txtName_KeyPress(int& keyAscii);
    void txtName_Change();
    void cmdGreet_Click();
    void cmdAdd_Click();
    void chkCapitals_Click();
    void lstNames_MouseDown(const MouseEventArgs& args);
    void mnuRemove_Click();
    void mnuClear_Click();
    void showNames();

    std::vector<std::string> names_;
};

}  // namespace tavora::ui::sample
