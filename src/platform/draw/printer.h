#pragma once

#include <memory>
#include <string>

#include "platform/draw/canvas.h"

namespace tavora::draw {

// Where finished pages go: the renderer of the real printer (or a test's
// collector).  A document is the pages handed over between two documentEnded
// or documentKilled calls.
class PageSink {
  public:
    virtual ~PageSink() = default;
    // A finished page; the canvas holds its display list and scale.
    virtual void pageFinished(const Canvas& page) = 0;
    // The document is complete: print it.  `title` is the document's title
    // (empty when the report gave none); it names the printed document.
    virtual void documentEnded(const std::string& title) = 0;
    // The document is abandoned: throw its pages away.
    virtual void documentKilled() = 0;
};

// The system printer as the report code sees it: one page canvas at a time
// (scale, pen, font and colours carry over from page to page, as on the old
// printer object), NewPage, EndDoc and KillDoc.
class Printer {
  public:
    // A page of widthTwips by heightTwips (letter paper: 12240 by 15840) on a
    // device of twipsPerPixel (2.4 at 600 dpi).
    explicit Printer(PageSink& sink, double widthTwips = 12240, double heightTwips = 15840,
                     double twipsPerPixel = 2.4);

    // The title of the document in progress (a report sets it before its
    // first page); it goes with the document and is cleared when it ends.
    void setDocumentTitle(std::string title) { title_ = std::move(title); }
    const std::string& documentTitle() const { return title_; }

    // The paper's size; the page in progress takes it at once.
    void setPaperSize(double widthTwips, double heightTwips);

    Canvas& page() { return page_; }
    const Canvas& page() const { return page_; }

    // Hands the page over and starts an empty one; the pen goes to (0, 0).
    void newPage();
    // Hands over the last page (when anything was drawn on it) and ends the
    // document.
    void endDoc();
    // Abandons the document and its pages.
    void killDoc();
    // Pages handed over in the present document.
    int pagesFinished() const { return pagesFinished_; }

  private:
    PageSink* sink_;
    Canvas page_;
    int pagesFinished_ = 0;
    std::string title_;
};

}  // namespace tavora::draw
