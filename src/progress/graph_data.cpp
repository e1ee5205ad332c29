/*
 * Fills the graph table with one value per series code and day, and collects the targets that go
 * with it. A range is first checked and turned into a day count; a gathering then runs its steps
 * in a fixed order over the same table, targets and carried readings. The order is part of the
 * logic: the newest readings seed the gaps in the measurements, and the weights use the body fat
 * that the measurements leave behind. Failures are caught step by step, so one unreadable table
 * does not keep the other series from being filled.
 */
#include "progress/graph_data.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "nutrients/day_totals.h"
#include "platform/basic/numeric.h"
#include "platform/basic/variant.h"
#include "platform/db/database.h"
#include "platform/ui/host.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::progress {

namespace {

constexpr const char* kRangeTitle = "Reselect start or stop date";

// The day factors of the nutrient positions graphed by their bars.
constexpr std::array<std::pair<int, double>, 16> kBarFactors{{{2, 2},
                                                              {3, 2},
                                                              {4, 2},
                                                              {5, 2},
                                                              {6, 30},
                                                              {7, 240},
                                                              {8, 350},
                                                              {9, 4},
                                                              {10, 2},
                                                              {13, 4},
                                                              {16, 4},
                                                              {17, 500},
                                                              {18, 6},
                                                              {19, 0.1},
                                                              {20, 1.8},
                                                              {21, 2}}};

// The measurements graphed with their codes, in gathering order.
constexpr std::array<std::pair<int, const char*>, 9> kMeasures{{{40, "BodyFat"},
                                                                {41, "CurrentBMI"},
                                                                {43, "Chest"},
                                                                {44, "Abdomen"},
                                                                {45, "Buttocks"},
                                                                {46, "RThigh"},
                                                                {47, "RCalf"},
                                                                {48, "RBicep"},
                                                                {49, "RForearm"}}};

// A null field counts as 0, which the measurement and weight steps in turn treat as no reading.
double number(const basic::Variant& value) {
    return value.isNull() ? 0 : value.toDouble();
}

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
double wholeNumber(double value) {
    return std::nearbyint(value);
}

int userId() {
    return static_cast<int>(shell::gUserID);
}

// Minutes of an "hh:mm:ss" duration; none when it is not a time.
std::optional<int> minutesOf(const std::string& duration) {
    if (duration.size() < 5) {
        return std::nullopt;
    }
    const std::string hours = duration.substr(0, 2);
    const std::string minutes = duration.substr(duration.size() - 5, 2);
    if (!basic::isNumeric(hours) || !basic::isNumeric(minutes)) {
        return std::nullopt;
    }
    return static_cast<int>(std::stod(hours)) * 60 + static_cast<int>(std::stod(minutes));
}

// Runs the steps of one gathering; the first failure is told, later ones
// pass silently.
class Steps {
  public:
    // Calls may be nested: an inner step catches its own failure, so the outer step carries on
    // after it. The told flag is shared by both levels, which keeps a gathering to one message.
    void run(const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            const auto error = shell::currentError();
            // Error 3021 is passed over silently and does not use up the one message, so a later
            // failure of another kind is still told.
            if (!told_ && error.number() != 3021) {
                told_ = true;
                ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
                               " in subGetGraphData (graphing)",
                           ui::Buttons::OK, ui::Icon::None, ui::ProgramTitle);
            }
        }
    }

  private:
    bool told_ = false;
};

// Holds the state of a single gathering. The table and the targets belong to the caller and are
// held by reference, so they must outlive the object.
class Gathering {
  public:
    Gathering(basic::Date start, int days, GraphData& data, GraphTargets& targets)
        : start_(start), days_(days), data_(data), targets_(targets) {}

    void run() {
        // Cleared first because several steps write a target only when they find a row; without
        // this a missing row would leave the previous gathering's value.
        targets_ = {};
        steps_.run([this] { plannedShares(); });
        steps_.run([this] { newestReadings(); });
        steps_.run([this] { nutrients(); });
        steps_.run([this] { exercise(); });
        steps_.run([this] { measurements(); });
        steps_.run([this] { weights(); });
        steps_.run([this] { ratings(); });
        steps_.run([this] { waterAndCoffee(); });
    }

