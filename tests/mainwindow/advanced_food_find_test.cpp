// Advanced Food Find: the query-by-form search of the main food table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"
#include "shell/proc_trace.h"
#include "shell/trapped_error.h"
#include "support/fixture_foods.h"
#include "support/test_data_folder.h"

namespace tavora {
namespace {

constexpr const char* kNoMatch = "No Matching Records. Try a different search";

// The finder dialog as far as the command uses it: the food name box,
// searched for names that contain the text; OK hides it, Cancel unloads it.
class FoodQbfStandIn : public ui::Form {
  public:
    // The controls are made by the member initialisers further down, which run before this body,
    // so the body may already use them.
    FoodQbfStandIn() : Form("frmFood_QBF", ui::FormKind::Dialog) {
        txtFoodName.setTag("qbfField=FoodName;qbfType=10;qbfOper=4;");
        // Hiding keeps the form and its text available after the modal dialog ends, while Cancel
        // unloads it. That difference is what separates an accepted search from an abandoned one.
        cmdOK.onClick = [this] { hide(); };
        cmdCancel.onClick = [this] { unload(); };
    }
    ui::TextBox& txtFoodName = add<ui::TextBox>("txtFoodName");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
};

// A tool with a food box; picking an entry notes its food code.
class FoodBoxStandIn : public ui::Form {
  public:
    // The name is a parameter because one class plays three screens, frmFood, frmRecipe and
    // frmFairCompare, which differ here in nothing else.
    explicit FoodBoxStandIn(const char* name) : Form(name, ui::FormKind::MdiChild) {
        // Each click adds one code, so the length of picks shows how often an entry was picked and
        // its content shows which one.
        cboFoodName.onClick = [this] {
            picks.push_back(cboFoodName.itemData(cboFoodName.listIndex()));
        };
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (int i = 0; i < cboFoodName.listCount(); ++i) {
            names.push_back(cboFoodName.list(i));
        }
        return names;
    }
    ui::ComboBox& cboFoodName = add<ui::ComboBox>("cboFoodName");
    // Grows over several searches until a test clears it.
    std::vector<std::int64_t> picks;
};

class PantryGridStandIn : public ui::Form {
  public:
    PantryGridStandIn() : Form("frmPantry", ui::FormKind::MdiChild) {
        // Only the database is set here; the statement and its bound value have to come from the
        // command under test.
        datFood.setDatabase(&shell::gFoodDb);
    }
    ui::DataControl& datFood = add<ui::DataControl>("datFood");
    ui::Grid& grdFoods = add<ui::Grid>("grdFoods");
};

struct ExtraFood {
    int code;
    const char* name;
    const char* serving;
};

// Main foods whose names hold the characters that are wildcards or quotes
// somewhere, beside names they would wrongly match.
const ExtraFood kExtraFoods[] = {
    {90001, "50% Whole Wheat Bread", "1 slice"},
    {90002, "500 Whole Grain Mix", "1 cup"},
    {90003, "Ben's 'Best' Chili", "1 cup"},
    {90004, "Cereal_Mix [kids]", "1 cup"},
    {90005, "CerealXMix", "1 cup"},
    {90006, "Fruit Salad Helping", "Recipe Helping"},
};

// Walks the recordset from its first record and leaves it past the last one, so a caller that
// wants to read a field afterwards must call moveFirst again. An empty recordset returns before
// any move.
std::vector<std::string> namesIn(db::Recordset& found) {
    std::vector<std::string> names;
    if (found.recordCount() == 0) {
        return names;
    }
    for (found.moveFirst(); !found.eof(); found.moveNext()) {
        names.push_back(found["FoodName"].toTextOrEmpty());
    }
    return names;
}

class AdvancedFoodFindTest : public MainWindowTest {
  protected:
    // Prepares the food database and the screen registry before the main window starts, then signs
    // in. The order matters: the database file is replaced before the program opens it, and the
    // extra foods are added through gFoodDb once it is open.
    frmZLTMain& start() {
        std::filesystem::remove(data.foodPath());
        testsupport::writeFixtureFoodDatabase(data.foodPath());
        shell::screens().add("frmFood_QBF",
                             []() -> ui::Form& { return ui::forms().get<FoodQbfStandIn>(); });
        // These factories hand out the fixture's own members instead of forms made on demand, so a
        // test can inspect a box whether or not the command ever asked for that screen.
        for (auto* screen : {&intake, &recipe, &compare}) {
            shell::screens().add(screen->name(), [screen]() -> ui::Form& {
                screen->load();
                return *screen;
            });
        }
        shell::screens().add("frmPantry",
                             []() -> ui::Form& { return ui::forms().get<PantryGridStandIn>(); });
        auto& main = startSignedIn();
        for (const auto& food : kExtraFoods) {
            shell::gFoodDb.execute(
                "INSERT INTO HopDes (FoodCode, FoodName, Serving_sz, Deleted) VALUES (?, ?, ?, "
                "'0')",
                {food.code, food.name, food.serving});
        }
        return main;
    }

