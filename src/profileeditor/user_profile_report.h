#pragma once

namespace tavora::profileeditor::EditProfile {

// Prints the current profile (gUserID) as the one-page "User Profile"
// report: name, age and gender, the newest settings row, the nutrient
// targets in stored order and the newest measurements.  A failure shows
// "Unable to Print", abandons the document and leaves gPrintError at 2 for a
// printer error (0 otherwise).
void subPrintUserProfile();

}  // namespace tavora::profileeditor::EditProfile
