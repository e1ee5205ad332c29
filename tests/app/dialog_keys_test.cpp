// Escape and Return in every window of the program, as real key events to
// the control that has the focus when the window opens (always one in that
// window): Escape presses the
// window's cancel button (or, where it has none, the button that only
// closes it), Return its default button.  The buttons' own work is tested
// with their screens; here a pressed button only says it was pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "screen_cases.h"
#include "source_scan.h"

namespace tavora::app {
namespace {

// What the two keys press in a window as it opens: a button's name, or
// "" where the key presses nothing.
struct Keys {
    const char* form;
    const char* escape;
    const char* enter;
};

// Escape presses the window's cancel button; a window whose cancel button
// was no one's before takes the button that only closes it (Cancel, Exit,
// Close, its one OK).  Return presses the default button; in a window
// without one, Return on the button that has the focus as the window opens
// presses that button, and elsewhere nothing.  Delete Profiles opens with
// no profile chosen: its default button waits for one, and Return presses
// nothing yet.  Edit Profile Selection opens with its first profile chosen,
// and Return presses Edit Profile.
constexpr Keys kKeys[] = {
    {"InitSplash", "", ""},
    {"RecReport", "cmdCancel", "Command1(3)"},
    {"frmAbout", "cmdOK", "cmdOK"},
    {"frmAcceptableA_F", "cmdCancel", "cmdMoreInfo"},
    {"frmAcceptableG_M", "cmdCancel", "cmdMoreInfo"},
    {"frmAcceptableGI", "cmdCancel", "cmdA_F"},
    {"frmAcceptableN_T", "cmdCancel", "cmdMoreInfo"},
    {"frmAcceptableU_Z", "cmdCancel", "cmdMoreInfo"},
    {"frmAddFoodWarning", "cmdOK", "cmdOK"},
    {"frmAdd_Food", "cmdCancel", ""},
    {"frmAlarms", "cmdClose", "cmdClose"},
    {"frmCalcHR", "cmdCancel", ""},
    {"frmChangePortion", "cmdExit", "cmdSet"},
    {"frmConnectingToServer", "btnCommand", "btnCommand"},
    {"frmDeletePassword", "cmdOK", "cmdOK"},
    {"frmDeleteProfile", "btnExit", ""},
    {"frmDeleteRecipe", "cmdCancel", ""},
    {"frmDiary", "", ""},
    {"frmEPSelect", "btnExit", "btnDelete"},
    {"frmEditProfile", "", ""},
    {"frmExercise2", "", ""},
    {"frmExerciseTrackerNavigator", "", ""},
    {"frmFairCompare", "", ""},
    {"frmFood", "", ""},
    {"frmFood_QBF", "cmdCancel", "cmdOK"},
    {"frmGIFoods", "Command1", "cmdOppositeGIFoods"},
    {"frmGetPassword", "cmdOK", "cmdOK"},
    {"frmGetProfile", "cmdCancel", "cmdLoad"},
    {"frmGlycemicWorksheet", "cmdAbort", "cmdA_F"},
    {"frmGraphPic", "", ""},
    {"frmHighGIRecoveryList", "Command1", "Command1"},
    {"frmIntakeTrackerNavigator", "", ""},
    {"frmJournal", "", ""},
    {"frmMPReportPrint", "Command1(1)", "cmdMoreInfo"},
    {"frmManualDrop", "Command2", ""},
    {"frmMedCheck", "", ""},
    {"frmMedicalTrackerNavigator", "", ""},
    {"frmMiniTour", "", "cmdStartDiet"},
    {"frmMpMsg", "btnExit", ""},
    {"frmNewProfile", "cmdCancel", "cmdStartProfileWizard"},
    {"frmOpenMealPlan", "cmdCancel", "cmdNewMealPlan"},
    {"frmPantry", "", "cmdAddNewFood"},
    {"frmPersonalProfileNavigator", "", ""},
    {"frmPrintExercises", "Command1", "cmdPrint"},
    {"frmPrintToScreen", "", ""},
    {"frmPrinting", "cmdCancel", ""},
    {"frmProfilePassword", "cmdCancel", "cmdOK"},
    {"frmProgress", "Done", ""},
    {"frmProgressTrackerNavigator", "", ""},
    {"frmRecProps", "cmdRecCancel", ""},
    {"frmRecipe", "", ""},
    {"frmRecipeTrackerNavigator", "", ""},
    {"frmSampleProfiles", "btnExit", ""},
    {"frmScaleHelpings", "cmdCancel", ""},
    {"frmSetTime", "cmdExit", "cmdSet"},
    {"frmShoppingList", "cmdCancel", "cmdSaveItem"},
    {"frmSignUp", "cmdCancel", "cmdOK"},
    {"frmUnacceptableA_F", "cmdCancel", "cmdMoreInfo"},
    {"frmUnacceptableG_M", "cmdCancel", "cmdMoreInfo"},
    {"frmUnacceptableGI", "cmdCancel", "cmdA_F"},
    {"frmUnacceptableN_T", "cmdCancel", "cmdMoreInfo"},
    {"frmUnacceptableU_Z", "cmdCancel", "cmdMoreInfo"},
    {"frmUserGIRate", "cmdAbort", ""},
    {"frmViewJournal", "", ""},
    {"frmWaterCoffee", "btnExit", "btnSave"},
    {"frmWeightLossWarning", "Command1", "Command1"},
    {"frmZLTMain", "", ""},
};

const Keys* keysOf(const std::string& form) {
    const auto row = std::find_if(std::begin(kKeys), std::end(kKeys),
                                  [&form](const Keys& keys) { return form == keys.form; });
    return row != std::end(kKeys) ? row : nullptr;
}

class DialogKeysTest : public ::testing::TestWithParam<std::string>,
                       protected testing::ProgramOnScreen {
  protected:
    DialogKeysTest() : ProgramOnScreen({1366, 768}) {}
    void SetUp() override { startProgram(); }
    void TearDown() override { endProgram(); }

    // Every button of the form says it was pressed into `pressed_`, and
    // does nothing else.
    void noteButtonPresses(ui::Form& form) {
        for (ui::Control* control : form.controls()) {
            if (auto* button = dynamic_cast<ui::CommandButton*>(control)) {
                button->onClick = [this, button] {
                    pressed_ = button->name();
                    if (button->index() >= 0) {
                        pressed_ += "(" + std::to_string(button->index()) + ")";
                    }
                };
            }
        }
    }

    // The key where a person's key goes: to the widget that has the focus,
    // which must be in the form's window once it is in front; the button it
    // pressed.
    std::string press(ui::Form& form, Qt::Key key) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        if (window == nullptr) {
            ADD_FAILURE() << form.name() << " has no window";
            return {};
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->window(), 60000)) << form.name();
        const auto keysInWindow = [window] {
            QWidget* focus = QApplication::focusWidget();
            return focus != nullptr && (focus == window || window->isAncestorOf(focus));
        };
        EXPECT_TRUE(QTest::qWaitFor(keysInWindow, 60000))
            << "the keys are not in " << form.name() << " but in "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "no widget");
        QWidget* focus = QApplication::focusWidget();
        pressed_.clear();
        QTest::keyClick(focus != nullptr ? focus : QApplication::activeWindow(), key);
        QApplication::processEvents();
        return pressed_;
    }

    std::string pressed_;
};

