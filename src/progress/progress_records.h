#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/basic/date.h"

namespace tavora::progress {

// The progress checker's three pages of one profile and day, all kept in one
// row of table Progress (key: UserID with ProgDate, a date).  Every routine
// works for the current profile (gUserID) on gProfilesDb.

inline constexpr int kDietTipCount = 18;
// The marker saved for a box left empty, and shown for an empty observation.
inline constexpr const char* kNoEntry = "No Entry";

// The four observation texts: Improving, NotImproving, Symptoms, Other.
struct ObservationsPage {
    std::array<std::string, 4> texts;
};

// The goals page: Goal1 to Goal3, Rewards, and whether the last period's
// goals were reached (true: "Yes" chosen).
struct GoalsPage {
    std::array<std::string, 3> goals;
    std::string rewards;
    std::array<bool, 3> achieved{};
};

// How far each diet tip was followed, in percent.
using TipsPage = std::array<int, kDietTipCount>;

// Whether the profile has a row for the day.
bool hasDayRow(basic::Date day);
// The day of the profile's latest row, by date; none without rows.
std::optional<basic::Date> latestDay();

// The pages as the day's row holds them; none when the day has no row.
// Observations: an empty field reads "No Entry".  Goals: a goal or reward
// that is empty reads "" (the screen leaves its box alone); a goal reached
// unless its field holds "0".  Tips: an empty value reads 0.
std::optional<ObservationsPage> loadObservations(basic::Date day);
std::optional<GoalsPage> loadGoals(basic::Date day);
std::optional<TipsPage> loadTips(basic::Date day);
// The goals page of the latest row (the "Show" buttons).
std::optional<GoalsPage> loadLatestGoals();

// Saves a page for the day: the first save of any page inserts the day's
// row, later saves update that row's fields of the page.  Observation and
// goal texts that are empty become "No Entry", in `page` too.  One
// transaction: a failure raises basic::Error and leaves the row as it was.
void saveObservations(basic::Date day, ObservationsPage& page);
void saveGoals(basic::Date day, GoalsPage& page);
void saveTips(basic::Date day, const TipsPage& page);

}  // namespace tavora::progress
