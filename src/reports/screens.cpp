#include "reports/screens.h"

#include "platform/ui/forms.h"
#include "reports/frm_print_to_screen.h"
#include "shell/screen_openers.h"

namespace tavora::reports {

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmPrintToScreen",
                []() -> ui::Form& { return ui::forms().get<frmPrintToScreen>(); });
}

}  // namespace tavora::reports
