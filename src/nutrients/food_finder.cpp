/*
 * Turns typed text into a picked food. A search fills the food box with names whose item data hold
 * the food codes, and a click on an entry reads its code back and opens the food's row. The pick
 * sets gFoodCode, gIsNewFood and state.mFoodRs, then fills in portion, meal and rating, and last
 * has the register redraw, which fetches the food through pickedFood. Typing turns the commit
 * button off until a step whose control list names it turns it on again. The FinderMember decides
 * which controls exist and which are enabled.
 */
#include "nutrients/food_finder.h"

#include <cmath>
#include <string>

#include "nutrients/food_nutrients.h"
#include "platform/basic/error.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora::nutrients {

namespace {

constexpr int kEnter = 13;
constexpr int kDropRows = 30;
constexpr const char* kNoMatch = "No matching records. Try again.";
constexpr const char* kAddFoodScreen = "frmAdd_Food";

constexpr draw::Color kRed = draw::rgb(255, 0, 0);
constexpr draw::Color kGreen = draw::rgb(0, 255, 0);
constexpr draw::Color kYellow = draw::rgb(255, 255, 0);
constexpr draw::Color kLightGrey = draw::rgb(192, 192, 192);
constexpr draw::Color kWhite = draw::rgb(255, 255, 255);
// Indexed like the list of ratingEntries: entry 3, "High", is red and entry 8, "Not Rated", light
// grey. A reordered list needs these colours reordered with it.
constexpr draw::Color kEntryColors[] = {kRed,   kGreen,     kYellow, kRed,       kYellow,
                                        kGreen, kLightGrey, kWhite,  kLightGrey, kWhite};
constexpr int kNotRated = 8;

// The controls each member enables after a Find, after Enter and after a
// pick, and its commit button (the member table of the finder).
struct MemberControls {
    std::vector<const char*> byFind;
    std::vector<const char*> byEnter;
    std::vector<const char*> bySelection;
    const char* commit;
};

// A member without a case of its own gets the comparison's table. The Find lists leave out the
// commit button for all three screens, while the Enter lists of recipe and intake include it.
const MemberControls& controlsOf(FinderMember member) {
    static const MemberControls recipe{
        {"Label1", "txtServings", "lblCaloriesBox", "lblGramsBox", "comboChooseRate"},
        {"Label1", "txtServings", "lblCaloriesBox", "lblGramsBox", "comboChooseRate",
         "cmdAddIngredient"},
        {"Label1", "txtServings", "lblCaloriesBox", "lblGramsBox", "cmdAddIngredient",
         "comboChooseRate"},
        "cmdAddIngredient"};
    static const MemberControls intake{{"Label1", "txtServings", "cboMealTime", "lblCaloriesBox",
                                        "lblGramsBox", "comboChooseRate"},
                                       {"Label1", "txtServings", "cboMealTime", "lblCaloriesBox",
                                        "lblGramsBox", "comboChooseRate", "cmdSave", "cmdGI"},
                                       {"Label1", "txtServings", "cboMealTime", "lblCaloriesBox",
                                        "lblGramsBox", "cmdGI", "cmdSave", "comboChooseRate"},
                                       "cmdSave"};
    // The comparison's add button waits for a pick: a search that picks
    // nothing leaves it as the typing left it.
    static const MemberControls comparison{
        {"Label1", "lblCaloriesBox", "lblGramsBox", "comboChooseRate"},
        {"Label1", "lblCaloriesBox", "lblGramsBox", "comboChooseRate"},
        {"Label1", "lblCaloriesBox", "lblGramsBox", "cmdSave", "comboChooseRate"},
        "cmdSave"};
    switch (member) {
        case FinderMember::Recipe:
            return recipe;
        case FinderMember::Intake:
            return intake;
        default:
            return comparison;
    }
}

// Cuts down instead of rounding: 56.7 gives "56", and null gives "0".
std::string wholePart(const basic::Variant& value) {
    return std::to_string(
        static_cast<long long>(std::floor(value.isNull() ? 0 : value.toDouble())));
}

// Rounds where wholePart cuts: 56.7 becomes 57, and null becomes 0.
std::int32_t rounded(const basic::Variant& value) {
    return value.isNull() ? 0 : basic::cLng(value.toDouble());
}

}  // namespace

