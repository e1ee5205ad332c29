/*
 * Runs three food screens in a Qt front end and checks the widgets, shared state, pictures and PDF
 * that come out. The fixture builds the front end and answers dialogs. SetUp then fills the
 * shell's shared databases, nutrient table, fonts, user name and screen list, which the screens
 * are fetched from by name. The tests mix direct calls of click handlers with mouse and key events
 * sent to the Qt widgets, which the renderer finds for a form or control. Pictures go to the
 * screenshot folder.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

#include "fooddb/frm_add_food.h"
#include "fooddb/frm_food_qbf.h"
#include "fooddb/frm_pantry.h"
#include "fooddb/screens.h"
#include "nutrients/nutrient_table_setup.h"
#include "platform/draw/fonts.h"
#include "platform/qt/front_end.h"
#include "platform/qt/keyboard_support.h"
#include "platform/qt/qt_test_support.h"
#include "shell/bas_build_sql.h"
#include "shell/bas_rec.h"
#include "shell/module1_fonts.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::fooddb {
namespace {

using qt::testing::hasInk;
using qt::testing::screenshotFolder;

// The food screens on the real food database, drawn by Qt.
class FoodDbScreenTest : public ::testing::Test {
  protected:
    // Dialogs are answered here so that none waits for a user. The message that the label report
    // was saved is accepted. Any other dialog fails the test with its title and is rejected, so
    // the run goes on. The cast gives null for a dialog that is no message box, so box is tested
    // before its text is read.
    FoodDbScreenTest() : frontEnd(argc, argv) {
        frontEnd.host().setDialogObserver([](QDialog& dialog) {
            const auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box != nullptr && box->text().startsWith("The report \"Food Label\" was saved")) {
                dialog.accept();
                return;
            }
            ADD_FAILURE() << "unexpected dialog: " << dialog.windowTitle().toStdString() << ": "
                          << (box ? box->text().toStdString() : std::string());
            dialog.reject();
        });
    }
    void SetUp() override {
        testsupport::resetProgramState();
        const auto bin = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
        shell::gProgramFolder = bin;
        for (const char* font : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"})
            draw::Fonts::shared().addFontFile(bin / "fonts" / font);
        shell::gFoodDbPath = bin / "data/ZLT10000.db";
        shell::gRecipesDbPath = data.recipesPath();
        // Opened read-only because this is the built copy under bin, while the profiles and
        // recipes come from the test data folder.
        shell::gFoodDb = db::Database::open(shell::gFoodDbPath, {.readOnly = true});
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
        shell::gRecipesDb = db::Database::open(data.recipesPath());
        // The table is read from gFoodDb, so the database has to be open by now. An error passed
        // to the callback becomes a test failure.
        nutrients::loadNutrientTable(
            shell::gFoodDb, nutrients::WorkingFields::Clear,
            [](const basic::Error& error) { ADD_FAILURE() << error.description(); });
        shell::Module1::subCreateSharedFonts();
        shell::gUserName = "Ann Smith";
        addScreens(shell::screens());
    }
    void TearDown() override { testsupport::resetProgramState(); }

    void save(QWidget* window, const std::string& name) {
        // Pending events are handled first so that the grab shows the latest changes. A blank
        // picture or a failed write is reported without ending the test.
        QCoreApplication::processEvents();
        const auto image = window->grab().toImage();
        EXPECT_TRUE(hasInk(image)) << name;
        EXPECT_TRUE(image.save(QString::fromStdString((screenshotFolder() / name).string())));
    }

    // Members are initialised in the order they are declared, so argc and argv hold their values
    // when frontEnd's constructor receives them. Declared below frontEnd, they would be passed on
    // unset.
    int argc = 1;
    char arg0[8] = "tavora";
    char* argv[2] = {arg0, nullptr};
    qt::FrontEnd frontEnd;
    testsupport::TestDataFolder data;
};

TEST_F(FoodDbScreenTest, TheWizardDrawsTheLabelOfTheSavedFoodAndPrintsIt) {
    // The cast is unchecked, so the name passed to show must belong to the screen type named here.
    auto& wizard = static_cast<frmAdd_Food&>(shell::screens().show("frmAdd_Food"));
    QWidget* window = frontEnd.renderer().formWindow(wizard);
    ASSERT_NE(window, nullptr);
    save(window, "add_food_wizard_page_1.png");
    wizard.txtFoodName.setText("Crunchy Granola Bar, oats and honey");
    wizard.txtServing_Sz.setText("1 bar");
    wizard.txtWeight_gm.setText("42");
    wizard.txtServing_Container.setText("6");
    wizard.txtCalories.setText("190");
    wizard.txtCalories_Fat.setText("60");
    wizard.txtMfg.setText("Hill Farm Bakery");
    wizard.txtIngredients.setText("Whole grain oats, sugar, canola oil, honey, salt, almonds");
    wizard.cmdNext_Click();
    // Pairs of box index and amount. Boxes 2, 3, 9 and 11 are left as the wizard set them.
    const std::pair<int, const char*> amounts[] = {{0, "7"},   {1, "1"},   {4, "0"},
                                                   {5, "160"}, {6, "115"}, {7, "29"},
                                                   {8, "2"},   {10, "12"}, {12, "4"}};
    for (const auto& [index, amount] : amounts) {
        wizard.txtGmVal[index].setText(amount);
        // Setting text in code moves no focus, so the handler that runs when a user leaves the box
        // is called by hand.
        wizard.txtGmVal[index].onLostFocus();
    }
    save(window, "add_food_wizard_page_2.png");
    wizard.cmdNext_Click();
    for (const auto& [index, percent] : std::initializer_list<std::pair<int, const char*>>{
             {0, "2"}, {1, "0"}, {2, "4"}, {3, "6"}}) {
        wizard.txtDVal2[index].setText(percent);
        wizard.txtDVal2[index].onLostFocus();
    }
    save(window, "add_food_wizard_page_3.png");
    wizard.cmdFinish_Click();
    // Printing is tried only once Finish has enabled the Print button; calling the handler
    // directly would not notice a disabled one.
    ASSERT_TRUE(wizard.cmdPrint.enabled());
    save(window, "add_food_wizard_label.png");

    const auto folder = testsupport::scratchFolder("food_label_test");
    // Starts from an empty place; remove_all does nothing when the folder does not exist.
    std::filesystem::remove_all(folder);
    frontEnd.printing().setPrintoutsFolder(folder);
    wizard.cmdPrint_Click();
    const auto& pdf = frontEnd.printing().lastPdf();
    ASSERT_TRUE(pdf.has_value());
    // The scratch folder is deleted at the end, so the PDF is copied to where it can be looked at.
    // Overwriting lets a second run replace the copy of the first.
    const auto copy = screenshotFolder() / "food_label.pdf";
    std::filesystem::copy_file(*pdf, copy, std::filesystem::copy_options::overwrite_existing);
    QProcess pages;
    // Renders each page as a PNG at 60 dots per inch, adding a dash and the page number to the
    // given prefix, so page 1 becomes food_label-1.png. The wait has no time limit, and returns
    // false if the program cannot be started.
    pages.start("pdftoppm", {"-png", "-r", "60", QString::fromStdString(copy.string()),
                             QString::fromStdString((screenshotFolder() / "food_label").string())});
    ASSERT_TRUE(pages.waitForFinished(-1));
    EXPECT_TRUE(std::filesystem::exists(screenshotFolder() / "food_label-1.png"));
    std::filesystem::remove_all(folder);
    wizard.unload();
}

TEST_F(FoodDbScreenTest, ThePantryShowsTheListTheRegisterAndTheListing) {
    auto& pantry = static_cast<frmPantry&>(shell::screens().show("frmPantry"));
    pantry.move(0, 0, 12000, 8000);
    QWidget* window = frontEnd.renderer().formWindow(pantry);
    ASSERT_NE(window, nullptr);
    // Tabs count from 0, so 'C' - 'A' = 2 picks the third one.
    pantry.SSTab1.userSelect('C' - 'A');
    // Row 3 is used below, so the list must be well filled before the click.
    ASSERT_GT(pantry.grdFoods.rowCount(), 10);
    // A click on a row with the mouse draws that food's register.
    auto* table = qobject_cast<QTableView*>(frontEnd.renderer().controlWidget(pantry.grdFoods));
    ASSERT_NE(table, nullptr);
    const QModelIndex row = table->model()->index(3, 1);
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // table itself.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(row).center());
    EXPECT_TRUE(shell::gRegisterActive) << "the click drew no register";
    bool named = false;
    // Looks through what was drawn for a text run that begins with the clicked row's FoodName.
    // Comparing the position with 0 allows more text after the name.
    for (const auto& item : pantry.foodRegister.picRegister.canvas().displayList()) {
        if (const auto* run = std::get_if<draw::TextRun>(&item))
            named = named || run->text.find(pantry.grdFoods.rowField(3, "FoodName").toText()) == 0;
    }
    EXPECT_TRUE(named) << "the register names the food clicked";
    // The handler is called directly with a left press at 100, 100, which has to bring up the
    // nutrient list.
    pantry.foodRegister.picRegister_MouseDown({ui::mouse::Left, 0, 100, 100});
    EXPECT_TRUE(pantry.foodRegister.fraNutrList.visible());
    save(window, "pantry_register_and_listing.png");
    pantry.unload();
}

// The main foods a condition finds, sorted.
QStringList foodsFound(const std::string& where, const db::Params& params) {
    // An empty condition leaves out the WHERE and so returns every row of HopDes. Sorting here
    // makes two results comparable whatever order the database returns them in.
    QStringList names;
    shell::gFoodDb.forEachRow(
        "SELECT FoodName FROM HopDes" + (where.empty() ? std::string() : " WHERE " + where), params,
        [&names](const db::RowView& row) { names << QString::fromStdString(row.text(0)); });
    names.sort();
    return names;
}

// The operator list on the screen, a choice made in it and a name typed key
// by key find the main foods whose names compare so with the typed text.
TEST_F(FoodDbScreenTest, TheFinderListsTheOperatorsAndSearchesWithTheOneChosen) {
    const QStringList allFoods = foodsFound("", {});
    struct Case {
        const char* chosen;
        const char* typed;
        std::function<bool(const QString& name, const QString& typed)> matches;
        // Marks a case where finding nothing is right. Without it, a mistyped search text would
        // compare two empty lists and pass unnoticed.
        bool noneFound = false;
    };
    const Case cases[] = {
        {"Equals", "apple",
         [](const QString& name, const QString& typed) {
             return name.compare(typed, Qt::CaseInsensitive) == 0;
         },
         true},
        {"Equals", "apples, raw, with skin",
         [](const QString& name, const QString& typed) {
             return name.compare(typed, Qt::CaseInsensitive) == 0;
         }},
        {"Begins", "apple",
         [](const QString& name, const QString& typed) {
             return name.startsWith(typed, Qt::CaseInsensitive);
         }},
        {"Ends", "microwave",
         [](const QString& name, const QString& typed) {
             return name.endsWith(typed, Qt::CaseInsensitive);
         }},
        {"Contains", "apple",
         [](const QString& name, const QString& typed) {
             return name.contains(typed, Qt::CaseInsensitive);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + " " + c.typed);
        auto& dialog = static_cast<frmFood_QBF&>(shell::screens().load("frmFood_QBF"));
        QStringList operators;
        QString shownAtOpening;
        // The timer fires when an event loop next runs, which is while f_RunQBF below has the
        // dialog open. The captured locals outlive that call.
        QTimer::singleShot(0, [&] {
            auto& renderer = frontEnd.renderer();
            auto* list = qobject_cast<QComboBox*>(renderer.controlWidget(dialog.cboTextOper1));
            auto* name = qobject_cast<QLineEdit*>(renderer.controlWidget(dialog.txtFoodName));
            auto* ok = qobject_cast<QAbstractButton*>(renderer.controlWidget(dialog.cmdOK));
            if (list == nullptr || name == nullptr || ok == nullptr) {
                ADD_FAILURE() << "the operator list, food name box or OK button is missing";
                // Cancelling closes the dialog so that f_RunQBF can return and the test can end.
                dialog.cmdCancel_Click();
                return;
            }
            // Asks the style how wide the text area of the closed list is, without the arrow, so
            // each operator's text can be measured against it.
            QStyleOptionComboBox closed;
            closed.initFrom(list);
            const int room = list->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &closed,
                                                  QStyle::SC_ComboBoxEditField, list)
                                 .width();
            for (int i = 0; i < list->count(); ++i) {
                operators << list->itemText(i);
                EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), room)
                    << list->itemText(i).toStdString() << " reads whole in the closed list";
            }
            shownAtOpening = list->currentText();
            list->showPopup();
            EXPECT_TRUE(dialog.cboTextOper1.droppedDown());
            list->hidePopup();
            EXPECT_FALSE(dialog.cboTextOper1.droppedDown());
            save(renderer.formWindow(dialog), "advanced_food_finder.png");
            // Emits the signal a user's pick would send. The signal alone does not change the
            // current entry, so the code listening to it has to take the choice.
            list->activated(static_cast<int>(operators.indexOf(c.chosen)));
            name->setFocus();
            // Selecting everything makes the first typed key replace any text already in the box.
            name->selectAll();
            qt::testing::typeKeys(c.typed, name);
            ok->click();
        });
        const auto where = shell::basBuildSQL::f_RunQBF(dialog, true);

        EXPECT_EQ(operators, QStringList({"Equals", "Begins", "Ends", "Contains"}));
        EXPECT_EQ(shownAtOpening, "Equals");
        ASSERT_TRUE(where.has_value());
        QStringList expected;
        // The expected names are picked in C++ from the unfiltered list, independently of the SQL
        // under test. Filtering keeps the sorted order, so the lists can be compared directly.
        for (const auto& food : allFoods) {
            if (c.matches(food, c.typed))
                expected << food;
        }
        EXPECT_EQ(expected.isEmpty(), c.noneFound);
        EXPECT_EQ(foodsFound(where->sql, where->params), expected);
    }
}

}  // namespace
}  // namespace tavora::fooddb
