/*
 * Turns a list name and a tab into a query and loads it into the Pantry's grid. Letter and "All"
 * tabs go through pantryQuery, while the "Find" tab takes its condition from the finder dialog.
 * Both paths also store the table and database they read, since hiding a food writes there.
 */
#include "fooddb/pantry_lists.h"

#include "fooddb/frm_pantry.h"
#include "platform/ui/host.h"
#include "shell/bas_build_sql.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::fooddb {

std::optional<PantryQuery> pantryQuery(std::string_view list, int tab) {
    const bool all = tab == kAllTab;
    db::Params params;
    std::string letter;
    if (!all) {
        letter = std::string(1, static_cast<char>('A' + tab)) + "%";
        // Tab 2 becomes "C%", so the query matches names starting with C. On the "All" tab no
        // value is added, in step with the missing placeholder.
        params.add(letter);
    }
    const std::string byLetter = all ? "" : " AND FoodName LIKE ?";
    if (list == "MainFood") {
        return PantryQuery{&shell::gFoodDb,
                           "SELECT * FROM HopDes WHERE Serving_sz <> 'Recipe Helping' AND "
                           "Deleted <> '1'" +
                               byLetter + " ORDER BY FoodName",
                           params, "Main Foods", "HopDes"};
    }
    if (list == "Favorites") {
        // Added after the letter because the UserID placeholder stands last; on "All" it is the
        // sole value.
        params.add(static_cast<int>(shell::gUserID));
        return PantryQuery{&shell::gProfilesDb,
                           "SELECT * FROM Favorites WHERE Serving_sz <> 'Recipe Helping' AND "
                           "Deleted <> '1'" +
                               byLetter + " AND UserID = ? ORDER BY FoodName",
                           params, "Favorite Foods", "Favorites"};
    }
    if (list == "NewFoods") {
        const std::string recipes = all ? "" : " AND Serving_sz <> 'Recipe Helping'";
        return PantryQuery{&shell::gProfilesDb,
                           "SELECT * FROM NewFoodDes WHERE Deleted <> '1'" + byLetter + recipes +
                               " ORDER BY FoodName",
                           params, "New Foods", "NewFoodDes"};
    }
    return std::nullopt;
}

}  // namespace tavora::fooddb

namespace tavora::fooddb::Module4 {

namespace {

void showFindResults(frmPantry& pantry) {
    auto& finder = shell::screens().load("frmFood_QBF");
    const auto where = shell::basBuildSQL::f_RunQBF(finder, true);
    // Without a result from the finder the list stays as it was. An empty condition is different:
    // it lists the whole table.
    if (!where)
        return;
    pantry.datFood.setDatabase(&shell::gFoodDb);
    pantry.datFood.setRecordSource("SELECT * FROM HopDes" +
                                       (where->sql.empty() ? "" : " WHERE " + where->sql) +
                                       " ORDER BY FoodName",
                                   where->params);
    pantry.datFood.refresh();
    pantry.grdFoods.setCaption("Find Results");
    // Results come from the main foods whatever gPantryList says, so hiding must be pointed at
    // HopDes too.
    pantry.listTable = "HopDes";
    pantry.listDatabase = &shell::gFoodDb;
}

}  // namespace

void subShowPantryTab(frmPantry& pantry, int tab) {
    try {
        if (tab == kFindTab) {
            showFindResults(pantry);
            return;
        }
        auto query = pantryQuery(shell::gPantryList, tab);
        if (!query)
            return;
        pantry.datFood.setDatabase(query->database);
        pantry.datFood.setRecordSource(query->sql, query->params);
        pantry.datFood.refresh();
        pantry.grdFoods.setCaption(query->title);
        // Set together with the source, so that hiding a food updates the table on screen.
        pantry.listTable = query->table;
        pantry.listDatabase = query->database;
    } catch (...) {
        const auto error = shell::currentError();
        // Error 3021 ends the call silently; other errors are shown and go no further.
        if (error.number() != 3021)
            ui::msgBox("error " + std::to_string(error.number()) + " " + error.description() +
                       " in sstab1 function");
    }
}

}  // namespace tavora::fooddb::Module4