std::vector<std::string> ratingEntries(FinderMember member) {
    std::vector<std::string> entries{"Unacceptable", "Acceptable",   "? - Unknown",
                                     "High",         "Medium",       "Low",
                                     "N/A",          "Other System", "Not Rated"};
    // Entry 7 changes its wording but keeps its index, which chooseRating relies on. The extra
    // empty entry makes the list ten long, so a stored text outside the list lands on index 10
    // here and on 9 elsewhere.
    if (member == FinderMember::Intake) {
        entries[7] = "PR/GI Rating";
        entries.emplace_back();
    }
    return entries;
}

RatingChoice chooseRating(const std::vector<std::string>& entries,
                          const std::optional<std::string>& stored) {
    if (!stored)
        return {kNotRated, kLightGrey};
    // Stored ratings are the words of the plain list; the intake screen shows
    // "Other System" as "PR/GI Rating" at the same place.
    const auto words = ratingEntries(FinderMember::Comparison);
    // The match is exact: "Low" gives index 5 and green, while "low" falls through to the appended
    // entry.
    for (int i = 0; i <= kNotRated; ++i)
        if (words[static_cast<std::size_t>(i)] == *stored)
            return {i, kEntryColors[i]};
    // One past the last entry, the index the text gets once the caller has appended it.
    return {static_cast<int>(entries.size()), kWhite};
}

bool canAddNewFood() {
    return shell::screens().has(kAddFoodScreen);
}

void showAddNewFood() {
    shell::screens().show(kAddFoodScreen);
}

// Adds the strip to the form and then wires the handlers. The lambdas capture this, so the finder
// has to outlive every event of the form and every draw of the register.
FoodFinder::FoodFinder(ui::Form& form, FinderMember member, FoodRegister& foodRegister)
    : form_(form),
      member_(member),
      register_(foodRegister),
      cboFoodName(form.add<ui::ComboBox>("cboFoodName")),
      cmdFind(form.add<ui::CommandButton>("cmdFind")),
      cmdAddNewFood(form.add<ui::CommandButton>("cmdAddNewFood")),
      comboChooseRate(form.add<ui::ComboBox>("comboChooseRate")),
      txtFoodCode(form.add<ui::TextBox>("txtFoodCode")),
      Label1(form.add<ui::Label>("Label1")),
      lblGramsBox(form.add<ui::Label>("lblGramsBox")),
      lblCaloriesBox(form.add<ui::Label>("lblCaloriesBox")) {
    cboFoodName.setText(
        member == FinderMember::Recipe
            ? "Type in food name, hit enter or click on the maginifying glass."
            : "Type in food name, hit enter or click on the maginifying glass, then click on "
              "drop-down arrow -->");
    cboFoodName.setToolTipText(
        "Type in food name.  Hit Enter or click on the magnifying glass to the right of this "
        "box.  Then click on the drop-down arrow to see all the selections that match the food "
        "name you entered.");
    cmdFind.setCaption("Find");
    cmdFind.setToolTipText(
        "Click here to search for foods matching the name you typed in the box to the left.");
    cmdAddNewFood.setCaption("New Food");
    cmdAddNewFood.setToolTipText("Click here to display the Add New Foods Wizard.");
    cmdAddNewFood.setEnabled(canAddNewFood());
    comboChooseRate.setStyle(ui::ComboStyle::DropDownList);
    comboChooseRate.setVisible(member == FinderMember::Intake);
    txtFoodCode.setVisible(false);
    Label1.setCaption(member == FinderMember::Comparison ? "Normalization:" : "Portions");
    lblGramsBox.setCaption("Grams");
    lblCaloriesBox.setCaption("Cals");
    lblGramsBox.setVisible(member != FinderMember::Comparison);
    lblCaloriesBox.setVisible(member != FinderMember::Comparison);
    // On the comparison screen txtServings stays null, so code that touches it must test it or run
    // for the other members only.
    if (member != FinderMember::Comparison) {
        txtServings = &form.add<ui::TextBox>("txtServings");
        txtServings->onChange = [this] { txtServings_Change(); };
    }
    place(120);

    cmdFind.onClick = [this] { cmdFind_Click(); };
    cboFoodName.onKeyPress = [this](int& keyAscii) { cboFoodName_KeyPress(keyAscii); };
    cboFoodName.onClick = [this] { cboFoodName_Click(); };
    cmdAddNewFood.onClick = [this] { cmdAddNewFood_Click(); };
    // The register calls back here at each draw, so state.mFoodRs must be set before subGetData.
    register_.shownFood = [this] { return pickedFood(); };
    if (member == FinderMember::Intake)
        register_.pressesIgnored = [this] { return state.mSpeedRecord; };
}

