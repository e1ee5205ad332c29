#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/basic/date.h"

namespace tavora::basic {

// Dates and times as text in the system's (US English) forms, and dates read
// back from text.

// A date-time in a date pattern.  Letters are matched without regard to case:
//   d dd        day (5, 05)           ddd dddd    "Tue", "Tuesday"
//   m mm        month (3, 03)         mmm mmmm    "Mar", "March"
//   yy yyyy     year (02, 2002)       h hh        hour (1, 01)
//   n nn        minute                s ss        second
//   AM/PM am/pm A/P a/p               12-hour clock and its marker in that case
// "m" and "mm" right after an hour or right before a second mean minutes.
// "\x" and double-quoted text are shown as they stand, as is every other
// character.  Whole-pattern names: "Short Date" (m/d/yyyy), "Long Date"
// (dddd, mmmm d, yyyy), "Medium Date" (dd-mmm-yy), "Short Time" (hh:nn),
// "Medium Time" (hh:nn AM/PM), "Long Time" (h:nn:ss AM/PM), "General Date".
std::string formatDate(const DateTime& value, std::string_view pattern);
std::string formatDate(Date value, std::string_view pattern);
std::string formatTime(TimeOfDay value, std::string_view pattern);

// The system's short date form, "3/5/2002".
std::string shortDate(Date value);
// The system's time form, "1:05:00 PM".
std::string longTime(TimeOfDay value);
// A date-time as it shows when turned into text: the short date, then the
// time unless it is midnight ("3/5/2002 1:05:00 PM", "3/5/2002"); a time on
// day 0 shows alone ("1:05:00 PM", "12:00:00 AM").
std::string generalDate(const DateTime& value);

// A date (and optionally a time) read from text, as typed or as stored by the
// forms above: "3/5/2002", "3/5/02", "3-5-2002", "2002-03-05", "2002/3/5",
// "March 5, 2002", "Mar 5 2002", "5 March 2002", "Tuesday, March 5, 2002",
// each optionally followed by "13:05", "1:05 PM" or "1:05:30 pm".  A two-digit
// year below 30 is in the 2000s, from 30 on in the 1900s.  A time alone reads
// as that time on day 0 (30 December 1899).  nullopt for anything else,
// days that do not exist included.
std::optional<DateTime> parseDateText(std::string_view text);
bool isDate(std::string_view text);

}  // namespace tavora::basic
