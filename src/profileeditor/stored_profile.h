#pragma once

// The stored rows the profile editor opens on: the profile's Users row, its
// newest UserProfile and Measurements rows and its nutrient target rows in
// stored order.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/variant.h"
#include "platform/db/database.h"

namespace tavora::profileeditor {

// One row: its fields by name (a missing field reads as Null) and its rowid.
struct StoredRow {
    std::map<std::string, basic::Variant, std::less<>> fields;
    std::int64_t rowId = 0;

    const basic::Variant& operator[](std::string_view name) const;
    // The field as plain text ("" for Null), as a box shows it.
    std::string text(std::string_view name) const;
    // The field as a number, 0 for Null (a field stored without a value).
    double number(std::string_view name) const;
};

struct StoredProfile {
    StoredRow user;
    StoredRow profile;                      // the newest ProfDate
    std::optional<StoredRow> measurements;  // the newest MeasureDate
    std::vector<StoredRow> levels;          // UserNutrLvl by rowid
};

// Why a profile cannot be opened in the editor, in the user's words.
struct EditorRefusal {
    std::string title;
    std::string text;
};

// Reads the profile's rows; raises EditorRefusal without a Users or a
// UserProfile row.
StoredProfile readStoredProfile(db::Database& profiles, std::int32_t userId);

// The newest row of a dated table of a profile (ties: the row stored last).
std::optional<StoredRow> newestRow(db::Database& profiles, std::string_view table,
                                   std::string_view dateField, std::int32_t userId);

}  // namespace tavora::profileeditor
