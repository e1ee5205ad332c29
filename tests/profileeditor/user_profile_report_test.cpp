/*
 * Prints stored profiles through the report and reads the result back from the page's display
 * list. A test stores rows, makes that profile current through the shell's global user id and
 * name, runs the print routine and then finds values by the height they share with a label. These
 * lookups depend on the report printing a label and its value on one line. The routine takes no
 * arguments, so the profile has to be current before it runs. One test puts in a printer that
 * throws, to see how the document ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "mainwindow/main_routines.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/draw/printer.h"
#include "profileeditor/user_profile_report.h"
#include "profiles/calorie_target.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"

namespace tavora::profileeditor::testing {
namespace {

using draw::TextRun;

// Keeps the text items of a page in the order they were printed and drops the rest. The runs are
// copied, so the result does not depend on the page staying alive.
std::vector<TextRun> runsOf(const draw::DisplayList& page) {
    std::vector<TextRun> runs;
    for (const auto& item : page) {
        if (const auto* run = std::get_if<TextRun>(&item)) {
            runs.push_back(*run);
        }
    }
    return runs;
}

// Every text printed on the row of the first run reading `label`, left to
// right, each followed by "|".
std::string rowOf(const std::vector<TextRun>& runs, const std::string& label) {
    const auto first = std::find_if(runs.begin(), runs.end(),
                                    [&label](const TextRun& run) { return run.text == label; });
    // A missing label comes back as readable text, so the failed comparison names the label that
    // was looked for.
    if (first == runs.end())
        return "(no " + label + ")";
    std::vector<TextRun> row;
    // Texts count as one row when their heights differ by less than 1, so small differences in y
    // do not split a row. The label itself is part of the result.
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(row),
                 [&first](const TextRun& run) { return std::abs(run.y - first->y) < 1; });
    // Runs with the same x stay in print order, which keeps the joined text the same from run to
    // run.
    std::stable_sort(row.begin(), row.end(),
                     [](const TextRun& a, const TextRun& b) { return a.x < b.x; });
    std::string text;
    for (const auto& run : row)
        text += run.text + "|";
    return text;
}

// The text printed right of a label on its row ("" when nothing is).
std::string rightOf(const std::vector<TextRun>& runs, const std::string& label,
                    int occurrence = 0) {
    for (const auto& run : runs) {
        // The counter goes down only at a run that reads the label, because the left side of the
        // || is tested first. With occurrence 1 the first match is skipped and the second is used.
        if (run.text != label || occurrence-- > 0) {
            continue;
        }
        // Looks for the smallest x that is still greater than the label's, so the order in which
        // the report prints its texts does not matter.
        const TextRun* next = nullptr;
        for (const auto& other : runs) {
            if (std::abs(other.y - run.y) < 1 && other.x > run.x &&
                (next == nullptr || other.x < next->x)) {
                next = &other;
            }
        }
        return next != nullptr ? next->text : std::string();
    }
    return "(no " + label + ")";
}

// Finds the text anywhere inside a run, while rowOf and rightOf need the whole run to equal the
// label.
bool printed(const std::vector<TextRun>& runs, const std::string& text) {
    return std::any_of(runs.begin(), runs.end(), [&](const TextRun& run) {
        return run.text.find(text) != std::string::npos;
    });
}

class UserProfileReportTest : public EditorFixture {
  protected:
    // Expects exactly one document of one page from the host, so a test can call it once. A test
    // that prints again has to read the last document itself.
    std::vector<TextRun> printCurrent() {
        EditProfile::subPrintUserProfile();
        EXPECT_EQ(host.printedDocuments().size(), 1u);
        if (host.printedDocuments().empty()) {
            return {};
        }
        EXPECT_EQ(host.printedDocuments()[0].title, "User Profile");
        EXPECT_EQ(host.printedDocuments()[0].pages.size(), 1u);
        return runsOf(host.printedDocuments()[0].pages.at(0));
    }
    // The name is fixed to the one StoredCase has by default; a test that stores another name must
    // set gUserName as well.
    void makeCurrent(std::int32_t id) {
        shell::gUserID = static_cast<std::int16_t>(id);
        shell::gUserName = "Ann Lee";
    }
};

TEST_F(UserProfileReportTest, PrintsTheNewestRowsAndTheTargetsInStoredOrder) {
    StoredCase stored;
    stored.prTarget = basic::Variant();
    const auto id = storeProfile(stored);
    // This row is inserted last but dated 2025, before the January 2026 rows of storeProfile. A
    // report that took the last row inserted would print 199 Lbs instead of 180.
    shell::gProfilesDb.execute(
        "INSERT INTO UserProfile (UserID, Weight, WeightRate, WeightGoal, ActivityLvl, Age, "
        "TargetHR, TargetBF, SustainCalories, TargetCal, ProfDate) "
        "VALUES (?, 199, -1, 180, 13, 41, 120, 20, 2600, 2000, '2025-06-01')",
        {id});
    // Older measurements with clearly different values, so that a mix of the two rows shows in the
    // BMI or abdomen checks.
    shell::gProfilesDb.execute(
        "INSERT INTO Measurements (MeasureDate, UserID, Chest, Abdomen, CurrentBMI, TargetBMI, "
        "BodyFat) VALUES ('2025-06-01', ?, 44, 44, 30, 30, 35)",
        {id});
    makeCurrent(id);
    // Set beforehand so that the check after printing can tell whether the report changed the
    // screen mode.
    shell::gScreenMode = "MP";
    const auto runs = printCurrent();
    EXPECT_TRUE(printed(runs, "Ann Lee"));
    EXPECT_EQ(rightOf(runs, "Age:"), " 40 ");
    EXPECT_EQ(rightOf(runs, "Gender:"), "Female");
    EXPECT_EQ(rightOf(runs, "Weight:"), "180 Lbs") << "the newest UserProfile row";
    EXPECT_EQ(rightOf(runs, "Weight Change:"), "-1.5 Lbs/Week");
    EXPECT_EQ(rightOf(runs, "Personal Ratings Target:"), "0") << "a Null target prints 0";
    EXPECT_EQ(rightOf(runs, "Target BMI"), " 22 ") << "the newest Measurements row";
    EXPECT_EQ(rightOf(runs, "BMI:"), "24.46");
    EXPECT_EQ(rightOf(runs, "Abdomen:"), "36 inches");
    EXPECT_TRUE(printed(runs, " Moderately Active")) << "level 15 named as on the screens";
    EXPECT_EQ(shell::gScreenMode, "MP") << "no intake screen was borrowed";

    // Caloric rows: grams by the nutrient, not by the row's place.
    const auto& fat =
        shell::gNutrBars[static_cast<std::size_t>(shell::StandardLib::FindNutrient(204))];
    const auto& protein =
        shell::gNutrBars[static_cast<std::size_t>(shell::StandardLib::FindNutrient(203))];
    // Bars are cut to a whole number before they become grams. Fat: 2100 x 0.30 = 630, / 18 = 35
    // bars, x 2 = 70. Protein: 420 / 18 = 23.33, cut to 23, x 4 = 92; cutting only after the
    // multiplication would give 93.
    const double fatBars = static_cast<int>(2100 * 0.30 / 18);
    const double proteinBars = static_cast<int>(2100 * 0.20 / 18);
    const auto fatRow = std::find_if(runs.begin(), runs.end(),
                                     [&](const TextRun& r) { return r.text == fat.NutrDesc; });
    ASSERT_NE(fatRow, runs.end());
    // Picks the gram figure by its column at x = 4250 on the nutrient's row. If the report moves
    // that column, this returns "(none)" and both gram checks fail.
    const auto gramsOf = [&](const TextRun& name) {
        for (const auto& run : runs) {
            if (std::abs(run.y - name.y) < 1 && std::abs(run.x - 4250) < 1) {
                return run.text;
            }
        }
        return std::string("(none)");
    };
    EXPECT_EQ(gramsOf(*fatRow), basic::printed(fatBars * 2));
    const auto proteinRow = std::find_if(
        runs.begin(), runs.end(), [&](const TextRun& r) { return r.text == protein.NutrDesc; });
    ASSERT_NE(proteinRow, runs.end());
    EXPECT_EQ(gramsOf(*proteinRow), basic::printed(proteinBars * 4));

    // Non-caloric rows: the fibre halves never, the fibre with its unit per 1000 cal.
    const auto& fiber =
        shell::gNutrBars[static_cast<std::size_t>(shell::StandardLib::FindNutrient(291))];
    EXPECT_TRUE(printed(runs, " " + fiber.NutrUOM));
    EXPECT_EQ(std::count_if(runs.begin(), runs.end(),
                            [](const TextRun& run) { return run.text == "/1000 cal"; }),
              1)
        << "only the fibre row";
    int fiberLines = 0;
    for (const auto& run : runs) {
        fiberLines += run.text == fiber.NutrDesc;
    }
    EXPECT_EQ(fiberLines, 1) << "rows 292 and 293 are skipped";
    EXPECT_EQ(shell::gPrintError, 0);
}

// A printer that refuses the page.
struct RefusingSink : draw::PageSink {
    // Throws while the report is still printing, so the error reaches the routine under test in
    // the middle of a document. The two counters then tell whether that document was ended or
    // killed.
    void pageFinished(const draw::Canvas&) override {
        throw basic::Error(basic::err::PrinterError);
    }
    void documentEnded(const std::string&) override { ++ended; }
    void documentKilled() override { ++killed; }
    int ended = 0;
    int killed = 0;
};

TEST_F(UserProfileReportTest, APrinterErrorSetsThePrintErrorAndKillsTheDocument) {
    makeCurrent(storeProfile());
    RefusingSink sink;
    draw::Printer refusing{sink};
    // Hands out the refusing printer in place of the scripted host's own. The printer is held by
    // reference, so sink and printer must be declared before the host and outlive it.
    struct Host : ui::testing::ScriptedHost {
        explicit Host(draw::Printer& p) : printer_(p) {}
        draw::Printer& printer() override { return printer_; }
        draw::Printer& printer_;
    };
    Host failing(refusing);
    // The expected message has to be registered before the report runs; verify() then checks that
    // it came.
    failing.expectMessage(" 482 - " + basic::Error(basic::err::PrinterError).description());
    EditProfile::subPrintUserProfile();
    failing.verify();
    EXPECT_EQ(shell::gPrintError, 2);
    EXPECT_EQ(sink.ended, 0);
    EXPECT_EQ(sink.killed, 1) << "the document is abandoned, not left pending";
}

TEST_F(UserProfileReportTest, EveryActivityLevelIsNamedAsOnTheScreens) {
    StoredCase stored;
    const auto id = storeProfile(stored);
    makeCurrent(id);
    // Each pass adds a printed document to the same host, so the last one is read here instead of
    // calling printCurrent, which accepts exactly one.
    for (const auto& level : profiles::kActivityLevels) {
        shell::gProfilesDb.execute("UPDATE UserProfile SET ActivityLvl = ? WHERE UserID = ?",
                                   {level.level, id});
        EditProfile::subPrintUserProfile();
        ASSERT_FALSE(host.printedDocuments().empty());
        const auto runs = runsOf(host.printedDocuments().back().pages.at(0));
        const std::string label = " " + std::string(level.caption);
        // The whole run is compared, leading space included, so a caption that is part of a longer
        // one cannot pass for it.
        EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const TextRun& run) {
            return run.text == label;
        })) << level.level;
    }
}

// Fields stored without a value print nothing where their value and what is
// worked out from it would stand; the report goes on.
TEST_F(UserProfileReportTest, FieldsWithoutAValuePrintNothing) {
    const auto id = storeProfile(StoredCase{});
    makeCurrent(id);
    shell::gProfilesDb.execute("UPDATE UserProfile SET ActivityLvl = NULL WHERE UserID = ?", {id});
    shell::gProfilesDb.execute(
        "UPDATE UserNutrLvl SET NutrLvl = NULL WHERE UserID = ? AND NutrCode = 204", {id});
    const auto runs = printCurrent();
    // The heart rate label follows directly: a Null level leaves no run at all, not even a blank
    // one.
    EXPECT_EQ(rowOf(runs, "Activity Level:"), "Activity Level:|Target Heart Rate:| 130 |");
    const auto& fat =
        shell::gNutrBars[static_cast<std::size_t>(shell::StandardLib::FindNutrient(204))];
    // 630 is 30 percent of the 2100 calorie target. Both figures stay, and no further text stands
    // on the row once NutrLvl is Null.
    EXPECT_EQ(rowOf(runs, fat.NutrDesc), fat.NutrDesc + "| 630 | 30 |");
}

TEST_F(UserProfileReportTest, TheMainWindowReachesTheReportByItsRoutineName) {
    // The routine is looked up by this string, so renaming the function without keeping the
    // registered name would break the lookup.
    EXPECT_TRUE(mainwindow::mainRoutines().has("EditProfile.subPrintUserProfile"));
}

}  // namespace
}  // namespace tavora::profileeditor::testing
