/*
 * Runs the shopping list dialog over a list box and a database table that are kept in step.
 * Loading fills the box from the table, and each entry carries its row's id as item data. Adding,
 * deleting and clearing change the table first through stored() and touch the box only if that
 * worked, so a failed change leaves both as they were. Printing reads the entries from the box
 * rather than from the table.
 */
#include "intake/frm_shopping_list.h"

#include "intake/dialog_look.h"
#include "intake/shopping_list_table.h"
#include "mainwindow/print_failure.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {

constexpr int kShoppingListHelpTopic = 5005;
constexpr double kPanelLeft = 4560;
constexpr double kItemX = 550;
constexpr double kFirstItemY = 1000;
// Continued pages have no frame: their items start where the frame's title
// box would stand.
constexpr double kContinuedItemY = 300;
// The page frame's footer line.
constexpr double kFooterY = 10800;

// Runs a change of the table; a failure is told and the list stays as it was.
bool stored(const std::function<void()>& change, const char* place) {
    try {
        change();
        return true;
    } catch (const std::exception&) {
        shell::showTrappedError(shell::currentError(), place, "frmShoppingList");
        return false;
    }
}

}  // namespace

// Builds the controls and wires each event to its handler. The handlers read the controls only
// when an event fires, so the order of the wiring does not matter.
frmShoppingList::frmShoppingList() : Form("frmShoppingList", ui::FormKind::Dialog) {
    frameIntakeDialog(*this, "Shopping List", 6195, 5430, Picture1, kPanelLeft);
    txtEditItem.setText("Enter Item Here");
    txtEditItem.setMousePointer(ui::MousePointer::IBeam);
    txtEditItem.setToolTipText(
        "Enter the new item to put on your shopping list here and hit Enter or Add Item to the "
        "right.");
    lbxShoppingList.setToolTipText("Items in your shopping list");

    makePanelButton(cmdSaveList, "DlgSave.png", "Save the displayed list.", 120, 120, 1260, 360);
    makePanelButton(cmdSaveItem, "DlgAdd.png", "Add the item to the shopping list.", 120, 720, 1260,
                    360);
    // As the default button it also answers Enter, which is what the text box's tool tip promises.
    cmdSaveItem.setDefault(true);
    makePanelButton(cmdDeleteItem, "DlgDelete.png",
                    "Click here to delete a selected item from the shopping list.", 120, 1320, 1260,
                    360);
    cmdClearList.setCaption("Clear List");
    cmdClearList.setToolTipText("Click here to clear the entire shopping list.");
    cmdClearList.move(120, 1920, 1260, 360);
    makePanelButton(cmdPrintList, "DlgPrint.png", "Click here to print the shopping list.", 120,
                    2520, 1260, 360);
    makePanelButton(cmdHelp, "DlgHelp.png", "Click here to read about the shopping list.", 120,
                    3120, 1260, 360);
    makePanelButton(cmdCancel, "DlgExit.png",
                    "Click here to return to the previous screen without saving.", 120, 4440, 1260,
                    360);
    cmdCancel.setCancel(true);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onResize = [this] { Form_Resize(); };
    lbxShoppingList.onClick = [this] { lbxShoppingList_Click(); };
    cmdSaveItem.onClick = [this] { cmdSaveItem_Click(); };
    cmdDeleteItem.onClick = [this] { cmdDeleteItem_Click(); };
    cmdClearList.onClick = [this] { cmdClearList_Click(); };
    cmdSaveList.onClick = [this] { cmdSaveList_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    cmdHelp.onClick = [this] { cmdHelp_Click(); };
    cmdPrintList.onClick = [this] { cmdPrintList_Click(); };
    // The text box and the list get their places only in Form_Resize, so it is called once here
    // rather than left to the first resize event.
    Form_Resize();
}

void frmShoppingList::Form_Load() {
    // Both the main form and each menu item are tested for null, so the dialog also loads where
    // either is absent.
    if (shell::gMainForm != nullptr)
        for (const char* item : {"mnuEditShoppingList", "mnuPrintRegisterPrintQueue"})
            if (auto* menu = shell::gMainForm->menu(item))
                menu->setEnabled(true);
    // Reading goes through the same guard as the changes: a failure is shown, the dialog still
    // opens, and entries added before the failure stay in the box.
    stored(
        [this] {
            shoppingList::forEachItem(
                shell::gUserID, [this](std::int64_t rowId, const std::string& item) {
                    lbxShoppingList.addItem(item);
                    // newIndex is the position of the entry just added, so the row id must be
                    // attached before another entry is added.
                    lbxShoppingList.setItemData(lbxShoppingList.newIndex(), rowId);
                });
        },
        "Form_Load");
}

void frmShoppingList::Form_Activate() {
    txtEditItem.setFocus();
}

void frmShoppingList::Form_Resize() {
    // The list and the box fill the space left of the button panel.
    const double width = kPanelLeft - 100;
    // Both controls start at x 50 and are 4560 - 100 = 4460 wide, so they end at 4510, 50 short of
    // the panel. The box ends at y 120 + 315 = 435, which leaves 120 above the list.
    txtEditItem.move(50, 120, width, 315);
    lbxShoppingList.move(50, 555, width, 4500);
}

void frmShoppingList::lbxShoppingList_Click() {
    // The index is negative when no entry is selected, and the text box then keeps what was typed.
    const int index = lbxShoppingList.listIndex();
    if (index >= 0)
        txtEditItem.setText(lbxShoppingList.list(index));
}

void frmShoppingList::cmdSaveItem_Click() {
    const std::string item = txtEditItem.text();
    std::int64_t rowId = 0;
    // The row is inserted first because its id is needed for the new entry. On failure the handler
    // leaves early, so the typed text stays in the box for another try.
    if (!stored([&] { rowId = shoppingList::addItem(shell::gUserID, item); }, "cmdSaveItem_Click"))
        return;
    lbxShoppingList.addItem(item);
    lbxShoppingList.setItemData(lbxShoppingList.newIndex(), rowId);
    txtEditItem.setText("");
}

void frmShoppingList::cmdDeleteItem_Click() {
    // The picked entry, or else the first entry of exactly the typed text.
    int index = lbxShoppingList.listIndex();
    if (index < 0)
        index = lbxShoppingList.findItem(txtEditItem.text());
    if (index >= 0) {
        // The row is deleted by its id and not by its text, so of two entries with the same text
        // only the one at this index goes.
        const std::int64_t rowId = lbxShoppingList.itemData(index);
        if (stored([&] { shoppingList::deleteItem(shell::gUserID, rowId); }, "cmdDeleteItem_Click"))
            lbxShoppingList.removeItem(index);
    }
    // The box is emptied and focused in every case, also when no entry matched or the delete
    // failed.
    txtEditItem.setText("");
    txtEditItem.setFocus();
}

void frmShoppingList::cmdClearList_Click() {
    if (stored([] { shoppingList::clear(shell::gUserID); }, "cmdClearList_Click"))
        lbxShoppingList.clear();
}

void frmShoppingList::cmdSaveList_Click() {
    // Nothing is written here, as the add, delete and clear handlers have already stored their
    // changes.
    unload();
}

void frmShoppingList::cmdCancel_Click() {
    hide();
}

void frmShoppingList::cmdHelp_Click() {
    shell::ContextIDs::subShowHelpContext(kShoppingListHelpTopic);
}

void frmShoppingList::cmdPrintList_Click() {
    mainwindow::printOrCancel([this] { printList(); }, mainwindow::reportUnableToPrint);
}

// Prints the framed first page, then one line per entry, and ends the document. An empty list
// still gives the framed page. Exceptions are not caught here, so a failure before endDoc leaves
// the document open for the caller to cancel.
void frmShoppingList::printList() {
    auto& printer = ui::host().printer();
    printer.setDocumentTitle("Shopping List");
    shell::Module6::subPrinterBoilerplate("Shopping List", shell::gUserName,
                                          basic::shortDate(basic::today()));
    auto& page = printer.page();
    // The position is set after the frame is drawn, so it does not matter where that drawing left
    // it.
    page.setCurrentX(kItemX);
    page.setCurrentY(kFirstItemY);
    page.setFontSize(12);
    for (int i = 0; i < lbxShoppingList.listCount(); ++i) {
        const std::string& item = lbxShoppingList.list(i);
        // An entry that would reach the footer goes to the next page.
        if (printer.page().currentY() + printer.page().textHeight(item) > kFooterY) {
            // With a text height of 250, an entry at y 10500 ends at 10750 and stays, while one at
            // 10600 would end at 10850, past 10800, and moves on. The page is asked from the
            // printer again each time, so that the text lands on the page just begun.
            printer.newPage();
            printer.page().setCurrentY(kContinuedItemY);
        }
        printer.page().setCurrentX(kItemX);
        printer.page().print(item);
    }
    printer.endDoc();
}

}  // namespace tavora::intake
