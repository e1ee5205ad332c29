/*
 * Turns the print items of the main menu into printer documents. bindPrintCommands ties menu items
 * to handlers; a printing handler checks that there is something to print, then passes a job to
 * print(), which runs it through printOrCancel. Inside a job, frame() starts the page and run()
 * calls drawing routines by name, and these share the one host printer. A routine's failure comes
 * back either as an exception or as a nonzero shell::gPrintError, and both end with the document
 * cancelled. A job calls endDoc itself only where its routines leave the document open.
 */
#include "mainwindow/print_commands.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/print_failure.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/draw/printer.h"
#include "platform/ui/data_control.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/label.h"
#include "shell/page_frame.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora::mainwindow {

namespace {

using namespace printRoutines;

// Letter paper, in twips.
constexpr double kLetterWidth = 12240;
// A twip is 1/1440 inch, so 8.5 x 1440 = 12240 and 11 x 1440 = 15840.
constexpr double kLetterHeight = 15840;

// The name must equal the one under which the owning screen registered the routine.
void run(const char* routine, std::int32_t argument = 0) {
    mainRoutines().run(routine, argument);
}

draw::Printer& printer() {
    return ui::host().printer();
}

// Starts the document's first page with the common frame under `title`.
void frame(std::string_view title) {
    printer().setDocumentTitle(std::string(title));
    shell::Module6::subPrinterBoilerplate(title, shell::gUserName,
                                          basic::shortDate(basic::today()));
}

// The result of printOrCancel is dropped: by the time it returns false, the failure has been
// reported and the document cancelled, so a handler has nothing left to undo.
void print(const std::function<void()>& job) {
    printOrCancel(job, reportUnableToPrint);
}

void notice(const char* text, const char* title = ui::ProgramTitle) {
    ui::msgBox(text, ui::Buttons::OK, ui::Icon::None, title);
}

// Whether the data binding of the screen (opened when it is not) has a row.
bool hasRows(std::string_view screen, std::string_view binding) {
    // Showing the screen is a side effect that remains even when the answer is false.
    auto& form = shell::screens().show(screen);
    auto* data = dynamic_cast<ui::DataControl*>(form.control(binding));
    // The tests run left to right, so recordset() is reached only when there is one; a missing
    // control, or one of another type, counts as no rows.
    return data != nullptr && data->hasRecordset() && data->recordset().recordCount() > 0;
}

// A label that is missing or is another kind of control yields empty text instead of an error.
std::string captionOf(const ui::Form& form, std::string_view label) {
    const auto* control = dynamic_cast<const ui::Label*>(form.control(label));
    return control != nullptr ? control->caption() : std::string();
}

void mnuPrintMP_Click() {
    if (ui::forms().isLoaded("frmOpenMealPlan")) {
        notice(
            "You must first open the meal plan you would like to print by selecting it and "
            "clicking the Open/Edit Meal Plan button.  Then select File --> Print/Reports --> "
            "Selected Meal Plan.",
            "Print Meal Plan");
        return;
    }
    shell::screens().show("frmMPReportPrint");
}

// A report of the rows a tool lists: with none, the tool says so; else one
// framed document drawn by the tool's routines.
struct ListedReport {
    ItemId item;
    std::string_view screen;
    std::string_view binding;
    const char* nothingToPrint;
    std::string_view frameTitle;
    // Run in this order within one document; for the recipe, the nutrient sums have to be made
    // before the recipe is printed.
    std::vector<const char*> routines;
};

const std::vector<ListedReport>& listedReports() {
    // Static, because bindPrintCommands stores references to these elements in its handlers; they
    // must not move or die while the menu is in use.
    static const std::vector<ListedReport> reports{
        {{"mnuPrintRecipe"},
         "frmRecipe",
         "datRecipe",
         "No Recipe to Print",
         "Recipe Recorder",
         {kNutSumRecipe, kPrintRecipe}},
        {{"mnuPrintFairCompareBars"},
         "frmFairCompare",
         "datFCFood",
         "No Foods to Print",
         "Fair Compare",
         {kDisplayCompare}},
    };
    return reports;
}

void printListedReport(const ListedReport& report) {
    if (!hasRows(report.screen, report.binding)) {
        notice(report.nothingToPrint);
        return;
    }
    // Capturing by reference is enough, since the job has finished when print() returns.
    print([&report] {
        frame(report.frameTitle);
        for (const char* routine : report.routines) {
            run(routine);
        }
        printer().endDoc();
    });
}

// The favourite foods of the profile, two columns of bars a page.
void mnuPrintFavoritesRegister_Click() {
    // Cleared before the job so that a cancel left over from earlier printing does not carry into
    // this one.
    shell::gPrintCancel = false;
    print([] {
        printer().setDocumentTitle("Favorite Foods Travel List");
        // The same query and parameters open the recordset and go into the job, so a change to one
        // must reach both.
        const std::string source = "SELECT * FROM Favorites WHERE UserID = ? ORDER BY FoodName";
        const db::Params params{static_cast<int>(shell::gUserID)};
        auto favourites =
            shell::gProfilesDb.openRecordset(source, db::RecordsetType::Dynaset, params);
        BarListJob job{.columns = 2,
                       .source = source,
                       .params = params,
                       .height = 11000,
                       .width = 8500,
                       .topMargin = 0,
                       .bottomMargin = 0,
                       .leftMargin = 360,
                       .rightMargin = 360,
                       .foods = favourites};
        mainRoutines().printBarList(job);
    });
    // Reached after a failed job too, because printOrCancel turns the exception into a result; the
    // progress window is therefore closed either way.
    if (auto* progress = ui::forms().find("frmPrinting")) {
        progress->unload();
    }
}

void mnuMedicalStatistics_Click() {
    if (!ui::forms().isLoaded("frmMedCheck")) {
        notice(
            "You must first go into the Medical Tracker and select the statistics you would "
            "like to print.",
            "Select Medical Statistics First");
        return;
    }
    print([] {
        run(kPrintGraph, 1);
        // The graph routine has already told the user. Returning with gPrintError still set makes
        // printOrCancel cancel the document, so no table follows a failed chart.
        if (shell::gPrintError != 0) {
            return;
        }
        run(kPrintMedReport);
        printer().endDoc();
    });
}

void mnuPrintGraph_Click() {
    shell::gPrintError = 0;
    const auto* graph = ui::forms().find("frmGraphPic");
    if (graph == nullptr) {
        notice(
            "You must first select a graph from the graphing mode before you can use this "
            "print option.",
            "Open Graphing Mode First");
        return;
    }
    print([graph] {
        frame("Graph Mode");
        auto& page = printer().page();
        page.setFontSize(12);
        // Both coordinates are set before each caption, so the two lines stand at 6500 and 7000
        // wherever the frame or the first caption left the position.
        page.setCurrentX(1200);
        page.setCurrentY(6500);
        page.print(captionOf(*graph, "lblRDI"));
        page.setCurrentX(1200);
        page.setCurrentY(7000);
        page.print(captionOf(*graph, "lblTarget"));
        run(kPrintGraph, 0);
        // After a failure the document stays open here, and printOrCancel cancels it.
        if (shell::gPrintError == 0) {
            printer().endDoc();
        }
    });
}

void mnuPrintSetup_Click() {
    // The size is set before the dialog opens, so this command does not overwrite a choice made
    // there.
    printer().setPaperSize(kLetterWidth, kLetterHeight);
    ui::host().printerSetupDialog();
}

// Commands that hand the whole document to one routine.
struct RoutineItem {
    ItemId item;
    const char* routine;
    std::string_view frameTitle;  // "" : the routine draws its own frame
    std::int32_t argument = 0;
};

// The handler for these rows never calls endDoc, so a routine listed here has to finish its
// document itself.
constexpr auto kRoutineItems = std::to_array<RoutineItem>({
    {{"mnuPrintRegisterPrintQueue"}, kPrintShoppingList, ""},
    {{"mnuProgressCheckerReport"}, kPrintJournalEntry, "Progress Checker", 0},
    {{"mnuPrintProfile"}, kPrintUserProfile, ""},
    {{"mnuPrintProfileSettings"}, kPrintUserProfile, ""},
    {{"mnuPrintDiary"}, kPrintDiary, ""},
});

}  // namespace

