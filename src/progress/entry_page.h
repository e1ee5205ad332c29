#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "progress/progress_entries.h"

namespace tavora::draw {
class Canvas;
}

namespace tavora::progress {

// How one progress entry is laid out: on the viewer's page area or on a
// printed page.  Positions are in the canvas's units (twips on screen, the
// page frame's units in print).
struct EntryPageStyle {
    double titleY = 200;
    double feedbackY = 1000;
    double smallPoints = 8;  // field headings, field texts, goal and tip lines
    double lineLimit = 0;    // a line ends after a blank past this x
    bool stepped = false;    // drawn by Back or Forward: the journal titles
    double bottom = std::numeric_limits<double>::infinity();
    // Starts a further page when a line ends past `bottom`; returns the y to
    // go on from.
    std::function<double()> newPage;
};

// Draws entry `shown` of `entries` (in order of their day) at the canvas's
// pen positions, with the goals of the entry before it.
void drawEntryPage(draw::Canvas& page, const std::vector<ProgressEntry>& entries, std::size_t shown,
                   const EntryPageStyle& style);

}  // namespace tavora::progress
