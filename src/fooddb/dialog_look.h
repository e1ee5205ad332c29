#pragma once

#include <string>

#include "platform/ui/types.h"

namespace tavora::ui {
class CommandButton;
class Form;
class PictureBox;
}  // namespace tavora::ui

// The look of the food database's dialogs: a blue window with a cream
// button bar on its right and grey buttons, most of them showing a picture
// and a tooltip instead of a caption.
namespace tavora::fooddb {

inline constexpr ui::Color kDialogColor = ui::rgb(132, 165, 230);  // &H00E6A584
inline constexpr ui::Color kButtonBarColor = ui::rgb(242, 237, 218);
inline constexpr ui::Color kButtonColor = ui::rgb(192, 192, 192);
inline constexpr double kButtonBarWidth = 1545;

// A grey button showing the picture of the program's Graphics folder.
void makePictureButton(ui::CommandButton& button, const char* pictureFile, std::string toolTip);

// A fixed blue dialog without a control box (closed only by its buttons)
// whose client area is clientWidth by clientHeight twips.
void frameDialog(ui::Form& form, std::string caption, double clientWidth, double clientHeight);

// The button bar along the right edge.
void paintDialog(ui::Form& form, ui::PictureBox& buttonBar);

}  // namespace tavora::fooddb
