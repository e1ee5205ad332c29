/*
 * Adds up nutrients from recorded servings and puts the results into the shared nutrient model
 * gNutrBars. The sum functions read intake rows, look up each food's amounts through an
 * IntakeSummer and return totals indexed by model record, without touching the model's figures.
 * The StandardLib functions write the model: clear, store totals, load targets, then split totals
 * into bars. That split works on the stored Total and Val_Bar, so it has to follow the totals.
 */
#include "nutrients/day_totals.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "nutrients/food_nutrients.h"
#include "platform/basic/error.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/module3.h"
#include "shell/shared_state.h"

namespace tavora::nutrients {

namespace {

using shell::gNutrBars;
using shell::kNutrientModelSize;

// One nutrient row of a food: its record number in the model and amount.
struct NutrientAmount {
    std::int16_t record;
    double value;
};
using FoodRows = std::vector<NutrientAmount>;

// Record numbers of the model by nutrient code (the first record of a code,
// as FindNutrient gives it).
std::unordered_map<std::int32_t, std::int16_t> modelRecords() {
    // Counts down so that the lowest record wins: a code held by records 40 and 3 is written as 40
    // first and then overwritten with 3. Index 0 is not part of the model.
    std::unordered_map<std::int32_t, std::int16_t> records;
    for (int k = kNutrientModelSize; k >= 1; --k)
        records[gNutrBars[static_cast<std::size_t>(k)].NutrCode] = static_cast<std::int16_t>(k);
    return records;
}

struct IntakeRow {
    basic::Date day;
    std::int32_t foodCode;
    double servings;
};

// Reads of one computation: each food's rows read once, inside one read
// transaction per database.
class IntakeSummer {
  public:
    // The transactions stay open as long as the object lives, so the reads made meanwhile belong
    // to one transaction per database.
    IntakeSummer()
        : records_(modelRecords()),
          profilesRead_(shell::gProfilesDb.transaction()),
          foodRead_(shell::gFoodDb.transaction()) {}

    ~IntakeSummer() {
        try {
            profilesRead_.commit();
            // An exception leaving a destructor would end the program, so a failed commit is
            // swallowed.
            foodRead_.commit();
        } catch (...) {  // NOLINT(bugprone-empty-catch): a read leaves nothing to undo
        }
    }
    IntakeSummer(const IntakeSummer&) = delete;
    IntakeSummer& operator=(const IntakeSummer&) = delete;

    // Takes in a food's row unless the model lacks its nutrient or it has no value.
    void take(std::int32_t foodCode, const db::RowView& row, int codeColumn) {
        // Makes the food's entry even when the row is then skipped. The value is expected in the
        // column right after codeColumn, which is 0 in the query for one food and 1 in the bulk
        // queries, where FoodCode comes first.
        auto& rows = foods_[foodCode];
        if (row.isNull(codeColumn) || row.isNull(codeColumn + 1))
            return;
        const auto found = records_.find(static_cast<std::int32_t>(row.integer(codeColumn)));
        if (found != records_.end())
            rows.push_back({found->second, row.real(codeColumn + 1)});
    }

    const FoodRows& rowsOf(std::int32_t foodCode) {
        auto found = foods_.find(foodCode);
        if (found != foods_.end())
            return found->second;
        // The entry is made before the query, so a food without nutrient rows is remembered as
        // empty and not asked for again. The reference stays valid because unordered_map does not
        // move its elements.
        auto& rows = foods_[foodCode];
        databaseOfFood(foodCode).forEachRow(
            isUserFood(foodCode) ? "SELECT NutrCode, NutrVal FROM NewFoodNutr WHERE FoodCode = ?"
                                 : "SELECT NutrCode, NutrVal FROM HopNut WHERE FoodCode = ?",
            {foodCode}, [&](const db::RowView& row) { take(foodCode, row, 0); });
        return rows;
    }

