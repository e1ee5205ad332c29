/*
 * Gives the food dialogs their common colours, frame and button bar. frameDialog fixes the client
 * size and paintDialog measures the form, so the bar lands on the right edge only when the size
 * has been set first.
 */
#include "fooddb/dialog_look.h"

#include <utility>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/picture_box.h"
#include "shell/shared_state.h"

namespace tavora::fooddb {

void makePictureButton(ui::CommandButton& button, const char* pictureFile, std::string toolTip) {
    button.setBackColor(kButtonColor);
    button.setCaption("");
    button.setPicture((shell::gProgramFolder / "Graphics" / pictureFile).string());
    button.setToolTipText(std::move(toolTip));
}

void frameDialog(ui::Form& form, std::string caption, double clientWidth, double clientHeight) {
    form.setBorderStyle(ui::FormBorder::FixedDialog);
    form.setControlBox(false);
    form.setCaption(std::move(caption));
    form.setBackColor(kDialogColor);
    form.move(0, 0);
    form.setClientSize(clientWidth, clientHeight);
}

void paintDialog(ui::Form& form, ui::PictureBox& buttonBar) {
    buttonBar.setBackColor(kButtonBarColor);
    // The bar's left edge is counted back from the right: a scaleWidth of 9000 puts it at 9000 -
    // 1545 = 7455.
    buttonBar.move(form.scaleWidth() - kButtonBarWidth, 0, kButtonBarWidth, form.scaleHeight());
}

}  // namespace tavora::fooddb
