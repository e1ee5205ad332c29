/*
 * Builds the Pantry screen and keeps its parts in step. The list buttons set gPantryList and the
 * tabs choose a letter, "All" or "Find"; both go through Module4::subShowPantryTab, which loads
 * datFood, the source of the grid, and records the table shown in listTable and listDatabase.
 * Hiding foods later writes to that recorded table. The food register pulls the selected food
 * through the shownFood callback when subGetData is called. Form_Load has to set gPantryList
 * before the first list is read.
 */
#include "fooddb/frm_pantry.h"

#include <array>
#include <string>
#include <vector>

#include "fooddb/add_food_wizard.h"
#include "fooddb/pantry_lists.h"
#include "platform/basic/numeric.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/menu.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::fooddb {

namespace {

constexpr ui::Color kChosenList = ui::rgb(255, 224, 192);  // &H00C0E0FF
constexpr ui::Color kButtonGrey = ui::rgb(192, 192, 192);
// Indexed by button number like kListButtons, so both must keep the same order: button 1 is
// Favorite Foods and selects "Favorites". pantryQuery compares against these exact strings and
// returns no query for another one.
constexpr const char* kLists[] = {"MainFood", "Favorites", "NewFoods"};
constexpr int kTabsPerRow = 14;

struct PantryButton {
    const char* caption;
    double left;
    double width;
    const char* toolTip;
};

constexpr std::array<PantryButton, 3> kListButtons{{
    {"Main Foods", 60, 975, "Click here to display all the main foods in the pantry."},
    {"Favorite Foods", 1050, 1305, "Click here to display all the favorite foods in the pantry."},
    {"New Foods", 2400, 945, "Click here to display all the new foods in the pantry."},
}};

void setButton(ui::CommandButton& button, const char* caption, double left, double width,
               const char* toolTip) {
    button.setBackColor(kButtonGrey);
    button.setCaption(caption);
    button.move(left, 60, width, 360);
    button.setToolTipText(toolTip);
}

void setMenuItemEnabled(const char* name, bool enabled) {
    if (shell::gMainForm == nullptr)
        return;
    if (auto* item = shell::gMainForm->menu(name))
        item->setEnabled(enabled);
}

}  // namespace

