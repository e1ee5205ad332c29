/*
 * Prints the current profile's exercise log as a table with an average at the end.
 * subPrintExercises fetches the rows first, so that an empty result ends in a message before the
 * printer is touched. SummaryPrinter then walks the recordset once, starting each page with the
 * frame and the heading block and adding up the calories on the way. The column table drives
 * headings and cells alike, which keeps them aligned.
 */
#include "trackers/exercise_summary.h"

#include <array>
#include <cstdint>
#include <string>

#include "mainwindow/print_failure.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"

namespace tavora::trackers {

namespace {

constexpr double kLeft = 1000;
constexpr double kTop = 1000;
constexpr double kPageEnd = 9900;
constexpr double kAverageGap = 200;
constexpr double kRowSize = 10;

struct SummaryColumn {
    double x;
    const char* heading;
    const char* field;
};
// Each field must be a column of UserExerLog, and the positions must rise with enough room for the
// cell before.
constexpr std::array<SummaryColumn, 9> kColumns{{
    {300, "Exercise", "ExerciseName"},
    {2250, "Date", "ExerDate"},
    {3050, "Duration", "Duration"},
    {4050, "Heart", "HeartRate"},
    {4850, "Warm", "W"},
    {5600, "Cool", "C"},
    {6150, "Dist/Wt", "Distance"},
    {6900, "Reps/Rst", "Repetitions"},
    {7500, "Calories", "Calories"},
}};

const char* orderColumn(ExerciseSortKey key) {
    switch (key) {
        case ExerciseSortKey::Exercise:
            return "ExerciseName";
        case ExerciseSortKey::Date:
            return "ExerDate";
        case ExerciseSortKey::Duration:
            return "Duration";
        case ExerciseSortKey::Calories:
            return "Calories";
    }
    return "ExerciseName";
}

db::Recordset summaryRows(const ExerciseSummaryChoice& choice) {
    std::string sql = "SELECT * FROM UserExerLog WHERE UserID = ?";
    db::Params params{static_cast<int>(shell::gUserID)};
    if (choice.range) {
        sql += " AND ExerDate BETWEEN ? AND ?";
        params.add(choice.start).add(choice.stop);
    }
    // A column name cannot be bound as a parameter, so it is joined into the text; it comes from
    // the fixed names in orderColumn. Duration sorts as text, which matches time order as long as
    // the rows hold two-digit "hh:nn:ss".
    sql +=
        std::string(" ORDER BY ") + orderColumn(choice.sortBy) + (choice.descending ? " DESC" : "");
    return shell::gProfilesDb.openRecordset(sql, db::RecordsetType::Snapshot, params);
}

std::string cellText(const db::Recordset& rs, const SummaryColumn& column) {
    const auto& value = rs[column.field];
    const std::string field = column.field;
    // These two columns are stored as numbers, so they must be handled before the general number
    // case, which would print " 1" instead of "Yes".
    if (field == "W" || field == "C") {
        return value.isNumber() && value.toInteger() != 0 ? "Yes" : "No";
    }
    if (field == "ExerDate") {
        return value.isNull() ? std::string() : basic::shortDate(value.toDate());
    }
    if (value.isNumber()) {
        const std::string number = basic::cStr(value.toDouble());
        // A blank takes the place of the sign: 375 prints as " 375" and -5 as "-5".
        return value.toDouble() < 0 ? number : ' ' + number;
    }
    return value.toTextOrEmpty();
}

class SummaryPrinter {
  public:
    // Keeps references to both arguments, so they must outlive this object.
    SummaryPrinter(const ExerciseSummaryChoice& choice, draw::Printer& printer)
        : choice_(choice), printer_(printer) {}

    void print(db::Recordset& rs) {
        printer_.setDocumentTitle("Exercise Summary");
        startPage();
        std::int64_t total = 0;
        std::int64_t rows = 0;
        for (; !rs.eof(); rs.moveNext()) {
            auto& page = printer_.page();
            // Set for every row, because the frame and headings of a new page may leave another
            // font behind.
            page.setFontSize(kRowSize);
            page.setFontBold(false);
            // Taken once per row and set again before each cell, so all nine cells stand on one
            // line.
            const double y = page.currentY();
            for (const auto& column : kColumns) {
                page.setCurrentX(column.x);
                page.setCurrentY(y);
                page.print(cellText(rs, column), draw::semicolon);
            }
            page.endLine();
            // A row without a calorie number adds 0 but still counts in rows, so 300 and an empty
            // value average 150.
            total += rs["Calories"].isNumber() ? rs["Calories"].toInteger() : 0;
            ++rows;
            // Tested after the row is finished, so a row is not split between pages.
            if (page.currentY() > kPageEnd) {
                printer_.newPage();
                startPage();
            }
        }
        auto& page = printer_.page();
        page.setCurrentY(page.currentY() + kAverageGap);
        page.setCurrentX(kLeft);
        // rows is at least 1 here because the caller turns an empty recordset away. A total of 373
        // over 2 rows is 186.5 and gives 186.
        const auto average = static_cast<std::int64_t>(
            basic::roundHalfEven(static_cast<double>(total) / static_cast<double>(rows)));
        page.print("Average Calorie Burnoff in Exercises Listed = " + std::to_string(average));
        printer_.endDoc();
    }

  private:
    void startPage() {
        shell::Module6::subPrinterBoilerplate(printer_.page(), "Exercises", shell::gUserName,
                                              basic::shortDate(basic::today()));
        subPrintExerHeader();
    }

    // The heading block in the frame's font.
    void subPrintExerHeader() {
        auto& page = printer_.page();
        page.setCurrentX(kLeft);
        page.setCurrentY(kTop);
        if (choice_.range) {
            page.print("Exercises from " + basic::shortDate(choice_.start) + " to " +
                       basic::shortDate(choice_.stop));
            page.endLine();
        }
        // Read after the optional range line, so the headings move down when that line is printed.
        const double y = page.currentY();
        for (const auto& column : kColumns) {
            page.setCurrentX(column.x);
            page.setCurrentY(y);
            page.print(column.heading, draw::semicolon);
        }
        page.endLine();
    }

    const ExerciseSummaryChoice& choice_;
    draw::Printer& printer_;
};

}  // namespace

void subPrintExercises(const ExerciseSummaryChoice& choice) {
    auto rs = summaryRows(choice);
    if (rs.eof()) {
        ui::msgBox("No Exercise Records");
        return;
    }
    // The printer is fetched inside the step, so a failure to get it arises where printing
    // failures do. The step refers to rs and choice of this call.
    mainwindow::printOrCancel([&] { SummaryPrinter(choice, ui::host().printer()).print(rs); },
                              mainwindow::reportUnableToPrint);
}

}  // namespace tavora::trackers
