/*
 * Turns an exception caught inside a procedure into a message box so that the procedure can go on;
 * runTrappedStep catches, currentError makes the numbered error and showTrappedError words it.
 */
#include "shell/trapped_error.h"

#include <utility>

#include "platform/ui/host.h"
#include "shell/bas_err_handler.h"

namespace tavora::shell {

namespace {
constexpr int kTrappedInvalidCall = 5;
}

basic::Error currentError() {
    try {
        // Throws the handled exception again to sort it by type; with none being handled, this
        // ends the program.
        throw;
    } catch (const basic::Error& error) {
        return error;
    } catch (const std::exception& error) {
        return basic::Error(kTrappedInvalidCall, error.what());
    }
}

void showTrappedError(const basic::Error& error, std::string_view place, std::string_view title) {
    std::string text = "Error # " + std::to_string(error.number()) + error.description();
    if (!place.empty()) {
        text += " in " + std::string(place);
    }
    ui::msgBox(std::move(text), ui::Buttons::OK, ui::Icon::None, "Error in " + std::string(title));
}

bool runTrappedStep(const std::function<void()>& step, std::string_view place,
                    std::string_view title) {
    try {
        step();
        // What is not a std::exception passes through to the caller.
        return true;
    } catch (const std::exception&) {
        showTrappedError(currentError(), place, title);
        return false;
    }
}

}  // namespace tavora::shell
