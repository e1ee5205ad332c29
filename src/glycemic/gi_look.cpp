/*
 * Gives the glycemic screens their common frame, colours and picture buttons, and can guard a form
 * against being closed from outside. A form has to be framed before it is painted, because the
 * side panel is placed from the client size that framing produces.
 */
#include "glycemic/gi_look.h"

#include <string>
#include <utility>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/picture_box.h"
#include "shell/shared_state.h"

namespace tavora::glycemic {

namespace {

constexpr ui::Color kFormColor = ui::rgb(132, 165, 230);
constexpr ui::Color kPanelColor = ui::rgb(242, 237, 218);
constexpr ui::Color kButtonColor = ui::rgb(192, 192, 192);

// The caption is cleared because the picture takes its place; the file is looked up in the
// Graphics folder under the program folder.
void makePictureButton(ui::CommandButton& button, const char* pictureFile) {
    paintGIButton(button);
    button.setCaption("");
    button.setPicture((shell::gProgramFolder / "Graphics" / pictureFile).string());
    button.setToolTipText("Click here to return to the previous screen.");
}

}  // namespace

void frameGIForm(ui::Form& form, std::string caption, double width, double height) {
    form.setBorderStyle(ui::FormBorder::FixedSingle);
    form.setCaption(std::move(caption));
    form.setMinButton(false);
    form.setMaxButton(false);
    form.move(0, 0, width, height);
}

void paintGIForm(ui::Form& form, ui::PictureBox& sidePanel) {
    form.setBackColor(kFormColor);
    sidePanel.setBackColor(kPanelColor);
    // With a client width of 5400 the panel starts at 5400 - 1545 = 3855 and reaches the right
    // edge.
    sidePanel.move(form.scaleWidth() - kSidePanelWidth, 0, kSidePanelWidth, form.scaleHeight());
}

void paintGIButton(ui::CommandButton& button) {
    button.setBackColor(kButtonColor);
}

void makeCancelButton(ui::CommandButton& button) {
    makePictureButton(button, "Cancel.png");
    button.setCancel(true);
}

void makeOKButton(ui::CommandButton& button) {
    makePictureButton(button, "OK.png");
}

// Assigns the form's onQueryUnload handler, so a handler set there earlier is replaced. The
// control box is checked at each close request, not now, and unloads of any other mode, such as
// the form's own unload(), pass.
void refuseCloseWithoutCloseBox(ui::Form& form) {
    form.onQueryUnload = [&form](bool& cancel, ui::UnloadMode mode) {
        if (mode == ui::UnloadMode::ControlMenu && !form.controlBox()) {
            cancel = true;
        }
    };
}

}  // namespace tavora::glycemic
