/*
 * Tests printing, help and document viewing through the front end, working on real files in a
 * scratch folder. The printing tests draw on the printer's page, finish with endDoc and then look
 * at the file that lastPdf names. Dialogs are answered by an observer, which has to be in place
 * before the call that shows them, since nobody is there to click. The two drawing tests leave the
 * printer out: they paint a canvas's display list into an image and read its pixels.
 */
#include <gtest/gtest.h>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/basic/clock.h"
#include "platform/basic/error.h"
#include "platform/draw/fonts.h"
#include "platform/draw/printer.h"
#include "platform/qt/canvas_painter.h"
#include "platform/qt/front_end.h"
#include "platform/qt/help_window.h"
#include "platform/qt/message_banner.h"
#include "qt_test_support.h"
#include "support/process_folder.h"

namespace tavora::qt {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder, with printouts sent below it, and an observer that answers OK.
// The setup can sit in the constructor because the base class has already built frontEnd by then.
class QtServicesTest : public testing::FrontEndTest {
  protected:
    QtServicesTest() {
        // A run that was cut short never reached the destructor, and its leftovers would upset the
        // checks that a file does not exist.
        fs::remove_all(folder);
        fs::create_directories(folder);
        frontEnd.printing().setPrintoutsFolder(folder / "Printouts");
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            // Message boxes alone have their text kept; other dialogs are just answered.
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                told << box->text().toStdString();
            }
            testing::clickButton(dialog, "OK");
        });
    }
    ~QtServicesTest() override { fs::remove_all(folder); }

    // A report page: a title, a framed table with lines and a filled bar.
    static void drawPage(draw::Canvas& page, const std::string& title) {
        // Letter paper is 8.5 by 11 inches, so one unit is a thousandth of an inch both ways.
        page.setScale(0, 0, 8500, 11000);
        page.setFontName("Arial");
        page.setFontSize(18);
        page.setFontBold(true);
        page.moveTo(500, 500);
        page.print(title);
        page.setFontSize(10);
        page.setFontBold(false);
        page.box(500, 1500, 8000, 6000);
        // Each rule lies 400 units below the top of its row's text. The last row (7) prints at
        // 5200 with its rule at 5600, still inside the frame that ends at 6000.
        for (int row = 0; row < 8; ++row) {
            page.moveTo(700, 1700 + row * 500);
            page.print("Row", row + 1);
            page.line(500, 2100 + row * 500, 8000, 2100 + row * 500);
        }
        page.filledBox(4000, 7000, 7000, 7600, draw::rgb(0, 0, 128));
    }

    fs::path folder = testsupport::scratchFolder("qt_services_test");
    // The texts run together with no separator, so tests search this for a part and don't compare
    // the whole.
    std::ostringstream told;
};

TEST_F(QtServicesTest, TwoPageReportBecomesAPdfWithBothPagesInked) {
    auto& printer = frontEnd.printer();
    printer.setDocumentTitle("Sample Report");
    drawPage(printer.page(), "Sample Report - page 1");
    printer.newPage();
    drawPage(printer.page(), "Sample Report - page 2");
    printer.endDoc();

    const auto& pdf = frontEnd.printing().lastPdf();
    ASSERT_TRUE(pdf.has_value());
    EXPECT_TRUE(fs::exists(*pdf));
    EXPECT_EQ(pdf->parent_path(), folder / "Printouts");
    // rfind with position 0 matches at the start alone, so this reads "begins with"; the rest of
    // the name depends on the clock.
    EXPECT_EQ(pdf->filename().string().rfind("Sample Report ", 0), 0u);
    EXPECT_NE(told.str().find("saved as " + pdf->string()), std::string::npos)
        << "the user is told where the PDF went: " << told.str();

    // pdftoppm adds the page number and extension to this prefix, giving page-1.png and
    // page-2.png.
    const auto prefix = (folder / "page").string();
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-png", "-r", "50", QString::fromStdString(pdf->string()),
                                QString::fromStdString(prefix)});
    // -1 waits without a time limit. The result is false when the program could not be started, so
    // a machine without pdftoppm fails here and not at the exit code.
    ASSERT_TRUE(pdftoppm.waitForFinished(-1));
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    for (int page : {1, 2}) {
        const auto png = folder / ("page-" + std::to_string(page) + ".png");
        QImage image(QString::fromStdString(png.string()));
        ASSERT_FALSE(image.isNull()) << png;
        EXPECT_TRUE(testing::hasInk(image)) << "page " << page << " is blank";
        // At 50 dots per inch a letter page is 425 by 550 pixels, a ratio of 0.773. A4 would give
        // 0.707, well outside the tolerance.
        EXPECT_NEAR(double(image.width()) / image.height(), 8.5 / 11, 0.01) << "letter paper";
        fs::copy_file(
            png, testing::screenshotFolder() / ("sample_report-" + std::to_string(page) + ".png"),
            fs::copy_options::overwrite_existing);
    }
    // endDoc closes the page being drawn and must not add a blank one after it.
    EXPECT_FALSE(fs::exists(folder / "page-3.png"));
}

