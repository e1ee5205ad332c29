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

bool fits(const TreeShape& shape, const Record& record) {
    if (record.empty() || record.size() > shape.fields.size() ||
        record.size() < shape.fewestFields ||
        (!shape.fewerFieldsAllowed && record.size() != shape.fields.size()))
        return false;
    for (std::size_t i = 0; i < record.size(); ++i)
        if (!shape.fields[i].takes(record[i].type))
            return false;
    return true;
}

}  // namespace tavora::db::file_format
