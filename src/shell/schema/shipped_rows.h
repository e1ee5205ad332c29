#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/schema/csv.h"
#include "shell/schema/schema.h"

namespace tavora::schema {

// The tables that a new database of this kind ships rows in, by name
// (Food: NutDes, TextOpers; Profiles: Exercises, Meals; MedCheckTemplate: UOM).
std::vector<std::string> shippedTables(DatabaseKind kind);

// The shipped rows of one table as the data file holds them; NutDes rows
// carry their glyph characters (Code4..Code1) from the bar glyph table.
CsvTable shippedRows(DatabaseKind kind, std::string_view table);

// Adds every shipped row to a database whose tables exist, inside one
// transaction (nested in the caller's, if any).
void insertShippedRows(db::Database& database, DatabaseKind kind);

}  // namespace tavora::schema
