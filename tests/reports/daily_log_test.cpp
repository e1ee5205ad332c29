/*
 * Records foods in the UserRecorder table, draws the daily log onto in-memory pages and checks the
 * text runs found there by position, font, colour and order. The readers of the test class start
 * from allTexts, which joins the pages in drawing order, and pick out headings, columns or labels
 * with their values. A test sets its rows, its range and the message it expects, if there is one,
 * before it calls drawLog. The options object collects captions, maxima and progress values, which
 * are compared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "intake_log_fixture.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/text.h"
#include "platform/ui/testing/scripted_host.h"
#include "report_fakes.h"
#include "reports/daily_log.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::reports {
namespace {

using testing::CanvasPages;
using testing::Food;
using testing::kAnn;
using testing::recordFood;
using testing::RecordingOptions;
using testing::texts;

// Colour alone tells a day heading from a meal heading, since both stand bold at x 400.
constexpr draw::Color kBlue = draw::rgb(0, 0, 255);
using testing::kGreen;

// Ann's intake log in March 2026, drawn on letter pages.
class DailyLogTest : public testing::IntakeLogTest {
  protected:
    static basic::Date day(int d) { return testing::march(d); }
    // Another userId puts a row in the table that Ann's log has to leave out.
    static void record(const Food& food, int userId = kAnn) { recordFood(food, userId); }

    void drawLog() { drawDailyLog(pages, options); }

    std::vector<draw::TextRun> allTexts() const {
        std::vector<draw::TextRun> runs;
        for (const auto& page : pages.pages) {
            const auto more = texts(page);
            runs.insert(runs.end(), more.begin(), more.end());
        }
        return runs;
    }

    // Texts at x 400 in bold: the day and meal headings in order.
    std::vector<std::string> headings() const {
        std::vector<std::string> found;
        for (const auto& run : allTexts()) {
            // Positions are compared exactly, so a heading moved by a fraction drops out of the
            // list.
            if (run.x == 400 && run.font.bold && run.font.size == 10 && run.y > 1100) {
                // A heading in neither colour is kept with a question mark, so a wrong colour
                // shows up in the failed comparison and not as a missing entry.
                found.push_back((run.color == kBlue    ? "day "
                                 : run.color == kGreen ? "meal "
                                                       : "? ") +
                                run.text);
            }
        }
        return found;
    }

    // The texts of a given colour at x (left edge) after the column titles.
    std::vector<std::string> column(double x) const {
        std::vector<std::string> found;
        for (const auto& run : allTexts()) {
            // Food names share x 400 with the headings; the bold test separates them.
            if (run.x == x && !run.font.bold && run.y > 1100 && run.font.size == 10) {
                found.push_back(run.text);
            }
        }
        return found;
    }

    // Gives each matching label with the run drawn right after it, joined by a bar, because a
    // total is a run of its own. A label that is the very last run has nothing after the bar.
    std::vector<std::string> startingWith(std::string_view prefix) const {
        std::vector<std::string> found;
        const auto runs = allTexts();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].text.starts_with(prefix)) {
                found.push_back(runs[i].text + "|" + (i + 1 < runs.size() ? runs[i + 1].text : ""));
            }
        }
        return found;
    }

    CanvasPages pages;
};

TEST_F(DailyLogTest, DaysMealsFoodsAndTotalsOfSeveralDays) {
    record({2, 1, "Breakfast", "Oatmeal", 8120, 1, "72", 250.9});
    record({2, 1, "Breakfast", "Coffee", 14209, 0.5, "Not Rated", 2});
    record({2, 2, "Lunch", "Apple", 9003, 123.46, nullptr, 99.9});
    record({3, 1, "Breakfast", "Toast", 18069, 2, "High", 80});
    record({3, 1, "Breakfast", "Jam", 19719, 1, "-2.5", 50});
    record({3, 2, "Lunch", "Soup", 6000, 1, "-4", 120});
    // The next two rows must not appear: this one lies a day past the range, the other is inside
    // it but belongs to user 8.
    record({4, 1, "Breakfast", "Out of range", 1, 1, "5", 10});
    record({2, 1, "Breakfast", "Somebody else's", 1, 1, "5", 10}, 8);

    drawLog();

    ASSERT_EQ(pages.frames.size(), 1u);
    EXPECT_EQ(pages.frames[0].title,
              "Daily Log (" + basic::shortDate(day(2)) + " To " + basic::shortDate(day(3)) + ")");
    EXPECT_EQ(pages.frames[0].userName, "Ann Smith");
    // The frame carries the overridden clock's 5 March, not a day of the range.
    EXPECT_EQ(pages.frames[0].dateText, basic::shortDate(day(5)));
    const std::string d2 = basic::shortDate(day(2));
    const std::string d3 = basic::shortDate(day(3));
    EXPECT_EQ(headings(), (std::vector<std::string>{"day " + d2, "meal Breakfast", "meal Lunch",
                                                    "day " + d3, "meal Breakfast", "meal Lunch"}));
    EXPECT_EQ(column(400),
              (std::vector<std::string>{"Oatmeal  [8120]", "Coffee  [14209]", "Apple  [9003]",
                                        "Toast  [18069]", "Jam  [19719]", "Soup  [6000]"}));
    // Servings show one decimal and no zero before the point: 0.5 becomes .5 and 123.46 becomes
    // 123.5.
    EXPECT_EQ(column(4250), (std::vector<std::string>{"1.0", ".5", "123.5", "2.0", "1.0", "1.0"}));
    EXPECT_EQ(column(4750),
              (std::vector<std::string>{"72", "Not Rated", "0", "High", "-2.5", "-4"}));
    // Calories lose their fraction food by food before they are added: 250.9, 2 and 99.9 give 250
    // + 2 + 99 = 351, where adding first would give 352.
    EXPECT_EQ(startingWith("Total calories for "),
              (std::vector<std::string>{"Total calories for " + d2 + "| 351 ",
                                        "Total calories for " + d3 + "| 250 "}));
    // Ratings that are words or missing count as 0, so the first day has 72 + 0 + 0. The second
    // has 0 - 2.5 - 4 = -6.5, expected as -7. A total that is not negative has a blank in the
    // place of the minus sign.
    EXPECT_EQ(startingWith("Personal Rating Total for "),
              (std::vector<std::string>{"Personal Rating Total for " + d2 + "| 72 ",
                                        "Personal Rating Total for " + d3 + "|-7 "}));
    // Widths are added to run.x below, so they are measured on a canvas scaled to the same 8500 by
    // 11000 units.
    draw::Canvas measure(12240, 15840, 2.4);
    measure.setScale(0, 0, 8500, 11000);
    int rightAligned = 0;
    for (const auto& run : allTexts()) {
        // The text 250 turns up twice, as the first food's calories and as the second day's total,
        // which makes four matches with 99 and 351.
        if (run.text == " 250 " || run.text == " 99 " || run.text == " 351 ") {
            measure.setFont(run.font);
            // The blanks at both ends are left out of the width, so the start of the run plus the
            // digits alone has to reach 8000.
            EXPECT_NEAR(run.x + measure.textWidth(run.text.substr(1, run.text.size() - 2)), 8000,
                        0.01)
                << run.text;
            ++rightAligned;
        }
    }
    EXPECT_EQ(rightAligned, 4) << "the food of 250.9, the 99.9 and both day totals";
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(options.captions, (std::vector<std::string>{"Printing Daily Log", "Print Status"}));
    // Six of the eight recorded rows are Ann's and in the range. The progress counts them one by
    // one and then goes back to 0.
    EXPECT_EQ(options.maxima, std::vector<int>{6});
    EXPECT_EQ(options.values, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
}

// The words of a text with one blank between them.
std::string squeezed(const std::string& text) {
    std::string out;
    // A blank is added only after a character that is not one, so blanks at the start vanish and
    // several at the end leave a single one.
    for (const char ch : text)
        if (ch != ' ' || (!out.empty() && out.back() != ' '))
            out += ch;
    return out;
}

// Serves names cut inside a word, where joining the lines puts in blanks that the name never had.
std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (const char ch : text)
        if (ch != ' ')
            out += ch;
    return out;
}

TEST_F(DailyLogTest, FoodNamesWrapAtBlanksWithinTheirColumn) {
    struct Case {
        const char* what;
        std::string name;
        int code;
        std::vector<std::string> lines;  // empty: as many as the column needs
        // False for names that have to be broken inside a word, which then must fill at least two
        // lines.
        bool wordsWhole = true;
    };
    const std::string word(60, 'w');
    const Case cases[] = {
        {"short name", "Oatmeal", 8120, {"Oatmeal  [8120]"}},
        {"name and code of 30 characters on one line",
         "Apples, raw, with skin",
         9003,
         {"Apples, raw, with skin  [9003]"}},
        {"long name: whole words on each line",
         "Milk, whole, 3.25% milkfat, with added vitamin D",
         1077,
         {}},
        {"a word wider than the column is broken at its edge", word, 1, {}, false},
        {"a name with no blank",
         "Cereals,ready-to-eat,multigrain,toasted,with-raisins",
         8001,
         {},
         false},
    };
    draw::Canvas measure(12240, 15840, 2.4);
    measure.setScale(0, 0, 8500, 11000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the foods of earlier cases would be drawn too and add to the lines.
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        record({2, 1, "Breakfast", c.name, c.code, 1, "1", 10});
        CanvasPages fresh;
        // allTexts reads every page held, so the pages of the case before have to go first.
        pages = fresh;
        drawLog();
        std::vector<std::string> lines;
        std::string words;
        for (const auto& run : allTexts()) {
            if (run.x != 400 || run.font.bold || run.y < 1100 || run.font.size != 10)
                continue;
            const std::string line = basic::trim(run.text);
            lines.push_back(line);
            words += (words.empty() ? "" : " ") + line;
            measure.setFont(run.font);
            EXPECT_LE(run.x + measure.textWidth(line), 2950) << line << ": clear of Serving Size";
        }
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        }
        EXPECT_GT(lines.size(), 0u);
        const std::string code = "[" + std::to_string(c.code) + "]";
        EXPECT_TRUE(lines.back().ends_with(code)) << "the code whole on the last line";
        if (c.wordsWhole) {
            // Name and code stand two blanks apart on one line but may also be parted by a wrap,
            // so both sides are brought to single blanks.
            EXPECT_EQ(squeezed(words), squeezed(c.name + " " + code)) << "no word is cut";
        } else {
            EXPECT_GE(lines.size(), 2u);
            EXPECT_EQ(withoutBlanks(words), withoutBlanks(c.name + code)) << "nothing lost";
        }
        // The other columns stand on the name's last line.
        double lastNameY = 0;
        // Starts unlike lastNameY, so the comparison fails when neither column was drawn.
        double servingsY = -1;
        for (const auto& run : allTexts()) {
            // Each line of the name overwrites the one before, which leaves the y of the last.
            if (run.x == 400 && !run.font.bold && run.y > 1100)
                lastNameY = run.y;
            if (run.x == 4250 && run.y > 1100)
                servingsY = run.y;
        }
        EXPECT_EQ(servingsY, lastNameY);
    }
}

TEST_F(DailyLogTest, EmptyRangeSaysSoAndDrawsNothing) {
    record({9, 1, "Breakfast", "Later", 1, 1, "1", 10});
    host.expectMessage("No Foods Recorded from \r\n" + basic::shortDate(day(2)) + " To " +
                       basic::shortDate(day(3)) + "\r\nText Report Cancelled");
    drawLog();
    EXPECT_TRUE(pages.page().displayList().empty());
    EXPECT_TRUE(pages.frames.empty());
    EXPECT_EQ(options.captions, std::vector<std::string>{"Print Status"});
    // The progress is set to 0 even though no row was counted.
    EXPECT_EQ(options.values, std::vector<int>{0});
}

TEST_F(DailyLogTest, LongLogGoesOnOnFramedPagesWithEveryRowDrawn) {
    options.stop = day(31);
    for (int d = 2; d <= 31; ++d)
        for (int meal = 1; meal <= 3; ++meal)
            for (int food = 0; food < 5; ++food)
                record({d, meal, "Meal", "Food " + std::to_string(d) + "-" + std::to_string(food),
                        100 + food, 1, "1", 10});
    drawLog();
    // Days 2 to 31 are 30 days, each with 3 meals of 5 foods: 450 rows.
    const int rows = 30 * 15;
    EXPECT_EQ(static_cast<int>(column(400).size()), rows);
    ASSERT_GT(pages.pages.size(), 2u);
    EXPECT_EQ(pages.frames.size(), pages.pages.size());
    for (const auto& page : pages.pages) {
        int titles = 0;
        for (const auto& run : texts(page)) {
            titles += run.text == "Cals" ? 1 : 0;
            if (run.font.size != 6) {
                EXPECT_LT(run.y, 10700) << run.text << " stays above the footer";
            }
        }
        EXPECT_EQ(titles, 1) << "column titles on every page";
    }
    EXPECT_EQ(options.maxima, std::vector<int>{rows});
    // Values count from 1, so entry 449 holds 450.
    EXPECT_EQ(options.values[rows - 1], rows);
    EXPECT_EQ(startingWith("Total calories for ").size(), 30u);
}

TEST_F(DailyLogTest, UnreadableLogIsReportedOnceAndEnds) {
    // With the table gone the query itself fails, which is another path than a range without rows.
    shell::gProfilesDb.execute("DROP TABLE UserRecorder");
    host.expectMessageStartingWith("Error ");
    drawLog();
    EXPECT_EQ(host.messages().size(), 1u);
    EXPECT_TRUE(host.messages()[0].box.text.ends_with(" in subPrintDailyLog "));
    EXPECT_EQ(options.captions, std::vector<std::string>{"Print Status"});
}

}  // namespace
}  // namespace tavora::reports
