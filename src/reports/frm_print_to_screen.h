#pragma once

#include <string_view>

#include "platform/draw/color.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "reports/report_pages.h"
#include "reports/report_progress.h"

namespace tavora::reports {

// The Nutrition Summary Report on screen: pages of letter proportions, 8500
// units across like paper, one below the other in the picture pctReport,
// which the scroll bar vsbLabel slides up and down.  Every report, and every
// page break of a long report, begins a new framed page below the ones
// already shown, so reports of one request never lie over each other.  A
// page is as tall as a letter sheet while it is drawn on; once finished it
// is cut to what it holds, with its footer right under its lowest drawing.
// The picture grows with its pages and the scroll range reaches the last
// page's footer.  Closing the window discards the pages.
class frmPrintToScreen : public ui::Form, public ReportPages {
  public:
    frmPrintToScreen();

    ui::PictureBox& pctReport = add<ui::PictureBox>("pctReport");
    ui::VScrollBar& vsbLabel = add<ui::VScrollBar>("vsbLabel");
    // The pages inside pctReport, numbered from 1.
    ui::ControlArray<ui::PictureBox>& picPage = addArray<ui::PictureBox>("picPage", &pctReport);

    // A new page below the last one with the page frame: the title, the
    // date text ending 250 units left of the right edge and the user name;
    // the footer follows when the page is finished.
    void subPrintBoilerplate(std::string_view title, std::string_view userName,
                             std::string_view dateText);
    // Cuts the page in progress to what it holds and prints its footer under
    // it; a new framed page finishes the one before by itself, the report
    // request finishes its last.  A finished page stays as it is.
    void finishPage();
    // Prints the text with a line end at (x, y) on the page in progress, in
    // the colour, size and weight given; the font name stays.
    void subPosPrint(int x, int y, draw::Color color, double size, bool bold,
                     std::string_view text);
    // The daily log of the options' date range on new pages (daily_log.h).
    void subPrintDailyLog(ReportOptions& frm);

    // ReportPages: the page in progress (a first, unframed page when none
    // is shown yet) and a new framed page.
    draw::Canvas& page() override;
    void beginFramedPage(const PageFrameText& frame) override;
    // Module6::subSetReportFont on the page in progress.
    void setElementFont(std::string_view element) override;

    int pageCount() const { return picPage.count(); }

    void vsbLabel_Change();
    // The scroll bar along the window's right edge and as tall as the
    // window, the pages centred in the room left of it.
    void Form_Resize();

  private:
    ui::PictureBox& addPage();
    // The picture as tall as its pages, the scroll range to its bottom.
    void fitPictureToPages();
    // The scroll range down to the picture's bottom in the window's height.
    void fitScrollRange();

    // The last page is still being drawn on.
    bool pageOpen_ = false;
};

}  // namespace tavora::reports
