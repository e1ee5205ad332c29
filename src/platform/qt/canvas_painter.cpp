/*
 * Replays recorded drawing items on a QPainter, with one call operator of Replay for each kind of
 * item. Coordinates go from canvas units through the current scale to twips and from there to
 * device pixels, while pen widths and point sizes go from canvas pixels to device pixels without
 * the scale. The scale is state that runs along the list, so one and the same Replay has to visit
 * the items in order.
 */
#include "platform/qt/canvas_painter.h"

#include <QImage>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/draw/fonts.h"
#include "platform/qt/convert.h"

namespace tavora::qt {

namespace {

Qt::PenStyle penStyle(draw::DrawStyle style) {
    switch (style) {
        case draw::DrawStyle::Dash:
            return Qt::DashLine;
        case draw::DrawStyle::Dot:
            return Qt::DotLine;
        case draw::DrawStyle::DashDot:
            return Qt::DashDotLine;
        case draw::DrawStyle::DashDotDot:
            return Qt::DashDotDotLine;
        case draw::DrawStyle::Transparent:
            return Qt::NoPen;
        case draw::DrawStyle::Solid:
        case draw::DrawStyle::InsideSolid:
            break;
    }
    return Qt::SolidLine;
}

Qt::BrushStyle brushStyle(draw::FillStyle style) {
    switch (style) {
        case draw::FillStyle::Solid:
            return Qt::SolidPattern;
        case draw::FillStyle::Transparent:
            return Qt::NoBrush;
        case draw::FillStyle::HorizontalLine:
            return Qt::HorPattern;
        case draw::FillStyle::VerticalLine:
            return Qt::VerPattern;
        // Qt names its diagonals the other way round: BDiagPattern is the one that rises to the
        // right.
        case draw::FillStyle::UpwardDiagonal:
            return Qt::BDiagPattern;
        case draw::FillStyle::DownwardDiagonal:
            return Qt::FDiagPattern;
        case draw::FillStyle::Cross:
            return Qt::CrossPattern;
        case draw::FillStyle::DiagonalCross:
            return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

class Replay {
  public:
    Replay(QPainter& painter, double canvasTwipsPerPixel, double pixelsPerTwip)
        : painter_(painter), canvasTpp_(canvasTwipsPerPixel), ppt_(pixelsPerTwip) {}

    // Holds for the items after it, until the next change.
    void operator()(const draw::ScaleChange& change) { scale_ = change.scale; }

    void operator()(const draw::TextRun& run) {
        const auto ascent = draw::Fonts::shared().lineMetrics(run.font).ascent;
        painter_.setFont(toQFont(run.font));
        painter_.setPen(toQColor(run.color));
        // drawText wants the baseline, while run.y is the top of the line, so the ascent, in
        // twips, is added before the step to pixels: a top at 1440 twips and an ascent of 180 at
        // 1/15 pixel per twip give 108.
        const QPointF baseline(x(run.x), (scale_.toTwipsY(run.y) + ascent) * ppt_);
        painter_.drawText(baseline, toQString(run.text));
    }

    void operator()(const draw::Line& line) {
        setPen(line.pen);
        painter_.drawLine(QPointF(x(line.x1), y(line.y1)), QPointF(x(line.x2), y(line.y2)));
    }

    void operator()(const draw::Box& box) {
        setPen(box.pen);
        painter_.setBrush(QBrush(toQColor(box.fill.color), brushStyle(box.fill.style)));
        painter_.drawRect(rect(box.x1, box.y1, box.x2, box.y2));
        painter_.setBrush(Qt::NoBrush);
    }

    void operator()(const draw::FilledBox& box) {
        const auto r = rect(box.x1, box.y1, box.x2, box.y2);
        painter_.fillRect(r, toQColor(box.color));
    }

    void operator()(const draw::Point& point) {
        const double side = std::max(1.0, point.size * canvasTpp_ * ppt_);
        painter_.fillRect(QRectF(x(point.x), y(point.y), side, side), toQColor(point.color));
    }

    void operator()(const draw::Circle& circle) {
        // Both radii use the horizontal scale, so a circle stays round even where the two axes
        // have different scales.
        const double radius = circle.radius * scale_.twipsPerUnitX() * ppt_;
        setPen(circle.pen);
        painter_.setBrush(QBrush(toQColor(circle.fill.color), brushStyle(circle.fill.style)));
        painter_.drawEllipse(QPointF(x(circle.x), y(circle.y)), radius, radius);
        painter_.setBrush(Qt::NoBrush);
    }

    void operator()(const draw::Picture& picture) {
        const QImage image(toQString(picture.path));
        // A picture that can't be loaded leaves its place unpainted, and the replay goes on.
        if (!image.isNull()) {
            painter_.drawImage(
                rect(picture.x, picture.y, picture.x + picture.width, picture.y + picture.height),
                image);
        }
    }

  private:
    double x(double units) const { return scale_.toTwipsX(units) * ppt_; }
    double y(double units) const { return scale_.toTwipsY(units) * ppt_; }
    QRectF rect(double x1, double y1, double x2, double y2) const {
        // A negative scale width or height turns the corners round; normalized() puts the top left
        // one first again.
        return QRectF(QPointF(x(x1), y(y1)), QPointF(x(x2), y(y2))).normalized();
    }
    void setPen(const draw::Pen& pen) {
        QPen qpen(toQColor(pen.color));
        // A width of 2 at 15 twips per pixel is 30 twips: 2 pixels at 1/15 pixel per twip, 12.5 at
        // 600 dots per inch (600 / 1440). Thin pens keep at least one pixel.
        qpen.setWidthF(std::max(1.0, pen.width * canvasTpp_ * ppt_));
        qpen.setStyle(penStyle(pen.style));
        painter_.setPen(qpen);
    }

    QPainter& painter_;
    double canvasTpp_;
    double ppt_;
    draw::Scale scale_;  // the identity: units are twips until a scale change
};

}  // namespace

void paintDisplayList(QPainter& painter, const draw::DisplayList& items, double canvasTwipsPerPixel,
                      double pixelsPerTwip) {
    // The replay changes pen, brush and font; the caller gets its own back.
    painter.save();
    Replay replay(painter, canvasTwipsPerPixel, pixelsPerTwip);
    for (const auto& item : items) {
        std::visit(replay, item);
    }
    painter.restore();
}

}  // namespace tavora::qt
