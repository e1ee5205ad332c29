#pragma once

#include <string>

#include "platform/ui/control.h"

namespace tavora::ui {

// Adds a Caption to a control kind.
template <class Base>
class Captioned : public Base {
  public:
    const std::string& caption() const { return caption_; }
    void setCaption(std::string value) {
        this->assign(caption_, std::move(value), Property::Caption);
    }

  protected:
    using Base::Base;

  private:
    std::string caption_;
};

}  // namespace tavora::ui
