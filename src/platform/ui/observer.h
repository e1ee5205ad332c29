#pragma once

#include "platform/ui/types.h"

namespace tavora::ui {

class Control;
class Form;
class MenuItem;

// What a renderer learns about the model.  Every method has an empty default
// so an observer overrides only what it follows.  Values are read from the
// model at the time of the call; calls arrive synchronously, in the order the
// changes happen.
class Observer {
  public:
    virtual ~Observer() = default;

    virtual void formLoaded(Form&) {}
    virtual void formShown(Form&, bool /*modal*/) {}
    virtual void formHidden(Form&) {}
    virtual void formUnloaded(Form&) {}
    virtual void formChanged(Form&, Property, Origin) {}
    virtual void formActivated(Form&) {}

    virtual void controlAdded(Control&) {}
    virtual void controlRemoved(Control&) {}
    virtual void controlChanged(Control&, Property, Origin) {}
    virtual void focusChanged(Form&, Control* /*nowFocused*/) {}

    virtual void menuAdded(MenuItem&) {}
    virtual void menuRemoved(MenuItem&) {}
    virtual void menuChanged(MenuItem&, Property) {}
};

// Observers see every form; they are not owned.
void addObserver(Observer& observer);
void removeObserver(Observer& observer);

// Used by the model to tell every observer.
namespace notify {
void formLoaded(Form&);
void formShown(Form&, bool modal);
void formHidden(Form&);
void formUnloaded(Form&);
void formChanged(Form&, Property, Origin);
void formActivated(Form&);
void controlAdded(Control&);
void controlRemoved(Control&);
void controlChanged(Control&, Property, Origin);
void focusChanged(Form&, Control*);
void menuAdded(MenuItem&);
void menuRemoved(MenuItem&);
void menuChanged(MenuItem&, Property);
}  // namespace notify

}  // namespace tavora::ui
