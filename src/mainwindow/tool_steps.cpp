/*
 * Helpers that switch the journal's pane and click buttons on an open form. Setting the flags and
 * raising the picture box are separate calls, neither of which makes the other.
 */
#include "mainwindow/tool_steps.h"

#include "platform/ui/form.h"
#include "shell/shared_state.h"

namespace tavora::mainwindow {

void setJournalPaneFlags(JournalPane pane) {
    shell::gJournalPaneObservations = pane == JournalPane::Observations;
    shell::gJournalPaneGoals = pane == JournalPane::Goals;
}

void bringJournalPaneToFront(ui::Form& journal, JournalPane pane) {
    // None takes the last branch too and raises pctDietTips, just as it shares the two false flags
    // with DietTips.
    const char* name = pane == JournalPane::Observations ? "pctProgress"
                       : pane == JournalPane::Goals      ? "pctGoals"
                                                         : "pctDietTips";
    if (auto* panel = journal.control(name)) {
        panel->zOrder();
    }
}

void clickScreenButton(ui::Form& screen, std::string_view name, int index) {
    if (auto* control = screen.control(name, index)) {
        control->userClick();
    }
}

}  // namespace tavora::mainwindow
