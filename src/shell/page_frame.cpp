#include "shell/page_frame.h"

#include <algorithm>
#include <cmath>

#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/numeric.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::shell::Module6 {

namespace {

constexpr double kPageWidth = 8500;
constexpr double kPageHeight = 11000;
constexpr int kTitleX = 300;
constexpr int kTitleY = 400;
constexpr double kUserNameX = 3000;
// Room kept between a long title and the user name.
constexpr double kNameGap = 200;
constexpr draw::Color kBlue = draw::rgb(0, 0, 255);

std::string footerText() {
    const basic::DateTime now = basic::now();
    return gUserName + std::string(kFooterNotice) + basic::shortDate(now.date) + "    " +
           basic::longTime(now.time);
}

// The title box, outline only whatever fill the page had.
void titleBox(draw::Canvas& page) {
    const draw::FillStyle fill = page.fillStyle();
    page.setFillStyle(draw::FillStyle::Transparent);
    page.box(125, 300, 8375, 750, draw::colors::Black);
    page.setFillStyle(fill);
}

// Arial 6 bold, black: the footer's font, which the frame leaves set.
void footerLook(draw::Canvas& page) {
    page.setFontName("Arial");
    page.setFontSize(6);
    page.setFontBold(true);
    page.setFontUnderline(false);
    page.setForeColor(draw::colors::Black);
}

}  // namespace

void subPrinterBoilerplate(draw::Canvas& page, std::string_view title, std::string_view userName,
                           std::string_view dateText) {
    try {
        frameHead(page, title, userName, dateText);
        frameFooter(page);
    } catch (const std::exception&) {
        // The frame is decoration: a page that cannot take it goes on without it.
    }
}

void frameHead(draw::Canvas& page, std::string_view title, std::string_view userName,
               std::string_view dateText) {
    page.setScale(0, 0, kPageWidth, kPageHeight);
    page.setFontName("Arial");
    page.setFontUnderline(false);
    page.setDrawWidth(2);
    titleBox(page);
    subPosPrint(page, kTitleX, kTitleY, kBlue, 11, true, title);
    const double titleEnd = kTitleX + page.textWidth(title);
    const double dateX = basic::roundHalfEven(page.scaleWidth() - page.textWidth(dateText) - 250);
    subPosPrint(page, static_cast<int>(dateX), kTitleY, kBlue, 11, true, dateText);
    // A title that reaches the user name's place pushes the name right.
    const double nameX = std::max(kUserNameX, std::ceil(titleEnd + kNameGap));
    subPosPrint(page, static_cast<int>(nameX), kTitleY, kBlue, 12, true, userName);
    footerLook(page);
}

void frameFooter(draw::Canvas& page) {
    footerLook(page);
    page.setCurrentY(page.scaleHeight() - 200);
    page.setCurrentX(600);
    page.print(footerText(), draw::semicolon);
}

void subPrinterBoilerplate(std::string_view title, std::string_view userName,
                           std::string_view dateText) {
    subPrinterBoilerplate(ui::host().printer().page(), title, userName, dateText);
}

void subPosPrint(draw::Canvas& page, int x, int y, draw::Color color, double size, bool bold,
                 std::string_view text) {
    page.moveTo(x, y);
    page.setForeColor(color);
    page.setFontSize(size);
    page.setFontBold(bold);
    // Only the printing itself can fail (a font the page cannot measure).
    runTrappedStep([&] { page.print(text); }, "subPosPrint", "");
}

}  // namespace tavora::shell::Module6
