// Typing into the real screens: the program started whole on a data folder,
// every screen registered as the program registers them, and real key
// events sent, a key at a time, to whichever widget has the focus.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/every_screen.h"
#include "fooddb/frm_add_food.h"
#include "glycemic/frm_gi_foods.h"
#include "glycemic/gi_group_forms.h"
#include "glycemic/gi_group_menus.h"
#include "intake/frm_food.h"
#include "intake/frm_open_meal_plan.h"
#include "intake/frm_shopping_list.h"
#include "intake/frm_water_coffee.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "platform/basic/clock.h"
#include "platform/qt/keyboard_support.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/control.h"
#include "platform/ui/data_combo.h"
#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/observer.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/text_box.h"
#include "profileeditor/frm_edit_profile.h"
#include "profiles/frm_new_profile.h"
#include "progress/frm_journal.h"
#include "recipes/recipe_tables.h"
#include "shell/bas_main.h"
#include "shell/frm_alarms.h"
#include "shell/frm_get_profile.h"
#include "shell/schema/database_files.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "source_scan.h"
#include "support/fixture_foods.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"
#include "trackers/frm_exercise2.h"
#include "trackers/frm_print_exercises.h"
#include "trackers/frm_set_time.h"
#include "whole_program_start.h"
#include "wizard_keys.h"

namespace tavora {
namespace {

namespace fs = std::filesystem;

// A control of a screen: its name, and its index in a control array.
struct Named {
    const char* name;
    int index = -1;
};

struct Typed {
    Named control;
    const char* text;
};

// One typing session: the screen opened, the focus given to a control, the
// keys typed (keyboard_support.h), then what each box holds and where the
// focus is.
struct TypingCase {
    const char* screen;
    std::function<ui::Form&()> open;
    Named control;
    const char* keys;
    std::vector<Typed> expected;
    Named focus;
};

ui::Form& show(const char* name) {
    return shell::screens().show(name);
}

ui::Form& intakeScreen(const char* mode) {
    shell::gScreenMode = mode;
    return show("frmFood");
}

// The planner, "Breakfast" opened from the chooser that it brings up.
ui::Form& mealPlanScreen() {
    shell::gProfilesDb.execute(
        "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) VALUES (?, 'Breakfast', ?)",
        {static_cast<int>(shell::gUserID), basic::today()});
    auto& planner = intakeScreen("MP");
    auto& chooser = ui::forms().get<intake::frmOpenMealPlan>();
    chooser.ssgMealPlans.userSelectRow(0);
    chooser.cmdOpenMealPlan.userClick();
    return planner;
}

ui::Form& progressChecker(bool observations) {
    shell::gJournalPaneObservations = observations;
    shell::gJournalPaneGoals = !observations;
    return show("frmJournal");
}

ui::Form& wizardIdentificationPage() {
    auto& wizard = dynamic_cast<profiles::frmNewProfile&>(show("frmNewProfile"));
    wizard.showPage(wizard.pctID, "Identification Information");
    return wizard;
}

ui::Form& profileChooser() {
    shell::frmGetProfile::showChooser();
    return ui::forms().get<shell::frmGetProfile>();
}

class TypingTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::prepareWholeProgram(data);
        const auto ann = data.addProfile("Ann", "Smith");
        bob = data.addProfile("Bob", "Stone");
        data.addProfileRow(bob, "2026-01-01", 2400, 180, 130, 170, 18);
        data.addProfileRow(ann, "2026-01-01", 2000, 150, 120, 140, 20);
        data.writeIniForProfile(std::to_string(ann));
        // No box is expected while typing: any that opens is a failure.
        frontEnd.host().setDialogObserver([](QDialog& dialog) {
            std::string text;
            for (auto* label : dialog.findChildren<QLabel*>()) {
                text += label->text().toStdString() + " ";
            }
            ADD_FAILURE() << "unexpected box: " << text;
            dialog.reject();
        });
        ASSERT_EQ(shell::basMain::Main(data.folders()).outcome,
                  shell::basMain::StartupOutcome::Running);
        shell::gRecipesDb.execute(
            "INSERT INTO Recipe (RecipeName, RecipeDesc, Servings, Preparation, ProfileID) "
            "VALUES ('Soup', 'Hot soup', 2, '', ?)",
            {static_cast<int>(ann)});
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    ui::Control* find(ui::Form& form, const Named& named) {
        ui::Control* control = form.control(named.name, named.index);
        EXPECT_NE(control, nullptr) << named.name << "(" << named.index << ")";
        return control;
    }

    static std::string textOf(const ui::Control& control) {
        if (const auto* box = dynamic_cast<const ui::TextBox*>(&control)) {
            return box->text();
        }
        if (const auto* combo = dynamic_cast<const ui::ComboBox*>(&control)) {
            return combo->text();
        }
        if (const auto* rich = dynamic_cast<const ui::RichTextBox*>(&control)) {
            return rich->text();
        }
        return {};
    }

    // The medical statistics file of the current profile.
    void addMedicalFile() {
        schema::createDatabaseFile(
            data.dataFolder / ("MedCheck" + std::to_string(shell::gUserID) + ".db"),
            schema::DatabaseKind::MedCheckTemplate)
            .close();
    }

    std::int32_t bob = 0;
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 10), basic::TimeOfDay::fromHms(12, 0)}};
    testsupport::StartupFolders data;
};

