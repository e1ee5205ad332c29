/*
 * Checks the body mass index and the girth estimate of body fat, from single steps up to the
 * shipped table. Sex and age choose a group; the group chooses three girths and a table column;
 * each girth becomes a row; two cells are added, the third and the group's constant are
 * subtracted. Tables with traceable cells prove which cells are read, and the shipped table is
 * then held against the unrounded method. The last tests write small files to pin the loader's
 * order, rounding and error numbers.
 */
#include "profiles/body_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/basic/error.h"

namespace tavora::profiles {
namespace {

// Built from the source folder given at compile time, so the test finds the table whatever the
// working directory is.
const std::filesystem::path kShippedTable =
    std::filesystem::path(TAVORA_SOURCE_DIR) / "resources" / "Textfiles" / "table.txt";

// An empty shown means that no text is produced, which is different from an empty text.
struct BmiCase {
    double weight;
    double height;
    std::optional<std::string> shown;
};

TEST(BodyMassIndex, FactorFormatAndMissingHeight) {
    const BmiCase cases[] = {
        {180, 70, "25.88"},      // 180 x 704.5 / 4900
        {100, 60, "19.57"},      //
        {0.5, 22.5, ".70"},      // below 1: no digit before the point
        {0.35, 22.5, ".49"},     //
        {300, 60, "58.71"},      //
        {180, 0, std::nullopt},  // no height: the box keeps its text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bodyMassIndexFor(c.weight, c.height), c.shown) << c.weight << " lb " << c.height;
    }
    EXPECT_EQ(bodyMassIndexText(0.5), ".50");
    // With 703 the same person would get 180 x 703 / 4900 = 25.82, against 25.88 with 704.5, so
    // two decimals are enough to tell the factors apart.
    EXPECT_NE(bodyMassIndexText(bodyMassIndex(180, 70)), "25.82") << "703 is not the factor";
}

// Ages 35 and 36 lie on the two sides of the women's boundary. The box numbers are compared in
// order, because the position of a girth decides which table it is looked up in.
TEST(BodyFatGroup, SexAndAgeChooseTheGroupAndItsGirths) {
    struct Case {
        Sex sex;
        int age;
        BodyFatGroup group;
        std::array<int, 3> boxes;
    };
    const Case cases[] = {
        {Sex::Female, 35, BodyFatGroup::WomenUpTo35, {9, 3, 1}},
        {Sex::Female, 36, BodyFatGroup::Women36AndOver, {9, 3, 5}},
        {Sex::Male, 18, BodyFatGroup::MenUpTo35, {0, 9, 1}},
        {Sex::Male, 40, BodyFatGroup::Men36AndOver, {11, 9, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bodyFatGroup(c.sex, c.age), c.group) << c.age;
        EXPECT_EQ(girthBoxesOf(c.group), c.boxes) << c.age;
    }
}

// A row is the girth less the offset, rounded with halves to even and held between 0 and rows - 1.
// The order of rounding matters when the offset is odd: 31.5 - 7 = 24.5 gives 24, but 31.5 rounds
// to 32 first and gives 25. With an even offset both orders agree.
TEST(BodyFatRow, OffsetRoundingAndTheTableEnds) {
    struct Case {
        double girth;
        int offset;
        int rows;
        RowRounding rounding;
        int row;
    };
    const Case cases[] = {
        {30, 7, 43, RowRounding::AfterOffset, 23},
        {30.5, 7, 43, RowRounding::AfterOffset, 24},   // 23.5 to the even 24
        {30.5, 7, 43, RowRounding::BeforeOffset, 23},  // 30.5 to 30, less 7
        {31.5, 7, 43, RowRounding::AfterOffset, 24},
        {31.5, 7, 43, RowRounding::BeforeOffset, 25},
        {55, 7, 43, RowRounding::AfterOffset, 42},  // beyond: the last row
        {5, 7, 43, RowRounding::AfterOffset, 0},    // below: the first row
        {6.5, 6, 20, RowRounding::AfterOffset, 0},  // 0.5 to 0
        {7.5, 6, 20, RowRounding::AfterOffset, 2},  // 1.5 to 2
        {22, 14, 34, RowRounding::AfterOffset, 8},
        {90, 14, 34, RowRounding::BeforeOffset, 33},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bodyFatRow(c.girth, c.offset, c.rows, c.rounding), c.row) << c.girth;
    }
}

// Tables whose cells tell where they were read: table t, row r, column c
// holds t * 1000 + r * 10 + c; the constants are 1 to 4 for their groups.
BodyFatTables tracingTables() {
    BodyFatTables tables;
    for (std::size_t r = 0; r < tables.table1.size(); ++r)
        for (std::size_t c = 0; c < 5; ++c)
            tables.table1[r][c] = static_cast<std::int16_t>(1000 + r * 10 + c);
    // No table has more than 43 rows, so r * 10 + c stays below 1000 and a cell value names its
    // table without overlap.
    for (std::size_t r = 0; r < tables.table2.size(); ++r)
        for (std::size_t c = 0; c < 5; ++c)
            tables.table2[r][c] = static_cast<std::int16_t>(2000 + r * 10 + c);
    for (std::size_t r = 0; r < tables.table3.size(); ++r)
        for (std::size_t c = 0; c < 5; ++c)
            tables.table3[r][c] = static_cast<std::int16_t>(3000 + r * 10 + c);
    // Indexed by the group's number, so element 0 belongs to no group.
    tables.constants = {0, 1, 2, 3, 4};
    return tables;
}

TEST(BodyFatPercent, ReadsTheGroupsColumnRowsAndActivityCorrection) {
    const auto tables = tracingTables();
    struct Case {
        BodyFatGroup group;
        std::array<double, 3> girths;
        int activity;
        int expected;
    };
    // A woman of 30 with waist 30, thigh 22, forearm 9: rows 23, 8, 3 of column 1.
    const int woman = (1000 + 231) + (2000 + 81) - (3000 + 31) - 1;
    // A man of 40 with buttocks 40, waist 36, forearm 11: rows 33, 22, 5 of column 4.
    const int man = (1000 + 334) + (2000 + 224) - (3000 + 54) - 4;
    // The woman comes to 1231 + 2081 - 3031 - 1 = 280, and to 277 at levels 15 and 17. The man
    // comes to 1334 + 2224 - 3054 - 4 = 500, and to 496 at level 16. Levels 14 and 12 leave the
    // figure as it is.
    const Case cases[] = {
        {BodyFatGroup::WomenUpTo35, {30, 22, 9}, 14, woman},
        {BodyFatGroup::WomenUpTo35, {30, 22, 9}, 15, woman - 3},
        {BodyFatGroup::WomenUpTo35, {30, 22, 9}, 17, woman - 3},
        {BodyFatGroup::Men36AndOver, {40, 36, 11}, 12, man},
        {BodyFatGroup::Men36AndOver, {40, 36, 11}, 16, man - 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bodyFatPercent(tables, c.group, {c.girths[0], c.girths[1], c.girths[2]},
                                 c.activity, RowRounding::AfterOffset),
                  c.expected);
    }
}

TEST(BodyFatPercent, AMissingGirthGivesNoEstimateInsteadOfRowZero) {
    const auto tables = tracingTables();
    // Leaves out each girth in turn. Taken as 0, a missing girth would be held to the first row
    // and still give a believable percentage.
    for (int missing = 0; missing < 3; ++missing) {
        std::array<std::optional<double>, 3> girths{30.0, 22.0, 9.0};
        girths[static_cast<std::size_t>(missing)].reset();
        EXPECT_EQ(
            bodyFatPercent(tables, BodyFatGroup::WomenUpTo35, girths, 12, RowRounding::AfterOffset),
            std::nullopt)
            << missing;
    }
}

// The girth method of the shipped table, unrounded: value at a starting
// girth plus the rise per inch, for tables A, B, C, then the constant.
struct Line {
    double value, start, rise;
};
struct Method {
    Line a, b, c;
    double constant;
    // The same sum as the table lookup without any rounding: the first two lines are added, the
    // third and the constant subtracted. Girths must come in the order of the group's boxes.
    double percent(double g1, double g2, double g3) const {
        const auto at = [](const Line& l, double g) { return l.value + (g - l.start) * l.rise; };
        return at(a, g1) + at(b, g2) - at(c, g3) - constant;
    }
};

TEST(ShippedBodyFatTable, WorkedCasesOfTheGirthMethod) {
    const auto tables = loadBodyFatTables(kShippedTable);
    // Element 0 is empty so that a group's number can be the index, as in the table's constants.
    const std::array<Method, 5> method{{
        {},
        {{26.74, 20, 1.34}, {29.13, 14, 2.08}, {25.86, 6, 4.31}, 19.6},
        {{29.69, 25, 1.19}, {17.31, 14, 1.24}, {14.46, 10, 1.45}, 18.4},
        {{25.91, 7, 3.70}, {27.56, 21, 1.31}, {38.01, 7, 5.44}, 10.2},
        {{29.34, 28, 1.05}, {22.84, 25.5, 0.90}, {21.01, 7, 3.00}, 15.0},
    }};
    struct Case {
        BodyFatGroup group;
        std::array<double, 3> girths;
        double published;  // the method's own figure
    };
    const Case cases[] = {
        {BodyFatGroup::WomenUpTo35, {28, 21, 9}, 22.76},
        {BodyFatGroup::Women36AndOver, {32, 23, 14}, 27.83},
        {BodyFatGroup::MenUpTo35, {12, 32, 11}, 16.41},
        {BodyFatGroup::Men36AndOver, {38, 36, 11}, 24.12},
    };
    for (const auto& c : cases) {
        const auto& m = method[static_cast<std::size_t>(c.group)];
        // Checks the coefficients above against the published figure first, so a typing slip in
        // them is not taken for an error in the table. First case: 37.46 + 43.69 - 38.79 - 19.6 =
        // 22.76.
        EXPECT_NEAR(m.percent(c.girths[0], c.girths[1], c.girths[2]), c.published, 0.01);
        const auto estimate = bodyFatPercent(
            tables, c.group, {c.girths[0], c.girths[1], c.girths[2]}, 12, RowRounding::AfterOffset);
        ASSERT_TRUE(estimate);
        // Four whole numbers each off by at most a half.
        EXPECT_LE(std::abs(*estimate - c.published), 2.0) << static_cast<int>(c.group);
    }
    // These are the constants of the method rounded to whole numbers: 19.6, 18.4, 10.2 and 15.0
    // become 20, 18, 10 and 15.
    EXPECT_EQ(tables.constants, (std::array<std::int16_t, 5>{0, 20, 18, 10, 15}));
    for (const auto& row : tables.table1)
        EXPECT_EQ(row[0], 0) << "column 0 is unused";
}

class TableFile : public ::testing::Test {
  protected:
    // Removing a file that is already gone is no error here, so a test may delete it itself.
    void TearDown() override { std::filesystem::remove(path); }
    // Binary mode keeps the line ends as given on every platform. The stream is a temporary, so
    // the file is closed before the next statement loads it.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Returns 0 when the loading succeeds. An exception of another type passes through and fails
    // the test.
    int errorOfLoading() {
        try {
            loadBodyFatTables(path);
        } catch (const basic::Error& e) {
            return e.number();
        }
        return 0;
    }
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("tavora-table-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ".txt");
};

// Puts five items on a line: a comma follows the first four and a line end the fifth. A count that
// is no multiple of five ends in a comma, which lets a caller append the next item directly.
std::string numbers(int count, const std::string& item = "1") {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += item + ((i % 5 == 4) ? "\r\n" : ",");
    return text;
}

TEST_F(TableFile, ReadsInOrderRoundsHalvesToEvenAndRefusesBadFiles) {
    // The loader wants (43 + 34 + 20) x 5 cells and 5 constants, 490 numbers in all: 5 here and
    // 485 ones, then two extra. 2.5 becomes 2 and 3.5 becomes 4. The first line ends in a bare
    // line feed and the others in a carriage return and line feed, so both forms are read.
    write("2.5,3.5,-1,0,7\n" + numbers(485) + "99,99\n");
    const auto tables = loadBodyFatTables(path);
    EXPECT_EQ(tables.table1[0], (std::array<std::int16_t, 5>{2, 4, -1, 0, 7}));
    EXPECT_EQ(tables.constants, (std::array<std::int16_t, 5>{1, 1, 1, 1, 1}))
        << "numbers after the 490th are not read";

    // The second and third texts still hold 490 items, so the count cannot be what they are
    // refused for.
    const std::pair<std::string, int> bad[] = {
        {numbers(489), 62},                           // too few
        {numbers(100) + "x," + numbers(389), 13},     // not a number
        {numbers(100) + "40000," + numbers(389), 6},  // beyond 16 bits
    };
    for (const auto& [text, error] : bad) {
        write(text);
        EXPECT_EQ(errorOfLoading(), error);
    }
    // With the file gone the loader reports 53 for a file that is not found, not 62 for one that
    // is too short.
    std::filesystem::remove(path);
    EXPECT_EQ(errorOfLoading(), 53);
}

}  // namespace
}  // namespace tavora::profiles
