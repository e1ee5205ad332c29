/*
 * Reuses one canvas for every page: the sink gets a reference and the page is cleared right
 * afterwards, so a sink must take what it needs before pageFinished returns.
 */
#include "platform/draw/printer.h"

namespace tavora::draw {

Printer::Printer(PageSink& sink, double widthTwips, double heightTwips, double twipsPerPixel)
    : sink_(&sink), page_(widthTwips, heightTwips, twipsPerPixel) {}

void Printer::setPaperSize(double widthTwips, double heightTwips) {
    page_.resize(widthTwips, heightTwips);
}

void Printer::newPage() {
    sink_->pageFinished(page_);
    ++pagesFinished_;
    page_.cls();
}

void Printer::endDoc() {
    if (!page_.displayList().empty()) {
        sink_->pageFinished(page_);
        ++pagesFinished_;
    }
    // A blank last page is dropped, yet earlier pages still end the document.
    if (pagesFinished_ > 0) {
        sink_->documentEnded(title_);
    }
    page_.cls();
    pagesFinished_ = 0;
    title_.clear();
}

void Printer::killDoc() {
    sink_->documentKilled();
    page_.cls();
    pagesFinished_ = 0;
    title_.clear();
}

}  // namespace tavora::draw
