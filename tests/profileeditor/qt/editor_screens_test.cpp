#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include "platform/basic/clock.h"
#include "platform/qt/front_end.h"
#include "platform/qt/keyboard_support.h"
#include "platform/qt/qt_test_support.h"
#include "profileeditor/frm_edit_profile.h"
#include "profileeditor/screens.h"
#include "profileeditor/user_profile_report.h"
#include "profiles/wizard_support.h"
#include "shell/bas_rec.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "stored_case.h"
#include "support/process_folder.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::profileeditor {
namespace {

namespace fs = std::filesystem;
using qt::testing::hasInk;
using qt::testing::screenshotFolder;

class EditorScreensTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gProgramFolder = fs::path(TAVORA_BINARY_DIR) / "bin";
        shell::gDataFolder = data.folder();
        shell::gFoodDbPath = data.foodPath();
        shell::gProfilesDbPath = data.profilesPath();
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
        shell::gFoodDb = data.openFood();
        addScreens(shell::screens());
    }
    void TearDown() override {
        testsupport::resetProgramState();
        fs::remove_all(folder);
    }

    void shoot(ui::Form& form, const std::string& file) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        ASSERT_NE(window, nullptr);
        const QImage shot = window->grab().toImage();
        EXPECT_TRUE(hasInk(shot)) << file;
        EXPECT_TRUE(shot.save(QString::fromStdString((screenshotFolder() / file).string())));
    }

    // The editor shown on a stored profile.
    frmEditProfile& openEditor() {
        shell::gEditProfileID = testing::storeProfile(shell::gProfilesDb);
        auto& editor = dynamic_cast<frmEditProfile&>(shell::screens().load("frmEditProfile"));
        EXPECT_TRUE(editor.isLoaded());
        editor.show();
        return editor;
    }

    testsupport::TestDataFolder data;
    fs::path folder = testsupport::scratchFolder("editor_screens_test");
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(9, 30, 0)}};
};

TEST_F(EditorScreensTest, FourPagesOfTheEditor) {
    testing::StoredCase custom;
    custom.dietType = "C";
    custom.program = 0;
    shell::gEditProfileID = testing::storeProfile(shell::gProfilesDb, custom);
    auto& editor = dynamic_cast<frmEditProfile&>(shell::screens().load("frmEditProfile"));
    ASSERT_TRUE(editor.isLoaded());
    editor.show();
    shoot(editor, "profile_editor_introduction.png");
    editor.showPage(editor.pctWeight, "Edit Profile - Weight");
    shoot(editor, "profile_editor_weight.png");
    editor.showPage(editor.pctCustomNutrition, "Edit Profile - Custom Nutritents");
    EXPECT_EQ(editor.txtTotalPercent.text(), "100");
    shoot(editor, "profile_editor_custom_nutrition.png");
    editor.showPage(editor.pctMeasurements, "Edit Profile - Measurements");
    shoot(editor, "profile_editor_measurements.png");
    editor.unload();
}

// A mouse click on a navigator item reaches its page, also when the same item
// is clicked again.
TEST_F(EditorScreensTest, ClicksOnTheNavigatorShowTheirPageEveryTime) {
    auto& editor = openEditor();
    auto* tree = widgetOf<QTreeWidget>(editor.lstEditProfileNavigator);
    ASSERT_NE(tree, nullptr);
    const auto clickItem = [tree](int item) {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(item - 1));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    };
    clickItem(frmEditProfile::ItemBMI);
    EXPECT_EQ(editor.currentPage(), &editor.pctBMI);
    editor.showPage(editor.pctID);
    clickItem(frmEditProfile::ItemBMI);
    EXPECT_EQ(editor.currentPage(), &editor.pctBMI);
    EXPECT_EQ(editor.caption(), "Edit Profile - Body Mass Index");
    editor.unload();
}

