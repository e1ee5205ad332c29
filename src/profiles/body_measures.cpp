/*
 * Computes body-mass index from weight and height, and estimates body fat by looking up three
 * girths in tables read from a text file. loadBodyFatTables must run first; then bodyFatGroup
 * picks the table column, girthBoxesOf says which measurements to take, and bodyFatPercent turns
 * each girth into a row and combines the numbers found. The girth order links these steps: the
 * first girth belongs to table1, the second to table2 and the third to table3.
 */
#include "profiles/body_measures.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"

namespace tavora::profiles {

namespace {

constexpr double kBmiFactor = 704.5;
// The girth in inches that falls on row 0 of each table, so table1 covers 7 to 49 inches, table2
// 14 to 47 and table3 6 to 25.
constexpr int kOffset1 = 7;
constexpr int kOffset2 = 14;
constexpr int kOffset3 = 6;

// The items of the file in order: each ends at a comma or at a line end.
class TableItems {
  public:
    explicit TableItems(std::istream& in) : in_(in) {}

    std::int16_t next() {
        std::string item;
        while (true) {
            // Items left from the last line are used up before another line is read; an empty line
            // adds none, so the loop moves on to the next.
            if (!pending_.empty()) {
                item = pending_.front();
                pending_.erase(pending_.begin());
                break;
            }
            std::string line;
            if (!std::getline(in_, line)) {
                throw basic::Error(62, "Input past end of file");
            }
            // The file is opened in binary mode, so a line's carriage return has to be removed
            // here.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            std::stringstream parts(line);
            std::string part;
            while (std::getline(parts, part, ',')) {
                pending_.push_back(part);
            }
        }
        const double number = basic::cDbl(item);
        return basic::cInt(number);
    }

  private:
    std::istream& in_;
    std::vector<std::string> pending_;
};

template <std::size_t Rows>
void readRows(TableItems& items,
              std::array<std::array<std::int16_t, BodyFatTables::kColumns>, Rows>& table) {
    for (auto& row : table) {
        for (auto& cell : row) {
            cell = items.next();
        }
    }
}

}  // namespace

double bodyMassIndex(double weightPounds, double heightInches) {
    // 180 pounds at 70 inches give 126810 / 4900, about 25.88.
    return weightPounds * kBmiFactor / (heightInches * heightInches);
}

std::string bodyMassIndexText(double bmi) {
    return basic::format(bmi, "###.00");
}

std::optional<std::string> bodyMassIndexFor(double weightPounds, double heightInches) {
    if (heightInches == 0) {
        return std::nullopt;
    }
    return bodyMassIndexText(bodyMassIndex(weightPounds, heightInches));
}

BodyFatGroup bodyFatGroup(Sex sex, int ageYears) {
    const bool young = ageYears <= 35;
    if (sex == Sex::Female) {
        return young ? BodyFatGroup::WomenUpTo35 : BodyFatGroup::Women36AndOver;
    }
    return young ? BodyFatGroup::MenUpTo35 : BodyFatGroup::Men36AndOver;
}

std::array<int, 3> girthBoxesOf(BodyFatGroup group) {
    switch (group) {
        case BodyFatGroup::WomenUpTo35:
            return {measure::Waist, measure::Thigh, measure::Forearm};
        case BodyFatGroup::Women36AndOver:
            return {measure::Waist, measure::Thigh, measure::Calf};
        case BodyFatGroup::MenUpTo35:
            return {measure::Bicep, measure::Waist, measure::Forearm};
        case BodyFatGroup::Men36AndOver:
            break;
    }
    return {measure::Buttocks, measure::Waist, measure::Forearm};
}

BodyFatTables loadBodyFatTables(const std::filesystem::path& tableFile) {
    std::ifstream in(tableFile, std::ios::binary);
    if (!in) {
        throw basic::Error(53, "File not found: " + tableFile.string());
    }
    TableItems items(in);
    BodyFatTables tables;
    // One reader runs through the whole file, so these reads must keep the file's order: 215, 170
    // and 100 numbers, then 5 constants.
    readRows(items, tables.table1);
    readRows(items, tables.table2);
    readRows(items, tables.table3);
    for (auto& constant : tables.constants) {
        constant = items.next();
    }
    return tables;
}

int bodyFatRow(double girthInches, int offset, int rows, RowRounding rounding) {
    // The two ways part only on half inches with an odd offset: 33.5 with offset 7 gives row 26
    // after the offset (26.5 rounds to 26) but 27 before it (34 - 7).
    const double row = rounding == RowRounding::AfterOffset
                           ? basic::roundHalfEven(girthInches - offset)
                           : basic::roundHalfEven(girthInches) - offset;
    // Clamped while still a double, so a very large girth cannot overflow the cast.
    return static_cast<int>(std::clamp(row, 0.0, static_cast<double>(rows - 1)));
}

std::optional<int> bodyFatPercent(const BodyFatTables& tables, BodyFatGroup group,
                                  const std::array<std::optional<double>, 3>& girths,
                                  int activityLevel, RowRounding rounding) {
    if (!girths[0] || !girths[1] || !girths[2]) {
        return std::nullopt;
    }
    const auto column = static_cast<std::size_t>(group);
    const auto r1 =
        static_cast<std::size_t>(bodyFatRow(*girths[0], kOffset1, BodyFatTables::kRows1, rounding));
    const auto r2 =
        static_cast<std::size_t>(bodyFatRow(*girths[1], kOffset2, BodyFatTables::kRows2, rounding));
    const auto r3 =
        static_cast<std::size_t>(bodyFatRow(*girths[2], kOffset3, BodyFatTables::kRows3, rounding));
    // The third table's number is subtracted, not added, so swapping girths changes the result.
    // Activity comes off last: at level 15 a man's 20 becomes 16.
    int percent = tables.table1[r1][column] + tables.table2[r2][column] -
                  tables.table3[r3][column] - tables.constants[column];
    if (activityLevel >= kActiveLevel) {
        const bool women =
            group == BodyFatGroup::WomenUpTo35 || group == BodyFatGroup::Women36AndOver;
        percent -= women ? 3 : 4;
    }
    return percent;
}

}  // namespace tavora::profiles
