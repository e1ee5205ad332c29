/*
 * Runs a print job so that a failure, whether thrown or flagged in shell::gPrintError, ends with
 * the printer's document killed and a false result.
 */
#include "mainwindow/print_failure.h"

#include <exception>

#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::mainwindow {

bool printOrCancel(const std::function<void()>& print, const PrintFailureReport& report) {
    shell::gPrintError = 0;
    try {
        print();
        if (shell::gPrintError == 0) {
            return true;
        }
        ui::host().printer().killDoc();  // the routine that failed has said so
        return false;
    } catch (const std::exception&) {
        // The error is read before killDoc does more printer work, and gPrintError is already 2
        // when the report runs.
        const basic::Error error = shell::currentError();
        ui::host().printer().killDoc();
        shell::gPrintError = 2;
        report(error);
        return false;
    }
}

void reportUnableToPrint(const basic::Error& error) {
    ui::msgBox(' ' + std::to_string(error.number()) + " - " + error.description(), ui::Buttons::OK,
               ui::Icon::Critical, "Unable to Print");
}

}  // namespace tavora::mainwindow
