/*
 * One click on a control, or F1, ends in a search outwards through its containers for a help
 * topic. The mode and its help file are a single optional, so neither is set without the other.
 */
#include "platform/ui/whats_this.h"

#include <optional>

#include "platform/ui/control.h"
#include "platform/ui/host.h"

namespace tavora::ui {

namespace {
std::optional<std::string> activeHelpFile;  // set while the mode lasts
std::string contextHelpFile;

// Opens the topic of the control or of its nearest container with one.
bool openTopic(const Control& control, const std::string& file) {
    for (const Control* c = &control; c != nullptr; c = c->container()) {
        if (c->whatsThisHelpID() != 0) {
            host().showHelp({file, HelpCommand::Context, c->whatsThisHelpID()});
            return true;
        }
    }
    return false;
}
}  // namespace

void enterWhatsThisMode(std::string helpFile) {
    activeHelpFile = std::move(helpFile);
    host().whatsThisModeChanged(true);
}

void leaveWhatsThisMode() {
    // The host is told only of a real change; a second call does nothing.
    if (activeHelpFile) {
        activeHelpFile.reset();
        host().whatsThisModeChanged(false);
    }
}

bool inWhatsThisMode() {
    return activeHelpFile.has_value();
}

bool takeWhatsThisClick(const Control& control) {
    if (!activeHelpFile) {
        return false;
    }
    // Copied first, because leaving the mode resets the optional that holds the name.
    const std::string file = *activeHelpFile;
    leaveWhatsThisMode();
    openTopic(control, file);
    // The click is used up even when no topic was found.
    return true;
}

void setContextHelpFile(std::string helpFile) {
    contextHelpFile = std::move(helpFile);
}

bool showContextHelp(const Control& control) {
    return !contextHelpFile.empty() && openTopic(control, contextHelpFile);
}

}  // namespace tavora::ui
