#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/form.h"

namespace tavora::ui {

// The program's forms.  get<F>() gives the one shared instance of a form class,
// creating and loading it on first use (and again after it was unloaded);
// create<F>() makes a further instance for screens that open several.  Every
// loaded form is listed here, however it was made.
//
// An unloaded form the registry made stays alive until collect(), so a
// handler that unloads its own form can go on running; the event loop calls
// collect() when no handler runs.
class Forms {
  public:
    Forms() = default;
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;
    ~Forms();

    template <class F>
    F& get() {
        if (F* existing = find<F>()) {
            return *existing;
        }
        return create<F>();
    }

    // A new instance, loaded.
    template <class F>
    F& create() {
        auto form = std::make_unique<F>();
        F& result = *form;
        owned_.push_back(std::move(form));
        result.load();
        return result;
    }

    // The loaded shared instance of F, or nullptr; loads nothing.
    template <class F>
    F* find() const {
        for (Form* form : loaded_) {
            if (auto* match = dynamic_cast<F*>(form)) {
                return match;
            }
        }
        return nullptr;
    }

    // A loaded form by name (the first loaded when several share it).
    Form* find(std::string_view name) const;
    bool isLoaded(std::string_view name) const { return find(name) != nullptr; }
    // Loaded forms in the order they were loaded.
    const std::vector<Form*>& loaded() const { return loaded_; }
    // The loaded multiple-document main window, if any.
    Form* mdiMain() const;
    // The active form, if any.
    Form* active() const { return active_; }

    // The control that takes the keys when a window gets them for the first
    // time: the program's rule names it for the screens whose typing does
    // not start at the first control of their tab order; nullptr leaves them
    // to that first control (the front end knows which controls take keys).
    using OpeningFocus = std::function<Control*(const Form&)>;
    void setOpeningFocus(OpeningFocus rule) { openingFocus_ = std::move(rule); }
    Control* openingFocus(const Form& form) const {
        return openingFocus_ ? openingFocus_(form) : nullptr;
    }

    // Unloads every loaded form but `except`, in load order; unload handlers
    // run and a cancel is ignored for this shutdown.
    void unloadAll(const Form* except = nullptr);
    // Destroys the unloaded forms this registry made, except one whose modal
    // show is still running.  Call it only where no event handler runs (the
    // outermost event loop, a test's end).
    void collect();

    // Used by Form.
    void loadedForm(Form& form);
    void unloadedForm(Form& form);
    void destroyedForm(Form& form);
    void setActive(Form* form) { active_ = form; }
    // The modal showings running, innermost last.
    void modalShowStarted(Form& form) { modalShows_.push_back(&form); }
    void modalShowEnded(Form& form);
    std::size_t modalShowsRunning() const { return modalShows_.size(); }
    // The innermost modal form still on the screen, if any: no other form
    // can be brought to the front while it is.
    Form* topModal() const;

  private:
    std::vector<std::unique_ptr<Form>> owned_;
    std::vector<Form*> loaded_;
    Form* active_ = nullptr;
    std::vector<Form*> modalShows_;
    OpeningFocus openingFocus_;
};

// The registry of the running program (or test).
Forms& forms();
bool isFormLoaded(std::string_view name);

}  // namespace tavora::ui
