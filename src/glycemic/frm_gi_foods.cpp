/*
 * Displays one category's food list in a locked text box and swaps it for the category's other
 * list on request. The category code is turned into a file name by the file table, then into a
 * path, which showDocument loads. The form takes its input from gGICategory and gGIListMode, so
 * both must be set before it loads.
 */
#include "glycemic/frm_gi_foods.h"

#include <string>

#include "glycemic/gi_file_table.h"
#include "glycemic/gi_globals.h"
#include "glycemic/gi_look.h"
#include "platform/basic/error.h"
#include "platform/ui/host.h"
#include "shell/small_services.h"

namespace tavora::glycemic {

namespace {

// The button to the unacceptable list has this caption when the form opens, and kToUnacceptable
// after a switch back.
constexpr const char* kToUnacceptableOnOpening = "Unacceptable List";
constexpr const char* kToUnacceptable = "Unacceptable Foods";
constexpr const char* kToAcceptable = "Acceptable Foods";

}  // namespace

frmGIFoods::frmGIFoods() : Form("frmGIFoods", ui::FormKind::Dialog) {
    frameGIForm(*this, "Glycemic Index", 7005, 5265);

    paintGIButton(cmdOppositeGIFoods);
    cmdOppositeGIFoods.setToolTipText("Click here to see the opposite list.");
    cmdOppositeGIFoods.move(60, 60, 2715, 360);
    makeOKButton(Command1);
    Command1.move(scaleWidth() - 60 - 1215, 30, 1215, 420);
    // Esc closes the viewer as well.
    Command1.setCancel(true);
    rtbGIFood.setLocked(true);
    rtbGIFood.move(60, 480, scaleWidth() - 2 * 60, scaleHeight() - 480 - 60);

    onLoad = [this] { Form_Load(); };
    cmdOppositeGIFoods.onClick = [this] { cmdOppositeGIFoods_Click(); };
    Command1.onClick = [this] { Command1_Click(); };
}

void frmGIFoods::showDocument(std::string_view fileName) {
    const auto path = listDocumentPath(fileName);
    try {
        // The error is caught here, so a bad document leaves the form open and its switch button
        // usable.
        rtbGIFood.loadFile(path.string());
    } catch (const basic::Error&) {
        ui::msgBox("The food list \"" + path.string() +
                       "\" is missing or cannot be read, so it cannot be shown.",
                   ui::Buttons::OK, ui::Icon::Exclamation, "Glycemic Index");
    }
}

void frmGIFoods::Form_Load() {
    shell::Module1::subCenterForm(*this);
    if (gGIListMode == kAcceptableList) {
        cmdOppositeGIFoods.setCaption(kToUnacceptableOnOpening);
        // A code without a table row loads nothing, yet the caption is still set.
        if (auto file = acceptableFileOf(gGICategory)) {
            showDocument(*file);
        }
        return;
    }
    if (auto file = unacceptableFileOf(gGICategory, ListEntry::Opening)) {
        showDocument(*file);
    }
    cmdOppositeGIFoods.setCaption(kToAcceptable);
}

// The caption names the list that the next click leads to, so it changes to the opposite of the
// list just shown.
void frmGIFoods::cmdOppositeGIFoods_Click() {
    if (gGIListMode != kUnacceptableList) {
        cmdOppositeGIFoods.setCaption(kToAcceptable);
        gGIListMode = kUnacceptableList;
        // Switching can pick another document than Opening does, so the entry passed here matters.
        if (auto file = unacceptableFileOf(gGICategory, ListEntry::Switching)) {
            showDocument(*file);
        }
        return;
    }
    if (auto file = acceptableFileOf(gGICategory)) {
        showDocument(*file);
    }
    cmdOppositeGIFoods.setCaption(kToUnacceptable);
    // The mode flips even when no document was found, which keeps it in step with the caption.
    gGIListMode = kAcceptableList;
}

void frmGIFoods::Command1_Click() {
    unload();
}

}  // namespace tavora::glycemic
