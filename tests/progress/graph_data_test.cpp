// Gathering the graph series of a range: the range check, the carried
// measurements and weights, exercise, ratings, water, and the targets.
#include <string>
#include <vector>

#include <cmath>
#include <map>
#include <tuple>

#include "nutrients/day_totals.h"
#include "platform/basic/numeric.h"
#include "progress/graph_data.h"
#include "progress_fixture.h"
#include "shell/nutrient_table.h"

namespace tavora::testsupport {
namespace {

using progress::GraphData;
using progress::GraphTargets;

class GraphDataTest : public ProgressTest {
  protected:
    const basic::Date start = day(2002, 3, 1);
    // Day numbers start at 1, as in GraphData, so on(1) is the first of March itself.
    basic::Date on(int dayNumber) const { return start.addDays(dayNumber - 1); }

    void insert(const std::string& sql, std::vector<basic::Variant> values) {
        profiles().execute(sql, db::Params(std::move(values)));
    }
    // A weight of 0 stands for a day without a weighing. Such a row still exists in the table, so
    // the gathering has to pass over it.
    void weigh(int dayNumber, double weight) {
        insert(
            "INSERT INTO UserProfile (UserID, ProfDate, Weight, WeightGoal, TargetCal) "
            "VALUES (?, ?, ?, 150, 1800)",
            {userId, on(dayNumber), weight});
    }
    // A chest or body fat of 0 means not measured that day, and the series then keeps the value
    // carried so far.
    void measure(basic::Date date, double chest, double bodyFat, double bmi = 0) {
        insert(
            "INSERT INTO Measurements (UserID, MeasureDate, Chest, BodyFat, CurrentBMI, "
            "TargetBMI) VALUES (?, ?, ?, ?, ?, 22)",
            {userId, date, chest, bodyFat, bmi});
    }
    // The duration is stored as text, which lets tests enter empty or unreadable ones beside
    // proper times.
    void exercise(int dayNumber, const char* duration, int calories) {
        insert(
            "INSERT INTO UserExerLog (UserID, ExerDate, Duration, Calories, TargetCalories) "
            "VALUES (?, ?, ?, ?, 300)",
            {userId, on(dayNumber), duration, calories});
    }
    // Collects days 1 to the given count of one series, so that a whole range can be compared with
    // a list in one step.
    std::vector<float> series(const GraphData& data, int code, int days) const {
        std::vector<float> values;
        for (int d = 1; d <= days; ++d) {
            values.push_back(data.at(code, d));
        }
        return values;
    }
    // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on. The results land
    // in data and targets, which keep their contents from one call to the next within a test.
    void gather(int days) { ASSERT_TRUE(progress::subGetGraphData(start, days, data, targets)); }

