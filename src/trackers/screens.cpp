/*
 * Registers this module's screens, commands and profile-switch steps with the shell and the main
 * window. Nothing is opened at registration: each entry is a lambda that looks up its form when it
 * runs. Openers use get, which yields a form to show, while commands and reloads use find and do
 * nothing when the screen is closed. On a profile switch, a question lets a screen settle
 * unfinished input and an action reloads it.
 */
#include "trackers/screens.h"

#include <string>

#include "mainwindow/main_routines.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/medical_files.h"
#include "shell/profile_switch.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "trackers/frm_exercise2.h"
#include "trackers/frm_med_check.h"
#include "trackers/frm_print_exercises.h"
#include "trackers/frm_set_time.h"
#include "trackers/medical_report.h"

namespace tavora::trackers {

namespace {

// Runs a routine of the open tracker; nothing when it is closed.
void onTracker(void (*routine)(frmMedCheck&)) {
    // The routine comes as a plain function pointer, so the lambdas passed here cannot capture
    // anything.
    if (auto* screen = ui::forms().find<frmMedCheck>()) {
        routine(*screen);
    }
}

// Runs a routine of the open exercise recorder; nothing when it is closed.
void onRecorder(void (frmExercise2::*routine)()) {
    if (auto* screen = ui::forms().find<frmExercise2>()) {
        (screen->*routine)();
    }
}

}  // namespace

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmMedCheck", []() -> ui::Form& {
        // Checked before the form is fetched, so a missing file raises its error without the
        // tracker being opened. gUserID is read at each opening, which makes the check follow the
        // current profile.
        requireMedicalFile(shell::medCheckPath(shell::gUserID));
        return ui::forms().get<frmMedCheck>();
    });
    // The return type is spelled out because a lambda would otherwise return the form by value
    // instead of a reference to it.
    openers.add("frmSetTime", []() -> ui::Form& { return ui::forms().get<frmSetTime>(); });
    openers.add("frmExercise2", []() -> ui::Form& { return ui::forms().get<frmExercise2>(); });
    openers.add("frmPrintExercises",
                []() -> ui::Form& { return ui::forms().get<frmPrintExercises>(); });

    auto& routines = mainwindow::mainRoutines();
    routines.add("frmMedCheck.subDeleteSelectedReadings",
                 [] { onTracker([](frmMedCheck& s) { s.subDeleteSelectedReadings(); }); });
    routines.add("frmMedCheck.subStartNewReading",
                 [] { onTracker([](frmMedCheck& s) { s.subStartNewReading(); }); });
    routines.add("frmMedCheck.subPrintMedReport", [] {
        // The printer is asked for when the command runs, not when it is registered.
        onTracker([](frmMedCheck& s) { subPrintMedReport(s, ui::host().printer()); });
    });
    routines.add("frmExercise2.subDeleteRecord",
                 [] { onRecorder(&frmExercise2::subDeleteRecord); });
    routines.add("frmExercise2.subAddExercise", [] { onRecorder(&frmExercise2::subAddExercise); });

    shell::setProfileSwitchAction("frmExercise2", [] { onRecorder(&frmExercise2::subInitialize); });
    shell::setProfileSwitchQuestion("frmExercise2", [] {
        auto* recorder = ui::forms().find<frmExercise2>();
        // A closed recorder has nothing to settle and answers true; an open one passes on its own
        // result.
        return recorder == nullptr || recorder->settleTypedText();
    });
    // The value still in a cell's editor is the profile's it was typed for.
    shell::setProfileSwitchQuestion("frmMedCheck", [] {
        auto* tracker = ui::forms().find<frmMedCheck>();
        return tracker == nullptr || tracker->SSDBGrid1.takePendingEdit();
    });
    shell::setProfileSwitchAction("frmMedCheck", [] {
        onTracker([](frmMedCheck& s) {
            // The file is opened before the load, so that the reload works on the file just
            // opened.
            s.subOpenMedicalFile();
            s.cmdLoadData_Click();
        });
    });
}

}  // namespace tavora::trackers
