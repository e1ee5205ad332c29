#pragma once

#include <functional>

#include "platform/basic/error.h"

// The intake tracker's report of a failed database step while recording:
// "Error <number> <description> in picRecorder DragDrop event" with an OK
// button.  Nothing ends the program.
namespace tavora::intake {

void showRecordingError(const basic::Error& error);

// Runs one step of a recording: a failure is reported and false returned;
// a row the database refuses as a duplicate is passed over silently.
bool recordingStep(const std::function<void()>& body);

}  // namespace tavora::intake
