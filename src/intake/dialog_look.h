#pragma once

#include <string>

#include "platform/draw/color.h"

namespace tavora::ui {
class CommandButton;
class Form;
class PictureBox;
}  // namespace tavora::ui

// The look of the intake tracker's small dialogs: the blue window without a
// control box and the cream button panel on its right.
namespace tavora::intake {

inline constexpr draw::Color kDialogBlue = draw::rgb(0x84, 0xA5, 0xE6);
inline constexpr draw::Color kButtonPanel = draw::rgb(0xF2, 0xED, 0xDA);

// A picture of the program folder's Graphics/.
std::string intakeGraphic(const char* file);

// Caption, client size (twips) and colours of a dialog and its button panel.
void paintIntakeDialog(ui::Form& form, std::string caption, double width, double height,
                       ui::PictureBox& buttonPanel);

// A picture button of the panel with its tooltip.
void makePictureButton(ui::CommandButton& button, const char* picture, std::string toolTip);

// The same look with the window's buttons gone, the labels on the dialog's
// colour (call it after they are made) and the button panel placed from
// panelLeft to the client area's right edge.
void frameIntakeDialog(ui::Form& form, const std::string& caption, double width, double height,
                       ui::PictureBox& buttonPanel, double panelLeft);

// A grey picture button of the panel at (left, top).
void makePanelButton(ui::CommandButton& button, const char* pictureFile, const char* toolTip,
                     double left, double top, double width = 1260, double height = 360);

}  // namespace tavora::intake
