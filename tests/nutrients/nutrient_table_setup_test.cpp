/*
 * Checks how the nutrient table load, the recorder scale and the two set-up routines fill the
 * shell's globals. The first test loads tables of chosen sizes from in-memory databases, while the
 * others start from the state the fixture prepares. Most of them plant recognisable values in the
 * globals first, call the code, and then look at which values were replaced and which survived.
 * The last two make a step fail and check both the message and that later work was still done.
 */
#include "nutrients/nutrient_table_setup.h"

#include <gtest/gtest.h>

#include <vector>

#include "nutrient_fixture.h"
#include "platform/basic/clock.h"
#include "shell/module1_fonts.h"
#include "shell/module1_usrdi.h"
#include "shell/nutrient_table.h"

namespace tavora::nutrients {
namespace {

using shell::gNutrBars;
using NutrientTableSetup = testing::NutrientTest;

TEST_F(NutrientTableSetup, RowCountDecidesWhichRecordsAreHidden) {
    struct Case {
        int rows;
        int firstHidden;  // 81: none
    };
    // With 65 rows, records 1 to 65 keep group 2 and records 66 to 80 get group 10, the mark of a
    // hidden record. With 82 rows the first 80 are loaded, none is hidden, and the two left over
    // cause a single report.
    for (const auto& c : std::vector<Case>{{22, 23}, {65, 66}, {79, 80}, {80, 81}, {82, 81}}) {
        auto food = db::Database::openInMemory();
        food.execute(
            "CREATE TABLE NutDes (NutrCode INTEGER, NutrDesc TEXT, NutrName TEXT, MyGroup INTEGER, "
            "\"Group\" TEXT, NutrOrder INTEGER, Val_Bar REAL, NutrUOM TEXT, Code4 TEXT, "
            "Code3 TEXT, Code2 TEXT, Code1 TEXT, Color INTEGER)");
        // Rows go in from last to first, so the NutrOrder check below passes only if the load
        // sorts them and does not rely on insertion order. Rows 2 and 3 carry an empty name and an
        // empty bar value.
        for (int i = c.rows; i >= 1; --i)
            food.execute(
                "INSERT INTO NutDes VALUES (?, 'Nutrient', ?, 2, 'X1', ?, ?, 'mg', "
                "'F', '3', '2', '1', 255)",
                {1000 + i, i == 2 ? basic::Variant() : basic::Variant("Name"), i,
                 i == 3 ? basic::Variant() : basic::Variant(1.5)});
        gNutrBars = {};
        // A stale total is planted here to show that WorkingFields::Clear sets it back to zero.
        gNutrBars[1].Total = 7;
        int reports = 0;
        const int loaded =
            loadNutrientTable(food, WorkingFields::Clear, [&reports](const basic::Error& error) {
                ++reports;
                EXPECT_EQ(error.number(), basic::err::SubscriptOutOfRange);
            });
        EXPECT_EQ(loaded, std::min(c.rows, 80));
        EXPECT_EQ(reports, c.rows > 80 ? 1 : 0) << "rows beyond the 80th are told once";
        for (int k = 1; k <= 80; ++k) {
            const auto& record = gNutrBars[static_cast<std::size_t>(k)];
            EXPECT_EQ(record.MyGroup, k >= c.firstHidden ? 10 : 2) << c.rows << " rows, " << k;
            if (k < c.firstHidden) {
                EXPECT_EQ(record.NutrOrder, k) << c.rows << " rows, " << k;
            }
        }
        EXPECT_EQ(gNutrBars[1].Total, 0);
        // An empty name is loaded as blanks and an empty bar value as 0. Texts are padded to a
        // fixed width: 50 characters for the description and 5 for the unit, so "mg" gains three
        // blanks.
        EXPECT_EQ(gNutrBars[2].NutrName, "        ");
        EXPECT_EQ(gNutrBars[3].Val_Bar, 0);
        EXPECT_EQ(gNutrBars[1].NutrDesc.size(), 50u);
        EXPECT_EQ(gNutrBars[1].NutrUOM, "mg   ");
    }
}

TEST_F(NutrientTableSetup, RecorderScaleByResolutionClass) {
    const std::vector<std::pair<int, int>> cases{{1, 100}, {4, 100}, {2, 130}, {3, 130},
                                                 {5, 130}, {7, 130}, {9, 130}, {12, 130},
                                                 {6, 70},  {13, 55}, {0, 55}};
    for (const auto& [resolutionClass, scale] : cases) {
        // The planted 55 differs from each scale the function sets, so classes 13 and 0, which
        // still show 55 afterwards, are proved to leave the scale alone.
        shell::gRecorderScale = 55;
        setRecorderScale(resolutionClass);
        EXPECT_EQ(shell::gRecorderScale, scale) << resolutionClass;
    }
}

TEST_F(NutrientTableSetup, IntakeSetUpStartsTheDayOverButPanelSetUpLeavesItAlone) {
    const basic::DateTime otherDay{basic::Date::fromYmd(2020, 5, 17), {}};
    // Plants a day in progress: an old date, and in record k a total of k and three target bars.
    // It is called before each set-up so that both start from the same state.
    const auto dayShown = [&] {
        shell::gRecordDate = otherDay;
        for (int k = 1; k <= 65; ++k) {
            gNutrBars[static_cast<std::size_t>(k)].Total = k;
            gNutrBars[static_cast<std::size_t>(k)].TargetBars = 3;
        }
    };
    shell::gResolutionClass = 6;

    dayShown();
    // The panel set-up must fill the codes, scale and fonts without touching the day: record 9
    // keeps its total of 9 and its three target bars.
    subInitializeFoodPanel("frmFairCompare");
    EXPECT_EQ(shell::gRecordDate, otherDay);
    EXPECT_EQ(gNutrBars[9].Total, 9);
    EXPECT_EQ(gNutrBars[9].TargetBars, 3);
    EXPECT_EQ(gNutrBars[9].NutrCode, 205);
    EXPECT_EQ(shell::gRecorderScale, 70);
    EXPECT_EQ(shell::Module1::gUSRDI[1], 30.0f);
    ASSERT_TRUE(shell::Module1::gBarNumFont.has_value());
    EXPECT_EQ(shell::Module1::gBarNumFont->name, "Arial");

    dayShown();
    // The intake set-up moves the date to today with an empty time and clears the totals and
    // target bars that the panel set-up kept.
    StandardLib::subInitialize();
    EXPECT_EQ(shell::gRecordDate, (basic::DateTime{basic::today(), {}}));
    EXPECT_EQ(gNutrBars[9].Total, 0);
    EXPECT_EQ(gNutrBars[9].TargetBars, 0);
    EXPECT_EQ(gNutrBars[66].MyGroup, 10);
    EXPECT_EQ(shell::gMealDesc[0].size(), 20u);
    EXPECT_EQ(shell::gMealDesc[0].substr(0, 9), "Breakfast");
    ASSERT_TRUE(shell::gUserRecorderRs.has_value());
    EXPECT_TRUE(shell::gUserRecorderRs->isOpen());
}

TEST_F(NutrientTableSetup, IntakeSetUpTellsMealsBeyondItsNamesOnceUnderTheProgramsTitle) {
    shell::gProfilesDb.execute(
        "INSERT INTO Meals (MealID, MealDesc) VALUES (8, 'Supper'), (9, 'Tea'), (10, 'Brunch')");
    // Tea and Brunch both lie beyond the eighth name, yet only one message is expected. Supper is
    // the eighth, so it is found at index 7.
    host.expectMessage("Error in subInitialize");
    StandardLib::subInitialize();
    host.verify();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].box.title, "Tavora");
    EXPECT_EQ(shell::gMealDesc[7].substr(0, 6), "Supper") << "the first eight are kept";
    ASSERT_TRUE(shell::gUserRecorderRs.has_value()) << "the set-up goes on";
}

TEST_F(NutrientTableSetup, AFailingStepIsReportedAndTheRestRuns) {
    // Without its table the nutrient load must fail. The scale of 70 for class 6 shows that the
    // set-up carried on after reporting the error.
    shell::gFoodDb.execute("DROP TABLE NutDes");
    shell::gResolutionClass = 6;
    host.expectMessage("I =          Error # 3078no such table: NutDes in '" +
                       shell::gFoodDbPath.string() + "' in subInitialize");
    subInitializeFoodPanel("frmRecipe");
    EXPECT_EQ(shell::gRecorderScale, 70);
}

}  // namespace
}  // namespace tavora::nutrients
