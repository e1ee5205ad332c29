/*
 * Keeps a stack of procedure names and builds the display texts for the trace and for an error.
 */
#include "shell/proc_trace.h"

#include <algorithm>
#include <cctype>

namespace tavora::shell::basErrHandler {

// After false the caller must not pop, or an outer procedure's entry would go.
bool ProcTrace::push(std::string_view name) {
    if (depth() >= kMaxDepth) {
        return false;
    }
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    names_.push_back(std::move(upper));
    return true;
}

void ProcTrace::pop() {
    if (!names_.empty()) {
        names_.pop_back();
    }
}

std::string ProcTrace::dumpText() const {
    std::string text;
    // Numbers count from the outermost: pushing a, then b gives "2 - B", then "1 - A".
    for (int index = depth(); index >= 1; --index) {
        text +=
            std::to_string(index) + " - " + names_[static_cast<std::size_t>(index - 1)] + "\r\n";
    }
    return text;
}

std::string numberWithSignBlank(int number) {
    return number < 0 ? std::to_string(number) : ' ' + std::to_string(number);
}

std::string errorBoxText(int number, std::string_view text) {
    return "Err:\t" + numberWithSignBlank(number) + "\r\nText:\t" + std::string(text);
}

}  // namespace tavora::shell::basErrHandler
