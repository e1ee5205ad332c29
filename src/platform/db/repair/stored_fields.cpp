/*
 * Finds the rows whose stored generated columns came out otherwise in the new database than in the
 * file's records, deletes them there and hands them back to the caller. The constructor builds one
 * DELETE that both compares and removes; takeDiffering runs it once for each placed row it can
 * compare. Without a rowid column or a field to compare, no statement is prepared and
 * takeDiffering returns an empty list.
 */
#include "platform/db/repair/stored_fields.h"

#include <set>

#include "platform/db/like_builder.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

StoredFields::StoredFields(sqlite3* db, const std::filesystem::path& target,
                           const SalvageTree& table, std::uint32_t textEncoding)
    : db_(db), target_(target), textEncoding_(sqliteEncoding(textEncoding)) {
    if (table.rowidColumn.empty())
        return;
    // A field differs when its type or its bytes do: the comparison under
    // no affinity's conversion and no collation but BINARY.
    std::string differs;
    for (const auto& [field, column] : table.storedGenerated) {
        if (field >= table.fieldColumns.size() || !table.fieldColumns[field].empty())
            continue;
        // ?1 is the rowid, so the first field kept is ?2 and the next ?3; takeDiffering binds by
        // the same count.
        const std::string value = '?' + std::to_string(fields_.size() + 2);
        const std::string name = quoteIdentifier(column);
        // IS lets NULL match NULL, where "=" would give NULL. typeof is needed as well, since 1 IS
        // 1.0 holds though the types differ.
        differs += (differs.empty() ? "" : " OR ") + std::string("NOT (") + name + " IS " + value +
                   " COLLATE BINARY AND typeof(" + name + ") = typeof(" + value + "))";
        fields_.push_back(field);
    }
    if (fields_.empty())
        return;
    remove_ = prepareOn(db_,
                        ("DELETE FROM main." + quoteIdentifier(table.name) + " WHERE " +
                         quoteIdentifier(table.rowidColumn) + " = ?1 AND (" + differs + ")")
                            .c_str(),
                        target_);
}

std::vector<file_format::PageRow> StoredFields::takeDiffering(
    const file_format::PageRows& placed, const std::vector<file_format::PageRow>& refused) {
    std::vector<file_format::PageRow> differing;
    if (!remove_)
        return differing;
    std::set<const file_format::Cell*> notWritten;
    // Cells are matched by address, so `refused` must point at the same cells as `placed`. A
    // refused row was not written, and deleting by its rowid could reach another row.
    for (const auto& row : refused)
        notWritten.insert(row.cell);
    for (const file_format::PageRow& row : placed) {
        if (notWritten.contains(row.cell) ||
            !file_format::decodeRecordInto(row.cell->payload, record_))
            continue;
        sqlite3_stmt* statement = remove_.get();
        sqlite3_reset(statement);
        checkBound(statement, sqlite3_bind_int64(statement, 1, row.cell->rowid));
        bool whole = true;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            whole = whole && fields_[i] < record_.size();
            if (whole)
                bindFieldValue(statement, static_cast<int>(i) + 2, record_[fields_[i]],
                               textEncoding_, true);
        }
        // A record of fewer fields holds no stored value to compare.
        if (!whole)
            continue;
        if (const int rc = sqlite3_step(statement); rc != SQLITE_DONE)
            raiseSqliteError(rc, db_, target_.string());
        // A change means the row was there and differed; a row that agrees is left in place and
        // counts none.
        if (sqlite3_changes(db_) > 0)
            differing.push_back(row);
    }
    return differing;
}

}  // namespace tavora::db