// The buttons are 30 taller than the food box and start 15 higher, which keeps them centred on it:
// with top 120 both centres lie at 277.5.
void FoodFinder::place(double top) {
    cboFoodName.move(120, top, 5200, 315);
    cmdFind.move(5380, top - 15, 700, 345);
    cmdAddNewFood.move(6140, top - 15, 1000, 345);
    Label1.move(7200, top + 30, 1100, 255);
    comboChooseRate.move(7200, top + 360, 1900, 315);
    if (txtServings != nullptr)
        txtServings->move(8300, top, 600, 315);
    lblGramsBox.move(7200, top + 360, 900, 255);
    lblCaloriesBox.move(8200, top + 360, 900, 255);
}

// Leaves the cursor of mFoodRs on its first row. Returns nothing before the first pick, when the
// recordset is closed or when it has no row.
std::optional<ShownFood> FoodFinder::pickedFood() {
    if (!state.mFoodRs || !state.mFoodRs->isOpen())
        return std::nullopt;
    auto& row = *state.mFoodRs;
    row.moveFirst();
    if (row.eof())
        return std::nullopt;
    return ShownFood{row.field("Weight_gm"), row.field("FoodName"), row.field("FoodCode"),
                     row.field("Serving_sz")};
}

// Only switches on, never off. A name the form does not have is passed over, so one table can
// serve screens that lack some of the controls.
void FoodFinder::enable(const std::vector<const char*>& names) {
    for (const char* name : names)
        if (auto* control = form_.control(name))
            control->setEnabled(true);
}

ui::Control* FoodFinder::commitButton() const {
    return form_.control(controlsOf(member_).commit);
}

// findTail also follows when subFindFoods stopped at an empty search; only an exception skips it.
void FoodFinder::cmdFind_Click() {
    subFindFoods();
    findTail(false);
}

void FoodFinder::cboFoodName_KeyPress(int& keyAscii) {
    if (keyAscii == kEnter) {
        subFindFoods();
        findTail(true);
        return;
    }
    // After any other key the text may no longer name the picked food, so the commit button goes
    // off. The pick itself (gFoodCode, mFoodRs) stays.
    state.mSpeedRecord = false;
    if (auto* commit = commitButton())
        commit->setEnabled(false);
}

// Leaves the box ready for a pick: with mSpeedRecord still set, cboFoodName_Click would look up no
// food. The isUsable tests keep the focus off a control that cannot take it.
void FoodFinder::findTail(bool enterKey) {
    state.mSpeedRecord = false;
    const auto& controls = controlsOf(member_);
    enable(enterKey ? controls.byEnter : controls.byFind);
    if (enterKey && cmdFind.isUsable())
        cmdFind.setFocus();
    if (cboFoodName.isUsable())
        cboFoodName.setFocus();
    cboFoodName.setVisibleRows(kDropRows);
    cboFoodName.dropDown();
}

// Replaces the entries of the food box with the matches of its text. An empty search leaves
// entries and flags as they were; a failed one does too, except that mNewFoodsFound is already
// false by then.
void FoodFinder::subFindFoods() {
    const std::string cleaned = f_CleanSearchText(cboFoodName.text());
    if (cleaned.empty()) {
        ui::msgBox("Please type a word in the search box before searching.");
        return;
    }
    form_.setMousePointer(ui::MousePointer::ArrowHourglass);
    state.mNewFoodsFound = false;
    FoodSearchResult found;
    try {
        found = searchFoods(cleaned, shell::gUserID);
    } catch (const std::exception&) {
        // Without this a failed search would leave the hourglass showing.
        form_.setMousePointer(ui::MousePointer::Default);
        throw;
    }
    state.mNoMainFoods = found.mainFoods.empty();
    const std::string typed = cboFoodName.text();
    cboFoodName.clear();
    // The order of the groups is the order in the box, favourites first. The item data is the only
    // link from a name to its food, so foods of equal name are told apart by code.
    for (const auto* group : {&found.favourites, &found.userFoods, &found.mainFoods}) {
        for (const auto& food : *group) {
            cboFoodName.addItem(food.FoodName);
            cboFoodName.setItemData(cboFoodName.newIndex(), food.FoodCode);
        }
    }
    state.mNewFoodsFound = !found.userFoods.empty();
    // The message row carries code 0, which cboFoodName_Click treats as no food.
    if (cboFoodName.listCount() == 0) {
        cboFoodName.addItem(kNoMatch);
        cboFoodName.setItemData(0, 0);
    }
    cboFoodName.setListIndex(0);
    if (!state.mNoMainFoods)
        register_.subGetData();
    form_.setMousePointer(ui::MousePointer::Default);
    if (member_ == FinderMember::Intake)
        txtServings_Change();
}

