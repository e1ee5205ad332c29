#pragma once

#include <QPainter>

#include "platform/draw/display_list.h"

namespace tavora::qt {

// Replays a canvas's display list with QPainter.  Positions go through the
// list's scale changes to twips and then to device pixels (pixelsPerTwip);
// pen widths and points are in pixels of the canvas's own device
// (canvasTwipsPerPixel), so a printed page looks like its on-screen twin.
void paintDisplayList(QPainter& painter, const draw::DisplayList& items, double canvasTwipsPerPixel,
                      double pixelsPerTwip);

}  // namespace tavora::qt
