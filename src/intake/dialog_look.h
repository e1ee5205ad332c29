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

}  // namespace tavora::intake