void bindPrintCommands(frmZLTMain& main) {
    for (const auto& entry : kRoutineItems) {
        bindCommand(main, entry.item,
                    [entry] {
                        print([entry] {
                            // A frame drawn here as well would double the one that such a routine
                            // draws for itself.
                            if (!entry.frameTitle.empty()) {
                                frame(entry.frameTitle);
                            }
                            run(entry.routine, entry.argument);
                        });
                    },
                    {{}, {entry.routine}});
    }
    bindCommand(main, {"mnuPrintMP"}, mnuPrintMP_Click, {{"frmMPReportPrint"}});
    for (const auto& report : listedReports()) {
        // The reference stays valid because listedReports() returns a static vector.
        bindCommand(main, report.item, [&report] { printListedReport(report); },
                    {{report.screen}, {report.routines.begin(), report.routines.end()}});
    }
    bindCommand(main, {"mnuPrintFavoritesRegister"}, mnuPrintFavoritesRegister_Click,
                {{}, {kBarListPrinter}});
    bindCommand(main, {"mnuMedicalStatistics"}, mnuMedicalStatistics_Click,
                {{"frmMedCheck"}, {kPrintGraph, kPrintMedReport}});
    bindCommand(main, {"mnuPrintGraph"}, mnuPrintGraph_Click, {{"frmGraphPic"}, {kPrintGraph}});
    bindCommand(main, {"mnuPrintSetup"}, mnuPrintSetup_Click);
}

}  // namespace tavora::mainwindow
