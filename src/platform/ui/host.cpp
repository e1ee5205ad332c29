/*
 * Routes the screens' requests to one current host, held by a plain pointer that is not owned, so
 * the host must outlive its use here. Nested busy scopes share one count, and only the outermost
 * turns the pointer on and off.
 */
#include "platform/ui/host.h"

#include <stdexcept>

#include "platform/ui/held_boxes.h"

namespace tavora::ui {

namespace {
Host* currentHost = nullptr;
int busyDepth = 0;  // nested busy scopes show one hourglass
}  // namespace

Host& host() {
    if (currentHost == nullptr) {
        throw std::logic_error("no user-interface host is set");
    }
    return *currentHost;
}

bool hasHost() {
    return currentHost != nullptr;
}

void setHost(Host* host) {
    currentHost = host;
}

ScopedHost::ScopedHost(Host& host) : previous_(currentHost) {
    currentHost = &host;
}

ScopedHost::~ScopedHost() {
    currentHost = previous_;
}

Answer msgBox(std::string text, Buttons buttons, Icon icon, std::string title,
              DefaultButton defaultButton) {
    if (title.empty()) {
        title = ProgramTitle;
    }
    MessageBox box{std::move(text), buttons, icon, defaultButton, std::move(title)};
    // Asked before host(), so a held box is answered even with no host set.
    if (HeldBoxes::hold(box)) {
        return Answer::OK;
    }
    return host().messageBox(box);
}

std::optional<std::string> inputBox(std::string prompt, std::string title,
                                    std::string defaultText) {
    if (title.empty()) {
        title = ProgramTitle;
    }
    return host().inputBox(InputBox{std::move(prompt), std::move(title), std::move(defaultText)});
}

BusyPointer::BusyPointer() {
    if (busyDepth++ == 0) {
        host().setBusy(true);
    }
}

BusyPointer::~BusyPointer() {
    // The count falls first, whether or not a host is set; the hasHost() check keeps host() from
    // throwing out of a destructor.
    if (--busyDepth == 0 && hasHost()) {
        host().setBusy(false);
    }
}

}  // namespace tavora::ui