TEST_F(QtServicesTest, PrintoutsInTheSameSecondNeverWriteOverEachOther) {
    // Holds the clock still while it lives, so both runs below ask for the same file name.
    const basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(13, 5, 0)}};
    const auto printouts = folder / "Printouts";
    fs::create_directories(printouts);
    // Another program took the first name already.
    std::ofstream(printouts / "Log 2026-03-05 13.05.00.pdf") << "someone else's";
    std::vector<fs::path> made;
    for (int run = 0; run < 2; ++run) {
        auto& printer = frontEnd.printer();
        printer.setDocumentTitle("Log");
        drawPage(printer.page(), "Log");
        printer.endDoc();
        ASSERT_TRUE(frontEnd.printing().lastPdf().has_value());
        made.push_back(*frontEnd.printing().lastPdf());
    }
    // The plain name is taken, so the first run gets (2) and the second, finding that taken too,
    // gets (3).
    EXPECT_EQ(made, (std::vector<fs::path>{printouts / "Log 2026-03-05 13.05.00 (2).pdf",
                                           printouts / "Log 2026-03-05 13.05.00 (3).pdf"}));
    std::ifstream other(printouts / "Log 2026-03-05 13.05.00.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "someone else's");
}

// Without a printer the document becomes a PDF file and no print dialog is
// needed; offered a selection, the user is still asked for the part to print.
TEST_F(QtServicesTest, WithoutAPrinterSelectionOrAllIsAskedWhenASelectionIsOffered) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "a printer is set up here: the print dialog itself is shown";
    }
    const struct {
        const char* name;
        bool offered;
        const char* pressed;            // nullptr: no question expected
        std::optional<bool> selection;  // nothing: cancelled
    } cases[] = {
        {"nothing selected", false, nullptr, false},
        {"selection kept", true, "Selection", true},
        {"all chosen", true, "All", false},
        {"cancelled", true, "Cancel", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // Takes the place of the fixture's observer, which would look for an OK button and not
        // count the questions.
        frontEnd.host().setDialogObserver([&](QDialog& dialog) {
            ++asked;
            EXPECT_TRUE(testing::clickButton(dialog, c.pressed));
        });
        ui::PrintChoice offer;
        // The number of copies is not asked about here, so it has to come back as it was offered.
        offer.copies = 2;
        offer.selection = c.offered;
        const auto chosen = frontEnd.host().printDialog(offer);
        EXPECT_EQ(asked, c.pressed != nullptr ? 1 : 0);
        // Once both are known to agree, a choice that was made means the expected selection holds
        // a value, and reading it below is valid.
        ASSERT_EQ(chosen.has_value(), c.selection.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->selection, *c.selection);
            EXPECT_EQ(chosen->copies, 2);
        }
    }
}

