/*
 * Sets the main window's menu items to suit the screen that has just become active. The caller
 * picks a column, and subSetScreenMenus walks the whole table, applying that column's cell to each
 * item it finds. A '.' cell keeps what an earlier call left, so the result can depend on the
 * screen before: mnuEditRecipe is enabled by RR and stays so under FC, but after MP it stays
 * disabled.
 */
#include "mainwindow/screen_menus.h"

#include <array>
#include <string_view>

#include "mainwindow/main_menu_commands.h"
#include "platform/ui/form.h"

namespace tavora::mainwindow {

namespace {

// One row of the menu table.  Each cell, in column order S FR MP RR FC EC
// MED GR PPN PTN: '+' enable, '-' disable, 's' show, 'h' hide, '.' leave.
struct MenuTableRow {
    std::string_view item;
    // Passed to menu() with the name; mnuCopyIntakeToMealPlan has 1 here and is bound to its
    // command with the same index.
    int index;
    // Must hold ten characters, one for each ScreenMenus value, because the lookup does not check
    // the length.
    std::string_view cells;
};

constexpr auto kMenuTable = std::to_array<MenuTableRow>({
    {"mnuDeleteSelectedFood", 0, "h........."},
    {"mnuReports", -1, "s.s......."},
    {"mnuPrintMP", -1, "--+------."},
    {"mnuPrintRecipe", -1, "---+-----."},
    {"mnuPrintFairCompareBars", -1, "----+-----"},
    {"mnuPrintExerciseRecorder", -1, "-----+---."},
    {"mnuMedicalStatistics", -1, "------+--."},
    {"mnuProgressCheckerReport", -1, "---------."},
    {"mnuPrintProfile", -1, "+........."},
    {"mnuPrintSetup", -1, "......-..."},
    {"mnuAddFood", -1, "-+++------"},
    {"mnuAddToShoppingList", -1, "-+++++++++"},
    {"mnuAddMealPlan", -1, "-++-------"},
    {"mnuAddNewExercise", -1, "-----+----"},
    {"mnuAddNewRecipe", -1, "-+-+------"},
    {"mnuAddNewMedicalData", -1, "------+---"},
    {"mnuAddNoteSymptom", -1, ".........+"},
    {"mnuAddGoal", -1, ".........+"},
    {"mnuNewPersonalProfile", -1, "--------+-"},
    {"mnuEditDrop", -1, "-+++-++-+."},
    {"mnuEditNewFood", -1, ".++-.--.--"},
    {"mnuEditMealPlan", -1, ".-+-.--.--"},
    {"mnuEditRecipe", -1, ".--+.--.--"},
    {"mnuEditShoppingList", -1, ".++......+"},
    {"mnuEditExercise", -1, ".---.--.--"},
    {"mnuEditMedInfo", -1, ".--..-+.--"},
    {"mnuFileEditProfile", -1, ".---.--.+-"},
    {"mnuDelete", -1, "-++++++-+-"},
    {"mnuDeleteSelectedFoodItem", -1, ".++++--.-."},
    {"mnuDeleteSelectedMealPlan", -1, ".-+----.-."},
    {"mnuDeleteSelectedRecipe", -1, ".--+---.-."},
    {"mnuDeleteSelectedExercise", -1, ".----+-.-."},
    {"mnuDeleteMedicalData", -1, ".-----+.-."},
    {"mnuDeleteProfileFile", -1, ".------..."},
    {"mnuMacroNutrients", -1, "-++++----."},
    {"mnuAllNutrients", -1, "-++++----."},
    {"mnuCopyIntakeToMealPlan", 1, "-++------."},
    {"mnuRecordMPToRecorder", -1, "--+------."},
    {"mnuRecordByNumber", 1, "-+++-----."},
    {"mnuAdvancedFind", -1, "-++.+....."},
});

}  // namespace

void subSetScreenMenus(ui::Form& mainWindow, ScreenMenus column) {
    // The enum value is the cell position, so the enum order and the column order must change
    // together. RecipeBuilder is 3, and "---+-----." has '+' there, which enables mnuPrintRecipe.
    const auto position = static_cast<std::size_t>(column);
    for (const auto& row : kMenuTable) {
        auto* item = mainWindow.menu(row.item, row.index);
        if (item == nullptr) {
            continue;
        }
        switch (row.cells[position]) {
            case '+':
                item->setEnabled(true);
                break;
            case '-':
                item->setEnabled(false);
                break;
            case 's':
                item->setVisible(true);
                break;
            case 'h':
                item->setVisible(false);
                break;
            default:
                break;
        }
    }
    // Has to come last, since a '+' above may have enabled an item whose command cannot work.
    disableItemsWithoutTargets(mainWindow);
}

}  // namespace tavora::mainwindow
