/*
 * Checks the list of running procedures, kept by matching push and pop calls, and the text of the
 * error box. The dump numbers each entry by its depth and starts with the latest.
 */
#include "shell/proc_trace.h"

#include <gtest/gtest.h>

namespace tavora::shell::basErrHandler {
namespace {

TEST(ProcTrace, ListsInnermostFirstUpperCasedWithDeepestIndex) {
    ProcTrace trace;
    EXPECT_EQ(trace.dumpText(), "");
    trace.push("basAdd_Food.Load_Food");
    trace.push("RecLib.RSOpen");
    EXPECT_EQ(trace.dumpText(), "2 - RECLIB.RSOPEN\r\n1 - BASADD_FOOD.LOAD_FOOD\r\n");
    trace.pop();
    EXPECT_EQ(trace.dumpText(), "1 - BASADD_FOOD.LOAD_FOOD\r\n");
    trace.pop();
    // This is one pop more than there were pushes; on an empty trace it changes nothing, and the
    // depth stays 0 instead of going negative.
    trace.pop();
    EXPECT_EQ(trace.depth(), 0);
}

TEST(ProcTrace, RefusesToGrowPastItsDeepest) {
    ProcTrace trace;
    // The depth counts up to the largest 16-bit number, 32767, and no further.
    constexpr int kDeepest = 32767;
    for (int i = 0; i < kDeepest; ++i) {
        ASSERT_TRUE(trace.push("p")) << "push " << i + 1;
    }
    // A refused push returns false and leaves the depth as it was.
    EXPECT_FALSE(trace.push("one too many"));
    EXPECT_EQ(trace.depth(), kDeepest);
}

TEST(ErrorBoxText, WritesNumberWithBlankOrMinus) {
    // A number that is not negative, zero included, gets a blank where the minus sign would stand.
    EXPECT_EQ(errorBoxText(3078, "Syntax error."), "Err:\t 3078\r\nText:\tSyntax error.");
    EXPECT_EQ(errorBoxText(-5, "x"), "Err:\t-5\r\nText:\tx");
    EXPECT_EQ(errorBoxText(0, ""), "Err:\t 0\r\nText:\t");
}

}  // namespace
}  // namespace tavora::shell::basErrHandler
