#pragma once

#include <string_view>

namespace tavora::trackers {

// Pops up the main window's hidden Delete menu with only the item named
// (mnuDeleteMedicalStatistic or mnuDeleteExercise) showing.
void popUpDeleteMenu(std::string_view item);

}  // namespace tavora::trackers
