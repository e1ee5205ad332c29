/*
 * Draws a profile's food log by day and meal, for the screen and the printer alike. Control runs
 * from drawDailyLog through the writer's log step to a loop over the sorted rows, where each row
 * may print headings, prints its food line and adds to the day's totals. The canvas pen is the
 * state these steps share: each starts from the y the one before it left, so their order matters.
 * The style settles colours, how titles are drawn and whether a failure stops the log or is told
 * and passed over.
 */
#include "reports/daily_log.h"

#include <exception>
#include <string>
#include <type_traits>

#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/basic/text.h"
#include "platform/db/recordset.h"
#include "platform/draw/canvas.h"
#include "platform/ui/host.h"
#include "reports/printed_daily_log.h"
#include "shell/cprint.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::reports {

namespace {

constexpr draw::Color kLogBlue = draw::rgb(0, 0, 255);
constexpr draw::Color kLogRed = draw::rgb(255, 0, 0);
constexpr draw::Color kDarkOrange = draw::rgb(192, 64, 0);
constexpr draw::Color kLightMagenta = draw::rgb(255, 128, 255);

// Positions are in the units of the 8500 by 11000 scale that log sets on the page.
constexpr double kTitleTop = 1000;
constexpr double kPageWidth = 8500;
constexpr double kNameX = 400;
constexpr double kServingSizeX = 3000;
constexpr double kServingsX = 4250;
// Right margins are counted inward from the page's right edge. The name column gets 8500 - 3000 +
// 50 = 5550, so its text ends at 2950, 50 units before the serving size.
constexpr double kColumnGap = 50;
constexpr double kPageBreakBelow = 9500;
constexpr double kCaloriesRight = 8000;
constexpr double kRatingRight = 4800;

// One numeric column of a food line: the UserRecorder field it reads and the x where it starts. A
// colour that depends on the style is held as a member pointer, because the table is fixed at
// compile time and the style is known only when drawing.
struct GramColumn {
    const char* field;
    double x;
    draw::Color color;
    // The surface's colour instead, when set.
    draw::Color DailyLogStyle::*styled = nullptr;
};
constexpr GramColumn kGramColumns[] = {{"FatGrams", 5750, kDarkOrange},
                                       {"CarbGrams", 6250, {}, &DailyLogStyle::green},
                                       {"ProteinGrams", 6750, kLogBlue},
                                       {"AlcoholGrams", 7250, kLightMagenta}};

// A number of a row, printed with its sign place and a line end; an empty
// field prints an empty line.
void printValue(draw::Canvas& page, const basic::Variant& value) {
    if (value.isNull()) {
        page.print("");
    } else {
        page.print(value.toDouble());
    }
}

// A number right-aligned at x (its sign place before x, its trailing blank
// after), with a line end.
void printRight(draw::Canvas& page, double value, double x) {
    page.setCurrentX(x - page.textWidth(basic::cStr(value)));
    page.print(value);
}

class DailyLogWriter {
  public:
    DailyLogWriter(ReportPages& pages, ReportOptions& options, const DailyLogStyle& style)
        : pages_(pages), options_(options), style_(style) {}

    bool draw() {
        const bool drawn = log();
        if (!style_.printed) {
            options_.setProgressCaption("Print Status");
            options_.setGaugeValue(0);
        }
        return drawn;
    }

