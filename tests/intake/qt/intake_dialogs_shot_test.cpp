/*
 * Draws the intake dialogs with Qt and saves them as pictures, then prints the shopping list and
 * the meal plan reports to PDF and checks the pages for ink. SetUp sends printouts to a scratch
 * folder and answers message dialogs by itself, so that no test waits for a user. Since pdfPages
 * looks only at the last PDF, it has to follow each printout directly. Its page pictures are
 * copied to the screenshot folder because TearDown deletes the scratch folder.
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

#include "intake/dialog_look.h"
#include "intake/frm_food.h"
#include "intake/frm_mp_report_print.h"
#include "intake/frm_shopping_list.h"
#include "intake/frm_user_gi_rate.h"
#include "intake/frm_water_coffee.h"
#include "intake/meal_plan_print.h"
#include "intake/meal_plan_totals.h"
#include "intake_qt_fixture.h"
#include "platform/ui/forms.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"

namespace tavora::intake {
namespace {

namespace fs = std::filesystem;
using qt::testing::screenshotFolder;

// The intake tracker's dialogs drawn by Qt, and the shopping list and the
// meal plan reports printed to PDF, with the real food database and fonts.
class IntakeDialogsShotTest : public testing::IntakeQtTest {
  protected:
    void SetUp() override {
        IntakeQtTest::SetUp();
        // Page pictures left by an interrupted run would be counted by pdfPages along with the new
        // ones.
        fs::remove_all(folder);
        frontEnd.printing().setPrintoutsFolder(folder);
        // Labels without text are passed over; one with any other message than the saved notice
        // fails the test, but OK is still clicked, so the run does not hang on it.
        frontEnd.host().setDialogObserver([](QDialog& dialog) {
            for (auto* label : dialog.findChildren<QLabel*>())
                if (!label->text().isEmpty()) {
                    EXPECT_TRUE(label->text().contains("was saved as"))
                        << label->text().toStdString();
                }
            qt::testing::clickButton(dialog, "OK");
        });
    }
    void TearDown() override {
        fs::remove_all(folder);
        IntakeQtTest::TearDown();
    }

    // The mode is set before show, which is given only the form's name. The cast to a reference
    // throws if the form shown is of another class.
    frmFood& openIntake() {
        shell::gScreenMode = "FR";
        return dynamic_cast<frmFood&>(shell::screens().show("frmFood"));
    }

    // The last PDF turned into page pictures; each page must show more than
    // its frame.  Returns the page count.
    std::size_t pdfPages(const char* name) {
        // EXPECT_TRUE does not stop the function, so the return below is what keeps an empty
        // optional from being dereferenced. The count of 0 then fails the caller's check as well.
        const auto& pdf = frontEnd.printing().lastPdf();
        EXPECT_TRUE(pdf.has_value());
        if (!pdf)
            return 0;
        const auto pages = folder / name;
        fs::create_directories(pages);
        QProcess pdftoppm;
        // Writes one PNG per page at 100 dots per inch, with names that start with "page".
        pdftoppm.start("pdftoppm", {"-png", "-r", "100", QString::fromStdString(pdf->string()),
                                    QString::fromStdString((pages / "page").string())});
        // The -1 waits without a time limit. The result is false when the program could not be
        // started, for example because pdftoppm is not installed.
        EXPECT_TRUE(pdftoppm.waitForFinished(-1));
        EXPECT_EQ(pdftoppm.exitCode(), 0);
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(pages))
            files.push_back(entry.path());
        // A directory is listed in no fixed order. Sorting by name gives page order, as pdftoppm
        // pads the page numbers with zeros to one width.
        std::ranges::sort(files);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const QImage image(QString::fromStdString(files[i].string()));
            // Two checks for each page: the body must hold some ink, and the narrow strip above
            // the footer must hold none, which catches lines running down into the footer.
            EXPECT_TRUE(qt::testing::inked(image, qt::testing::pagePixels(200, 900, 8300, 10500)))
                << name << " page " << i + 1 << " is blank below its frame";
            EXPECT_FALSE(qt::testing::inked(image, qt::testing::pagePixels(0, 10650, 8500, 10790)))
                << name << " page " << i + 1 << " has ink just above the footer";
            fs::copy_file(
                files[i],
                screenshotFolder() / (std::string(name) + "_page" + std::to_string(i + 1) + ".png"),
                fs::copy_options::overwrite_existing);
        }
        return files.size();
    }

    fs::path folder = testsupport::scratchFolder("intake_dialogs_shot_test");
};

// Each dialog is given some content before its picture is taken, so that the picture shows it in
// use; beyond that, only the ink check in shoot judges the result.
TEST_F(IntakeDialogsShotTest, TheFourDialogs) {
    auto& intake = openIntake();
    intake.cmdWater.onClick();
    auto* water = ui::forms().find<frmWaterCoffee>();
    ASSERT_NE(water, nullptr);
    water->vsbWater.setValue(6);
    water->vsbCoffee.setValue(2);
    shoot(*water, "water_coffee_dialog.png");
    water->btnExit_Click();

    intake.finder.cboFoodName.setText("apple raw skin");
    intake.finder.cmdFind_Click();
    // Choosing this entry is what brings up the rating form; find gives null if it did not, and
    // the ASSERT stops the test before the pointer is used.
    intake.finder.comboChooseRate.setListIndex(7);
    auto* rating = ui::forms().find<frmUserGIRate>();
    ASSERT_NE(rating, nullptr);
    rating->txtUserGIRating.setText("38");
    shoot(*rating, "user_rating_dialog.png");
    rating->cmdAbort_Click();

    auto& list = dynamic_cast<frmShoppingList&>(shell::screens().show("frmShoppingList"));
    for (const char* item : {"Mom's bread", "Skim milk", "Apples (6)", "Brown rice"}) {
        list.txtEditItem.setText(item);
        list.cmdSaveItem_Click();
    }
    // Typed but not saved, so the picture shows the four saved items together with an entry still
    // being edited.
    list.txtEditItem.setText("Oat flakes");
    shoot(list, "shopping_list_dialog.png");

    auto& print = dynamic_cast<frmMPReportPrint&>(shell::screens().show("frmMPReportPrint"));
    // The tick and the gauge are set by hand; no report is being printed here.
    print.sscReport[1].setValue(1);
    print.Gauge1.setValue(40);
    shoot(print, "meal_plan_print_dialog.png");
}

// The height, in pixels, of the word on a picture button: the rows holding
// the lettering's ink right of the sign, which takes the picture's first 36
// pixels.
int letteringHeight(const char* picture) {
    const QImage image(QString::fromStdString(intakeGraphic(picture)));
    EXPECT_FALSE(image.isNull()) << picture;
    // Pixels must match this colour exactly, so blended edge pixels of the lettering do not count.
    constexpr QRgb kInk = qRgb(40, 40, 110);
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 36; x < image.width(); ++x)
            if (image.pixel(x, y) == kInk) {
                // Rows are scanned from the top, so first keeps the earliest inked row and last
                // ends on the lowest. Ink in rows 5 to 18 gives 18 - 5 + 1 = 14; a picture without
                // ink gives 0.
                first = first < 0 ? y : first;
                last = y;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The exit button is the measure for the others. Its own minimum of 14 matters: if no picture had
// lettering, all heights would be 0 and still agree.
TEST_F(IntakeDialogsShotTest, EveryPictureButtonIsLetteredAsTheExitButton) {
    const int exit = letteringHeight("DlgExit.png");
    EXPECT_GE(exit, 14);
    for (const char* picture : {"Cancel.png", "DeletePlan.png", "DlgDelete.png", "DlgSave.png"})
        EXPECT_EQ(letteringHeight(picture), exit) << picture;
}

TEST_F(IntakeDialogsShotTest, TheShoppingListAndTheMealPlanReportsOnPaper) {
    openIntake();  // sets the nutrient table up
    auto& list = dynamic_cast<frmShoppingList&>(shell::screens().show("frmShoppingList"));
    // Sixty items are enough to run over onto a second page, and the apostrophe in the first one
    // goes through saving and printing too.
    for (int i = 1; i <= 60; ++i) {
        list.txtEditItem.setText("Item " + std::to_string(i) + (i == 1 ? ": Mom's bread" : ""));
        list.cmdSaveItem_Click();
    }
    list.cmdPrintList_Click();
    EXPECT_EQ(pdfPages("shopping_list_printed"), 2u);

    // A plan of real foods with its totals and bars in the nutrient table.
    shell::gMealPlanNumber = 3;
    shell::gMealPlanName = "Lean week";
    std::vector<std::int32_t> foods;
    // The fixed order and offset pick the same foods on each run with the same database.
    shell::gFoodDb.forEachRow(
        "SELECT FoodCode FROM HopDes WHERE Deleted <> '1' ORDER BY FoodCode LIMIT 40 OFFSET 700",
        {}, [&foods](const db::RowView& row) {
            foods.push_back(static_cast<std::int32_t>(row.integer(0)));
        });
    for (std::size_t i = 0; i < foods.size(); ++i) {
        // Eight foods to a meal: indexes 0 to 7 go to meal 1, 8 to 15 to meal 2, and 32 to 39 to
        // meal 5.
        const db::Params params{shell::gMealPlanNumber, ann, static_cast<int>(i / 8) + 1, foods[i]};
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, MealDesc, FoodCode, "
            "Servings, Serving_sz, Calories, Weight_gm, Notes) SELECT ?, ?, ?, 'Meal', FoodCode, "
            "1, Serving_sz, Calories, Weight_gm, FoodName FROM HopDes WHERE FoodCode = ?",
            params);
    }
    shell::gProfilesDb.execute(
        "INSERT INTO MPWaterCoffee (UserID, MealPlanNum, Glasses, Cups) VALUES (?, ?, 8, 0)",
        {ann, shell::gMealPlanNumber});
    // Both run after the inserts, so that the totals and bars come from the rows of this plan.
    MealPlan::subGetMealPlan();
    MealPlan::subCalcMPBars();
    auto& dialog = ui::forms().get<frmMPReportPrint>();
    MealPlan::subPrintMPText(dialog);
    EXPECT_EQ(pdfPages("meal_plan_text_printed"), 2u);
    MealPlan::subPrintMPBars(2, dialog);
    // The number of pages is left open here; at least one is still required, as pdfPages returns 0
    // when there is no PDF.
    EXPECT_GE(pdfPages("meal_plan_bars_printed"), 1u);
}

}  // namespace
}  // namespace tavora::intake