    // Reads the rows of many foods with one query per table.
    void readFoods(const std::vector<IntakeRow>& intake) {
        std::string mainCodes = "[";
        std::string userCodes = "[";
        for (const auto& row : intake) {
            // The emplace both removes duplicates and marks the food as read: intake of main foods
            // 12, 7, 12 gives the list 12,7. A food already cached is left out, so its amounts
            // cannot be doubled, and rowsOf later finds an entry for each listed food.
            if (foods_.emplace(row.foodCode, FoodRows{}).second) {
                auto& list = isUserFood(row.foodCode) ? userCodes : mainCodes;
                // A size of 1 means just the opening bracket, so the first code gets no comma.
                if (list.size() > 1) {
                    list += ',';
                }
                list += std::to_string(row.foodCode);
            }
        }
        const auto readAll = [this](db::Database& database, const char* sql,
                                    const std::string& codes) {
            // The closing bracket is added here. With no foods of a kind the text is [], for which
            // json_each gives no rows, so the query needs no special case.
            database.forEachRow(sql, {codes + "]"}, [this](const db::RowView& row) {
                take(static_cast<std::int32_t>(row.integer(0)), row, 1);
            });
        };
        readAll(shell::gFoodDb,
                "SELECT FoodCode, NutrCode, NutrVal FROM HopNut "
                "WHERE FoodCode IN (SELECT value FROM json_each(?))",
                mainCodes);
        readAll(shell::gProfilesDb,
                "SELECT FoodCode, NutrCode, NutrVal FROM NewFoodNutr "
                "WHERE FoodCode IN (SELECT value FROM json_each(?))",
                userCodes);
    }

    void add(NutrientTotals& totals, const IntakeRow& row) {
        // Adds to what is there, so a food eaten twice counts twice: 2 servings of an amount of 5
        // add 10 to the record's total.
        for (const auto& amount : rowsOf(row.foodCode))
            totals.Total[static_cast<std::size_t>(amount.record)] += row.servings * amount.value;
    }

  private:
    std::unordered_map<std::int32_t, std::int16_t> records_;
    std::unordered_map<std::int32_t, FoodRows> foods_;
    db::Transaction profilesRead_;
    db::Transaction foodRead_;
};

// An intake row that can be summed: it has a food and servings.
bool readIntakeRow(const db::RowView& row, int first, IntakeRow& into) {
    if (row.isNull(first) || row.isNull(first + 1))
        return false;
    into.foodCode = static_cast<std::int32_t>(row.integer(first));
    into.servings = row.real(first + 1);
    return true;
}

// The totals of the rows a query of FoodCode and Servings gives, in its order.
NutrientTotals sumRows(const char* sql, const db::Params& params) {
    NutrientTotals totals;
    // Made before the intake query so that this read falls inside the transaction too.
    IntakeSummer summer;
    std::vector<IntakeRow> intake;
    shell::gProfilesDb.forEachRow(sql, params, [&](const db::RowView& row) {
        IntakeRow taken{basic::Date(), 0, 0};
        if (readIntakeRow(row, 0, taken))
            intake.push_back(taken);
    });
    // Summing waits until the intake rows are collected, so the food queries do not run inside
    // that query's callback.
    for (const auto& row : intake)
        summer.add(totals, row);
    return totals;
}

}  // namespace

// A total of 27 at 10 per bar is 2.7 bars, so 2 whole and 0.7 left. Rounding down keeps the
// fraction from going negative: -0.5 bars become -1 and 0.5. A zero total or bar size gives the
// default split and avoids the division.
BarSplit splitBars(double total, float valBar) {
    if (valBar == 0 || total == 0)
        return {};
    const double bars = total / static_cast<double>(valBar);
    const double whole = std::floor(bars);
    // Written as a negated range test so that NaN, which fails both comparisons, is reported as an
    // overflow as well.
    if (!(whole >= std::numeric_limits<std::int32_t>::min() &&
          whole <= std::numeric_limits<std::int32_t>::max()))
        throw basic::Error(basic::err::Overflow, "Overflow");
    return {static_cast<std::int32_t>(whole), bars - whole};
}

NutrientTotals sumDay(std::int32_t userId, basic::Date day) {
    return sumRows(
        "SELECT FoodCode, Servings FROM UserRecorder WHERE ConDate = ? AND UserID = ? "
        "ORDER BY rowid",
        {day, userId});
}

NutrientTotals sumPlan(std::int32_t planNumber) {
    return sumRows(
        "SELECT FoodCode, Servings FROM UserMealPlan WHERE MealPlanNumber = ? ORDER BY rowid",
        {planNumber});
}

std::vector<DayTotals> sumDays(std::int32_t userId, basic::Date first, basic::Date last) {
    std::vector<DayTotals> days;
    // Makes one entry per day, both ends included, so days without intake keep their empty totals.
    // When first is after last the result is empty and nothing is read.
    for (basic::Date day = first; day <= last; day = day.addDays(1))
        days.push_back({day, {}});
    if (days.empty())
        return days;
    IntakeSummer summer;
    std::vector<IntakeRow> intake;
    shell::gProfilesDb.forEachRow(
        "SELECT ConDate, FoodCode, Servings FROM UserRecorder "
        "WHERE ConDate BETWEEN ? AND ? AND UserID = ? ORDER BY ConDate, rowid",
        {first, last, userId}, [&](const db::RowView& row) {
            // A row whose date cannot be parsed is skipped; `first` merely fills the field until
            // the test below.
            const auto day = basic::DateTime::parseIso(row.text(0));
            IntakeRow taken{day ? day->date : first, 0, 0};
            if (day && readIntakeRow(row, 1, taken))
                intake.push_back(taken);
        });
    // Loads the foods up front with two queries, where rowsOf would otherwise run one per food;
    // over many days this saves many queries.
    summer.readFoods(intake);
    for (const auto& row : intake)
        summer.add(days[static_cast<std::size_t>(row.day - first)].totals, row);
    return days;
}

}  // namespace tavora::nutrients

