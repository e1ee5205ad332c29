// The print and report commands of the main window, and Print Setup.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "mainwindow/print_commands.h"
#include "platform/basic/error.h"
#include "platform/draw/printer.h"
#include "platform/ui/data_control.h"
#include "platform/ui/label.h"
#include "printed_pages.h"
#include "shell/frm_printing.h"

namespace tavora {
namespace {

using namespace mainwindow::printRoutines;
using mainwindow::kBarListPrinter;

// Routines that end the document themselves.
bool endsDocument(const std::string& routine) {
    // For the routines not named here the command itself has to end the document, otherwise
    // nothing would reach the list of printed documents.
    return routine == kPrintShoppingList || routine == kPrintJournalEntry ||
           routine == kPrintUserProfile || routine == kPrintDiary || routine == kBarListPrinter;
}

class PrintCommandsTest : public MainWindowTest {
  protected:
    // Stand-in printing routines: each notes "name(argument)", prints its
    // name on the page in progress and, where the real one does, ends the
    // document.  The routine named in `failing` meets a printer failure
    // instead; with `graphReportsFailure` the chart routine reports its own
    // failure and sets gPrintError.
    void registerPrinting() {
        for (const char* name :
             {kNutSumRecipe, kPrintRecipe, kDisplayCompare, kPrintShoppingList, kPrintGraph,
              kPrintMedReport, kPrintJournalEntry, kPrintUserProfile, kPrintDiary}) {
            mainwindow::mainRoutines().add(
                name, [this, name](std::int32_t argument) { print(name, argument); });
        }
        mainwindow::mainRoutines().addBarListPrinter([this](mainwindow::BarListJob& job) {
            // Leaves the progress window open on purpose; the command must see to it that it is
            // gone afterwards, which the travel list test checks.
            ui::forms().get<shell::frmPrinting>().show();
            favourites.clear();
            // Walks the job's records to their end and notes the names in the order the query
            // gives them.
            for (; !job.foods.eof(); job.foods.moveNext()) {
                favourites.push_back(job.foods["FoodName"].toTextOrEmpty());
            }
            // The job is only borrowed for this call, so its values are copied out for the test to
            // compare later.
            barList.emplace(job.columns, job.source, job.height, job.width, job.topMargin,
                            job.bottomMargin, job.leftMargin, job.rightMargin);
            // Read before print() below, which ends the document.
            barListTitle = ui::host().printer().documentTitle();
            print(kBarListPrinter, 0);
        });
    }

    void print(const std::string& name, std::int32_t argument) {
        // Noted before the failure is raised, so a routine that fails still appears among the
        // calls.
        calls.push_back(name + "(" + std::to_string(argument) + ")");
        // Throws before anything is written, and the command has to catch it. With an empty name
        // in `failing`, no routine fails.
        if (name == failing) {
            throw basic::Error(basic::err::PrinterError);
        }
        // The chart routine reports through the shared flag instead of throwing: it clears the
        // flag, and on failure shows its own box, sets 2 and returns with nothing printed. The
        // command must read the flag to learn of it.
        if (name == kPrintGraph) {
            shell::gPrintError = 0;
            if (graphReportsFailure) {
                ui::msgBox("the chart could not be printed", ui::Buttons::OK, ui::Icon::Critical,
                           "Unable to Print");
                shell::gPrintError = 2;
                return;
            }
        }
        ui::host().printer().page().printText(name);
        if (endsDocument(name)) {
            ui::host().printer().endDoc();
        }
    }

    // A tool screen with a data binding that holds one row or none.
    ui::DataControl& addBindingScreen(const char* screen, const char* binding) {
        // The form is held by pointer, so its address stays the same when the vector grows, and
        // the reference kept by the opener below stays valid while the fixture lives.
        auto& form =
            *owned.emplace_back(std::make_unique<ui::Form>(screen, ui::FormKind::MdiChild));
        auto& data = form.add<ui::DataControl>(binding);
        data.setDatabase(&shell::gProfilesDb);
        shell::screens().add(screen, [&form]() -> ui::Form& {
            form.load();
            return form;
        });
        return data;
    }
    static void holdRows(ui::DataControl& data, bool rows) {
        // "WHERE 0" is never true, so the query runs without error and returns no row. The new
        // source takes effect with the refresh.
        data.setRecordSource(rows ? "SELECT 1 AS One" : "SELECT 1 AS One WHERE 0");
        data.refresh();
    }

