// The main window's layout rule, Delete menu and Later Log.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "main_window_fixture.h"
#include "mainwindow/delete_commands.h"
#include "mainwindow/later_log.h"
#include "mainwindow/layout_rule.h"
#include "platform/basic/error.h"
#include "platform/ui/containers.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "printed_pages.h"

namespace tavora {
namespace {

// The intake screen as far as the main window lays it out.
class IntakeStandIn : public ui::Form {
  public:
    // The column order matters, because the layout test reads widths by index: 0 is Food Name, 5
    // is GI and 11 is Mealtime.
    IntakeStandIn() : Form("frmFood", ui::FormKind::MdiChild) {
        for (auto caption :
             {"Food Name", "Food #", "Serving Size", "Portions", "Grams", "GI", "Calories",
              "Fat grams", "Carb. grams", "Protein grams", "Alcohol grams", "Mealtime"}) {
            grdRecView.addColumn(caption);
        }
        // The top of 700 and height of 400 put the lower edge at 1100. The layout test expects the
        // recorder panel at 1075, 25 above that edge.
        pnlCalorieBank.move(0, 700, 1500, 400);
        vsbRecorder.setWidth(255);
        move(0, 0, 10000, 7000);
    }
    ui::PictureBox& picRegister = add<ui::PictureBox>("picRegister");
    ui::PictureBox& pctFoodInfo = add<ui::PictureBox>("pctFoodInfo");
    ui::PictureBox& pctGramInfoBack = add<ui::PictureBox>("pctGramInfoBack");
    ui::Panel3D& pnlCalorieBank = add<ui::Panel3D>("pnlCalorieBank");
    // Must be declared before the recorder and its scroll bar, which take it as their parent when
    // they are initialised.
    ui::Panel3D& SSPanel1 = add<ui::Panel3D>("SSPanel1");
    ui::PictureBox& picRecorder = add<ui::PictureBox>("picRecorder", &SSPanel1);
    ui::VScrollBar& vsbRecorder = add<ui::VScrollBar>("vsbRecorder", &SSPanel1);
    ui::Grid& grdRecView = add<ui::Grid>("grdRecView");
};

TEST(LayoutRuleTest, LargeScreensKeepTheirMinimumOutsideTheExemptClasses) {
    ui::testing::ScriptedHost host;
    ui::Form main("frmZLTMain", ui::FormKind::MdiMain);
    ui::Form screen("frmRecipe", ui::FormKind::MdiChild);
    struct Case {
        int resolutionClass;
        ui::WindowState mainState;
        ui::WindowState screenState;
        // The value returned by the rule: whether the screen should be arranged at all. It is true
        // for the exempt classes as well, which arrange without being enlarged.
        bool arranges;
        double width;
        double height;
    };
    using enum ui::WindowState;
    // The first four rows grow from 5000 by 4000 to the minimum. Classes 1, 4, 5 and 6 keep their
    // size yet still arrange. The last three show that the main window must be maximised and the
    // screen must not be minimised, even in class 2.
    const Case cases[] = {
        {2, Maximized, Normal, true, 9540, 6615},     {3, Maximized, Normal, true, 9540, 6615},
        {7, Maximized, Normal, true, 9540, 6615},     {12, Maximized, Normal, true, 9540, 6615},
        {1, Maximized, Normal, true, 5000, 4000},     {4, Maximized, Normal, true, 5000, 4000},
        {5, Maximized, Normal, true, 5000, 4000},     {6, Maximized, Normal, true, 5000, 4000},
        {2, Normal, Normal, false, 5000, 4000},       {2, Minimized, Normal, false, 5000, 4000},
        {2, Maximized, Minimized, false, 5000, 4000},
    };
    for (const auto& c : cases) {
        main.setWindowState(c.mainState);
        screen.setWindowState(c.screenState);
        // The rule changes the size, so every case has to start again from one below the minimum.
        screen.move(0, 0, 5000, 4000);
        EXPECT_EQ(mainwindow::applyLargeScreenRule(screen, main, c.resolutionClass), c.arranges)
            << c.resolutionClass;
        EXPECT_EQ(screen.width(), c.width) << c.resolutionClass;
        EXPECT_EQ(screen.height(), c.height) << c.resolutionClass;
    }
    // Both sides are already above 9540 by 6615, so the rule has nothing to raise: it sets a lower
    // limit, not a fixed size.
    screen.move(0, 0, 12000, 9000);
    main.setWindowState(Maximized);
    mainwindow::applyLargeScreenRule(screen, main, 2);
    EXPECT_EQ(screen.width(), 12000) << "a larger screen keeps its size";
}

TEST_F(MainWindowTest, MainWindowKeepsItsMinimumOnlyWhileTheIntakeTrackerIsOpen) {
    auto& main = startSignedOut();
    // Having the intake screen loaded is part of the condition, so it is opened before the first
    // resize.
    auto& intake = ui::forms().get<IntakeStandIn>();
    struct Case {
        const char* mode;
        int resolutionClass;
        bool kept;
    };
    // Two conditions have to meet: mode FR and a resolution class that is not exempt. Modes MP and
    // FC fail the first in class 2, and classes 5 and 1 fail the second in mode FR.
    const Case cases[] = {{"FR", 2, true},  {"FR", 9, true},  {"MP", 2, false},
                          {"FC", 2, false}, {"FR", 5, false}, {"FR", 1, false}};
    for (const auto& c : cases) {
        // Mode and class are set before the move, because the rule is applied while the main
        // window is being resized.
        shell::gScreenMode = c.mode;
        shell::gResolutionClass = c.resolutionClass;
        main.setWindowState(ui::WindowState::Normal);
        main.move(0, 0, 6000, 5000);
        // A kept minimum raises 6000 by 5000 to 9540 by 7250. This height differs from the 6615
        // that the rule for child screens uses.
        EXPECT_EQ(main.width(), c.kept ? 9540 : 6000) << c.mode << " " << c.resolutionClass;
        EXPECT_EQ(main.height(), c.kept ? 7250 : 5000) << c.mode << " " << c.resolutionClass;
    }
    shell::gScreenMode = "FR";
    shell::gResolutionClass = 2;
    // The intake screen gets its size first; the following resize of the main window is what lays
    // out its controls.
    intake.move(0, 0, 10000, 7000);
    main.move(0, 0, 12000, 9000);
    EXPECT_EQ(intake.picRegister.width(), 9500);
    EXPECT_EQ(intake.picRegister.height(), 675);
    EXPECT_EQ(intake.pctGramInfoBack.width(), 7500);
    EXPECT_EQ(intake.pnlCalorieBank.left(), 7500);
    EXPECT_EQ(intake.SSPanel1.top(), 1075) << "overlaps the balancer by 25";
    // The recorder takes the 9500 width less the 255 of the scroll bar and a gap of 25, which is
    // 9220. With the bar placed directly after it, the pair ends 25 short of 9500.
    EXPECT_EQ(intake.picRecorder.width(), 9500 - 255 - 25);
    EXPECT_EQ(intake.vsbRecorder.left(), intake.picRecorder.left() + intake.picRecorder.width());
    EXPECT_EQ(intake.vsbRecorder.height(), 2550);
    const double gridWidth = intake.scaleWidth();
    EXPECT_EQ(intake.grdRecView.width(), gridWidth);
    // The grid fills the rest of the screen down to a margin of 100 at the bottom.
    EXPECT_EQ(intake.grdRecView.top() + intake.grdRecView.height(), intake.scaleHeight() - 100);
    EXPECT_EQ(intake.grdRecView.group(1).caption, "Properties");
    // Column widths are fractions of the grid's width, so they follow the window. At a width of
    // 10000 the food name would get about 6410, GI about 1099 and Mealtime about 2247.
    EXPECT_DOUBLE_EQ(intake.grdRecView.column(0).width, gridWidth / 1.56);
    EXPECT_DOUBLE_EQ(intake.grdRecView.column(5).width, gridWidth / 9.1);
    EXPECT_DOUBLE_EQ(intake.grdRecView.column(11).width, gridWidth / 4.45);
    main.setWindowState(ui::WindowState::Minimized);
    // A width that no layout pass would give, used as a mark: if the resize below arranged the
    // screen, the 10 would be overwritten.
    intake.picRegister.setWidth(10);
    main.move(0, 0, 12500, 9000);
    EXPECT_EQ(intake.picRegister.width(), 10) << "minimised, nothing changes";
}

// --- Delete menu -------------------------------------------------------------

// The comparison screen as far as the pop-up uses it: its scroll bar.
class ComparisonStandIn : public ui::Form {
  public:
    // The range has to include the 30 that the routing test sets before each click.
    ComparisonStandIn() : Form("frmFairCompare", ui::FormKind::MdiChild) { VScroll1.setMax(50); }
    ui::VScrollBar& VScroll1 = add<ui::VScrollBar>("VScroll1");
};

class DeleteMenuTest : public MainWindowTest {
  protected:
    // Registers every delete routine; each notes its name (and argument).
    void registerRoutines() {
        using namespace mainwindow::deleteRoutines;
        // The constants are used as keys, so a test can register all routines or just one and see
        // what the menu makes of it.
        for (const char* name : {kIntake, kMealPlanItems, kIngredient, kComparedFood, kPantryFood,
                                 kExercise, kMedicalReadings, kMealPlan}) {
            // The recorded text holds the argument too, for example
            // "MealPlan.subDeleteMealPlan(7)", so a call with a wrong number is caught as well as
            // a call to a wrong routine.
            mainwindow::mainRoutines().add(name, [this, name](std::int32_t argument) {
                calls.push_back(std::string(name) + "(" + std::to_string(argument) + ")");
            });
        }
    }
    std::vector<std::string> calls;
};

TEST_F(DeleteMenuTest, FoodRowsGoToTheRoutineOfTheScreenMode) {
    // Registered before the main window starts, because its delete items are enabled or disabled
    // according to the routines it finds.
    registerRoutines();
    auto& main = startSignedIn();
    // Loaded for every mode, so the scroll bar can also show that the other modes leave it alone.
    auto& compare = ui::forms().get<ComparisonStandIn>();
    struct Case {
        const char* mode;
        const char* routine;  // "" for none
    };
    using namespace mainwindow::deleteRoutines;
    // Five modes each have a routine of their own. EC and the empty mode have none: the click is
    // still accepted there but must call nothing.
    const Case cases[] = {{"FR", kIntake},
                          {"MP", kMealPlanItems},
                          {"RR", kIngredient},
                          {"FC", kComparedFood},
                          {"PN", kPantryFood},
                          {"EC", ""},
                          {"", ""}};
    for (const auto& c : cases) {
        for (const char* item : {"mnuDeleteThisFood", "mnuDeleteSelectedFoodItem"}) {
            SCOPED_TRACE(std::string(item) + " in mode " + c.mode);
            shell::gScreenMode = c.mode;
            // Moved off the top before each click, because the pop-up item resets it to 0 in mode
            // FC and the next case needs a value that can be seen to change.
            compare.VScroll1.setValue(30);
            calls.clear();
            auto& menuItem = *main.menu(item);
            // The parent menu is enabled first, so that the item can be clicked and an empty call
            // list means "no routine" instead of "no click".
            menuItem.parent()->setEnabled(true);
            ASSERT_TRUE(menuItem.enabled());
            EXPECT_TRUE(menuItem.userClick());
            // Food rows are deleted without naming a record, so the routine receives 0 as its
            // argument.
            const std::vector<std::string> expected =
                *c.routine ? std::vector<std::string>{std::string(c.routine) + "(0)"}
                           : std::vector<std::string>{};
            EXPECT_EQ(calls, expected);
            const bool popupInComparison =
                std::string(item) == "mnuDeleteThisFood" && std::string(c.mode) == "FC";
            EXPECT_EQ(compare.VScroll1.value(), popupInComparison ? 0 : 30)
                << "only the pop-up puts the comparison back at its top";
        }
    }
}

TEST_F(DeleteMenuTest, ItemsOfUnregisteredRoutinesAreDisabled) {
    // A routine without a parameter can be registered too. With only the pantry's present, the
    // food item has something to call while the exercise, meal-plan and medical items have
    // nothing.
    mainwindow::mainRoutines().add(mainwindow::deleteRoutines::kPantryFood, [] {});
    auto& main = startSignedIn();
    EXPECT_TRUE(main.menu("mnuDeleteThisFood")->enabled()) << "one screen's routine is enough";
    EXPECT_FALSE(main.menu("mnuDeleteExercise")->enabled());
    EXPECT_FALSE(main.menu("mnuDeleteSelectedMealPlan")->enabled());
    EXPECT_FALSE(main.menu("mnuDeleteMedicalData")->enabled());
}

TEST_F(DeleteMenuTest, ExerciseItemsBothCallTheExerciseRecorder) {
    registerRoutines();
    auto& main = startSignedIn();
    for (const char* item : {"mnuDeleteExercise", "mnuDeleteSelectedExercise"}) {
        main.menu(item)->parent()->setEnabled(true);
        EXPECT_TRUE(main.menu(item)->userClick());
    }
    // The names are written out here instead of using the constant, so the test also holds the
    // text under which the exercise routine is registered.
    EXPECT_EQ(calls, (std::vector<std::string>{"frmExercise2.subDeleteRecord(0)",
                                               "frmExercise2.subDeleteRecord(0)"}));
}

// The meal-plan list as far as Delete uses it: its binding to the user's plans.
class MealPlanListStandIn : public ui::Form {
  public:
    // The work is done on load and not in the constructor body, because the user number is read
    // into the statement at that moment. The order is database, statement, refresh; after the
    // refresh the lowest plan number comes first.
    MealPlanListStandIn() : Form("frmOpenMealPlan", ui::FormKind::MdiChild) {
        onLoad = [this] {
            datMealPlanIndex.setDatabase(&shell::gProfilesDb);
            datMealPlanIndex.setRecordSource(
                "SELECT * FROM UserMealPlanIndex WHERE UserID = " + std::to_string(shell::gUserID) +
                " ORDER BY MealPlanNumber");
            datMealPlanIndex.refresh();
            show();
        };
    }
    ui::DataControl& datMealPlanIndex = add<ui::DataControl>("datMealPlanIndex");
};

TEST_F(DeleteMenuTest, SelectedMealPlanIsNamedInTheQuestionAndDeletedOnlyOnYes) {
    registerRoutines();
    shell::screens().add("frmOpenMealPlan",
                         []() -> ui::Form& { return ui::forms().get<MealPlanListStandIn>(); });
    auto& main = startSignedIn();
    // The plans must be in the table before the item is clicked, since the list reads them when it
    // loads. Sorted by number, 7 comes before 9, so the question names Light Lunch and not Feast.
    shell::gProfilesDb.execute(
        "INSERT INTO UserMealPlanIndex (MealPlanNumber, UserID, MealPlanName) VALUES "
        "(7, ?, 'Light Lunch'), (9, ?, 'Feast')",
        {static_cast<int>(shell::gUserID), static_cast<int>(shell::gUserID)});
    auto& item = *main.menu("mnuDeleteSelectedMealPlan");
    item.parent()->setEnabled(true);
    // No comes first and Yes second. The call list is checked only after both, and its single
    // entry shows that No deleted nothing.
    for (auto answer : {ui::Answer::No, ui::Answer::Yes}) {
        host.expectMessage("Are you sure you want to delete \r\nMeal Plan [Light Lunch]?", answer);
        item.userClick();
        host.verify();
    }
    // The argument is the plan's number, 7, not its position in the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"MealPlan.subDeleteMealPlan(7)"}));
    EXPECT_TRUE(ui::forms().isLoaded("frmOpenMealPlan")) << "the list opened to ask";
    const auto& question = host.messages().back().box;
    EXPECT_EQ(question.title, "Deleting Meal Plan");
    EXPECT_EQ(question.icon, ui::Icon::Question);
    // With the second button as default, pressing Enter without reading does not confirm the
    // deletion.
    EXPECT_EQ(question.defaultButton, ui::DefaultButton::Second);
}

// The medical tracker as far as Delete uses it: its grid of readings.
class MedicalStandIn : public ui::Form {
  public:
    MedicalStandIn() : Form("frmMedCheck", ui::FormKind::MdiChild) {}
    // Left without rows and without a selection, which is the state the test needs.
    ui::Grid& SSDBGrid1 = add<ui::Grid>("SSDBGrid1");
};

TEST_F(DeleteMenuTest, MedicalReadingsNeedASelection) {
    registerRoutines();
    shell::screens().add("frmMedCheck",
                         []() -> ui::Form& { return ui::forms().get<MedicalStandIn>(); });
    auto& main = startSignedIn();
    // Both menu items must make the same check before they reach the routine.
    for (const char* item : {"mnuDeleteMedicalStatistic", "mnuDeleteMedicalData"}) {
        host.expectMessage("Select a record before deleting.");
        main.menu(item)->parent()->setEnabled(true);
        EXPECT_TRUE(main.menu(item)->userClick());
        host.verify();
    }
    // The routines are registered, so it is the missing selection that held them back.
    EXPECT_TRUE(calls.empty());
}

// --- Later Log -----------------------------------------------------------------

TEST(LaterLogTest, CopiesBoxIsReadAsANumberOfAtLeastOneRoundedHalvesToEven) {
    struct Case {
        // No value stands for Cancel, an empty string for OK on an empty box; both give no copies.
        std::optional<std::string> answer;
        std::optional<std::int16_t> copies;
    };
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and 3.5 gives 4. The limits apply
    // after rounding, so 0.4 becomes 0 and is refused, and 32767.5 becomes 32768, one more than a
    // 16-bit integer holds. Spaces around the number are accepted, but other text after it is not.
    const Case cases[] = {
        {"3", 3},
        {"1.5", 2},
        {"2.5", 2},
        {"3.5", 4},
        {" 2 ", 2},
        {"32767", 32767},
        {"1", 1},
        {"0.4", std::nullopt},
        {"0", std::nullopt},
        {"-2", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"40000", std::nullopt},
        {"32767.5", std::nullopt},
        {"2 copies", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mainwindow::laterLogCopies(c.answer), c.copies) << c.answer.value_or("Cancel");
    }
}

TEST_F(MainWindowTest, LaterLogPrintsTheAskedCopiesAsOneDocument) {
    auto& main = startSignedOut();
    struct Case {
        const char* item;
        std::optional<std::string> answer;
        int pages;  // 0: nothing printed
    };
    // Both menu items are used with good and bad answers, since either must follow the same rule
    // for reading the number.
    const Case cases[] = {{"mnuPrintALaterLog", "3", 3},   {"mnuPrintLaterLog", "1.5", 2},
                          {"mnuPrintLaterLog", "0", 0},    {"mnuPrintALaterLog", "abc", 0},
                          {"mnuPrintALaterLog", "", 0},    {"mnuPrintLaterLog", std::nullopt, 0},
                          {"mnuPrintLaterLog", "40000", 0}};
    // Goes up only for a case that should print, so comparing it with the host's list after every
    // case also shows that a refused answer started no document.
    std::size_t documents = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.answer.value_or("Cancel"));
        host.expectInput(c.answer);
        host.chooseMenu(*main.menu(c.item));
        host.verify();
        EXPECT_EQ(host.inputBoxes().back().prompt, "How may copies?");
        EXPECT_EQ(host.inputBoxes().back().title, "Print Later Logs");
        if (c.pages > 0) {
            ++documents;
            ASSERT_EQ(host.printedDocuments().size(), documents);
            // Copies are pages of one document, not documents of their own: the answer 3 gives a
            // single document with three pages.
            EXPECT_EQ(host.printedDocuments().back().pages.size(), std::size_t(c.pages));
        }
        EXPECT_EQ(host.printedDocuments().size(), documents);
    }
    EXPECT_TRUE(host.messages().empty()) << "no answer is answered with a box";

