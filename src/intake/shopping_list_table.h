#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The ShoppingList table: one row per entry of a profile's list, the same
// text in as many rows as it was added; rows are named by their rowid.
namespace tavora::intake::shoppingList {

// The profile's entries in stored order, each with its rowid.
void forEachItem(std::int32_t userId,
                 const std::function<void(std::int64_t rowId, const std::string& item)>& onItem);
// Stores an entry; returns its rowid.
std::int64_t addItem(std::int32_t userId, const std::string& item);
// Deletes the one row of the profile with that rowid.
void deleteItem(std::int32_t userId, std::int64_t rowId);
// Deletes all of the profile's rows.
void clear(std::int32_t userId);

}  // namespace tavora::intake::shoppingList