namespace tavora::nutrients::StandardLib {

// Leaves TargetBars and Val_Bar alone, as they do not depend on the day's intake.
void clearTotals() {
    for (int k = 1; k <= kNutrientModelSize; ++k) {
        auto& record = gNutrBars[static_cast<std::size_t>(k)];
        record.Total = 0;
        record.WholeBars = 0;
        record.Fraction = 0;
    }
}

void putTotals(const NutrientTotals& totals) {
    // WholeBars and Fraction keep their old values until calcBars runs.
    for (int k = 1; k <= kNutrientModelSize; ++k)
        gNutrBars[static_cast<std::size_t>(k)].Total = totals.Total[static_cast<std::size_t>(k)];
}

void SubGetTodays2() {
    ui::BusyPointer busy;
    // Cleared before the read, so if summing fails the model shows zeros and not the figures of an
    // earlier day.
    clearTotals();
    try {
        putTotals(sumDay(shell::gUserID, shell::gRecordDate.date));
        subGetTargets();
    } catch (const std::exception&) {
        // A failure in the targets also ends here, with the new totals already stored.
        ui::msgBox("Error in SubGetTodays2");
    }
}

void subGetTargets() {
    const auto records = modelRecords();
    shell::gProfilesDb.forEachRow(
        "SELECT NutrCode, NutrLvl FROM UserNutrLvl WHERE UserID = ?",
        {static_cast<int>(shell::gUserID)}, [&records](const db::RowView& row) {
            if (row.isNull(0) || row.isNull(1))
                return;
            const auto found = records.find(static_cast<std::int32_t>(row.integer(0)));
            // A nutrient without a row for this user keeps the TargetBars it had, since nothing is
            // reset beforehand. If a code has several rows, the last one read counts.
            if (found != records.end())
                gNutrBars[static_cast<std::size_t>(found->second)].TargetBars =
                    basic::cLng(row.real(1));
        });
    shell::Module3::subPointProfileCursor();
}

void calcBars(const std::function<bool()>& failed) {
    for (int k = 1; k <= kNutrientModelSize; ++k) {
        auto& record = gNutrBars[static_cast<std::size_t>(k)];
        try {
            // The split is finished before either field is written, so a record that overflows
            // keeps its previous WholeBars and Fraction.
            const BarSplit split = splitBars(record.Total, record.Val_Bar);
            record.WholeBars = split.WholeBars;
            record.Fraction = split.Fraction;
        } catch (const std::exception&) {
            // The callback decides what follows a failure: true goes on with the next record,
            // false leaves the remaining ones uncomputed.
            if (!failed())
                return;
        }
    }
}

void subCalcBars2() {
    calcBars([] {
        ui::msgBox("Error in subCalcBars2");
        // Going on after the message means one box per failing record, while the others still get
        // their bars.
        return true;
    });
}

}  // namespace tavora::nutrients::StandardLib
