#pragma once

#include <string>
#include <string_view>

#include "platform/basic/error.h"
#include "shell/proc_trace.h"

namespace tavora::shell {

// Thrown once the fatal error dialog has been answered: the program ends with
// a non-zero status.  Start-up and the platform's event dispatch (through
// the base type) catch it and end the program; nothing else may swallow it.
struct ProgramEnd : basic::ProgramEnd {
    explicit ProgramEnd(int number) : basic::ProgramEnd{1}, errorNumber(number) {}
    int errorNumber = 0;
};

}  // namespace tavora::shell

namespace tavora::shell::basErrHandler {

// The trace is active once start-up has switched it on; it stays on.
inline bool gTraceOn = false;
inline ProcTrace gProcStack;

enum class ErrorMode { Fatal = 0, Report = 3 };
enum class StackMode { Push = 0, Pop = 1, Show = 2 };

// Fatal: the error box titled "Tavora - Exiting Program", then "Exiting
// Program", then throws ProgramEnd.  Report: the error box titled "Tavora -
// Error", then the trace box; returns 3.  The boxes show the number and the
// text they are given and nothing else; nothing is written anywhere.
int f_ShowError(int errNumber, std::string_view text, ErrorMode mode);

// Push (upper-cased), pop, or show the trace box; nothing while the trace
// is off.
void subProcStack(StackMode mode, std::string_view name = {});

// Pushes a name for the life of a scope: pops it on every way out.
class TracedScope {
  public:
    explicit TracedScope(std::string_view name) { subProcStack(StackMode::Push, name); }
    ~TracedScope() { subProcStack(StackMode::Pop); }
    TracedScope(const TracedScope&) = delete;
    TracedScope& operator=(const TracedScope&) = delete;
};

// The box title of the trace: "Stack Dump [tavora]".
std::string stackDumpTitle();

}  // namespace tavora::shell::basErrHandler
