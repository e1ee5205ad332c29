#include "mainwindow/screens.h"

#include "mainwindow/frm_zlt_main.h"
#include "platform/ui/forms.h"
#include "shell/frm_delete_password.h"
#include "shell/frm_delete_profile.h"
#include "shell/frm_ep_select.h"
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
    openers.add("frmDeletePassword",
                []() -> ui::Form& { return ui::forms().get<shell::frmDeletePassword>(); });
    openers.add("frmDeleteProfile",
                []() -> ui::Form& { return ui::forms().get<shell::frmDeleteProfile>(); });
    // The choice of the profile to edit is there only with the profile editor.
    openers.add("frmEPSelect", []() -> ui::Form& { return ui::forms().get<shell::frmEPSelect>(); },
                {"frmEditProfile"});
}

}  // namespace tavora::mainwindow