  private:
    // Returns false when the query failed or found nothing. Once rows are found it returns true,
    // even if a drawing step failed and was told on the screen.
    bool log() {
        const basic::Date start = options_.startDate();
        const basic::Date stop = options_.stopDate();
        // The upper bound is exclusive and one day past the stop: a stop of 5 March asks for dates
        // below 6 March, so every time of day on the 5th is in range. The headings and totals rely
        // on the ORDER BY, since they only compare neighbouring rows.
        db::Recordset rows = tolerated([&] {
            return shell::gProfilesDb.openRecordset(
                "SELECT * FROM UserRecorder WHERE UserID = ? AND ConDate >= ? AND ConDate < ? "
                "ORDER BY ConDate, MealID",
                db::RecordsetType::Snapshot,
                {static_cast<int>(shell::gUserID), start, stop.addDays(1)});
        });
        // On the screen a failed query has already been told and yields a recordset that is not
        // open, so it must not go on to the "No Foods" message.
        if (!rows.isOpen()) {
            return false;
        }
        if (rows.eof()) {
            ui::msgBox("No Foods Recorded from \r\n" + basic::shortDate(start) + " To " +
                           basic::shortDate(stop) + "\r\nText Report Cancelled",
                       ui::Buttons::OK, ui::Icon::Information, "Print Text Report");
            return false;
        }
        frame_ = {"Daily Log (" + basic::trim(basic::shortDate(start)) + " To " +
                      basic::trim(basic::shortDate(stop)) + ")",
                  shell::gUserName, basic::shortDate(basic::today())};
        // This outer step catches what the step around each row does not, such as a failing
        // moveNext. On the screen such a failure ends the drawing, while a failure inside a row
        // costs only the rest of that row.
        tolerated([&] {
            page().setScale(0, 0, 8500, 11000);
            page().setForeColor(draw::colors::Black);
            ui::host().doEvents();
            pages_.beginFramedPage(frame_);
            options_.setProgressCaption("Printing Daily Log");
            options_.setGaugeMax(rows.recordCount());
            titles(10);
            rowLoop(rows);
        });
        return true;
    }

    // Ask for the canvas again after beginFramedPage, which may have begun another page; a
    // reference kept from before would draw on the old one.
    draw::Canvas& page() { return pages_.page(); }

    // Runs a step.  On the screen a failing step is told and the log goes
    // on (a value-initialised result); printed, the failure ends the log and
    // is the caller's to tell.
    template <typename Step>
    auto tolerated(Step step) -> decltype(step()) {
        if (style_.printed) {
            return step();
        }
        try {
            return step();
        } catch (const std::exception&) {
            ui::msgBox("Error " + std::to_string(shell::currentError().number()) + " " +
                           shell::currentError().description() + " in subPrintDailyLog ",
                       ui::Buttons::OK, ui::Icon::None, ui::ProgramTitle);
            // A void step has nothing to return; any other step must have a result type that can
            // be value-initialised.
            if constexpr (!std::is_void_v<decltype(step())>) {
                return decltype(step()){};
            }
        }
    }

    // The column titles at y 1000; the rows below them print at `size`.
    void titles(double size) {
        auto& p = page();
        p.setFontName("Arial");
        p.setFontSize(10);
        p.setFontBold(false);
        p.setCurrentY(kTitleTop);
        if (style_.printed) {
            Module6::subPrinterDoHeader();
        } else {
            Module6::subDoHeader(p);
        }
        // The row size is set after the titles because subDoHeader ends with size 10.
        p.setFontSize(size);
    }

    // Needs at least one row, which log has checked. For rows dated 1 May, 1 May and 2 May, totals
    // are printed after the second row, when the next date differs, and again after the loop for
    // the last day.
    void rowLoop(db::Recordset& rows) {
        int rowNumber = 1;
        bool firstRow = true;
        while (!rows.eof()) {
            options_.setGaugeValue(rowNumber++);
            ui::host().doEvents();
            const basic::Date day = rows.field("ConDate").toDate();
            // Heading, food line and totals form one step, so on the screen a row whose food line
            // fails is not added to the day's totals.
            tolerated([&] {
                headings(rows, day, firstRow);
                foodLine(rows);
                addToTotals(rows);
            });
            firstRow = false;
            // Set outside the step, so the totals name the right day even if the row's headings
            // failed.
            totalsDay_ = day;
            rows.moveNext();
            // Leaves before the next row's date is read, and keeps a page from being begun with no
            // row to put on it.
            if (rows.eof()) {
                break;
            }
            if (rows.field("ConDate").toDate() != currentDay_) {
                dayTotals();
                page().print("");
            }
            // Tested after any day totals, so these stay on the page of their last row. A day or
            // meal that carries on over the break gets no new heading, as the remembered day and
            // meal are kept.
            if (page().currentY() > kPageBreakBelow) {
                pages_.beginFramedPage(frame_);
                titles(style_.sizeAfterBreak);
            }
        }
        dayTotals();
        page().print("");
    }

