/*
 * Turns an exception from one recording step into a message box and a false result, so that
 * callers can carry on with their next step.
 */
#include "intake/recording_error.h"

#include <string>

#include "platform/ui/host.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

void showRecordingError(const basic::Error& error) {
    ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
                   " in picRecorder DragDrop event",
               ui::Buttons::OK);
}

bool recordingStep(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        // A duplicate key shows no box but still returns false, as the body did not finish.
        if (error.number() != basic::err::DuplicateKey)
            showRecordingError(error);
        return false;
    }
}

}  // namespace tavora::intake
