#pragma once

#include <functional>
#include <string>

#include "platform/draw/canvas.h"
#include "platform/ui/control.h"

namespace tavora::ui {

// A picture box: a surface the screens draw on (its canvas, sized to the box
// and using the box's font and colours) that may also hold controls.
// Drawings stay in the canvas's display list; a renderer replays it after
// each event it passes on, and on Refresh.  Without AutoRedraw, Paint asks
// the screen to draw again.
class PictureBox : public ContainerControl {
  public:
    explicit PictureBox(const ControlInit& init);

    draw::Canvas& canvas() { return canvas_; }
    const draw::Canvas& canvas() const { return canvas_; }

    const std::string& picture() const { return picture_; }  // a picture file, "" for none
    void setPicture(std::string path) { assign(picture_, std::move(path), Property::Picture); }
    bool autoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool value) { assign(autoRedraw_, value, Property::AutoRedraw); }
    bool bordered() const { return bordered_; }
    void setBordered(bool value) { assign(bordered_, value, Property::BorderStyle); }

    // Clears the drawing (Cls).
    void cls();
    // Tells the renderer the drawing changed; fires Paint without AutoRedraw.
    void refresh();

    std::function<void()> onPaint;

    // The renderer needs the surface drawn: Paint fires without AutoRedraw.
    void userPaint();

  protected:
    void propertyChanged(Property property) override;

  private:
    draw::Canvas canvas_;
    std::string picture_;
    bool autoRedraw_ = false;
    bool bordered_ = true;
};

}  // namespace tavora::ui
