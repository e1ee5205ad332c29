/*
 * Keeps the canvas in step with the box. The constructor copies the font and colours once, and
 * propertyChanged then passes on later changes of these and of the size. cls and refresh report
 * the drawing as changed, and refresh and userPaint raise onPaint unless AutoRedraw is on.
 */
#include "platform/ui/picture_box.h"

namespace tavora::ui {

PictureBox::PictureBox(const ControlInit& init) : ContainerControl(init, ControlKind::PictureBox) {
    canvas_.setFont(font());
    canvas_.setForeColor(foreColor());
    canvas_.setBackColor(backColor());
}

void PictureBox::propertyChanged(Property property) {
    switch (property) {
        case Property::Width:
        case Property::Height:
            canvas_.resize(width(), height());
            break;
        case Property::Font:
            canvas_.setFont(font());
            break;
        case Property::ForeColor:
            canvas_.setForeColor(foreColor());
            break;
        case Property::BackColor:
            canvas_.setBackColor(backColor());
            break;
        default:
            break;
    }
}

void PictureBox::cls() {
    canvas_.cls();
    changed(Property::Drawing);
}

void PictureBox::refresh() {
    // Reported before Paint is raised, so what the handler draws comes after this notice.
    changed(Property::Drawing);
    if (!autoRedraw_) {
        raise(onPaint);
    }
}

void PictureBox::userPaint() {
    if (!autoRedraw_) {
        raise(onPaint);
    }
}

}  // namespace tavora::ui
