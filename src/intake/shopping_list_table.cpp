/*
 * Reads and changes the ShoppingList rows in the shared profiles database; every statement is
 * bound to a user id, so that profiles stay apart.
 */
#include "intake/shopping_list_table.h"

#include "shell/shared_state.h"

namespace tavora::intake::shoppingList {

void forEachItem(std::int32_t userId,
                 const std::function<void(std::int64_t rowId, const std::string& item)>& onItem) {
    shell::gProfilesDb.forEachRow(
        "SELECT rowid, FoodItem FROM ShoppingList WHERE UserID = ? ORDER BY rowid", {userId},
        [&onItem](const db::RowView& row) { onItem(row.integer(0), row.text(1)); });
}

std::int64_t addItem(std::int32_t userId, const std::string& item) {
    shell::gProfilesDb.execute("INSERT INTO ShoppingList (UserID, FoodItem) VALUES (?, ?)",
                               {userId, item});
    // Must directly follow the insert, as another insert on this connection would replace the id.
    return shell::gProfilesDb.lastInsertRowId();
}

void deleteItem(std::int32_t userId, std::int64_t rowId) {
    // With both conditions, a rowid that belongs to another profile deletes nothing.
    shell::gProfilesDb.execute("DELETE FROM ShoppingList WHERE rowid = ? AND UserID = ?",
                               {rowId, userId});
}

void clear(std::int32_t userId) {
    shell::gProfilesDb.execute("DELETE FROM ShoppingList WHERE UserID = ?", {userId});
}

}  // namespace tavora::intake::shoppingList
