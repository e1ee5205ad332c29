/*
 * Registers the transfer window's opener and three menu routines as lambdas that look up their
 * form only when run, so registering them fetches no window.
 */
#include "webaccount/screens.h"

#include "mainwindow/main_routines.h"
#include "mainwindow/profile_plan_commands.h"
#include "platform/ui/forms.h"
#include "shell/screen_openers.h"
#include "webaccount/frm_progress.h"
#include "webaccount/frm_sync_control.h"

namespace tavora::webaccount {

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmProgress", []() -> ui::Form& { return ui::forms().get<frmProgress>(); });
    namespace names = mainwindow::planRoutines;
    // The routines go into the shared registry that mainRoutines() returns, not into `openers`.
    auto& routines = mainwindow::mainRoutines();
    routines.add(names::kSignUp, [] { frmSyncControl::instance().SignUp(); });
    routines.add(names::kViewProperties, [] { frmSyncControl::instance().ViewProperties(); });
    routines.add(names::kDownloadData, [] { frmSyncControl::instance().DownloadData(); });
}

}  // namespace tavora::webaccount
