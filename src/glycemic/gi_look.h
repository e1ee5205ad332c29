#pragma once

#include <string>

namespace tavora::ui {
class CommandButton;
class Form;
class PictureBox;
}  // namespace tavora::ui

namespace tavora::glycemic {

// Width of the side panel along the right edge of the glycemic screens.
inline constexpr double kSidePanelWidth = 1545;
// Help topic of the glycemic lists and ratings.
inline constexpr int kGlycemicHelpTopic = 33;

// The window of a glycemic screen: a fixed border without minimise and
// maximise buttons, its caption and its size (twips).
void frameGIForm(ui::Form& form, std::string caption, double width, double height);

// The shared look: the blue form, the cream side panel along the right edge
// of the client area, and grey buttons.
void paintGIForm(ui::Form& form, ui::PictureBox& sidePanel);
void paintGIButton(ui::CommandButton& button);

// The picture buttons: a red cross with "Cancel", a green check with "OK";
// both "Click here to return to the previous screen.".  Esc presses Cancel.
void makeCancelButton(ui::CommandButton& button);
void makeOKButton(ui::CommandButton& button);

// A screen without a close box closes only through its own buttons: a close
// the window system asks for anyway (a keyboard shortcut) is refused.
void refuseCloseWithoutCloseBox(ui::Form& form);

}  // namespace tavora::glycemic
