// What a person typed into a box stays while the windows around it change:
// its own window resized, the main window resized, another window brought
// to the front and this one back.  Nothing the person did not ask for reads
// the screen's values into the box again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/keyboard_support.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/forms.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/text_box.h"
#include "screen_cases.h"

namespace tavora::app {
namespace {

// A box that takes what a person types: a text box, a box of rich text, a
// combo box with a box of its own, a date or time box.
bool takesTyping(const ui::Control& control) {
    if (const auto* box = dynamic_cast<const ui::TextBox*>(&control)) {
        return !box->locked();
    }
    if (const auto* rich = dynamic_cast<const ui::RichTextBox*>(&control)) {
        return !rich->locked();
    }
    if (const auto* combo = dynamic_cast<const ui::ComboBox*>(&control)) {
        return !combo->locked() && combo->style() != ui::ComboStyle::DropDownList;
    }
    return dynamic_cast<const ui::DatePicker*>(&control) != nullptr;
}

// One box of each screen that has any: the screen case that opens it, the
// view of that case where the box is in sight ("" as opened), and the keys
// typed into it.
struct TypedBox {
    const char* form;
    const char* screenCase;
    const char* view;
    const char* box;
    int index = -1;
    const char* keys = "42";
    // Typed as the front end hands keys on, where the screen keeps moving
    // the keyboard's focus as it opens (tested on its own).
    bool keysThroughTheModel = false;
};

const std::vector<TypedBox>& typedBoxes() {
    static const std::vector<TypedBox> boxes{
        {"RecReport", "RecReport", "", "sscStartDate"},
        {"frmAdd_Food", "frmAdd_Food", "", "txtFoodName", -1, "Trail"},
        {"frmCalcHR", "frmCalcHR", "", "txtAge"},
        {"frmChangePortion", "frmChangePortion", "", "txtNewPortionAmount"},
        {"frmDeletePassword", "frmDeletePassword", "", "txtPassword"},
        {"frmDiary", "frmDiary", "", "txtJournal", -1, "Slept"},
        {"frmEditProfile", "frmEditProfile", "1 Identification", "txtFirstname", -1, "ie"},
        {"frmExercise2", "frmExercise2", "", "txtDistance"},
        {"frmFairCompare", "frmFairCompare", "", "cboFoodName", -1, "zz"},
        {"frmFood", "frmFood", "", "cboFoodName", -1, "zz", true},
        {"frmFood_QBF", "frmFood_QBF", "", "txtFoodName", -1, "zz"},
        {"frmGetPassword", "frmGetPassword", "", "txtPassword"},
        {"frmGetProfile", "frmGetProfile", "", "cboNames", -1, "zz"},
        {"frmGraphPic", "frmGraphPic", "", "ssStartDate"},
        {"frmJournal", "frmJournal", "Observations", "txtWell", -1, "Slept"},
        {"frmManualDrop", "frmManualDrop", "", "txtServings"},
        {"frmMedCheck", "frmMedCheck", "", "ssdStartDate"},
        {"frmNewProfile", "frmNewProfile", "Identification", "txtFirstname", -1, "Ann"},
        {"frmProfilePassword", "frmProfilePassword", "", "txtPassword"},
        {"frmProgress", "frmProgress", "", "txtScratchPad"},
        {"frmRecProps", "frmRecProps", "", "txtRecName", -1, "Stew"},
        {"frmRecipe", "frmRecipe", "", "txtServings"},
        {"frmScaleHelpings", "frmScaleHelpings", "", "Text1"},
        {"frmSetTime", "frmSetTime", "", "dtTime"},
        {"frmShoppingList", "frmShoppingList", "", "txtEditItem", -1, "Milk"},
        {"frmSignUp", "frmSignUp", "", "txtUserName", -1, "ann"},
        {"frmUserGIRate", "frmUserGIRate", "", "txtUserGIRating"},
    };
    return boxes;
}

class TypedBoxesTest : public ::testing::Test, protected testing::ProgramOnScreen {
  protected:
    TypedBoxesTest() : ProgramOnScreen({1024, 768}) {}
    void SetUp() override { startProgram(); }
    void TearDown() override { endProgram(); }

    // Every window but the main one closes, as before a new case.
    void closeScreens() {
        for (ui::Form* form : std::vector<ui::Form*>(ui::forms().loaded())) {
            if (form->isLoaded() && form->kind() != ui::FormKind::MdiMain) {
                form->unload(ui::UnloadMode::AppWindows);
            }
        }
        QApplication::processEvents();
        boxes.clear();
    }