frmPantry::frmPantry() : Form("frmPantry", ui::FormKind::MdiChild) {
    setCaption("Pantry");
    setControlBox(false);
    setWindowState(ui::WindowState::Maximized);
    setBackColor(kButtonGrey);
    move(0, 0, 9480, 6795);
    for (int i = 0; i < 3; ++i) {
        const auto& entry = kListButtons[static_cast<std::size_t>(i)];
        setButton(cmdFoodOption.add(i), entry.caption, entry.left, entry.width, entry.toolTip);
    }
    setButton(cmdAddNewFood, "Add New Food", 3480, 1335,
              "Click here to add a new food to the pantry.");
    setButton(cmdEditNewFood, "Edit New Food", 4920, 1215,
              "Click here to edit the selected new food.");
    setButton(cmdDeleteFood, "Delete Selected Food", 6210, 1815,
              "Click here to delete the selected food.");
    setButton(cmdViewQuorlin, "View Quorlin", 8040, 1365,
              "Click here to view the Quorlin for the selected food.");
    // The order of adding fixes the tab numbers: A is 0, Z is 25, "All" is 26 (kAllTab) and "Find"
    // is 27 (kFindTab). pantryQuery computes the letter back as 'A' + tab, so a tab inserted
    // earlier would shift the lists.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        SSTab1.addTab(std::string(1, letter));
    SSTab1.addTab("All");
    SSTab1.addTab("Find");
    SSTab1.setFont(ui::Font{"Arial", 7.5, true});
    SSTab1.setToolTipText("Use this alpha-tab to find foods in the pantry alphabetically.");
    // Two rows of fourteen, so that every letter, "All" and "Find" stay in view.
    SSTab1.setTabsPerRow(kTabsPerRow);
    SSTab1.move(30, 480, 9450, 645);
    datFood.setVisible(false);
    grdFoods.setDataSource(&datFood);
    grdFoods.setAllowUpdate(false);
    grdFoods.addGroup();
    for (const auto& [caption, field, format] :
         std::initializer_list<std::array<const char*, 3>>{{"Food Name", "FoodName", ""},
                                                           {"Food #", "FoodCode", ""},
                                                           {"Serving Size", "Serving_sz", ""},
                                                           {"Calories", "Calories", "###"},
                                                           {"Grams", "Weight_gm", "###"}}) {
        const int column = grdFoods.addColumn(caption, field);
        if (*format)
            grdFoods.setColumnFormat(column, format);
        grdFoods.setColumnGroup(column, column == 0 ? 0 : 1);
    }
    // The list starts below the tabs and ends at the register (the layout).
    grdFoods.move(0, SSTab1.top() + SSTab1.height(), 9555, 5145);
    // Of several selected foods the first one counts. No selection, or a bookmark for which rowOf
    // gives a negative row, yields nullopt, meaning there is no food to show.
    foodRegister.shownFood = [this]() -> std::optional<nutrients::ShownFood> {
        const auto& selected = grdFoods.selBookmarks();
        if (selected.empty())
            return std::nullopt;
        const int row = grdFoods.rowOf(selected.front());
        if (row < 0)
            return std::nullopt;
        return nutrients::ShownFood{
            grdFoods.rowField(row, "Weight_gm"), grdFoods.rowField(row, "FoodName"),
            grdFoods.rowField(row, "FoodCode"), grdFoods.rowField(row, "Serving_sz")};
    };

    onLoad = [this] { Form_Load(); };
    onResize = [this] { subArrangeControls(); };
    cmdFoodOption.handle(&ui::CommandButton::onClick,
                         [this](int index) { cmdFoodOption_Click(index); });
    cmdAddNewFood.onClick = [] { shell::screens().show("frmAdd_Food"); };
    cmdEditNewFood.onClick = [this] { cmdEditNewFood_Click(); };
    cmdDeleteFood.onClick = [this] { subDeleteSelectedFood(); };
    cmdViewQuorlin.onClick = [this] { showFood(); };
    SSTab1.onClick = [this] { Module4::subShowPantryTab(*this, SSTab1.selectedIndex()); };
    grdFoods.onClick = [this] { showFood(); };
    grdFoods.onMouseDown = [this](const ui::MouseEventArgs& event) { grdFoods_MouseDown(event); };
}

void frmPantry::Form_Load() {
    shell::runTrappedStep(
        [this] {
            shell::gPantryList = "MainFood";
            shell::gScreenMode = "PN";
            foodRegister.scrollBar.setValue(0);
            foodRegister.scrollBar.setTop(0);
            datFood.setDatabase(&shell::gFoodDb);
            SSTab1.setSelectedIndex(kAllTab);
            Module4::subShowPantryTab(*this, kAllTab);
            // The highlight and the disabled edit button have to match the "MainFood" list set
            // above, as editing is for the "NewFoods" list.
            cmdFoodOption[0].setBackColor(kChosenList);
            cmdEditNewFood.setEnabled(false);
            setMenuItemEnabled("mnuAdvancedFind", true);
            setMenuItemEnabled("mnuPrintFairCompareBars", false);
            subArrangeControls();
        },
        "frmPantry Load Event", name());
}

void frmPantry::subArrangeControls() {
    const double width = std::max(0.0, scaleWidth() - 200);
    SSTab1.setWidth(width);
    grdFoods.setWidth(width);
    // The register is placed before the grid is sized, because the grid's height runs from the
    // bottom of the tabs to the top of pctQuorlinHolder. The max calls keep sizes from going
    // negative in a very small window.
    foodRegister.place(30, std::max(0.0, scaleHeight() - 1235));
    foodRegister.pctQuorlinHolder.setWidth(width);
    foodRegister.picRegister.setWidth(width);
    auto& scroll = foodRegister.scrollBar;
    scroll.setLeft(foodRegister.picRegister.width() - scroll.width());
    grdFoods.setHeight(
        std::max(0.0, foodRegister.pctQuorlinHolder.top() - (SSTab1.top() + SSTab1.height())));
    grdFoods.setGroupWidth(0, width / 2);
    grdFoods.setGroupWidth(1, width / 2);
    grdFoods.setColumnWidth(0, width / 2);
    // At a scale width of 9480, width is 9280: the name column gets 4640 and the other four about
    // 1031 apiece, together about 4124, which fits in their group of 4640.
    for (int column = 1; column < grdFoods.columnCount(); ++column)
        grdFoods.setColumnWidth(column, width / 9);
}

