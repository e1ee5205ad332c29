#include "reports/frm_print_to_screen.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <variant>

#include "platform/draw/fonts.h"
#include "reports/bar_page.h"
#include "reports/daily_log.h"
#include "shell/page_frame.h"

namespace tavora::reports {

namespace {

// A letter sheet, so the reports, laid out in page units with fonts of fixed
// point sizes, stand on the screen as they stand on paper.
constexpr double kScreenPageWidth = 12240;
constexpr double kPageHeight = 15840;
constexpr double kPageUnitsAcross = 8500;
// Grey between two pages.
constexpr double kPageGap = 240;
// The picture and the scroll bar stand this far from the window's top; the
// bar runs down to its bottom margin, along the window's right edge.
constexpr double kMargin = 30;
constexpr double kBarBottomMargin = 45;
constexpr double kScrollBarWidth = 225;
constexpr double kScrollBarLeft = kScreenPageWidth + 65;
constexpr double kClientWidth = kScrollBarLeft + kScrollBarWidth;
constexpr double kClientHeight = 6675;
// Below a page's lowest drawing (page units): the room that keeps the rows
// of a printed page above its footer, and the footer itself.
constexpr double kFooterRoom = 300;

// The lowest point of each drawing, in twips from the top of its canvas.
class LowestPoint {
  public:
    explicit LowestPoint(const draw::Fonts& fonts) : fonts_(fonts) {}

    double twips() const { return lowest_; }

    void operator()(const draw::ScaleChange& change) { scale_ = change.scale; }
    void operator()(const draw::TextRun& run) {
        reach(scale_.toTwipsY(run.y) + fonts_.lineMetrics(run.font).height());
    }
    void operator()(const draw::Line& line) { reachUnits(std::max(line.y1, line.y2)); }
    void operator()(const draw::Box& box) { reachUnits(std::max(box.y1, box.y2)); }
    void operator()(const draw::FilledBox& box) { reachUnits(std::max(box.y1, box.y2)); }
    void operator()(const draw::Point& point) { reachUnits(point.y); }
    void operator()(const draw::Circle& circle) {
        reach(scale_.toTwipsY(circle.y) + circle.radius * scale_.twipsPerUnitX());
    }
    void operator()(const draw::Picture& picture) {
        reachUnits(std::max(picture.y, picture.y + picture.height));
    }

  private:
    void reachUnits(double y) { reach(scale_.toTwipsY(y)); }
    void reach(double twips) { lowest_ = std::max(lowest_, twips); }

    const draw::Fonts& fonts_;
    draw::Scale scale_;
    double lowest_ = 0;
};

// The page frame is decoration: as on paper, a page that cannot take it goes
// on without it.
template <typename Step>
void asDecoration(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

double lowestDrawn(const draw::Canvas& canvas) {
    LowestPoint lowest(canvas.fonts());
    for (const auto& item : canvas.displayList()) {
        std::visit(lowest, item);
    }
    return lowest.twips();
}

}  // namespace

frmPrintToScreen::frmPrintToScreen() : Form("frmPrintToScreen", ui::FormKind::TopLevel) {
    setCaption(" Report");
    move(0, 0, kClientWidth + 120, kClientHeight + 405);
    pctReport.setBackColor(draw::rgb(128, 128, 128));
    pctReport.setBordered(false);
    pctReport.setAutoRedraw(true);
    pctReport.move(kMargin, kMargin, kScreenPageWidth, kPageHeight);
    Form_Resize();
    vsbLabel.setMin(0);
    vsbLabel.setMax(0);
    vsbLabel.setSmallChange(100);
    vsbLabel.setLargeChange(1000);
    vsbLabel.onChange = [this] { vsbLabel_Change(); };
    vsbLabel.onScroll = [this] { vsbLabel_Change(); };
    onResize = [this] { Form_Resize(); };
}

void frmPrintToScreen::Form_Resize() {
    const double barLeft = std::max(0.0, scaleWidth() - kScrollBarWidth);
    vsbLabel.move(barLeft, kMargin, kScrollBarWidth,
                  std::max(0.0, scaleHeight() - kMargin - kBarBottomMargin));
    pctReport.setLeft(kMargin + std::max(0.0, (barLeft - kScrollBarLeft) / 2));
    if (picPage.count() > 0) {
        fitScrollRange();
    }
}

void frmPrintToScreen::vsbLabel_Change() {
    pctReport.setTop(-vsbLabel.value());
}

ui::PictureBox& frmPrintToScreen::addPage() {
    const int number = picPage.count() + 1;
    const double top =
        number == 1 ? 0 : picPage[number - 1].top() + picPage[number - 1].height() + kPageGap;
    auto& sheet = picPage.add(number);
    sheet.setBackColor(draw::colors::White);
    sheet.setBordered(false);
    sheet.setAutoRedraw(true);
    sheet.move(0, top, kScreenPageWidth, kPageHeight);
    sheet.setVisible(true);
    pageOpen_ = true;
    fitPictureToPages();
    return sheet;
}

void frmPrintToScreen::fitPictureToPages() {
    const auto& last = picPage[picPage.count()];
    const double height = last.top() + last.height();
    pctReport.setHeight(height);
    fitScrollRange();
}

void frmPrintToScreen::fitScrollRange() {
    vsbLabel.setMax(
        static_cast<int>(std::ceil(std::max(0.0, pctReport.height() - scaleHeight() + kMargin))));
}

void frmPrintToScreen::finishPage() {
    if (picPage.count() == 0 || !pageOpen_ || page().displayList().empty()) {
        return;
    }
    pageOpen_ = false;
    auto& sheet = picPage[picPage.count()];
    auto& canvas = sheet.canvas();
    const double twipsPerUnit = kScreenPageWidth / kPageUnitsAcross;
    const double lowest = std::ceil(lowestDrawn(canvas) / twipsPerUnit);
    const double height = std::min(kPageHeight / twipsPerUnit, lowest + kFooterRoom);
    // The sheet keeps letter proportions: one unit as many twips down as across.
    sheet.setHeight(height * twipsPerUnit);
    canvas.setScale(0, 0, kPageUnitsAcross, height);
    asDecoration([&] { shell::Module6::frameFooter(canvas); });
    sheet.refresh();
    fitPictureToPages();
}

draw::Canvas& frmPrintToScreen::page() {
    if (picPage.count() == 0) {
        addPage();
    }
    return picPage[picPage.count()].canvas();
}

void frmPrintToScreen::beginFramedPage(const PageFrameText& frame) {
    const draw::Canvas* before = picPage.count() == 0 ? nullptr : &page();
    if (before == nullptr || !before->displayList().empty()) {
        // The pen goes on as the report left it, not as the footer that
        // finishes the page before does.
        const draw::FontSpec font = before != nullptr ? before->font() : draw::FontSpec{};
        const draw::Color color = before != nullptr ? before->foreColor() : draw::colors::Black;
        const int width = before != nullptr ? before->drawWidth() : 1;
        finishPage();
        auto& fresh = addPage().canvas();
        if (before != nullptr) {
            fresh.setFont(font);
            fresh.setForeColor(color);
            fresh.setDrawWidth(width);
        }
    }
    pageOpen_ = true;
    asDecoration(
        [&] { shell::Module6::frameHead(page(), frame.title, frame.userName, frame.dateText); });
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
    if (pageCount() > 0) {
        picPage[pageCount()].refresh();
    }
}

}  // namespace tavora::reports
