/*
 * A caption that cannot take the focus, with settings for how it is drawn. Each setter hands its
 * member to assign together with the property to announce, so a new setting should do the same.
 */
#pragma once

#include "platform/ui/captioned.h"

namespace tavora::ui {

class Label : public Captioned<Control> {
  public:
    explicit Label(const ControlInit& init) : Captioned(init, ControlKind::Label) {}
    bool canFocus() const override { return false; }

    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment value) { assign(alignment_, value, Property::Alignment); }
    bool transparent() const { return transparent_; }  // BackStyle 0
    void setTransparent(bool value) { assign(transparent_, value, Property::BackStyle); }
    bool bordered() const { return bordered_; }  // BorderStyle fixed single
    void setBordered(bool value) { assign(bordered_, value, Property::BorderStyle); }
    bool wordWrap() const { return wordWrap_; }
    // Announced under the general Style property, so whoever handles Style must read wordWrap()
    // again.
    void setWordWrap(bool value) { assign(wordWrap_, value, Property::Style); }

  private:
    Alignment alignment_ = Alignment::Left;
    bool transparent_ = false;
    bool bordered_ = false;
    bool wordWrap_ = true;
};

}  // namespace tavora::ui
