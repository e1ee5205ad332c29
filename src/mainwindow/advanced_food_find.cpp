/*
 * Turns the query-by-form dialog's condition into a SELECT on HopDes and shows the result on the
 * screen that gScreenMode names. mnuAdvancedFind_Click opens the recordset, moves it into
 * gFoodRegisterRs, and hands over to showFound, which fills either a food box from that shared
 * recordset or the pantry's data control from the statement itself. The order matters, because
 * fillFoodBox reads the shared recordset and not an argument of the search. Errors thrown on the
 * way end in one handler, which reports them and resets the main window's pointer.
 */
#include "mainwindow/advanced_food_find.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "mainwindow/main_menu_commands.h"
#include "platform/basic/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/host.h"
#include "platform/ui/list_controls.h"
#include "shell/bas_build_sql.h"
#include "shell/bas_rec.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::mainwindow {

namespace {

// The most entries a food box holds (its positions are 16-bit numbers).
constexpr int kMaxEntries = 32767;

struct FoodBoxScreen {
    std::string_view mode;
    std::string_view screen;
    bool letEventsRun;
};

// Modes "FR" and "MP" share frmFood. "PN" is missing on purpose of the lookup: it falls through
// the loop in showFound to the pantry branch.
constexpr auto kFoodBoxScreens = std::to_array<FoodBoxScreen>({
    {"FR", "frmFood", false},
    {"MP", "frmFood", false},
    {"RR", "frmRecipe", true},
    {"FC", "frmFairCompare", true},
});

void mainPointerToDefault() {
    if (shell::gMainForm != nullptr) {
        shell::gMainForm->setMousePointer(ui::MousePointer::Default);
    }
}

// The found foods in the food box: name as text, code as item data; the
// first is picked, as a click on it would.
void fillFoodBox(ui::ComboBox& box, db::Recordset& found) {
    // With no rows the message goes into the text part and the function returns before clear(), so
    // the entries of the earlier search stay in the list.
    if (found.recordCount() == 0) {
        box.setText("No Matching Records. Try a different search");
        return;
    }
    found.moveLast();
    // The loop below reads from the current row to the end, so the cursor has to stand on the
    // first row here.
    found.moveFirst();
    box.clear();
    for (; !found.eof(); found.moveNext()) {
        // Checked before adding: entry 32767 still fits, and a further row throws. The entries
        // added so far stay in the box, none is picked, and the click handler reports the
        // overflow.
        if (box.listCount() == kMaxEntries) {
            throw basic::Error(basic::err::Overflow, "Overflow");
        }
        box.addItem(found["FoodName"].toTextOrEmpty());
        // newIndex() is the place the name just went to, which keeps the food code paired with its
        // name even if the box orders its entries.
        box.setItemData(box.newIndex(), found["FoodCode"].toInteger());
    }
    box.setListIndex(0);
}

// Lists the foods on the screen of the screen mode; true when that screen
// takes them in its food box (nothing more is done then).
bool showFound(const std::string& statement, const db::Params& params) {
    for (const auto& entry : kFoodBoxScreens) {
        if (shell::gScreenMode != entry.mode) {
            continue;
        }
        // The screen is not registered, so nothing is listed; false lets the caller finish with
        // its usual pointer reset.
        if (!shell::screens().has(entry.screen)) {
            return false;
        }
        auto& screen = shell::screens().show(entry.screen);
        if (auto* box = dynamic_cast<ui::ComboBox*>(screen.control("cboFoodName"))) {
            fillFoodBox(*box, *shell::gFoodRegisterRs);
        }
        screen.setMousePointer(ui::MousePointer::Default);
        if (entry.letEventsRun) {
            ui::host().doEvents();
        }
        return true;
    }
    // The pantry gets the statement and its bound values and runs the query itself. The result is
    // still false, so the caller goes on to its common ending.
    if (shell::gScreenMode == "PN" && shell::screens().has("frmPantry")) {
        auto& pantry = shell::screens().show("frmPantry");
        if (auto* foods = dynamic_cast<ui::DataControl*>(pantry.control("datFood"))) {
            foods->setRecordSource(statement, params);
            foods->refresh();
        }
        if (auto* grid = dynamic_cast<ui::Grid*>(pantry.control("grdFoods"))) {
            grid->setCaption("Find Results");
        }
    }
    return false;
}

}  // namespace

void mnuAdvancedFind_Click() {
    try {
        auto& dialog = shell::screens().load("frmFood_QBF");
        const auto where = shell::basBuildSQL::f_RunQBF(dialog, true);
        // No value at all ends the command here, while a value with empty SQL skips the search and
        // goes to the common ending.
        if (!where) {
            mainPointerToDefault();
            return;
        }
        if (!where->sql.empty()) {
            std::string statement = "SELECT * FROM HopDes WHERE " + where->sql;
            // The bound values stay in step because this addition has no placeholder. A condition
            // "FoodName LIKE ?" in mode "RR" becomes "... WHERE FoodName LIKE ? AND Serving_sz <>
            // 'Recipe Helping' ORDER BY FoodName".
            if (shell::gScreenMode == "RR") {
                statement += " AND Serving_sz <> 'Recipe Helping'";
            }
            statement += " ORDER BY FoodName";
            // Opened into a local first, so a failed query leaves the recordset in gFoodRegisterRs
            // untouched.
            std::optional<db::Recordset> found;
            if (shell::basRec::RSOpen("", statement, 2, shell::gFoodDb, found, where->params) !=
                0) {
                mainPointerToDefault();  // said so; the lists keep what they show
                return;
            }
            shell::gFoodRegisterRs = std::move(found);
            if (showFound(statement, where->params)) {
                return;
            }
        }
        ui::host().doEvents();
        mainPointerToDefault();
    } catch (const std::exception&) {
        // currentError() takes no argument and describes the exception being handled, so it is
        // called inside the handler.
        const basic::Error error = shell::currentError();
        if (error.number() == basic::err::NoCurrentRecord) {
            ui::msgBox("No Matching Records", ui::Buttons::OK, ui::Icon::None, "Filter");
        } else {
            shell::showTrappedError(error, "", "sub mnuFilter");
        }
        mainPointerToDefault();
    }
}

void bindAdvancedFoodFind(ui::Form& mainWindow) {
    bindCommand(mainWindow, {"mnuAdvancedFind"}, mnuAdvancedFind_Click, {{"frmFood_QBF"}});
}

}  // namespace tavora::mainwindow