TEST_P(DialogKeysTest, EscapeAndReturnPressTheWindowsButtons) {
    const Keys* keys = keysOf(GetParam());
    ASSERT_NE(keys, nullptr) << GetParam() << " has no row of keys";
    ui::Form& form = testing::caseNamed(GetParam()).open();
    QApplication::processEvents();
    noteButtonPresses(form);
    EXPECT_EQ(press(form, Qt::Key_Escape), keys->escape) << "Escape in " << GetParam();
    if (form.isLoaded() && form.visible()) {
        EXPECT_EQ(press(form, Qt::Key_Return), keys->enter) << "Return in " << GetParam();
    }
    for (const auto& box : boxes) {
        ADD_FAILURE() << "message box \"" << box << "\" in " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DialogKeysTest, ::testing::ValuesIn(testing::caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The windows of the program, by the names their forms are made with.
std::set<std::string> formsInTheSources() {
    std::set<std::string> names;
    for (const auto& [file, name] :
         testsupport::madeInSources(std::regex(R"re(\bForm\("([A-Za-z_0-9]+)")re"))) {
        names.insert(name);
    }
    return names;
}

// A window added to the program needs its row of keys, and a screen case
// to open it by.
TEST(DialogKeysTableTest, EveryWindowHasARowOfKeys) {
    const auto cases = testing::caseNames();
    std::set<std::string> windows(cases.begin(), cases.end());
    const auto made = formsInTheSources();
    windows.insert(made.begin(), made.end());
    for (const auto& window : windows) {
        EXPECT_NE(keysOf(window), nullptr) << window << " has no row of keys";
        EXPECT_NE(std::find(cases.begin(), cases.end(), window), cases.end())
            << window << " is opened by no screen case";
    }
    for (const auto& keys : kKeys) {
        EXPECT_TRUE(windows.contains(keys.form)) << keys.form << " is no window of the program";
    }
}

}  // namespace
}  // namespace tavora::app
