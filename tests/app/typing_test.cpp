// Typing into the real screens: the program started whole on a data folder,
// every screen registered as the program registers them, and real key
// events sent, a key at a time, to whichever widget has the focus.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/every_screen.h"
#include "fooddb/frm_add_food.h"
#include "intake/frm_open_meal_plan.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "platform/basic/clock.h"
#include "platform/qt/keyboard_support.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/text_box.h"
#include "profileeditor/frm_edit_profile.h"
#include "profiles/frm_new_profile.h"
#include "recipes/recipe_tables.h"
#include "shell/bas_main.h"
#include "shell/frm_get_profile.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSansFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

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
        testsupport::resetProgramState();
        mainwindow::kSplashPauseMilliseconds = 0;
        app::addEveryScreen(shell::screens());
        for (auto file : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"}) {
            fs::copy_file(kSansFont, data.programFolder / "fonts" / file);
        }
        fs::copy(fs::path(TAVORA_BINARY_DIR) / "bin/Textfiles", data.programFolder / "Textfiles");
        fs::copy(fs::path(TAVORA_BINARY_DIR) / "bin/Graphics", data.programFolder / "Graphics");
        fs::remove(data.foodPath());
        testsupport::writeFixtureFoodDatabase(data.foodPath());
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
    auto& renderer = frontEnd.renderer();
    const auto focusedControl = [&renderer]() -> ui::Control* {
        return renderer.controlAt(QApplication::focusWidget());
    };
    const auto name = [](const ui::Control* control) {
        return control != nullptr
                   ? control->name() + "(" + std::to_string(control->index()) + ")"
                   : std::string("none");
    };
    const auto onPage = [&wizard](const ui::Control* control) {
        for (const ui::Control* c = control != nullptr ? control->container() : nullptr;
             c != nullptr; c = c->container()) {
            if (c == wizard.currentPage()) {
                return true;
            }
        }
        return false;
    };
    // Tab until `target` has the focus; Space presses it.
    const auto tabTo = [&](ui::Control& target) {
        for (int k = 0; k < 40 && focusedControl() != &target; ++k) {
            qt::testing::typeKeys("{Tab}");
        }
        ASSERT_EQ(focusedControl(), &target) << "Tab never reached " << name(&target);
    };
    struct Page {
        const char* caption;  // of the page reached
        std::function<void()> answer;
        ui::CommandButton* onward;
    };
    using profiles::frmNewProfile;
    const std::vector<Page> pages{
        {"Identification Information",
         [&] {
             qt::testing::typeKeys("Ann{Tab}Lee{Tab}40");
             tabTo(wizard.ssoGender[0]);
             qt::testing::typeKeys(" ");
         },
         &wizard.cmdNext[frmNewProfile::PageID]},
        {"Activity Level", [] { qt::testing::typeKeys(" "); },
         &wizard.cmdNext[frmNewProfile::PageActivityLevel]},
        {"Target Heart Rate", [] { qt::testing::typeKeys("130"); },
         &wizard.cmdNext[frmNewProfile::PageTargetHeartRate]},
        {"Weight Information",
         [&] {
             qt::testing::typeKeys("160{Tab}160");
             tabTo(wizard.chkWeightOption[0]);  // the group's stop
             qt::testing::typeKeys("{Down}{Down}");
             EXPECT_TRUE(wizard.chkWeightOption[2].value()) << "Remain the Same Weight";
         },
         &wizard.cmdNext[frmNewProfile::PageWeight]},
        {"Calorie Targets", [] { qt::testing::typeKeys("2100"); },
         &wizard.cmdNext[frmNewProfile::PageSummary]},
        {"Choose Nutrition Program", [] { qt::testing::typeKeys(" "); },
         &wizard.cmdNext[frmNewProfile::PageNutritionChoice]},
        {"Nutritional Defaults", [] { qt::testing::typeKeys(" "); },
         &wizard.cmdNext[frmNewProfile::PageDefaultNutrition]},
        {"Nutritional Values Have Been Set", [] {},
         &wizard.cmdNext[frmNewProfile::PageAttention]},
        {"Measurements", [] {}, &wizard.cmdNext[frmNewProfile::PageMeasurements]},
        {"Body Fat", [] {}, &wizard.cmdNext[frmNewProfile::PageBodyFat]},
        {"Body Mass Index", [] {}, &wizard.cmdNext[frmNewProfile::PageBMI]},
        {"Please Read Disclaimer",
         [&] {
             tabTo(wizard.chkReadDisclaimer);
             qt::testing::typeKeys(" ");
         },
         &wizard.cmdNext[frmNewProfile::PageDisclaimer]},
        {"We Recommend Taking The Mini Tour Now", [] {}, &wizard.cmdFinish[0]},
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedControl() != nullptr; }, 60000))
        << "the wizard opened with no control focused";
    tabTo(wizard.cmdStartProfileWizard);
    qt::testing::typeKeys(" ");
    for (const auto& page : pages) {
        SCOPED_TRACE(page.caption);
        ASSERT_EQ(wizard.caption(), page.caption);
        EXPECT_TRUE(QTest::qWaitFor([&] { return onPage(focusedControl()); }, 60000))
            << "the focus is in " << name(focusedControl());
        page.answer();
        tabTo(*page.onward);
        if (page.onward == &wizard.cmdFinish[0]) {
            break;  // Finish is the save's business, tested with the wizard
        }
        qt::testing::typeKeys(" ");
    }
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

}  // namespace
}  // namespace tavora
