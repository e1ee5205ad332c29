/*
 * Tests the dialog that finds foods by name. A test hands runFinder a script that plays the user
 * inside the modal dialog and gets back an optional condition; foodsFound runs that condition on
 * HopDes, so the tests judge the foods found and not the wording of the SQL. A condition with
 * empty SQL means no filter, while no condition at all means that the dialog was cancelled.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fooddb/frm_food_qbf.h"
#include "fooddb/screens.h"
#include "fooddb_fixture.h"
#include "platform/ui/forms.h"
#include "shell/bas_build_sql.h"
#include "shell/screen_openers.h"

namespace tavora::fooddb {
namespace {

class FoodFinderDialogTest : public testing::FoodDbTest {
  protected:
    void SetUp() override {
        FoodDbTest::SetUp();
        addScreens(shell::screens());
    }
    // Runs the finder as the main window does; `script` plays the user.
    std::optional<db::SqlCondition> runFinder(std::function<void(frmFood_QBF&)> script) {
        // f_RunQBF does not return until the dialog has closed, so the script is registered first
        // and must itself end with OK or Cancel.
        host.expectModal("frmFood_QBF",
                         [script](ui::Form& form) { script(static_cast<frmFood_QBF&>(form)); });
        auto& dialog = shell::screens().load("frmFood_QBF");
        auto where = shell::basBuildSQL::f_RunQBF(dialog, true);
        host.verify();
        EXPECT_FALSE(ui::forms().isLoaded("frmFood_QBF")) << "every run ends unloaded";
        return where;
    }
    // The main foods the condition finds, in name order.
    std::string foodsFound(const db::SqlCondition& where) {
        std::string names;
        // An empty condition drops the WHERE altogether, since the keyword with nothing after it
        // would be a syntax error.
        const std::string sql = "SELECT FoodName FROM HopDes" +
                                (where.sql.empty() ? std::string() : " WHERE " + where.sql) +
                                " ORDER BY FoodName";
        shell::gFoodDb.forEachRow(sql, where.params,
                                  [&names](const db::RowView& row) { names += row.text(0) + ";"; });
        return names;
    }
};

TEST_F(FoodFinderDialogTest, OperatorsAndCriteriaFindTheirFoodsAndTypedTextStaysText) {
    // "Yogurt 50 lite" is a decoy: a search for "50%" in quotes would find it too if the quotes
    // were dropped and the percent sign taken as a wildcard. The doubled apostrophe stores a
    // single one.
    shell::gFoodDb.execute(
        "INSERT INTO HopDes (FoodCode, FoodName, Serving_sz, Deleted) VALUES "
        "(30001, 'Yogurt \"50%\" lite', '1 cup', '0'), (30002, 'Yogurt 50 lite', '1 cup', '0'), "
        "(30003, 'O''Brien potatoes', '1 cup', '0')");
    struct Case {
        const char* operatorShown;  // nullptr: the one shown at opening
        const char* typed;          // nullptr: the text shown at opening
        const char* expected;
    };
    // RAW finds names ending in raw, and "bananas, raw" equals "Bananas, raw", so case does not
    // count. If the underscore stood for any character, b_t would find the butters, and a star
    // taken as a wildcard would find everything; both must find nothing.
    const Case cases[] = {
        {nullptr, nullptr, ""},  // foods named exactly "Enter Food"
        {"Contains", "egg", "Egg, whole, raw, fresh;"},
        {"Begins", "b",
         "Bananas, raw;Beer, regular, all;Broccoli, raw;Butter, salted;"
         "Butter, without salt;"},
        {"Ends", "RAW",
         "Bananas, raw;Broccoli, raw;"
         "Chicken, broilers or fryers, breast, meat only, raw;"
         "Rice, white, long-grain, raw;"},
        {"Equals", "bananas, raw", "Bananas, raw;"},
        {"Contains", "\"50%\"", "Yogurt \"50%\" lite;"},
        {"Contains", "O'Brien", "O'Brien potatoes;"},
        {"Contains", "b_t", ""},
        {"Contains", "*", ""},
    };
    for (const auto& c : cases) {
        const auto where = runFinder([&](frmFood_QBF& dialog) {
            EXPECT_EQ(dialog.txtFoodName.text(), "Enter Food");
            EXPECT_EQ(dialog.cboTextOper1.text(), "Equals");
            if (c.operatorShown)
                host.choose(dialog.cboTextOper1, c.operatorShown);
            if (c.typed) {
                // Selecting the opening text first makes the typed text replace "Enter Food"
                // instead of joining it.
                dialog.txtFoodName.selectAll();
                host.type(dialog.txtFoodName, c.typed);
            }
            host.click(dialog.cmdOK);
        });
        ASSERT_TRUE(where.has_value()) << c.typed;
        EXPECT_EQ(foodsFound(*where), c.expected) << (c.typed ? c.typed : "(opening)");
    }
}

TEST_F(FoodFinderDialogTest, AnEmptiedBoxGivesNoConditionAndCancelGivesNone) {
    const auto empty = runFinder([this](frmFood_QBF& dialog) {
        host.choose(dialog.cboTextOper1, "Contains");
        dialog.txtFoodName.setText("");
        host.click(dialog.cmdOK);
    });
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->sql.empty());
    // These 15 characters begin the first food by name, which shows that the list was not
    // narrowed.
    EXPECT_EQ(foodsFound(*empty).substr(0, 15), "Apples, raw, wi");

    const auto cancelled = runFinder([this](frmFood_QBF& dialog) {
        host.type(dialog.txtFoodName, "x");
        host.click(dialog.cmdCancel);
    });
    EXPECT_FALSE(cancelled.has_value());
}

TEST_F(FoodFinderDialogTest, ANumberIsRefusedAsItIsTypedButDigitsAmongLettersAreNot) {
    struct Case {
        const char* typed;
        const char* left;
        bool refused;
    };
    // Spaces around a number do not save it: " 12 " is refused like "7", and the box returns to
    // "Enter Food". One letter is enough for "egg2" to stay.
    const Case cases[] = {
        {"7", "Enter Food", true},
        {" 12 ", "Enter Food", true},
        {"egg2", "egg2", false},
        {"12 eggs", "12 eggs", false},
    };
    for (const auto& c : cases) {
        runFinder([&](frmFood_QBF& dialog) {
            if (c.refused)
                host.expectMessage("Please enter letters only, no numbers.");
            // Emptied first, so that "Enter Food" after a refusal must have been put back by the
            // check.
            dialog.txtFoodName.setText("");
            host.setClipboard(c.typed);
            dialog.txtFoodName.userSetText(c.typed);
            host.verify();
            EXPECT_EQ(dialog.txtFoodName.text(), c.left) << c.typed;
            host.click(dialog.cmdCancel);
        });
    }
    // Asking for help leaves the dialog open, so Cancel still has to end the run.
    runFinder([this](frmFood_QBF& dialog) {
        host.click(dialog.cmdMoreInfo);
        host.click(dialog.cmdCancel);
    });
    ASSERT_EQ(host.helpRequests().size(), 1U);
    EXPECT_EQ(host.helpRequests()[0].contextId, 10);
}

}  // namespace
}  // namespace tavora::fooddb
