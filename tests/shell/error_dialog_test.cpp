/*
 * Covers the ways in which errors reach the user: the error box with its procedure trace, the
 * fatal exit, the trapped step and the opening of recordsets. f_ShowError either returns to its
 * caller or, in fatal mode, throws a ProgramEnd that has to pass through every handler above it.
 * The trace is a shared stack that subProcStack fills only while gTraceOn is set. The scripted
 * host stands in for the user, so each expected box is queued before the call that shows it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <type_traits>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_err_handler.h"
#include "shell/bas_rec.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"
#include "support/startup_folders.h"

namespace tavora::shell {
namespace {

using basErrHandler::ErrorMode;
using basErrHandler::StackMode;

class ErrorDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        // Set after the reset so that it lasts; without it, pushes are ignored and no trace box
        // follows an error.
        basErrHandler::gTraceOn = true;
    }
    void TearDown() override { testsupport::resetProgramState(); }

    ui::testing::ScriptedHost host;
};

TEST_F(ErrorDialogTest, ReportShowsTheErrorThenTheTraceInnermostFirst) {
    // The outer procedure is pushed first and gets number 1. The dump runs from the highest number
    // down and shows the names in capitals.
    basErrHandler::subProcStack(StackMode::Push, "basAdd_Food.Load_Food");
    basErrHandler::subProcStack(StackMode::Push, "RecLib.RSOpen");
    host.expectMessage("Err:\t 3078\r\nText:\tNo such table");
    host.expectMessage("2 - RECLIB.RSOPEN\r\n1 - BASADD_FOOD.LOAD_FOOD\r\n");
    EXPECT_EQ(basErrHandler::f_ShowError(3078, "No such table", ErrorMode::Report), 3);
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].box.title, "Tavora - Error");
    EXPECT_EQ(host.messages()[0].box.icon, ui::Icon::Critical);
    EXPECT_EQ(host.messages()[1].box.title, "Stack Dump [tavora]");
    EXPECT_EQ(host.messages()[1].box.icon, ui::Icon::Information);
}

TEST_F(ErrorDialogTest, FatalShowsTwoBoxesAndEndsTheProgram) {
    // A fatal error shows its text and then the exit notice. No trace box appears even though
    // tracing is on, as nothing was pushed.
    host.expectMessage("Err:\t 9002\r\nText:\tNo popup days");
    host.expectMessage("Exiting Program");
    EXPECT_THROW(basErrHandler::f_ShowError(9002, "No popup days", ErrorMode::Fatal), ProgramEnd);
    EXPECT_EQ(host.messages().size(), 2u);
}

TEST_F(ErrorDialogTest, FatalErrorInAClickHandlerLeavesTheHandlerAsAProgramEnd) {
    ui::Form form("frmSample");
    auto& button = form.add<ui::CommandButton>("cmdGo");
    // Stays false only if the exception leaves the handler at the error; a fatal call that
    // returned would set it.
    bool handlerWentOn = false;
    button.onClick = [&] {
        basErrHandler::f_ShowError(3049, "Database damaged", ErrorMode::Fatal);
        handlerWentOn = true;
    };
    form.show();
    host.expectMessage("Err:\t 3049\r\nText:\tDatabase damaged");
    host.expectMessage("Exiting Program");
    try {
        host.click(button);
        ADD_FAILURE() << "the click returned";
    } catch (const ProgramEnd& end) {
        // The platform's dispatch knows only the base type, which carries a
        // failing exit status.
        static_assert(std::is_base_of_v<basic::ProgramEnd, ProgramEnd>);
        EXPECT_NE(end.exitCode, 0);
        // The click passes through code that knows just the base type, yet the shell's own type is
        // caught here with its error number intact.
        EXPECT_EQ(end.errorNumber, 3049);
    }
    EXPECT_FALSE(handlerWentOn);
    EXPECT_EQ(host.messages()[0].box.title, "Tavora - Exiting Program");
    form.unload();
}

TEST_F(ErrorDialogTest, TraceIsSilentWhileSwitchedOff) {
    basErrHandler::gTraceOn = false;
    basErrHandler::subProcStack(StackMode::Push, "Main");
    // With tracing off, the push above stores nothing and this request shows no box, not even an
    // empty one.
    basErrHandler::subProcStack(StackMode::Show);
    EXPECT_EQ(basErrHandler::gProcStack.depth(), 0);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(ErrorDialogTest, TrappedStepReportsNumberAndDescriptionWithoutABlankAndGoesOn) {
    struct Case {
        std::function<void()> step;
        const char* place;
        const char* title;
        const char* text;  // nullptr: the step runs through without a box
    };
    // The text is joined without a blank between number and description, so 3021 runs straight
    // into "No current record." The " in " part appears only when a place is given. An exception
    // that isn't a basic::Error is reported under number 5 with its what() text.
    const Case cases[] = {
        {[] { throw basic::Error(basic::err::NoCurrentRecord); }, "subLoadProfile2",
         "subLoadProfile2", "Error # 3021No current record. in subLoadProfile2"},
        {[] { throw basic::Error(basic::err::TypeMismatch); }, "", "subGetNames",
         "Error # 13Type mismatch"},
        {[] { throw std::runtime_error("disk full"); }, "cmdLoad event", "frmGetProfile",
         "Error # 5disk full in cmdLoad event"},
        {[] {}, "subLoadProfile2", "subLoadProfile2", nullptr},
    };
    for (const auto& c : cases) {
        if (c.text != nullptr) {
            host.expectMessage(c.text);
        }
        // The host's list of messages grows over all cases, so each case counts from its own
        // starting point.
        const std::size_t before = host.messages().size();
        // The result is true only for a step that ran through; an error is reported and turned
        // into false, not passed on.
        EXPECT_EQ(runTrappedStep(c.step, c.place, c.title), c.text == nullptr) << c.place;
        host.verify();
        ASSERT_EQ(host.messages().size(), before + (c.text != nullptr ? 1 : 0)) << c.place;
        if (c.text != nullptr) {
            EXPECT_EQ(host.messages().back().box.title, std::string("Error in ") + c.title);
        }
    }
}

TEST_F(ErrorDialogTest, RecordsetOpenReportsAFailingQueryAndGoesOn) {
    testsupport::StartupFolders data;
    db::Database profiles = db::Database::open(data.profilesPath());
    std::string engineText;
    int engineNumber = 0;
    // The query is first run directly to learn the engine's own number and text, from which the
    // expected box is built. The box adds a line with the database path, and its text must match
    // exactly.
    try {
        profiles.openRecordset("SELECT * FROM NoSuchTable");
    } catch (const basic::Error& error) {
        engineText = error.description();
        engineNumber = error.number();
    }
    host.expectMessage("Err:\t " + std::to_string(engineNumber) + "\r\nText:\t" + engineText +
                       "\r\nDatabase:\t" + data.profilesPath().string() + "\r\n");
    std::optional<db::Recordset> rs;
    // With an empty path the query runs on the database passed in. The failure comes back as the
    // engine's error number, and the call returns instead of ending the program, although the
    // box's title speaks of exiting.
    EXPECT_EQ(basRec::RSOpen("", "SELECT * FROM NoSuchTable", 2, profiles, rs), engineNumber);
    EXPECT_EQ(engineNumber, 3078);
    EXPECT_FALSE(rs.has_value());
    EXPECT_EQ(host.messages()[0].box.title, "Tavora - Exiting Program");
    EXPECT_EQ(basErrHandler::gProcStack.depth(), 0) << "the trace is popped on the way out";

    // A path of blanks counts as empty, so the open database is used again. A successful open
    // returns 0 and fills the recordset that the failure had left empty.
    EXPECT_EQ(basRec::RSOpen("  ", "Users", 1, profiles, rs), 0);
    EXPECT_TRUE(rs.has_value());
}

TEST_F(ErrorDialogTest, RecordsetOpenByPathSeesTheFoodTables) {
    testsupport::StartupFolders data;
    // The query below joins a table of the profiles file with one of the food file, so the food
    // path must be known before the open. "WHERE 0" keeps the join from matching rows, but both
    // table names still have to resolve.
    gFoodDbPath = data.foodPath();
    // Handed over without being opened; this time the path argument tells RSOpen which file to
    // use.
    db::Database profiles;
    std::optional<db::Recordset> rs;
    EXPECT_EQ(basRec::RSOpen(data.profilesPath().string(),
                             "SELECT count(*) FROM UserRecorder, NutDes WHERE 0", 4, profiles, rs),
              0);
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(rs.has_value());
}

}  // namespace
}  // namespace tavora::shell