    // The graph screen with its two captions.
    ui::Form& addGraphScreen() {
        // The command copies these two captions onto the graph's page, so their texts are looked
        // for there.
        auto& form =
            *owned.emplace_back(std::make_unique<ui::Form>("frmGraphPic", ui::FormKind::MdiChild));
        form.add<ui::Label>("lblRDI").setCaption("Calories: 2000 a day");
        form.add<ui::Label>("lblTarget").setCaption("Target: 1800");
        shell::screens().add("frmGraphPic", [&form]() -> ui::Form& {
            form.load();
            return form;
        });
        return form;
    }

    // Signed in, with every tool a report reads from and its routines; the
    // recipe and comparison lists hold a row.
    frmZLTMain& startWithEveryReport() {
        auto& recipes = addBindingScreen("frmRecipe", "datRecipe");
        auto& compared = addBindingScreen("frmFairCompare", "datFCFood");
        addGraphScreen();
        standIns.add({"frmMedCheck"});
        auto& main = startSignedIn();
        registerPrinting();
        // Filled after sign-in, because refreshing runs a query on the profiles database.
        holdRows(recipes, true);
        holdRows(compared, true);
        // Both screens must be open already: with them closed, the statistics and graph commands
        // only show a notice, as a later test checks.
        shell::screens().show("frmMedCheck");
        shell::screens().show("frmGraphPic");
        return main;
    }

    // Chooses an item as the user would, its menus open.
    void choose(ui::MenuItem& item) {
        // Opens the whole chain of parent menus, so that a hidden or disabled parent cannot keep
        // the item from being chosen.
        for (auto* parent = item.parent(); parent != nullptr; parent = parent->parent()) {
            parent->setVisible(true);
            parent->setEnabled(true);
        }
        item.setEnabled(true);
        // Enabling can be refused: an item whose screen or routine is not registered stays
        // disabled even after the line above.
        ASSERT_TRUE(item.enabled()) << item.name();
        host.chooseMenu(item);
    }

    // Owns the forms made by the helpers; the registered openers only refer to them.
    std::vector<std::unique_ptr<ui::Form>> owned;
    std::vector<std::string> calls;
    std::string failing;
    bool graphReportsFailure = false;
    std::vector<std::string> favourites;
    // Columns, source, height, width, then the top, bottom, left and right margins. Four
    // neighbours share one type, so a swapped pair would compile; keep this order in step with the
    // place that fills it and the one that unpacks it.
    std::optional<std::tuple<int, std::string, double, double, double, double, double, double>>
        barList;
    std::string barListTitle;  // the document's title as the list printer starts
};

// One print command with the calls it must make, in order, and the title of the frame it draws
// around the page, if any.
struct PrintCase {
    const char* item;
    std::vector<std::string> calls;
    const char* frameTitle;  // nullptr: the routine draws its own
};

// Built once and shared by the tests for success, disabling and failure, so a row added here is
// checked in all three.
const std::vector<PrintCase>& printCases() {
    static const std::vector<PrintCase> cases{
        {"mnuPrintRecipe",
         {"frmRecipe.subNutSumRec(0)", "Module7.subPrintRecipe(0)"},
         "Recipe Recorder"},
        {"mnuPrintFairCompareBars", {"Module9.subDisplayCompare(0)"}, "Fair Compare"},
        {"mnuPrintRegisterPrintQueue", {"frmShoppingList.cmdPrintList(0)"}, nullptr},
        {"mnuPrintFavoritesRegister", {"basPrintBars.Print_Initialize(0)"}, nullptr},
        {"mnuMedicalStatistics",
         {"Module8.subPrintGraph(1)", "frmMedCheck.subPrintMedReport(0)"},
         nullptr},
        {"mnuProgressCheckerReport", {"frmViewJournal.subPrintJournal(0)"}, "Progress Checker"},
        {"mnuPrintProfile", {"EditProfile.subPrintUserProfile(0)"}, nullptr},
        {"mnuPrintProfileSettings", {"EditProfile.subPrintUserProfile(0)"}, nullptr},
        {"mnuPrintGraph", {"Module8.subPrintGraph(0)"}, "Graph Mode"},
        {"mnuPrintDiary", {"frmDiary.subPrintDairy(0)"}, nullptr},
    };
    return cases;
}

// Matches a whole text run and not a part of one.
bool hasText(const std::vector<draw::TextRun>& texts, const std::string& text) {
    return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
}

TEST_F(PrintCommandsTest, EachCommandFramesItsPageAndHandsOverToTheOwningRoutines) {
    auto& main = startWithEveryReport();

    for (const auto& c : printCases()) {
        SCOPED_TRACE(c.item);
        calls.clear();
        // The list of printed documents grows through the loop, so each case compares with the
        // count before it.
        const auto documents = host.printedDocuments().size();
        choose(*main.menu(c.item));
        host.verify();
        EXPECT_EQ(calls, c.calls);
        // Holds for the statistics command too: its chart and its report table are two calls that
        // share one document.
        ASSERT_EQ(host.printedDocuments().size(), documents + 1) << "one document";
        const auto& document = host.printedDocuments().back();
        ASSERT_EQ(document.pages.size(), 1u);
        const auto texts = textsOf(document.pages[0]);
        if (c.frameTitle != nullptr) {
            EXPECT_EQ(document.title, c.frameTitle);
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts[0].text, c.frameTitle) << "the page begins with the frame";
            EXPECT_TRUE(hasText(texts, shell::gUserName));
        } else {
            // The frame carries the user's name, so its absence shows that the command drew no
            // frame.
            EXPECT_FALSE(hasText(texts, shell::gUserName)) << "no frame of the command's own";
        }
        for (const auto& call : c.calls) {
            EXPECT_TRUE(hasText(texts, call.substr(0, call.find('(')))) << call;
        }
        EXPECT_EQ(shell::gPrintError, 0);
    }
    EXPECT_EQ(host.killedDocuments(), 0);