// Covers both a page already finished by newPage and the one still being drawn. The endDoc after
// killDoc then finds no document to print.
TEST_F(QtServicesTest, KilledDocumentPrintsNothing) {
    auto& printer = frontEnd.printer();
    drawPage(printer.page(), "Discarded");
    printer.newPage();
    drawPage(printer.page(), "Discarded too");
    printer.killDoc();
    printer.endDoc();
    EXPECT_FALSE(frontEnd.printing().lastPdf().has_value());
    // The folder may be missing or merely empty. The exists test comes first because is_empty
    // throws on a missing path.
    EXPECT_FALSE(fs::exists(folder / "Printouts") && !fs::is_empty(folder / "Printouts"));
}

TEST_F(QtServicesTest, PrinterThatCannotWriteRaisesError482) {
    // A plain file where a parent folder is needed stops the folder from being made, whatever
    // rights the test runs with.
    std::ofstream(folder / "not-a-folder") << "x";
    frontEnd.printing().setPrintoutsFolder(folder / "not-a-folder" / "Printouts");
    auto& printer = frontEnd.printer();
    drawPage(printer.page(), "Nowhere");
    try {
        printer.endDoc();
        FAIL() << "printing into a file's place succeeded";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::err::PrinterError);
    }
}

TEST_F(QtServicesTest, DisplayListIsReplayedAtItsScale) {
    draw::Canvas canvas(3000, 1500, 15);
    canvas.setScale(0, 0, 100, 50);  // a user scale: 30 twips per unit
    // In twips the box runs from (1500, 750) to (3000, 1500). At 15 twips to a pixel that is (100,
    // 50) to (200, 100), the bottom-right quarter of the image.
    canvas.filledBox(50, 25, 100, 50, draw::rgb(255, 0, 0));
    canvas.line(0, 0, 50, 0, draw::rgb(0, 0, 255));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintDisplayList(painter, canvas.displayList(), canvas.twipsPerPixel(), 1.0 / 15);
    painter.end();
    EXPECT_EQ(image.pixelColor(150, 75), QColor(255, 0, 0)) << "bottom-right quarter is red";
    EXPECT_EQ(image.pixelColor(50, 75), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(40, 0).blue(), 255);
}

TEST_F(QtServicesTest, BarFontsInstalledForTheRunAreDrawn) {
    const auto file = fs::path(TAVORA_BINARY_DIR) / "bin/fonts/ZLTQLN.TTF";
    if (!fs::exists(file)) {
        GTEST_SKIP() << "the bar fonts are not built";
    }
    auto& fonts = draw::Fonts::shared();
    const auto family = fonts.addFontFile(file);
    draw::Canvas canvas(3000, 600, 15);
    canvas.setFontName(family);
    canvas.setFontSize(20);
    canvas.moveTo(0, 0);
    canvas.print("FFF", draw::semicolon);
    // Taken out before painting, so the run must still draw in its own font afterwards. The fonts
    // are shared, and leaving it in would carry over into other tests.
    fonts.removeFontFile(file);
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintDisplayList(painter, canvas.displayList(), canvas.twipsPerPixel(), 1.0 / 15);
    painter.end();
    // Three full bars side by side: solid ink across the run's middle.
    const auto& run = std::get<draw::TextRun>(canvas.displayList().back());
    // 20 points are 400 twips, about 27 pixels here, so row 15 crosses the glyphs near their
    // middle.
    const int middleY = 15;
    int inked = 0;
    // The run's width is in twips, hence the division. Two pixels are left out at each end to keep
    // the edges out of the count.
    for (int x = 2; x < static_cast<int>(run.width / 15) - 2; ++x) {
        inked += qGray(image.pixel(x, middleY)) < 128 ? 1 : 0;
    }
    // For a run 60 pixels wide, 56 columns are looked at and more than 30 must be dark. Solid bars
    // pass easily, while the thin strokes of ordinary letters leave most of the row white.
    EXPECT_GT(inked, static_cast<int>(run.width / 15) / 2) << "the bar glyphs, not a fallback font";
}

