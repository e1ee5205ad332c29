#pragma once

#include "platform/ui/captioned.h"

namespace tavora::ui {

// A frame with a caption around other controls.
class Frame : public Captioned<ContainerControl> {
  public:
    explicit Frame(const ControlInit& init) : Captioned(init, ControlKind::Frame) {}
    bool canFocus() const override { return false; }
};

enum class Bevel { None, Inset, Raised };

// A 3-D panel: a bevelled area with an optional caption, holding controls.
class Panel3D : public Captioned<ContainerControl> {
  public:
    explicit Panel3D(const ControlInit& init) : Captioned(init, ControlKind::Panel3D) {}
    bool canFocus() const override { return false; }

    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment value) { assign(alignment_, value, Property::Alignment); }
    Bevel bevelOuter() const { return bevelOuter_; }
    void setBevelOuter(Bevel value) { assign(bevelOuter_, value, Property::BorderStyle); }

  private:
    Alignment alignment_ = Alignment::Center;
    Bevel bevelOuter_ = Bevel::Raised;
};

}  // namespace tavora::ui
