/*
 * Draws the comparison screen with Qt on the real food database, prints the same list to a PDF and
 * looks for ink where content is due. The fixture sets up a user with fixed settings and a fixed
 * clock, and sends printouts to a scratch folder. The test lists three foods, saves a picture for
 * each normalising option, then turns the printed PDF into an image and examines areas of it. At
 * the end it doubles the list to check scrolling. It needs the pdftoppm program to be installed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRect>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "../framed_comparison.h"
#include "mainwindow/main_routines.h"
#include "nutrients/frm_fair_compare.h"
#include "nutrients/screens.h"
#include "platform/basic/clock.h"
#include "platform/qt/qt_test_support.h"
#include "real_foods.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::nutrients {
namespace {

namespace fs = std::filesystem;
using qt::testing::hasInk;
using qt::testing::screenshotFolder;

constexpr std::int32_t kAnn = 7;
using nutrients::testing::kCheddar;
using nutrients::testing::kRawApple;
constexpr std::int32_t kSalmon = 15076;

using qt::testing::inked;
using qt::testing::pagePixels;

// The comparison screen on the real food database, drawn and printed by Qt.
class FairCompareScreenTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        testing::openRealFoods(data);
        shell::gProfilesDb.execute(
            "INSERT INTO Users (UserID, FirstName, LastName) VALUES (7, 'Ann', 'Smith')");
        shell::gUserID = kAnn;
        shell::gUserName = "Ann Smith";
        shell::gBarMode = 2;
        shell::gRegisterActive = true;
        // Pages are counted later by listing this folder, so output left by an earlier run has to
        // go first.
        fs::remove_all(folder);
        frontEnd.printing().setPrintoutsFolder(folder);
        // Any box but the note where the PDF went is a failure of the drawing.
        frontEnd.host().setDialogObserver([](QDialog& dialog) {
            for (auto* label : dialog.findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) {
                    EXPECT_TRUE(label->text().contains("was saved as"))
                        << label->text().toStdString();
                }
            }
            // The box is answered here because nobody is present to close it during the run.
            qt::testing::clickButton(dialog, "OK");
        });
    }
    // Clears the registered routines and the scratch folder as well as the globals, so that
    // nothing from this test carries over to the next.
    void TearDown() override {
        mainwindow::mainRoutines().clear();
        fs::remove_all(folder);
        testsupport::resetProgramState();
    }

    // The food's row on Ann's list, as the add button writes it.
    static void list(std::int32_t code) {
        // The values are copied from HopDes, so a code missing there adds no row and raises no
        // error. Listing the same food again adds another row, which the scrolling check below
        // relies on.
        shell::gProfilesDb.execute(
            "INSERT INTO FairCompare (ProfileID, FoodCode, FoodName, Serving_sz, Weight_gm, "
            "Calories) SELECT ?, FoodCode, FoodName, Serving_sz, Weight_gm, Calories "
            "FROM HopDes WHERE FoodCode = ?",
            {kAnn, code});
    }

    fs::path folder = testsupport::scratchFolder("fair_compare_screen_test");
    // A fixed date and time keep the date on the printed page the same from run to run.
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(13, 5, 0)}};
    testsupport::TestDataFolder data;
};

TEST_F(FairCompareScreenTest, ThreeRealFoodsOnScreenAndOnPaper) {
    // The rows are written before the screen loads, so they are already in the table when it first
    // reads the list.
    for (auto code : {kRawApple, kCheddar, kSalmon})
        list(code);
    frmFairCompare screen;
    screen.setWindowState(ui::WindowState::Normal);
    screen.move(0, 0, 11000, 7600);
    screen.load();
    auto& finder = screen.panel.finder;
    finder.cboFoodName.setText("broccoli raw");
    finder.cmdFind_Click();
    // Lets Qt handle pending events, such as repaints, before the widgets are looked up and
    // grabbed.
    QCoreApplication::processEvents();
    QWidget* window = frontEnd.renderer().formWindow(screen);
    ASSERT_NE(window, nullptr);
    auto* pane = frontEnd.renderer().controlWidget(screen.picCompare);
    ASSERT_NE(pane, nullptr);

    struct Shot {
        int option;
        const char* file;
    };
    for (const Shot shot :
         {Shot{0, "fair_compare_as_stored.png"}, Shot{1, "fair_compare_100_gram.png"},
          Shot{2, "fair_compare_200_gram.png"}}) {
        // Choosing an option should redraw the pane; the events are processed before the grab so
        // that the picture shows the new state.
        screen.optNormalize[shot.option].setValue(true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(hasInk(pane->grab().toImage())) << shot.file;
        EXPECT_TRUE(window->grab().toImage().save(
            QString::fromStdString((screenshotFolder() / shot.file).string())));
    }
    // The comparison is printed by running a routine by name, so the screens are added before
    // printing starts.
    addScreens(shell::screens());
    testing::printFramedComparison();
    const auto& pdf = frontEnd.printing().lastPdf();
    ASSERT_TRUE(pdf.has_value());
    const auto prefix = (folder / "page").string();
    QProcess pdftoppm;
    // At 100 dots per inch a letter page of 8.5 by 11 inches becomes 850 by 1100 pixels, the size
    // checked below. The prefix puts the PNG files in the scratch folder next to the PDF.
    pdftoppm.start("pdftoppm", {"-png", "-r", "100", QString::fromStdString(pdf->string()),
                                QString::fromStdString(prefix)});
    // The -1 waits without a time limit. The call returns false if the program could not be
    // started, so a missing pdftoppm ends the test here.
    ASSERT_TRUE(pdftoppm.waitForFinished(-1));
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    std::vector<fs::path> pages;
    // The PDF is in the same folder, so only PNG files count as pages.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png")
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    ASSERT_EQ(pages.size(), 1U) << "three foods fit one page";
    const QImage image(QString::fromStdString(pages.front().string()));
    ASSERT_EQ(image.width(), 850);
    ASSERT_EQ(image.height(), 1100);
    fs::copy_file(pages.front(), screenshotFolder() / "fair_compare_printed.png",
                  fs::copy_options::overwrite_existing);
    // The first four areas must hold ink. The last two, a strip at the right edge and a band near
    // the bottom, must stay blank, which catches drawing that runs too far.
    EXPECT_TRUE(inked(image, pagePixels(125, 295, 8375, 305))) << "the frame's title box";
    EXPECT_TRUE(inked(image, pagePixels(1000, 1000, 3000, 1200))) << "the heading";
    EXPECT_TRUE(inked(image, pagePixels(100, 1400, 550, 2400))) << "weights and energy figures";
    EXPECT_TRUE(inked(image, pagePixels(600, 1400, 8000, 2400))) << "names and bars";
    EXPECT_FALSE(inked(image, pagePixels(8400, 800, 8500, 10600))) << "nothing past the edge";
    EXPECT_FALSE(inked(image, pagePixels(0, 9900, 8500, 10750))) << "nothing above the footer";

    // Six foods more than a screenful: the pane scrolls to the last one.
    for (auto code : {kRawApple, kCheddar, kSalmon})
        list(code);
    // The rows were added behind the screen's back, so the list has to be shown again before the
    // scroll bar's range covers six foods.
    screen.subShowProfileList();
    // A maximum of 0 would mean there is nothing to scroll, and the checks after it would prove
    // nothing.
    ASSERT_GT(screen.VScroll1.max(), 0);
    screen.VScroll1.setValue(screen.VScroll1.max());
    QCoreApplication::processEvents();
    const QImage scrolled = pane->grab().toImage();
    // The strip starts 80 pixels above the bottom and is 60 high, leaving out the lowest 20. In a
    // pane 400 pixels high it covers rows 320 to 379.
    EXPECT_TRUE(inked(scrolled, QRect(0, scrolled.height() - 80, scrolled.width(), 60)))
        << "the last food's strip shows at the bottom of the scrolled pane";
    EXPECT_TRUE(window->grab().toImage().save(QString::fromStdString(
        (screenshotFolder() / "fair_compare_six_foods_scrolled.png").string())));
    screen.unload();
}

}  // namespace
}  // namespace tavora::nutrients
