/*
 * Builds a dialog around one list of names and keeps the controls in step with it. The constructor
 * places the controls and ties their events to the handlers. names_ holds the names as typed, and
 * the handlers that alter it then call showNames, which fills the list box and the count afresh.
 * List rows and names_ therefore share their order, and mnuRemove_Click relies on that.
 */
#include "platform/ui/sample/sample_form.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/host.h"

namespace tavora::ui::sample {

namespace {

std::string capitals(std::string text) {
    // std::toupper needs a value in unsigned char's range, hence the lambda's parameter type; it
    // works byte by byte.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

frmSample::frmSample() : Form("frmSample", FormKind::Dialog) {
    setCaption("Tavora Sample");
    move(0, 0, 5400, 4500);
    // Hidden so that it stays out of the menu bar; a right click on the list pops it up.
    mnuList.setVisible(false);

    lblName.setCaption("&Name:");
    lblName.move(240, 240, 900, 255);
    txtName.move(1200, 200, 2580, 315);
    txtName.setMaxLength(20);
    txtName.setToolTipText("Type a name (letters only).");
    txtName.setTabIndex(0);
    cmdGreet.setCaption("&Greet");
    cmdGreet.move(3960, 180, 1200, 375);
    cmdGreet.setDefault(true);
    // The box starts empty, so both buttons wait for txtName_Change to see some text.
    cmdGreet.setEnabled(false);
    cmdGreet.setTabIndex(1);
    cmdAdd.setCaption("&Add");
    cmdAdd.move(3960, 660, 1200, 375);
    cmdAdd.setEnabled(false);
    cmdAdd.setTabIndex(2);

    fraNames.setCaption("Names");
    fraNames.move(240, 1140, 3540, 2400);
    lstNames.move(120, 300, 3300, 1560);
    lstNames.setTabIndex(3);
    chkCapitals.setCaption("Show in &capitals");
    chkCapitals.move(120, 1980, 3300, 255);
    chkCapitals.setTabIndex(4);
    lblCount.move(240, 3660, 3540, 255);
    cmdClose.setCaption("Close");
    cmdClose.move(3960, 3540, 1200, 375);
    cmdClose.setCancel(true);
    cmdClose.setTabIndex(5);

    txtName.onKeyPress = [this](int& keyAscii) { txtName_KeyPress(keyAscii); };
    txtName.onChange = [this] { txtName_Change(); };
    cmdGreet.onClick = [this] { cmdGreet_Click(); };
    cmdAdd.onClick = [this] { cmdAdd_Click(); };
    chkCapitals.onClick = [this] { chkCapitals_Click(); };
    lstNames.onMouseDown = [this](const MouseEventArgs& args) { lstNames_MouseDown(args); };
    mnuRemove.onClick = [this] { mnuRemove_Click(); };
    mnuClear.onClick = [this] { mnuClear_Click(); };
    mnuExit.onClick = [this] { unload(); };
    cmdClose.onClick = [this] { unload(); };
    // Gives the count label its first text, "0 names".
    onLoad = [this] { showNames(); };
}

void frmSample::txtName_KeyPress(int& keyAscii) {
    if (std::isdigit(keyAscii)) {
        // Writing 0 back through the reference drops the key, so the digit doesn't reach the text.
        keyAscii = 0;
    }
}

void frmSample::txtName_Change() {
    const bool typed = !txtName.text().empty();
    cmdGreet.setEnabled(typed);
    cmdAdd.setEnabled(typed);
}

void frmSample::cmdGreet_Click() {
    msgBox("Hello, " + txtName.text() + "!", Buttons::OK, Icon::Information);
}

void frmSample::cmdAdd_Click() {
    // The comparison is exact, so "Ann" and "ann" may both be in the list.
    if (std::find(names_.begin(), names_.end(), txtName.text()) != names_.end()) {
        msgBox(txtName.text() + " is in the list already.", Buttons::OK, Icon::Exclamation,
               "Add Name");
        return;
    }
    names_.push_back(txtName.text());
    txtName.setText("");
    showNames();
    txtName.setFocus();
}

void frmSample::chkCapitals_Click() {
    showNames();
}

void frmSample::lstNames_MouseDown(const MouseEventArgs& args) {
    if (args.button == mouse::Right) {
        // Set at each right click, so Remove is offered only while a row is chosen.
        mnuRemove.setEnabled(lstNames.listIndex() >= 0);
        popupMenu(mnuList);
    }
}

void frmSample::mnuRemove_Click() {
    const int chosen = lstNames.listIndex();
    // Without a chosen row the index is negative and would reach outside names_ below.
    if (chosen < 0) {
        return;
    }
    // Taken from names_ rather than from the row, whose text may be in capitals.
    const std::string name = names_[static_cast<std::size_t>(chosen)];
    if (msgBox("Remove " + name + " from the list?", Buttons::YesNo, Icon::Question,
               "Remove Name") != Answer::Yes) {
        return;
    }
    names_.erase(names_.begin() + chosen);
    showNames();
}

void frmSample::mnuClear_Click() {
    names_.clear();
    showNames();
}

void frmSample::showNames() {
    lstNames.clear();
    for (const auto& name : names_) {
        lstNames.addItem(chkCapitals.isChecked() ? capitals(name) : name);
    }
    lblCount.setCaption(names_.size() == 1 ? "1 name" : std::to_string(names_.size()) + " names");
}

}  // namespace tavora::ui::sample
