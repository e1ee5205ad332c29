/*
 * Keeps one program-wide list of observers and passes the model's changes to them in the order
 * they were added. Each notify function wraps its arguments in a lambda for tellAll, which calls
 * the observers one by one before it returns. Observers are held by address, so one must be
 * removed before it is destroyed.
 */
#include "platform/ui/observer.h"

#include <algorithm>
#include <vector>

namespace tavora::ui {

namespace {

std::vector<Observer*>& observers() {
    // Creation on first use lets static objects register in whatever order they are constructed.
    // The vector is never deleted, so destructors running at exit can still use it.
    static auto* list = new std::vector<Observer*>;  // outlives every form
    return *list;
}

// Observers may remove themselves while being told, so walk a copy.
template <class Call>
void tellAll(Call call) {
    const std::vector<Observer*> snapshot = observers();
    for (Observer* observer : snapshot) {
        const auto& current = observers();
        // An observer removed during this round may already be destroyed, so its pointer is looked
        // up before use. If the first of three removes the third, the third is skipped; one added
        // meanwhile is first told in the next round.
        if (std::find(current.begin(), current.end(), observer) != current.end()) {
            call(*observer);
        }
    }
}

}  // namespace

void addObserver(Observer& observer) {
    auto& list = observers();
    // A second registration is ignored, so an observer is told once per change and one removal is
    // enough.
    if (std::find(list.begin(), list.end(), &observer) == list.end()) {
        list.push_back(&observer);
    }
}

void removeObserver(Observer& observer) {
    // Removing an observer that is not in the list does nothing.
    std::erase(observers(), &observer);
}

namespace notify {
void formLoaded(Form& f) {
    // Capturing by reference is enough here, as tellAll finishes with the lambda before the
    // arguments go out of scope.
    tellAll([&](Observer& o) { o.formLoaded(f); });
}
void formShown(Form& f, bool modal) {
    tellAll([&](Observer& o) { o.formShown(f, modal); });
}
void formHidden(Form& f) {
    tellAll([&](Observer& o) { o.formHidden(f); });
}
void formUnloaded(Form& f) {
    tellAll([&](Observer& o) { o.formUnloaded(f); });
}
void formChanged(Form& f, Property p, Origin origin) {
    tellAll([&](Observer& o) { o.formChanged(f, p, origin); });
}
void formActivated(Form& f) {
    tellAll([&](Observer& o) { o.formActivated(f); });
}
void controlAdded(Control& c) {
    tellAll([&](Observer& o) { o.controlAdded(c); });
}
void controlRemoved(Control& c) {
    tellAll([&](Observer& o) { o.controlRemoved(c); });
}
void controlChanged(Control& c, Property p, Origin origin) {
    tellAll([&](Observer& o) { o.controlChanged(c, p, origin); });
}
void focusChanged(Form& f, Control* c) {
    tellAll([&](Observer& o) { o.focusChanged(f, c); });
}
void menuAdded(MenuItem& m) {
    tellAll([&](Observer& o) { o.menuAdded(m); });
}
void menuRemoved(MenuItem& m) {
    tellAll([&](Observer& o) { o.menuRemoved(m); });
}
void menuChanged(MenuItem& m, Property p) {
    tellAll([&](Observer& o) { o.menuChanged(m, p); });
}
}  // namespace notify

}  // namespace tavora::ui
