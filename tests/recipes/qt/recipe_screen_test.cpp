/*
 * Runs the recipe screens on the real Qt front end with real foods and checks what is drawn, on
 * screen and on paper. The fixture points the shared program state at a scratch copy of the data,
 * fixes the clock and sends printouts to a folder of its own; addSupper then leaves one known
 * recipe for the builder to show. The printing test turns the PDF into images and measures pixels
 * in them, while the dialog test compares label backgrounds with the dialog colour. Screenshots of
 * both are kept in the screenshot folder.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fooddb/dialog_look.h"
#include "fooddb/screens.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/print_commands.h"
#include "nutrients/qt/real_foods.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/qt/convert.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "recipes/frm_recipe.h"
#include "recipes/recipe_dialogs.h"
#include "recipes/recipe_tables.h"
#include "recipes/screens.h"
#include "shell/bas_rec.h"
#include "shell/page_frame.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::recipes {
namespace {

namespace fs = std::filesystem;
using qt::testing::inked;
using qt::testing::pagePixels;
using qt::testing::screenshotFolder;

// Real foods: raw apple, cheddar, raw broccoli, salmon, raw banana.
constexpr std::int32_t kFoods[] = {9003, 1009, 11090, 15076, 9040};

// Columns of a printed page (100 dpi) under both the bars' title and the
// bars, right of the calories.
constexpr int kBarsLeft = 90;
// The right edge is exclusive, so 240 columns are looked at. The numbers hold for 100 dpi and have
// to change with the resolution given to pdftoppm.
constexpr int kBarsRight = 330;

// How many pixels of row y in those columns are not white.
int markedPixels(const QImage& page, int y) {
    int marked = 0;
    for (int x = kBarsLeft; x < kBarsRight; ++x)
        if (qGray(page.pixel(x, y)) < 240)
            ++marked;
    return marked;
}

// The first row of the bar strip: the top of ten rows each marked over four
// fifths of those columns (no line of text is that dense); -1 when none.
int stripTop(const QImage& page) {
    // Four fifths of 240 columns is 192, so a row needs at least 193 marked pixels to count as
    // dense.
    const int dense = (kBarsRight - kBarsLeft) * 4 / 5;
    int run = 0;
    for (int y = 0; y < page.height(); ++y) {
        // One row that is not dense sets the count back to 0, so the ten rows must follow each
        // other. If rows 400 to 409 are dense, the count reaches 10 at row 409 and 409 - 9 gives
        // 400.
        run = markedPixels(page, y) > dense ? run + 1 : 0;
        if (run == 10)
            return y - 9;
    }
    return -1;
}

class RecipeScreenTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        // The reset comes first, because the lines below fill the same shared state that it
        // clears.
        testsupport::resetProgramState();
        nutrients::testing::openRealFoods(data);
        shell::gProgramFolder = fs::path(TAVORA_BINARY_DIR) / "bin";
        shell::gRecipesDbPath = data.recipesPath();
        shell::gRecipesDb = shell::basRec::openLinkedDatabase(data.recipesPath());
        shell::gUserID = 7;
        shell::gUserName = "Ann Smith";
        shell::gBarMode = 2;
        shell::gRegisterActive = true;
        gRecipeID = 0;
        // Files left by an earlier run would be counted among the printed pages, so the folder is
        // removed before the test as well as after it.
        fs::remove_all(folder);
        frontEnd.printing().setPrintoutsFolder(folder);
        // Dialogs are answered from here, since nobody is there to press OK. A label with text
        // other than the "was saved as" notice fails the test, so an unexpected error box is
        // reported with its words instead of being clicked away unseen.
        frontEnd.host().setDialogObserver([](QDialog& dialog) {
            for (auto* label : dialog.findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) {
                    EXPECT_TRUE(label->text().contains("was saved as"))
                        << label->text().toStdString();
                }
            }
            qt::testing::clickButton(dialog, "OK");
        });
        // Every screen the builder opens, the add-food wizard among them,
        // as in the program.
        addScreens(shell::screens());
        fooddb::addScreens(shell::screens());
    }
    void TearDown() override {
        mainwindow::mainRoutines().clear();
        fs::remove_all(folder);
        testsupport::resetProgramState();
    }

    // "Salmon Supper": five real foods in 4 helpings, a long preparation.
    static void addSupper() {
        // The recipes that came with the data are removed, so the supper is the one the builder
        // opens with and the delete dialog lists a single row.
        shell::gRecipesDb.execute("DELETE FROM Recipe");
        std::string preparation;
        for (int step = 1; step <= 45; ++step)
            preparation += "Step " + std::to_string(step) +
                           ": stir the pot gently, taste it and add a pinch of salt.\n";
        shell::gRecipesDb.execute(
            "INSERT INTO Recipe (RecipeName, RecipeDesc, Servings, Preparation, ProfileID) "
            "VALUES ('Salmon Supper', 'Fish and greens', 4, ?, 7)",
            {preparation});
        // The id is taken before the ingredients are inserted, since each further insert can
        // change the last row id.
        const auto id = shell::gRecipesDb.lastInsertRowId();
        for (const auto code : kFoods)
            shell::gRecipesDb.execute(
                "INSERT INTO RecipeFood (RecipeID, FoodCode, FoodName, Serving_sz, Servings, "
                "Calories, Grams, GI) SELECT ?, FoodCode, FoodName, Serving_sz, 2, 2 * "
                "Calories, 2 * Weight_gm, 'Not Rated' FROM HopDes WHERE FoodCode = ?",
                {static_cast<long long>(id), code});
    }

    fs::path folder = testsupport::scratchFolder("recipe_screen_test");
    // Fixes the time at 5 March 2026, 13:05, so the date in the page frame does not depend on the
    // day of the run.
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(13, 5, 0)}};
    testsupport::TestDataFolder data;
};

TEST_F(RecipeScreenTest, TheBuilderShowsAHelpingAndTheRecipePrintsOnTwoFramedPages) {
    addSupper();
    auto& screen = dynamic_cast<frmRecipe&>(shell::screens().show("frmRecipe"));
    screen.setWindowState(ui::WindowState::Maximized);
    screen.cmdPreparation_Click();
    // Lets Qt handle the pending resize and paint events before widgets are measured and grabbed.
    QCoreApplication::processEvents();
    ASSERT_EQ(screen.grdRecipe.rowCount(), 5);
    QWidget* window = frontEnd.renderer().formWindow(screen);
    ASSERT_NE(window, nullptr);
    auto* bars = frontEnd.renderer().controlWidget(screen.picHelpingBars);
    ASSERT_NE(bars, nullptr);
    EXPECT_TRUE(qt::testing::hasInk(bars->grab().toImage()));
    const auto* newFood = screen.control("cmdAddNewFood");
    ASSERT_NE(newFood, nullptr);
    EXPECT_TRUE(newFood->enabled()) << "the add-food wizard is there to open";
    EXPECT_TRUE(window->grab().toImage().save(
        QString::fromStdString((screenshotFolder() / "recipe_builder.png").string())));

    auto& printer = ui::host().printer();
    printer.setDocumentTitle("Recipe Recorder");
    // The frame is set up before the two routines add their content, and endDoc comes after both,
    // so the summary and the recipe share one PDF.
    shell::Module6::subPrinterBoilerplate(printer.page(), "Recipe Recorder", shell::gUserName,
                                          basic::shortDate(basic::today()));
    mainwindow::mainRoutines().run(mainwindow::printRoutines::kNutSumRecipe);
    mainwindow::mainRoutines().run(mainwindow::printRoutines::kPrintRecipe);
    printer.endDoc();
    const auto& pdf = frontEnd.printing().lastPdf();
    ASSERT_TRUE(pdf.has_value());
    QProcess pdftoppm;
    // At 100 dpi the images match the column constants above. The page images go into the
    // printouts folder, beside the PDF, which is why the search below filters by extension.
    pdftoppm.start("pdftoppm", {"-png", "-r", "100", QString::fromStdString(pdf->string()),
                                QString::fromStdString((folder / "page").string())});
    // Minus one waits without a time limit, so a slow machine does not fail the test.
    ASSERT_TRUE(pdftoppm.waitForFinished(-1));
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png")
            pages.push_back(entry.path());
    // A directory is listed in no fixed order, while the page number at the end of each file name
    // sorts the pages as printed.
    std::sort(pages.begin(), pages.end());
    ASSERT_EQ(pages.size(), 2U);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage image(QString::fromStdString(pages[i].string()));
        EXPECT_TRUE(inked(image, pagePixels(125, 295, 8375, 305))) << "the frame's title box";
        EXPECT_TRUE(inked(image, pagePixels(300, 1000, 4000, 1600))) << "text below the frame";
        // This band has to stay white, which shows that the long preparation moved on to the next
        // page before reaching the footer.
        EXPECT_FALSE(inked(image, pagePixels(0, 10560, 8500, 10750))) << "above the footer";
        fs::copy_file(pages[i],
                      screenshotFolder() / ("recipe_printed_" + std::to_string(i + 1) + ".png"),
                      fs::copy_options::overwrite_existing);
    }
    // The bars of the last page stand clear of the descenders of their title.
    const QImage last(QString::fromStdString(pages.back().string()));
    const int strip = stripTop(last);
    ASSERT_GT(strip, 0) << "no bar strip";
    // The three rows directly above the strip have to be free of marks in these columns; a title
    // set too low would leave the tails of its letters there.
    for (int y = strip - 3; y < strip; ++y)
        EXPECT_EQ(markedPixels(last, y), 0) << "row " << y << " above the strip at " << strip;
    screen.unload();
}

// The new-recipe, scaling and deleting dialogs over the builder: every
// control in sight, and the labels drawn on the window's own colour.
TEST_F(RecipeScreenTest, TheRecipeDialogsShowAllTheirControlsOnTheirOwnColour) {
    addSupper();
    auto& screen = dynamic_cast<frmRecipe&>(shell::screens().show("frmRecipe"));
    screen.cmdNewRecipe_Click();
    auto& newRecipe = ui::forms().get<frmRecProps>();
    auto& scaling = ui::forms().get<frmScaleHelpings>();
    scaling.show();
    auto& deleting = ui::forms().get<frmDeleteRecipe>();
    deleting.show();
    // The entries hold references to the forms and pointers to their labels, so the dialogs stay
    // loaded until the loop and the row count are done.
    const struct {
        ui::Form& form;
        std::vector<const ui::Label*> labels;
        const char* shot;
    } dialogs[] = {
        {newRecipe,
         {&newRecipe.Label1, &newRecipe.Label2, &newRecipe.Label3},
         "recipe_new_dialog.png"},
        {scaling, {&scaling.Label1, &scaling.Label2}, "recipe_scale_dialog.png"},
        {deleting, {}, "recipe_delete_dialog.png"},
    };
    const QColor windowColour = qt::toQColor(fooddb::kDialogColor);
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.form.name());
        saveShot(dialog.form, dialog.shot);
        qt::testing::expectLaidOutInside(frontEnd.renderer(), dialog.form);
        QWidget* window = frontEnd.renderer().formWindow(dialog.form);
        const QImage shot = window->grab().toImage();
        for (const ui::Label* label : dialog.labels) {
            const QWidget* widget = frontEnd.renderer().controlWidget(*label);
            // The point lies three pixels inside the label's right edge at half its height, mapped
            // to window coordinates because the shot is of the whole window. It is meant to hit
            // the background past the end of the text; a label filled with its own colour would
            // differ there.
            const QPoint besideText =
                widget->mapTo(window, QPoint(widget->width() - 3, widget->height() / 2));
            EXPECT_EQ(shot.pixelColor(besideText).name().toStdString(),
                      windowColour.name().toStdString())
                << label->name();
        }
    }
    EXPECT_EQ(deleting.ssgDeleteRecipe.rowCount(), 1);
    deleting.unload();
    scaling.unload();
    newRecipe.unload();
    screen.unload();
}

}  // namespace
}  // namespace tavora::recipes
