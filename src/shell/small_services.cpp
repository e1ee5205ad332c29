/*
 * Gives short calls for small window tasks, most of which pass straight on to the user-interface
 * host or the control concerned.
 */
#include "shell/small_services.h"

#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/list_controls.h"
#include "shell/shared_state.h"

namespace tavora::shell::ContextIDs {

// gHelpFile is read at each call, so start-up must have set it before help is first asked for.
void subShowHelpContext(int contextId) {
    ui::host().showHelp({gHelpFile.string(), ui::HelpCommand::Context, contextId});
}

}  // namespace tavora::shell::ContextIDs

namespace tavora::shell::MessageBanner {

void subShowMessageBanner(const std::string& rtfPath, const std::string& caption) {
    ui::host().showRichText(rtfPath, caption);
}

}  // namespace tavora::shell::MessageBanner

namespace tavora::shell::Module1 {

// Half the window's size is taken from half the screen's: a window 6000 wide on a screen of 15360
// gets its left edge at 7680 - 3000 = 4680.
void subCenterForm(ui::Form& form) {
    const ui::ScreenMetrics screen = ui::host().screen();
    form.move(screen.widthTwips() / 2 - form.width() / 2,
              screen.heightTwips() / 2 - form.height() / 2);
}

}  // namespace tavora::shell::Module1

namespace tavora::shell::basBuildSQL {

bool IsFormLoaded(std::string_view formName) {
    return ui::isFormLoaded(formName);
}

}  // namespace tavora::shell::basBuildSQL

namespace tavora::shell::WINAPI32 {

void subSetComboDropHeight(ui::Form& /*owner*/, ui::ComboBox& combo, int rows) {
    combo.setVisibleRows(rows);
}

}  // namespace tavora::shell::WINAPI32