    void showView(const testing::ScreenCase& screenCase, const std::string& view,
                  ui::Form& form) {
        for (const auto& each : screenCase.views) {
            if (each.name == view) {
                each.show(form);
            }
        }
        QApplication::processEvents();
    }
};

// Every screen and dialog, with each of its views, is opened; the forms
// then showing a box to type into are the table's: a new one fails here
// until the table lists it, and so is tested below.
TEST_F(TypedBoxesTest, TheTableListsEveryScreenWithABoxToTypeInto) {
    std::set<std::string> shown;
    for (const auto& screenCase : testing::screenCases()) {
        SCOPED_TRACE(screenCase.name);
        ui::Form& opened = screenCase.open();
        std::vector<std::string> views{""};
        for (const auto& view : screenCase.views) {
            views.push_back(view.name);
        }
        for (const auto& view : views) {
            showView(screenCase, view, opened);
            for (const ui::Form* form : ui::forms().loaded()) {
                for (const ui::Control* control : form->controls()) {
                    if (takesTyping(*control) && control->isUsable()) {
                        shown.insert(form->name());
                    }
                }
            }
        }
        closeScreens();
    }
    std::set<std::string> listed;
    for (const auto& box : typedBoxes()) {
        listed.insert(box.form);
    }
    EXPECT_EQ(listed, shown);
}

// The value a box holds, as the model has it.
std::string valueOf(const ui::Control& control) {
    if (const auto* box = dynamic_cast<const ui::TextBox*>(&control)) {
        return box->text();
    }
    if (const auto* rich = dynamic_cast<const ui::RichTextBox*>(&control)) {
        return rich->text();
    }
    if (const auto* combo = dynamic_cast<const ui::ComboBox*>(&control)) {
        return combo->text();
    }
    if (const auto* picker = dynamic_cast<const ui::DatePicker*>(&control)) {
        return picker->value().iso();
    }
    return {};
}

TEST_F(TypedBoxesTest, WhatWasTypedStaysWhileTheWindowsAroundItChange) {
    auto& renderer = frontEnd.renderer();
    QWidget* mainWindow = renderer.formWindow(*ui::forms().mdiMain());
    ASSERT_NE(mainWindow, nullptr);
    struct Event {
        const char* name;
        std::function<void(ui::Form&, QWidget&)> run;
    };
    const std::vector<Event> events{
        {"its window resized",
         [](ui::Form&, QWidget& window) {
             const bool maximised = window.isMaximized();
             window.showNormal();
             window.resize(window.width() - 60, window.height() - 40);
             QApplication::processEvents();
             if (maximised) {
                 window.showMaximized();
             }
         }},
        {"the main window resized",
         [mainWindow](ui::Form&, QWidget&) {
             mainWindow->showNormal();
             mainWindow->resize(900, 640);
             QApplication::processEvents();
             mainWindow->showMaximized();
         }},
        {"another window to the front, then this one",
         [&renderer](ui::Form& form, QWidget& window) {
             auto* sub = qobject_cast<QMdiSubWindow*>(&window);
             ui::Form other("frmOther",
                            sub != nullptr ? ui::FormKind::MdiChild : ui::FormKind::TopLevel);
             other.move(0, 0, 4000, 3000);
             other.show();
             QWidget* otherWindow = renderer.formWindow(other);
             ASSERT_NE(otherWindow, nullptr);
             if (sub != nullptr) {
                 EXPECT_TRUE(QTest::qWaitFor([&] { return sub->mdiArea()->activeSubWindow() ==
                                                          otherWindow; }));
                 sub->mdiArea()->setActiveSubWindow(sub);
             } else {
                 EXPECT_TRUE(QTest::qWaitForWindowActive(otherWindow));
                 window.activateWindow();
                 EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
             }
             QApplication::processEvents();
             EXPECT_EQ(ui::forms().active(), &form);
             other.unload();
         }},
    };
    for (const auto& row : typedBoxes()) {
        SCOPED_TRACE(std::string(row.form) + " " + row.box);
        const auto& screenCase = testing::caseNamed(row.screenCase);
        ui::Form& opened = screenCase.open();
        showView(screenCase, row.view, opened);
        ui::Form* form = ui::forms().find(row.form);
        ASSERT_NE(form, nullptr);
        ui::Control* box = form->control(row.box, row.index);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isUsable());
        const std::string before = valueOf(*box);
        if (auto* picker = dynamic_cast<ui::DatePicker*>(box)) {
            // The date and time boxes' own keys are tested on their own.
            picker->userSetValue(
                {basic::Date::fromYmd(2026, 2, 15), basic::TimeOfDay::fromHms(9, 45)});
        } else if (row.keysThroughTheModel) {
            ASSERT_TRUE(dynamic_cast<ui::EditField&>(*box).userType(row.keys));
        } else {
            ASSERT_TRUE(qt::testing::focusOn(renderer.controlWidget(*box)));
            qt::testing::typeKeys(row.keys);
        }
        QApplication::processEvents();
        const std::string typed = valueOf(*box);
        ASSERT_NE(typed, before) << "the box took what was typed";
        QWidget* window = renderer.formWindow(*form);
        ASSERT_NE(window, nullptr);
        for (const auto& event : events) {
            SCOPED_TRACE(event.name);
            event.run(*form, *window);
            QApplication::processEvents();
            EXPECT_EQ(valueOf(*box), typed);
        }
        EXPECT_EQ(boxes, std::vector<std::string>{}) << "no box came up";
        closeScreens();
    }
}

}  // namespace
}  // namespace tavora::app
