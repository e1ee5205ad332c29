/*
 * Writes rows that found no table into an SQLite database of their own, one record for the row and
 * one for each of its fields. The first add opens the database, begins a transaction, creates both
 * tables and prepares the two inserts that later calls use again. Everything stays in that one
 * transaction until finish commits it, so finish must come after the last add.
 */
#include "platform/db/repair/unplaced_rows.h"

#include "platform/db/fault_injection.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/repair/salvage_source.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

UnplacedRows::UnplacedRows(std::filesystem::path file, std::uint32_t textEncoding)
    : file_(std::move(file)), textEncoding_(sqliteEncoding(textEncoding)) {}

// Members are destroyed in reverse order, so the statements go before the connection they were
// prepared on.
UnplacedRows::~UnplacedRows() = default;

void UnplacedRows::exec(const char* sql) {
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raiseSqliteError(rc, db_.get(), file_.string());
}

void UnplacedRows::add(const file_format::PageRow& row, const char* why) {
    auto prepare = [&](const char* sql) { return prepareOn(db_.get(), sql, file_); };
    if (!db_) {
        detail::noteWrite("rows set aside");
        db_ = openSqliteFile(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        exec("BEGIN");
        exec(
            "CREATE TABLE UnplacedRows (RowNo INTEGER PRIMARY KEY, Page INTEGER, "
            "RowID INTEGER, Reason TEXT)");
        // Value has no declared type, so SQLite converts nothing stored there: the text 12 stays
        // text and does not become a number.
        exec(
            "CREATE TABLE UnplacedFields (RowNo INTEGER, FieldNo INTEGER, Value, "
            "PRIMARY KEY (RowNo, FieldNo)) WITHOUT ROWID");
        addRow_ = prepare("INSERT INTO UnplacedRows (Page, RowID, Reason) VALUES (?, ?, ?)");
        addField_ = prepare("INSERT INTO UnplacedFields VALUES (?, ?, ?)");
    }
    auto step = [&](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        // Reset comes before the error check, so the statement can be bound again whatever the
        // step returned; rc already holds the result.
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE)
            raiseSqliteError(rc, db_.get(), file_.string());
    };
    const file_format::Record record = *file_format::decodeRecord(row.cell->payload);
    checkBound(addRow_.get(), sqlite3_bind_int64(addRow_.get(), 1, row.page));
    checkBound(addRow_.get(), sqlite3_bind_int64(addRow_.get(), 2, row.cell->rowid));
    // SQLite reads `why` in place rather than copying it, so the text must live until the step
    // below is done.
    checkBound(addRow_.get(), sqlite3_bind_text(addRow_.get(), 3, why, -1, SQLITE_STATIC));
    step(addRow_.get());
    // RowNo is the table's rowid, so this is the number just given to the row. It links the fields
    // to it: a third row with two fields gets (3, 1) and (3, 2).
    const std::int64_t rowNo = sqlite3_last_insert_rowid(db_.get());
    for (std::size_t i = 0; i < record.size(); ++i) {
        checkBound(addField_.get(), sqlite3_bind_int64(addField_.get(), 1, rowNo));
        checkBound(addField_.get(),
                   sqlite3_bind_int64(addField_.get(), 2, static_cast<std::int64_t>(i + 1)));
        bindFieldValue(addField_.get(), 3, record[i], textEncoding_);
        step(addField_.get());
    }
    // Counted only once the row and all its fields are written; an error raised above leaves the
    // count as it was.
    ++count_;
}

void UnplacedRows::finish() {
    // With no row added there is no database, hence nothing to commit and no file made.
    if (!db_)
        return;
    detail::noteWrite("rows set aside committed");
    exec("COMMIT");
}

}  // namespace tavora::db