// The navigator by keyboard alone: the arrows move the highlight from item
// to item, and Return or Space on the highlighted item acts as a click on it
// does, again on the item already chosen; the answer to Cancel's question
// decides.
TEST_F(EditorScreensTest, ReturnAndSpaceOnTheNavigatorActAsAClick) {
    auto& editor = openEditor();
    auto* tree = widgetOf<QTreeWidget>(editor.lstEditProfileNavigator);
    ASSERT_NE(tree, nullptr);
    std::vector<std::string> asked;
    const char* answer = "No";
    frontEnd.host().setDialogObserver([&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            asked.push_back(box->windowTitle().toStdString());
        }
        qt::testing::clickButton(dialog, answer);
    });
    struct Step {
        ui::PictureBox* shown;  // the page in front before the keys
        int from;               // the item highlighted before the keys
        const char* keys;       // real keys to the navigator
        ui::PictureBox* page;   // the page in front after them
        const char* box;        // the question asked, or nullptr
    };
    const Step steps[] = {
        // The arrows pass over the blank lines between the items.
        {&editor.pctIntroInfo, frmEditProfile::ItemIdentification, "{Down}{Down}{Return}",
         &editor.pctTargetHeartRate, nullptr},
        {&editor.pctBMI, frmEditProfile::ItemIdentification, " ", &editor.pctID, nullptr},
        // The item already chosen, once more.
        {&editor.pctBMI, frmEditProfile::ItemIdentification, "{Return}", &editor.pctID, nullptr},
        {&editor.pctBMI, frmEditProfile::ItemBMI, "{Down}{Down} ", &editor.pctBMI,
         "Cancel Changes?"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        editor.showPage(*step.shown);  // which gives the page's first box the focus
        ASSERT_TRUE(qt::testing::focusOn(tree));
        tree->setCurrentItem(tree->topLevelItem(step.from - 1));
        asked.clear();
        qt::testing::typeKeys(step.keys);
        EXPECT_EQ(editor.currentPage(), step.page);
        EXPECT_EQ(asked,
                  step.box ? std::vector<std::string>{step.box} : std::vector<std::string>{});
        ASSERT_TRUE(editor.isLoaded()) << "No keeps the editor";
    }
    EXPECT_EQ(editor.caption(), "Edit Profile - Identification");
    answer = "Yes";
    ASSERT_TRUE(qt::testing::focusOn(tree));
    qt::testing::typeKeys("{Return}");
    EXPECT_EQ(asked.back(), "Cancel Changes?");
    EXPECT_FALSE(editor.isLoaded()) << "Yes closes it";
}

// Tab and Shift+Tab from the page list take the keys to the controls
// beside it in the window's order, as from any other control.
TEST_F(EditorScreensTest, TabLeavesThePageListForTheNextControl) {
    auto& editor = openEditor();
    auto* tree = widgetOf<QTreeWidget>(editor.lstEditProfileNavigator);
    ASSERT_NE(tree, nullptr);
    for (const char* keys : {"{Tab}", "{Backtab}"}) {
        SCOPED_TRACE(keys);
        ASSERT_TRUE(qt::testing::focusOn(tree));
        qt::testing::typeKeys(keys);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tree->hasFocus(); }))
            << "the keys left the page list";
        EXPECT_FALSE(editor.lstEditProfileNavigator.hasFocus());
    }
    editor.unload();
}