  private:
    basic::Date stop() const { return start_.addDays(days_ - 1); }
    // The start date is day 1, so a date two days later is day 3, matching the table's unused
    // column 0.
    int dayOf(basic::Date date) const { return date - start_ + 1; }

    // Rows of a table over the range, in date order, handed to `onRow`.
    void walk(const std::string& sql, const std::function<void(const db::Recordset&)>& onRow) {
        auto rows = shell::gProfilesDb.openRecordset(sql, db::RecordsetType::Snapshot,
                                                     {userId(), start_, stop()});
        for (; !rows.eof(); rows.moveNext()) {
            onRow(rows);
        }
    }

    void plannedShares() {
        const std::array<std::pair<int, std::int16_t*>, 4> shares{{
            {203, &targets_.ProteinPctTarget},
            {204, &targets_.FatPctTarget},
            {205, &targets_.CarbPctTarget},
            {221, &targets_.AlcoholPctTarget},
        }};
        for (const auto& [code, target] : shares) {
            // Each share has its own step, so one that cannot be read leaves the others intact. A
            // share without a row stays 0.
            steps_.run([&] {
                const auto percent = shell::gProfilesDb.scalar(
                    "SELECT Percent FROM UserNutrLvl WHERE UserID = ? AND NutrCode = ? LIMIT 1",
                    {userId(), code});
                if (!percent.isNull()) {
                    *target = static_cast<std::int16_t>(wholeNumber(percent.toDouble()));
                }
            });
        }
    }

    // Seeds carried_ and weight_ from the newest rows of all dates, not just those of the range.
    // Later steps fall back on these values, so this must run before measurements and weights. The
    // two tables are read in separate steps, so a failure in one does not lose the other.
    void newestReadings() {
        steps_.run([this] {
            auto newest = shell::gProfilesDb.openRecordset(
                "SELECT * FROM Measurements WHERE UserID = ? ORDER BY MeasureDate DESC, rowid DESC "
                "LIMIT 1",
                db::RecordsetType::Snapshot, {userId()});
            if (newest.eof()) {
                return;
            }
            for (const auto& [code, field] : kMeasures) {
                const double value = number(newest[field]);
                // Code 41 keeps its fraction; the other readings are carried as whole numbers.
                carried_[code] = code == 41 ? value : wholeNumber(value);
            }
            targets_.GraphTargetBMI = number(newest["TargetBMI"]);
        });
        steps_.run([this] {
            auto newest = shell::gProfilesDb.openRecordset(
                "SELECT * FROM UserProfile WHERE UserID = ? ORDER BY ProfDate DESC, rowid DESC "
                "LIMIT 1",
                db::RecordsetType::Snapshot, {userId()});
            if (newest.eof()) {
                return;
            }
            weight_ = wholeNumber(number(newest["Weight"]));
            targets_.GraphWeightGoal =
                static_cast<std::int16_t>(wholeNumber(number(newest["WeightGoal"])));
            targets_.GraphTargetCal = number(newest["TargetCal"]);
        });
    }

    void nutrients() {
        const auto totals = nutrients::sumDays(shell::gUserID, start_, stop());
        for (const auto& day : totals) {
            const int d = dayOf(day.day);
            // Turns a day's total into a number of bars. A table entry of 0 gives 0 bars instead
            // of a division by zero.
            const auto bars = [&](int position) {
                const double total = day.totals.Total.at(static_cast<std::size_t>(position));
                const float perBar =
                    shell::gNutrBars.at(static_cast<std::size_t>(position)).Val_Bar;
                return total != 0 && perBar != 0 ? total / perBar : 0.0;
            };
            const double energy = day.totals.Total[1];
            data_.at(1, d) = static_cast<float>(energy);
            for (const auto& [position, factor] : kBarFactors) {
                data_.at(position, d) = static_cast<float>(bars(position) * factor);
            }
            // Positions 2, 9, 16 and 21 fill codes 51 to 54 in this order. Each share is bars
            // times factor as a percentage of position 1's total: 10 bars at factor 18 against
            // 1800 give 10 * 18 / 1800 * 100 = 10. A day whose total there is 0 gets shares of 0.
            const std::array<std::pair<int, double>, 4> shares{
                {{2, 18}, {9, 16}, {16, 16}, {21, 14}}};
            for (std::size_t i = 0; i < shares.size(); ++i) {
                data_.at(51 + static_cast<int>(i), d) =
                    energy != 0 ? static_cast<float>(bars(shares[i].first) * shares[i].second /
                                                     energy * 100)
                                : 0.0F;
            }
        }
    }

