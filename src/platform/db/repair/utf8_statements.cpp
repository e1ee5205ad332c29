/*
 * Finds schema entries whose statement is not valid UTF-8, leaving out ordinary tables and
 * internal objects. statementsNotUtf8 reads the schema of a file and passes each entry to
 * rowlessTextNotUtf8, which picks the kinds that matter and hands the first statement to
 * readsAsUtf8. That last test has SQLite convert the text to UTF-16 and back, then compares the
 * bytes.
 */
#include "platform/db/repair/utf8_statements.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/db/connection.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/repair/virtual_entries.h"

namespace tavora::db {

bool readsAsUtf8(std::string_view text) {
    // Pure ASCII, and empty text with it, is valid as it stands, which spares opening a database
    // for the usual statement.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; }))
        return true;
    const auto db = openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db.get(), "SELECT ?1", -1, &raw, nullptr);
    detail::StatementHandle statement(raw);
    sqlite3_bind_text(raw, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (sqlite3_step(raw) != SQLITE_ROW)
        return false;
    const auto* wide = static_cast<const char16_t*>(sqlite3_column_text16(raw, 0));
    // Copied because the reset below ends the life of SQLite's buffer. The size is in bytes, hence
    // the halving to count 16-bit units.
    const std::u16string utf16(wide, static_cast<std::size_t>(sqlite3_column_bytes16(raw, 0)) / 2);
    sqlite3_reset(raw);
    sqlite3_bind_text16(raw, 1, utf16.data(), static_cast<int>(utf16.size() * 2), SQLITE_STATIC);
    if (sqlite3_step(raw) != SQLITE_ROW)
        return false;
    const auto* back = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    // A sequence SQLite cannot read turns into U+FFFD: a lone byte C3 comes back as EF BF BD,
    // three bytes for one, so the texts differ.
    return std::string_view(back, static_cast<std::size_t>(sqlite3_column_bytes(raw, 0))) == text;
}

bool rowlessTextNotUtf8(const SchemaEntry& entry) {
    // An ordinary table leaves here whatever its text, as it holds rows; a virtual table goes on
    // to the check.
    if (isInternal(entry.name) || (entry.type == "table" && !isVirtualTable(entry)))
        return false;
    return !readsAsUtf8(firstStatementOf(entry.sql).text);
}

std::vector<std::string> statementsNotUtf8(const std::filesystem::path& file) {
    const auto connection = openSqliteFile(file, SQLITE_OPEN_READONLY);
    std::vector<std::string> lines;
    // Indexes SQLite makes itself for UNIQUE or PRIMARY KEY have a NULL sql, so they have no
    // statement to check.
    forEachRowOn(connection.get(),
                 "SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL",
                 [&](sqlite3_stmt* row) {
                     const auto textAt = [&](int column) -> std::string {
                         const auto* text = sqlite3_column_text(row, column);
                         return text ? reinterpret_cast<const char*>(text) : "";
                     };
                     SchemaEntry entry;
                     entry.type = textAt(0);
                     entry.name = textAt(1);
                     entry.sql = textAt(2);
                     if (rowlessTextNotUtf8(entry))
                         lines.push_back(std::string(kNotUtf8) + " in " + entry.name);
                 });
    return lines;
}

}  // namespace tavora::db
