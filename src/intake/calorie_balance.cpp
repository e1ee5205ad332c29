/*
 * Computes the calorie balance and the food rating figures for the current user from the profiles
 * database and returns them as text without a sign. The calorie balance also colours and captions
 * the labels it is given, since the sign shows only there.
 */
#include "intake/calorie_balance.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/basic/clock.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/draw/color.h"
#include "platform/ui/label.h"
#include "shell/shared_state.h"

namespace tavora::intake {

namespace {

constexpr draw::Color kCreditGreen = draw::rgb(0, 192, 0);
constexpr draw::Color kDebitRed = draw::rgb(255, 0, 0);
constexpr int kWindowDays = 8;

// A missing target or text that is not a number counts as 0, in which case the whole recorded sum
// becomes the balance.
double targetCalories() {
    const auto target = shell::gTargetCal();
    if (target.isNull())
        return 0;
    if (target.isNumber())
        return target.toDouble();
    return basic::toNumber(target.toTextOrEmpty()).value_or(0);
}

}  // namespace

// The window runs from today - 7 to today, both included, which makes eight days. With a target of
// 2000 and 15000 recorded, the balance is 15000 - 16000 = -1000: green, "Credit:" and the text
// "1000".
std::string f_Calorie_Bank(ui::Label& valueLabel, ui::Label& captionLabel) {
    const basic::Date today = basic::today();
    double sum = 0;
    shell::gProfilesDb.forEachRow(
        "SELECT Calories FROM UserRecorder WHERE UserID = ? AND ConDate BETWEEN ? AND ? "
        "ORDER BY ConDate, rowid",
        {static_cast<int>(shell::gUserID), today.addDays(1 - kWindowDays), today},
        [&sum](const db::RowView& row) {
            // Rounding at each step makes the row order matter, hence the ORDER BY: 0.5 then 1
            // gives 1, but 1 then 0.5 gives 2.
            sum = basic::roundHalfEven(sum + (row.isNull(0) ? 0 : row.real(0)));
        });
    const double balance = sum - kWindowDays * targetCalories();
    const draw::Color color = balance < 0 ? kCreditGreen : kDebitRed;
    valueLabel.setForeColor(color);
    captionLabel.setForeColor(color);
    if (balance > 0)
        captionLabel.setCaption("Debit:");
    else if (balance < 0)
        captionLabel.setCaption("Credit:");
    return basic::cStr(std::fabs(balance));
}

std::string f_Points_Daily(basic::Date day) {
    double sum = 0;
    shell::gProfilesDb.forEachRow(
        "SELECT GlycemicRating FROM UserRecorder WHERE UserID = ? AND ConDate = ? "
        "ORDER BY ConDate, rowid",
        {static_cast<int>(shell::gUserID), day}, [&sum](const db::RowView& row) {
            if (row.isNull(0))
                return;
            // Ratings are read as text because the column may hold words; those fail the
            // conversion and leave the sum alone.
            if (const auto rating = basic::toNumber(row.text(0)))
                sum = basic::roundHalfEven(sum + *rating);
        });
    return basic::cStr(std::fabs(sum));
}

std::string f_Points_Target() {
    std::vector<double> targets;
    shell::gProfilesDb.forEachRow(
        "SELECT PRTarget FROM UserProfile WHERE UserID = ? ORDER BY ProfDate, rowid",
        {static_cast<int>(shell::gUserID)}, [&targets](const db::RowView& row) {
            const auto value = row.isNull(0) ? std::nullopt : basic::toNumber(row.text(0));
            // Rows without a number are kept as 0, so they never stop the search below. Rounding
            // comes before the test, so 0.4 counts as 0.
            targets.push_back(value ? basic::roundHalfEven(*value) : 0);
        });
    double value = 0;
    // Walks from the newest row back. A history of 5, 8, 0 stops at 8; a history of -3, 0 runs to
    // the end and leaves -3, returned as "3".
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        value = *it;
        if (value > 0)
            break;
    }
    return basic::cStr(std::fabs(value));
}

}  // namespace tavora::intake
