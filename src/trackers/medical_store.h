#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/date.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace tavora::trackers {

// One of the five medical statistics: its table (named as the statistic) and
// the value columns the chart draws, in chart order.
struct MedicalStatistic {
    std::string_view name;
    std::vector<std::string_view> valueColumns;
};

// The statistics in the order the tracker lists them before sorting.
const std::vector<MedicalStatistic>& medicalStatistics();
// The statistic of that name; nullptr for any other name.
const MedicalStatistic* findStatistic(std::string_view name);

// The number a reading's value cell holds: a plain decimal number, digits
// with at most one "." and a leading "-" ("12.5", "-3", ".5").  nullopt for
// any other text, "12,5", "1,250", "1e3" and "12a" among them.
std::optional<double> readingValue(std::string_view text);

// Raises error 3024 with a plain description when the file is missing.
void requireMedicalFile(const std::filesystem::path& file);

// The stored start of the period (section and key "MedStartDate" of the
// settings file, an ISO date); today - 30 days when it is missing, empty or
// not a date.
basic::Date storedStartDate();
void storeStartDate(basic::Date start);

// The statistic's rows in the period, Date then Time ascending.
std::string readingsQuery(std::string_view statistic, basic::Date start, basic::Date stop);

// The statistic's UOM row; a field is empty when its value is missing or not
// a number.
struct UnitsRow {
    std::string unit;
    std::optional<double> referenceHigh;
    std::optional<double> referenceLow;
    std::optional<double> scaleMax;
    std::optional<double> scaleMin;
    std::optional<double> delta;
};
// The UOM row at the recordset's current row; nullopt when it has none.
std::optional<UnitsRow> readUnitsRow(db::Recordset& uom);
// The record source of the statistic's UOM row.
std::string unitsQuery(std::string_view statistic);

// The UOM fields the four spinners write.
enum class UnitsField { ReferenceHigh, ReferenceLow, ScaleMax, ScaleMin };
// Stores the value, in single precision, into the statistic's UOM row.
void storeUnitsField(db::Database& medical, std::string_view statistic, UnitsField field,
                     double value);

}  // namespace tavora::trackers
