/*
 * Ends a failed print job and shows the error behind it.
 */
#include "trackers/print_failure.h"

#include <string>

#include "platform/ui/host.h"
#include "shell/trapped_error.h"

namespace tavora::trackers {

void reportPrintFailure(draw::Printer& printer) {
    // Taken before killDoc, so the message describes the print failure.
    const auto error = shell::currentError();
    printer.killDoc();
    ui::msgBox(std::to_string(error.number()) + " - " + error.description(), ui::Buttons::OK,
               ui::Icon::Critical, "Unable to Print");
}

}  // namespace tavora::trackers
