#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "platform/db/params.h"

namespace tavora::fooddb {

class frmPantry;

inline constexpr int kAllTab = 26;
inline constexpr int kFindTab = 27;

// One of the Pantry's lists on one tab: the database it reads, its query
// with the values bound to it, and the grid's title.
struct PantryQuery {
    db::Database* database;
    std::string sql;
    db::Params params;
    std::string title;
    std::string table;  // whose Deleted flag hiding sets
};

// The query of the list named by gPantryList ("MainFood", "Favorites",
// "NewFoods") on a letter tab (0 to 25) or the "All" tab (26); nullopt for
// another list name.  Hidden rows never show; foods made from recipes show
// only on the "All" tab of the user foods.
std::optional<PantryQuery> pantryQuery(std::string_view list, int tab);

}  // namespace tavora::fooddb

namespace tavora::fooddb::Module4 {

// Points the Pantry's list at gPantryList and the tab and reads it; the
// "Find" tab runs the advanced food finder over the main foods.
void subShowPantryTab(frmPantry& pantry, int tab);

}  // namespace tavora::fooddb::Module4