    // The first document is the one with three copies, which is why pages 0 and 2 can be compared.
    const auto& pages = host.printedDocuments().front().pages;
    const auto texts = textsOf(pages[0]);
    const auto lastTexts = textsOf(pages[2]);
    ASSERT_EQ(lastTexts.size(), texts.size()) << "every copy is the same sheet";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(lastTexts[i].text, texts[i].text);
        EXPECT_EQ(lastTexts[i].y, texts[i].y);
    }
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "Larkwell  --  LATER LOG");
    EXPECT_TRUE(texts[0].font.bold);
    // Left edge plus half the width is the middle of the title, which should lie at half of 8000;
    // the tolerance of 1 allows for rounding in the measured text width.
    EXPECT_NEAR(texts[0].x + texts[0].width / 2, 4000, 1) << "centred on the 8000-wide page";
    EXPECT_EQ(texts[0].y, 1000);
    const auto heading =
        std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "Date"; });
    ASSERT_NE(heading, texts.end());
    EXPECT_TRUE(heading->font.underline);
    const auto lines = linesOf(pages[0]);
    ASSERT_EQ(lines.size(), 25u * 6u);
    EXPECT_EQ(lines[0].y1, heading->y + 325) << "the first rule 325 below the headings";
    EXPECT_EQ(lines[6].y1 - lines[0].y1, 175);
    EXPECT_EQ(lines[5].x1, 6250);
    EXPECT_EQ(lines[5].x2, 7200);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const auto& t) { return t.text == std::string(80, '_'); }),
              8);
}