    GraphData data;
    GraphTargets targets;
};

TEST_F(GraphDataTest, RangesAreCheckedBeforeAnythingIsGathered) {
    // Both end days count. From January 1 to June 30, 2003 is 181 days and is refused, one day
    // less gives the largest accepted range of 180, and a range that starts and ends on the same
    // day counts as 1.
    const struct {
        basic::Date from;
        basic::Date to;
        std::optional<int> days;
        const char* message;
    } cases[] = {
        {day(2003, 1, 1), day(2003, 6, 30), std::nullopt, "Maximum plot of 180 days"},
        {day(2003, 1, 1), day(2003, 6, 29), 180, nullptr},
        {day(2003, 1, 2), day(2003, 1, 1), std::nullopt,
         "Start date cannot be on or after stop date"},
        {day(2003, 1, 1), day(2003, 1, 1), 1, nullptr},
    };
    for (const auto& c : cases) {
        if (c.message != nullptr) {
            host.expectMessage(c.message);
        }
        EXPECT_EQ(progress::acceptedDayCount(c.from, c.to), c.days);
        // Verifying inside the loop ties each expected message to its own case.
        host.verify();
    }
    // The last message is that of the third case, since the fourth range is accepted without one.
    EXPECT_EQ(host.messages().back().box.title, "Reselect start or stop date");
    // The gathering checks the length itself and returns false for 181 days, even when
    // acceptedDayCount was not asked first.
    EXPECT_FALSE(progress::subGetGraphData(start, 181, data, targets));
}

TEST_F(GraphDataTest, MeasurementsAndWeightsCarryOverTheDaysBetween) {
    // The newest measurement of all lies after the range.
    measure(day(2002, 5, 1), 41, 25, 23.456);
    // Day 3 shows the chest as measured, 40.6, but the days after it carry the rounded 41. Its
    // body fat of 0 leaves the 25 in place.
    measure(on(3), 40.6, 0);
    // From day 6 on body fat is 22, while the chest of 0 lets the 41 go on.
    measure(on(6), 0, 22);
    // Days 1 to 3 already show 180, the rounded first weight of the range. Day 4 shows 180.4 and
    // the days after it 180 again, the 0 of day 7 changes nothing, and day 9 brings 178.
    weigh(4, 180.4);
    weigh(7, 0);
    weigh(9, 178);
    gather(10);
    EXPECT_EQ(series(data, 43, 10),
              (std::vector<float>{41, 41, 40.6F, 41, 41, 41, 41, 41, 41, 41}));
    EXPECT_EQ(series(data, 40, 10), (std::vector<float>{25, 25, 25, 25, 25, 22, 22, 22, 22, 22}));
    EXPECT_FLOAT_EQ(data.at(41, 1), 23.456F);  // carried with its decimals
    EXPECT_EQ(series(data, 50, 10),
              (std::vector<float>{180, 180, 180, 180.4F, 180, 180, 180, 180, 178, 178}));
    // Lean weight from each day's weight and the body fat the range ends on.
    for (int d = 1; d <= 10; ++d) {
        const float weight = data.at(50, d);
        // The 22 measured on day 6 applies to the earlier days too, although series 40 shows 25
        // there. On day 1 this makes 180 * 22 / 100 = 39.6 of fat and 140.4 of lean weight.
        EXPECT_FLOAT_EQ(data.at(56, d), weight * 22 / 100) << d;
        EXPECT_FLOAT_EQ(data.at(55, d), weight - weight * 22 / 100) << d;
        EXPECT_FLOAT_EQ(data.at(57, d), weight) << d;
    }
    EXPECT_EQ(targets.GraphTargetBMI, 22);
    EXPECT_EQ(targets.GraphWeightGoal, 140);  // the newest profile row, after the range
}

TEST_F(GraphDataTest, ExerciseRatingsAndWaterOfEachDay) {
    // Minutes are added up without the seconds: 45 and 70 give 115 on day 2. On day 3 the empty
    // text and "soon" add no minutes, but their calories still count, so 100, 50 and 10 make 160.
    exercise(2, "00:45:30", 200);
    exercise(2, "01:10:00", 350);
    exercise(3, "", 100);
    exercise(3, "soon", 50);
    exercise(3, "00:20:00", 10);
    // Ratings are read by the rule that finds them numeric: separators and
    // exponents count, and text is passed over.
    const std::pair<int, const char*> ratings[] = {
        {1, "3"}, {1, "-2"}, {1, "Not Rated"}, {2, "1,000"}, {3, "1D2"}, {3, "1e999"}, {4, "2.5"}};
    // The sums expected are 3 - 2 = 1 on day 1, 1000 on day 2 and 100 on day 3, where 1e999 is
    // passed over. The 2.5 of day 4 becomes 2, because halves round to the even number.
    for (const auto& [day, rating] : ratings) {
        insert("INSERT INTO UserRecorder (UserID, ConDate, GlycemicRating) VALUES (?, ?, ?)",
               {userId, on(day), rating});
    }
    insert("INSERT INTO WaterCoffee (UserID, ConDate, Glasses, Cups) VALUES (?, ?, 0, 4)",
           {userId, on(2)});
    gather(4);
    EXPECT_EQ(series(data, 38, 4), (std::vector<float>{0, 550, 160, 0}));
    EXPECT_EQ(series(data, 39, 4), (std::vector<float>{0, 115, 20, 0}));
    EXPECT_EQ(series(data, 58, 4), (std::vector<float>{1, 1000, 100, 2}));
    EXPECT_EQ(series(data, 36, 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(series(data, 37, 4), (std::vector<float>{0, 4, 0, 0}));
    EXPECT_EQ(targets.ExerTargetCal, 300);
    // No intake: every nutrient series is 0.
    for (int code : {1, 2, 9, 16, 21, 51, 54}) {
        // Codes 51 and 54 are shares of the day's energy, so this also covers days whose energy is
        // 0, where a plain division would not give 0.
        EXPECT_EQ(series(data, code, 4), std::vector<float>(4, 0)) << code;
    }
}

TEST_F(GraphDataTest, TargetsDoNotOutliveTheirProfile) {
    profiles().execute("INSERT INTO UserNutrLvl (UserID, NutrCode, Percent) VALUES (?, 204, 30)",
                       {userId});
    exercise(1, "00:30:00", 100);
    gather(3);
    EXPECT_EQ(targets.FatPctTarget, 30);
    EXPECT_EQ(targets.ExerTargetCal, 300);

    // The current user decides whose rows are gathered. The second call writes into the same
    // targets, so values the new profile has no rows for must go back to 0 instead of keeping the
    // 30 and 300.
    shell::gUserID = static_cast<std::int16_t>(otherId);
    gather(3);
    EXPECT_EQ(targets.FatPctTarget, 0);
    EXPECT_EQ(targets.ExerTargetCal, 0);
    EXPECT_EQ(targets.GraphWeightGoal, 140);  // the second profile's own row
}

// The gathering told day by day, each day with its own queries, as a check
// on the range queries of the real one.
class DayByDayReference {
  public:
    DayByDayReference(basic::Date start, int days) : start_(start), days_(days) {}

    // Works in a fixed order: targets, then the newest rows as starting values, then each day, and
    // the weights last. The weights have to wait, because lean weight uses the body fat carried at
    // the end of the range.
    void run(GraphData& data, GraphTargets& targets) {
        auto& db = shell::gProfilesDb;
        const int user = shell::gUserID;
        targets = {};
        for (auto [code, target] : {std::pair{203, &targets.ProteinPctTarget},
                                    {204, &targets.FatPctTarget},
                                    {205, &targets.CarbPctTarget},
                                    {221, &targets.AlcoholPctTarget}}) {
            const auto percent = db.scalar(
                "SELECT Percent FROM UserNutrLvl WHERE UserID = ? AND NutrCode = ?", {user, code});
            // A user without a level for this nutrient keeps the 0 set by the reset above.
            if (!percent.isNull()) {
                *target = static_cast<std::int16_t>(std::nearbyint(percent.toDouble()));
            }
        }
        // Holds, by series code, the value shown on days without a measurement. A code that was
        // never filled reads as 0, so a user without measurements gets series of 0.
        std::map<int, double> carried;
        const char* fields[] = {"BodyFat", "CurrentBMI", "Chest",  "Abdomen", "Buttocks",
                                "RThigh",  "RCalf",      "RBicep", "RForearm"};
        // Runs parallel to fields: the same index gives the column and its series. A column added
        // to one list must be added to the other at the same place, and the loops that count to 9
        // must follow.
        const int codes[] = {40, 41, 43, 44, 45, 46, 47, 48, 49};
        // The newest row is taken over all dates, even after the range, and supplies the values
        // for days before the first measurement within it.
        auto newestMeasure = db.openRecordset(
            "SELECT * FROM Measurements WHERE UserID = ? ORDER BY MeasureDate DESC LIMIT 1",
            db::RecordsetType::Snapshot, {user});
        if (!newestMeasure.eof()) {
            for (int i = 0; i < 9; ++i) {
                const double value = num(newestMeasure[fields[i]]);
                // Carried values are rounded to whole numbers, except series 41, which keeps its
                // decimals.
                carried[codes[i]] = codes[i] == 41 ? value : std::nearbyint(value);
            }
            targets.GraphTargetBMI = num(newestMeasure["TargetBMI"]);
        }
        double weight = 0;
        auto newestProfile = db.openRecordset(
            "SELECT * FROM UserProfile WHERE UserID = ? ORDER BY ProfDate DESC LIMIT 1",
            db::RecordsetType::Snapshot, {user});
        if (!newestProfile.eof()) {
            // Stands only until a weighing is found in the range, and otherwise serves for every
            // day.
            weight = std::nearbyint(num(newestProfile["Weight"]));
            targets.GraphWeightGoal =
                static_cast<std::int16_t>(std::nearbyint(num(newestProfile["WeightGoal"])));
            targets.GraphTargetCal = num(newestProfile["TargetCal"]);
        }
        targets.ExerTargetCal = static_cast<std::int16_t>(
            std::nearbyint(num(db.scalar("SELECT TargetCalories FROM UserExerLog WHERE UserID = ? "
                                         "ORDER BY ExerDate DESC LIMIT 1",
                                         {user}))));
        // Turns bars into the unit plotted, by nutrient position. With 350 to a bar at position 8,
        // a total of 70 is 0.2 bars and 0.2 * 350 = 70 in the graph.
        const std::map<int, double> factors{
            {2, 2},  {3, 2},  {4, 2},  {5, 2},    {6, 30}, {7, 240},  {8, 350},  {9, 4},
            {10, 2}, {13, 4}, {16, 4}, {17, 500}, {18, 6}, {19, 0.1}, {20, 1.8}, {21, 2}};
        for (int d = 1; d <= days_; ++d) {
            const auto day = start_.addDays(d - 1);
            const auto totals = nutrients::sumDay(user, day);
            // Gives the day's total in bars. A position whose bar size is 0 yields 0 bars, which
            // avoids a division by zero.
            const auto bars = [&](int j) {
                const double perBar = shell::gNutrBars[static_cast<std::size_t>(j)].Val_Bar;
                return totals.Total[static_cast<std::size_t>(j)] != 0 && perBar != 0
                           ? totals.Total[static_cast<std::size_t>(j)] / perBar
                           : 0.0;
            };
            const double energy = totals.Total[1];
            // Energy is plotted as summed and does not go through bars.
            data.at(1, d) = static_cast<float>(energy);
            for (const auto& [j, factor] : factors) {
                data.at(j, d) = static_cast<float>(bars(j) * factor);
            }
            // Each pair is a nutrient position and the energy of one of its bars, and the results
            // fill series 51 to 54 in this order. Ten units at position 2 with 5 to a bar are 2
            // bars, so on a day of 360 the share is 2 * 18 / 360 * 100 = 10 percent.
            const std::pair<int, double> shares[] = {{2, 18}, {9, 16}, {16, 16}, {21, 14}};
            for (int i = 0; i < 4; ++i) {
                data.at(51 + i, d) = energy != 0
                                         ? static_cast<float>(bars(shares[i].first) *
                                                              shares[i].second / energy * 100)
                                         : 0.0F;
            }
            double calories = 0;
            double minutes = 0;
            auto exercises =
                db.openRecordset("SELECT * FROM UserExerLog WHERE UserID = ? AND ExerDate = ?",
                                 db::RecordsetType::Snapshot, {user, day});
            for (; !exercises.eof(); exercises.moveNext()) {
                calories += num(exercises["Calories"]);
                const std::string duration = exercises["Duration"].toTextOrEmpty();
                // Hours are the first two characters and minutes the two that begin five from the
                // end, so "01:05:30" gives 60 + 5 = 65. The length is tested first, since size() -
                // 5 would wrap around on a shorter text.
                if (duration.size() >= 5 && basic::isNumeric(duration.substr(0, 2)) &&
                    basic::isNumeric(duration.substr(duration.size() - 5, 2))) {
                    minutes += std::stod(duration.substr(0, 2)) * 60 +
                               std::stod(duration.substr(duration.size() - 5, 2));
                }
            }
            data.at(38, d) = static_cast<float>(calories);
            data.at(39, d) = static_cast<float>(minutes);
            auto measure = db.openRecordset(
                "SELECT * FROM Measurements WHERE UserID = ? AND MeasureDate = ? LIMIT 1",
                db::RecordsetType::Snapshot, {user, day});
            if (!measure.eof()) {
                // A measurement within the range replaces the target of the newest row, so the
                // last measured day of the range decides.
                targets.GraphTargetBMI = num(measure["TargetBMI"]);
            }
            for (int i = 0; i < 9; ++i) {
                const double value = measure.eof() ? 0 : num(measure[fields[i]]);
                // The measured day shows the exact value, while the following days get the rounded
                // one: 38.4 on the day itself, then 38.
                if (value != 0) {
                    data.at(codes[i], d) = static_cast<float>(value);
                    carried[codes[i]] = codes[i] == 41 ? value : std::nearbyint(value);
                } else {
                    data.at(codes[i], d) = static_cast<float>(carried[codes[i]]);
                }
            }
            double rating = 0;
            auto recorded = db.openRecordset(
                "SELECT GlycemicRating FROM UserRecorder WHERE UserID = ? AND ConDate = ?",
                db::RecordsetType::Snapshot, {user, day});
            for (; !recorded.eof(); recorded.moveNext()) {
                const std::string text = recorded["GlycemicRating"].toTextOrEmpty();
                if (basic::isNumeric(text)) {
                    // The sum is rounded after every row and not once at the end. Two ratings of
                    // 2.5 give 2 first and then 4, where rounding the total would give 5.
                    rating = std::nearbyint(rating + basic::cDbl(text));
                }
            }
            data.at(58, d) = static_cast<float>(rating);
            auto water = db.openRecordset(
                "SELECT * FROM WaterCoffee WHERE UserID = ? AND ConDate = ? LIMIT 1",
                db::RecordsetType::Snapshot, {user, day});
            data.at(36, d) = water.eof() ? 0.0F : static_cast<float>(num(water["Glasses"]));
            data.at(37, d) = water.eof() ? 0.0F : static_cast<float>(num(water["Cups"]));
        }
        for (int d = 1; d <= days_; ++d) {
            // Looks ahead for the first weight in the range that is not 0. Its rounded value
            // replaces that of the newest profile row, so the days before the first weighing show
            // it too.
            const double first = weighed(start_.addDays(d - 1));
            if (first != 0) {
                weight = std::nearbyint(first);
                break;
            }
        }
        for (int d = 1; d <= days_; ++d) {
            double today = weight;
            // A weighed day shows its exact weight and leaves the rounded one for the days after
            // it.
            if (const double found = weighed(start_.addDays(d - 1)); found != 0) {
                today = found;
                weight = std::nearbyint(found);
            }
            // By now carried[40] is the body fat at the end of the range, and it is applied to
            // every day alike.
            const double fat = today * carried[40] / 100;
            data.at(50, d) = static_cast<float>(today);
            data.at(55, d) = static_cast<float>(today - fat);
            data.at(56, d) = static_cast<float>(fat);
            data.at(57, d) = static_cast<float>(today);
        }
    }

  private:
    static double num(const basic::Variant& value) { return value.isNull() ? 0 : value.toDouble(); }
    // Gives 0 for a null weight, so callers treat it like a stored weight of 0 and look no further
    // into that day.
    static double weighed(basic::Date day) {
        return num(shell::gProfilesDb.scalar(
            "SELECT Weight FROM UserProfile WHERE UserID = ? AND ProfDate = ? LIMIT 1",
            {static_cast<int>(shell::gUserID), day}));
    }

    basic::Date start_;
    int days_;
};

TEST_F(GraphDataTest, RangeQueriesGiveWhatDayByDayQueriesGive) {
    // A nutrient table of energy, fat, carbohydrate, protein, alcohol and
    // calcium at their usual places.
    shell::gNutrBars = {};
    for (auto [position, code, perBar] : {std::tuple{1, 208, 100.0F},
                                          {2, 204, 5.0F},
                                          {9, 205, 10.0F},
                                          {16, 203, 5.0F},
                                          {21, 221, 7.0F},
                                          {8, 301, 350.0F}}) {
        shell::gNutrBars[static_cast<std::size_t>(position)].NutrCode = code;
        shell::gNutrBars[static_cast<std::size_t>(position)].Val_Bar = perBar;
    }
    const int foods[] = {1001, 1123, 5062, 9003, 14003, 20044, 11090};
    // Each food gets different amounts, so a mix-up of foods or servings changes the totals. Only
    // the food at index 4 contains alcohol.
    for (int i = 0; i < 7; ++i) {
        for (auto [nutrient, amount] : {std::pair{208, 90.0 + 40 * i},
                                        {204, 1.5 * i},
                                        {205, 12.0 + i},
                                        {203, 3.0 * i},
                                        {221, i == 4 ? 14.0 : 0},
                                        {301, 20.0 * i}}) {
            shell::gFoodDb.execute(
                "INSERT INTO HopNut (FoodCode, NutrCode, NutrVal) VALUES (?, ?, ?)",
                {foods[i], nutrient, amount});
        }
    }
    const int days = 40;
    for (int d = 1; d <= days; ++d) {
        // Every fifth day has no food at all, which brings days without energy into the
        // comparison. The others get four rows with four different foods, because the steps of 3
        // do not repeat within 7.
        for (int r = 0; r < (d % 5 == 0 ? 0 : 4); ++r) {
            // The first row of a day is "Not Rated" and the others are 1, 2 and 3, so a day with
            // food has a rating of 6.
            insert(
                "INSERT INTO UserRecorder (UserID, ConDate, FoodCode, Servings, MealID, "
                "GlycemicRating) VALUES (?, ?, ?, ?, 1, ?)",
                {userId, on(d), foods[(d + r * 3) % 7], 0.5 + r,
                 r == 0 ? std::string("Not Rated") : std::to_string(r)});
        }
        // Of every third day, the even ones have a readable duration of 65 minutes and the odd
        // ones only calories.
        if (d % 3 == 0) {
            exercise(d, d % 6 == 0 ? "01:05:30" : "", 100 + d);
        }
        // These are days 2, 9, 16, 23, 30 and 37. Days 2, 16 and 30 have a weight of 0 but a chest
        // of 38.4, and the other three the reverse, so both kinds of gap occur.
        if (d % 7 == 2) {
            weigh(d, d % 14 == 2 ? 0 : 170.6 - d / 10.0);
            measure(on(d), d % 2 == 0 ? 38.4 : 0, 20 + d % 4, 24.25);
        }
        // Every fourth day has no row for water, and its glasses and cups must come out as 0.
        if (d % 4 != 0) {
            insert("INSERT INTO WaterCoffee (UserID, ConDate, Glasses, Cups) VALUES (?, ?, ?, ?)",
                   {userId, on(d), d % 8, d % 3});
        }
    }
    profiles().execute(
        "INSERT INTO UserNutrLvl (UserID, NutrCode, Percent) VALUES (?, 203, 15), (?, 221, 5)",
        {userId, userId});
    // This row must not supply the starting values, since the measurement of day 37 is newer.
    // Taking it would put its 39 into the chest of day 1.
    measure(day(2002, 1, 1), 39, 24, 25.5);  // before the range

    gather(days);
    GraphData expected;
    GraphTargets expectedTargets;
    // Reads the same tables for the same current user as the gathering above, so any difference
    // comes from the way of querying.
    DayByDayReference(start, days).run(expected, expectedTargets);
    std::map<int, int> nonZero;
    for (int code = 1; code <= progress::kSeriesCount; ++code) {
        for (int d = 1; d <= days; ++d) {
            EXPECT_FLOAT_EQ(data.at(code, d), expected.at(code, d)) << code << " day " << d;
            // Counts the days with a value, because two series of nothing but 0 would agree
            // without proving anything.
            nonZero[code] += data.at(code, d) != 0 ? 1 : 0;
        }
    }
    // The fixture gives every kind of series something to compare.
    for (int code :
         {1, 2, 8, 9, 16, 21, 51, 52, 53, 54, 38, 39, 40, 41, 43, 50, 55, 56, 58, 36, 37}) {
        EXPECT_GT(nonZero[code], 0) << code;
    }
    EXPECT_EQ(targets, expectedTargets);
}

}  // namespace
}  // namespace tavora::testsupport