    void exercise() {
        steps_.run([this] {
            // The latest date supplies the target, and among several rows of that date the one
            // with the lowest rowid.
            const auto target = shell::gProfilesDb.scalar(
                "SELECT TargetCalories FROM UserExerLog WHERE UserID = ? "
                "ORDER BY ExerDate DESC, rowid LIMIT 1",
                {userId()});
            targets_.ExerTargetCal = static_cast<std::int16_t>(wholeNumber(number(target)));
        });
        // Rows are added onto these cells, so they must start at 0; otherwise gathering into the
        // same table twice would count the exercise double.
        for (int d = 1; d <= days_; ++d) {
            data_.at(38, d) = 0;
            data_.at(39, d) = 0;
        }
        walk(
            "SELECT ExerDate, Duration, Calories FROM UserExerLog WHERE UserID = ? "
            "AND ExerDate BETWEEN ? AND ? ORDER BY ExerDate, rowid",
            [this](const db::Recordset& row) {
                const int d = dayOf(row["ExerDate"].toDate());
                // In a step of its own, so that unreadable calories do not stop the row's minutes
                // or the rows that follow. A duration that cannot be read likewise leaves the
                // calories counted.
                steps_.run([&] { data_.at(38, d) += static_cast<float>(number(row["Calories"])); });
                if (const auto minutes = minutesOf(row["Duration"].toTextOrEmpty())) {
                    data_.at(39, d) += static_cast<float>(*minutes);
                }
            });
    }

    // Fills every day of the range: a day's own reading where there is one, else the last one
    // carried. Days before the first reading in the range show the seed from newestReadings.
    void measurements() {
        std::map<int, std::map<int, double>> readings;  // day -> code -> value (0: none)
        std::map<int, double> dayTargets;
        walk(
            "SELECT * FROM Measurements WHERE UserID = ? AND MeasureDate BETWEEN ? AND ? "
            "ORDER BY MeasureDate, rowid",
            [&](const db::Recordset& row) {
                const int d = dayOf(row["MeasureDate"].toDate());
                if (readings.count(d) != 0) {
                    return;  // the day's first row counts
                }
                auto& day = readings[d];
                for (const auto& [code, field] : kMeasures) {
                    day[code] = number(row[field]);
                }
                dayTargets[d] = number(row["TargetBMI"]);
            });
        for (int d = 1; d <= days_; ++d) {
            const auto found = readings.find(d);
            if (found != readings.end()) {
                // Days run upwards, so the target of the last measured day in the range ends up
                // replacing the newest row's.
                targets_.GraphTargetBMI = dayTargets[d];
            }
            for (const auto& [code, field] : kMeasures) {
                const double value = found != readings.end() ? found->second[code] : 0;
                // Gaps are judged per code, so a row with only some fields filled still carries
                // the others forward. The day itself shows the exact value and later days the
                // rounded one: a chest of 96.4 on day 3 is shown as 96.4 there and as 96 from day
                // 4 until the next reading.
                if (value != 0) {
                    data_.at(code, d) = static_cast<float>(value);
                    carried_[code] = code == 41 ? value : wholeNumber(value);
                } else {
                    data_.at(code, d) = static_cast<float>(carried_[code]);
                }
            }
        }
    }

    void weights() {
        std::map<int, double> weighed;  // day -> the first row's weight
        walk(
            "SELECT ProfDate, Weight FROM UserProfile WHERE UserID = ? "
            "AND ProfDate BETWEEN ? AND ? ORDER BY ProfDate, rowid",
            [&](const db::Recordset& row) {
                // Keeps the first row of each day; later rows of the same day are ignored, even
                // when the first holds 0.
                weighed.try_emplace(dayOf(row["ProfDate"].toDate()), number(row["Weight"]));
            });
        // The first weight found in the range replaces the newest one as the seed, so the days
        // before it match what follows. With 82.4 on day 3 as the only weight, days 1 and 2 show
        // 82, day 3 shows 82.4 and later days show 82.
        for (const auto& [day, weight] : weighed) {
            if (weight != 0) {
                weight_ = wholeNumber(weight);
                break;
            }
        }
        // One percentage serves the whole range: the value carried out of the measurements step,
        // which must therefore have run before.
        const double bodyFat = carried_[40];
        for (int d = 1; d <= days_; ++d) {
            const auto found = weighed.find(d);
            double weight = weight_;
            if (found != weighed.end() && found->second != 0) {
                weight = found->second;
                weight_ = wholeNumber(weight);
            }
            // Splits the weight into fat and the rest: 80 at 25 percent gives 20 for code 56 and
            // 60 for code 55. Codes 50 and 57 both hold the full weight.
            const double fat = weight * bodyFat / 100;
            data_.at(50, d) = static_cast<float>(weight);
            data_.at(55, d) = static_cast<float>(weight - fat);
            data_.at(56, d) = static_cast<float>(fat);
            data_.at(57, d) = static_cast<float>(weight);
        }
    }