// Makes the clicked entry the picked food. gRegisterActive has to be true before subGetData, which
// otherwise returns without drawing on these screens.
void FoodFinder::cboFoodName_Click() {
    shell::gRegisterActive = true;
    register_.hideListing();
    if (member_ != FinderMember::Intake)
        register_.moveHome();
    const int index = cboFoodName.listIndex();
    // No selection counts as code 0, like the no-match row, so the box is not asked for the data
    // of index -1.
    const std::int32_t code =
        index < 0 ? 0 : static_cast<std::int32_t>(cboFoodName.itemData(index));
    // With mSpeedRecord set the entries are meal plans, whose item data must not be looked up as
    // food codes.
    if (!state.mSpeedRecord && code != 0) {
        auto food = databaseOfFood(code).openRecordset(
            isUserFood(code) ? "SELECT * FROM NewFoodDes WHERE FoodCode = ?"
                             : "SELECT * FROM HopDes WHERE FoodCode = ?",
            db::RecordsetType::Dynaset, {code});
        // Nothing of the pick has changed yet, so gFoodCode, gIsNewFood and mFoodRs still agree on
        // the earlier food.
        if (food.eof()) {
            ui::msgBox("\"" + cboFoodName.list(index) + "\" [" + std::to_string(code) +
                           "] is no longer in the food list.  The food picked before stays "
                           "picked.",
                       ui::Buttons::OK, ui::Icon::Exclamation);
        } else {
            const auto entries = ratingEntries(member_);
            // Refilled at each pick, since showRating may have appended the previous food's rating
            // text.
            comboChooseRate.clear();
            for (const auto& entry : entries)
                comboChooseRate.addItem(entry);
            shell::gFoodCode = code;
            enable(controlsOf(member_).bySelection);
            shell::gIsNewFood = isUserFood(code);
            // The row must be in place before the calls below: prefillPortion reads it, and
            // subGetData draws from it together with gFoodCode and gIsNewFood.
            state.mFoodRs = std::move(food);
            prefillPortion(code, *state.mFoodRs);
            showRating(code);
            register_.subGetData();
        }
    }
    // Works the labels out again from the portion shown, so on the intake screen the grams and
    // calories of the history row give way to figures from mPortionGrams and mPortionCalories.
    if (member_ == FinderMember::Intake)
        txtServings_Change();
}

// Fills in the portion of the profile's latest intake of the food, or one serving when there is
// none. The comparison has no portion box and opens no history.
void FoodFinder::prefillPortion(std::int32_t code, const db::Recordset& food) {
    if (member_ == FinderMember::Comparison) {
        txtFoodCode.setText(std::to_string(code));
    } else {
        state.mFoodHistoryRs = shell::gProfilesDb.openRecordset(
            "SELECT * FROM UserRecorder WHERE UserID = ? AND FoodCode = ? "
            "ORDER BY RecDate, RecTime",
            db::RecordsetType::Dynaset, {static_cast<int>(shell::gUserID), code});
        auto& history = *state.mFoodHistoryRs;
        if (!history.eof()) {
            // The rows are sorted by date and time, so the last is the newest. Its figures are cut
            // to whole numbers: 2.5 servings fill in as 2.
            history.moveLast();
            txtServings->setText(wholePart(history.field("Servings")));
            lblGramsBox.setCaption(wholePart(history.field("Grams")));
            lblCaloriesBox.setCaption(wholePart(history.field("Calories")));
            txtFoodCode.setText(history.field("FoodCode").toTextOrEmpty());
            // Has to run before moveFirst, while the history still stands on its newest row.
            if (member_ == FinderMember::Intake)
                prefillMealTime(food);
            history.moveFirst();
        } else {
            txtFoodCode.setText(std::to_string(code));
            txtServings->setText("1");
            lblGramsBox.setCaption(wholePart(food.field("Weight_gm")));
            lblCaloriesBox.setCaption(wholePart(food.field("Calories")));
            if (member_ == FinderMember::Intake)
                prefillMealTime(food);
        }
    }
    if (member_ == FinderMember::Comparison) {
        lblGramsBox.setCaption(wholePart(food.field("Weight_gm")));
        lblCaloriesBox.setCaption(wholePart(food.field("Calories")));
    }
    // The rounded figures of one serving are what txtServings_Change multiplies: 56.7 g is kept as
    // 57, and two portions show 114.
    state.mPortionGrams = rounded(food.field("Weight_gm"));
    state.mPortionCalories = rounded(food.field("Calories"));
}

