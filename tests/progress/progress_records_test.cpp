// The progress checker's rows: one row per profile and day, what a page
// reads back, the latest row by date, and saves that fail whole.
#include <string>

#include "platform/basic/error.h"
#include "platform/db/fault_injection.h"
#include "progress/progress_records.h"
#include "progress_fixture.h"
#include "shell/schema/schema.h"

namespace tavora::testsupport {
namespace {

using progress::GoalsPage;
using progress::ObservationsPage;
using progress::TipsPage;

// Tests the record functions behind the progress checker without opening its screen. They take the
// profile from the shell's global user id and the day from the caller, and keep the three pages of
// a day in one row. Plain SQL in rowCount() and field() checks what was really stored. The last
// test stands apart and checks how an upgrade turns old day texts into dates.
class ProgressRecordsTest : public ProgressTest {
  protected:
    int rowCount() const {
        return static_cast<int>(profiles().scalar("SELECT COUNT(*) FROM Progress").toInteger());
    }
    std::string field(std::int32_t user, basic::Date on, const std::string& name) const {
        // A column name cannot be bound as a parameter, so it is joined into the SQL; pass only
        // literal names of Progress columns.
        return profiles()
            .scalar("SELECT " + name + " FROM Progress WHERE UserID = ? AND ProgDate = ?",
                    {static_cast<int>(user), on})
            .toTextOrEmpty();
    }
    // A fixed day despite its name, so that expected values do not depend on the clock.
    const basic::Date today = day(2002, 9, 30);
};

TEST_F(ProgressRecordsTest, EverySaveOfOneDayGoesToOneRow) {
    ObservationsPage observations{{"Sleeping well", "", "Headache at 3pm", "Don't snack"}};
    progress::saveObservations(today, observations);
    GoalsPage goals{{"Walk daily", "", "Drink water"}, "A film", {true, false, false}};
    progress::saveGoals(today, goals);
    TipsPage tips{};
    for (int tip = 0; tip < progress::kDietTipCount; ++tip) {
        // Gives tens from 0 to 100 and then starts again: tip 10 gets 100, tip 11 gets 110 % 110 =
        // 0.
        tips[static_cast<std::size_t>(tip)] = tip * 10 % 110;
    }
    progress::saveTips(today, tips);
    observations.texts[0] = "Sleeping better";
    // Saved again after the goals and tips, to show that an update of one page leaves the columns
    // of the others alone.
    progress::saveObservations(today, observations);

    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(progress::loadObservations(today)->texts,
              (std::array<std::string, 4>{"Sleeping better", "No Entry", "Headache at 3pm",
                                          "Don't snack"}));
    EXPECT_EQ(observations.texts[1], "No Entry");  // the box reads it too
    const auto readGoals = progress::loadGoals(today);
    ASSERT_TRUE(readGoals);
    EXPECT_EQ(readGoals->goals,
              (std::array<std::string, 3>{"Walk daily", "No Entry", "Drink water"}));
    EXPECT_EQ(readGoals->rewards, "A film");
    EXPECT_EQ(readGoals->achieved, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(field(userId, today, "LastGoal2Achieved"), "0");  // neither choice: "0"
    EXPECT_EQ(*progress::loadTips(today), tips);
}

TEST_F(ProgressRecordsTest, PagesOfARowWrittenByAnotherPage) {
    ObservationsPage observations{{"", "", "", ""}};
    progress::saveObservations(today, observations);
    // Saving writes the placeholder back into the caller's page as well, so the page passed in
    // must not be const.
    EXPECT_EQ(observations.texts,
              (std::array<std::string, 4>{"No Entry", "No Entry", "No Entry", "No Entry"}));
    // Goals of a row written by the observations page: boxes left alone,
    // every goal counted as reached; tips read 0.
    const auto goals = progress::loadGoals(today);
    ASSERT_TRUE(goals);
    EXPECT_EQ(goals->goals, (std::array<std::string, 3>{}));
    EXPECT_EQ(goals->rewards, "");
    EXPECT_EQ(goals->achieved, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(*progress::loadTips(today), TipsPage{});
    // A day without a row loads nothing.
    EXPECT_FALSE(progress::loadObservations(today.addDays(1)));
    EXPECT_FALSE(progress::loadGoals(today.addDays(1)));
    EXPECT_FALSE(progress::loadTips(today.addDays(1)));
}

TEST_F(ProgressRecordsTest, AnotherProfilesRowOfTheSameDayIsLeftAlone) {
    ObservationsPage mine{{"a", "b", "c", "Mine"}};
    progress::saveObservations(today, mine);
    // The record functions take the profile from this global, so changing it is all that a switch
    // needs here.
    shell::gUserID = static_cast<std::int16_t>(otherId);
    ObservationsPage theirs{{"w", "x", "y", "Theirs"}};
    progress::saveObservations(today, theirs);
    theirs.texts[3] = "Theirs again";
    // The second save updates a row that exists. It has to match the user as well as the day, or
    // Ann's "Mine" would be overwritten.
    progress::saveObservations(today, theirs);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(field(userId, today, "Other"), "Mine");
    EXPECT_EQ(field(otherId, today, "Other"), "Theirs again");
}

TEST_F(ProgressRecordsTest, LatestRowGoesByDate) {
    EXPECT_FALSE(progress::latestDay());
    ObservationsPage page{{"a", "b", "c", "d"}};
    // The latest day is saved neither first nor last, so going by the order of insertion would
    // give a wrong answer.
    for (const auto on : {day(2002, 9, 30), day(2002, 10, 1), day(2001, 12, 31)}) {
        progress::saveObservations(on, page);
    }
    EXPECT_EQ(progress::latestDay(), day(2002, 10, 1));
    GoalsPage goals{{"Latest goal", "", ""}, "", {}};
    progress::saveGoals(day(2002, 10, 1), goals);
    EXPECT_EQ(progress::loadLatestGoals()->goals[0], "Latest goal");
}

TEST_F(ProgressRecordsTest, AFailedSaveLeavesTheRowAsItWas) {
    GoalsPage goals{{"One", "Two", "Three"}, "Rest", {true, true, true}};
    progress::saveGoals(today, goals);
    // Every field differs from the stored row, so a save that got only part of the way would show.
    GoalsPage changed{{"Uno", "Dos", "Tres"}, "Nap", {false, false, false}};
    {
        db::ScopedWriteFault fault(1);
        EXPECT_THROW(progress::saveGoals(today, changed), basic::Error);
        // Shows that the error came from the planned fault and not from something else in the
        // save.
        EXPECT_TRUE(fault.fired());
    }
    // And a failure on a first save adds no row.
    {
        db::ScopedWriteFault fault(1);
        TipsPage tips{};
        // The next day has no row yet, so this failure hits an insert where the one above hit an
        // update. The count below must still be 1.
        EXPECT_THROW(progress::saveTips(today.addDays(1), tips), basic::Error);
    }
    EXPECT_EQ(rowCount(), 1);
    const auto read = progress::loadGoals(today);
    EXPECT_EQ(read->goals, (std::array<std::string, 3>{"One", "Two", "Three"}));
    EXPECT_EQ(read->achieved, (std::array<bool, 3>{true, true, true}));
}

// Files of an earlier release kept the day as 'm/d/yy' text.
TEST(ProgressDates, UpgradeTurnsDayTextsIntoDates) {
    auto database = db::Database::openInMemory();
    schema::createAtVersion(database, schema::DatabaseKind::Profiles, 2);
    // Two-digit years go to the century that fits: 02 is 2002, 99 is 1999 and 29 is 2029, while
    // 2002 in full stays. Texts that are no date, with month 13, an empty day or plain words, must
    // survive the upgrade unchanged.
    const struct {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"9/30/02", "2002-09-30"}, {"10/1/02", "2002-10-01"},  {"12/31/99", "1999-12-31"},
        {"1/1/29", "2029-01-01"},  {"3/7/2002", "2002-03-07"}, {"someday", "someday"},
        {"13/1/02", "13/1/02"},    {"1//02", "1//02"},
    };
    for (const auto& row : cases) {
        // Goal1 keeps a copy of the old text, as the upgrade changes ProgDate and the row could
        // not be found by it afterwards.
        database.execute("INSERT INTO Progress (UserID, ProgDate, Goal1) VALUES (1, ?, ?)",
                         {row.stored, row.stored});
    }
    schema::createOrUpgrade(database, schema::DatabaseKind::Profiles);
    for (const auto& row : cases) {
        EXPECT_EQ(
            database.scalar("SELECT ProgDate FROM Progress WHERE Goal1 = ?", {row.stored}).toText(),
            row.expected)
            << row.stored;
    }
}

}  // namespace
}  // namespace tavora::testsupport
