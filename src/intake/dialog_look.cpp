/*
 * Applies one shared look to forms and buttons that the caller owns, keeping no state of its own.
 * The work is layered: framing a dialog first paints it, then colours its labels and sizes the
 * panel, and the grey panel button builds on the plain picture button in the same way.
 */
#include "intake/dialog_look.h"

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "shell/shared_state.h"

namespace tavora::intake {

std::string intakeGraphic(const char* file) {
    return (shell::gProgramFolder / "Graphics" / file).string();
}

void paintIntakeDialog(ui::Form& form, std::string caption, double width, double height,
                       ui::PictureBox& buttonPanel) {
    form.setCaption(std::move(caption));
    form.setBorderStyle(ui::FormBorder::FixedDialog);
    form.setControlBox(false);
    form.setShowInTaskbar(false);
    form.setBackColor(kDialogBlue);
    form.move(0, 0);
    form.setClientSize(width, height);
    buttonPanel.setBackColor(kButtonPanel);
    buttonPanel.setBordered(false);
}

void makePictureButton(ui::CommandButton& button, const char* picture, std::string toolTip) {
    button.setCaption("");
    button.setPicture(intakeGraphic(picture));
    button.setToolTipText(std::move(toolTip));
}

void frameIntakeDialog(ui::Form& form, const std::string& caption, double width, double height,
                       ui::PictureBox& buttonPanel, double panelLeft) {
    paintIntakeDialog(form, caption, width, height, buttonPanel);
    form.setMinButton(false);
    form.setMaxButton(false);
    // Reaches just the labels the form holds at this moment. The cast gives null for other kinds
    // of control, which keep their colours.
    for (ui::Control* control : form.controls())
        if (auto* label = dynamic_cast<ui::Label*>(control))
            label->setBackColor(kDialogBlue);
    buttonPanel.setForeColor(kButtonPanel);
    // Relies on the client size set by the paint call above. A form 4125 wide with panelLeft 2880
    // gets a panel 4125 - 2880 = 1245 wide.
    buttonPanel.move(panelLeft, 0, form.scaleWidth() - panelLeft, form.scaleHeight());
}

void makePanelButton(ui::CommandButton& button, const char* pictureFile, const char* toolTip,
                     double left, double top, double width, double height) {
    makePictureButton(button, pictureFile, toolTip);
    button.setBackColor(draw::rgb(192, 192, 192));
    button.move(left, top, width, height);
}

}  // namespace tavora::intake
