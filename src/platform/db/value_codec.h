#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "platform/basic/variant.h"

namespace tavora::db::detail {

// How values cross into and out of SQLite.
//
// Stored: Null as NULL, numbers as INTEGER or REAL, text as TEXT, dates as
// ISO text: Date "2026-12-14", DateTime "2026-12-14 13:05:00", and a DateTime
// on day 0 (1899-12-30, a bare time of day) as "13:05:00".
//
// Read: by the column's declared type when it has one: DATE gives a Date
// (a DateTime when the text carries a time), DATETIME or TIMESTAMP a
// DateTime, TIME a DateTime on day 0; text that does not read as such is
// returned as stored.  Other columns and expressions give the stored value.
enum class DeclaredKind { Other, Date, DateTime, Time };
DeclaredKind declaredKind(const char* declaredType);

std::string storageText(const basic::Variant& value);  // for Date / DateTime values
void bindValue(sqlite3_stmt* statement, int index, const basic::Variant& value);
basic::Variant readColumn(sqlite3_stmt* statement, int column, DeclaredKind kind);
basic::Variant readValue(sqlite3_value* value);
// Brings a value to the form a column of the declared type stores: a
// DateTime to a time of day in a TIME column and to a bare date in a DATE
// column when it has no time; text to a number in a numeric column (error
// 3421 for text that is not a number, as the old engine refused it).
basic::Variant forColumn(const basic::Variant& value, const std::string& declaredType);

}  // namespace tavora::db::detail