    // The graph's page carries its two captions above the chart.
    const auto& documents = host.printedDocuments();
    // Searches by title, which is unique to the graph command among the cases, so the check does
    // not depend on their order.
    const auto graphPage = std::find_if(documents.begin(), documents.end(),
                                        [](const auto& d) { return d.title == "Graph Mode"; });
    ASSERT_NE(graphPage, documents.end());
    const auto texts = textsOf(graphPage->pages[0]);
    for (const auto& [caption, y] :
         {std::pair{"Calories: 2000 a day", 6500.0}, std::pair{"Target: 1800", 7000.0}}) {
        const auto found = std::find_if(texts.begin(), texts.end(),
                                        [&](const auto& t) { return t.text == caption; });
        ASSERT_NE(found, texts.end()) << caption;
        EXPECT_EQ(found->x, 1200);
        EXPECT_EQ(found->y, y);
        EXPECT_EQ(found->font.size, 12);
    }
}

TEST_F(PrintCommandsTest, CommandsStayDisabledUntilTheirToolsAndRoutinesAreThere) {
    auto& main = startSignedIn();
    // Tries to enable the item and reads the state back, since the item may refuse.
    const auto enables = [&main](const char* name) {
        auto& item = *main.menu(name);
        item.setEnabled(true);
        return item.enabled();
    };
    for (const auto& c : printCases()) {
        // Neither screens nor routines are registered yet, so each command must refuse.
        EXPECT_FALSE(enables(c.item)) << c.item;
    }
    registerPrinting();
    EXPECT_TRUE(enables("mnuPrintProfile")) << "needs only its routine";
    EXPECT_FALSE(enables("mnuPrintRecipe")) << "needs the recipe screen too";
    // Registering the opener is enough; the recipe screen is not loaded at this point.
    addBindingScreen("frmRecipe", "datRecipe");
    EXPECT_TRUE(enables("mnuPrintRecipe"));
    EXPECT_TRUE(enables("mnuPrintSetup")) << "needs nothing";
}

TEST_F(PrintCommandsTest, PrinterFailureIsToldOnceAndCancelsTheDocument) {
    auto& main = startWithEveryReport();
    // The expected text spells out the error number in front of the library's own description, so
    // both parts of the message are checked.
    const std::string failure = " 482 - " + basic::Error(basic::err::PrinterError).description();

    int killed = 0;
    for (const auto& c : printCases()) {
        // The printer fails in the command's last routine.
        SCOPED_TRACE(c.item);
        calls.clear();
        // Failing in the last routine makes the statistics command fail after its chart has been
        // printed, so a document that already has content must be cancelled too.
        const std::string& last = c.calls.back();
        failing = last.substr(0, last.find('('));
        const auto messages = host.messages().size();
        // The case before leaves this at 2, so without the reset the check at the end of the loop
        // would prove nothing.
        shell::gPrintError = 0;
        host.expectMessage(failure);
        choose(*main.menu(c.item));
        host.verify();
        EXPECT_EQ(calls, c.calls);
        ASSERT_EQ(host.messages().size(), messages + 1) << "told once";
        EXPECT_EQ(host.messages().back().box.title, "Unable to Print");
        EXPECT_EQ(host.messages().back().box.icon, ui::Icon::Critical);
        // Counts up by one for each case, so a document cancelled twice fails as surely as one not
        // cancelled.
        EXPECT_EQ(host.killedDocuments(), ++killed) << "the document is cancelled";
        EXPECT_EQ(shell::gPrintError, 2);
    }
    EXPECT_TRUE(host.printedDocuments().empty());

    // A chart routine that tells its own failure: no second box, no report
    // table, and the document is cancelled.
    failing.clear();
    // From here nothing throws; the chart routine shows its own box and sets the flag.
    graphReportsFailure = true;
    for (const char* item : {"mnuPrintGraph", "mnuMedicalStatistics"}) {
        SCOPED_TRACE(item);
        calls.clear();
        const auto messages = host.messages().size();
        host.expectMessage("the chart could not be printed");
        choose(*main.menu(item));
        host.verify();
        EXPECT_EQ(host.messages().size(), messages + 1);
        // For the statistics command this means it stopped after the chart, since its report
        // routine would have been a second call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].substr(0, calls[0].find('(')), kPrintGraph);
        EXPECT_EQ(host.killedDocuments(), ++killed);
        EXPECT_EQ(shell::gPrintError, 2);
    }
    EXPECT_TRUE(host.printedDocuments().empty());
    shell::gPrintError = 0;
}

TEST_F(PrintCommandsTest, NothingToPrintIsSaidAndNothingIsPrinted) {
    auto& recipes = addBindingScreen("frmRecipe", "datRecipe");
    auto& compared = addBindingScreen("frmFairCompare", "datFCFood");
    addGraphScreen();
    standIns.add({"frmMedCheck", "frmOpenMealPlan", "frmMPReportPrint"});
    auto& main = startSignedIn();
    registerPrinting();
    holdRows(recipes, false);
    holdRows(compared, false);
    // An open list of meal plans is what makes the print command for a plan show its notice; it is
    // closed further down for the opposite case.
    shell::screens().show("frmOpenMealPlan");
    struct Case {
        const char* item;
        const char* text;
        const char* title;
        const char* opened;  // the screen the test opens, or nullptr
    };
    // The first two rows name a screen that this test never shows, so its being visible proves
    // that the command opened it to look for rows. The statistics and graph commands must leave
    // theirs closed and only tell the user.
    const Case cases[] = {
        {"mnuPrintRecipe", "No Recipe to Print", ui::ProgramTitle, "frmRecipe"},
        {"mnuPrintFairCompareBars", "No Foods to Print", ui::ProgramTitle, "frmFairCompare"},
        {"mnuMedicalStatistics",
         "You must first go into the Medical Tracker and select the statistics you would like "
         "to print.",
         "Select Medical Statistics First", nullptr},
        {"mnuPrintGraph",
         "You must first select a graph from the graphing mode before you can use this print "
         "option.",
         "Open Graphing Mode First", nullptr},
        {"mnuPrintMP",
         "You must first open the meal plan you would like to print by selecting it and "
         "clicking the Open/Edit Meal Plan button.  Then select File --> Print/Reports --> "
         "Selected Meal Plan.",
         "Print Meal Plan", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        host.expectMessage(c.text);
        choose(*main.menu(c.item));
        host.verify();
        EXPECT_EQ(host.messages().back().box.title, c.title);
        if (c.opened != nullptr) {
            EXPECT_TRUE(ui::forms().find(c.opened)->visible()) << "the tool opened to look";
        }
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(host.printedDocuments().empty());
    EXPECT_EQ(host.killedDocuments(), 0);
    EXPECT_FALSE(ui::forms().isLoaded("frmMPReportPrint"));

    // The same item now takes its other path and opens the report's options.
    standIns["frmOpenMealPlan"].unload();
    choose(*main.menu("mnuPrintMP"));
    EXPECT_TRUE(standIns.shown("frmMPReportPrint")) << "with the list closed, its options open";
}

TEST_F(PrintCommandsTest, ReportOptionScreensOpenAsTheirItemsAsk) {
    standIns.add({"RecReport", "frmPrintExercises"});
    auto& main = startSignedIn();
    struct Case {
        const char* item;
        const char* screen;
        bool modal;
    };
    // Several items lead to the same screen; only mnuExSum shows it modally.
    const Case cases[] = {
        {"mnuNutritionSummary", "RecReport", false},
        {"mnuNutSumReport", "RecReport", false},
        {"mnuPrintExerciseRecorder", "frmPrintExercises", false},
        {"mnuPrintExercises", "frmPrintExercises", false},
        {"mnuExSum", "frmPrintExercises", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const auto modals = host.modalForms().size();
        if (c.modal) {
            // Hiding the form plays the user's part and ends the modal display, so that the
            // command can return.
            host.expectModal(c.screen, [](ui::Form& form) { form.hide(); });
        }
        choose(*main.menu(c.item));
        host.verify();
        EXPECT_EQ(host.modalForms().size(), modals + (c.modal ? 1 : 0));
        EXPECT_TRUE(ui::forms().isLoaded(c.screen));
        // The modal form has been hidden by now, so only its being loaded can be checked; the
        // others must still be on view.
        if (!c.modal) {
            EXPECT_TRUE(standIns.shown(c.screen));
        }
        // The next row may use the same screen and has to open it by itself.
        standIns[c.screen].unload();
    }
    EXPECT_TRUE(host.printedDocuments().empty());
}

TEST_F(PrintCommandsTest, TravelListPrintsTheProfilesFavouritesInTwoColumns) {
    auto& main = startSignedIn();
    registerPrinting();
    // 'Tea' goes in before 'Apple', so the sorted result cannot come from insertion order, and the
    // third row belongs to the next user number and must be left out.
    shell::gProfilesDb.execute(
        "INSERT INTO Favorites (UserID, FoodName, FoodCode) VALUES (?, 'Tea', 3), "
        "(?, 'Apple', 1), (?, 'Someone else''s bread', 2)",
        {static_cast<int>(shell::gUserID), static_cast<int>(shell::gUserID),
         static_cast<int>(shell::gUserID) + 1});
    // Set to true so that the check after the command shows that it was cleared.
    shell::gPrintCancel = true;
    choose(*main.menu("mnuPrintFavoritesRegister"));
    EXPECT_FALSE(shell::gPrintCancel) << "cleared before printing";
    EXPECT_EQ(favourites, (std::vector<std::string>{"Apple", "Tea"}));
    // Reading an empty optional is undefined, so the test stops here if the list printer never
    // ran.
    ASSERT_TRUE(barList);
    const auto& [columns, source, height, width, top, bottom, left, right] = *barList;
    EXPECT_EQ(columns, 2);
    // The source keeps its placeholder, so the user's number must reach the query as a parameter
    // and not as part of the text.
    EXPECT_EQ(source, "SELECT * FROM Favorites WHERE UserID = ? ORDER BY FoodName");
    EXPECT_EQ(std::tuple(height, width, top, bottom, left, right),
              std::tuple(11000.0, 8500.0, 0.0, 0.0, 360.0, 360.0));
    EXPECT_FALSE(ui::forms().isLoaded("frmPrinting")) << "the progress window is gone";
    EXPECT_EQ(barListTitle, "Favorite Foods Travel List") << "the printout is named after the list";
}

TEST_F(PrintCommandsTest, PrintSetupShowsTheSetupDialogOnLetterPaper) {
    // Signed out on purpose: Print Setup has to work without a profile.
    auto& main = startSignedOut();
    auto& printer = host.printer();
    for (bool confirmed : {false, true}) {
        // Set again in each round, so the letter size found afterwards comes from that round's
        // command, whether the dialog was confirmed or cancelled.
        printer.setPaperSize(11906, 16838);  // A4
        host.answerPrinterSetup(confirmed);
        choose(*main.menu("mnuPrintSetup"));
        // A twip is 1/1440 inch: 8.5 x 1440 = 12240 wide and 11 x 1440 = 15840 high.
        EXPECT_EQ(printer.page().widthTwips(), 12240) << "letter paper";
        EXPECT_EQ(printer.page().heightTwips(), 15840);
    }
    EXPECT_EQ(host.printerSetupShown(), 2);
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(host.printedDocuments().empty());
}

}  // namespace
}  // namespace tavora
