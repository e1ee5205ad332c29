#pragma once

#include <string>

namespace tavora::ui {
class CommandButton;
class Form;
class PictureBox;
}  // namespace tavora::ui

namespace tavora::intake {

// The look of the intake tracker's small dialogs: no control box, the blue
// back colour (its labels too: call it after they are made), the cream
// button panel along the right edge, the window's size in twips; the panel
// from panelLeft to the client area's right edge.
void frameIntakeDialog(ui::Form& form, const std::string& caption, double width, double height,
                       ui::PictureBox& buttonPanel, double panelLeft);

// A picture button of the panel: a picture of Graphics/ (no caption), grey,
// with its tooltip, at (left, top) in the panel.
void makePanelButton(ui::CommandButton& button, const char* pictureFile, const char* toolTip,
                     double left, double top, double width = 1260, double height = 360);

}  // namespace tavora::intake
