/*
 * Registers the report windows under their names and adds a list printing routine to the main
 * window's table, so callers need not know the report classes.
 */
#include "reports/screens.h"

#include "mainwindow/main_routines.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "reports/bar_list.h"
#include "reports/frm_print_to_screen.h"
#include "reports/rec_report.h"
#include "shell/screen_openers.h"

namespace tavora::reports {

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmPrintToScreen",
                []() -> ui::Form& { return ui::forms().get<frmPrintToScreen>(); });
    openers.add("RecReport", []() -> ui::Form& { return ui::forms().get<RecReport>(); });
    // The printer is fetched when a job runs, not at registration. Margins are passed as whole
    // numbers; a fraction would be cut off, not rounded.
    mainwindow::mainRoutines().addBarListPrinter([](mainwindow::BarListJob& job) {
        basPrintBars::Print_Initialize(ui::host().printer(), static_cast<int>(job.topMargin),
                                       static_cast<int>(job.bottomMargin),
                                       static_cast<int>(job.leftMargin),
                                       static_cast<int>(job.rightMargin), job.foods);
    });
}

}  // namespace tavora::reports
