/*
 * Loads and saves the pages of the progress checker, all of them parts of one Progress row. Loads
 * fetch the row through dayRow and convert its fields; saves build parallel lists of field names
 * and values and hand them to savePage, which updates or inserts. Because a save touches just its
 * own page's fields, the pages can be saved in any order without overwriting one another.
 */
#include "progress/progress_records.h"

#include <string>
#include <vector>

#include "platform/basic/variant.h"
#include "platform/db/database.h"
#include "platform/db/params.h"
#include "platform/db/recordset.h"
#include "shell/shared_state.h"

namespace tavora::progress {

namespace {

constexpr std::array<const char*, 4> kObservationFields{"Improving", "NotImproving", "Symptoms",
                                                        "Other"};
constexpr std::array<const char*, 3> kGoalFields{"Goal1", "Goal2", "Goal3"};
constexpr std::array<const char*, 3> kAchievedFields{"LastGoal1Achieved", "LastGoal2Achieved",
                                                     "LastGoal3Achieved"};

// The order is fixed: UserID first, then ProgDate, matching the placeholders of each statement
// that takes this key.
db::Params dayKey(basic::Date day) {
    return db::Params{static_cast<int>(shell::gUserID), day};
}

// The day's row (the first one when there are several), or a closed set.
db::Recordset dayRow(basic::Date day) {
    return shell::gProfilesDb.openRecordset(
        "SELECT * FROM Progress WHERE UserID = ? AND ProgDate = ? ORDER BY rowid LIMIT 1",
        db::RecordsetType::Snapshot, dayKey(day));
}

GoalsPage goalsOf(const db::Recordset& row) {
    GoalsPage page;
    for (std::size_t i = 0; i < kGoalFields.size(); ++i) {
        page.goals[i] = row[kGoalFields[i]].toTextOrEmpty();
        // A text comparison, so it pairs with the "0" and "1" that saveGoals writes.
        page.achieved[i] = row[kAchievedFields[i]].toTextOrEmpty() != "0";
    }
    page.rewards = row["Rewards"].toTextOrEmpty();
    return page;
}

// Changes the caller's string, which is how the marker gets back into the page passed to the save.
void markEmpty(std::string& text) {
    if (text.empty()) {
        text = kNoEntry;
    }
}

// Writes the page's fields into the day's row, inserting the row when the
// day has none, in one transaction.
void savePage(basic::Date day, const std::vector<std::string>& fields,
              const std::vector<basic::Variant>& values) {
    // Opened before hasDayRow, so that the check and the write it decides on belong to one
    // transaction. An exception leaves before the commit.
    auto transaction = shell::gProfilesDb.transaction();
    if (hasDayRow(day)) {
        std::string assignments;
        for (const auto& field : fields) {
            // Field names go into the SQL text itself, so they have to be fixed names, as in the
            // callers here; the values travel as parameters.
            assignments += (assignments.empty() ? "" : ", ") + field + " = ?";
        }
        // Placeholders are filled by position: the SET values come first, the day key last. With
        // fields Goal1 and Rewards the statement reads SET Goal1 = ?, Rewards = ? and then the two
        // key marks. Where a day has several rows, all of them are updated, though dayRow reads
        // just the first.
        db::Params params(values);
        params.append(dayKey(day));
        shell::gProfilesDb.execute(
            "UPDATE Progress SET " + assignments + " WHERE UserID = ? AND ProgDate = ?", params);
    } else {
        std::string names = "UserID, ProgDate";
        std::string marks = "?, ?";
        for (const auto& field : fields) {
            names += ", " + field;
            marks += ", ?";
        }
        // Here the key comes first, since UserID and ProgDate lead the column list.
        db::Params params = dayKey(day);
        for (const auto& value : values) {
            params.add(value);
        }
        shell::gProfilesDb.execute("INSERT INTO Progress (" + names + ") VALUES (" + marks + ")",
                                   params);
    }
    transaction.commit();
}

}  // namespace

// SELECT 1 yields a non-null value when a row matches, so null means that there is none.
bool hasDayRow(basic::Date day) {
    return !shell::gProfilesDb
                .scalar("SELECT 1 FROM Progress WHERE UserID = ? AND ProgDate = ? LIMIT 1",
                        dayKey(day))
                .isNull();
}

std::optional<basic::Date> latestDay() {
    const auto day = shell::gProfilesDb.scalar(
        "SELECT ProgDate FROM Progress WHERE UserID = ? ORDER BY ProgDate DESC LIMIT 1",
        {static_cast<int>(shell::gUserID)});
    if (day.isNull()) {
        return std::nullopt;
    }
    return day.toDate();
}

std::optional<ObservationsPage> loadObservations(basic::Date day) {
    auto row = dayRow(day);
    if (row.eof()) {
        return std::nullopt;
    }
    ObservationsPage page;
    for (std::size_t i = 0; i < kObservationFields.size(); ++i) {
        const auto& value = row[kObservationFields[i]];
        page.texts[i] = value.isNull() ? kNoEntry : value.toText();
    }
    return page;
}

std::optional<GoalsPage> loadGoals(basic::Date day) {
    auto row = dayRow(day);
    if (row.eof()) {
        return std::nullopt;
    }
    return goalsOf(row);
}

std::optional<GoalsPage> loadLatestGoals() {
    const auto day = latestDay();
    // Two queries: the date first, then that day's row as loadGoals reads it.
    return day ? loadGoals(*day) : std::nullopt;
}

std::optional<TipsPage> loadTips(basic::Date day) {
    auto row = dayRow(day);
    if (row.eof()) {
        return std::nullopt;
    }
    TipsPage page{};
    for (int tip = 0; tip < kDietTipCount; ++tip) {
        const auto& value = row["DietTip" + std::to_string(tip)];
        page[static_cast<std::size_t>(tip)] =
            value.isNull() ? 0 : static_cast<int>(value.toInteger());
    }
    return page;
}

void saveObservations(basic::Date day, ObservationsPage& page) {
    std::vector<std::string> fields;
    std::vector<basic::Variant> values;
    for (std::size_t i = 0; i < kObservationFields.size(); ++i) {
        // Marked before the value is copied, so the database and the page get the same text.
        markEmpty(page.texts[i]);
        fields.emplace_back(kObservationFields[i]);
        values.emplace_back(page.texts[i]);
    }
    savePage(day, fields, values);
}

void saveGoals(basic::Date day, GoalsPage& page) {
    std::vector<std::string> fields;
    std::vector<basic::Variant> values;
    for (std::size_t i = 0; i < kGoalFields.size(); ++i) {
        markEmpty(page.goals[i]);
        fields.emplace_back(kGoalFields[i]);
        values.emplace_back(page.goals[i]);
    }
    markEmpty(page.rewards);
    fields.emplace_back("Rewards");
    values.emplace_back(page.rewards);
    for (std::size_t i = 0; i < kAchievedFields.size(); ++i) {
        fields.emplace_back(kAchievedFields[i]);
        values.emplace_back(page.achieved[i] ? "1" : "0");
    }
    savePage(day, fields, values);
}

// Tips are numbers, so no "No Entry" marker is set and the page stays unchanged.
void saveTips(basic::Date day, const TipsPage& page) {
    std::vector<std::string> fields;
    std::vector<basic::Variant> values;
    for (int tip = 0; tip < kDietTipCount; ++tip) {
        fields.push_back("DietTip" + std::to_string(tip));
        values.emplace_back(page[static_cast<std::size_t>(tip)]);
    }
    savePage(day, fields, values);
}

}  // namespace tavora::progress
