/*
 * Loads a profile's rows into maps that outlive the query, so fields can be read by name without
 * touching the recordset again. readStoredProfile drives the work: its queries go through allRows,
 * which copies each record with copyRow, and newestRow picks one row from a dated table. A missing
 * Users or UserProfile row ends the read with an EditorRefusal, while missing measurements or
 * targets come back empty.
 */
#include "profileeditor/stored_profile.h"

#include "platform/basic/format.h"

namespace tavora::profileeditor {

namespace {

StoredRow copyRow(const db::Recordset& rows) {
    StoredRow row;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        row.fields[rows.fieldName(i)] = rows.field(i);
    }
    // RowKey exists only because the queries alias rowid to it; a query passed to allRows without
    // that alias gives the row no key to read.
    row.rowId = row["RowKey"].toInteger();
    return row;
}

std::vector<StoredRow> allRows(db::Database& profiles, const std::string& sql,
                               std::int32_t userId) {
    std::vector<StoredRow> rows;
    auto result = profiles.openRecordset(sql, db::RecordsetType::Snapshot, {userId});
    for (; !result.eof(); result.moveNext()) {
        rows.push_back(copyRow(result));
    }
    return rows;
}

EditorRefusal missingRows(std::string_view what) {
    return {"Edit Profile", "This profile cannot be edited: its " + std::string(what) +
                                " could not be found.  Choose another profile or create a new "
                                "one."};
}

}  // namespace

const basic::Variant& StoredRow::operator[](std::string_view name) const {
    // One shared Null serves each missing field, so the returned reference is valid either way; a
    // found field's reference lasts only as long as the row.
    static const basic::Variant kNull;
    const auto found = fields.find(name);
    return found == fields.end() ? kNull : found->second;
}

std::string StoredRow::text(std::string_view name) const {
    const auto& value = (*this)[name];
    if (value.isNull()) {
        return {};
    }
    // Both number kinds go through cStr as doubles, so a value reads the same whether it was
    // stored as 150 or 150.0.
    if (value.kind() == basic::Variant::Kind::Integer ||
        value.kind() == basic::Variant::Kind::Double) {
        return basic::cStr(value.toDouble());
    }
    return value.toTextOrEmpty();
}

double StoredRow::number(std::string_view name) const {
    const auto& value = (*this)[name];
    return value.isNull() ? 0 : value.toDouble();
}

std::optional<StoredRow> newestRow(db::Database& profiles, std::string_view table,
                                   std::string_view dateField, std::int32_t userId) {
    auto rows =
        allRows(profiles,
                "SELECT rowid AS RowKey, * FROM " + std::string(table) +
                    " WHERE UserID = ? ORDER BY " + std::string(dateField) + " ASC, rowid ASC",
                userId);
    if (rows.empty()) {
        return std::nullopt;
    }
    // Ascending order puts the newest row last, and rowid as the second key lets the later stored
    // of two equal dates win.
    return std::move(rows.back());
}

StoredProfile readStoredProfile(db::Database& profiles, std::int32_t userId) {
    StoredProfile stored;
    auto users = allRows(profiles, "SELECT rowid AS RowKey, * FROM Users WHERE UserID = ?", userId);
    if (users.empty()) {
        throw missingRows("name and password record");
    }
    stored.user = std::move(users.front());
    auto profile = newestRow(profiles, "UserProfile", "ProfDate", userId);
    if (!profile) {
        throw missingRows("settings (weight, activity level and calorie targets)");
    }
    stored.profile = std::move(*profile);
    stored.measurements = newestRow(profiles, "Measurements", "MeasureDate", userId);
    stored.levels = allRows(
        profiles, "SELECT rowid AS RowKey, * FROM UserNutrLvl WHERE UserID = ? ORDER BY rowid",
        userId);
    return stored;
}

}  // namespace tavora::profileeditor