void frmPantry::cmdFoodOption_Click(int index) {
    shell::gPantryList = kLists[index];
    Module4::subShowPantryTab(*this, SSTab1.selectedIndex());
    for (int i = 0; i < 3; ++i)
        cmdFoodOption[i].setBackColor(i == index ? kChosenList : kButtonGrey);
    // Editing stays off until a left click in the grid, which enables it if the list is
    // "NewFoods".
    cmdEditNewFood.setEnabled(false);
}

void frmPantry::showFood() {
    foodRegister.subGetData();
    shell::gRegisterActive = true;
}

void frmPantry::grdFoods_MouseDown(const ui::MouseEventArgs& event) {
    if (event.button == ui::mouse::Left) {
        cmdEditNewFood.setEnabled(shell::gPantryList == "NewFoods");
    } else if (event.button == ui::mouse::Right && shell::gMainForm != nullptr) {
        auto* popup = shell::gMainForm->menu("mnuDeleteSelectedFood", 0);
        if (popup != nullptr) {
            // The popup also holds entries for medical statistics and exercises, so those are
            // hidden and the food entry is shown before it opens.
            for (const char* item : {"mnuDeleteMedicalStatistic", "mnuDeleteExercise"}) {
                if (auto* hidden = shell::gMainForm->menu(item))
                    hidden->setVisible(false);
            }
            if (auto* food = shell::gMainForm->menu("mnuDeleteThisFood"))
                food->setVisible(true);
            shell::gMainForm->popupMenu(*popup);
        }
    } else {
        return;
    }
    foodRegister.hideListing();
}

void frmPantry::cmdEditNewFood_Click() {
    const auto& selected = grdFoods.selBookmarks();
    if (selected.empty())
        return;
    const int row = grdFoods.rowOf(selected.front());
    if (row < 0)
        return;
    basAdd_Food::f_EditNewFood(basic::cLng(grdFoods.rowField(row, "FoodCode").toDouble()));
}

void frmPantry::subDeleteSelectedFood() {
    if (listDatabase == nullptr || listTable.empty())
        return;
    std::vector<basic::Variant> codes;
    for (const auto& mark : grdFoods.selBookmarks()) {
        const int row = grdFoods.rowOf(mark);
        if (row >= 0)
            codes.push_back(grdFoods.rowField(row, "FoodCode"));
    }
    try {
        auto transaction = listDatabase->transaction();
        // Favorites rows belong to a user, so the update is narrowed to the current one; the text
        // doubles as the flag for adding the second value. The values must follow the order of the
        // placeholders: food code, then user.
        const std::string profileOnly = listTable == "Favorites" ? " AND UserID = ?" : "";
        for (const auto& code : codes) {
            db::Params params{code};
            if (!profileOnly.empty())
                params.add(static_cast<int>(shell::gUserID));
            listDatabase->execute(
                "UPDATE " + listTable + " SET Deleted = '1' WHERE FoodCode = ?" + profileOnly,
                params);
        }
        // Reached only when the updates for the whole selection have succeeded; an error on one
        // food skips the commit for them all.
        transaction.commit();
    } catch (...) {
        shell::showTrappedError(shell::currentError(), "subDeleteSelectedFood", name());
    }
    grdFoods.clearSelection();
    // The queries of the letter and "All" tabs leave out rows with Deleted = '1', so reading again
    // drops the foods just hidden. This also runs after an error.
    datFood.refresh();
    // The register and its listing name the selected food, and none is now.
    foodRegister.hideListing();
    foodRegister.subGetData();
}

void refreshPantryList() {
    // Repeats the query already set, so the current list and tab stay as they are.
    if (auto* pantry = dynamic_cast<frmPantry*>(ui::forms().find("frmPantry")))
        pantry->datFood.refresh();
}

}  // namespace tavora::fooddb
