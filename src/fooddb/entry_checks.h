#pragma once

#include <optional>
#include <string>
#include <string_view>

// The checks the add-food wizard makes while a number is typed.
namespace tavora::fooddb {

enum class EntryKind {
    Calories,  // txtCalories, txtCalories_Fat: a positive whole number or 0
    Amount,    // txtGmVal: a positive number or 0
    Percent,   // txtDVal2 0 to 3: a positive number or 0, at most 99000
    Weight,    // txtWeight_gm: a number, or any text holding "."
};

// What a failed check asks for: the message (for the boxes of pages two and
// three preceded by the box's index) and the box's new text.
struct EntryRefusal {
    std::string message;
    std::string replacement;
    bool information = false;  // shown with the information icon
};

// Tests the text of a box after a change; an empty text is not tested.
// index is the box's index on pages two and three, -1 on page one.
std::optional<EntryRefusal> checkEntry(EntryKind kind, std::string_view text, int index = -1);

}  // namespace tavora::fooddb
