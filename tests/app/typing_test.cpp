// Typing into the real screens: the program started whole on a data folder,
// every screen registered as the program registers them, and real key
// events sent, a key at a time, to whichever widget has the focus.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/every_screen.h"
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
#include "profiles/frm_new_profile.h"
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
