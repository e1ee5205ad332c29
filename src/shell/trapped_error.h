#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/basic/error.h"

namespace tavora::shell {

// The number and description of the exception being handled: a numbered
// error as it is, anything else as error 5 with its text.  Call only inside
// a catch block.
basic::Error currentError();

// "Error # <number><description> in <place>" (number and description joined
// without a blank, "Error # 3021No current record. in ...") in a box titled
// "Error in <title>": the report of a procedure that traps its own errors and
// goes on.  An empty place leaves out the " in <place>" ending.
void showTrappedError(const basic::Error& error, std::string_view place, std::string_view title);

// Runs one step of a procedure that goes on after a failing step: a failure
// is reported by showTrappedError and swallowed.  True when the step ran
// through.
bool runTrappedStep(const std::function<void()>& step, std::string_view place,
                    std::string_view title);

}  // namespace tavora::shell
