#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavora::shell::basErrHandler {

// The procedure trace: names of the traced procedures that are running,
// outermost first, stored upper-cased.  Kept in memory only.
class ProcTrace {
  public:
    // The depth is a 16-bit count: a trace of 32767 names cannot grow.
    static constexpr int kMaxDepth = 32767;

    // False (and nothing changes) when the trace is already at its deepest.
    bool push(std::string_view name);
    // Removes the top entry; nothing happens on an empty trace.
    void pop();
    int depth() const { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& names() const { return names_; }

    // The trace box text: the top entry first, each line "<index> - <NAME>"
    // ended by CR LF; empty for an empty trace.
    std::string dumpText() const;

  private:
    std::vector<std::string> names_;
};

// "Err:\t 3078\r\nText:\t<text>" with one blank before a non-negative
// number and a minus sign in its place before a negative one.
std::string errorBoxText(int number, std::string_view text);

// A number as the error boxes write it: one leading blank, or the minus sign.
std::string numberWithSignBlank(int number);

}  // namespace tavora::shell::basErrHandler
