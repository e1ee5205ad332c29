// The personal rating dialog through the scripted host: the one stored row
// per profile and food, the rating box of the intake screen, the refused and
// the number-only entries.

#include <optional>
#include <string>

#include "intake/calorie_balance.h"
#include "intake/frm_user_gi_rate.h"
#include "intake/intake_tables.h"
#include "intake_fixture.h"
#include "support/fixture_foods.h"

namespace tavora::intake::testing {
namespace {

namespace food = testsupport::food;

// Rates one food, the apple, through frmUserGIRate and checks both ends of it: the rows of
// GlycemicUserRate and the rating box on the intake screen. openDialog picks the apple and chooses
// the entry that brings up the dialog; save builds on it, sets the text and clicks the save
// button, after which the dialog has to be unloaded. storeUserRate and readUserRate work without
// the dialog, so a test can set an earlier rating and see what is left of it.
class UserRatingTest : public IntakeTest {
  protected:
    // Picks the apple on the intake screen and chooses "PR/GI Rating".
    frmUserGIRate& openDialog() {
        // An intake screen that is already loaded is used again, so several saves in one test act
        // on the same rating box.
        auto& screen = loadedIntakeScreen() != nullptr ? *loadedIntakeScreen() : open();
        pick(screen, "apples", food::kApple);
        host.choose(screen.finder.comboChooseRate, "PR/GI Rating");
        auto* dialog = ui::forms().find<frmUserGIRate>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->visible());
        return *dialog;
    }
    std::int64_t rows(std::int32_t user) {
        // Counts the rows because readUserRate returns a single rating and would not reveal a
        // duplicate.
        return shell::gProfilesDb
            .scalar("SELECT COUNT(*) FROM GlycemicUserRate WHERE UserID = ? AND FoodCode = ?",
                    {user, food::kApple})
            .toInteger();
    }
    void save(const std::string& rating) {
        auto& dialog = openDialog();
        // Pasted whole: typed key by key, a leading "-" alone is refused.
        dialog.txtUserGIRating.setText(rating);
        host.click(dialog.cmdSave);
        EXPECT_FALSE(ui::forms().isLoaded("frmUserGIRate"));
    }
};

TEST_F(UserRatingTest, SaveLeavesOneRowPerProfileAndFoodAndChoosesItInTheRatingBox) {
    struct Case {
        const char* earlier;  // "" : no rating stored
        const char* typed;
    };
    // The cases replace a word by a number, store the same value again, store without an earlier
    // rating and replace a word by a decimal. Each has to end with one row.
    for (const Case& c :
         {Case{"Acceptable", "65"}, Case{"65", "65"}, Case{"", "-3"}, Case{"High", "12.5"}}) {
        SCOPED_TRACE(std::string(c.earlier) + " -> " + c.typed);
        shell::gProfilesDb.execute("DELETE FROM GlycemicUserRate");
        if (*c.earlier != '\0')
            storeUserRate(ann, food::kApple, c.earlier);
        save(c.typed);
        EXPECT_EQ(rows(ann), 1);
        EXPECT_EQ(readUserRate(ann, food::kApple), std::optional<std::string>(c.typed));
        auto& rate = loadedIntakeScreen()->finder.comboChooseRate;
        // The saved rating is the last entry of the box and the chosen one.
        EXPECT_EQ(rate.listIndex(), rate.listCount() - 1);
        EXPECT_EQ(rate.list(rate.listIndex()), c.typed);
        EXPECT_EQ(rate.backColor(), draw::rgb(255, 255, 255));
    }
    // Another profile's rating of the same food keeps its own row.
    const auto bo = data.addProfile("Bo", "Lee");
    storeUserRate(bo, food::kApple, "Low");
    save("40");
    EXPECT_EQ(rows(ann), 1);
    EXPECT_EQ(rows(bo), 1);
    EXPECT_EQ(readUserRate(bo, food::kApple), std::optional<std::string>("Low"));
}

TEST_F(UserRatingTest, ANegativeRatingCountsNegativeInTheDaysRating) {
    save("-3");
    // Reads the rating back as stored, so that the intake row carries the text the dialog wrote.
    const std::string stored = *readUserRate(ann, food::kApple);
    record(day(10), food::kApple, 1, 1, 95, stored);
    record(day(10), food::kBanana, 1, 1, 105, "10");
    // -3 and 10 add up to 7; with the sign lost the day would show 13.
    EXPECT_EQ(f_Points_Daily(day(10)), "7");
}

TEST_F(UserRatingTest, RefusedAndAbortedEntriesStoreNothing) {
    storeUserRate(ann, food::kApple, "Acceptable");
    auto& dialog = openDialog();
    auto& rate = loadedIntakeScreen()->finder.comboChooseRate;
    // Taken before the refused and aborted entries, to show at the end that none of them added an
    // entry.
    const int entries = rate.listCount();
    // An empty box is refused and the dialog stays open.
    host.expectMessage("You must enter an appropriate rating.  This entry will not be saved.");
    host.click(dialog.cmdSave);
    host.verify();
    EXPECT_EQ(host.messages().back().box.title, "No Entry");
    EXPECT_TRUE(dialog.visible());
    // Typing what is not a number is told at once and the box reads "1".
    struct Typed {
        const char* keys;
        const char* left;
        int messages;
    };
    // The text is checked after each key: "7" passes and the "a" is refused, a lone "-" or "." is
    // refused at once, but the point in "12.5" follows digits and passes.
    for (const Typed& t :
         {Typed{"7a", "1", 1}, Typed{"-", "1", 1}, Typed{".", "1", 1}, Typed{"12.5", "12.5", 0}}) {
        SCOPED_TRACE(t.keys);
        dialog.txtUserGIRating.setText("");
        for (int i = 0; i < t.messages; ++i)
            host.expectMessage("Please enter numbers only.");
        host.type(dialog.txtUserGIRating, t.keys);
        host.verify();
        EXPECT_EQ(dialog.txtUserGIRating.text(), t.left);
    }
    // The box holds the valid number 12.5 at this point, so it is Abort itself that keeps it from
    // being stored.
    host.click(dialog.cmdAbort);
    EXPECT_FALSE(ui::forms().isLoaded("frmUserGIRate"));
    EXPECT_EQ(readUserRate(ann, food::kApple), std::optional<std::string>("Acceptable"));
    EXPECT_EQ(rate.listCount(), entries);
}

TEST_F(UserRatingTest, AFailingStoreIsToldAndKeepsTheDialogAndTheOldRating) {
    storeUserRate(ann, food::kApple, "Low");
    auto& dialog = openDialog();
    host.type(dialog.txtUserGIRating, "55");
    // Created after the earlier rating is stored, because the trigger refuses any insert into this
    // table from here on. It makes the store fail inside the database.
    shell::gProfilesDb.execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON GlycemicUserRate BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    host.expectMessageStartingWith("Error # ");
    host.click(dialog.cmdSave);
    host.verify();
    EXPECT_TRUE(dialog.visible());
    // The old row must survive the failed insert: a replacement may not lose the earlier rating.
    EXPECT_EQ(readUserRate(ann, food::kApple), std::optional<std::string>("Low"));
    // The dialog stays usable after the failure, and its help button asks for context 26.
    host.click(dialog.cmdMoreInfo);
    ASSERT_FALSE(host.helpRequests().empty());
    EXPECT_EQ(host.helpRequests().back().contextId, 26);
}

}  // namespace
}  // namespace tavora::intake::testing