TEST_F(QtServicesTest, HelpViewerOpensTopicsContentsAndSearch) {
    const auto file = folder / "Larkwell.hlp";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // viewer opens it.
    std::ofstream(file) << "@heading Basics\n@topic 5 Getting Started\nStart here.\n@see 6\n"
                           "@topic 6 Printing Reports\nReports use letter paper.\n";
    HelpWindow help;
    help.open({file.string(), ui::HelpCommand::Context, 6});
    EXPECT_TRUE(help.page()->toPlainText().contains("Printing Reports"));
    help.open({file.string(), ui::HelpCommand::Context, 12345});
    EXPECT_TRUE(help.page()->toPlainText().startsWith("Contents")) << "unknown id: the contents";
    // The file has the word in small letters, in the body of topic 6 alone: the search ignores
    // case, reads the text as well as the titles, and lists the topic by its title.
    help.search("LETTER");
    ASSERT_EQ(help.searchResults()->count(), 1);
    EXPECT_EQ(help.searchResults()->item(0)->text(), "Printing Reports");
    // A file that is missing is reported in the page itself; open does not throw.
    help.open({(folder / "missing.hlp").string(), ui::HelpCommand::Context, 5});
    EXPECT_TRUE(help.page()->toPlainText().contains("could not be opened"));
    help.grab().save(
        QString::fromStdString((testing::screenshotFolder() / "help_viewer.png").string()));
}

TEST_F(QtServicesTest, HostOpensHelpAndTheModalDocumentViewer) {
    const auto file = folder / "Larkwell.hlp";
    std::ofstream(file) << "@topic 110 Mini Tour\nA short tour.\n";
    // Asked through ui::host(), as the program's forms do, and then checked on the front end's own
    // host, which must be the one that answered.
    ui::host().showHelp({file.string(), ui::HelpCommand::Context, 110});
    ASSERT_NE(frontEnd.host().helpWindow(), nullptr);
    EXPECT_TRUE(frontEnd.host().helpWindow()->isVisible());
    EXPECT_TRUE(frontEnd.host().helpWindow()->page()->toPlainText().contains("A short tour."));

    QString shownTitle;
    frontEnd.host().setDialogObserver([&](QDialog& dialog) {
        shownTitle = dialog.windowTitle();
        dialog.reject();  // Esc: the viewer stays open
        // The button is found by its object name, not its caption. Clicking it is what lets
        // showRichText return.
        if (auto* back = dialog.findChild<QPushButton*>("Command2")) {
            back->click();
        }
    });
    ui::host().showRichText(std::string(TAVORA_SOURCE_DIR) + "/resources/Textfiles/Features.rtf",
                            "Program Features");
    EXPECT_EQ(shownTitle, "Program Features") << "returns once its button closed it";
}

TEST_F(QtServicesTest, DocumentViewerShowsBoldItalicAndBullets) {
    MessageBanner banner(std::string(TAVORA_SOURCE_DIR) + "/resources/Textfiles/Features.rtf",
                         "Program Features");
    auto* document = banner.document()->document();
    bool bold = false;
    bool italic = false;
    int bullets = 0;
    for (auto block = document->begin(); block != document->end(); block = block.next()) {
        // A block belongs to a text list when it is one of its items, so this counts bullet items
        // and not lists.
        bullets += block.textList() != nullptr ? 1 : 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Formats belong to fragments, the stretches of a block with one format, so a single
            // bold word in a paragraph is enough.
            bold = bold || it.fragment().charFormat().fontWeight() >= QFont::Bold;
            italic = italic || it.fragment().charFormat().fontItalic();
        }
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(italic);
    EXPECT_GE(bullets, 3);
    EXPECT_EQ(banner.windowTitle(), "Program Features");
    banner.show();
    banner.grab().save(
        QString::fromStdString((testing::screenshotFolder() / "document_viewer.png").string()));

    // The constructor accepts a path that does not exist and puts the message where the document
    // would be.
    MessageBanner missing("/nonexistent/BMI.rtf", "About Body Mass Index");
    EXPECT_TRUE(missing.document()->toPlainText().contains("could not be shown"));
}

}  // namespace
}  // namespace tavora::qt
