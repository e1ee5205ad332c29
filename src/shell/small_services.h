#pragma once

#include <string>
#include <string_view>

namespace tavora::ui {
class ComboBox;
class Form;
}  // namespace tavora::ui

namespace tavora::shell::ContextIDs {
// Opens the help file set at start-up at the topic with this context id.
void subShowHelpContext(int contextId);
}  // namespace tavora::shell::ContextIDs

namespace tavora::shell::MessageBanner {
// Shows the rich-text document in the modal viewer with the caption; a
// missing or unreadable document is the viewer's to report, never fatal.
void subShowMessageBanner(const std::string& rtfPath, const std::string& caption);
}  // namespace tavora::shell::MessageBanner

namespace tavora::shell::Module1 {
// Places the window in the middle of the screen (twips); the size stays.
void subCenterForm(ui::Form& form);
}  // namespace tavora::shell::Module1

namespace tavora::shell::basBuildSQL {
// True when a loaded screen has that name.
bool IsFormLoaded(std::string_view formName);
}  // namespace tavora::shell::basBuildSQL

namespace tavora::shell::WINAPI32 {
// Makes the combo box's drop-down list show that many rows.  The owner
// screen is passed by every caller and not consulted.
void subSetComboDropHeight(ui::Form& owner, ui::ComboBox& combo, int rows);
}  // namespace tavora::shell::WINAPI32
