#pragma once

#include <string_view>

namespace tavora::ui {
class Form;
}

namespace tavora::mainwindow {

// The progress checker's three panes, chosen by the shared pane flags.
enum class JournalPane { None, Observations, Goals, DietTips };

// Sets gJournalPaneObservations and gJournalPaneGoals for the pane (both
// false for the diet tips).
void setJournalPaneFlags(JournalPane pane);
// Brings the pane's picture box (pctProgress, pctGoals, pctDietTips) of the
// progress checker to the front.
void bringJournalPaneToFront(ui::Form& journal, JournalPane pane);

// Runs a command of an open screen by clicking its button (an element of a
// button array with an index).
void clickScreenButton(ui::Form& screen, std::string_view name, int index = -1);

}  // namespace tavora::mainwindow