// "Remain the Same Weight" keeps the ideal weight it copied, in a disabled
// box, while the current weight changes: a save that refuses that weight
// sends the keys to the current weight's box, where the person types on.
TEST_F(EditorScreensTest, AnIdealWeightRefusedInItsDisabledBoxSendsTheKeysToTheCurrentWeight) {
    auto& editor = openEditor();
    auto* tree = widgetOf<QTreeWidget>(editor.lstEditProfileNavigator);
    auto* current = widgetOf<QLineEdit>(editor.txtWeight[0]);
    ASSERT_TRUE(tree != nullptr && current != nullptr);
    std::vector<std::string> boxes;
    answerBoxesWithOk(boxes);
    editor.showPage(editor.pctWeight, "Edit Profile - Weight");
    QTest::mouseClick(widgetOf<QWidget>(editor.chkWeightOption[0]), Qt::LeftButton);
    ASSERT_TRUE(qt::testing::focusOn(current));
    qt::testing::typeKeys("{SelectAll}5");
    QTest::mouseClick(widgetOf<QWidget>(editor.chkWeightOption[2]), Qt::LeftButton);
    ASSERT_EQ(editor.txtWeight[1].text(), "5");
    ASSERT_FALSE(editor.txtWeight[1].enabled());
    ASSERT_TRUE(qt::testing::focusOn(current));
    qt::testing::typeKeys("{SelectAll}150");
    EXPECT_EQ(editor.txtWeight[1].text(), "5") << "a weight change does nothing meanwhile";

    const QRect save =
        tree->visualItemRect(tree->topLevelItem(frmEditProfile::ItemSaveAndExit - 1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, save.center());
    QApplication::processEvents();
    EXPECT_EQ(boxes, std::vector<std::string>{profiles::wizard::kWeightRange});
    ASSERT_TRUE(editor.isLoaded());
    EXPECT_EQ(editor.currentPage(), &editor.pctWeight);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == current; }))
        << "the keys are in the current weight's box";
    qt::testing::typeKeys("160");
    EXPECT_EQ(editor.txtWeight[0].text(), "160") << "its text was selected";
    editor.unload();
}

// Whether an area of the page has anything printed on it.
bool inked(const QImage& image, const QRect& area) {
    return hasInk(image.copy(area));
}

TEST_F(EditorScreensTest, TheUserProfilePrintsOnOneLetterPage) {
    fs::remove_all(folder);
    frontEnd.printing().setPrintoutsFolder(folder);
    std::vector<std::string> boxes;
    frontEnd.host().setDialogObserver([&boxes](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            boxes.push_back(box->text().toStdString());
        }
        qt::testing::clickButton(dialog, "OK");
    });
    shell::gUserID = static_cast<std::int16_t>(testing::storeProfile(shell::gProfilesDb));
    shell::gUserName = "Ann Lee";
    EditProfile::subPrintUserProfile();
    ASSERT_EQ(boxes.size(), 1u) << "only the note of where the PDF went";
    EXPECT_TRUE(boxes[0].starts_with("The report \"User Profile\" was saved as")) << boxes[0];
    EXPECT_EQ(shell::gPrintError, 0);
    const auto& pdf = frontEnd.printing().lastPdf();
    ASSERT_TRUE(pdf.has_value());
    const auto prefix = (folder / "page").string();
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm",
                   {"-png", "-r", "100", "-singlefile", QString::fromStdString(pdf->string()),
                    QString::fromStdString(prefix)});
    ASSERT_TRUE(pdftoppm.waitForFinished(-1));
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    const QImage page(QString::fromStdString(prefix + ".png"));
    ASSERT_EQ(page.width(), 850) << "letter width at 100 dots per inch";
    ASSERT_EQ(page.height(), 1100);
    fs::copy_file(prefix + ".png", screenshotFolder() / "user_profile_report.png",
                  fs::copy_options::overwrite_existing);
    // Page units of 8500 by 11000 are tenths of a pixel here.
    EXPECT_TRUE(inked(page, QRect(QPoint(30, 40), QPoint(150, 60)))) << "the title";
    EXPECT_TRUE(inked(page, QRect(QPoint(40, 80), QPoint(200, 95)))) << "the name line";
    EXPECT_TRUE(inked(page, QRect(QPoint(60, 100), QPoint(800, 400)))) << "the profile block";
    EXPECT_TRUE(inked(page, QRect(QPoint(100, 400), QPoint(700, 900)))) << "the tables";
}

}  // namespace
}  // namespace tavora::profileeditor
