/*
 * Drives the nutrition reports through the Qt front end and checks what reaches the window and the
 * paper. The fixture resets the shell globals, opens the databases, loads the nutrient table and
 * signs in user 7; the report tests then fill the shared nutrient bars, by hand or from recorded
 * meals. Printed output lands as PDF files in a scratch folder, pdftoppm turns pages into PNG
 * pictures, and the tests look for dark pixels where titles, rows and footers belong. Pictures are
 * also kept in the screenshot folder. Totals and bars must be computed after the meals are written
 * and before a report runs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>

#include "../report_fakes.h"
#include "nutrients/day_totals.h"
#include "nutrients/nutrient_table_setup.h"
#include "platform/basic/clock.h"
#include "platform/draw/fonts.h"
#include "platform/draw/printer.h"
#include "platform/qt/keyboard_support.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "reports/bar_list.h"
#include "reports/bar_page.h"
#include "reports/frm_print_to_screen.h"
#include "reports/rec_report.h"
#include "shell/bas_rec.h"
#include "shell/module1_fonts.h"
#include "shell/nutrient_table.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::reports {
namespace {

namespace fs = std::filesystem;
using qt::testing::hasInk;
using qt::testing::screenshotFolder;

// Whether any pixel of the area (page units at 100 dots per inch on letter
// paper: a tenth of a unit) is darker than light grey.
bool inked(const QImage& image, int x1, int y1, int x2, int y2) {
    // Whole-number division turns page units into pixels, so y 10750 becomes row 1075. Clipping
    // keeps pixel() inside the picture. For a null image the clipped area is empty and the answer
    // is false, which fails a check for ink but would satisfy a check for blank paper.
    const QRect area =
        QRect(QPoint(x1 / 10, y1 / 10), QPoint(x2 / 10, y2 / 10)).intersected(image.rect());
    // A QRect built from two corner points includes both of them, hence the <= in the loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

class ReportPagesQtTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        // The reset comes before the globals are filled, as it would wipe them afterwards. The
        // food database must be open before the nutrient table is read from it.
        testsupport::resetProgramState();
        const auto bin = fs::path(TAVORA_BINARY_DIR) / "bin";
        shell::gProgramFolder = bin;  // the pictures of the buttons
        for (const char* font : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"})
            draw::Fonts::shared().addFontFile(bin / "fonts" / font);
        shell::gFoodDbPath = bin / "data/ZLT10000.db";
        shell::gFoodDb = db::Database::open(shell::gFoodDbPath, {.readOnly = true});
        shell::gProfilesDb = data.openProfiles();
        // ADD_FAILURE does not stop the test: a table that cannot be read is reported here, and
        // the set-up goes on to its end.
        nutrients::loadNutrientTable(
            shell::gFoodDb, nutrients::WorkingFields::Clear,
            [](const basic::Error& e) { ADD_FAILURE() << e.description(); });
        shell::gUserID = 7;
        shell::gUserName = "Ann Smith";
        fs::remove_all(folder);
        frontEnd.printing().setPrintoutsFolder(folder);
        // Presses OK in the dialog handed over, so that a print run does not wait for a person.
        frontEnd.host().setDialogObserver(
            [](QDialog& dialog) { qt::testing::clickButton(dialog, "OK"); });
    }
    void TearDown() override {
        fs::remove_all(folder);
        testsupport::resetProgramState();
    }

    // A day of eating against targets: some rows short of the target, some
    // over it, one wrapped past a hundred cells.
    static BarPageFigures dayOfEating() {
        // Slots count from 1. Row 1 gets a target of 17 bars and 13.25 eaten, so it falls short;
        // row 3 gets a target of 31 and 39.75 eaten, so it goes over. Targets stay within 10 to 49
        // and whole bars within 0 to 49.
        for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
            auto& record = shell::gNutrBars[static_cast<std::size_t>(i)];
            record.TargetBars = 10 + (i * 7) % 40;
            record.WholeBars = (i * 13) % 50;
            record.Fraction = (i % 4) * 0.25;
        }
        // Set after the loop, which would otherwise overwrite it with a target of 24.
        shell::gNutrBars[2].TargetBars = 120;  // fat: two lines of cells
        shell::gNutrBars[2].WholeBars = 105;
        // The two calorie figures are written in by hand, since no meals are recorded for this
        // day.
        BarPageFigures figures = todaysFigures();
        figures.targetCalories = 2000;
        figures.consumedCalories = 1850;
        return figures;
    }

    // Ann's meals from 2 to 5 March (enough for a log of two pages), her
    // water and coffee, and the nutrient table computed for the 5th.
    void eatAndDrink() {
        // The inserts below read HopDes and write UserRecorder in one statement, so one connection
        // has to reach both tables. This linked opening replaces the plain one made in SetUp.
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
        shell::gProfilesDb.execute(
            "INSERT INTO UserProfile (UserID, ProfDate, TargetCal, Weight, TargetHR) "
            "VALUES (7, '2026-01-01', 2000, 150, 120)");
        // Repeats the numbers of the row just written, so that the cursor values and the stored
        // profile agree.
        testsupport::setProfileCursorValues(2000, 150, 120);
        // Targets in bars: the four energy nutrients as a diet of 2000 kcal,
        // the rest spread over 10 to 49 bars.
        for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
            // The codes come from the table that SetUp loaded. Outside the four special codes, row
            // 5 gets 10 + 35 = 45 bars, and row 6 wraps round to 10 + 42 % 40 = 12.
            const auto code = shell::gNutrBars[static_cast<std::size_t>(i)].NutrCode;
            const int bars = code == 204   ? 33
                             : code == 205 ? 69
                             : code == 203 ? 25
                             : code == 221 ? 0
                                           : 10 + (i * 7) % 40;
            shell::gProfilesDb.execute(
                "INSERT INTO UserNutrLvl (UserID, NutrCode, NutrLvl) VALUES (7, ?, ?)",
                {code, bars});
        }
        const char* meals[] = {"Breakfast", "Dinner"};
        const int foods[] = {9003, 1077, 11529};
        // Four days of two meals with three foods make 24 rows. Name and serving come from HopDes,
        // while grams and calories are fixed. A food code absent from HopDes would add no row and
        // raise no error.
        for (int d = 2; d <= 5; ++d)
            for (int meal = 1; meal <= 2; ++meal)
                for (int food : foods)
                    shell::gProfilesDb.execute(
                        "INSERT INTO UserRecorder (UserID, ConDate, MealID, MealDesc, Notes, "
                        "FoodCode, \"Serving Size\", Servings, GlycemicRating, FatGrams, "
                        "CarbGrams, ProteinGrams, AlcoholGrams, Calories) "
                        "SELECT 7, ?, ?, ?, FoodName, FoodCode, Serving_sz, 1, ?, 3.5, 20.1, "
                        "6.2, 0, 145.7 FROM HopDes WHERE FoodCode = ?",
                        {basic::Date::fromYmd(2026, 3, d), meal, meals[meal - 1],
                         meal == 2 ? "Not Rated" : "55", food});
        // Six, seven and eight glasses on the 2nd, 3rd and 4th, and no row for the 5th. These rows
        // are what the separate water and coffee printout has to show.
        for (int d = 2; d <= 4; ++d)
            shell::gProfilesDb.execute(
                "INSERT INTO WaterCoffee (UserID, ConDate, Glasses, Cups) VALUES (7, ?, ?, 2)",
                {basic::Date::fromYmd(2026, 3, d), 4 + d});
        // The date is set first because the day's intake is read for it; the bars are then worked
        // out from the totals.
        shell::gRecordDate = basic::DateTime{basic::Date::fromYmd(2026, 3, 5), {}};
        nutrients::StandardLib::SubGetTodays2();
        nutrients::StandardLib::subCalcBars2();
        // Catches meals that never reached the table here, where the cause is plain, and not later
        // as a bar report without rows.
        ASSERT_GT(shell::gNutrBars[1].Total, 0);
    }

    // The report window with the three reports ticked at four bars, over 2
    // to 5 March.
    RecReport& chooseAllThree() {
        // Fetches the shared form, which is also where a run looks for its screen. The stop dates
        // are left as the window opens with them: today by the fixture's clock, which is the 5th.
        auto& dialog = ui::forms().get<RecReport>();
        dialog.show();
        for (ui::CheckBox* box :
             {&dialog.sscTextReport, &dialog.sscBarsReport, &dialog.sscAvgReport})
            box->setValue(1);
        dialog.ssoBarFlag[0].setValue(true);
        dialog.ssoAvgBars[0].setValue(true);
        dialog.sscStartDate.setDate(basic::Date::fromYmd(2026, 3, 2));
        dialog.sscAvgStart.setDate(basic::Date::fromYmd(2026, 3, 2));
        return dialog;
    }

    // Turns the first page of the latest PDF into a PNG at 100 dots per inch and loads it. With
    // -singlefile pdftoppm adds no page number, so the picture is exactly the prefix plus .png.
    // Without a PDF the failure is recorded and a null image returned, so callers should check the
    // size before they look at pixels.
    QImage printedPage(const std::string& name) {
        const auto& pdf = frontEnd.printing().lastPdf();
        EXPECT_TRUE(pdf.has_value());
        if (!pdf)
            return {};
        const auto prefix = (folder / name).string();
        QProcess pdftoppm;
        pdftoppm.start("pdftoppm",
                       {"-png", "-r", "100", "-f", "1", "-singlefile",
                        QString::fromStdString(pdf->string()), QString::fromStdString(prefix)});
        // Waits without a time limit; the result is false if the program could not be started.
        EXPECT_TRUE(pdftoppm.waitForFinished(-1));
        // Overwriting lets a repeated run replace its picture. If no PNG was made, copy_file
        // throws and the test ends here.
        fs::copy_file(prefix + ".png", screenshotFolder() / (name + ".png"),
                      fs::copy_options::overwrite_existing);
        return QImage(QString::fromStdString(prefix + ".png"));
    }

    // Supplies the profiles database that the tests write their meals, targets and favorites into.
    testsupport::TestDataFolder data;
    testing::RecordingOptions options;
    // Holds the printouts and the pictures made from them. TearDown deletes it, so whatever should
    // outlast the test is copied to screenshotFolder().
    fs::path folder = testsupport::scratchFolder("report_pages_qt");
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(13, 5, 0)}};
};

TEST_F(ReportPagesQtTest, BarPageAtBothLevelsOnPaper) {
    // Draws the page straight onto the printer, without the report window, so a failure here
    // points at the drawing or the printing.
    const BarPageFigures figures = dayOfEating();
    struct Level {
        int level;
        const char* name;
        int lastRowBottom;  // the rows of the level end above this y
    };
    // The four-bar page must be blank from y 4500 down to 10750. For the nineteen-bar page the two
    // limits meet, and the blank check shrinks to the single pixel row 1075 just above the footer.
    for (const Level level :
         {Level{1, "bar_page_4_bar", 4500}, Level{2, "bar_page_19_bar", 10750}}) {
        SCOPED_TRACE(level.name);
        auto& printer = frontEnd.printer();
        printer.setDocumentTitle("Health Recorder");
        const PageFrameText frame{"Health Recorder", "Ann Smith", "3/5/2026"};
        shell::Module6::subPrinterBoilerplate(printer.page(), frame.title, frame.userName,
                                              frame.dateText);
        PrinterPages pages(printer);
        drawBarPage(pages, figures, level.level, options, frame);
        // Ends the document before printedPage asks for the latest PDF.
        printer.endDoc();
        const QImage image = printedPage(level.name);
        // 8.5 by 11 inches at 100 dots per inch. It also stops a null image, for which the blank
        // check below would hold without proof.
        ASSERT_EQ(image.width(), 850);
        ASSERT_EQ(image.height(), 1100);
        EXPECT_TRUE(inked(image, 300, 420, 1500, 600)) << "the title";
        // The strips fit the calories set above: 2740 - 760 = 1980 units for 2000 kcal, and 1830
        // units for 1850.
        EXPECT_TRUE(inked(image, 760, 880, 2740, 920)) << "the target line";
        EXPECT_TRUE(inked(image, 760, 1080, 2590, 1120)) << "the consumed line";
        EXPECT_TRUE(inked(image, 200, 1350, 700, 1700)) << "the first row's label";
        EXPECT_TRUE(inked(image, 800, 1350, 7400, 1700)) << "its cells";
        EXPECT_FALSE(inked(image, 0, level.lastRowBottom, 8500, 10750))
            << "nothing between the last row and the footer";
        EXPECT_TRUE(inked(image, 600, 10800, 3000, 10900)) << "the footer";
    }
}

TEST_F(ReportPagesQtTest, NutritionSummaryReportWindow) {
    RecReport dialog;
    dialog.show();
    dialog.sscTextReport.setValue(1);
    dialog.ssoAvgBars[0].setValue(true);
    QWidget* window = frontEnd.renderer().formWindow(dialog);
    ASSERT_NE(window, nullptr);
    // Lets waiting layout and paint events run before the window is grabbed.
    QCoreApplication::processEvents();
    const QImage image = window->grab().toImage();
    EXPECT_TRUE(hasInk(image));
    EXPECT_TRUE(
        image.save(QString::fromStdString((screenshotFolder() / "rec_report.png").string())));
}

TEST_F(ReportPagesQtTest, ReportScreenHoldsTheThreeReports) {
    eatAndDrink();
    RecReport& dialog = chooseAllThree();
    dialog.cmdPrintToScreen_Click();
    auto& screen = ui::forms().get<frmPrintToScreen>();
    // The screen's pages are letter sheets, as on paper: the log takes two.
    ASSERT_EQ(screen.pageCount(), 4) << "the log, today's bars, the average bars";
    QWidget* window = frontEnd.renderer().formWindow(screen);
    ASSERT_NE(window, nullptr);

    // The wheel turned over a page scrolls the pages.
    qt::testing::wheelNotch(window, QPoint(100, 100), -120);
    // A notch of -120 turns the wheel towards the user, which scrolls down. The scroll bar's value
    // grows and the box holding the pages moves up by the same amount, hence the negative top.
    EXPECT_GT(screen.vsbLabel.value(), 0);
    EXPECT_EQ(screen.pctReport.top(), -screen.vsbLabel.value());
    // The calorie split under the log, on its second page.
    const auto& logEnd = screen.picPage[2];
    // A page is 8500 units wide. If the sheet is 12240 twips wide, a unit is 1.44 twips and a text
    // at y 5000 lies 7200 twips below the top of its page.
    const double twipsPerUnit = logEnd.width() / 8500;
    double splitTwips = 0;
    for (const auto& run : testing::texts(logEnd.canvas()))
        if (run.text.starts_with("Fat="))
            splitTwips = logEnd.top() + run.y * twipsPerUnit;
    // Zero means that no text began with "Fat=", and the picture of the split would then be taken
    // at a meaningless place.
    ASSERT_GT(splitTwips, 0) << "the calorie split under the log";
    struct Shot {
        double scroll;  // twips
        const char* name;
    };
    // Taking 4000 twips off leaves the end of the log in view above the split, and 1500 does the
    // same above today's bars.
    for (const Shot shot : {Shot{0, "report_screen_daily_log"},
                            Shot{splitTwips - 4000, "report_screen_calorie_split"},
                            Shot{screen.picPage[3].top() - 1500, "report_screen_todays_bars"},
                            Shot{screen.picPage[4].top(), "report_screen_average_bars"},
                            Shot{1e9, "report_screen_last_footer"}}) {
        // The limit keeps a position within the scroll range; the huge last value still fits an
        // int and lands at the very bottom.
        screen.vsbLabel.setValue(std::min(screen.vsbLabel.max(), static_cast<int>(shot.scroll)));
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        EXPECT_TRUE(hasInk(image)) << shot.name;
        EXPECT_TRUE(image.save(QString::fromStdString(
            (screenshotFolder() / (std::string(shot.name) + ".png")).string())));
    }
    ui::forms().unloadAll();
}

TEST_F(ReportPagesQtTest, PrintRunOfTheThreeReportsGivesOneDocumentEach) {
    eatAndDrink();
    RecReport& dialog = chooseAllThree();
    // Three ticked reports give four documents, because the water and coffee log is printed as one
    // of its own after the daily log.
    dialog.Command1_Click(1);

    std::vector<fs::path> pdfs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(entry.path());
    // A directory is listed in no fixed order, so the time of last writing gives the order of
    // printing. Names would not do, as both bar reports begin alike.
    std::sort(pdfs.begin(), pdfs.end(), [](const fs::path& a, const fs::path& b) {
        return fs::last_write_time(a) < fs::last_write_time(b);
    });
    struct Expected {
        const char* startsWith;
        int pages;
        const char* shot;
    };
    const Expected expected[] = {{"Daily Log", 2, "printed_daily_log"},
                                 {"Water & Coffee", 1, "printed_water_log"},
                                 {"Health Recorder", 1, "printed_todays_bars"},
                                 {"Health Recorder", 1, "printed_average_bars"}};
    // Has to hold before the loop, which uses the index of a PDF to look up what is expected of
    // it.
    ASSERT_EQ(pdfs.size(), std::size(expected));
    for (std::size_t i = 0; i < pdfs.size(); ++i) {
        SCOPED_TRACE(pdfs[i].filename().string());
        EXPECT_TRUE(pdfs[i].filename().string().starts_with(expected[i].startsWith));
        QProcess info;
        info.start("pdfinfo", {QString::fromStdString(pdfs[i].string())});
        ASSERT_TRUE(info.waitForFinished(-1));
        int pages = 0;
        // In a line such as "Pages:   2" the first six characters are the label and trimming drops
        // the blanks. Without such a line the count stays 0 and the comparison fails.
        for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
            if (line.startsWith("Pages:"))
                pages = line.mid(6).trimmed().toInt();
        EXPECT_EQ(pages, expected[i].pages);
        // Goes by the expected count, so a document short of a page also fails at the picture it
        // cannot give.
        for (int number = 1; number <= expected[i].pages; ++number) {
            const std::string name =
                std::string(expected[i].shot) + "_page_" + std::to_string(number);
            const auto prefix = (folder / name).string();
            QProcess pdftoppm;
            pdftoppm.start("pdftoppm", {"-png", "-r", "100", "-f", QString::number(number), "-l",
                                        QString::number(number), "-singlefile",
                                        QString::fromStdString(pdfs[i].string()),
                                        QString::fromStdString(prefix)});
            ASSERT_TRUE(pdftoppm.waitForFinished(-1));
            const QImage image(QString::fromStdString(prefix + ".png"));
            EXPECT_EQ(image.width(), 850) << name << ": letter paper";
            EXPECT_EQ(image.height(), 1100) << name;
            EXPECT_TRUE(inked(image, 600, 1000, 8000, 9000)) << name << " has a body";
            EXPECT_TRUE(inked(image, 600, 10800, 3000, 10900)) << name << " has its footer";
            fs::copy_file(prefix + ".png", screenshotFolder() / (name + ".png"),
                          fs::copy_options::overwrite_existing);
        }
    }
    EXPECT_EQ(shell::gPrintError, 0);
}

TEST_F(ReportPagesQtTest, TravelListOfTwoLandscapePages) {
    shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
    shell::Module1::subCreateSharedFonts();
    shell::gBarMode = 2;
    // Picks up to 80 foods by code, so the choice is the same on each run; the list itself is then
    // read in order of name.
    shell::gProfilesDb.execute(
        "INSERT INTO Favorites (UserID, FoodName, FoodCode, Serving_sz, Weight_gm) "
        "SELECT 7, FoodName, FoodCode, Serving_sz, Weight_gm FROM HopDes "
        "WHERE FoodCode BETWEEN 1001 AND 1200 ORDER BY FoodCode LIMIT 80");
    auto foods = shell::gProfilesDb.openRecordset(
        "SELECT * FROM Favorites WHERE UserID = 7 ORDER BY FoodName");
    auto& printer = frontEnd.printer();
    printer.setDocumentTitle("Favorite Foods Travel List");
    basPrintBars::Print_Initialize(printer, 0, 0, 360, 360, foods);
    const auto& pdf = frontEnd.printing().lastPdf();
    ASSERT_TRUE(pdf.has_value());
    // Asking for page 2 by number is what shows that the list runs on to a second sheet.
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        const std::string name = "travel_list_page_" + std::to_string(number);
        const auto prefix = (folder / name).string();
        QProcess pdftoppm;
        pdftoppm.start(
            "pdftoppm",
            {"-png", "-r", "60", "-f", QString::number(number), "-l", QString::number(number),
             "-singlefile", QString::fromStdString(pdf->string()), QString::fromStdString(prefix)});
        ASSERT_TRUE(pdftoppm.waitForFinished(-1));
        ASSERT_EQ(pdftoppm.exitCode(), 0);
        const QImage image(QString::fromStdString(prefix + ".png"));
        // 11 inches by 60 dots make 660 and 8.5 by 60 make 510, so a portrait page would fail with
        // the two exchanged.
        EXPECT_EQ(image.width(), 660) << "landscape letter paper at 60 dots per inch";
        EXPECT_EQ(image.height(), 510);
        EXPECT_TRUE(hasInk(image));
        fs::copy_file(prefix + ".png", screenshotFolder() / (name + ".png"),
                      fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace tavora::reports
