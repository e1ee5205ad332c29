#include "platform/db/repair/row_inserter.h"

#include <algorithm>

#include "platform/db/fault_injection.h"
#include "platform/db/like_builder.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

int sqliteEncoding(std::uint32_t textEncoding) {
    switch (textEncoding) {
        case 2:
            return SQLITE_UTF16LE;
        case 3:
            return SQLITE_UTF16BE;
        default:
            return SQLITE_UTF8;
    }
}

void checkBound(sqlite3_stmt* statement, int resultCode) {
    if (resultCode == SQLITE_OK)
        return;
    sqlite3* db = sqlite3_db_handle(statement);
    const char* file = sqlite3_db_filename(db, "main");
    raiseSqliteError(resultCode, db, file ? file : "");
}

void bindFieldValue(sqlite3_stmt* statement, int parameter, const file_format::FieldValue& value,
                    int textEncoding, bool lasting) {
    const auto keep = lasting ? SQLITE_STATIC : SQLITE_TRANSIENT;
    using Type = file_format::FieldValue::Type;
    const auto size = static_cast<sqlite3_uint64>(value.bytes.size());
    int rc = SQLITE_OK;
    switch (value.type) {
        case Type::Null:
            rc = sqlite3_bind_null(statement, parameter);
            break;
        case Type::Integer:
            rc = sqlite3_bind_int64(statement, parameter, value.integer);
            break;
        case Type::Real:
            rc = sqlite3_bind_double(statement, parameter, value.real);
            break;
        case Type::Text:
            rc = sqlite3_bind_text64(
                statement, parameter,
                size == 0 ? "" : reinterpret_cast<const char*>(value.bytes.data()), size, keep,
                static_cast<unsigned char>(textEncoding));
            break;
        case Type::Blob:
            rc = size == 0 ? sqlite3_bind_zeroblob(statement, parameter, 0)
                           : sqlite3_bind_blob64(statement, parameter, value.bytes.data(), size,
                                                 keep);
            break;
    }
    checkBound(statement, rc);
}

namespace {

// SQLite's least limit on the parameters of a statement.
constexpr std::size_t kMostParameters = 999;
constexpr std::size_t kMostRowsTogether = 32;
// A table of fewer rows is not worth a statement of many.
constexpr std::size_t kFewestRowsTogether = 8 * kMostRowsTogether;

}  // namespace