TEST_F(TypingTest, EveryKindOfBoxOnTheRealScreensReadsAsTyped) {
    const std::vector<TypingCase> cases{
        {"intake screen",
         []() -> ui::Form& { return intakeScreen("FR"); },
         {"cboFoodName"},
         "apples",
         {{{"cboFoodName"}, "apples"}},
         {"cboFoodName"}},
        {"meal-plan screen",
         mealPlanScreen,
         {"cboFoodName"},
         "pear",
         {{{"cboFoodName"}, "pear"}},
         {"cboFoodName"}},
        {"recipe builder",
         []() -> ui::Form& { return show("frmRecipe"); },
         {"cboFoodName"},
         "apples",
         {{{"cboFoodName"}, "apples"}},
         {"cboFoodName"}},
        {"recipe builder",
         []() -> ui::Form& { return show("frmRecipe"); },
         {"sscRecipe"},
         "{End}pot",
         {{{"sscRecipe"}, "Souppot"}},
         {"sscRecipe"}},
        {"Fair Compare",
         []() -> ui::Form& { return show("frmFairCompare"); },
         {"cboFoodName"},
         "apples",
         {{{"cboFoodName"}, "apples"}},
         {"cboFoodName"}},
        {"profile chooser",
         profileChooser,
         {"cboNames"},
         "Bob",
         {{{"cboNames"}, "Bob"}},
         {"cboNames"}},
        {"journal",
         []() -> ui::Form& { return show("frmDiary"); },
         {"txtJournal"},
         "{Click}Felt good",
         {{{"txtJournal"}, "Felt good"}},
         {"txtJournal"}},
        {"progress checker observations",
         []() -> ui::Form& { return progressChecker(true); },
         {"txtWell"},
         "{SelectAll}Less sugar{Tab}{SelectAll}Sleep",
         {{{"txtWell"}, "Less sugar"}, {{"txtUnWell"}, "Sleep"}},
         {"txtUnWell"}},
        {"progress checker goals",
         []() -> ui::Form& { return progressChecker(false); },
         {"txtGoals", 0},
         "{SelectAll}Walk daily{Tab}{SelectAll}Drink water",
         {{{"txtGoals", 0}, "Walk daily"}, {{"txtGoals", 1}, "Drink water"}},
         {"txtGoals", 1}},
        {"new recipe properties",
         []() -> ui::Form& { return show("frmRecProps"); },
         {"txtRecName"},
         "Soup{Tab}Hot soup",
         {{{"txtRecName"}, "Soup"}, {{"txtRecDesc"}, "Hot soup"}},
         {"txtRecDesc"}},
        {"add-food wizard",
         []() -> ui::Form& { return show("frmAdd_Food"); },
         {"txtFoodName"},
         "Granola{Tab}Crunchy{Tab}Acme",
         {{{"txtFoodName"}, "Granola"}, {{"txtFoodDesc"}, "Crunchy"}, {{"txtMfg"}, "Acme"}},
         {"txtMfg"}},
        {"new-profile wizard",
         wizardIdentificationPage,
         {"txtAge"},
         "40{Tab}",
         {{{"txtAge"}, "40"}},
         {"ssoGender", 0}},
        {"exercise recorder",
         []() -> ui::Form& { return show("frmExercise2"); },
         {"txtDistance"},
         "{SelectAll}3.5{Tab}{Up}{Up}",
         {{{"txtDistance"}, "3.5"}, {{"txtReps"}, "2"}},
         {"spnReps"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ": " + c.control.name + " typed " + c.keys);
        ui::Form& form = c.open();
        QApplication::processEvents();
        ui::Control* start = find(form, c.control);
        ASSERT_NE(start, nullptr);
        QWidget* widget = frontEnd.renderer().controlWidget(*start);
        const bool focused = qt::testing::focusOn(widget);
        EXPECT_TRUE(focused) << "the focus is in "
                             << (QApplication::focusWidget() != nullptr
                                     ? QApplication::focusWidget()->objectName().toStdString()
                                     : "none");
        qt::testing::typeKeys(c.keys);
        for (const auto& [named, text] : c.expected) {
            if (const auto* control = find(form, named)) {
                EXPECT_EQ(textOf(*control), text) << named.name;
            }
        }
        const ui::Control* focusedAfter =
            frontEnd.renderer().controlAt(QApplication::focusWidget());
        EXPECT_EQ(focusedAfter, find(form, c.focus))
            << "the focus is in " << (focusedAfter != nullptr ? focusedAfter->name() : "none")
            << ", not in " << c.focus.name;
        form.unload(ui::UnloadMode::AppWindows);
        // The closed screen's widgets go before the next screen runs events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A food box opens with its hint selected, so that typing replaces it, and
// shown from its first word: the caret stands at the start of the hint.
TEST_F(TypingTest, TheFoodBoxShowsItsHintFromTheStart) {
    struct Case {
        const char* screen;
        std::function<ui::Form&()> open;
    };
    const Case cases[] = {
        {"intake screen", []() -> ui::Form& { return intakeScreen("FR"); }},
        {"Fair Compare", []() -> ui::Form& { return show("frmFairCompare"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ui::Form& form = c.open();
        auto* combo = dynamic_cast<ui::ComboBox*>(find(form, {"cboFoodName"}));
        ASSERT_NE(combo, nullptr);
        QWidget* widget = frontEnd.renderer().controlWidget(*combo);
        ASSERT_NE(widget, nullptr);
        widget->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window(), 60000));
        auto* line = widget->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        // The screen hears of the keys once Qt has delivered them.
        EXPECT_TRUE(
            QTest::qWaitFor([line, combo] { return line->hasFocus() && combo->hasFocus(); }, 60000))
            << "the food box has not the focus";
        const std::string hint = combo->text();
        EXPECT_EQ(hint.rfind("Type in food name", 0), 0U) << hint;
        EXPECT_EQ(line->selectedText().toStdString(), hint);
        EXPECT_EQ(line->cursorPosition(), 0);
        // The caret, at the start, stands at the box's left edge in the box
        // as drawn: the first words are in sight.
        line->grab();
        const QRect caret = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_LT(caret.left(), line->fontMetrics().averageCharWidth() * 2);
        form.unload(ui::UnloadMode::AppWindows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A food name longer than the box, found and picked by the keyboard (the
// name typed, Return to find, Return in the list to pick): the box shows the
// name from its first letter, the caret at its start, in every food box.
TEST_F(TypingTest, AFoodBoxShowsALongNamePickedFromItsFirstLetter) {
    const std::string name =
        "Chicken, broilers or fryers, breast, meat only, cooked, roasted, with skin, from a "
        "whole bird, sliced";
    shell::gProfilesDb.execute(
        "INSERT INTO Favorites (UserID, FoodName, FoodCode, Deleted) VALUES (?, ?, ?, '0')",
        {static_cast<int>(shell::gUserID), name, testsupport::food::kChickenBreast});
    struct Case {
        const char* screen;
        std::function<ui::Form&()> open;
    };
    const Case cases[] = {
        {"intake screen", []() -> ui::Form& { return intakeScreen("FR"); }},
        {"meal-plan screen", mealPlanScreen},
        {"recipe builder", []() -> ui::Form& { return show("frmRecipe"); }},
        {"Fair Compare", []() -> ui::Form& { return show("frmFairCompare"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ui::Form& form = c.open();
        QApplication::processEvents();
        auto* combo = dynamic_cast<ui::ComboBox*>(find(form, {"cboFoodName"}));
        ASSERT_NE(combo, nullptr);
        auto* widget = widgetOf<QComboBox>(*combo);
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(qt::testing::focusOn(widget));
        qt::testing::typeKeys("{SelectAll}chicken broilers{Return}");
        ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->view()->isVisible(); }, 60000))
            << "the list of foods found is not shown";
        qt::testing::typeKeys("{Return}");
        ASSERT_TRUE(QTest::qWaitFor([widget] { return !widget->view()->isVisible(); }, 60000));
        EXPECT_EQ(combo->text(), name);
        auto* line = widget->lineEdit();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->cursorPosition(), 0) << "selected " << line->selectedText().toStdString();
        line->grab();
        const QRect caret = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_LT(caret.left(), line->fontMetrics().averageCharWidth() * 2)
            << "the box shows the name from its first letter";
        form.unload(ui::UnloadMode::AppWindows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The wizard's weight page takes the typing in "Current weight"; Tab runs
// down the weights to the weekly rate and then to the rating target.
TEST_F(TypingTest, TheWizardsWeightPageStartsInTheCurrentWeight) {
    auto& wizard = dynamic_cast<profiles::frmNewProfile&>(show("frmNewProfile"));
    auto& renderer = frontEnd.renderer();
    wizard.showPage(wizard.pctTargetHeartRate, "Target Heart Rate");
    ASSERT_TRUE(qt::testing::focusOn(renderer.controlWidget(wizard.txtTargetHR)));
    wizard.showPage(wizard.pctWeight, "Weight Information");
    const auto focused = [&renderer] {
        const ui::Control* control = renderer.controlAt(QApplication::focusWidget());
        return control != nullptr ? control->name() + "(" + std::to_string(control->index()) + ")"
                                  : std::string("none");
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "txtWeight(0)"; }, 60000))
        << "the focus is in " << focused();
    qt::testing::typeKeys("160{Tab}140");
    EXPECT_EQ(wizard.txtWeight[0].text(), "160");
    EXPECT_EQ(wizard.txtWeight[1].text(), "140");
    wizard.chkWeightOption[0].setValue(true);
    ASSERT_TRUE(qt::testing::focusOn(renderer.controlWidget(wizard.txtWeight[4])));
    qt::testing::typeKeys("1{Tab}");
    EXPECT_EQ(wizard.txtWeight[4].text(), "1");
    EXPECT_EQ(focused(), "txtPR(-1)");
    wizard.unload(ui::UnloadMode::AppWindows);
}

// A box the screen gives the focus to as a page or dialog opens holds its
// starting number selected: the digits typed replace it.
TEST_F(TypingTest, TypingReplacesTheNumberOfTheBoxAPageOrDialogOpensIn) {
    struct Case {
        const char* screen;
        std::function<ui::Form&()> open;
        Named box;
        const char* start;  // what the box holds as it opens
        const char* keys;
        const char* text;
    };
    const std::vector<Case> cases{
        {"wizard, Calorie Targets",
         [this]() -> ui::Form& {
             auto& wizard = dynamic_cast<profiles::frmNewProfile&>(show("frmNewProfile"));
             wizard.txtTarget[0].setText("2250");
             wizard.showPage(wizard.pctSummary, "Calorie Targets");
             return wizard;
         },
         {"txtTarget", 0},
         "2250",
         "2100",
         "2100"},
        {"profile editor, Weight",
         [this]() -> ui::Form& {
             // The fields the editor shows that the short profile row leaves empty.
             shell::gProfilesDb.execute(
                 "UPDATE UserProfile SET ActivityLvl = 14, Age = 40, DietType = 'D', "
                 "DietProgram = 1, SustainCalories = 2400 WHERE UserID = ?",
                 {static_cast<int>(bob)});
             shell::gEditProfileID = bob;
             auto& editor = dynamic_cast<profileeditor::frmEditProfile&>(show("frmEditProfile"));
             editor.showPage(editor.pctWeight);
             return editor;
         },
         {"txtWeight", 0},
         "180",
         "150",
         "150"},
        {"Scale Recipe Helpings",
         []() -> ui::Form& {
             recipes::gRecipeID = static_cast<std::int32_t>(
                 shell::gRecipesDb.scalar("SELECT RecipeID FROM Recipe WHERE RecipeName = 'Soup'")
                     .toInteger());
             shell::gRecipeHelpings = 4;
             return show("frmScaleHelpings");
         },
         {"Text1"},
         "4",
         "8",
         "8"},
        {"add-food wizard, vitamins and minerals",
         []() -> ui::Form& {
             auto& wizard = dynamic_cast<fooddb::frmAdd_Food&>(show("frmAdd_Food"));
             wizard.txtFoodName.setText("Granola");
             wizard.txtServing_Sz.setText("1 cup");
             wizard.txtWeight_gm.setText("50");
             wizard.txtCalories.setText("200");
             wizard.cmdNext.userClick();
             wizard.txtGmVal[0].setText("200");
             wizard.cmdNext.userClick();
             return wizard;
         },
         {"txtDVal2", 0},
         "0",
         "10",
         "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ": typed " + c.keys);
        ui::Form& form = c.open();
        auto* box = dynamic_cast<ui::TextBox*>(find(form, c.box));
        ASSERT_NE(box, nullptr);
        QWidget* widget = frontEnd.renderer().controlWidget(*box);
        // The window comes to the front as the window system brings it; the
        // box is the screen's choice.
        widget->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window(), 60000));
        EXPECT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }, 60000))
            << "the focus is not in " << c.box.name;
        EXPECT_EQ(box->text(), c.start);
        qt::testing::typeKeys(c.keys);
        EXPECT_EQ(box->text(), c.text);
        form.unload(ui::UnloadMode::AppWindows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The new-profile wizard from its first page to Finish with the keyboard
// alone: every page gives the keys to one of its controls as it comes up,
// Tab moves down the page, Space presses the focused button or option.
TEST_F(TypingTest, TheWizardCanBeFinishedWithTheKeyboardAlone) {
    auto& wizard = dynamic_cast<profiles::frmNewProfile&>(show("frmNewProfile"));
    // Finish is the save's business, tested with the wizard.
    ASSERT_NO_FATAL_FAILURE(wizardkeys::walkToLastPage(frontEnd.renderer(), wizard));
    EXPECT_EQ(wizard.txtTarget[0].text(), "2100");
    EXPECT_EQ(wizard.txtFirstname.text() + " " + wizard.txtLastname.text(), "Ann Lee");
    wizard.unload(ui::UnloadMode::AppWindows);
}

TEST_F(TypingTest, TheChooserLoadsTheProfileChosenByKeyOnEnterAndClosesOnEsc) {
    auto& chooser = dynamic_cast<shell::frmGetProfile&>(profileChooser());
    ASSERT_TRUE(qt::testing::focusOn(frontEnd.renderer().controlWidget(chooser.cboNames)));
    qt::testing::typeKeys("{Down}");
    EXPECT_EQ(chooser.cboNames.text(), "Bob Stone");
    qt::testing::typeKeys("{Return}");
    EXPECT_EQ(shell::gUserID, bob);
    EXPECT_FALSE(ui::forms().isLoaded("frmGetProfile"));

    auto& again = dynamic_cast<shell::frmGetProfile&>(profileChooser());
    ASSERT_TRUE(qt::testing::focusOn(frontEnd.renderer().controlWidget(again.cboNames)));
    qt::testing::typeKeys("{Escape}");
    EXPECT_FALSE(ui::forms().isLoaded("frmGetProfile"));
    EXPECT_EQ(shell::gUserID, bob);
}

// --- The mouse on arrows and date boxes, letters in a closed list, Esc ----

// The arrow of a scroll bar drawn nearer its top (`upper`) or its bottom,
// where the style puts it.
QPoint arrowOf(QScrollBar& bar, bool upper) {
    const auto rectOf = [&bar](QStyle::SubControl part) {
        return qt::testing::scrollBarPart(bar, part);
    };
    const QRect sub = rectOf(QStyle::SC_ScrollBarSubLine);
    const QRect add = rectOf(QStyle::SC_ScrollBarAddLine);
    const bool subIsUpper = sub.center().y() < add.center().y();
    return (upper == subIsUpper ? sub : add).center();
}

// Clicks with the mouse on the upper ('u') and lower ('d') arrows of the
// counters of the water and coffee/tea recorder.
TEST_F(TypingTest, TheUpperArrowOfACounterCountsUp) {
    struct Case {
        const char* counter;
        const char* clicks;
        const char* shown;
    };
    const Case cases[] = {
        {"vsbWater", "u", "1"},
        {"vsbWater", "uuud", "2"},
        {"vsbCoffee", "uu", "2"},
        {"vsbCoffee", "ud", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.counter) + " clicked " + c.clicks);
        auto& recorder = ui::forms().get<intake::frmWaterCoffee>();
        recorder.show();
        QApplication::processEvents();
        auto& counter = static_cast<ui::VScrollBar&>(*find(recorder, {c.counter}));
        auto* bar = widgetOf<QScrollBar>(counter);
        ASSERT_NE(bar, nullptr);
        for (const char* click = c.clicks; *click != '\0'; ++click) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, arrowOf(*bar, *click == 'u'));
        }
        const auto& box = counter.name() == "vsbWater" ? recorder.txtWater : recorder.txtCoffee;
        EXPECT_EQ(box.text(), c.shown);
        EXPECT_EQ(std::to_string(counter.value()), c.shown);
        recorder.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A click on a part of a date or time (the day, the minutes) and digits
// typed then: the part becomes what was typed.
TEST_F(TypingTest, ADateOrTimeBoxTakesTheDigitsTypedAfterAClickOnAPart) {
    using basic::Date;
    using basic::TimeOfDay;
    struct Case {
        const char* what;
        std::function<ui::DatePicker&()> open;
        int clickBefore;  // the click puts the caret before this character
        const char* keys;
        Date date;
        std::optional<TimeOfDay> time;  // for a time box
    };
    const Date tenth = Date::fromYmd(2026, 3, 10);
    const auto intakeDate = []() -> ui::DatePicker& {
        return dynamic_cast<intake::frmFood&>(intakeScreen("FR")).dtRecordDate;
    };
    const auto exerciseDate = []() -> ui::DatePicker& {
        return dynamic_cast<trackers::frmExercise2&>(show("frmExercise2")).ssdExerDate;
    };
    const auto timeBox = [tenth]() -> ui::DatePicker& {
        auto& dialog = ui::forms().get<trackers::frmSetTime>();
        dialog.dtTime.setValue({tenth, TimeOfDay::fromHms(7, 0)});
        dialog.show();
        return dialog.dtTime;
    };
    const Case cases[] = {
        {"intake date, the day 10", intakeDate, 3, "15", Date::fromYmd(2026, 3, 15), {}},
        {"intake date, the month 3", intakeDate, 0, "2", Date::fromYmd(2026, 2, 10), {}},
        {"intake date, the month then the day",
         intakeDate,
         0,
         "0415",
         Date::fromYmd(2026, 4, 15),
         {}},
        {"exercise date, the day", exerciseDate, 2, "09", Date::fromYmd(2026, 3, 9), {}},
        {"medical time, the minutes of 7:00:00 AM", timeBox, 3, "30", tenth,
         TimeOfDay::fromHms(7, 30)},
        {"medical time, the hour", timeBox, 0, "9", tenth, TimeOfDay::fromHms(9, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::DatePicker& picker = c.open();
        QApplication::processEvents();
        auto* box = widgetOf<QDateTimeEdit>(picker);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(qt::testing::focusOn(box));
        auto* line = box->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        int x = 0;
        while (x < line->width() &&
               line->cursorPositionAt(QPoint(x, line->height() / 2)) < c.clickBefore) {
            ++x;
        }
        ASSERT_LT(x, line->width()) << line->text().toStdString();
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
        qt::testing::typeKeys(c.keys);
        EXPECT_EQ(picker.date(), c.date) << line->text().toStdString();
        if (c.time) {
            EXPECT_EQ(picker.time(), *c.time) << line->text().toStdString();
        }
        picker.form().unload(ui::UnloadMode::AppWindows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A date box left with a part half typed while the journal holds typed
// text: whatever the box makes of its text as the keys leave it reaches the
// journal once they have gone, and the journal's question comes up then,
// never inside Qt's moving of the keys (which ends a test program).
TEST_F(TypingTest, ADateBoxLeftHalfTypedReachesTheScreenOnceTheKeysHaveMoved) {
    std::vector<std::string> asked;
    frontEnd.host().setDialogObserver([&asked](QDialog& dialog) {
        std::string text;
        for (auto* label : dialog.findChildren<QLabel*>()) {
            text += label->text().toStdString();
        }
        asked.push_back(text);
        if (!qt::testing::clickButton(dialog, "Cancel")) {
            dialog.reject();
        }
    });
    auto& diary = show("frmDiary");
    QApplication::processEvents();
    ASSERT_TRUE(
        qt::testing::focusOn(frontEnd.renderer().controlWidget(*find(diary, {"txtJournal"}))));
    qt::testing::typeKeys("{Click}Slept well");
    auto& picker = dynamic_cast<ui::DatePicker&>(*find(diary, {"dtRecordDate"}));
    const basic::Date shown = picker.date();
    auto* box = widgetOf<QDateTimeEdit>(picker);
    ASSERT_NE(box, nullptr);
    for (const char* keys : {"{Home}3/2", "{Home}3/2/20", "{End}{Backspace}"}) {
        SCOPED_TRACE(keys);
        ASSERT_TRUE(qt::testing::focusOn(box));
        // Into the box, whichever widget a question gave the keys back to.
        qt::testing::typeKeys(std::string(keys) + "{Tab}", box);
        QApplication::processEvents();
        // A date changed asks first; Cancel keeps the day and the text.
        EXPECT_EQ(picker.date(), shown);
        EXPECT_EQ(textOf(*find(diary, {"txtJournal"})), "Slept well");
    }
    for (const auto& question : asked) {
        EXPECT_NE(question.find("save"), std::string::npos) << question;
    }
    diary.unload(ui::UnloadMode::AppWindows);
}

// A whole time typed into the time dialog's box as it opens (on a new
// reading's 12:00:00 AM, or on a time the reading has): the digits fill the
// hour, then the minutes, then the seconds, each part moving on to the next
// once no further digit could belong to it.
TEST_F(TypingTest, DigitsTypedIntoTheTimeDialogFillItsPartsInTurn) {
    using basic::TimeOfDay;
    struct Case {
        TimeOfDay start;
        const char* keys;
        TimeOfDay time;
    };
    const TimeOfDay midnight = TimeOfDay::fromHms(0, 0);
    const TimeOfDay eight = TimeOfDay::fromHms(8, 0);
    const Case cases[] = {
        {midnight, "0730", TimeOfDay::fromHms(7, 30)},
        {eight, "0730", TimeOfDay::fromHms(7, 30)},
        {midnight, "730", TimeOfDay::fromHms(7, 30)},
        {eight, "1015", TimeOfDay::fromHms(10, 15)},
        {midnight, "113045", TimeOfDay::fromHms(11, 30, 45)},
        {eight, "905", TimeOfDay::fromHms(9, 5)},
        {midnight, "0105", TimeOfDay::fromHms(1, 5)},
        {eight, "0105", TimeOfDay::fromHms(1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " from " + std::to_string(c.start.hour()) + ":00");
        auto& dialog = ui::forms().get<trackers::frmSetTime>();
        dialog.dtTime.setTime(c.start);
        dialog.show();
        auto* box = widgetOf<QDateTimeEdit>(dialog.dtTime);
        ASSERT_NE(box, nullptr);
        box->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box->window(), 60000));
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 60000))
            << "the time box has not the focus";
        qt::testing::typeKeys(c.keys);
        EXPECT_EQ(dialog.dtTime.time(), c.time) << box->text().toStdString();
        dialog.unload(ui::UnloadMode::AppWindows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The exercise list takes no name it does not hold, but letters typed into
// it choose the first exercise they begin, as in any closed list: a leading
// "*" (an exercise without a calorie rate) is passed over, and a name
// without one comes first.  Choosing a "*" exercise tells of its missing
// rate.
TEST_F(TypingTest, LettersTypedIntoTheClosedExerciseListChooseAnExercise) {
    struct Case {
        const char* keys;
        const char* chosen;
        int boxes;  // "Exercises without calorie burn-offs"
    };
    const Case cases[] = {
        {"walking", "Walking, 2 mph", 0},
        {"wat", "Water aerobics", 0},
        {"Ten", "Tennis, doubles", 0},
        {"ww", "Walking, 3 mph", 0},  // the same letter again: the next one it begins
        {"yoga", "*Yoga", 1},
        {"swim", "Swimming, laps", 0},
        {"*s", "*Swimming", 2},  // "*" chooses "*Other activity" first
        {"g", "Gardening", 0},
    };
    std::vector<std::string> boxes;
    frontEnd.host().setDialogObserver([&boxes](QDialog& dialog) {
        boxes.push_back(dialog.windowTitle().toStdString());
        dialog.reject();
    });
    shell::gProfilesDb.execute(
        "INSERT INTO Exercises (ExerciseNumber, ExerciseName, BaseCalories, Delta) VALUES "
        "(1, '*Other activity', 0, 0), (2, 'Golf, walking', 174, 1.95), "
        "(3, 'Tennis, doubles', 242, 2.72), (4, 'Walking, 2 mph', 113, 1.27), "
        "(5, 'Walking, 3 mph', 141, 1.59), (6, 'Water aerobics', 222, 2.49), "
        "(7, 'Gardening', 180, 2.02), (8, '*Yoga', 0, 0), (9, '*Swimming', 0, 0), "
        "(10, 'Swimming, laps', 408, 4.58)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto& recorder = dynamic_cast<trackers::frmExercise2&>(show("frmExercise2"));
        QApplication::processEvents();
        boxes.clear();
        QWidget* list = frontEnd.renderer().controlWidget(recorder.sscExercises);
        ASSERT_TRUE(qt::testing::focusOn(list));
        // Each key once the list has the focus again after a box.
        for (const char* key = c.keys; *key != '\0'; ++key) {
            ASSERT_TRUE(QTest::qWaitFor(
                [list] {
                    return list->isAncestorOf(QApplication::focusWidget()) ||
                           QApplication::focusWidget() == list;
                },
                60000));
            qt::testing::typeKeys(std::string(1, *key));
        }
        EXPECT_EQ(recorder.sscExercises.text(), c.chosen);
        const int index = recorder.sscExercises.listIndex();
        ASSERT_GE(index, 0) << "an exercise of the list is chosen";
        EXPECT_EQ(recorder.sscExercises.list(index), c.chosen);
        EXPECT_EQ(boxes, std::vector<std::string>(static_cast<std::size_t>(c.boxes),
                                                  "Exercises without calorie burn-offs"));
        recorder.unload(ui::UnloadMode::AppWindows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The closed lists (drop-down lists) the program's forms make, as the
// sources set them up: each list's name.
std::set<std::string> closedListsInSources() {
    std::set<std::string> lists;
    for (const auto& [file, list] : testsupport::madeInSources(
             std::regex(R"((\w+)\.setStyle\(ui::ComboStyle::DropDownList\))"))) {
        lists.insert(list);
    }
    return lists;
}

// Letters typed one soon after another into a closed list make a word that
// picks the first item it begins, from the item picked on: "cal" is
// "Calories", not the last letter's "Lean Body Weight".  A "*" that begins
// a name is passed over and a name without one comes first; the same
// letter typed again steps on to the next item it begins.  Each word is
// typed from the list's first item, its first letter after a pause and the
// rest soon after it.  A letter that goes on with no item begins a word of
// its own ("ba" in the meal list is "b", then "a"), as in the exercise
// list.
TEST_F(TypingTest, LettersTypedSoonAfterEachOtherIntoEveryClosedListPickTheItemTheirWordBegins) {
    addMedicalFile();
    struct Word {
        const char* keys;
        const char* picks;
    };
    struct ClosedList {
        Named list;
        std::function<ui::Form&()> open;
        std::vector<Word> words;
    };
    const auto intakeWithFood = []() -> ui::Form& {
        auto& screen = dynamic_cast<intake::frmFood&>(intakeScreen("FR"));
        screen.finder.cboFoodName.setText("apple raw skin");
        screen.finder.cmdFind_Click();
        screen.finder.cboFoodName.closeUp();  // the foods found, listed
        return screen;
    };
    const std::vector<ClosedList> lists{
        {{"cboConsumed"},
         []() -> ui::Form& { return show("frmGraphPic"); },
         {{"cal", "Calories"},
          {"wat", "Water Glasses"},
          {"bu", "Buttocks"},
          {"ba", "Alcohol in grams"},
          {"yo", "Weight"},
          {"ee", "Exercise Duration"},
          {"% a", "% Alcohol Consumed"}}},
        {{"cboMealTime"},
         intakeWithFood,
         {{"mid-a", "Mid-Afternoon Snack"},
          {"la", "Late-Night Snack"},
          {"mm", "Mid-Afternoon Snack"},
          {"ba", "Breakfast"},
          {"cal", "Lunch"},
          {"pa", "Party/Event!"}}},
        {{"Combo1"},
         []() -> ui::Form& { return show("frmMedCheck"); },
         {{"ch", "Cholesterol"},
          {"bb", "Blood Glucose"},
          {"bl", "Blood Pressure"},
          {"in", "Insulin"},
          {"yo", "Blood Glucose"}}},
        {{"comboChooseRate"},
         intakeWithFood,
         {{"no", "Not Rated"},
          {"nn", "Not Rated"},
          {"un", "Unacceptable"},
          {"?", "? - Unknown"},
          {"me", "Medium"},
          {"ba", "Acceptable"}}},
        {{"cboTextOper1"},
         []() -> ui::Form& {
             auto& dialog = shell::screens().load("frmFood_QBF");
             dialog.show();
             return dialog;
         },
         {{"eq", "Equals"},
          {"ee", "Equals"},
          {"en", "Ends"},
          {"co", "Contains"},
          {"ba", "Begins"}}},
    };
    std::set<std::string> listed;
    for (const auto& c : lists) {
        listed.insert(c.list.name);
    }
    EXPECT_EQ(listed, closedListsInSources()) << "the table lists every closed list";

    for (const auto& c : lists) {
        for (const auto& word : c.words) {
            SCOPED_TRACE(std::string(c.list.name) + " typed " + word.keys);
            ui::Form& form = c.open();
            QApplication::processEvents();
            ui::Control* list = find(form, c.list);
            ASSERT_NE(list, nullptr);
            auto* combo = dynamic_cast<ui::ComboBox*>(list);
            auto* dataCombo = dynamic_cast<ui::DataCombo*>(list);
            ASSERT_TRUE(combo != nullptr || dataCombo != nullptr);
            combo != nullptr ? combo->setListIndex(0) : dataCombo->setListIndex(0);
            // The form says the list has the keys, as a click on it would.
            list->setFocus();
            ASSERT_TRUE(qt::testing::focusOn(frontEnd.renderer().controlWidget(*list)));
            qt::testing::typeWord(word.keys);
            EXPECT_EQ(combo != nullptr ? combo->text() : dataCombo->text(), word.picks);
            form.unload(ui::UnloadMode::AppWindows);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Esc on a dialog whose Cancel, Close or Exit only closes it presses that
// button.
TEST_F(TypingTest, EscPressesTheButtonThatOnlyClosesADialog) {
    struct Case {
        const char* dialog;
        std::function<ui::Form&()> open;
        Named focus;
    };
    const auto shown = [](ui::Form& form) -> ui::Form& {
        form.show();
        return form;
    };
    const Case cases[] = {
        {"new-profile wizard's first page",
         []() -> ui::Form& { return show("frmNewProfile"); },
         {"cmdStartProfileWizard"}},
        {"change alert",
         [&]() -> ui::Form& { return shown(ui::forms().get<shell::frmAlarms>()); },
         {"cmdClose"}},
        {"shopping list",
         [&]() -> ui::Form& { return shown(ui::forms().get<intake::frmShoppingList>()); },
         {"txtEditItem"}},
        {"exercise summary report",
         [&]() -> ui::Form& { return shown(ui::forms().get<trackers::frmPrintExercises>()); },
         {"cmdPrint"}},
        {"glycemic index list",
         [&]() -> ui::Form& { return shown(ui::forms().get<glycemic::frmGIFoods>()); },
         {"cmdOppositeGIFoods"}},
        {"acceptable glycemic foods",
         [&]() -> ui::Form& { return shown(ui::forms().get<glycemic::frmAcceptableGI>()); },
         {"cmdA_F"}},
        {"unacceptable glycemic foods",
         [&]() -> ui::Form& { return shown(ui::forms().get<glycemic::frmUnacceptableGI>()); },
         {"cmdN_T"}},
        {"acceptable glycemic foods, G--M",
         [&]() -> ui::Form& { return shown(ui::forms().get<glycemic::frmAcceptableG_M>()); },
         {"cmdMoreInfo"}},
        {"unacceptable glycemic foods, A--F",
         [&]() -> ui::Form& { return shown(ui::forms().get<glycemic::frmUnacceptableA_F>()); },
         {"cmdMoreInfo"}},
        {"add-food wizard, nothing typed",
         []() -> ui::Form& { return show("frmAdd_Food"); },
         {"txtFoodName"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        ui::Form& form = c.open();
        const std::string name = form.name();
        QApplication::processEvents();
        ASSERT_TRUE(qt::testing::focusOn(frontEnd.renderer().controlWidget(*find(form, c.focus))));
        qt::testing::typeKeys("{Escape}");
        // An unloaded form may be gone: it is looked for again.
        for (const char* opened : {name.c_str(), "frmPersonalProfileNavigator", "frmMiniTour"}) {
            if (auto* other = ui::forms().find(opened)) {
                EXPECT_TRUE(opened != name || !other->visible()) << name << " is still open";
                other->unload(ui::UnloadMode::AppWindows);
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// --- Every date and time box of the program --------------------------------

// A date or time box of a screen, and how a person comes to it.
struct DateTimeBoxCase {
    const char* form;
    Named box;
    std::function<ui::Form&()> open;
};

ui::Form& journalPage(progress::frmJournal::Page page) {
    shell::gJournalPaneObservations = page == progress::frmJournal::Observations;
    shell::gJournalPaneGoals = page == progress::frmJournal::Goals;
    return show("frmJournal");
}

// The medical time dialog on a reading's time, as the grid opens it.
ui::Form& timeDialog(basic::TimeOfDay start) {
    auto& dialog = ui::forms().get<trackers::frmSetTime>();
    dialog.dtTime.setValue({basic::Date::fromYmd(2026, 3, 10), start});
    dialog.show();
    return dialog;
}

// The exercise summary report, asked for a range of dates: its date boxes
// take the keys.
ui::Form& exerciseReportOverDates() {
    auto& report = dynamic_cast<trackers::frmPrintExercises&>(show("frmPrintExercises"));
    report.optprintselect[1].setValue(true);
    return report;
}

// The profile editor opens on `profile`, with the fields it shows that a
// short profile row leaves empty.
void editProfile(std::int32_t profile) {
    shell::gProfilesDb.execute(
        "UPDATE UserProfile SET ActivityLvl = 14, Age = 40, DietType = 'D', DietProgram = 1, "
        "SustainCalories = 2400 WHERE UserID = ?",
        {static_cast<int>(profile)});
    shell::gEditProfileID = profile;
}

// Every date and time box the screens make; the time dialog is opened on
// 12:00:00 AM, the time of a new reading.
std::vector<DateTimeBoxCase> dateTimeBoxCases(std::int32_t editedProfile) {
    const auto screen = [](const char* name) {
        return [name]() -> ui::Form& { return show(name); };
    };
    return {
        {"frmDiary", {"dtRecordDate"}, screen("frmDiary")},
        {"frmEditProfile",
         {"dtRecordDate"},
         [editedProfile]() -> ui::Form& {
             editProfile(editedProfile);
             return show("frmEditProfile");
         }},
        {"frmExercise2", {"ssdExerDate"}, screen("frmExercise2")},
        {"frmFood", {"dtRecordDate"}, []() -> ui::Form& { return intakeScreen("FR"); }},
        {"frmGraphPic", {"ssStartDate"}, screen("frmGraphPic")},
        {"frmGraphPic", {"ssStopDate"}, screen("frmGraphPic")},
        {"frmJournal",
         {"dtRecordDate", 0},
         []() -> ui::Form& { return journalPage(progress::frmJournal::Observations); }},
        {"frmJournal",
         {"dtRecordDate", 1},
         []() -> ui::Form& { return journalPage(progress::frmJournal::Goals); }},
        {"frmJournal",
         {"dtRecordDate", 2},
         []() -> ui::Form& { return journalPage(progress::frmJournal::DietTips); }},
        {"frmManualDrop", {"SSDateCombo1"}, screen("frmManualDrop")},
        {"frmMedCheck", {"ssdStartDate"}, screen("frmMedCheck")},
        {"frmMedCheck", {"ssdStopDate"}, screen("frmMedCheck")},
        {"frmPrintExercises", {"sscStartDate"}, exerciseReportOverDates},
        {"frmPrintExercises", {"sscStopDate"}, exerciseReportOverDates},
        {"frmSetTime",
         {"dtTime"},
         []() -> ui::Form& { return timeDialog(basic::TimeOfDay::fromHms(0, 0)); }},
        {"RecReport", {"sscAvgStart"}, screen("RecReport")},
        {"RecReport", {"sscAvgStop"}, screen("RecReport")},
        {"RecReport", {"sscStartDate"}, screen("RecReport")},
        {"RecReport", {"sscStopDate"}, screen("RecReport")},
    };
}

std::string boxName(const std::string& form, const std::string& box, int index) {
    return form + "." + box + (index >= 0 ? "(" + std::to_string(index) + ")" : "");
}

// Closes each form shown modally once its modal showing runs.
class ModalCloser : public ui::Observer {
  public:
    ModalCloser() { ui::addObserver(*this); }
    ~ModalCloser() override { ui::removeObserver(*this); }
    ModalCloser(const ModalCloser&) = delete;
    ModalCloser& operator=(const ModalCloser&) = delete;

    void formShown(ui::Form& form, bool modal) override {
        if (modal) {
            QMetaObject::invokeMethod(
                qApp, [&form] { form.hide(); }, Qt::QueuedConnection);
        }
    }
};

// Every screen the program registers is loaded, and the date and time boxes
// of the forms then loaded are the table's: a new box fails here until the
// table lists it, and so is typed into by the test below.
TEST_F(TypingTest, TheTableOfDateAndTimeBoxesListsEveryOneTheScreensMake) {
    addMedicalFile();
    frontEnd.host().setDialogObserver([](QDialog& dialog) { dialog.reject(); });
    const ModalCloser closer;
    std::set<std::string> made;
    for (const std::string& name : shell::screens().names()) {
        SCOPED_TRACE(name);
        if (name == "frmEditProfile") {
            editProfile(bob);
        }
        shell::screens().load(name);
        for (const ui::Form* form : ui::forms().loaded()) {
            for (const ui::Control* control : form->controls()) {
                if (control->kind() == ui::ControlKind::DatePicker) {
                    made.insert(boxName(form->name(), control->name(), control->index()));
                }
            }
        }
    }
    std::set<std::string> listed;
    for (const auto& c : dateTimeBoxCases(bob)) {
        listed.insert(boxName(c.form, c.box.name, c.box.index));
    }
    EXPECT_EQ(listed, made);
}

// What a person types into a date box, from the date it shows: the month
// and the day in turn, the year kept, and Backspace taking back the digits
// typed into a part, which keeps its value.
struct DateTyping {
    const char* keys;
    std::function<basic::Date(basic::Date)> date;
};

const DateTyping kDateTypings[] = {
    {"1215", [](basic::Date d) { return basic::Date::fromYmd(d.year(), 12, 15); }},
    {"1{Backspace}", [](basic::Date d) { return d; }},
    {"1{Backspace}415", [](basic::Date d) { return basic::Date::fromYmd(d.year(), 4, 15); }},
    {"121{Backspace}", [](basic::Date d) { return basic::Date::fromYmd(d.year(), 12, d.day()); }},
    {"12/9/", [](basic::Date d) { return basic::Date::fromYmd(d.year(), 12, 9); }},
};

// What a person types into a time box, from the time it shows; "a" or "p"
// anywhere make it AM or PM, as in any time box.
struct TimeTyping {
    basic::TimeOfDay start;
    const char* keys;
    basic::TimeOfDay time;
};

std::vector<TimeTyping> timeTypings() {
    using basic::TimeOfDay;
    const TimeOfDay midnight = TimeOfDay::fromHms(0, 0);
    const TimeOfDay evening = TimeOfDay::fromHms(20, 0);
    return {
        {midnight, "094500p", TimeOfDay::fromHms(21, 45)},
        {midnight, "094500PM", TimeOfDay::fromHms(21, 45)},
        {midnight, "094500a", TimeOfDay::fromHms(9, 45)},
        {midnight, "0945 00 p", TimeOfDay::fromHms(21, 45)},
        {midnight, "0945 00 P M", TimeOfDay::fromHms(21, 45)},
        {midnight, "0945 00 a", TimeOfDay::fromHms(9, 45)},
        // ":" (typed with Shift) or "." ends the part being typed, and is
        // passed over after a part that moved on by itself.
        {midnight, "9:45p", TimeOfDay::fromHms(21, 45)},
        {midnight, "09:45p", TimeOfDay::fromHms(21, 45)},
        {midnight, "07:40p", TimeOfDay::fromHms(19, 40)},
        {evening, "7:40p", TimeOfDay::fromHms(19, 40)},
        {evening, "12:05a", TimeOfDay::fromHms(0, 5)},
        {midnight, "9:5p", TimeOfDay::fromHms(21, 5)},
        {midnight, "9.45p", TimeOfDay::fromHms(21, 45)},
        {midnight, "9:45 pm", TimeOfDay::fromHms(21, 45)},
        {midnight, "1:5:30P", TimeOfDay::fromHms(13, 5, 30)},
        {evening, "0945a", TimeOfDay::fromHms(9, 45)},
        {evening, "0945", TimeOfDay::fromHms(21, 45)},
        {midnight, "1{Backspace}", midnight},
        {evening, "094{Backspace}5", TimeOfDay::fromHms(21, 5)},
        {evening, "1{Backspace}7", TimeOfDay::fromHms(19, 0)},
        // A digit typed on AM/PM begins a second time, which replaces the
        // first: its hour, its minutes and seconds from naught, its half of
        // the day the first one's until "a" or "p".
        {midnight, "9:03p3:20a", TimeOfDay::fromHms(3, 20)},
        {midnight, "7:40p11:05p", TimeOfDay::fromHms(23, 5)},
        {midnight, "12:05a6:30a", TimeOfDay::fromHms(6, 30)},
        {midnight, "9:03pm3:20am", TimeOfDay::fromHms(3, 20)},
        {midnight, "0945p0730a", TimeOfDay::fromHms(7, 30)},
        {midnight, "1:5:30P3:20a", TimeOfDay::fromHms(3, 20)},
        {midnight, "9:03p3a", TimeOfDay::fromHms(3, 0)},
        {midnight, "9:03p3:20", TimeOfDay::fromHms(15, 20)},
        {midnight, "9:03a12:15p", TimeOfDay::fromHms(12, 15)},
        {midnight, "9:03p1{Backspace}", TimeOfDay::fromHms(21, 3)},
        {midnight, "9:03p3:20a1:15p", TimeOfDay::fromHms(13, 15)},
    };
}

// Clicks the first part of a date or time box (the month, the hour), as a
// person starting to type a date or time does.
void clickFirstPart(QDateTimeEdit& box) {
    auto* line = box.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(2, line->height() / 2));
}

// Every date and time box, typed into by real keys: the value the box
// stores, and for the time dialog the time Set keeps.
TEST_F(TypingTest, EveryDateAndTimeBoxStoresTheDateOrTimeTyped) {
    addMedicalFile();
    std::vector<std::string> boxes;
    frontEnd.host().setDialogObserver([&boxes](QDialog& dialog) {
        std::string text;
        for (auto* label : dialog.findChildren<QLabel*>()) {
            text += label->text().toStdString() + " ";
        }
        boxes.push_back(text);
        dialog.reject();
    });
    const auto typeInto = [this](ui::Form& form, const Named& named,
                                 const char* keys) -> ui::DatePicker* {
        QApplication::processEvents();
        auto* picker = dynamic_cast<ui::DatePicker*>(find(form, named));
        auto* box = picker != nullptr ? widgetOf<QDateTimeEdit>(*picker) : nullptr;
        EXPECT_NE(box, nullptr);
        if (box == nullptr || !qt::testing::focusOn(box)) {
            const QWidget* active = QApplication::activeWindow();
            ADD_FAILURE() << "the box has not the focus; the active window is "
                          << (active != nullptr ? active->windowTitle().toStdString() : "none");
            return nullptr;
        }
        clickFirstPart(*box);
        qt::testing::typeKeys(keys);
        return picker;
    };
    // No box comes up while a date or time is typed (closing the screen
    // may check what it holds).
    const auto close = [&boxes](ui::Form& form) {
        EXPECT_EQ(boxes, std::vector<std::string>{}) << "boxes while typing";
        form.unload(ui::UnloadMode::AppWindows);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.clear();
    };
    for (const auto& c : dateTimeBoxCases(bob)) {
        if (std::string(c.form) == "frmSetTime") {
            for (const auto& typing : timeTypings()) {
                SCOPED_TRACE(boxName(c.form, c.box.name, c.box.index) + " from " +
                             std::to_string(typing.start.hour()) + ":00 typed " + typing.keys);
                ui::DatePicker* picker = typeInto(timeDialog(typing.start), c.box, typing.keys);
                ASSERT_NE(picker, nullptr);
                EXPECT_EQ(picker->time().iso(), typing.time.iso())
                    << "the box shows " << widgetOf<QDateTimeEdit>(*picker)->text().toStdString();
                qt::testing::typeKeys("{Return}");
                auto& dialog = ui::forms().get<trackers::frmSetTime>();
                EXPECT_FALSE(dialog.visible()) << "Set closes the dialog";
                EXPECT_EQ(dialog.chosenTime ? dialog.chosenTime->iso() : "none", typing.time.iso())
                    << "the time Set keeps";
                close(dialog);
            }
            continue;
        }
        for (const auto& typing : kDateTypings) {
            SCOPED_TRACE(boxName(c.form, c.box.name, c.box.index) + " typed " + typing.keys);
            ui::Form& form = c.open();
            auto* shown = dynamic_cast<ui::DatePicker*>(find(form, c.box));
            ASSERT_NE(shown, nullptr);
            const basic::Date start = shown->date();
            ui::DatePicker* picker = typeInto(form, c.box, typing.keys);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->date().iso(), typing.date(start).iso())
                << "the box shows " << widgetOf<QDateTimeEdit>(*picker)->text().toStdString();
            // The next case starts where this one did (the medical start
            // date is kept for the next time).
            picker->setDate(start);
            close(picker->form());
        }
    }
}

}  // namespace
}  // namespace tavora
