#pragma once

#include <string>
#include <string_view>

namespace tavora::draw {
class Canvas;
class Printer;
}  // namespace tavora::draw

namespace tavora::reports {

// The three texts of a page frame: the title, the user name and the date
// text at the right of the title box.
struct PageFrameText {
    std::string title;
    std::string userName;
    std::string dateText;
};

// Where a report draws: the page in progress, and a new page begun with the
// page frame when the report runs past the bottom of the page in progress.
// The printer hands the finished page on; the report screen puts the new
// page below the ones it holds.
class ReportPages {
  public:
    virtual ~ReportPages() = default;
    virtual draw::Canvas& page() = 0;
    // A fresh page with the frame drawn on it; the page's pen, font and
    // colours carry over from the page before.
    virtual void beginFramedPage(const PageFrameText& frame) = 0;
    // Sets the page's font for a bar-report element ("txt", "bar", ...).
    virtual void setElementFont(std::string_view element) = 0;
};

// The system printer's document: the first framed page is the page in
// progress when nothing has been drawn on it yet; a document without a title
// takes its first frame's.
class PrinterPages : public ReportPages {
  public:
    explicit PrinterPages(draw::Printer& printer) : printer_(&printer) {}
    draw::Canvas& page() override;
    void beginFramedPage(const PageFrameText& frame) override;
    void setElementFont(std::string_view element) override;

  private:
    draw::Printer* printer_;
};

}  // namespace tavora::reports
