#include "reports/frm_print_to_screen.h"

#include <algorithm>

#include "reports/bar_page.h"
#include "reports/daily_log.h"
#include "shell/page_frame.h"

namespace tavora::reports {

namespace {

// As wide as letter paper, so the rows of bars, laid out in page units with
// fonts of fixed point sizes, end where they end on paper, figures included.
constexpr double kPageWidth = 12240;
constexpr double kPageHeight = 50000;
// Grey between two pages.
constexpr double kPageGap = 240;
constexpr double kScrollBarLeft = kPageWidth + 65;
constexpr double kClientWidth = kScrollBarLeft + 225;
constexpr double kClientHeight = 6675;

}  // namespace

frmPrintToScreen::frmPrintToScreen() : Form("frmPrintToScreen", ui::FormKind::TopLevel) {
    setCaption(" Report");
    move(0, 0, kClientWidth + 120, kClientHeight + 405);
    pctReport.setBackColor(draw::rgb(128, 128, 128));
    pctReport.setBordered(false);
    pctReport.setAutoRedraw(true);
    pctReport.move(30, 30, kPageWidth, kPageHeight);
    vsbLabel.move(kScrollBarLeft, 30, 225, 6600);
    vsbLabel.setMin(0);
    vsbLabel.setMax(0);
    vsbLabel.setSmallChange(100);
    vsbLabel.setLargeChange(1000);
    vsbLabel.onChange = [this] { vsbLabel_Change(); };
    vsbLabel.onScroll = [this] { vsbLabel_Change(); };
}

void frmPrintToScreen::vsbLabel_Change() {
    pctReport.setTop(-vsbLabel.value());
}

ui::PictureBox& frmPrintToScreen::addPage() {
    const int number = picPage.count() + 1;
    const double top = (number - 1) * (kPageHeight + kPageGap);
    auto& sheet = picPage.add(number);
    sheet.setBackColor(draw::colors::White);
    sheet.setBordered(false);
    sheet.setAutoRedraw(true);
    sheet.move(0, top, kPageWidth, kPageHeight);
    sheet.setVisible(true);
    const double height = top + kPageHeight;
    pctReport.setHeight(height);
    vsbLabel.setMax(static_cast<int>(std::max(0.0, height - kClientHeight + 30)));
    return sheet;
}

draw::Canvas& frmPrintToScreen::page() {
    if (picPage.count() == 0) {
        addPage();
    }
    return picPage[picPage.count()].canvas();
}

void frmPrintToScreen::beginFramedPage(const PageFrameText& frame) {
    draw::Canvas* canvas = picPage.count() == 0 ? nullptr : &page();
    if (canvas == nullptr || !canvas->displayList().empty()) {
        auto& sheet = addPage();
        if (canvas != nullptr) {
            auto& fresh = sheet.canvas();
            fresh.setFont(canvas->font());
            fresh.setForeColor(canvas->foreColor());
            fresh.setDrawWidth(canvas->drawWidth());
        }
    }
    shell::Module6::subPrinterBoilerplate(page(), frame.title, frame.userName, frame.dateText);
    picPage[picPage.count()].refresh();
}

void frmPrintToScreen::setElementFont(std::string_view element) {
    Module6::subSetReportFont(page(), element);
}

void frmPrintToScreen::subPrintBoilerplate(std::string_view title, std::string_view userName,
                                           std::string_view dateText) {
    beginFramedPage({std::string(title), std::string(userName), std::string(dateText)});
}

void frmPrintToScreen::subPosPrint(int x, int y, draw::Color color, double size, bool bold,
                                   std::string_view text) {
    shell::Module6::subPosPrint(page(), x, y, color, size, bold, text);
}

void frmPrintToScreen::subPrintDailyLog(ReportOptions& frm) {
    drawDailyLog(*this, frm);
    picPage[picPage.count()].refresh();
}

}  // namespace tavora::reports
