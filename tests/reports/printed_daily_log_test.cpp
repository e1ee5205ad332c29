/*
 * Prints Ann's intake and water logs through Module6::subPrinterDailyLog and checks the documents
 * a scripted host keeps: which ones appear, their texts, colours, rules, page breaks, totals and
 * averages. Rows go into UserRecorder and WaterCoffee, the range into options and expected
 * messages into the host, all before the call. Afterwards runsOf and bodyOf turn a page into text
 * runs, which following and after search by label. Tests that print several times make a host for
 * each round, so that documents of one round do not mix with the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "intake_log_fixture.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/draw/display_list.h"
#include "platform/draw/draw_test_support.h"
#include "platform/ui/testing/scripted_host.h"
#include "report_fakes.h"
#include "reports/daily_log.h"
#include "reports/printed_daily_log.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::reports {
namespace {

using testing::Food;
using testing::kAnn;
using testing::march;
using testing::RecordingOptions;

// The colour expected on paper for ratings, the serving titles and the meal heading.
constexpr draw::Color kPrintedGreen = draw::rgb(0, 255, 0);

// Keeps the drawing order and passes over items that are not text, such as rules.
std::vector<draw::TextRun> runsOf(const draw::DisplayList& page) {
    std::vector<draw::TextRun> runs;
    for (const auto& item : page) {
        if (const auto* run = std::get_if<draw::TextRun>(&item)) {
            runs.push_back(*run);
        }
    }
    return runs;
}

// The texts of a page below the frame and above the footer.
std::vector<draw::TextRun> bodyOf(const draw::DisplayList& page) {
    std::vector<draw::TextRun> body;
    for (const auto& run : runsOf(page)) {
        if (run.y > 900 && run.y < 10700) {
            body.push_back(run);
        }
    }
    return body;
}

// The `count` texts that follow the first `label`.
std::vector<std::string> following(const std::vector<draw::TextRun>& runs, std::string_view label,
                                   std::size_t count) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].text == label) {
            // Stops at the end of the runs too, so a label near the end gives fewer than count
            // texts and the comparison fails without reading past them.
            for (std::size_t k = i + 1; k < runs.size() && found.size() < count; ++k) {
                found.push_back(runs[k].text);
            }
            // Only the first label counts, even when too few texts follow it.
            break;
        }
    }
    return found;
}

std::string after(const std::vector<draw::TextRun>& runs, std::string_view label) {
    const auto next = following(runs, label, 1);
    // A missing label gives a text that names it, such as (no Totals), so the failed comparison
    // tells what was not printed.
    return next.empty() ? "(no " + std::string(label) + ")" : next[0];
}

// Ann's intake and water on paper, for 2 to 3 March 2026 unless a case says
// otherwise.
class PrintedDailyLogTest : public testing::IntakeLogTest {
  protected:
    // Counts are Variants and not numbers so that a case can store an empty count or words.
    static void water(int day, const basic::Variant& glasses, const basic::Variant& cups,
                      int userId = kAnn) {
        shell::gProfilesDb.execute(
            "INSERT INTO WaterCoffee (UserID, ConDate, Glasses, Cups) VALUES (?, ?, ?, ?)",
            {userId, march(day), glasses, cups});
    }

    // Reads the fixture's host; tests with a host of their own collect the titles themselves.
    std::vector<std::string> titles() const {
        std::vector<std::string> found;
        for (const auto& document : host.printedDocuments()) {
            found.push_back(document.title);
        }
        return found;
    }

    // Follows the range held in options at the time of the call, so set the range before asking
    // for the title.
    std::string logTitle() const {
        return "Daily Log (" + basic::shortDate(options.start) + " To " +
               basic::shortDate(options.stop) + ")";
    }
};

TEST_F(PrintedDailyLogTest, DocumentsFollowWhatTheRangeHolds) {
    const std::string noFoods = "No Foods Recorded from \r\n" + basic::shortDate(march(2)) +
                                " To " + basic::shortDate(march(3)) + "\r\nText Report Cancelled";
    struct Case {
        const char* what;
        bool intake;
        bool waterRows;
        std::vector<std::string> documents;
        // Expected when the range holds no food of Ann's, whether or not there is water to print.
        bool message;
        std::vector<std::string> captions;
    };
    // The printing caption of a log appears only when that log has rows, while Print Status comes
    // in each case, after the foods and before the water.
    const std::vector<std::string> both{"Printing Daily Log", "Print Status",
                                        "Printing Water & Coffee/Tea Log"};
    const Case cases[] = {
        {"intake and water: two documents",
         true,
         true,
         {logTitle(), "Water & Coffee/Tea"},
         false,
         both},
        {"intake only: the log",
         true,
         false,
         {logTitle()},
         false,
         {"Printing Daily Log", "Print Status"}},
        {"water only: the message, then the water log",
         false,
         true,
         {"Water & Coffee/Tea"},
         true,
         {"Print Status", "Printing Water & Coffee/Tea Log"}},
        {"neither: only the message", false, false, {}, true, {"Print Status"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A host for each case starts with no printed documents and no expected messages.
        ui::testing::ScriptedHost run;
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        shell::gProfilesDb.execute("DELETE FROM WaterCoffee");
        // Rows of the day after the range and of another profile stay out.
        testing::recordFood({4, 1, "Breakfast", "Later", 1, 1, "1", 10}, kAnn);
        testing::recordFood({2, 1, "Breakfast", "Bob's", 1, 1, "1", 10}, 8);
        // Water gets the same two strangers as the foods, a day past the range and a row of user 8
        // inside it. Without them the cases with no documents would pass even if nothing were
        // filtered.
        water(4, 5, 5);
        water(2, 5, 5, 8);
        if (c.intake) {
            testing::recordFood({2, 1, "Breakfast", "Oatmeal", 8120, 1, "72", 150}, kAnn);
        }
        if (c.waterRows) {
            // Recorded on the last day, which checks that the end of the range is included.
            water(3, 6, 2);
        }
        // New options drop the captions of the case before, and the range with them, which is why
        // it is set again.
        options = RecordingOptions{};
        options.start = march(2);
        options.stop = march(3);
        if (c.message) {
            run.expectMessage(noFoods);
        }
        Module6::subPrinterDailyLog(options);
        run.verify();
        std::vector<std::string> printed;
        for (const auto& document : run.printedDocuments()) {
            printed.push_back(document.title);
            EXPECT_EQ(document.pages.size(), 1u) << document.title;
        }
        EXPECT_EQ(printed, c.documents);
        EXPECT_EQ(options.captions, c.captions);
        EXPECT_EQ(run.killedDocuments(), 0);
    }
}

TEST_F(PrintedDailyLogTest, RowsPrintInThePrintersColoursWithBlankUnreadableFields) {
    testing::recordFood({2, 1, "Breakfast", "Oatmeal", 8120, 1, "72", 250.9}, kAnn);
    testing::recordFood({2, 1, "Breakfast", "Coffee", 14209, 1, "Not Rated", 2}, kAnn);
    testing::recordFood({2, 1, "Breakfast", "Tea", 14355, 1, nullptr, 1}, kAnn);
    testing::recordFood({2, 1, "Breakfast", "Mystery", 1, 1, "Great", 10}, kAnn);
    // A row with its food name, serving size and calories missing.
    shell::gProfilesDb.execute(
        "INSERT INTO UserRecorder (UserID, ConDate, MealID, MealDesc, FoodCode, Servings) "
        "VALUES (?, ?, 2, 'Lunch', 5, 1)",
        {kAnn, march(2)});

    Module6::subPrinterDailyLog(options);

    EXPECT_TRUE(host.messages().empty());
    // Asserted, because the next step takes the first document.
    ASSERT_EQ(titles(), std::vector<std::string>{logTitle()});
    const auto body = bodyOf(host.printedDocuments()[0].pages.at(0));
    std::vector<std::string> ratings;
    std::vector<std::string> names;
    for (const auto& run : body) {
        if (run.x == 4750 && run.y > 1200) {
            ratings.push_back(run.text);
            EXPECT_EQ(run.color, kPrintedGreen);
        }
        if (run.x == 400 && !run.font.bold && run.y > 1200) {
            names.push_back(run.text);
        }
        if (run.text == "Serving Size" || run.text == "Srvgs" || run.text == "Lunch") {
            EXPECT_EQ(run.color, kPrintedGreen) << run.text;
        }
    }
    // A word is printed as it stands, and a missing rating as 0, both for a null given on purpose
    // and for a column never filled.
    EXPECT_EQ(ratings, (std::vector<std::string>{"72", "Not Rated", "0", "Great", "0"}));
    // A missing name prints as nothing, followed by the two blanks and the code.
    EXPECT_EQ(names, (std::vector<std::string>{"Oatmeal  [8120]", "Coffee  [14209]", "Tea  [14355]",
                                               "Mystery  [1]", "  [5]"}));
    const std::string day = basic::shortDate(march(2));
    EXPECT_EQ(after(body, "Total calories for " + day), " 263 ") << "250 + 2 + 1 + 10 + 0";
    // Only 72 is a number; Not Rated, Great and the two missing ratings add nothing.
    EXPECT_EQ(after(body, "Personal Rating Total for " + day), " 72 ");
}

TEST_F(PrintedDailyLogTest, DayTotalRulesAreBlackOnPaperAndTheTextColourOnScreen) {
    // One food on each of two days gives two day totals, so the rules are checked twice on the
    // page.
    testing::recordFood({2, 1, "Breakfast", "Oatmeal", 8120, 1, "72", 150}, kAnn);
    testing::recordFood({3, 1, "Breakfast", "Toast", 18069, 1, "50", 80}, kAnn);
    struct Case {
        const char* what;
        bool printed;
        draw::Color rules;
    };
    const Case cases[] = {{"printed", true, draw::colors::Black},
                          {"report screen", false, draw::rgb(255, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        draw::DisplayList page;
        if (c.printed) {
            Module6::subPrinterDailyLog(options);
            ASSERT_EQ(host.printedDocuments().size(), 1u);
            page = host.printedDocuments()[0].pages.at(0);
        } else {
            // The screen case calls drawDailyLog directly and reads its own pages, not the host's
            // documents.
            testing::CanvasPages screen;
            drawDailyLog(screen, options);
            page = screen.page().displayList();
        }
        std::vector<double> starts;
        for (const auto& line : draw::itemsOf<draw::Line>(page)) {
            starts.push_back(line.x1);
            EXPECT_EQ(line.pen.color, c.rules) << line.x1;
            EXPECT_EQ(line.pen.width, 2);
        }
        // The starts are in drawing order, 6250 before 2000 for each day. Any further line on the
        // page would lengthen the list and fail the test.
        EXPECT_EQ(starts, (std::vector<double>{6250, 2000, 6250, 2000})) << "two rules a day";
    }
}

TEST_F(PrintedDailyLogTest, PagesBreakOnlyPastY9500WithAnotherRowToCome) {
    // One meal of one day: every food line starts where the row above it
    // ended.  Between them the counts put the last row on either side of the
    // break line.
    for (int count = 50; count <= 110; count += 3) {
        SCOPED_TRACE(count);
        ui::testing::ScriptedHost run;
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        for (int food = 0; food < count; ++food)
            testing::recordFood(
                {2, 1, "Breakfast", "Food " + std::to_string(food), 100, 1, "1", 10}, kAnn);
        Module6::subPrinterDailyLog(options);
        ASSERT_EQ(run.printedDocuments().size(), 1u);
        const auto& pages = run.printedDocuments()[0].pages;
        int foods = 0;
        for (std::size_t n = 0; n < pages.size(); ++n) {
            SCOPED_TRACE(n + 1);
            const auto body = bodyOf(pages[n]);
            std::vector<draw::TextRun> lines;
            std::copy_if(body.begin(), body.end(), std::back_inserter(lines),
                         [](const auto& r) { return r.x == 400 && !r.font.bold && r.y > 1200; });
            // The day's totals alone are no reason for a new page, so each page has at least one
            // food.
            ASSERT_FALSE(lines.empty()) << "no page holds only the day's totals";
            foods += static_cast<int>(lines.size());
            EXPECT_EQ(std::count_if(body.begin(), body.end(),
                                    [](const auto& r) { return r.text == "Cals"; }),
                      1);
            for (std::size_t k = 0; k < lines.size(); ++k) {
                // The first page uses size 10 and later ones 11, so the height of a row is taken
                // from each page by itself below.
                EXPECT_EQ(lines[k].font.size, n == 0 ? 10 : 11);
                if (k > 0) {
                    // A row starts where the one above it ended, so a start past 9500 would mean
                    // that the break came too late. The first row of a page has none above it.
                    EXPECT_LE(lines[k].y, 9500) << "the row above ended past the break line";
                }
            }
            if (n + 1 < pages.size()) {
                // The start of the last row plus the distance between two rows is where it ended.
                // With rows 160 apart, a last row at 9400 ends at 9560 and the page may break; one
                // at 9300 ends at 9460, and another row still belongs on the page.
                EXPECT_GT(lines.back().y + (lines[1].y - lines[0].y), 9500)
                    << "the page breaks only past the break line";
            }
        }
        // Added up over the pages, this finds a row lost or printed twice at a break.
        EXPECT_EQ(foods, count);
    }
}

TEST_F(PrintedDailyLogTest, WaterTotalsAndAveragesOverEveryDayOfTheRange) {
    struct Case {
        const char* what;
        int start;
        int stop;
        std::vector<std::pair<basic::Variant, basic::Variant>> days;  // from the start
        std::string glasses;
        std::string cups;
        std::string glassesAverage;
        std::string cupsAverage;
    };
    // Averages divide by the days of the range, not by the days recorded: in the week, 14 glasses
    // over 7 days give 2.0 and 3 cups give 0.43, printed as 0.4. In the last case the empty count
    // and the words add 0 but their day still counts, so 4 and 2 over 2 days give 2.0 and 1.0.
    const Case cases[] = {
        {"one day", 2, 2, {{6, 3}}, " 6 ", " 3 ", "6.0", "3.0"},
        {"a week, two days recorded", 2, 8, {{7, 2}, {7, 1}}, " 14 ", " 3 ", "2.0", "0.4"},
        {"empty and unreadable counts add nothing",
         2,
         3,
         {{basic::Variant(), "a few"}, {4, 2}},
         " 4 ",
         " 2 ",
         "2.0",
         "1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::testing::ScriptedHost run;
        shell::gProfilesDb.execute("DELETE FROM WaterCoffee");
        for (std::size_t i = 0; i < c.days.size(); ++i) {
            // Entries go on consecutive days; the rest of the range stays without a row.
            water(c.start + static_cast<int>(i), c.days[i].first, c.days[i].second);
        }
        options.start = march(c.start);
        options.stop = march(c.stop);
        // This test records no food, so each case gets the message about foods as well as the
        // water log.
        run.expectMessageStartingWith("No Foods Recorded from ");
        Module6::subPrinterDailyLog(options);
        ASSERT_EQ(run.printedDocuments().size(), 1u);
        const auto& document = run.printedDocuments()[0];
        EXPECT_EQ(document.title, "Water & Coffee/Tea");
        // All runs are needed here, because bodyOf would leave out the frame, where the title and
        // the range stand.
        const auto runs = runsOf(document.pages.at(0));
        EXPECT_EQ(after(runs, "Water & Coffee/Tea"),
                  basic::shortDate(march(c.start)) + " To " + basic::shortDate(march(c.stop)))
            << "the range in the frame's date place";
        const auto body = bodyOf(document.pages.at(0));
        const auto titleRun = std::find_if(
            body.begin(), body.end(), [](const auto& r) { return r.text == "Water(Glasses)"; });
        // Has to end the test when the title is missing, since the next check reads through the
        // iterator.
        ASSERT_NE(titleRun, body.end());
        EXPECT_TRUE(titleRun->font.underline);
        // Glasses come first and cups second, each as a run of its own after the label.
        EXPECT_EQ(following(body, "Totals", 2), (std::vector<std::string>{c.glasses, c.cups}));
        EXPECT_EQ(following(body, "Average Daily", 2),
                  (std::vector<std::string>{c.glassesAverage, c.cupsAverage}));
        // The last maximum is the water log's and counts its rows, so the week gives 2 and not 7.
        EXPECT_EQ(options.maxima.back(), static_cast<int>(c.days.size()));
    }
}

}  // namespace
}  // namespace tavora::reports