RowInserter::RowInserter(sqlite3* db, const std::filesystem::path& target, const SalvageTree& table,
                         std::uint32_t textEncoding, std::size_t rows)
    : db_(db),
      target_(target),
      table_(table),
      textEncoding_(sqliteEncoding(textEncoding)),
      rowsTogether_(std::clamp<std::size_t>(kMostParameters / (table.fieldColumns.size() + 1), 1,
                                            kMostRowsTogether)) {
    // A person's own table takes its rows as the file held them, whatever
    // its CHECK constraints say (another tool may have written them past
    // those); a table of the program's refuses a row its CHECK does, which
    // is set aside.
    const char* checks = table.personsOwn ? "PRAGMA ignore_check_constraints = ON"
                                          : "PRAGMA ignore_check_constraints = OFF";
    if (const int rc = sqlite3_exec(db_, checks, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        raiseSqliteError(rc, db_, target_.string());
    // A table of few rows, or whose rows name no column (its defaults
    // only), is written a row to a statement.
    if (rows < kFewestRowsTogether ||
        (table.rowidColumn.empty() &&
         std::all_of(table.fieldColumns.begin(), table.fieldColumns.end(),
                     [](const std::string& column) { return column.empty(); })))
        rowsTogether_ = 1;
    waiting_.reserve(rowsTogether_);
}

sqlite3_stmt* RowInserter::statementFor(std::size_t fields, std::size_t rows) {
    auto& statement = statements_[{fields, rows}];
    if (statement)
        return statement.get();
    std::string names;
    std::string values;
    auto add = [&](const std::string& column) {
        names += (names.empty() ? "" : ", ") + quoteIdentifier(column);
        values += values.empty() ? "?" : ", ?";
    };
    if (!table_.rowidColumn.empty())
        add(table_.rowidColumn);
    for (std::size_t i = 0; i < fields && i < table_.fieldColumns.size(); ++i)
        if (i != table_.rowidField && !table_.fieldColumns[i].empty())
            add(table_.fieldColumns[i]);
    // OR ABORT: a constraint's own ON CONFLICT clause (REPLACE, which
    // deletes the row already there, or IGNORE, which drops the new one)
    // never decides; the row that breaks it is refused, and set aside.
    std::string sql = "INSERT OR ABORT INTO main." + quoteIdentifier(table_.name);
    if (names.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        sql += " (" + names + ") VALUES (" + values + ")";
        for (std::size_t row = 1; row < rows; ++row)
            sql += ", (" + values + ")";
    }
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
    statement.reset(raw);
    if (rc != SQLITE_OK)
        raiseSqliteError(rc, db_, target_.string());
    return raw;
}

void RowInserter::bind(sqlite3_stmt* statement, int first, const file_format::Record& record,
                       std::int64_t rowid) {
    int parameter = first;
    if (!table_.rowidColumn.empty())
        checkBound(statement, sqlite3_bind_int64(statement, parameter++, rowid));
    for (std::size_t i = 0; i < record.size() && i < table_.fieldColumns.size(); ++i)
        if (i != table_.rowidField && !table_.fieldColumns[i].empty())
            bindFieldValue(statement, parameter++, record[i], textEncoding_, true);
}

void RowInserter::add(const file_format::PageRow& row) {
    waiting_.push_back(row);
    if (waiting_.size() < rowsTogether_)
        return;
    if (!writeTogether())
        writeOneByOne();
    waiting_.clear();
}

void RowInserter::finish() {
    writeOneByOne();
    waiting_.clear();
}

// The rows waiting, of one field count, in one statement; false, and
// nothing written, when they are not of one count or the table refuses one,
// or when one's payload spans overflow pages: such a row is put together
// only while it is written, one at a time.
bool RowInserter::writeTogether() {
    if (std::any_of(waiting_.begin(), waiting_.end(), [](const file_format::PageRow& row) {
            return !row.cell->overflowPages().empty();
        }))
        return false;
    std::size_t fields = 0;
    sqlite3_stmt* statement = nullptr;
    int perRow = 0;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        const auto& row = waiting_[i];
        file_format::decodeRecordInto(row.cell->payload, record_);
        if (!statement) {
            fields = record_.size();
            statement = statementFor(fields, waiting_.size());
            sqlite3_reset(statement);
            perRow = sqlite3_bind_parameter_count(statement) / static_cast<int>(waiting_.size());
        } else if (record_.size() != fields) {
            return false;
        }
        bind(statement, 1 + static_cast<int>(i) * perRow, record_, row.cell->rowid);
    }
    detail::noteWrite("rows salvaged");
    const int rc = sqlite3_step(statement);
    const int primary = rc & 0xff;
    if (rc == SQLITE_DONE)
        return true;
    if (primary != SQLITE_CONSTRAINT && primary != SQLITE_MISMATCH)
        raiseSqliteError(rc, db_, target_.string());
    return false;
}

void RowInserter::writeOneByOne() {
    for (const auto& row : waiting_) {
        file_format::decodeRecordInto(row.cell->payload, record_);
        sqlite3_stmt* statement = statementFor(record_.size(), 1);
        sqlite3_reset(statement);
        bind(statement, 1, record_, row.cell->rowid);
        detail::noteWrite("rows salvaged");
        const int rc = sqlite3_step(statement);
        const int primary = rc & 0xff;
        if (primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH)
            refused_.push_back(row);
        else if (rc != SQLITE_DONE)
            raiseSqliteError(rc, db_, target_.string());
    }
}

}  // namespace tavora::db
