#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/control.h"

namespace tavora::ui {

class Form;

class ControlArrayBase {
  public:
    virtual ~ControlArrayBase() = default;
    const std::string& name() const { return name_; }

  protected:
    ControlArrayBase(Form& form, std::string name, Control* container)
        : form_(&form), name_(std::move(name)), container_(container) {}

    Form* form_;
    std::string name_;
    Control* container_;
};

// Controls sharing one name, told apart by Index.  Handlers set through
// handle() receive the element's Index first and apply to elements added
// later too.
template <class T>
class ControlArray : public ControlArrayBase {
  public:
    ControlArray(Form& form, std::string name, Control* container)
        : ControlArrayBase(form, std::move(name), container) {}

    // Adds element `index` (error 360 when it exists already).
    T& add(int index);
    // Removes element `index` (error 340 when it does not exist).
    void remove(int index);

    bool exists(int index) const { return elements_.count(index) != 0; }
    // Element `index`; error 340 when it does not exist.
    T& operator[](int index) const;
    int count() const { return static_cast<int>(elements_.size()); }
    int lbound() const;
    int ubound() const;
    // The elements in order of Index.
    std::vector<T*> elements() const {
        std::vector<T*> list;
        for (const auto& [index, element] : elements_) {
            list.push_back(element);
        }
        return list;
    }

    // Connects an event of every element, present and future:
    //   optMeal.handle(&OptionButton::onClick, [this](int index) { ... });
    template <class Owner, class... Args>
    void handle(std::function<void(Args...)> Owner::*event,
                std::type_identity_t<std::function<void(int, Args...)>> handler) {
        static_assert(std::is_base_of_v<Owner, T>);
        auto wire = [event, handler](T& element) {
            const int index = element.index();
            element.*event = [handler, index](Args... args) {
                handler(index, std::forward<Args>(args)...);
            };
        };
        for (const auto& entry : elements_) {
            wire(*entry.second);
        }
        wirings_.push_back(std::move(wire));
    }

  private:
    std::map<int, T*> elements_;
    std::vector<std::function<void(T&)>> wirings_;
};

}  // namespace tavora::ui
