/*
 * Checks Module6::averageRange, which goes through the days of a range, averages their intake into
 * gNutrAvg and returns the energy total, or no value after an error. Intake is recorded on days in
 * March, the range is averaged, and gNutrAvg is compared with figures worked out by hand or day by
 * day. The routine works through the globals gRecordDate and gNutrBars, which other screens use as
 * well, so several tests check that both are back on the original day afterwards, even when a step
 * in the middle throws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../nutrients/nutrient_fixture.h"
#include "intake/intake_fixture.h"
#include "nutrients/day_totals.h"
#include "platform/basic/clock.h"
#include "platform/basic/numeric.h"
#include "report_fakes.h"
#include "reports/averaging.h"
#include "shell/nutrient_table.h"
#include "support/fixture_foods.h"

namespace tavora::reports {
namespace {

using shell::gNutrBars;
namespace food = testsupport::food;

using testing::kOneBar;

// Adds a food whose servings are easy to follow: one serving of kOneBar is 100 in record 1 and
// exactly one bar in record 2.
class AveragingTest : public nutrients::testing::NutrientTest {
  protected:
    void SetUp() override {
        NutrientTest::SetUp();
        addProfileRow("2026-01-01", 1800, 150);
        shell::gFoodDb.execute("INSERT INTO HopNut VALUES (?, ?, 100)",
                               {kOneBar, gNutrBars[1].NutrCode});
        // Storing the nutrient's own Val_Bar as the amount makes servings and bars of record 2 the
        // same number.
        shell::gFoodDb.execute("INSERT INTO HopNut VALUES (?, ?, ?)",
                               {kOneBar, gNutrBars[2].NutrCode, gNutrBars[2].Val_Bar});
        // The tests expect 7 target bars from this 6.6.
        addTarget(gNutrBars[2].NutrCode, 6.6);
    }

    // No value means an error was reported. A refused range still gives a value, namely 0.
    std::optional<float> average(int first, int last) {
        return Module6::averageRange(progress, day(first), day(last));
    }

    testing::RecordingOptions progress;
    // Puts today on 1 June, well away from the days in March that are averaged, so that a mix-up
    // of today and the record date shows.
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 6, 1), basic::TimeOfDay::fromHms(9, 0, 0)}};
};

struct RangeCase {
    const char* name;
    std::vector<std::pair<int, double>> servings;  // day of March, servings of kOneBar
    int first;
    int last;
    std::int32_t wholeBars;
    double fraction;
};

// GoogleTest finds this by argument lookup and prints the name in failures; without it the struct
// would appear as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class AveragingRangeTest : public AveragingTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(AveragingRangeTest, AveragesTheDailyBarsOverEveryDayOfTheRange) {
    const RangeCase& c = GetParam();
    // Counts just the servings inside the range, as a reference for the routine's own selection of
    // rows.
    double eaten = 0;
    for (const auto& [dayOfMonth, servings] : c.servings) {
        record(dayOfMonth, kOneBar, servings);
        if (dayOfMonth >= c.first && dayOfMonth <= c.last)
            eaten += servings;
    }

    const auto result = average(c.first, c.last);

    // Both ends of the range count, so the 5th to the 7th is three days.
    const int days = c.last - c.first + 1;
    ASSERT_TRUE(result.has_value());
    // The return value is the sum over the range, while record 1 of gNutrAvg holds that sum
    // divided by the days. For servings of 1, 1 and 2 the two are 400 and 400 / 3.
    EXPECT_FLOAT_EQ(*result, static_cast<float>(100 * eaten));
    EXPECT_DOUBLE_EQ(gNutrAvg[1].Total, 100 * eaten / days);
    // Record 1 carries a total and no bars; from record 2 on it is the other way round.
    EXPECT_EQ(gNutrAvg[1].WholeBars, 0);
    EXPECT_EQ(gNutrAvg[1].Fraction, 0);
    // Whole bars and fractions are averaged apart from each other, so a rounded whole bar does not
    // carry over into the fraction.
    EXPECT_EQ(gNutrAvg[2].WholeBars, c.wholeBars);
    EXPECT_NEAR(gNutrAvg[2].Fraction, c.fraction, 1e-9);
    EXPECT_EQ(gNutrAvg[2].TargetBars, 7);
    for (int j = 2; j <= shell::kNutrientModelSize; ++j)
        EXPECT_EQ(gNutrAvg[static_cast<std::size_t>(j)].Total, 0) << "record " << j;
    // The texts are padded to fixed widths of 8 and 50 characters.
    EXPECT_EQ(gNutrAvg[2].NutrName.size(), 8u);
    EXPECT_EQ(gNutrAvg[2].NutrDesc.size(), 50u);
    EXPECT_EQ(progress.captions, std::vector<std::string>{"Averaging"});
    EXPECT_EQ(progress.maxima, std::vector<int>{days});
    // The gauge gets one value for each day, days without food included.
    EXPECT_EQ(progress.values.size(), static_cast<std::size_t>(days));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, AveragingRangeTest,
    ::testing::Values(
        RangeCase{"OneDay", {{5, 1.5}}, 5, 5, 1, 0.5},
        RangeCase{"OneOneTwoGivesOne", {{5, 1}, {6, 1}, {7, 2}}, 5, 7, 1, 0},
        RangeCase{"OneTwoGivesTwo", {{5, 1}, {6, 2}}, 5, 6, 2, 0},
        RangeCase{"OneAndEmptyDayGivesZero", {{5, 1}}, 5, 6, 0, 0},
        RangeCase{"EmptyDaysCountInTheDivisor", {{5, 1.5}}, 5, 8, 0, 0.125},
        RangeCase{"RowsOutsideTheRangeLeftOut", {{4, 3}, {5, 1}, {6, 1}, {7, 3}}, 5, 6, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AveragingTest, RangesOfMoreThanNinetyDaysOrBackwardsAreRefused) {
    struct Case {
        basic::Date first;
        basic::Date last;
        const char* message;  // nullptr: accepted
    };
    // Adding 89 days makes a range of 90 days, the longest accepted; adding 90 makes 91.
    const basic::Date start = day(1);
    const std::vector<Case> cases{
        {start, start.addDays(89), nullptr},
        {start, start.addDays(90), "Maximum avg days of 90"},
        {start, start.addDays(40000), "Maximum avg days of 90"},
        {start, start.addDays(-1), "Start date cannot be on or after stop date"},
    };
    record(1, kOneBar, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last - c.first + 1);
        const basic::DateTime before{day(20), {}};
        shell::gRecordDate = before;
        // A leftover figure that has to be gone afterwards: a refused range must clear the table
        // too, or a report would show the previous averages.
        gNutrAvg[2].WholeBars = 9;
        if (c.message != nullptr)
            host.expectMessage(c.message);

        const auto result = Module6::averageRange(progress, c.first, c.last);

        // A refusal has been explained to the user by its message, so it counts as an answer of 0
        // and not as an error.
        ASSERT_TRUE(result.has_value());
        if (c.message == nullptr) {
            EXPECT_FLOAT_EQ(*result, 200);
            EXPECT_EQ(gNutrAvg[2].WholeBars, 0);  // 2 bars over 90 days
        } else {
            EXPECT_EQ(*result, 0);
            EXPECT_EQ(gNutrAvg[2].WholeBars, 0);
        }
        EXPECT_EQ(shell::gRecordDate, before);
    }
}

TEST_F(AveragingTest, RunOverAllDaysAtOnceMatchesTheDayByDayComputation) {
    // Nothing is eaten on day 5, yet it counts among the five days that the sums are divided by.
    const std::vector<std::pair<int, std::int32_t>> eaten{
        {3, food::kApple}, {3, food::kRice},   {4, food::kEgg},    {4, food::kBeer},
        {6, food::kRice},  {6, food::kButter}, {7, food::kBanana}, {7, kOneBar}};
    for (const auto& [dayOfMonth, code] : eaten)
        record(dayOfMonth, code, 1.75);
    // Gives every nutrient in use a target. Record 2 is left out because SetUp has added its
    // target already; the loop runs by reference, so comparing addresses finds that record.
    for (const auto& record : gNutrBars)
        if (record.NutrCode != 0 && &record != &gNutrBars[2])
            addTarget(record.NutrCode, 3);

    ASSERT_TRUE(average(3, 7).has_value());

    std::array<NutrAvgRec, shell::kNutrientModelSize + 1> dayByDay{};
    for (int d = 3; d <= 7; ++d) {
        // The order matters: the date selects the day, SubGetTodays2 gathers that day's intake,
        // and subCalcBars2 turns it into bars.
        shell::gRecordDate = basic::DateTime{day(d), {}};
        nutrients::StandardLib::SubGetTodays2();
        nutrients::StandardLib::subCalcBars2();
        dayByDay[1].Total += gNutrBars[1].Total;
        for (int j = 2; j <= shell::kNutrientModelSize; ++j) {
            dayByDay[static_cast<std::size_t>(j)].WholeBars +=
                gNutrBars[static_cast<std::size_t>(j)].WholeBars;
            dayByDay[static_cast<std::size_t>(j)].Fraction +=
                gNutrBars[static_cast<std::size_t>(j)].Fraction;
        }
    }
    for (int j = 1; j <= shell::kNutrientModelSize; ++j) {
        const auto k = static_cast<std::size_t>(j);
        EXPECT_DOUBLE_EQ(gNutrAvg[k].Total, dayByDay[k].Total / 5) << "record " << j;
        // Dividing by 5.0 keeps the decimals, so that cLng does the rounding and not an integer
        // division.
        EXPECT_EQ(gNutrAvg[k].WholeBars, basic::cLng(dayByDay[k].WholeBars / 5.0))
            << "record " << j;
        EXPECT_NEAR(gNutrAvg[k].Fraction, dayByDay[k].Fraction / 5, 1e-9) << "record " << j;
        // Targets are carried over as they are, not averaged.
        EXPECT_EQ(gNutrAvg[k].TargetBars, gNutrBars[k].TargetBars) << "record " << j;
    }
}

TEST_F(AveragingTest, LeavesTheRecordDateAndItsNutrientTableAsTheyWere) {
    // Three servings on today's date act as a decoy: if the table were rebuilt for today and not
    // for the record date, record 1 would show 300.
    shell::gProfilesDb.execute(
        "INSERT INTO UserRecorder (UserID, ConDate, FoodCode, Servings, MealID) "
        "VALUES (?, ?, ?, 3, 1)",
        {kAnn, basic::today(), kOneBar});
    record(5, kOneBar, 1);
    record(6, kOneBar, 2);
    shell::gRecordDate = basic::DateTime{day(5), {}};

    ASSERT_TRUE(average(5, 6).has_value());

    EXPECT_EQ(shell::gRecordDate, (basic::DateTime{day(5), {}}));
    // 100 is day 5's single serving; a table left on day 6, the last day averaged, would show 200.
    EXPECT_EQ(gNutrBars[1].Total, 100);
    EXPECT_EQ(gNutrBars[2].WholeBars, 1);
}

TEST_F(AveragingTest, AnErrorIsReportedAndToldApartFromARangeWithoutFood) {
    shell::gRecordDate = basic::DateTime{day(20), {}};
    // Without its table the intake query fails, which must give no value. A range without food
    // would give 0.
    shell::gProfilesDb.execute("DROP TABLE UserRecorder");
    host.expectMessageStartingWith("Error # ");

    EXPECT_FALSE(average(5, 6).has_value());
    EXPECT_EQ(shell::gRecordDate, (basic::DateTime{day(20), {}}));
}

// Progress that fails when the gauge reaches one day of the range, as any
// step inside the averaging loop may.
class FailingProgress : public testing::RecordingOptions {
  public:
    explicit FailingProgress(int failingDay) : failingDay_(failingDay) {}
    // Throws before passing the value on, so the failing step is not recorded as progress.
    void setGaugeValue(int value) override {
        if (value == failingDay_) {
            throw basic::Error(basic::err::Overflow);
        }
        RecordingOptions::setGaugeValue(value);
    }

  private:
    int failingDay_;
};

TEST_F(AveragingTest, AFailureInsideTheRangeLeavesTheRecordDateWithItsOwnNutrientTable) {
    record(20, kOneBar, 3);
    for (int d = 5; d <= 7; ++d) {
        record(d, kOneBar, 1);
    }
    // Fails once at gauge value 0 and once at value 2, to cover an early stop as well as one
    // further into the range.
    for (const int failingDay : {0, 2}) {
        SCOPED_TRACE(failingDay);
        shell::gRecordDate = basic::DateTime{day(20), {}};
        nutrients::StandardLib::SubGetTodays2();
        nutrients::StandardLib::subCalcBars2();
        // Makes sure the table starts on day 20 with 3 servings. Days 5 to 7 have one serving
        // each, so a table left on any of them would show 100.
        ASSERT_EQ(gNutrBars[1].Total, 300);
        FailingProgress failing(failingDay);
        host.expectMessageStartingWith("Error # 6");

        EXPECT_FALSE(Module6::averageRange(failing, day(5), day(7)).has_value());

        // Checked inside the loop, so that a missing message is reported for the right failing
        // day.
        host.verify();
        EXPECT_EQ(shell::gRecordDate, (basic::DateTime{day(20), {}}));
        EXPECT_EQ(gNutrBars[1].Total, 300) << "day 20's intake, not the failing day's";
        EXPECT_EQ(gNutrBars[2].WholeBars, 3);
    }
}

// A report averaged while the intake screen shows another day: afterwards
// the screen, the record date and the nutrient table still agree on that
// day, so water and food go to the day the screen shows.
class AveragingBesideTheIntakeScreenTest : public intake::testing::IntakeTest {};

TEST_F(AveragingBesideTheIntakeScreenTest, TheIntakeScreensDayStaysTheRecordDate) {
    // One apple lies inside the averaged range and two on the day shown, so the two days have
    // different totals.
    record(day(2), food::kApple, 1, 1);
    record(day(8), food::kApple, 2, 1);
    auto& screen = open();
    screen.dtRecordDate.userSetValue({day(8), {}});
    const double shownTotal = gNutrBars[1].Total;
    // With a total of 0 the comparison at the end would prove little.
    ASSERT_GT(shownTotal, 0);
    testing::RecordingOptions progress;

    ASSERT_TRUE(Module6::averageRange(progress, day(1), day(3)).has_value());

    EXPECT_EQ(screen.dtRecordDate.date(), day(8));
    EXPECT_EQ(shell::gRecordDate.date, day(8));
    EXPECT_EQ(gNutrBars[1].Total, shownTotal);
}

}  // namespace
}  // namespace tavora::reports
