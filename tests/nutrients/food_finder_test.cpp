/*
 * Tests the food search of the intake, comparison and recipe screens, from the typed text to the
 * list, the pick and the figures shown for it. A test writes rows to the food and profile
 * databases, builds a frmPanelHost for one screen, runs a search and reads the controls and the
 * shell globals set by the pick. Rows must be in place before the search, which is when the list
 * is filled. Databases and globals are shared state, so the case loops that write rows first clear
 * the table they write to, and an expected message is announced to the host before the action that
 * raises it.
 */
#include "nutrients/food_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nutrient_fixture.h"
#include "nutrients/food_nutrients.h"
#include "nutrients/food_search.h"
#include "panel_host.h"
#include "support/fixture_foods.h"

namespace tavora::nutrients {
namespace {

namespace food = testsupport::food;
using testing::frmPanelHost;

// One row of the food list: the visible text and the food code kept as item data. The defaulted
// comparison lets whole lists be compared in one EXPECT_EQ, order and duplicates included.
struct Entry {
    std::string name;
    std::int64_t code;
    bool operator==(const Entry&) const = default;
};
// gtest finds this by argument lookup and prints a mismatch as "Oat bran, raw [30001]" instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Entry& entry) {
    return os << entry.name << " [" << entry.code << "]";
}

std::vector<Entry> entriesOf(const ui::ComboBox& box) {
    std::vector<Entry> entries;
    for (int i = 0; i < box.listCount(); ++i)
        entries.push_back({box.list(i), box.itemData(i)});
    return entries;
}

// Every test starts with two visible favourites and one hidden one for the test profile, and one
// that belongs to profile 8.
class FoodFinderTest : public testing::NutrientTest {
  protected:
    void SetUp() override {
        NutrientTest::SetUp();
        favourite("Butter, salted", food::kButter);
        favourite("Grandma's Oat Cookie", food::kOatCookie);
        favourite("Bananas, raw", food::kBanana, "1");  // hidden
        shell::gProfilesDb.execute(
            "INSERT INTO Favorites (UserID, FoodName, FoodCode, Deleted) "
            "VALUES (8, 'Butter, whipped', 1002, '0')");  // another profile's
    }

