// Views of picture boxes (the canvas replayed) and images.
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <functional>

#include "platform/qt/canvas_painter.h"
#include "platform/qt/control_views.h"
#include "platform/qt/convert.h"
#include "platform/ui/images.h"
#include "platform/ui/picture_box.h"

namespace tavora::qt {

namespace {

// Paints the box's colour, its picture and the canvas's display list.  A box
// without AutoRedraw first asks the screen to draw (Paint).
class CanvasWidget : public QWidget {
  public:
    CanvasWidget(ui::PictureBox& box, QWidget* parent) : QWidget(parent), box_(box) {}

    std::function<void()> beforePaint;

  protected:
    void paintEvent(QPaintEvent*) override {
        // This runs before the painter opens, so that what the Paint handler draws is already in
        // the display list replayed below.
        if (beforePaint) {
            beforePaint();
        }
        QPainter painter(this);
        // Later layers cover earlier ones: colour, picture, drawings, then the border, which
        // nothing can paint over.
        painter.fillRect(rect(), toQColor(box_.backColor()));
        if (!box_.picture().empty()) {
            painter.drawPixmap(0, 0, QPixmap(toQString(box_.picture())));
        }
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The last argument is pixels per twip: at 15 twips a pixel it is 1/15, so 1440 twips span
        // 96 pixels.
        paintDisplayList(painter, box_.canvas().displayList(), box_.canvas().twipsPerPixel(),
                         1.0 / screenTwipsPerPixel());
        if (box_.bordered()) {
            painter.setPen(palette().color(QPalette::Dark));
            // An outline drawn by drawRect reaches one pixel beyond the rectangle's width and
            // height; without the -1 the right and bottom edges would fall outside the widget.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

  private:
    ui::PictureBox& box_;
};

// Ties the box to its CanvasWidget in both directions: a change to the model's looks asks for a
// repaint, and a repaint of a box without AutoRedraw runs the model's Paint first.
class PictureBoxView : public ControlView {
  public:
    PictureBoxView(ui::PictureBox& box, Renderer& renderer)
        : ControlView(box, renderer), box_(box) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        switch (property) {
            case ui::Property::Drawing:
            case ui::Property::Picture:
            case ui::Property::BackColor:
            case ui::Property::BorderStyle:
                if (!painting_) {  // drawing done in Paint is already on its way
                    // This only queues a repaint, so several changes in a row are painted
                    // together.
                    widget()->update();
                }
                break;
            default:
                break;
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new CanvasWidget(box_, parent);
        w->beforePaint = [this] {
            if (!box_.autoRedraw() && !isRetired()) {
                // The flag must cover the whole of userPaint: drawing there comes back to update()
                // as Drawing, and would otherwise queue a new paint from within each paint,
                // without end.
                painting_ = true;
                fromUser([this] { box_.userPaint(); });
                painting_ = false;
            }
        };
        return w;
    }
    bool clicksOnRelease() const override { return true; }

    // Mouse positions in the canvas's own scale.
    ui::MouseEventArgs mouseArgs(const QMouseEvent& event) const override {
        auto args = ControlView::mouseArgs(event);
        const auto& scale = box_.canvas().scale();
        args.x = scale.fromTwipsX(args.x);
        args.y = scale.fromTwipsY(args.y);
        return args;
    }

  private:
    ui::PictureBox& box_;
    bool painting_ = false;
};

// Leaves the painting to a QLabel, so a change only has to hand over the pixmap again; an empty
// picture path gives a null pixmap, which shows nothing.
class ImageView : public ControlView {
  public:
    ImageView(ui::Image& image, Renderer& renderer) : ControlView(image, renderer), image_(image) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        if (property == ui::Property::Picture || property == ui::Property::Stretch) {
            auto* w = static_cast<QLabel*>(widget());
            w->setPixmap(image_.picture().empty() ? QPixmap()
                                                  : QPixmap(toQString(image_.picture())));
            // With stretch on, the pixmap fills the label; otherwise it keeps its own size at the
            // top left, as makeWidget aligned it.
            w->setScaledContents(image_.stretch());
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new QLabel(parent);
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return w;
    }
    bool clicksOnRelease() const override { return true; }

  private:
    ui::Image& image_;
};

}  // namespace

// Returns nullptr for other kinds, which lets makeControlView go on to its next factory. The casts
// rely on kind() matching the control's real class.
std::unique_ptr<ControlView> makePictureView(ui::Control& control, Renderer& renderer) {
    switch (control.kind()) {
        case ui::ControlKind::PictureBox:
            return std::make_unique<PictureBoxView>(static_cast<ui::PictureBox&>(control),
                                                    renderer);
        case ui::ControlKind::Image:
            return std::make_unique<ImageView>(static_cast<ui::Image&>(control), renderer);
        default:
            return nullptr;
    }
}

}  // namespace tavora::qt
