#include "mainwindow/screens.h"

#include "mainwindow/frm_zlt_main.h"
#include "platform/ui/forms.h"
#include "profiles/frm_new_profile.h"
#include "shell/frm_get_password.h"
#include "shell/frm_get_profile.h"
#include "shell/screen_openers.h"

namespace tavora::mainwindow {

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmZLTMain", []() -> ui::Form& { return ui::forms().get<frmZLTMain>(); });
    openers.add("frmGetProfile",
                []() -> ui::Form& { return ui::forms().get<shell::frmGetProfile>(); });
    openers.add("frmGetPassword",
                []() -> ui::Form& { return ui::forms().get<shell::frmGetPassword>(); });
    openers.add("frmNewProfile",
                []() -> ui::Form& { return ui::forms().get<profiles::frmNewProfile>(); });
}

}  // namespace tavora::mainwindow