    // Writes only the Favorites row and does not look whether the food exists, which lets a test
    // make a favourite whose food is gone. Passing "1" as deleted hides the favourite.
    void favourite(const std::string& name, std::int32_t code, const std::string& deleted = "0") {
        shell::gProfilesDb.execute(
            "INSERT INTO Favorites (UserID, FoodName, FoodCode, Deleted) VALUES (?, ?, ?, ?)",
            {kAnn, name, code, deleted});
    }
    // Adds a main food together with its energy row, nutrient 208, and gives both the same
    // calories so that the two tables agree.
    void mainFood(std::int32_t code, const std::string& name, double grams = 100,
                  double calories = 50) {
        shell::gFoodDb.execute(
            "INSERT INTO HopDes (FoodCode, FoodName, Serving_sz, Weight_gm, Calories, Deleted) "
            "VALUES (?, ?, '1 cup', ?, ?, '0')",
            {code, name, grams, calories});
        shell::gFoodDb.execute("INSERT INTO HopNut VALUES (?, 208, ?)", {code, calories});
    }
    // Sets the text and calls the click handler directly, so no key handling runs. Tests about
    // typing go through host.type instead.
    void search(frmPanelHost& screen, const std::string& text) {
        screen.finder.cboFoodName.setText(text);
        screen.finder.cmdFind_Click();
    }
};

TEST(SearchText, CleaningKeepsWordsAsTyped) {
    struct Case {
        std::string typed;
        std::string cleaned;
    };
    // Commas and quotes are removed, not turned into spaces; then runs of spaces shrink to one and
    // the ends are trimmed. "  low ,, fat  " first loses its commas, which leaves two spaces
    // between the words, and ends as "low fat". Characters that are wildcards in some query
    // languages must come through unchanged.
    const std::vector<Case> cases{
        {"  low ,, fat  ", "low fat"},
        {"low,fat", "lowfat"},  // a comma joins the words around it
        {"\"skim\" milk", "skim milk"},
        {"  ,, \"\" ,", ""},
        {"Fisherman's  100%   _*?#[", "Fisherman's 100% _*?#["},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f_CleanSearchText(c.typed), c.cleaned) << c.typed;
    // Four spaces become two and then one, so the replacement has to repeat until the pattern is
    // gone; a single pass would stop at two.
    EXPECT_EQ(f_ReplaceAll("a    b", "  ", " "), "a b");
    EXPECT_EQ(f_ReplaceAll("AaA", "a", ""), "AA");  // letter case counts
}

TEST_F(FoodFinderTest, ListsFavouritesThenUserFoodsThenMainFoodsEachByName) {
    frmPanelHost screen(FinderMember::Comparison);
    mainFood(30001, "Oat bran, raw");
    mainFood(30002, "Cookies, OAT, commercial");
    search(screen, "  oat ");
    // The cookie is listed twice on purpose: once as favourite and once as user food, with no
    // merging of equal codes. Main foods follow in name order, not in code order, so 30002 stands
    // before 30001.
    const std::vector<Entry> expected{
        {"Grandma's Oat Cookie", food::kOatCookie},  // favourite
        {"Grandma's Oat Cookie", food::kOatCookie},  // user food
        {"Cookies, OAT, commercial", 30002},
        {"Oat bran, raw", 30001},
    };
    EXPECT_EQ(entriesOf(screen.finder.cboFoodName), expected);
    EXPECT_FALSE(screen.finder.state.mNoMainFoods);
    EXPECT_TRUE(screen.finder.state.mNewFoodsFound);
    // The first entry is picked by the search itself, which is why the global food code is already
    // the cookie's without a click.
    EXPECT_EQ(screen.finder.cboFoodName.listIndex(), 0);
    EXPECT_EQ(shell::gFoodCode, food::kOatCookie);
    EXPECT_EQ(shell::gFoodRegisterRs->recordCount(), 2);

    // Both words in either order and any case; hidden foods never listed.
    search(screen, "SALTED, butter");
    // The comma is dropped by the cleaning, and the two words then match in the reverse of their
    // order in the name. Favourite and main food give one entry each.
    EXPECT_EQ(
        entriesOf(screen.finder.cboFoodName),
        (std::vector<Entry>{{"Butter, salted", food::kButter}, {"Butter, salted", food::kButter}}));
    // Only the main food remains, since the favourite with the same code was stored with Deleted =
    // '1'. No user food matches, so mNewFoodsFound goes back to false after the earlier search had
    // set it.
    search(screen, "banana");
    EXPECT_EQ(entriesOf(screen.finder.cboFoodName),
              (std::vector<Entry>{{"Bananas, raw", food::kBanana}}));
    EXPECT_FALSE(screen.finder.state.mNewFoodsFound);
}

TEST_F(FoodFinderTest, SearchTextIsTakenLiterally) {
    struct Case {
        std::string typed;
        std::vector<std::string> found;
    };
    // Most names come with a near twin that a wildcard reading would also match. With % as a
    // wildcard "100%" would find the 1000 island dressing too, and with _ as a wildcard "c_c"
    // would find "Mac cheese".
    mainFood(30001, "Juice, 100% orange");
    mainFood(30002, "Juice, 1000 island dressing");
    mainFood(30003, "Mac_cheese");
    mainFood(30004, "Mac cheese");
    mainFood(30005, "Fisherman's stew");
    mainFood(30006, "Pie [apple]");
    mainFood(30007, "Pie apple");
    mainFood(30008, "Tea *special*");
    mainFood(30009, "Dip #1");
    mainFood(30010, "Dip 11");
    mainFood(30011, "What? soup");
    mainFood(30012, "Whats soup");
    mainFood(30013, "Back\\slash");
    // "[a" has no closing bracket and must still match as plain text. In the last pair the quotes
    // are stripped by the cleaning, while the apostrophe stays and is searched for.
    const std::vector<Case> cases{
        {"100%", {"Juice, 100% orange"}}, {"c_c", {"Mac_cheese"}},
        {"mac_", {"Mac_cheese"}},         {"fisherman's", {"Fisherman's stew"}},
        {"[apple]", {"Pie [apple]"}},     {"[a", {"Pie [apple]"}},
        {"*", {"Tea *special*"}},         {"#1", {"Dip #1"}},
        {"what?", {"What? soup"}},        {"k\\s", {"Back\\slash"}},
        {"'; DROP TABLE HopDes; --", {}}, {"\"fisherman's\" \"stew", {"Fisherman's stew"}},
    };
    frmPanelHost screen(FinderMember::Recipe);
    for (const auto& c : cases) {
        search(screen, c.typed);
        std::vector<std::string> names;
        for (const auto& entry : entriesOf(screen.finder.cboFoodName))
            names.push_back(entry.name);
        // An empty found list stands for the single placeholder entry, because a search without a
        // match does not leave the box empty.
        const std::vector<std::string> expected =
            c.found.empty() ? std::vector<std::string>{"No matching records. Try again."} : c.found;
        EXPECT_EQ(names, expected) << c.typed;
    }
    // The statement typed as search text was only searched for and not run, so the table is still
    // there.
    EXPECT_TRUE(shell::gFoodDb.tableExists("HopDes"));
}

TEST_F(FoodFinderTest, EmptyTextAsksForAWordAndKeepsListAndPick) {
    frmPanelHost screen(FinderMember::Intake);
    search(screen, "egg");
    // Taken after a successful search, so that an unwanted clearing of the list would show up as a
    // difference.
    const auto before = entriesOf(screen.finder.cboFoodName);
    // Each of these cleans to an empty string, so the check has to be made on the cleaned text;
    // ",," is not empty as typed.
    for (const std::string typed : {"", "   ", ",,", "\" , \""}) {
        host.expectMessage("Please type a word in the search box before searching.");
        search(screen, typed);
        EXPECT_EQ(entriesOf(screen.finder.cboFoodName), before) << typed;
        EXPECT_EQ(shell::gFoodCode, food::kEgg);
    }
}

TEST_F(FoodFinderTest, NothingFoundListsOneEntryAndKeepsThePick) {
    frmPanelHost screen(FinderMember::Comparison);
    search(screen, "broccoli");
    search(screen, "zzz");
    // The placeholder carries code 0. It is no food, so the pick, its record and the active
    // register all stay with the broccoli found before.
    EXPECT_EQ(entriesOf(screen.finder.cboFoodName),
              (std::vector<Entry>{{"No matching records. Try again.", 0}}));
    EXPECT_EQ(shell::gFoodCode, food::kBroccoli);
    EXPECT_EQ(screen.finder.pickedFood()->FoodName.toTextOrEmpty(), "Broccoli, raw");
    EXPECT_TRUE(screen.finder.state.mNoMainFoods);
    EXPECT_TRUE(shell::gRegisterActive);
}

TEST_F(FoodFinderTest, AFavouriteFoundAloneCanBePicked) {
    frmPanelHost screen(FinderMember::Comparison);
    // Renaming only the favourite makes "house" match in Favorites and nowhere else, which
    // separates a favourite's match from a user food's.
    shell::gProfilesDb.execute(
        "UPDATE Favorites SET FoodName = 'Cookie of the house' "
        "WHERE FoodCode = ?",
        {food::kOatCookie});
    search(screen, "house");
    EXPECT_TRUE(screen.finder.state.mNoMainFoods);
    EXPECT_FALSE(screen.finder.state.mNewFoodsFound);
    EXPECT_EQ(shell::gFoodCode, food::kOatCookie);
    // Whether a pick is a user food follows from its code, 100001 here, and not from the part of
    // the list it came from; mNewFoodsFound is false at the same time.
    EXPECT_TRUE(shell::gIsNewFood);
    EXPECT_EQ(screen.finder.txtFoodCode.text(), "100001");
    EXPECT_FALSE(screen.foodRegister.picRegister.canvas().displayList().empty());
}

TEST_F(FoodFinderTest, APickedFoodWhoseRowHasGoneKeepsThePreviousPick) {
    frmPanelHost screen(FinderMember::Recipe);
    // No food row is written for code 4444, so the search lists the favourite but reading the food
    // itself finds nothing.
    favourite("Ghost food", 4444);
    search(screen, "egg");
    host.expectMessage(
        "\"Ghost food\" [4444] is no longer in the food list.  The food picked before stays "
        "picked.");
    search(screen, "ghost");
    // Checks the message at this point, before the assertions that the egg is still picked.
    host.verify();
    EXPECT_EQ(shell::gFoodCode, food::kEgg);
    EXPECT_EQ(screen.finder.pickedFood()->FoodName.toTextOrEmpty(), "Egg, whole, raw, fresh");
}

TEST_F(FoodFinderTest, PickReadsTheFoodByTheCodeRuleAndPrefillsThePortion) {
    struct Case {
        FinderMember member;
        std::int32_t food;
        std::optional<double> lastServings;  // the profile's newest recording of the food
        std::string servings, grams, calories;
    };
    // Fractions are cut, not rounded. For 2.5 servings of rice the recipe screen shows "2", yet
    // its grams come from the full portion: 2.5 x 185 = 462.5, shown as 462. The intake screen
    // multiplies the cut portion instead: 2 x 185 = 370. The comparison screen ignores the history
    // and shows one serving.
    const std::vector<Case> cases{
        {FinderMember::Recipe, food::kRice, std::nullopt, "1", "185", "675"},
        {FinderMember::Recipe, food::kRice, 2.5, "2", "462", "1687"},
        {FinderMember::Recipe, food::kProteinShake, 0.5, "0", "16", "60"},
        {FinderMember::Comparison, food::kRice, 2.5, "", "185", "675"},
        // The intake screen shows the portion times one serving, whole parts.
        {FinderMember::Intake, food::kRice, 2.5, "2", "370", "1350"},
        {FinderMember::Intake, food::kTeaWithoutWeight, std::nullopt, "1", "0", "2"},
    };
    for (const auto& c : cases) {
        // Without this, recordings from the case before would prefill the portion of the next one.
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        if (c.lastServings) {
            const auto& fixture = testsupport::fixtureFood(c.food);
            // An older recording of 3 servings goes in first, so a lookup that ignores the time
            // would prefill 3. The literal 3.0 also selects the earlier time, so a case must not
            // use 3.0 as its lastServings.
            for (const double servings : {3.0, *c.lastServings})
                shell::gProfilesDb.execute(
                    "INSERT INTO UserRecorder (UserID, RecDate, RecTime, ConDate, FoodCode, "
                    "Servings, Grams, Calories, MealID) VALUES (?, '2026-03-01', ?, "
                    "'2026-03-01', ?, ?, ?, ?, 5)",
                    {kAnn, servings == 3.0 ? "08:00:00" : "09:00:00", c.food, servings,
                     servings * fixture.grams.value_or(0), servings * fixture.calories});
        }
        frmPanelHost screen(c.member);
        search(screen, testsupport::fixtureFood(c.food).name);
        const auto& finder = screen.finder;
        EXPECT_EQ(shell::gFoodCode, c.food);
        EXPECT_EQ(shell::gIsNewFood, isUserFood(c.food));
        // The portion box is optional and its pointer may be null; a case for a screen without it
        // leaves servings empty.
        if (finder.txtServings != nullptr) {
            EXPECT_EQ(finder.txtServings->text(), c.servings) << c.food;
        }
        EXPECT_EQ(finder.lblGramsBox.caption(), c.grams) << c.food;
        EXPECT_EQ(finder.lblCaloriesBox.caption(), c.calories) << c.food;
        EXPECT_EQ(finder.txtFoodCode.text(), std::to_string(c.food));
        // The recordings carry MealID 5 and the list counts from 0, hence index 4.
        if (c.member == FinderMember::Intake && c.lastServings) {
            EXPECT_EQ(screen.cboMealTime.listIndex(), 4);
        }
    }
}

TEST_F(FoodFinderTest, IntakeMealTimeWithoutHistoryFollowsTheScreenMode) {
    struct Case {
        std::string mode;
        bool anyRecording;
        int mealIndex;
    };
    // In mode FR the newest recording decides: MealID 4 gives index 3, although it is for an apple
    // and the search is for rice. Without a recording FR falls to index 2. XX selects nothing,
    // even with a recording present.
    for (const auto& c :
         std::vector<Case>{{"FR", false, 2}, {"FR", true, 3}, {"MP", false, 1}, {"XX", true, -1}}) {
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        if (c.anyRecording)
            shell::gProfilesDb.execute(
                "INSERT INTO UserRecorder (UserID, RecDate, RecTime, FoodCode, Servings, MealID) "
                "VALUES (?, '2026-03-01', '10:00:00', ?, 1, 4)",
                {kAnn, food::kApple});
        // Set before the screen is built, so that both its construction and the search see the
        // mode of this case.
        shell::gScreenMode = c.mode;
        frmPanelHost screen(FinderMember::Intake);
        search(screen, "rice");
        EXPECT_EQ(screen.cboMealTime.listIndex(), c.mealIndex) << c.mode;
        EXPECT_EQ(screen.txtServingSize.text(), "1 cup");
    }
}

TEST_F(FoodFinderTest, RatingEntriesAndColours) {
    struct Case {
        FinderMember member;
        std::optional<std::string> stored;
        int index;
        draw::Color color;
        const char* shown = nullptr;  // the entry's text where it is not the stored one
    };
    const draw::Color red = draw::rgb(255, 0, 0), green = draw::rgb(0, 255, 0),
                      yellow = draw::rgb(255, 255, 0), grey = draw::rgb(192, 192, 192),
                      white = draw::rgb(255, 255, 255);
    // A stored text that equals no entry is appended and shown in white. The match is
    // case-sensitive, so "medium" lands at index 9 while "Medium" is entry 4. The intake screen
    // has one more fixed entry, which moves an appended text to index 10.
    const std::vector<Case> cases{
        {FinderMember::Comparison, std::nullopt, 8, grey},
        {FinderMember::Comparison, "Unacceptable", 0, red},
        {FinderMember::Comparison, "Acceptable", 1, green},
        {FinderMember::Comparison, "? - Unknown", 2, yellow},
        {FinderMember::Comparison, "High", 3, red},
        {FinderMember::Comparison, "Medium", 4, yellow},
        {FinderMember::Comparison, "Low", 5, green},
        {FinderMember::Comparison, "N/A", 6, grey},
        {FinderMember::Comparison, "Other System", 7, white},
        {FinderMember::Comparison, "Not Rated", 8, grey},
        {FinderMember::Comparison, "medium", 9, white},
        {FinderMember::Comparison, "5", 9, white},
        {FinderMember::Intake, "Other System", 7, white, "PR/GI Rating"},
        {FinderMember::Intake, "PR/GI Rating", 10, white},
    };
    for (const auto& c : cases) {
        shell::gProfilesDb.execute("DELETE FROM GlycemicUserRate");
        // A case without a stored rating writes no row at all, and the box then falls back to "Not
        // Rated".
        if (c.stored)
            shell::gProfilesDb.execute("INSERT INTO GlycemicUserRate VALUES (?, ?, ?)",
                                       {kAnn, food::kEgg, *c.stored});
        frmPanelHost screen(c.member);
        search(screen, "egg");
        const auto& box = screen.finder.comboChooseRate;
        EXPECT_EQ(box.listIndex(), c.index) << c.stored.value_or("(none)");
        EXPECT_EQ(box.backColor(), c.color) << c.stored.value_or("(none)");
        EXPECT_EQ(box.text(), c.shown != nullptr ? c.shown : c.stored.value_or("Not Rated"));
        // Nine fixed entries, or ten on the intake screen, plus one when the stored text had to be
        // appended: "5" on the comparison screen gives 10.
        EXPECT_EQ(box.listCount(), (c.member == FinderMember::Intake ? 10 : 9) +
                                       (c.index >= 9 && c.index != 8 ? 1 : 0));
    }
    EXPECT_EQ(ratingEntries(FinderMember::Recipe),
              (std::vector<std::string>{"Unacceptable", "Acceptable", "? - Unknown", "High",
                                        "Medium", "Low", "N/A", "Other System", "Not Rated"}));
}

TEST_F(FoodFinderTest, KeysAndTailsSwitchTheCommitButton) {
    frmPanelHost screen(FinderMember::Intake);
    screen.load();
    screen.show();
    // Switched off by hand so that the later change can only come from the Enter key.
    screen.commit.setEnabled(false);
    screen.finder.cboFoodName.setText("");
    host.type(screen.finder.cboFoodName, "beer");
    EXPECT_FALSE(screen.commit.enabled());
    // The letters alone neither search nor enable the button. Enter runs the search, picks the
    // beer and drops the list down.
    host.type(screen.finder.cboFoodName, "\r");
    EXPECT_EQ(shell::gFoodCode, food::kBeer);
    EXPECT_TRUE(screen.commit.enabled());
    EXPECT_TRUE(screen.cmdGI.enabled());
    EXPECT_TRUE(screen.finder.cboFoodName.droppedDown());
    EXPECT_EQ(screen.finder.cboFoodName.visibleRows(), 30);
    // Set by hand to show that one more letter clears it; edited text no longer stands for the
    // picked food, so the commit button goes off as well.
    screen.finder.state.mSpeedRecord = true;
    host.type(screen.finder.cboFoodName, "s");
    EXPECT_FALSE(screen.commit.enabled());
    EXPECT_FALSE(screen.finder.state.mSpeedRecord);
    // A pick turns it on again.
    host.choose(screen.finder.cboFoodName, 0);
    EXPECT_TRUE(screen.commit.enabled());
}

}  // namespace
}  // namespace tavora::nutrients
