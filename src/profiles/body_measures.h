#pragma once

// Body-mass index and body fat of a profile, as plain calculations over
// plain values.  The new-profile wizard and the profile editor call them
// from their handlers; neither keeps a copy of its own.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tavora::profiles {

// Weight in pounds times 704.5 over the height in inches squared.
double bodyMassIndex(double weightPounds, double heightInches);
// "###.00": two decimals, no digit before the point below 1 ("25.88", ".50").
std::string bodyMassIndexText(double bmi);
// The BMI box's new text, or nothing when the height is 0 (the box keeps its
// text then).
std::optional<std::string> bodyMassIndexFor(double weightPounds, double heightInches);

// The four age and sex groups of the body-fat tables; each table has one
// column per group (column 0 is kept and unused).
enum class BodyFatGroup : int {
    WomenUpTo35 = 1,
    Women36AndOver = 2,
    MenUpTo35 = 3,
    Men36AndOver = 4,
};
enum class Sex { Male, Female };

// The group of a sex and a whole-year age: 35 is the younger group, 36 the
// older one.
BodyFatGroup bodyFatGroup(Sex sex, int ageYears);

// Indexes of the measurement boxes (txtMeasure) the screens share.
namespace measure {
inline constexpr int Bicep = 0;
inline constexpr int Forearm = 1;
inline constexpr int Thigh = 3;
inline constexpr int Calf = 5;
inline constexpr int Chest = 8;
inline constexpr int Waist = 9;
inline constexpr int Buttocks = 11;
inline constexpr int BodyFat = 12;
inline constexpr int Height = 15;
}  // namespace measure

// The measurement boxes of a group's first, second and third girth.
std::array<int, 3> girthBoxesOf(BodyFatGroup group);

// The tables of table.txt: 43, 34 and 20 rows of five columns, then five
// constants, all whole numbers.
struct BodyFatTables {
    static constexpr int kRows1 = 43;
    static constexpr int kRows2 = 34;
    static constexpr int kRows3 = 20;
    static constexpr int kColumns = 5;
    static constexpr int kNumbers = (kRows1 + kRows2 + kRows3 + 1) * kColumns;  // 490

    std::array<std::array<std::int16_t, kColumns>, kRows1> table1{};
    std::array<std::array<std::int16_t, kColumns>, kRows2> table2{};
    std::array<std::array<std::int16_t, kColumns>, kRows3> table3{};
    std::array<std::int16_t, kColumns> constants{};
};

// Reads the 490 numbers in order (items end at a comma or a line end), each
// rounded half to even; numbers after the 490th are not read.  A missing
// file raises error 53, too few numbers 62, an item that is not a number 13
// and a number beyond 16 bits 6.
BodyFatTables loadBodyFatTables(const std::filesystem::path& tableFile);

// How the screen turns a girth into a table row: the wizard subtracts the
// table's offset and then rounds; the editor rounds the girth first.
enum class RowRounding { AfterOffset, BeforeOffset };

// Row of a table for a girth in inches: girth minus the offset (7, 14, 6),
// rounded half to even, kept to the table's rows (below: the first row,
// beyond: the last).
int bodyFatRow(double girthInches, int offset, int rows, RowRounding rounding);

// Activity levels from this one on lower the estimate (3 for women, 4 for men).
inline constexpr int kActiveLevel = 15;

// Body fat in whole percent from the group's three girths, or nothing when a
// girth is missing: an empty girth never stands for row 0.
std::optional<int> bodyFatPercent(const BodyFatTables& tables, BodyFatGroup group,
                                  const std::array<std::optional<double>, 3>& girths,
                                  int activityLevel, RowRounding rounding);

}  // namespace tavora::profiles
