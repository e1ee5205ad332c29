#pragma once

// Small helpers of the new-profile wizard's handlers.

#include <optional>
#include <string>
#include <string_view>

namespace tavora::ui {
class Control;
class TextBox;
}  // namespace tavora::ui

namespace tavora::profiles::wizard {

// The weight boxes' message, shown by their own check and by Next.
inline const std::string kWeightDecimals =
    "Enter weight using decimals only.  For example, 120 1/2 lbs. would be entered as 120.5 and "
    ".5 would be entered as 0.5.";

// The weights a profile can hold, in pounds, and the message refusing any
// other, shown by Next and by the editor's save.
inline constexpr double kLightestWeight = 20;
inline constexpr double kHeaviestWeight = 1500;
inline const std::string kWeightRange = "Enter a weight from 20 to 1,500 lbs.";
inline bool isProfileWeight(double pounds) {
    return pounds >= kLightestWeight && pounds <= kHeaviestWeight;
}

// A message box with an OK button and no icon; inform() with the
// information icon.
void say(const std::string& title, const std::string& text);
void inform(const std::string& title, const std::string& text);

// A box that should hold a number but does not; the save names it.
struct NotANumber {
    std::string field;
};
// The number a box holds as a whole; NotANumber otherwise (an empty box
// reads as 0 when emptyIsZero).
double numberIn(const ui::TextBox& box, const std::string& field, bool emptyIsZero = false);
std::optional<double> numberOrNothing(const ui::TextBox& box);
// The name of a macronutrient row's boxes, from its label ("Total Fat").
std::string fieldName(std::string_view label);

// Handlers may run while their box is not on the page shown (a box written
// from code); the focus then stays where it is.
void focusIfUsable(ui::Control& control);

// Loads and shows a screen when the program has it; one open already comes
// to the front.
void openIfAvailable(std::string_view screen);

}  // namespace tavora::profiles::wizard
