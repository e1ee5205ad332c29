#include "platform/db/repair/tree_shape.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

namespace tavora::db::file_format {

FieldRule FieldRule::ofColumn(std::string_view declaredType) {
    using Type = FieldValue::Type;
    std::string upper(declaredType);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto has = [&](const char* part) { return upper.find(part) != std::string::npos; };
    const auto of = [](std::initializer_list<Type> types) {
        std::uint8_t classes = bit(Type::Null);
        for (const Type type : types)
            classes |= bit(type);
        return FieldRule(classes);
    };
    // SQLite's order of the affinity rules.
    if (has("INT"))
        return of({Type::Integer});
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return of({Type::Text});
    if (has("BLOB") || upper.empty())
        return any();
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return of({Type::Integer, Type::Real});
    return of({Type::Integer, Type::Real, Type::Text});
}

void takeAnyClass(TreeShape& shape) {
    for (FieldRule& field : shape.fields)
        if (field != FieldRule::rowidAlias() && field != FieldRule::rowid())
            field = FieldRule::any();
}

namespace {

FieldValue::Type kindOf(const FieldValue& value) {
    return value.type;
}
FieldValue::Type kindOf(FieldValue::Type kind) {
    return kind;
}

// `fields`: a record's, or its fields' kinds.
template <class Fields>
bool fitsFields(const TreeShape& shape, const Fields& fields) {
    if (fields.empty() || fields.size() > shape.fields.size() ||
        fields.size() < shape.fewestFields ||
        (!shape.fewerFieldsAllowed && fields.size() != shape.fields.size()))
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!shape.fields[i].takes(kindOf(fields[i])))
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

}  // namespace tavora::db::file_format
