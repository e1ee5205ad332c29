/*
 * Shows the main window's delete menu with one entry picked by name, and does nothing when the
 * window or the menu is missing.
 */
#include "trackers/delete_popup.h"

#include "platform/ui/form.h"
#include "shell/shared_state.h"

namespace tavora::trackers {

void popUpDeleteMenu(std::string_view item) {
    if (shell::gMainForm == nullptr) {
        return;
    }
    auto* popup = shell::gMainForm->menu("mnuDeleteSelectedFood", 0);
    if (popup == nullptr) {
        return;
    }
    for (const char* name :
         {"mnuDeleteMedicalStatistic", "mnuDeleteExercise", "mnuDeleteThisFood"}) {
        if (auto* entry = popup->find(name)) {
            // Sets each entry anew, hiding what an earlier call showed.
            entry->setVisible(item == name);
        }
    }
    shell::gMainForm->popupMenu(*popup);
}

}  // namespace tavora::trackers
