#include "intake/dialog_look.h"

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "shell/shared_state.h"

namespace tavora::intake {

namespace {
constexpr ui::Color kDialogBlue = ui::rgb(132, 165, 230);
constexpr ui::Color kPanelCream = ui::rgb(242, 237, 218);
constexpr ui::Color kButtonGrey = ui::rgb(192, 192, 192);
}  // namespace

void frameIntakeDialog(ui::Form& form, const std::string& caption, double width, double height,
                       ui::PictureBox& buttonPanel, double panelLeft) {
    form.setCaption(caption);
    form.setBorderStyle(ui::FormBorder::FixedDialog);
    form.setControlBox(false);
    form.setMinButton(false);
    form.setMaxButton(false);
    form.setBackColor(kDialogBlue);
    form.move(0, 0, width, height);
    // The labels stand on the dialog's own colour.
    for (ui::Control* control : form.controls())
        if (auto* label = dynamic_cast<ui::Label*>(control))
            label->setBackColor(kDialogBlue);
    buttonPanel.setBackColor(kPanelCream);
    buttonPanel.setForeColor(kPanelCream);
    buttonPanel.setBordered(false);
    buttonPanel.move(panelLeft, 0, form.scaleWidth() - panelLeft, form.scaleHeight());
}

void makePanelButton(ui::CommandButton& button, const char* pictureFile, const char* toolTip,
                     double left, double top, double width, double height) {
    button.setCaption("");
    button.setBackColor(kButtonGrey);
    button.setPicture((shell::gProgramFolder / "Graphics" / pictureFile).string());
    button.setToolTipText(toolTip);
    button.move(left, top, width, height);
}

}  // namespace tavora::intake
