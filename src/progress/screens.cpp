/*
 * Connects the progress screens to the rest of the program by registering callbacks under names
 * and keys. The openers use forms().get and return a form, whereas printing and profile switches
 * use forms().find and cope with a null result, so they act on a screen only if it is found.
 * addScreens has to run before the main window's commands or a profile switch can reach these
 * screens.
 */
#include "progress/screens.h"

#include <cstdint>

#include "mainwindow/main_routines.h"
#include "mainwindow/print_commands.h"
#include "mainwindow/print_failure.h"
#include "platform/draw/printer.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "progress/frm_diary.h"
#include "progress/frm_graph_pic.h"
#include "progress/frm_journal.h"
#include "progress/frm_view_journal.h"
#include "shell/profile_switch.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "trackers/medical_chart.h"

namespace tavora::progress {

namespace {

constexpr std::int32_t kGraphChart = 0;
constexpr std::int32_t kMedicalChart = 1;

// Module8.subPrintGraph: 0 prints the graph screen's chart, 1 the medical
// tracker's.  A failure is told as "Unable to Print", the document is
// cancelled and gPrintError (2) tells the caller to stop.
void subPrintGraph(std::int32_t which) {
    // Cleared first, so a code left from an earlier print is not taken for a failure of this one.
    shell::gPrintError = 0;
    const auto* graph = ui::forms().find<frmGraphPic>();
    // With no graph screen found, nothing is printed and gPrintError stays 0, so this case does
    // not look like a failure.
    if (which == kGraphChart && graph != nullptr) {
        mainwindow::printOrCancel([graph] { printGraphChart(*graph); },
                                  mainwindow::reportUnableToPrint);
    } else if (which == kMedicalChart) {
        mainwindow::printOrCancel([] { trackers::printMedicalChart(ui::host().printer()); },
                                  mainwindow::reportUnableToPrint);
    }
}

}  // namespace

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmDiary", []() -> ui::Form& { return ui::forms().get<frmDiary>(); });
    openers.add("frmJournal", []() -> ui::Form& { return ui::forms().get<frmJournal>(); });
    openers.add("frmGraphPic", []() -> ui::Form& { return ui::forms().get<frmGraphPic>(); });
    openers.add("frmViewJournal", []() -> ui::Form& { return ui::forms().get<frmViewJournal>(); });

    auto& routines = mainwindow::mainRoutines();
    routines.add(mainwindow::printRoutines::kPrintDiary, [] {
        if (auto* diary = ui::forms().find<frmDiary>()) {
            diary->subPrintDairy();
        }
    });
    routines.add(mainwindow::printRoutines::kPrintJournalEntry, [] {
        auto& printer = ui::host().printer();
        // The viewer prints when there is one; otherwise dropEntryReport gets the printer.
        if (auto* viewer = ui::forms().find<frmViewJournal>()) {
            viewer->subPrintJournal(printer);
        } else {
            dropEntryReport(printer);
        }
    });
    routines.add(mainwindow::printRoutines::kPrintGraph,
                 mainwindow::MainRoutines::Routine(subPrintGraph));

    shell::setProfileSwitchAction("frmGraphPic", [] {
        if (auto* graph = ui::forms().find<frmGraphPic>()) {
            graph->cmdGetData_Click();
        }
    });
    // A question, unlike the actions beside it, returns a bool: true at once when no progress
    // checker is found, otherwise whatever settleTypedText answers.
    shell::setProfileSwitchQuestion("frmJournal", [] {
        auto* checker = ui::forms().find<frmJournal>();
        return checker == nullptr || checker->settleTypedText();
    });
    shell::setProfileSwitchAction("frmDiary", [] {
        if (auto* diary = ui::forms().find<frmDiary>()) {
            diary->subInitialize();
        }
    });
}

}  // namespace tavora::progress
