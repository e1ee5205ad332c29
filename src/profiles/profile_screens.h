#pragma once

// Small helpers the profile screens share.

#include <string>
#include <string_view>

namespace tavora::ui {
class Form;
}

namespace tavora::profiles {

// The text of a screen's text box found by name ("" when it has none).
std::string textOf(const ui::Form& form, std::string_view boxName);
// Writes a screen's text box found by name (its Change handler runs).
void setTextOf(ui::Form& form, std::string_view boxName, const std::string& text);
// Shows a document of the program folder's Textfiles/ in the viewer.
void showDocument(std::string_view fileName, const std::string& caption);
// A picture of the program folder's Graphics/.
std::string graphicPath(std::string_view fileName);
// A document of the program folder's Textfiles/.
std::string documentPath(std::string_view fileName);

}  // namespace tavora::profiles