    // Advanced Food Find with this text in the name box (nothing: Cancel).
    void find(frmZLTMain& main, const std::optional<std::string>& text) {
        // The script for the dialog must be set before the menu is chosen, because the modal form
        // runs inside that call. The text is captured by value, so the script holds its own copy.
        host.expectModal("frmFood_QBF", [this, text](ui::Form& form) {
            auto& dialog = dynamic_cast<FoodQbfStandIn&>(form);
            if (!text) {
                host.click(dialog.cmdCancel);
                return;
            }
            dialog.txtFoodName.setText(*text);
            host.click(dialog.cmdOK);
        });
        auto& item = *main.menu("mnuAdvancedFind");
        // The item accepts this only because start() has registered frmFood_QBF;
        // TheItemWaitsForTheFinderDialog shows the refusal without it.
        item.setEnabled(true);
        host.chooseMenu(item);
        host.verify();
    }

    FoodBoxStandIn intake{"frmFood"};
    FoodBoxStandIn recipe{"frmRecipe"};
    FoodBoxStandIn compare{"frmFairCompare"};
};

TEST_F(AdvancedFoodFindTest, TypedTextIsFoundLiterallyAndReplacesTheFoundList) {
    auto& main = start();
    // In this mode the found foods go to the box on frmFood, the only box this test looks at.
    shell::gScreenMode = "FR";
    struct Case {
        const char* text;
        std::vector<std::string> found;  // in FoodName order; none: no match
    };
    // The texts carry characters that mean something in SQL, in LIKE or in wildcard patterns.
    // Taken as a pattern, "50%" would also find "500 Whole Grain Mix" and "Cereal_Mix" would also
    // find "CerealXMix"; "*" and "M?x" must find nothing, as no food name holds them. The
    // lower-case "fruit salad" shows that case is ignored.
    const Case cases[] = {
        {"raw",
         {"Apples, raw, with skin", "Bananas, raw", "Broccoli, raw",
          "Chicken, broilers or fryers, breast, meat only, raw", "Egg, whole, raw, fresh",
          "Rice, white, long-grain, raw"}},
        {"Butter", {"Butter, salted", "Butter, without salt"}},  // the hidden one too
        {"50%", {"50% Whole Wheat Bread"}},
        {"Cereal_Mix", {"Cereal_Mix [kids]"}},
        {"Ben's 'Best'", {"Ben's 'Best' Chili"}},
        {"'; DROP TABLE HopDes; --", {}},
        {"[kids]", {"Cereal_Mix [kids]"}},
        {"*", {}},
        {"M?x", {}},
        {"\\", {}},
        {"\" OR \"\"=\"", {}},
        {"fruit salad", {"Fruit Salad Helping"}},
    };
    // Carries the last non-empty result from case to case. After the DROP TABLE text, for example,
    // the box must still list "Ben's 'Best' Chili", the find before it, although the found
    // recordset itself is now empty.
    std::vector<std::string> listed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, so that the size check below counts the picks of this search
        // alone.
        intake.picks.clear();
        find(main, std::string(c.text));
        ASSERT_TRUE(shell::gFoodRegisterRs);
        EXPECT_EQ(namesIn(*shell::gFoodRegisterRs), c.found) << "the found list is replaced";
        if (c.found.empty()) {
            EXPECT_EQ(intake.cboFoodName.text(), kNoMatch);
            EXPECT_EQ(intake.entries(), listed) << "the list stays";
            EXPECT_TRUE(intake.picks.empty());
            continue;
        }
        listed = c.found;
        EXPECT_EQ(intake.entries(), c.found);
        EXPECT_EQ(intake.cboFoodName.text(), c.found.front()) << "the first is picked";
        // Filling the list must lead to exactly one pick; a second click event would show as a
        // second code.
        ASSERT_EQ(intake.picks.size(), 1u);
        EXPECT_EQ(intake.cboFoodName.itemData(0), intake.picks.front());
        // namesIn() left the recordset past its end, so it has to return to the first food before
        // FoodCode can be read.
        shell::gFoodRegisterRs->moveFirst();
        EXPECT_EQ(intake.picks.front(), (*shell::gFoodRegisterRs)["FoodCode"].toInteger());
    }
    // Ten foods from the fixture database and the six of kExtraFoods. The count takes in every
    // row, hidden foods included, so a lost or added row would change it.
    EXPECT_EQ(shell::gFoodDb.scalar("SELECT COUNT(*) FROM HopDes").toInteger(), 16)
        << "no text reached the database as SQL";
    EXPECT_TRUE(intake.visible());
}

TEST_F(AdvancedFoodFindTest, FoundFoodsGoWhereTheScreenModeTakesThem) {
    auto& main = start();
    struct Case {
        const char* mode;
        FoodBoxStandIn* box;  // nullptr: no food box
        std::vector<std::string> found;
    };
    // "Fruit Salad Helping" is the only name holding the search text, and its serving is "Recipe
    // Helping". Mode RR leaves such foods out and therefore finds nothing, while PN and EC still
    // fill the found recordset although they have no food box.
    const Case cases[] = {
        {"MP", &intake, {"Fruit Salad Helping"}},
        {"RR", &recipe, {}},  // recipe helpings are no ingredients
        {"FC", &compare, {"Fruit Salad Helping"}},
        {"PN", nullptr, {"Fruit Salad Helping"}},
        {"EC", nullptr, {"Fruit Salad Helping"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        shell::gScreenMode = c.mode;
        find(main, "Salad");
        EXPECT_EQ(namesIn(*shell::gFoodRegisterRs), c.found);
        // All three boxes are checked in each case, so a result that also reached a wrong screen
        // is noticed.
        for (auto* box : {&intake, &recipe, &compare}) {
            if (box == c.box) {
                // The box of the current mode is filled even without a match: it then shows the
                // no-match text over an empty list, as in mode RR.
                EXPECT_EQ(box->cboFoodName.text(), c.found.empty() ? kNoMatch : c.found.front());
                EXPECT_EQ(box->entries(), c.found);
            } else {
                EXPECT_TRUE(box->cboFoodName.text().empty()) << box->name() << " untouched";
            }
            // The boxes outlive the case, so both the list and the text are reset; otherwise the
            // next case would find a box that no longer looks untouched.
            box->cboFoodName.clear();
            box->cboFoodName.setText("");
        }
        auto* pantry = ui::forms().find<PantryGridStandIn>();
        // The pantry form exists only after its factory has run, so finding it loaded means that
        // the command asked for it. The mode is turned into a std::string so that the texts are
        // compared and not the pointers.
        ASSERT_EQ(pantry != nullptr, c.mode == std::string("PN"));
        if (pantry != nullptr) {
            EXPECT_EQ(pantry->grdFoods.caption(), "Find Results");
            EXPECT_EQ(namesIn(pantry->datFood.recordset()), c.found);
            EXPECT_EQ(pantry->datFood.recordSourceParams().positional().size(), 1u)
                << "the pantry's statement keeps its bound value";
            // Left loaded, the form would still be found in the EC case, which expects none.
            pantry->unload();
        }
    }
}

TEST_F(AdvancedFoodFindTest, CancelNoCriterionAndAFailedQueryChangeNothing) {
    auto& main = start();
    shell::gScreenMode = "FR";
    find(main, "Butter");
    const std::vector<std::string> butter{"Butter, salted", "Butter, without salt"};
    // This first result is the state that every later step must leave alone, so the test stops
    // here if it is wrong.
    ASSERT_EQ(intake.entries(), butter);

    // Two ways to search for nothing: Cancel unloads the dialog, and OK is clicked with an empty
    // name box.
    find(main, std::nullopt);
    find(main, "");
    EXPECT_EQ(namesIn(*shell::gFoodRegisterRs), butter) << "Cancel and no criterion";
    EXPECT_EQ(intake.entries(), butter);
    // picks is not cleared in this test, so the one entry is the pick made for "Butter" and any
    // refill of the list would have added another.
    EXPECT_EQ(intake.picks.size(), 1u);

    // The food table cannot be read: the open says so; lists stay as they were.
    shell::gFoodDb.execute("ALTER TABLE HopDes RENAME TO HopDesElsewhere");
    // Runs the same statement by hand against the renamed table to learn the number and
    // description of the error, so the expected message below does not depend on fixed database
    // wording. The error is read inside the handler, while the exception is still current.
    const basic::Error refused = [] {
        try {
            // The statement the command runs: the typed text is no part of it.
            shell::gFoodDb.openRecordset(
                "SELECT * FROM HopDes WHERE (((\"FoodName\" LIKE ? ESCAPE '\\'))) ORDER BY "
                "FoodName",
                db::RecordsetType::Dynaset, {"%Banana%"});
        } catch (const std::exception&) {
            return shell::currentError();
        }
        // Reached only if the open succeeds; the zero number then stops the test at the assertion
        // below.
        return basic::Error(0, "");
    }();
    ASSERT_NE(refused.number(), 0);
    host.expectMessage(shell::basErrHandler::errorBoxText(refused.number(), refused.description()) +
                       "\r\nDatabase:\t" + shell::gFoodDb.path().string() + "\r\n");
    find(main, "Banana");
    EXPECT_EQ(namesIn(*shell::gFoodRegisterRs), butter);
    EXPECT_EQ(intake.entries(), butter);
    EXPECT_EQ(intake.cboFoodName.text(), "Butter, salted");
    EXPECT_EQ(intake.picks.size(), 1u);
    // The failed search must not leave a busy pointer behind.
    EXPECT_EQ(main.mousePointer(), ui::MousePointer::Default);
}

TEST_F(AdvancedFoodFindTest, TheItemWaitsForTheFinderDialog) {
    // Uses startSignedIn() and not start(), because start() would already register the finder
    // dialog.
    auto& main = startSignedIn();
    auto& item = *main.menu("mnuAdvancedFind");
    item.setEnabled(true);
    EXPECT_FALSE(item.enabled());
    shell::screens().add("frmFood_QBF",
                         []() -> ui::Form& { return ui::forms().get<FoodQbfStandIn>(); });
    // Exactly the call that had no effect above; the registration in between is the only
    // difference.
    item.setEnabled(true);
    EXPECT_TRUE(item.enabled());
}

}  // namespace
}  // namespace tavora
