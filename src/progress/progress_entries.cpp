/*
 * Turns the current profile's Progress rows into ProgressEntry values with one query, ordered by
 * day and, within a day, by rowid. Column names for goals and tips are built from their index, so
 * the arrays' sizes and the table's columns have to agree.
 */
#include "progress/progress_entries.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "shell/shared_state.h"

namespace tavora::progress {

std::vector<ProgressEntry> readEntries() {
    constexpr std::array<const char*, 4> kObservations{"Improving", "NotImproving", "Symptoms",
                                                       "Other"};
    std::vector<ProgressEntry> entries;
    auto rows = shell::gProfilesDb.openRecordset(
        "SELECT * FROM Progress WHERE UserID = ? ORDER BY ProgDate, rowid",
        db::RecordsetType::Snapshot, {static_cast<int>(shell::gUserID)});
    for (; !rows.eof(); rows.moveNext()) {
        ProgressEntry entry;
        entry.day = rows["ProgDate"].toDate();
        for (std::size_t i = 0; i < kObservations.size(); ++i) {
            entry.observations[i] = rows[kObservations[i]].toTextOrEmpty();
        }
        // Columns count from 1 and the arrays from 0: i = 2 reads Goal3 and LastGoal3Achieved.
        for (std::size_t i = 0; i < 3; ++i) {
            const auto number = std::to_string(i + 1);
            entry.goals[i] = rows["Goal" + number].toTextOrEmpty();
            entry.achieved[i] = rows["LastGoal" + number + "Achieved"].toTextOrEmpty();
        }
        for (int tip = 0; tip < kDietTipCount; ++tip) {
            const auto& value = rows["DietTip" + std::to_string(tip)];
            // A null or empty tip stays unset, apart from a stored 0; loadTips turns a null into
            // 0.
            if (!value.isNull() && !value.toText().empty()) {
                entry.tips[static_cast<std::size_t>(tip)] = static_cast<int>(value.toInteger());
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace tavora::progress
