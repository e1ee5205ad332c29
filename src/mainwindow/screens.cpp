#include "mainwindow/screens.h"

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/navigator.h"
#include "platform/ui/forms.h"
#include "shell/frm_about.h"
#include "shell/frm_alarms.h"
#include "shell/frm_delete_password.h"
#include "shell/frm_delete_profile.h"
#include "shell/frm_ep_select.h"
#include "shell/frm_get_password.h"
#include "shell/frm_get_profile.h"
#include "shell/frm_mini_tour.h"
#include "shell/screen_openers.h"

namespace tavora::mainwindow {

namespace {

template <class Screen>
void addScreen(shell::ScreenOpeners& openers, const char* name) {
    openers.add(name, []() -> ui::Form& { return ui::forms().get<Screen>(); });
}

void addNavigators(shell::ScreenOpeners& openers) {
    addScreen<frmIntakeTrackerNavigator>(openers, "frmIntakeTrackerNavigator");
    addScreen<frmRecipeTrackerNavigator>(openers, "frmRecipeTrackerNavigator");
    addScreen<frmExerciseTrackerNavigator>(openers, "frmExerciseTrackerNavigator");
    addScreen<frmMedicalTrackerNavigator>(openers, "frmMedicalTrackerNavigator");
    addScreen<frmProgressTrackerNavigator>(openers, "frmProgressTrackerNavigator");
    addScreen<frmPersonalProfileNavigator>(openers, "frmPersonalProfileNavigator");
}

}  // namespace

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmZLTMain", []() -> ui::Form& { return ui::forms().get<frmZLTMain>(); });
    openers.add("frmGetProfile",
                []() -> ui::Form& { return ui::forms().get<shell::frmGetProfile>(); });
    openers.add("frmGetPassword",
                []() -> ui::Form& { return ui::forms().get<shell::frmGetPassword>(); });
    openers.add("frmAbout", []() -> ui::Form& { return ui::forms().get<shell::frmAbout>(); });
    openers.add("frmMiniTour", []() -> ui::Form& { return ui::forms().get<shell::frmMiniTour>(); });
    openers.add("frmAlarms", []() -> ui::Form& { return ui::forms().get<shell::frmAlarms>(); });
    addNavigators(openers);
    openers.add("frmDeletePassword",
                []() -> ui::Form& { return ui::forms().get<shell::frmDeletePassword>(); });
    openers.add("frmDeleteProfile",
                []() -> ui::Form& { return ui::forms().get<shell::frmDeleteProfile>(); });
    // The choice of the profile to edit is there only with the profile editor.
    openers.add("frmEPSelect", []() -> ui::Form& { return ui::forms().get<shell::frmEPSelect>(); },
                {"frmEditProfile"});
}

}  // namespace tavora::mainwindow