    void heading(std::string_view text, draw::Color color, double drop) {
        auto& p = page();
        p.setForeColor(color);
        p.setCurrentX(400);
        p.setCurrentY(p.currentY() + drop);
        p.print(text);
    }

    void headings(const db::Recordset& rows, basic::Date day, bool firstRow) {
        auto& p = page();
        p.setForeColor(draw::colors::Black);
        const auto mealId = rows.field("MealID").toInteger();
        const std::string meal = rows.field("MealDesc").toTextOrEmpty();
        // A new day prints its meal heading even if the meal number is the same as the previous
        // row's; meal numbers are compared only within one day. firstRow is needed because
        // currentDay_ holds no row's date yet.
        if (firstRow || day != currentDay_) {
            p.setFontBold(true);
            heading(basic::shortDate(day), kLogBlue, 100);
            currentDay_ = day;
            heading(meal, style_.green, 10);
        } else if (mealId != previousMeal_) {
            p.setFontBold(true);
            heading(meal, style_.green, 10);
        } else {
            return;
        }
        previousMeal_ = mealId;
        p.setForeColor(draw::colors::Black);
        p.setFontBold(false);
    }

    void foodLine(const db::Recordset& rows) {
        auto& p = page();
        const std::string notes = rows.field("Notes").toTextOrEmpty();
        const std::string name =
            basic::trim(notes) + "  [" + rows.field("FoodCode").toTextOrEmpty() + "]";
        // The name wraps at blanks within its own column, so its words and
        // the bracketed code stay whole; a word wider than the column is
        // broken at its edge.
        shell::CPrint wrap(p);
        wrap.setBreakLongWords(true);
        wrap.setLMargin(kNameX);
        wrap.setRMargin(kPageWidth - kServingSizeX + kColumnGap);
        wrap.Output(name);
        p.setForeColor(style_.green);
        p.setCurrentX(kServingSizeX);
        // Output leaves the pen below its last line, so going back one line height puts the
        // serving size beside the last line of a wrapped name. The same step below puts the
        // servings beside the last line of the serving size.
        p.setCurrentY(p.currentY() - p.textHeight());
        // The serving size wraps within its own column, clear of the servings.
        wrap.setLMargin(kServingSizeX);
        wrap.setRMargin(kPageWidth - kServingsX + kColumnGap);
        wrap.Output(basic::trim(rows.field("Serving Size").toTextOrEmpty()));
        p.setCurrentY(p.currentY() - p.textHeight());
        p.setCurrentX(kServingsX);
        p.print(basic::format(rows.field("Servings"), "####.0"), draw::semicolon);
        p.setCurrentX(4750);
        // Kept before the rating's line end moves the pen; the gram columns and calories each
        // return to this y. After the calories the pen is one line below it, where the next row
        // starts.
        const double rowY = p.currentY();
        const std::string rating = rows.field("GlycemicRating").toTextOrEmpty();
        p.print(rating.empty() ? std::string("0") : rating);
        for (const auto& column : kGramColumns) {
            p.setForeColor(column.styled != nullptr ? style_.*column.styled : column.color);
            p.moveTo(column.x, rowY);
            printValue(p, rows.field(column.field));
        }
        p.setForeColor(kLogRed);
        p.setCurrentY(rowY);
        printRight(p, calories(rows), kCaloriesRight);
    }

    // The same whole number is shown and summed, so the day's total matches the printed figures:
    // 99.9 shows as 99 and adds 99. An empty field counts as 0.
    static double calories(const db::Recordset& rows) {
        const auto& value = rows.field("Calories");
        return value.isNull() ? 0 : basic::intFloor(value.toDouble());
    }

    // Ratings count only when they read as numbers: the intake log also
    // stores words ("High", "Acceptable", "Not Rated").
    void addToTotals(const db::Recordset& rows) {
        dayCalories_ += calories(rows);
        if (const auto rating = basic::toNumber(rows.field("GlycemicRating").toTextOrEmpty())) {
            dayRating_ += basic::intFloor(*rating);
        }
    }

