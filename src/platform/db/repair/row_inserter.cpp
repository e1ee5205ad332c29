#include "platform/db/repair/row_inserter.h"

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

void bindFieldValue(sqlite3_stmt* statement, int parameter, const file_format::FieldValue& value,
                    int textEncoding, bool lasting) {
    const auto keep = lasting ? SQLITE_STATIC : SQLITE_TRANSIENT;
    using Type = file_format::FieldValue::Type;
    const auto size = static_cast<sqlite3_uint64>(value.bytes.size());
    switch (value.type) {
        case Type::Null:
            sqlite3_bind_null(statement, parameter);
            break;
        case Type::Integer:
            sqlite3_bind_int64(statement, parameter, value.integer);
            break;
        case Type::Real:
            sqlite3_bind_double(statement, parameter, value.real);
            break;
        case Type::Text:
            sqlite3_bind_text64(statement, parameter,
                                size == 0 ? "" : reinterpret_cast<const char*>(value.bytes.data()),
                                size, keep, static_cast<unsigned char>(textEncoding));
            break;
        case Type::Blob:
            if (size == 0)
                sqlite3_bind_zeroblob(statement, parameter, 0);
            else
                sqlite3_bind_blob64(statement, parameter, value.bytes.data(), size, keep);
            break;
    }
}

RowInserter::RowInserter(sqlite3* db, const std::filesystem::path& target, const SalvageTree& table,
                         std::uint32_t textEncoding)
    : db_(db), target_(target), table_(table), textEncoding_(sqliteEncoding(textEncoding)) {}

sqlite3_stmt* RowInserter::statementFor(std::size_t fields) {
    auto& statement = statements_[fields];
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
    const std::string sql =
        "INSERT INTO main." + quoteIdentifier(table_.name) +
        (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + values + ")");
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
    statement.reset(raw);
    if (rc != SQLITE_OK)
        raiseSqliteError(rc, db_, target_.string());
    return raw;
}

bool RowInserter::insert(const file_format::Record& record, std::int64_t rowid) {
    sqlite3_stmt* statement = statementFor(record.size());
    sqlite3_reset(statement);
    int parameter = 1;
    if (!table_.rowidColumn.empty())
        sqlite3_bind_int64(statement, parameter++, rowid);
    for (std::size_t i = 0; i < record.size() && i < table_.fieldColumns.size(); ++i)
        if (i != table_.rowidField && !table_.fieldColumns[i].empty())
            bindFieldValue(statement, parameter++, record[i], textEncoding_, true);
    const int rc = sqlite3_step(statement);
    const int primary = rc & 0xff;
    if (rc != SQLITE_DONE && primary != SQLITE_CONSTRAINT && primary != SQLITE_MISMATCH)
        raiseSqliteError(rc, db_, target_.string());
    return rc == SQLITE_DONE;
}

}  // namespace tavora::db
