#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavora::glycemic {

enum class GIList { Acceptable, Unacceptable };
enum class LetterGroup { A_F, G_M, N_T, U_Z };

// gGIListMode of a list.
std::int16_t listModeOf(GIList list);

// A category button of a group form; its caption as set ("&&" shows one
// "&"), and `wording` ends its tooltip ("" for a button without a tooltip).
struct CategoryButton {
    std::string_view name;
    std::string_view caption;
    std::string_view code;
    std::string_view wording;
};

// One group form: the food categories of one list and one letter group.
struct GroupFormRow {
    GIList list;
    LetterGroup group;
    std::string_view formName;
    std::string_view caption;
    std::string_view title;  // Label1
    double width;
    double height;
    bool closeBox;
    std::span<const CategoryButton> buttons;  // first column top down, then the second
    int columns;
};

std::span<const GroupFormRow> groupFormRows();
const GroupFormRow& groupFormRow(GIList list, LetterGroup group);

// "Click here for glycemically acceptable beans."; "" without wording.
std::string categoryTooltip(GIList list, const CategoryButton& button);

// The button that leads to a letter group: cmdA_F "Groups A--F" ...
struct LetterGroupButton {
    LetterGroup group;
    std::string_view name;
    std::string_view caption;
    std::string_view letters;  // "A-F", as the tooltips write it
};
std::span<const LetterGroupButton> letterGroupButtons();

// The group menus' and group forms' tooltip of a letter-group button:
// "Click here for A-F glycemically acceptable foods."
std::string letterGroupTooltip(GIList list, const LetterGroupButton& button);

}  // namespace tavora::glycemic
