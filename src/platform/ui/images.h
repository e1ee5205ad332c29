#pragma once

#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace tavora::ui {

// A picture from a file ("" for none), shown at its size or stretched.
class Image : public Control {
  public:
    explicit Image(const ControlInit& init) : Control(init, ControlKind::Image) {}
    bool canFocus() const override { return false; }

    const std::string& picture() const { return picture_; }
    void setPicture(std::string path) { assign(picture_, std::move(path), Property::Picture); }
    bool stretch() const { return stretch_; }
    void setStretch(bool value) { assign(stretch_, value, Property::Stretch); }

  private:
    std::string picture_;
    bool stretch_ = false;
};

// A numbered list of pictures for side bars, list views and tab strips.
class ImageList : public Control {
  public:
    explicit ImageList(const ControlInit& init) : Control(init, ControlKind::ImageList) {
        setVisible(false);
    }
    bool canFocus() const override { return false; }

    struct Picture {
        std::string path;
        std::string key;
    };
    // Adds a picture file; returns its number (0 for the first).
    int add(std::string path, std::string key = {});
    void clear();
    int count() const { return static_cast<int>(pictures_.size()); }
    const Picture& picture(int number) const;       // error 35600 when missing
    int imageWidth() const { return imageWidth_; }  // pixels
    int imageHeight() const { return imageHeight_; }
    void setImageSize(int width, int height);

  private:
    std::vector<Picture> pictures_;
    int imageWidth_ = 32;
    int imageHeight_ = 32;
};

}  // namespace tavora::ui
