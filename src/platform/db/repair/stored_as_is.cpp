#include "platform/db/repair/stored_as_is.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/basic/text.h"

namespace tavora::db {

namespace {

using Affinity = TableAsStored::Affinity;
using file_format::Bytes;

// SQLite's affinity of a declared type, by its rules in their order.
Affinity affinityOf(const std::string& declared) {
    const std::string type = basic::ucase(declared);
    const auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    if (has("INT"))
        return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return Affinity::Text;
    if (has("BLOB") || type.empty())
        return Affinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return Affinity::Real;
    return Affinity::Numeric;
}

// Whether `word` stands in `text` on its own (any case): read wider than
// SQLite would (in a name or a string too), which only sends more rows
// through INSERT.
bool holdsWord(const std::string& text, std::string_view word) {
    const std::string upper = basic::ucase(text);
    const auto partOfName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    for (std::size_t at = upper.find(word); at != std::string::npos;
         at = upper.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !partOfName(upper[at - 1])) &&
            (end == upper.size() || !partOfName(upper[end])))
            return true;
    }
    return false;
}

bool isSpace(std::uint8_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// Whether SQLite might read `text` as a number, and so store it as one in a
// numeric column: the shape of a decimal or real number with spaces about
// it, read wider than SQLite reads it (a bare exponent, a hexadecimal, an
// infinity; a zero byte anywhere).
bool mayReadAsNumber(Bytes text) {
    if (std::memchr(text.data(), 0, text.size()) != nullptr)
        return true;
    std::size_t at = 0;
    std::size_t end = text.size();
    while (at < end && isSpace(text[at]))
        ++at;
    while (end > at && isSpace(text[end - 1]))
        --end;
    if (at < end && (text[at] == '+' || text[at] == '-'))
        ++at;
    const auto startsWith = [&](std::string_view word) {
        if (end - at < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::toupper(text[at + i]) != word[i])
                return false;
        return true;
    };
    if (startsWith("INF") || startsWith("NAN") || startsWith("0X"))
        return true;
    bool digits = false;
    while (at < end && isDigit(text[at]))
        digits = ++at;
    if (at < end && text[at] == '.')
        ++at;
    while (at < end && isDigit(text[at]))
        digits = ++at;
    if (digits && at < end && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < end && (text[at] == '+' || text[at] == '-'))
            ++at;
        while (at < end && isDigit(text[at]))
            ++at;
    }
    return digits && at == end;
}

double realOf(Bytes value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, value.data(), sizeof bits);
    if constexpr (std::endian::native == std::endian::little)
        bits = __builtin_bswap64(bits);
    return std::bit_cast<double>(bits);
}

// Whether a field of `serialType` whose bytes are `value` is stored as it
// is in a column of `affinity`.
bool keptByAffinity(Affinity affinity, std::uint64_t serialType, Bytes value) {
    if (serialType == 7) {
        const double real = realOf(value);
        if (std::isnan(real))
            return false;  // SQLite stores no NaN: it becomes NULL
        if (affinity == Affinity::Blob)
            return true;
        // A whole real is stored as an integer in a numeric column, and a
        // number as its text in a text one.
        return affinity != Affinity::Text && !(std::trunc(real) == real && std::fabs(real) < 9.3e18);
    }
    if (serialType == 0 || affinity == Affinity::Blob || (serialType >= 12 && serialType % 2 == 0))
        return true;  // nor does it change a blob
    if (serialType >= 13)
        return affinity == Affinity::Text || !mayReadAsNumber(value);
    return affinity != Affinity::Text;  // a number becomes its text
}

}  // namespace

std::optional<TableAsStored> tableAsStored(sqlite3* db, const SalvageTree& tree) {
    TableAsStored table;
    std::string sql;
    forEachRowOn(
        db, "SELECT rootpage, sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1",
        [&](sqlite3_stmt* row) {
            table.root = static_cast<std::uint32_t>(sqlite3_column_int64(row, 0));
            if (const auto* text = sqlite3_column_text(row, 1))
                sql = reinterpret_cast<const char*>(text);
        },
        tree.name);
    if (table.root < 2 || sql.empty())
        return std::nullopt;
    for (const char* word : {"CHECK", "STRICT", "WITHOUT"})
        if (holdsWord(sql, word))
            return std::nullopt;
    table.autoincrement = holdsWord(sql, "AUTOINCREMENT");
    bool indexed = false;
    forEachRowOn(
        db, "SELECT 1 FROM pragma_index_list(?1, 'main')",
        [&](sqlite3_stmt*) { indexed = true; }, tree.name);
    bool hidden = false;
    std::size_t keyColumns = 0;
    std::optional<std::size_t> integerKey;
    forEachRowOn(
        db, "SELECT type, \"notnull\", pk, hidden FROM pragma_table_xinfo(?1, 'main') ORDER BY cid",
        [&](sqlite3_stmt* row) {
            const auto* type = sqlite3_column_text(row, 0);
            const std::string declared = type ? reinterpret_cast<const char*>(type) : "";
            if (sqlite3_column_int(row, 2) > 0) {
                ++keyColumns;
                if (basic::ucase(declared) == "INTEGER")
                    integerKey = table.columns.size();
            }
            hidden = hidden || sqlite3_column_int(row, 3) != 0;
            table.columns.push_back(affinityOf(declared));
            table.notNull.push_back(sqlite3_column_int(row, 1) != 0);
        },
        tree.name);
    if (keyColumns == 1)
        table.rowidField = integerKey;
    if (indexed || hidden || table.columns.empty() ||
        table.columns.size() != tree.fieldColumns.size() || table.rowidField != tree.rowidField)
        return std::nullopt;
    return table;
}

bool storedAsIs(const TableAsStored& table, Bytes record) {
    std::size_t field = 0;
    bool kept = true;
    const bool whole = file_format::forEachField(
        record, record.size(), [&](std::uint64_t serialType, std::uint64_t length, std::uint64_t body) {
            if (!kept || field == table.columns.size()) {
                kept = false;
                return;
            }
            const bool isNull = serialType == 0;
            const Bytes value =
                record.subspan(static_cast<std::size_t>(body), static_cast<std::size_t>(length));
            if (field == table.rowidField
                    ? !isNull
                    : (isNull && table.notNull[field]) ||
                          !keptByAffinity(table.columns[field], serialType, value))
                kept = false;
            ++field;
        });
    return whole && kept && field == table.columns.size();
}

}  // namespace tavora::db
