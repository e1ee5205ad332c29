/*
 * Holds the fixed list of medical statistics and the rules for reading and writing their data. A
 * statistic's name serves both as its table name and as the key of its UOM row, so the query
 * builders take that name and put it straight into the SQL text. Callers run the queries
 * themselves, whereas storeUnitsField executes its update on the database it is given. The start
 * of the period is kept apart from the database, in the settings file.
 */
#include "trackers/medical_store.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/error.h"
#include "platform/basic/variant.h"
#include "shell/bas_ini_file.h"
#include "shell/shared_state.h"

namespace tavora::trackers {

namespace {

constexpr std::string_view kStartSection = "MedStartDate";
constexpr std::string_view kStartKey = "MedStartDate";
constexpr int kDefaultPeriodDays = 30;

// Nulls and text both give an empty result, so a missing limit is never mistaken for 0.
std::optional<double> numberOf(const basic::Variant& value) {
    if (value.isNumber()) {
        return value.toDouble();
    }
    return std::nullopt;
}

// A column name cannot be bound as a parameter, so it is chosen here from fixed text. The two
// reference columns contain a space and need the double quotes.
const char* columnOf(UnitsField field) {
    switch (field) {
        case UnitsField::ReferenceHigh:
            return "\"Reference High\"";
        case UnitsField::ReferenceLow:
            return "\"Reference Low\"";
        case UnitsField::ScaleMax:
            return "ScaleMax";
        case UnitsField::ScaleMin:
            return "ScaleMin";
    }
    // Reached only by a value outside the four enumerators.
    return "";
}

}  // namespace

const std::vector<MedicalStatistic>& medicalStatistics() {
    // Built once and kept until the program ends, so the pointers from findStatistic stay valid.
    // The views point to string literals, which live as long.
    static const std::vector<MedicalStatistic> statistics{
        {"Blood Pressure", {"Systolic", "Diastolic", "Pulse Rate"}},
        {"Blood Glucose", {"Value"}},
        {"Insulin", {"Value"}},
        {"Cholesterol", {"Total", "LDL", "HDL", "VLDL"}},
        {"CD4 T-Cell Count", {"Value"}},
    };
    return statistics;
}

const MedicalStatistic* findStatistic(std::string_view name) {
    for (const auto& statistic : medicalStatistics()) {
        if (statistic.name == name) {
            return &statistic;
        }
    }
    return nullptr;
}

std::optional<double> readingValue(std::string_view text) {
    // Only one leading minus is set aside: "-3" leaves "3" to be checked, while "--3" leaves "-3"
    // and is refused.
    const std::string_view magnitude = text.starts_with('-') ? text.substr(1) : text;
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // The check is needed because from_chars alone would accept "1e3" and would read "12a" as 12.
    // Asking for a digit refuses "" and ".", and the count refuses "1.2.3".
    const bool plain =
        std::any_of(magnitude.begin(), magnitude.end(), isDigit) &&
        std::all_of(magnitude.begin(), magnitude.end(),
                    [&](char c) { return isDigit(c) || c == '.'; }) &&
        std::count(magnitude.begin(), magnitude.end(), '.') <= 1;
    if (!plain) {
        return std::nullopt;
    }
    double number = 0;
    // Reads the whole text, sign included, and takes "." as the decimal point whatever the locale.
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) {
        return std::nullopt;  // beyond the range of a number
    }
    return number;
}

void requireMedicalFile(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        throw basic::Error(3024,
                           "The medical statistics of this profile cannot be found: the file " +
                               file.filename().string() +
                               " is missing from the data folder.  Restore it from a backup "
                               "to use the Medical Tracker.");
    }
}

basic::Date storedStartDate() {
    const auto text = shell::basIniFile::readKey(kStartSection, kStartKey);
    // Text that does not parse, the empty text among it, falls through to the default of 30 days
    // back.
    if (auto read = basic::parseDateText(text)) {
        return read->date;
    }
    return basic::today().addDays(-kDefaultPeriodDays);
}

void storeStartDate(basic::Date start) {
    shell::basIniFile::writeKey(kStartSection, kStartKey, start.iso());
}

// BETWEEN includes both ends, so equal dates select that one day, and a start after the stop
// selects nothing. The table name is quoted because names such as "CD4 T-Cell Count" hold spaces
// and a hyphen.
std::string readingsQuery(std::string_view statistic, basic::Date start, basic::Date stop) {
    // The name is one of the fixed statistics, never the user's text.
    // Dates are stored as ISO text, so the literals compare as they sort.
    return "SELECT * FROM \"" + std::string(statistic) + "\" WHERE \"Date\" BETWEEN '" +
           start.iso() + "' AND '" + stop.iso() + "' ORDER BY \"Date\", \"Time\"";
}

std::optional<UnitsRow> readUnitsRow(db::Recordset& uom) {
    if (!uom.hasCurrent()) {
        return std::nullopt;
    }
    // The values follow the member order of UnitsRow; a change to one must be made to the other.
    return UnitsRow{uom["UOM"].toTextOrEmpty(),     numberOf(uom["Reference High"]),
                    numberOf(uom["Reference Low"]), numberOf(uom["ScaleMax"]),
                    numberOf(uom["ScaleMin"]),      numberOf(uom["Delta"])};
}

std::string unitsQuery(std::string_view statistic) {
    // The name is one of the fixed statistics, which hold no apostrophe.
    return "SELECT * FROM UOM WHERE Name = '" + std::string(statistic) + "'";
}

void storeUnitsField(db::Database& medical, std::string_view statistic, UnitsField field,
                     double value) {
    // The trip through float drops the digits a single cannot hold: 0.1 is stored as about
    // 0.100000001.
    const double single = static_cast<float>(value);
    medical.execute(std::string("UPDATE UOM SET ") + columnOf(field) + " = ? WHERE Name = ?",
                    {single, std::string(statistic)});
}

}  // namespace tavora::trackers
