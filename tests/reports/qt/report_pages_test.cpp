#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QProcess>
#include <QWidget>

#include <filesystem>
#include <string>

#include "../report_fakes.h"
#include "nutrients/nutrient_table_setup.h"
#include "platform/basic/clock.h"
#include "platform/draw/fonts.h"
#include "platform/draw/printer.h"
#include "platform/qt/qt_test_support.h"
#include "reports/bar_list.h"
#include "reports/bar_page.h"
#include "reports/frm_print_to_screen.h"
#include "reports/rec_report.h"
#include "shell/bas_rec.h"
#include "shell/module1_fonts.h"
#include "shell/nutrient_table.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"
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
    const QRect area =
        QRect(QPoint(x1 / 10, y1 / 10), QPoint(x2 / 10, y2 / 10)).intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

class ReportPagesQtTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        const auto bin = fs::path(TAVORA_BINARY_DIR) / "bin";
        for (const char* font : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"})
            draw::Fonts::shared().addFontFile(bin / "fonts" / font);
        shell::gFoodDbPath = bin / "data/ZLT10000.db";
        shell::gFoodDb = db::Database::open(shell::gFoodDbPath, {.readOnly = true});
        shell::gProfilesDb = data.openProfiles();
        nutrients::loadNutrientTable(
            shell::gFoodDb, nutrients::WorkingFields::Clear,
            [](const basic::Error& e) { ADD_FAILURE() << e.description(); });
        shell::gUserID = 7;
        shell::gUserName = "Ann Smith";
        fs::remove_all(folder);
        frontEnd.printing().setPrintoutsFolder(folder);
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
        for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
            auto& record = shell::gNutrBars[static_cast<std::size_t>(i)];
            record.TargetBars = 10 + (i * 7) % 40;
            record.WholeBars = (i * 13) % 50;
            record.Fraction = (i % 4) * 0.25;
        }
        shell::gNutrBars[2].TargetBars = 120;  // fat: two lines of cells
        shell::gNutrBars[2].WholeBars = 105;
        BarPageFigures figures = todaysFigures();
        figures.targetCalories = 2000;
        figures.consumedCalories = 1850;
        return figures;
    }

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
        EXPECT_TRUE(pdftoppm.waitForFinished(20000));
        fs::copy_file(prefix + ".png", screenshotFolder() / (name + ".png"),
                      fs::copy_options::overwrite_existing);
        return QImage(QString::fromStdString(prefix + ".png"));
    }

    testsupport::TestDataFolder data;
    testing::RecordingOptions options;
    fs::path folder =
        fs::path(TAVORA_BINARY_DIR) /
        ("report_pages_qt_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(13, 5, 0)}};
};

TEST_F(ReportPagesQtTest, BarPageAtBothLevelsOnPaper) {
    const BarPageFigures figures = dayOfEating();
    struct Level {
        int level;
        const char* name;
        int lastRowBottom;  // the rows of the level end above this y
    };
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
        printer.endDoc();
        const QImage image = printedPage(level.name);
        ASSERT_EQ(image.width(), 850);
        ASSERT_EQ(image.height(), 1100);
        EXPECT_TRUE(inked(image, 300, 420, 1500, 600)) << "the title";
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
    QCoreApplication::processEvents();
    const QImage image = window->grab().toImage();
    EXPECT_TRUE(hasInk(image));
    EXPECT_TRUE(
        image.save(QString::fromStdString((screenshotFolder() / "rec_report.png").string())));
}

TEST_F(ReportPagesQtTest, ReportScreenHoldsADailyLogAndABarPage) {
    for (int d = 2; d <= 4; ++d)
        for (int meal = 1; meal <= 3; ++meal)
            shell::gProfilesDb.execute(
                "INSERT INTO UserRecorder (UserID, ConDate, MealID, MealDesc, Notes, FoodCode, "
                "\"Serving Size\", Servings, GlycemicRating, FatGrams, CarbGrams, ProteinGrams, "
                "AlcoholGrams, Calories) VALUES (7, ?, ?, ?, ?, 9003, '1 medium (3\" dia)', 1.5, "
                "?, 0.3, 25.1, 0.5, 0, 95.6)",
                {basic::Date::fromYmd(2026, 3, d), meal,
                 meal == 1   ? "Breakfast"
                 : meal == 2 ? "Lunch"
                             : "Dinner",
                 meal == 2 ? "Apples, raw, with skin, Red Delicious, large" : "Apples, raw",
                 meal == 3 ? "High" : "55"});
    options.start = basic::Date::fromYmd(2026, 3, 2);
    options.stop = basic::Date::fromYmd(2026, 3, 4);
    frmPrintToScreen screen;
    screen.show();
    screen.subPrintDailyLog(options);
    screen.subPrintBoilerplate("Health Recorder", "Ann Smith", "3/5/2026");
    drawBarPage(screen, dayOfEating(), 2, options, {});
    ASSERT_EQ(screen.pageCount(), 2);
    QWidget* window = frontEnd.renderer().formWindow(screen);
    ASSERT_NE(window, nullptr);
    struct Shot {
        int scroll;
        const char* name;
    };
    for (const Shot shot :
         {Shot{0, "report_screen_daily_log"}, Shot{50240, "report_screen_bar_page"},
          Shot{screen.vsbLabel.max(), "report_screen_last_footer"}}) {
        screen.vsbLabel.setValue(shot.scroll);
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        EXPECT_TRUE(hasInk(image));
        EXPECT_TRUE(image.save(QString::fromStdString(
            (screenshotFolder() / (std::string(shot.name) + ".png")).string())));
    }
}

TEST_F(ReportPagesQtTest, TravelListOfTwoLandscapePages) {
    shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
    shell::Module1::subCreateSharedFonts();
    shell::gBarMode = 2;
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
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        const std::string name = "travel_list_page_" + std::to_string(number);
        const auto prefix = (folder / name).string();
        QProcess pdftoppm;
        pdftoppm.start(
            "pdftoppm",
            {"-png", "-r", "60", "-f", QString::number(number), "-l", QString::number(number),
             "-singlefile", QString::fromStdString(pdf->string()), QString::fromStdString(prefix)});
        ASSERT_TRUE(pdftoppm.waitForFinished(20000));
        ASSERT_EQ(pdftoppm.exitCode(), 0);
        const QImage image(QString::fromStdString(prefix + ".png"));
        EXPECT_EQ(image.width(), 660) << "landscape letter paper at 60 dots per inch";
        EXPECT_EQ(image.height(), 510);
        EXPECT_TRUE(hasInk(image));
        fs::copy_file(prefix + ".png", screenshotFolder() / (name + ".png"),
                      fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace tavora::reports
