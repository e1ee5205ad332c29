/*
 * Judges whether a record could belong to a tree, by its field count and the storage class of each
 * field. ofColumn turns a declared type into a rule: a bit mask of classes plus an affinity. fits
 * asks the rules for the mask alone, through takes, while keptAsStored asks keeps, which also
 * accepts values SQLite would leave unchanged in such a column. Both check the count first, so no
 * field is looked up past the end of the shape.
 */
#include "platform/db/repair/tree_shape.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

namespace tavora::db::file_format {

// The first match wins, so the order of the tests matters: FLOATING POINT gives an INTEGER column,
// since POINT holds INT, though FLOA would match too.
FieldRule FieldRule::ofColumn(std::string_view declaredType) {
    using Type = FieldValue::Type;
    std::string upper(declaredType);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto has = [&](const char* part) { return upper.find(part) != std::string::npos; };
    const auto of = [](Affinity affinity, std::initializer_list<Type> types) {
        // NULL is in the mask from the start, so no list of types below has to name it.
        std::uint8_t classes = bit(Type::Null);
        for (const Type type : types)
            classes |= bit(type);
        return FieldRule(classes, affinity);
    };
    // SQLite's order of the affinity rules.
    if (has("INT"))
        return of(Affinity::Integer, {Type::Integer});
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return of(Affinity::Text, {Type::Text});
    if (has("BLOB") || upper.empty())
        return FieldRule(kEvery, Affinity::Blob);
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return of(Affinity::Real, {Type::Integer, Type::Real});
    return of(Affinity::Numeric, {Type::Integer, Type::Real, Type::Text});
}

namespace {

// Whether SQLite stores a real inserted into an INTEGER or NUMERIC column
// as an integer: a whole number strictly between the least and the
// greatest 64-bit integers (those two stay reals).
bool storedAsInteger(double real) {
    constexpr auto least = std::numeric_limits<std::int64_t>::min();
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    // 2^63, a double exactly: every double below it converts.
    constexpr double beyond = 9223372036854775808.0;
    // Written as a negation so that NaN, for which both comparisons are false, leaves here too;
    // the cast below is undefined for it and for values out of range.
    if (!(real > -beyond && real < beyond))
        return false;  // beyond the integers, or NaN
    const auto whole = static_cast<std::int64_t>(real);
    // The cast drops the fraction: 2.5 gives 2, which differs, so it stays a real; 3.0 gives 3 and
    // counts as an integer.
    return static_cast<double>(whole) == real && whole > least && whole < most;
}

}  // namespace

bool FieldRule::keeps(const FieldValue& value, const TextReadsAsNumber& readsAsNumber) const {
    if (takes(value.type))
        return true;
    const bool numeric = affinity_ == Affinity::Integer || affinity_ == Affinity::Real ||
                         affinity_ == Affinity::Numeric;
    // Reached only by values the mask refuses. In an INTEGER column 2.5 is kept but 3.0 is not, as
    // SQLite would store 3. An integer in a TEXT column falls to the default, since SQLite would
    // turn it into text.
    switch (value.type) {
        case FieldValue::Type::Blob:
            return affinity_ != Affinity::None;
        case FieldValue::Type::Text:
            return numeric && !readsAsNumber(value.bytes);
        case FieldValue::Type::Real:
            return (affinity_ == Affinity::Integer || affinity_ == Affinity::Numeric) &&
                   !storedAsInteger(value.real);
        default:
            return false;
    }
}

// With five columns, a fewest of three and fewer allowed, counts 3 to 5 pass, while 2 and 6 fail.
// An empty record is refused even when the fewest is unknown (0).
bool takesFieldCount(const TreeShape& shape, std::size_t count) {
    return count != 0 && count <= shape.fields.size() && count >= shape.fewestFields &&
           (shape.fewerFieldsAllowed || count == shape.fields.size());
}

void takeAnyClass(TreeShape& shape) {
    // Equality compares mask and affinity, so an INTEGER column, which also takes NULL, is not
    // mistaken for the rowid and does become any class.
    for (FieldRule& field : shape.fields)
        if (field != FieldRule::rowidAlias() && field != FieldRule::rowid())
            field = FieldRule::any();
}

namespace {

FieldValue::Type kindOfValue(const FieldValue& value) {
    return value.type;
}
FieldValue::Type kindOfValue(FieldValue::Type kind) {
    return kind;
}

// `fields`: a record's, or its fields' kinds.
template <class Fields>
bool fitsFields(const TreeShape& shape, const Fields& fields) {
    if (!takesFieldCount(shape, fields.size()))
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!shape.fields[i].takes(kindOfValue(fields[i])))
            return false;
    return true;
}

}  // namespace

bool fits(const TreeShape& shape, const Record& record) {
    return fitsFields(shape, record);
}

bool fits(const TreeShape& shape, const FieldKinds& kinds) {
    return fitsFields(shape, kinds);
}

// Looser than fits: keeps agrees wherever takes does, so a record that fits passes here as well.
bool keptAsStored(const TreeShape& shape, const Record& record,
                  const TextReadsAsNumber& readsAsNumber) {
    if (!takesFieldCount(shape, record.size()))
        return false;
    for (std::size_t i = 0; i < record.size(); ++i)
        if (!shape.fields[i].keeps(record[i], readsAsNumber))
            return false;
    return true;
}

}  // namespace tavora::db::file_format
