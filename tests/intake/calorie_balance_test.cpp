// The Calorie Balancer and the Personal Food Rating on their own labels.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "intake/calorie_balance.h"
#include "platform/basic/clock.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_rec.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::intake {
namespace {

// Tests the calorie balance, the daily rating total and the rating target by writing rows to a
// test profiles database and comparing the text the functions return. The fixture points the
// shared database and user number at test data and holds the clock at 10 March 2026, so "today" is
// the same on each run. Each test walks a table of cases and empties the table it fills before the
// next case. The balance also writes to two labels of a bare form, whose colours are checked along
// with one caption.
constexpr draw::Color kGreen = draw::rgb(0, 192, 0);
constexpr draw::Color kRed = draw::rgb(255, 0, 0);

class BalanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first because the lines after it fill the shared state that the tested
        // functions read.
        testsupport::resetProgramState();
        shell::gFoodDbPath = data.foodPath();
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
        shell::gUserID = 7;
    }
    void TearDown() override { testsupport::resetProgramState(); }

    static basic::Date day(int d) { return basic::Date::fromYmd(2026, 3, d); }
    // A null rating is bound as an empty Variant and "" as text, so the two are different inputs
    // for the rating total.
    void record(basic::Date conDate, double calories, const char* rating = nullptr,
                int userId = 7) {
        shell::gProfilesDb.execute(
            "INSERT INTO UserRecorder (UserID, ConDate, Calories, GlycemicRating) "
            "VALUES (?, ?, ?, ?)",
            {userId, conDate, calories,
             rating == nullptr ? basic::Variant() : basic::Variant(std::string(rating))});
    }

    basic::ClockOverride clock{basic::DateTime{day(10), basic::TimeOfDay::fromHms(9, 0)}};
    ui::testing::ScriptedHost host;
    testsupport::TestDataFolder data;
    // Must stay above the two labels: members are built in declaration order, and both references
    // come from this form's add.
    ui::Form screen{"frmFood"};
    ui::Label& value = screen.add<ui::Label>("lblCalorieBank");
    ui::Label& caption = screen.add<ui::Label>("Label8");
};

TEST_F(BalanceTest, BalancerSumsTheEightDaysEndingTodayAgainstEightTargets) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> rows;  // day of March, calories
        basic::Variant target;
        const char* text;
        const char* caption;  // after "Before:" stood there
        draw::Color color;
    };
    // The expected text is the size of intake minus eight targets. For the window bounds, 3 to 10
    // March count and the 2nd and 11th do not: 2000 - 8 x 100 = 1200, a debit. At exactly eight
    // targets, 16000 - 16000 = 0 and the caption is left alone. In the rounding case the running
    // sum goes 0.5 to 0, 0.5 to 0, then 1.5 to 2.
    const Case cases[] = {
        {"no intake", {}, 2000.0, "16000", "Credit:", kGreen},
        {"no target yet", {{10, 500}}, basic::Variant(), "500", "Debit:", kRed},
        {"window bounds",
         {{2, 9000}, {3, 1000}, {10, 1000}, {11, 9000}},
         100.0,
         "1200",
         "Debit:",
         kRed},
        {"exactly eight targets", {{4, 8000}, {9, 8000}}, 2000.0, "0", "Before:", kRed},
        {"rounded after each row", {{5, 0.5}, {6, 0.5}, {7, 1.5}}, 0.0, "2", "Debit:", kRed},
        {"another profile's rows", {{10, 99999}}, 10.0, "80", "Credit:", kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        // The owner of the rows hangs on the text of the case, so rename that case in both places.
        // Under user 7 its 99999 calories would turn the 80 credit into a debit.
        for (const auto& [d, calories] : c.rows)
            record(day(d), calories, nullptr,
                   std::string(c.what) == "another profile's rows" ? 8 : 7);
        testsupport::setProfileCursorValues(c.target);
        shell::gRecordDate = basic::DateTime{day(1), {}};  // the record date plays no part
        caption.setCaption("Before:");
        EXPECT_EQ(f_Calorie_Bank(value, caption), c.text);
        EXPECT_EQ(caption.caption(), c.caption);
        EXPECT_EQ(value.foreColor(), c.color);
        EXPECT_EQ(caption.foreColor(), c.color);
    }
}

TEST_F(BalanceTest, DailyRatingTotalSumsNumbersOnlyAndDropsTheSign) {
    struct Case {
        std::vector<const char*> ratings;
        const char* total;
    };
    // In the first case the word is skipped and 55 + 20 - 80 = -5 is returned as "5".
    const Case cases[] = {
        {{"55", "Acceptable", "20", "-80"}, "5"},
        {{"2.5", "2.5"}, "4"},  // 2.5 rounds to 2, then 4.5 to 4
        {{"-3", nullptr, "", "Not Rated"}, "3"},
        {{}, "0"},
    };
    for (const auto& c : cases) {
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        for (const char* rating : c.ratings)
            record(day(4), 100, rating);
        // Were this row counted, each total would be off by its 40.
        record(day(5), 100, "40");  // another day
        EXPECT_EQ(f_Points_Daily(day(4)), c.total);
    }
}

TEST_F(BalanceTest, RatingTargetIsTheNewestPositiveOne) {
    struct Case {
        std::vector<std::pair<const char*, basic::Variant>> rows;  // ProfDate, PRTarget
        const char* target;
    };
    // An empty or zero target in the newest row is passed over for an older one: 5 then empty
    // gives "5". With -4 then 0, the zero is skipped and -4 comes back without its sign.
    const Case cases[] = {
        {{{"2026-01-01", 5}, {"2026-02-01", basic::Variant()}}, "5"},
        {{{"2026-01-01", 5}, {"2026-02-01", 9}}, "9"},
        {{{"2026-02-01", 3}, {"2026-01-01", 8}}, "3"},  // newest by date, not by row
        {{}, "0"},
        {{{"2026-01-01", -4}, {"2026-02-01", 0}}, "4"},
        {{{"2026-01-01", 0}}, "0"},
    };
    for (const auto& c : cases) {
        shell::gProfilesDb.execute("DELETE FROM UserProfile");
        for (const auto& [date, target] : c.rows)
            shell::gProfilesDb.execute(
                "INSERT INTO UserProfile (UserID, ProfDate, PRTarget) VALUES (7, ?, ?)",
                {std::string(date), target});
        EXPECT_EQ(f_Points_Target(), c.target);
    }
}

}  // namespace
}  // namespace tavora::intake