    void ratings() {
        std::map<int, double> sums;
        walk(
            "SELECT ConDate, GlycemicRating FROM UserRecorder WHERE UserID = ? "
            "AND ConDate BETWEEN ? AND ? ORDER BY ConDate, rowid",
            [&](const db::Recordset& row) {
                const std::string rating = row["GlycemicRating"].toTextOrEmpty();
                if (basic::isNumeric(rating)) {
                    auto& sum = sums[dayOf(row["ConDate"].toDate())];
                    // Rounded after each addition, not once at the end: 1.4 and 1.4 give 1, then
                    // 2.4, which becomes 2. Ratings that are not numeric are skipped.
                    sum = wholeNumber(sum + basic::cDbl(rating));
                }
            });
        for (int d = 1; d <= days_; ++d) {
            // Looking up a day without ratings creates it with a sum of 0, so every day of the
            // range is written.
            data_.at(58, d) = static_cast<float>(sums[d]);
        }
    }

    void waterAndCoffee() {
        std::map<int, std::pair<double, double>> days;
        walk(
            "SELECT ConDate, Glasses, Cups FROM WaterCoffee WHERE UserID = ? "
            "AND ConDate BETWEEN ? AND ? ORDER BY ConDate, rowid",
            [&](const db::Recordset& row) {
                // The day's first row counts, and a second one is not added to it. Days without a
                // row come out as 0 and 0 in the loop below.
                days.try_emplace(dayOf(row["ConDate"].toDate()), number(row["Glasses"]),
                                 number(row["Cups"]));
            });
        for (int d = 1; d <= days_; ++d) {
            const auto& [glasses, cups] = days[d];
            data_.at(36, d) = static_cast<float>(glasses);
            data_.at(37, d) = static_cast<float>(cups);
        }
    }

    basic::Date start_;
    int days_;
    GraphData& data_;
    GraphTargets& targets_;
    Steps steps_;
    // The last known reading by measurement code. A code that was never set reads as 0.
    std::map<int, double> carried_;
    // The last known weight as a whole number, used for days without one of their own.
    double weight_ = 0;
};

// Guards against re-entry on one thread, for example from a handler that runs while a step's
// message box is open. It is a plain flag and does not coordinate several threads.
bool gathering = false;

}  // namespace

std::optional<int> acceptedDayCount(basic::Date start, basic::Date stop) {
    // Both ends count, so the 3rd to the 5th of a month gives 5 - 3 + 1 = 3 days.
    const int days = stop - start + 1;
    const char* refusal = days > kMaxGraphDays ? "Maximum plot of 180 days"
                          : days <= 0          ? "Start date cannot be on or after stop date"
                                               : nullptr;
    if (refusal != nullptr) {
        ui::msgBox(refusal, ui::Buttons::OK, ui::Icon::Critical, kRangeTitle);
        return std::nullopt;
    }
    return days;
}

bool subGetGraphData(basic::Date start, int days, GraphData& data, GraphTargets& targets) {
    // The day count is checked again here because the table has room for days 1 to 180 only; a
    // count outside that also returns false and leaves the table and targets untouched.
    if (gathering || days < 1 || days > kMaxGraphDays) {
        return false;
    }
    gathering = true;
    Gathering(start, days, data, targets).run();
    // Reached even after a failed step, because Steps catches what the steps throw. Work added to
    // the gathering outside a step could throw past this line and block later gatherings.
    gathering = false;
    return true;
}

}  // namespace tavora::progress
