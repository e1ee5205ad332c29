/*
 * Orders two values by having SQLite compare them in an in-memory database. compare settles NULLs
 * itself, opens the database on first need, and keeps one prepared statement per collation to bind
 * again on later calls.
 */
#include "platform/db/repair/value_order.h"

#include "platform/db/like_builder.h"
#include "platform/db/repair/number_texts.h"
#include "platform/db/repair/row_inserter.h"

namespace tavora::db {

ValueOrder::ValueOrder(std::uint32_t textEncoding) : textEncoding_(textEncoding) {}

std::optional<int> ValueOrder::compare(const file_format::FieldValue& a,
                                       const file_format::FieldValue& b,
                                       const std::string& collation) {
    using Type = file_format::FieldValue::Type;
    // A comparison with NULL is NULL; in a key NULL comes first.
    if (a.type == Type::Null || b.type == Type::Null)
        return (a.type != Type::Null) - (b.type != Type::Null);
    if (!tried_) {
        // Set before the attempt, so a failed opening is not repeated: later comparisons without a
        // NULL then return none at once.
        tried_ = true;
        db_ = emptyOfEncoding(textEncoding_);
    }
    if (!db_)
        return std::nullopt;
    auto& statement = byCollation_[collation];
    if (!statement) {
        // An explicit COLLATE on the right operand governs the whole comparison. Bare parameters
        // have no affinity, so the number 10 and the text 10 are not converted and the number
        // comes first.
        const std::string terms = "?2 COLLATE " + quoteIdentifier(collation);
        const std::string sql = "SELECT ?1 < " + terms + ", ?1 = " + terms;
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
            return std::nullopt;
        statement.reset(prepared);
    }
    sqlite3_stmt* select = statement.get();
    std::optional<int> order;
    // Column 0 tells less, column 1 equal, and neither means greater. For a and B, NOCASE gives
    // -1, while BINARY gives 1, as 0x61 is above 0x42.
    try {
        const int encoding = sqliteEncoding(textEncoding_);
        bindFieldValue(select, 1, a, encoding, true);
        bindFieldValue(select, 2, b, encoding, true);
        if (sqlite3_step(select) == SQLITE_ROW)
            order = sqlite3_column_int(select, 0) != 0   ? -1
                    : sqlite3_column_int(select, 1) != 0 ? 0
                                                         : 1;
    } catch (const std::exception&) {
        order = std::nullopt;  // a value SQLite does not take
    }
    sqlite3_reset(select);
    // A reset alone keeps the bindings; clearing them leaves the cached statement holding nothing
    // of `a` or `b` after the call.
    sqlite3_clear_bindings(select);
    return order;
}

}  // namespace tavora::db
