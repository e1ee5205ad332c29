/*
 * Fills the shell's table of screen openers with plain MDI child forms that load when asked for,
 * so a test can see which screens were opened. The openers hold bare pointers to forms owned here,
 * so none may run once this object is gone.
 */
#include "support/stand_in_screens.h"

#include "shell/screen_openers.h"

namespace tavora::testsupport {

StandInScreens::~StandInScreens() {
    for (auto& [name, form] : forms_) {
        if (form->isLoaded()) {
            form->unload();
        }
    }
}

void StandInScreens::add(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        auto& form = forms_[name];
        form = std::make_unique<ui::Form>(name, ui::FormKind::MdiChild);
        shell::screens().add(name, [screen = form.get()]() -> ui::Form& {
            screen->load();
            return *screen;
        });
    }
}

bool StandInScreens::shown(const std::string& name) const {
    auto found = forms_.find(name);
    return found != forms_.end() && found->second->isLoaded() && found->second->visible();
}

}  // namespace tavora::testsupport