// Reads the history row its caller left current. Without one it falls back to the food's serving
// size and the latest meal of the screen's mode; a mode other than FR or MP leaves the meal alone.
void FoodFinder::prefillMealTime(const db::Recordset& food) {
    auto* mealTime = dynamic_cast<ui::ComboBox*>(form_.control("cboMealTime"));
    auto* servingSize = dynamic_cast<ui::TextBox*>(form_.control("txtServingSize"));
    const auto chooseMeal = [mealTime](const basic::Variant& mealId, int otherwise) {
        if (mealTime == nullptr)
            return;
        // MealID counts from 1 and the list from 0, so MealID 3 chooses index 2. `otherwise` is
        // already an index, and an index outside the list changes nothing.
        const int index = mealId.isNull() ? otherwise : static_cast<int>(mealId.toInteger()) - 1;
        if (index >= 0 && index < mealTime->listCount())
            mealTime->setListIndex(index);
    };
    const auto& history = *state.mFoodHistoryRs;
    if (!history.eof()) {
        chooseMeal(history.field("MealID"), 2);
        if (servingSize != nullptr)
            servingSize->setText(history.field("Serving Size").toTextOrEmpty());
        return;
    }
    if (servingSize != nullptr)
        servingSize->setText(food.field("Serving_sz").toTextOrEmpty());
    // Each row overwrites the one before, so the ORDER BY decides which meal is kept: the last.
    const auto lastMeal = [](const std::string& sql, const db::Params& params) {
        basic::Variant meal;
        bool any = false;
        shell::gProfilesDb.forEachRow(sql, params, [&](const db::RowView& row) {
            any = true;
            meal = row.isNull(0) ? basic::Variant() : basic::Variant(row.integer(0));
        });
        return std::make_pair(any, meal);
    };
    if (shell::gScreenMode == "FR") {
        const auto [any, meal] =
            lastMeal("SELECT MealID FROM UserRecorder WHERE UserID = ? ORDER BY RecDate, RecTime",
                     {static_cast<int>(shell::gUserID)});
        // No rows and a null MealID both arrive as null and choose index 2.
        chooseMeal(any ? meal : basic::Variant(), 2);
    } else if (shell::gScreenMode == "MP") {
        const auto [any, meal] = lastMeal(
            "SELECT MealID FROM UserMealPlan WHERE UserID = ? AND MealPlanNumber = ? "
            "ORDER BY rowid",
            {static_cast<int>(shell::gUserID), shell::gMealPlanNumber});
        chooseMeal(any ? meal : basic::Variant(), 1);
    }
}

// Needs the rating box already filled with its standard entries. If several ratings are stored,
// the first one read counts.
void FoodFinder::showRating(std::int32_t code) {
    std::optional<std::string> stored;
    shell::gProfilesDb.forEachRow(
        "SELECT UserRate FROM GlycemicUserRate WHERE UserID = ? AND FoodCode = ?",
        {static_cast<int>(shell::gUserID), code}, [&stored](const db::RowView& row) {
            if (!stored)
                stored = row.text(0);
        });
    std::vector<std::string> entries;
    for (int i = 0; i < comboChooseRate.listCount(); ++i)
        entries.push_back(comboChooseRate.list(i));
    const RatingChoice choice = chooseRating(entries, stored);
    // Reached only with a stored text, as an absent rating gives index 8 of at least nine entries;
    // that is why stored can be dereferenced. The appended entry then sits at choice.listIndex.
    if (choice.listIndex >= comboChooseRate.listCount())
        comboChooseRate.addItem(*stored);
    comboChooseRate.setBackColor(choice.color);
    comboChooseRate.setListIndex(choice.listIndex);
}

// Multiplies the rounded figures of one serving and cuts the result: 57 g times 1.5 portions is
// 85.5 and shows as 85.
void FoodFinder::txtServings_Change() {
    if (txtServings == nullptr)
        return;
    const double portions = basic::val(txtServings->text());
    lblGramsBox.setCaption(
        std::to_string(static_cast<long long>(std::floor(state.mPortionGrams * portions))));
    lblCaloriesBox.setCaption(
        std::to_string(static_cast<long long>(std::floor(state.mPortionCalories * portions))));
}

void FoodFinder::cmdAddNewFood_Click() {
    showAddNewFood();
}

}  // namespace tavora::nutrients
