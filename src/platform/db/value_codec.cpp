/*
 * Converts values between Variant and SQLite in both directions. On the way in, forColumn shapes a
 * value for its column's declared type and bindValue hands it to a statement, with dates written
 * as text by storageText. On the way out, readColumn takes the stored value from readValue and
 * parses text according to the DeclaredKind of the column. SQLite has no date type of its own, so
 * the declared type is what tells a date from other text.
 */
#include "platform/db/value_codec.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/basic/error.h"
#include "platform/db/result_codes.h"

namespace tavora::db::detail {

using basic::Date;
using basic::DateTime;
using basic::TimeOfDay;
using basic::Variant;

namespace {

std::string upper(const char* text) {
    std::string result = text ? text : "";
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// Date is tried first, so text that both parsers accept comes back as a bare Date.
Variant dateColumnValue(std::string_view text) {
    if (auto date = Date::parseIso(text))
        return *date;
    if (auto dateTime = DateTime::parseIso(text))
        return *dateTime;
    return std::string(text);
}

Variant dateTimeColumnValue(std::string_view text) {
    if (auto dateTime = DateTime::parseIso(text))
        return *dateTime;
    // A bare time is put on the default Date(), the same day for which storageText leaves the date
    // out, so a time of day survives being written and read back.
    if (auto time = TimeOfDay::parseIso(text))
        return DateTime{Date(), *time};
    return std::string(text);
}

Variant timeColumnValue(std::string_view text) {
    if (auto time = TimeOfDay::parseIso(text))
        return DateTime{Date(), *time};
    if (auto dateTime = DateTime::parseIso(text))
        return *dateTime;
    return std::string(text);
}

// SQLite's rules for a column's affinity: INTEGER, REAL and NUMERIC hold numbers.
bool hasNumericAffinity(const std::string& declaredType) {
    const std::string type = upper(declaredType.c_str());
    // INT wins over the other words: "CHARINT" is numeric, "VARCHAR" is not. An empty type also
    // ends up here and gives false, since it contains no INT.
    if (type.empty() || type.find("CHAR") != std::string::npos ||
        type.find("CLOB") != std::string::npos || type.find("TEXT") != std::string::npos ||
        type.find("BLOB") != std::string::npos)
        return type.find("INT") != std::string::npos;
    return true;
}

}  // namespace

DeclaredKind declaredKind(const char* declaredType) {
    const std::string type = upper(declaredType);
    // The longer words must be tested first: DATETIME contains both DATE and TIME, and TIMESTAMP
    // contains TIME, so the later tests would claim them wrongly.
    if (type.find("DATETIME") != std::string::npos || type.find("TIMESTAMP") != std::string::npos)
        return DeclaredKind::DateTime;
    if (type.find("DATE") != std::string::npos)
        return DeclaredKind::Date;
    if (type.find("TIME") != std::string::npos)
        return DeclaredKind::Time;
    return DeclaredKind::Other;
}

std::string storageText(const Variant& value) {
    if (value.kind() == Variant::Kind::DateTime) {
        const DateTime dateTime = value.toDateTime();
        if (dateTime.date == Date())
            return dateTime.time.iso();
        return dateTime.iso();
    }
    if (value.kind() == Variant::Kind::Date)
        return value.toDate().iso();
    return value.toText();
}

void bindValue(sqlite3_stmt* statement, int index, const Variant& value) {
    switch (value.kind()) {
        case Variant::Kind::Null:
            sqlite3_bind_null(statement, index);
            break;
        case Variant::Kind::Integer:
            sqlite3_bind_int64(statement, index, value.toInteger());
            break;
        case Variant::Kind::Double:
            sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case Variant::Kind::Text:
        case Variant::Kind::Date:
        case Variant::Kind::DateTime: {
            const std::string text = storageText(value);
            // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because `text` is
            // destroyed at the end of this block, before the statement runs.
            sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            break;
        }
    }
}

Variant readValue(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return static_cast<long long>(sqlite3_value_int64(value));
        case SQLITE_FLOAT:
            return sqlite3_value_double(value);
        case SQLITE_NULL:
            return Variant();
        default: {
            // The text is fetched before its length because sqlite3_value_text may convert the
            // value, and the byte count must be that of the converted form. Giving the length
            // explicitly keeps zero bytes inside the text. Blobs take this branch too and come
            // back as Text.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return std::string(text ? text : "",
                               static_cast<std::size_t>(sqlite3_value_bytes(value)));
        }
    }
}

Variant readColumn(sqlite3_stmt* statement, int column, DeclaredKind kind) {
    Variant stored = readValue(sqlite3_column_value(statement, column));
    // Numbers and NULL are returned as stored whatever the declared type, so a number in a DATE
    // column stays a number.
    if (stored.kind() != Variant::Kind::Text)
        return stored;
    const std::string text = stored.toText();
    switch (kind) {
        case DeclaredKind::Date:
            return dateColumnValue(text);
        case DeclaredKind::DateTime:
            return dateTimeColumnValue(text);
        case DeclaredKind::Time:
            return timeColumnValue(text);
        case DeclaredKind::Other:
            break;
    }
    return stored;
}

Variant forColumn(const Variant& value, const std::string& declaredType) {
    const DeclaredKind kind = declaredKind(declaredType.c_str());
    if (kind == DeclaredKind::Time && value.kind() == Variant::Kind::DateTime)
        return DateTime{Date(), value.toDateTime().time};
    if (kind == DeclaredKind::Date && value.kind() == Variant::Kind::DateTime &&
        value.toDateTime().time == TimeOfDay())
        return value.toDateTime().date;
    // The kind has to be checked as well as the affinity: a type such as "DATE" contains none of
    // the text words and would count as numeric, so date text would be refused as not being a
    // number.
    if (kind != DeclaredKind::Other || value.kind() != Variant::Kind::Text ||
        !hasNumericAffinity(declaredType))
        return value;
    try {
        const double number = value.toDouble();
        // In an INT column "42" becomes the integer 42, while "2.5" stays a double. The bound lies
        // below the largest 64-bit integer, about 9.22e18, so the cast cannot overflow; larger
        // numbers stay doubles.
        if (upper(declaredType.c_str()).find("INT") != std::string::npos &&
            number == std::nearbyint(number) && std::abs(number) < 9.0e18)
            return static_cast<long long>(number);
        return number;
    } catch (const basic::Error&) {
        // The conversion's own error is replaced by one with the database code that quotes the
        // offending text.
        throw basic::Error(err::DataTypeConversion,
                           "Data type conversion error: '" + value.toText() + "' is not a number");
    }
}

}  // namespace tavora::db::detail
