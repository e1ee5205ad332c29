/*
 * Registers the wizard under its name; the form is fetched only when the opener is called.
 */
#include "profiles/screens.h"

#include "platform/ui/forms.h"
#include "profiles/frm_new_profile.h"
#include "shell/screen_openers.h"

namespace tavora::profiles {

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmNewProfile", []() -> ui::Form& { return ui::forms().get<frmNewProfile>(); });
}

}  // namespace tavora::profiles
