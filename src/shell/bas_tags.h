#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavora::ui {
class Control;
}

// Small lists of named settings kept in a control's Tag text: entries
// key=value, each ended by ";", as in "qbfField=FoodName;qbfType=10;qbfOper=4;".
// Keys and values are compared exactly (letter case counts); a value holds no
// ";".  An entry is found only where its key begins the list or follows a ";",
// so "Oper" does not find "qbfOper".  A last entry without its ";" can be read
// but not removed.
namespace tavora::shell::basTags {

// The 1-based position of the entry "key=" in the list, 0 when there is none
// or the list is Null (nullopt).
int f_FindTag(std::optional<std::string_view> list, std::string_view key);

// The value of the key's entry in the control's tag list: the text after
// "key=" up to the next ";" (or the end of the list); nullopt (Null) when the
// list has no entry for the key.
std::optional<std::string> f_GetTag(const ui::Control& control, std::string_view key);

// The control's tag list without the key's entry.  Only an entry ended by
// ";" is cut out, and only then is the control's Tag written.
std::string f_DeleteTag(ui::Control& control, std::string_view key);

// Removes the key's entry (a last one without ";" too) and, for a value that
// is not empty, appends "key=value;" (after a ";" that ends the list); the list is stored in the
// control's Tag and the result is true.  An empty value therefore deletes the entry.  A list too
// long for the Tag (error 2176) leaves the Tag as it was and gives false; any other failure (a
// value holding ";" among them) shows "Error: <description> (<number>)" and gives false.
bool f_SetTag(ui::Control& control, std::string_view key, std::string_view value);

}  // namespace tavora::shell::basTags
