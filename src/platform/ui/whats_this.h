#pragma once

#include <string>

namespace tavora::ui {

class Control;

// What's This mode: every screen waits for one click on a control, which
// opens that control's topic of the help file instead of doing what a click
// does; the mode then ends.  A control without a topic of its own gives its
// container's (or, failing that, nothing is opened).  The pointer shows the
// mode while it lasts (the host's affair).
void enterWhatsThisMode(std::string helpFile);
void leaveWhatsThisMode();
bool inWhatsThisMode();

// In the mode: opens the control's topic, ends the mode and returns true.
// Outside it: false, and the click goes on as usual.
bool takeWhatsThisClick(const Control& control);

// The help file whose topics F1 opens ("" until the program names it).
void setContextHelpFile(std::string helpFile);
// F1 on a control: opens its topic (or its nearest container's) in the
// context help file; true when a topic was opened.
bool showContextHelp(const Control& control);

}  // namespace tavora::ui
