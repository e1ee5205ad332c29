/*
 * Runs a save callback and turns anything it throws into a message box and a false result, so
 * callers test a bool instead of catching.
 */
#include "progress/save_report.h"

#include <string>

#include "platform/ui/host.h"
#include "shell/trapped_error.h"

namespace tavora::progress {

bool savedOrReported(const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (...) {
        // Read inside the handler, while the exception is still being handled.
        const auto error = shell::currentError();
        ui::msgBox("The entry was not saved: error " + std::to_string(error.number()) + " - " +
                       error.description(),
                   ui::Buttons::OK, ui::Icon::Critical, "Unable to Save");
        return false;
    }
}

}  // namespace tavora::progress
