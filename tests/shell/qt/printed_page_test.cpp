/*
 * Checks printing from two sides: a page saved as a PDF and the progress window with its Cancel
 * button. The page test draws the frame and wrapped text, ends the document, has pdftoppm turn the
 * PDF into an image and looks for ink in given rectangles. The fixture gives both tests a scratch
 * folder, a fixed clock and an observer for dialogs, and the globals they set are cleared again
 * afterwards.
 */
#include <gtest/gtest.h>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRect>

#include "platform/basic/clock.h"
#include "platform/draw/printer.h"
#include "platform/qt/qt_test_support.h"
#include "shell/cprint.h"
#include "shell/frm_printing.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"

namespace tavora::shell {
namespace {

namespace fs = std::filesystem;

using qt::testing::inked;
using qt::testing::pagePixels;

class PrintedPageTest : public qt::testing::FrontEndTest {
  protected:
    PrintedPageTest() {
        fs::remove_all(folder);
        frontEnd.printing().setPrintoutsFolder(folder);
        // Clicks OK in the dialogs passed to the observer, so that printing does not wait for a
        // person.
        frontEnd.host().setDialogObserver(
            [](QDialog& dialog) { qt::testing::clickButton(dialog, "OK"); });
    }
    ~PrintedPageTest() override {
        fs::remove_all(folder);
        gUserName.clear();
    }

    fs::path folder = testsupport::scratchFolder("printed_page_test");
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(13, 5, 0)}};
};

TEST_F(PrintedPageTest, FrameAndWrappedTextReachThePdf) {
    gUserName = "Ann Smith";
    auto& printer = frontEnd.printer();
    printer.setDocumentTitle("Recipe Recorder");
    auto& page = printer.page();
    Module6::subPrinterBoilerplate(page, "Recipe Recorder", gUserName, "3/5/2026");
    page.setFontName("Arial");
    page.setFontSize(10);
    page.setFontBold(false);
    page.moveTo(0, 1000);
    CPrint wrap(page);
    wrap.setLMargin(1000);
    // Counted from the right edge: on a page 8500 units wide the text must end by 8500 - 4000 =
    // 4500.
    wrap.setRMargin(4000);
    wrap.Output(
        "Preheat the oven to 350 degrees. Mix the flour, the sugar and the soft butter in a "
        "large bowl until the dough is smooth.\r\nRoll the dough out thinly on a floured board, "
        "cut it into rounds of about two inches and bake them for twelve minutes.");
    // Read before the document ends; it bounds the areas searched for ink below.
    const double textBottom = page.currentY();
    printer.endDoc();

    const auto& pdf = frontEnd.printing().lastPdf();
    ASSERT_TRUE(pdf.has_value());
    const auto prefix = (folder / "page").string();
    QProcess pdftoppm;
    // With -singlefile the image is named by the prefix plus .png, without a page number.
    pdftoppm.start("pdftoppm",
                   {"-png", "-r", "100", "-singlefile", QString::fromStdString(pdf->string()),
                    QString::fromStdString(prefix)});
    ASSERT_TRUE(pdftoppm.waitForFinished(-1));
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    const QImage image(QString::fromStdString(prefix + ".png"));
    // Letter paper, 8.5 by 11 inches, at 100 dpi. The rectangles below fit only this size.
    ASSERT_EQ(image.width(), 850);
    ASSERT_EQ(image.height(), 1100);
    // Kept outside the scratch folder, which the fixture's destructor deletes.
    fs::copy_file(prefix + ".png", qt::testing::screenshotFolder() / "printed_page_frame.png",
                  fs::copy_options::overwrite_existing);

    EXPECT_TRUE(inked(image, pagePixels(125, 295, 8375, 305))) << "the title box's top edge";
    EXPECT_TRUE(inked(image, pagePixels(125, 745, 8375, 755))) << "its bottom edge";
    EXPECT_TRUE(inked(image, pagePixels(300, 420, 1500, 600))) << "the title";
    EXPECT_TRUE(inked(image, pagePixels(3000, 420, 3800, 600))) << "the user name";
    EXPECT_TRUE(inked(image, pagePixels(7700, 420, 8250, 600))) << "the date";
    // The strip lies inside the box lines near 300, 750 and 8375, so only text running past the
    // date's end can ink it.
    EXPECT_FALSE(inked(image, pagePixels(8270, 320, 8360, 730))) << "the date ends at 8250";
    EXPECT_TRUE(inked(image, pagePixels(600, 10800, 3000, 10900))) << "the footer";
    EXPECT_FALSE(inked(image, pagePixels(0, 10920, 8500, 10999))) << "nothing below the footer";

    const int bottom = static_cast<int>(textBottom);
    EXPECT_TRUE(inked(image, pagePixels(1000, 1000, 4500, bottom))) << "the wrapped text";
    EXPECT_FALSE(inked(image, pagePixels(4600, 800, 8500, bottom + 200)))
        << "nothing right of the right margin";
    EXPECT_FALSE(inked(image, pagePixels(0, 800, 990, bottom + 200))) << "nothing left of it";
    // The text has one line break of its own and would take two lines unwrapped. Five lines of 150
    // units put the bottom at 1750 or lower.
    EXPECT_GE(bottom, 1000 + 5 * 150) << "several lines at Arial 10 (about 160 units each)";
}

TEST_F(PrintedPageTest, ProgressWindowShowsItsMessageAndCancelWorksByClick) {
    gPrintCancel = false;
    frmPrinting window;
    window.show();
    window.gStatus.setMax(20);
    window.gStatus.setValue(8);
    QWidget* shown = frontEnd.renderer().formWindow(window);
    ASSERT_NE(shown, nullptr);
    shown->grab().save(
        QString::fromStdString((qt::testing::screenshotFolder() / "print_progress.png").string()));
    auto* cancel = widgetOf<QPushButton>(window.cmdCancel);
    ASSERT_NE(cancel, nullptr);
    // No event loop runs between the click and the checks, so the flag and the message must be set
    // by the time click returns.
    cancel->click();
    EXPECT_TRUE(gPrintCancel);
    EXPECT_EQ(window.txtMessage.text(), "Print Canceled.  Please wait ...");
    shown->grab().save(QString::fromStdString(
        (qt::testing::screenshotFolder() / "print_progress_cancelled.png").string()));
    window.unload();
    gPrintCancel = false;
}

}  // namespace
}  // namespace tavora::shell