// A printer that fails on the second page it is handed.
struct FailingPrinterSink : draw::PageSink {
    void pageFinished(const draw::Canvas&) override {
        // The page is counted before the failure is raised, so pages stands at 2 afterwards and
        // includes the one that failed.
        if (++pages == 2) {
            throw basic::Error(basic::err::PrinterError);
        }
    }
    void documentEnded(const std::string&) override { ++ended; }
    void documentKilled() override { ++killed; }
    int pages = 0;
    int ended = 0;
    int killed = 0;
};

class FailingPrinterHost : public ui::testing::ScriptedHost {
  public:
    // Everything printed through this host goes to the failing printer, so the print code under
    // test needs no change.
    draw::Printer& printer() override { return failing; }
    // Has to stay above the printer: members are initialised in the order they are declared, and
    // the printer is built on this sink.
    FailingPrinterSink sink;
    draw::Printer failing{sink};
};

TEST(LaterLogPrinterTest, PrinterFailureIsReportedOnceAndCancelsTheDocument) {
    FailingPrinterHost host;
    // A global that other tests share; it starts at zero so that the value checked below comes
    // from this run.
    shell::gPrintError = 0;
    host.expectMessage(" 482 - " + basic::Error(basic::err::PrinterError).description());
    // Four copies are asked for, so two would still be left to print when the second page fails.
    mainwindow::subPrintLaterLog(4);
    host.verify();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].box.title, "Unable to Print") << "as every print command";
    EXPECT_EQ(host.messages()[0].box.icon, ui::Icon::Critical);
    EXPECT_EQ(host.sink.pages, 2) << "printing stops at the failure";
    // A failed document must be killed and not ended as well; exactly one of the two calls may
    // arrive.
    EXPECT_EQ(host.sink.ended, 0);
    EXPECT_EQ(host.sink.killed, 1);
    EXPECT_EQ(shell::gPrintError, 2);
    // Set back so that tests running later in the same process do not start with a print error.
    shell::gPrintError = 0;
}

}  // namespace
}  // namespace tavora