    // Sets no text colour of its own: on the screen the totals take the red that foodLine leaves.
    // Both sums go back to 0 here, so it must run exactly once per day.
    void dayTotals() {
        auto& p = page();
        const std::string day = basic::shortDate(totalsDay_);
        p.setCurrentY(p.currentY() + 20);
        p.line(6250, p.currentY(), kCaloriesRight, p.currentY(), style_.totalsRules);
        p.setCurrentY(p.currentY() + 10);
        p.setCurrentX(5500);
        p.print("Total calories for " + day, draw::semicolon);
        printRight(p, dayCalories_, kCaloriesRight);
        p.setCurrentY(p.currentY() + 20);
        p.line(2000, p.currentY(), 4750, p.currentY(), style_.totalsRules);
        p.setCurrentY(p.currentY() + 10);
        p.setCurrentX(2000);
        p.print("Personal Rating Total for " + day, draw::semicolon);
        printRight(p, dayRating_, kRatingRight);
        p.setForeColor(draw::colors::Black);
        dayCalories_ = 0;
        dayRating_ = 0;
    }

    // The pages, options and style are only referred to and must outlive the writer.
    ReportPages& pages_;
    ReportOptions& options_;
    const DailyLogStyle& style_;
    PageFrameText frame_;
    basic::Date currentDay_;
    basic::Date totalsDay_;
    std::int64_t previousMeal_ = -1;
    double dayCalories_ = 0;
    double dayRating_ = 0;
};

}  // namespace

bool drawDailyLog(ReportPages& pages, ReportOptions& options, const DailyLogStyle& style) {
    return DailyLogWriter(pages, options, style).draw();
}

// Sets size and boldness but not the font's name, which titles sets beforehand.
void columnTitles(draw::Canvas& page, const DailyLogStyle& style) {
    page.setFontSize(10);
    page.setFontBold(true);
    page.setCurrentX(400);
    // Taken once, because titles with a line end drop the pen and each later title must come back
    // to this y.
    const double y = page.currentY();
    page.setForeColor(kLogBlue);
    page.print("Date/", draw::semicolon);
    page.setForeColor(style.green);
    page.print("Meal/", draw::semicolon);
    page.setForeColor(draw::colors::Black);
    page.print("Food Name", draw::semicolon);
    struct Title {
        const char* text;
        double x;
        draw::Color color;
        bool lineEnd;
        // The surface's colour instead, when set.
        draw::Color DailyLogStyle::*styled = nullptr;
    };
    // The x values repeat the positions used by foodLine and kGramColumns, so a column moved there
    // must be moved here too. "Cals" starts at 7700 because its figures are right-aligned at 8000.
    static constexpr Title kTitles[] = {
        {"Serving Size", 3000, {}, false, &DailyLogStyle::quantityTitles},
        {"Srvgs", 4250, {}, false, &DailyLogStyle::quantityTitles},
        {"GI Rating", 4750, draw::colors::Black, false},
        {"Fat", 5750, kDarkOrange, false},
        {"Carb", 6250, {}, true, &DailyLogStyle::green},
        {"Prot", 6750, kLogBlue, true},
        {"Alc", 7250, kLightMagenta, true},
        {"Cals", 7700, kLogRed, true},
    };
    for (const auto& title : kTitles) {
        page.setForeColor(title.styled != nullptr ? style.*title.styled : title.color);
        page.moveTo(title.x, y);
        if (title.lineEnd) {
            page.print(title.text);
        } else {
            page.print(title.text, draw::semicolon);
        }
    }
    page.setForeColor(draw::colors::Black);
    page.setFontSize(10);
    page.setFontBold(false);
    page.print("");
}

}  // namespace tavora::reports

namespace tavora::reports::Module6 {

// Uses kScreenLog's colours whatever style drawDailyLog was given.
void subDoHeader(draw::Canvas& page) {
    columnTitles(page, kScreenLog);
}

}  // namespace tavora::reports::Module6
