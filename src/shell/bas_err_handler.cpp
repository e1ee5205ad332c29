/*
 * Shows errors in message boxes and keeps a stack of procedure names that a reported error
 * displays. The two meet in f_ShowError: a report finishes by asking subProcStack for the trace
 * box, while a fatal error leaves by exception before it gets there.
 */
#include "shell/bas_err_handler.h"

#include "platform/ui/host.h"

namespace tavora::shell::basErrHandler {

namespace {

constexpr const char* kProgramFileName = "tavora";

}  // namespace

std::string stackDumpTitle() {
    return std::string("Stack Dump [") + kProgramFileName + "]";
}

int f_ShowError(int errNumber, std::string_view text, ErrorMode mode) {
    const std::string body = errorBoxText(errNumber, text);
    if (mode == ErrorMode::Fatal) {
        ui::msgBox(body, ui::Buttons::OK, ui::Icon::Critical,
                   std::string(ui::ProgramTitle) + " - Exiting Program");
        ui::msgBox("Exiting Program", ui::Buttons::OK, ui::Icon::None, ui::ProgramTitle);
        // Fatal mode does not return, so callers may treat what follows such a call as
        // unreachable.
        throw ProgramEnd(errNumber);
    }
    ui::msgBox(body, ui::Buttons::OK, ui::Icon::Critical,
               std::string(ui::ProgramTitle) + " - Error");
    subProcStack(StackMode::Show);
    return 3;
}

void subProcStack(StackMode mode, std::string_view name) {
    // Show is dropped here as well, so with the trace off a report consists of the error box
    // alone.
    if (!gTraceOn) {
        return;
    }
    switch (mode) {
        case StackMode::Push:
            if (!gProcStack.push(name)) {
                ui::msgBox(numberWithSignBlank(6) + " - Overflow", ui::Buttons::OK,
                           ui::Icon::Critical, "Unable to Process Stack Request");
            }
            break;
        case StackMode::Pop:
            gProcStack.pop();
            break;
        case StackMode::Show:
            ui::msgBox(gProcStack.dumpText(), ui::Buttons::OK, ui::Icon::Information,
                       stackDumpTitle());
            break;
    }
}

}  // namespace tavora::shell::basErrHandler
