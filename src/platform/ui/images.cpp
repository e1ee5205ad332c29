/*
 * Keeps the pictures in the order added; a number from add() stays good until clear(), as single
 * pictures are not removed.
 */
#include "platform/ui/images.h"

#include "platform/basic/error.h"

namespace tavora::ui {

int ImageList::add(std::string path, std::string key) {
    pictures_.push_back(Picture{std::move(path), std::move(key)});
    changed(Property::List);
    return count() - 1;
}

void ImageList::clear() {
    pictures_.clear();
    changed(Property::List);
}

const ImageList::Picture& ImageList::picture(int number) const {
    if (number < 0 || number >= count()) {
        throw basic::Error(35600, "Index out of bounds");
    }
    return pictures_[static_cast<std::size_t>(number)];
}

void ImageList::setImageSize(int width, int height) {
    if (imageWidth_ == width && imageHeight_ == height) {
        return;
    }
    // Both sides are stored before the one announcement, so an observer does not see a
    // half-changed size.
    imageWidth_ = width;
    imageHeight_ = height;
    changed(Property::Style);
}

}  // namespace tavora::ui
