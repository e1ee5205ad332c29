#pragma once

#include <string>

#include "platform/basic/date.h"

namespace tavora::ui {
class Label;
}

// The Calorie Balancer and the Personal Food Rating: summaries of the
// intake log that the intake screen and the exercise recorder show beside
// their bars, each screen with its own labels and date.
namespace tavora::intake {

// The calories recorded on the eight days that end today (by the computer's
// clock, not the screen's date) against eight times gTargetCal: the balance
// without its sign.  Both labels turn green for a credit and red otherwise;
// the caption label reads "Credit:" or "Debit:", and keeps its text when
// the balance is 0.  The running sum is rounded half-even after each row.
std::string f_Calorie_Bank(ui::Label& valueLabel, ui::Label& captionLabel);

// The day's total of the numeric ratings recorded with its foods (words and
// empty ratings skipped), rounded after each row, without its sign.
std::string f_Points_Daily(basic::Date day);

// The profile's rating target: the newest positive PRTarget of its history;
// without one, the oldest row's value (or 0), without its sign.
std::string f_Points_Target();

}  // namespace tavora::intake
