/*
 * Keeps the lists behind the program's form registry. Forms report their loading, unloading and
 * destruction here, which takes their raw pointers out of loaded_, active_ and modalShows_, while
 * owned_ alone keeps forms alive. Unloading leaves the object and its modal entries in place;
 * collect() or the form's destruction comes later.
 */
#include "platform/ui/forms.h"

#include <algorithm>

namespace tavora::ui {

Forms::~Forms() {
    // Forms unhook themselves from the registry while they are destroyed.
    auto owned = std::move(owned_);
    owned.clear();
}

Form* Forms::find(std::string_view name) const {
    for (Form* form : loaded_) {
        if (form->name() == name) {
            return form;
        }
    }
    return nullptr;
}

Form* Forms::mdiMain() const {
    for (Form* form : loaded_) {
        if (form->kind() == FormKind::MdiMain) {
            return form;
        }
    }
    return nullptr;
}

void Forms::unloadAll(const Form* except) {
    // Unload handlers may unload or destroy other forms, so the loop walks a copy and looks each
    // pointer up in loaded_ before using it.
    const std::vector<Form*> snapshot = loaded_;
    for (Form* form : snapshot) {
        if (form != except && std::find(loaded_.begin(), loaded_.end(), form) != loaded_.end()) {
            form->unloadWith(UnloadMode::AppWindows, false);
        }
    }
}

void Forms::collect() {
    std::erase_if(owned_, [](const std::unique_ptr<Form>& form) {
        return !form->isLoaded() && !form->inModalShow();
    });
}

void Forms::loadedForm(Form& form) {
    if (std::find(loaded_.begin(), loaded_.end(), &form) == loaded_.end()) {
        loaded_.push_back(&form);
    }
}

void Forms::unloadedForm(Form& form) {
    std::erase(loaded_, &form);
    if (active_ == &form) {
        active_ = nullptr;
    }
}

void Forms::destroyedForm(Form& form) {
    unloadedForm(form);
    std::erase(modalShows_, &form);
}

// Searches from the end because a form can be listed twice: with A, B, A, ending A leaves A, B.
// std::next() is needed because base() points one past the element a reverse iterator stands for.
void Forms::modalShowEnded(Form& form) {
    if (const auto last = std::find(modalShows_.rbegin(), modalShows_.rend(), &form);
        last != modalShows_.rend()) {
        modalShows_.erase(std::next(last).base());
    }
}

Form* Forms::topModal() const {
    for (auto it = modalShows_.rbegin(); it != modalShows_.rend(); ++it) {
        if ((*it)->isLoaded() && (*it)->visible()) {
            return *it;
        }
    }
    return nullptr;
}

Forms& forms() {
    // Never destroyed: forms may still be alive while other statics go away
    // at exit.
    static Forms* registry = new Forms;
    return *registry;
}

bool isFormLoaded(std::string_view name) {
    return forms().isLoaded(name);
}

}  // namespace tavora::ui
