/*
 * Stores profiles that differ from a standard one in a few columns and compares what the opened
 * editor puts in its boxes, options and chart. A FillCase pairs a stored profile with the expected
 * contents, and one test body checks them against a newly opened form. The two tests at the end
 * look at the database side: a value that opening itself writes, and the row that is read when a
 * table holds several.
 */
#include <gtest/gtest.h>

#include <optional>

#include "editor_fixture.h"
#include "profileeditor/editor_texts.h"
#include "shell/shared_state.h"

namespace tavora::profileeditor::testing {
namespace {

using profiles::ChartBox;
using profiles::ChartHeights;

// A stored profile and what the editor's pages show for it.
struct FillCase {
    const char* name;
    StoredCase stored;
    int weightOption;         // 0 lose, 1 gain, 2 remain
    const char* loseBox;      // txtWeight(4)
    const char* gainBox;      // txtWeight(3)
    int gender;               // ssoGender option on
    bool defaultsChecked;     // else the custom program is checked
    std::optional<int> diet;  // optDiet option on
    const char* rdi0;         // txtRDI(0): from the rows (custom) or the default
    const char* prTarget;
    std::optional<ChartHeights> chart = std::nullopt;
};

// Starts from the standard profile and applies one change to it, so that a case spells out only
// what makes it different.
StoredCase with(std::function<void(StoredCase&)> change) {
    StoredCase stored;
    change(stored);
    return stored;
}

class FillTest : public EditorFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, PagesShowTheNewestStoredValues) {
    const auto& c = GetParam();
    auto* editor = openEditor(storeProfile(c.stored));
    ASSERT_NE(editor, nullptr);
    for (int k = 0; k < 3; ++k) {
        // A check box gives 1 or 0, and the comparison on the right becomes the same 1 or 0, so
        // exactly one of the three options must be on.
        EXPECT_EQ(editor->chkWeightOption[k].value(), k == c.weightOption) << c.name << k;
    }
    EXPECT_EQ(editor->txtWeight[4].text(), c.loseBox) << c.name;
    EXPECT_EQ(editor->txtWeight[3].text(), c.gainBox) << c.name;
    EXPECT_EQ(editor->lblRemainSameWeight.visible(), c.weightOption == 2) << c.name;
    // Opening keeps the stored goal even for a profile that remains at its weight of 180. Only
    // choosing that option by hand copies the current weight over it.
    EXPECT_EQ(editor->txtWeight[1].text(), "170") << "the stored ideal weight, " << c.name;
    EXPECT_TRUE(editor->ssoGender[c.gender].value()) << c.name;
    EXPECT_NE(editor->Image1.picture().find(c.gender == 0 ? "SilMan2" : "wmnsma2"),
              std::string::npos);
    EXPECT_EQ(editor->chkNutritionalDefaults.value() == 1, c.defaultsChecked) << c.name;
    EXPECT_EQ(editor->chkCustomProgram.value() == 1, !c.defaultsChecked) << c.name;
    EXPECT_EQ(editor->dietOption(), c.diet) << c.name;
    EXPECT_EQ(editor->txtRDI[0].text(), c.rdi0) << c.name;
    EXPECT_EQ(editor->txtPR.text(), c.prTarget) << c.name;
    // Only custom programs carry expected heights; the other cases leave the chart unchecked.
    if (c.chart) {
        EXPECT_EQ(editor->chart(), *c.chart) << c.name;
        EXPECT_EQ(editor->Carbohydrate[1].height(), (*c.chart)[4]);
        // The target is worked out again on opening: 180 lbs at level 15, 1.5 lbs a week.
        const int fatShare = ((*c.chart)[0] + (*c.chart)[1] + (*c.chart)[2]) / 30;
        // 180 * 15 = 2700 calories, less 750 for losing 1.5 pounds a week, gives 1950.
        EXPECT_EQ(editor->txtTarget[0].text(), "1950");
        // Heights stand at 30 per percent. For the stored shares the three fat boxes add up to 300
        // + 360 + 240 = 900, which is 30 percent, and 1950 * 30 / 100 = 585 calories from fat.
        EXPECT_EQ(editor->txtCal[0].text(), std::to_string(1950 * fatShare / 100)) << c.name;
    }
    EXPECT_EQ(editor->txtMeasure[8].text(), "40");
    EXPECT_EQ(editor->txtMeasure[9].text(), "34");
    EXPECT_EQ(editor->txtTotalPercent.text(), "100") << c.name;
}

// Saturated 10, mono 12, poly 8, protein 20, carbohydrate 50 with sugar 15,
// alcohol 0 (in ChartBox order).
const ChartHeights kStoredShares{300, 360, 240, 600, 1050, 450, 60};

// Missing values have fixed readings: no rate counts as remaining, and a program of 0 or null
// under the defaults selects the first diet option. Gender must be exactly "M" to count as male,
// so "m" and an empty gender both select option 1. Diet options count from 0, so program 2 is
// option 1.
INSTANTIATE_TEST_SUITE_P(
    StoredProfiles, FillTest,
    ::testing::Values(
        FillCase{"losing", {}, 0, "1.5", "", 1, true, 0, "300", "25"},
        FillCase{"gaining", with([](auto& s) { s.rate = 2; }), 1, "", "2", 1, true, 0, "300", "25"},
        FillCase{"remaining", with([](auto& s) { s.rate = 0; }), 2, "", "", 1, true, 0, "300",
                 "25"},
        FillCase{"no rate", with([](auto& s) { s.rate = basic::Variant(); }), 2, "", "", 1, true, 0,
                 "300", "25"},
        FillCase{"male", with([](auto& s) { s.gender = "M"; }), 0, "1.5", "", 0, true, 0, "300",
                 "25"},
        FillCase{"lower-case m", with([](auto& s) { s.gender = "m"; }), 0, "1.5", "", 1, true, 0,
                 "300", "25"},
        FillCase{"no gender", with([](auto& s) { s.gender = ""; }), 0, "1.5", "", 1, true, 0, "300",
                 "25"},
        FillCase{"no rating target", with([](auto& s) { s.prTarget = basic::Variant(); }), 0, "1.5",
                 "", 1, true, 0, "300", "0"},
        FillCase{"defaults without a program", with([](auto& s) { s.program = 0; }), 0, "1.5", "",
                 1, true, 0, "300", "25"},
        FillCase{"no program", with([](auto& s) { s.program = basic::Variant(); }), 0, "1.5", "", 1,
                 true, 0, "300", "25"},
        FillCase{"no activity level", with([](auto& s) { s.activity = basic::Variant(); }), 0,
                 "1.5", "", 1, true, 0, "300", "25"},
        FillCase{"wizard program 2", with([](auto& s) { s.program = 2; }), 0, "1.5", "", 1, true, 1,
                 "300", "25"},
        FillCase{"custom shares", with([](auto& s) {
                     // Type C with program 0 means the shares and amounts come from the profile's
                     // own rows, so no diet option is on and amount 0 reads 250, not the default
                     // 300.
                     s.dietType = "C";
                     s.program = 0;
                 }),
                 0, "1.5", "", 1, false, std::nullopt, "250", "25", kStoredShares},
        FillCase{"custom all sugar", with([](auto& s) {
                     // Sugar takes up all 50 percent of the carbohydrate, so the box for the rest
                     // has height 0 and the sugar box 50 * 30 = 1500. Alcohol at 0 percent still
                     // keeps a height of 60.
                     s.dietType = "C";
                     s.program = 0;
                     s.shares = {30, 20, 50, 10, 12, 8, 50, 0};
                 }),
                 0, "1.5", "", 1, false, std::nullopt, "250", "25",
                 ChartHeights{300, 360, 240, 600, 0, 1500, 60}},
        FillCase{"custom with program 3", with([](auto& s) {
                     // The program number wins over the type for the contents: option 2, the
                     // default amount of 300 and the heights of program 3 appear, although the
                     // custom box is the one checked.
                     s.dietType = "C";
                     s.program = 3;
                 }),
                 0, "1.5", "", 1, false, 2, "300", "25", profiles::kDietProgramTable[2].heights}),
    [](const auto& info) { return caseName(info.param.name); });

class EditorFillTest : public EditorFixture {};

TEST_F(EditorFillTest, ADefaultsRowWithoutProgramIsStoredAsProgramOneEvenAfterCancel) {
    const auto id = storeProfile(with([](auto& s) { s.program = 0; }));
    auto* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    host.expectMessage(kCancelChanges, ui::Answer::Yes);
    clickItem(*editor, frmEditProfile::ItemCancel);
    EXPECT_FALSE(editor->isLoaded());
    // Cancelling saves nothing, so the 1 found here must have been written while the editor was
    // opening.
    EXPECT_EQ(value("SELECT DietProgram FROM UserProfile WHERE UserID = ?", {id}).toInteger(), 1);
}

TEST_F(EditorFillTest, EachTableShowsItsOwnNewestRow) {
    const auto id = storeProfile();
    // Newer than the measurements of 2 January. Its null chest must show as an empty box and not
    // fall back to the older 40.
    shell::gProfilesDb.execute(
        "INSERT INTO Measurements (MeasureDate, UserID, Chest, Waist, Height) "
        "VALUES ('2026-02-10', ?, NULL, 31, 66)",
        {id});
    // Added last but dated earlier than the stored row, so an editor that took the last row added
    // would show 175. The columns not given here are copied from the profile's only row so far.
    shell::gProfilesDb.execute(
        "INSERT INTO UserProfile (UserID, Weight, WeightRate, WeightGoal, ActivityLvl, Age, "
        "TargetHR, DietType, DietProgram, TargetBF, SustainCalories, TargetCal, ProfDate) "
        "SELECT UserID, 175, -1, 170, 12, Age, TargetHR, DietType, DietProgram, TargetBF, "
        "SustainCalories, TargetCal, '2025-12-01' FROM UserProfile WHERE UserID = ?",
        {id});
    auto* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->txtWeight[0].text(), "180") << "the UserProfile row of 2 January";
    EXPECT_EQ(editor->txtMeasure[8].text(), "") << "the empty chest of 10 February";
    EXPECT_EQ(editor->txtMeasure[9].text(), "31");
}

}  // namespace
}  // namespace tavora::profileeditor::testing
