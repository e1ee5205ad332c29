#pragma once

#include <functional>

namespace tavora::progress {

// Runs a save of the journal or of the progress checker.  A failure is told
// in a box titled "Unable to Save" with the error's number and description;
// the caller keeps its screen and texts.  True when the save went through.
bool savedOrReported(const std::function<void()>& save);

}  // namespace tavora::progress
