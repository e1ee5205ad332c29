/*
 * Finds out whether a text would count as a number by sending it through a one-parameter SELECT on
 * a private in-memory database and looking at the type a copy of the result takes. The connection
 * and its statement are made at the first question and reused for later ones. A failed first
 * attempt is remembered, and each later question then answers false without another try.
 */
#include "platform/db/repair/number_texts.h"

#include "platform/db/repair/row_inserter.h"

namespace tavora::db {

namespace {

const char* encodingName(std::uint32_t textEncoding) {
    switch (textEncoding) {
        case 2:
            return "PRAGMA encoding = 'UTF-16le'";
        case 3:
            return "PRAGMA encoding = 'UTF-16be'";
        default:
            return "PRAGMA encoding = 'UTF-8'";
    }
}

}  // namespace

detail::ConnectionHandle emptyOfEncoding(std::uint32_t textEncoding) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(":memory:", &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    detail::ConnectionHandle db(raw);
    if (opened != SQLITE_OK ||
        sqlite3_exec(raw, encodingName(textEncoding), nullptr, nullptr, nullptr) != SQLITE_OK)
        return {};
    return db;
}

NumberTexts::NumberTexts(std::uint32_t textEncoding) : textEncoding_(textEncoding) {}

bool NumberTexts::ready() {
    if (tried_)
        return select_ != nullptr;
    // Set before the attempt, so that a failure leaves `select_` null and is not tried again.
    tried_ = true;
    db_ = emptyOfEncoding(textEncoding_);
    sqlite3_stmt* select = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_.get(), "SELECT ?1", -1, &select, nullptr) != SQLITE_OK)
        return false;
    select_.reset(select);
    return true;
}

bool NumberTexts::readsAsNumber(file_format::Bytes text) {
    if (!ready())
        return false;
    sqlite3_stmt* select = select_.get();
    // Stays SQLITE_TEXT when the bind, the step or the copy fails, which makes the answer false.
    int type = SQLITE_TEXT;
    if (sqlite3_bind_text64(
            select, 1, text.empty() ? "" : reinterpret_cast<const char*>(text.data()), text.size(),
            SQLITE_STATIC,
            static_cast<unsigned char>(sqliteEncoding(textEncoding_))) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW) {
        // The column's value may only be copied: the copy is given the
        // affinity.
        if (sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(select, 0))) {
            // '12' becomes SQLITE_INTEGER and '1.5' SQLITE_FLOAT, while '12abc' stays text because
            // the whole text must read as a number.
            type = sqlite3_value_numeric_type(value);
            sqlite3_value_free(value);
        }
    }
    sqlite3_reset(select);
    // The text was bound with SQLITE_STATIC, without a copy, so the statement must let go of the
    // caller's bytes before returning.
    sqlite3_clear_bindings(select);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

}  // namespace tavora::db
