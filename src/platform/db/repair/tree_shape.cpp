#include "platform/db/repair/tree_shape.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tavora::db::file_format {

namespace {

bool fieldFits(FieldRule rule, const FieldValue& value) {
    using Type = FieldValue::Type;
    switch (rule) {
        case FieldRule::Any:
            return true;
        case FieldRule::NotNumber:
            return value.type != Type::Integer && value.type != Type::Real;
        case FieldRule::WholeNumber:
            return value.type == Type::Integer;
        case FieldRule::Null:
            return value.type == Type::Null;
    }
    return false;
}

}  // namespace

FieldRule ruleForDeclaredType(std::string_view declaredType) {
    std::string upper(declaredType);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto has = [&](const char* part) { return upper.find(part) != std::string::npos; };
    const bool textAffinity = !has("INT") && (has("CHAR") || has("CLOB") || has("TEXT"));
    return textAffinity ? FieldRule::NotNumber : FieldRule::Any;
}

bool fits(const TreeShape& shape, const Record& record) {
    if (record.empty() || record.size() > shape.fields.size() ||
        record.size() < shape.fewestFields ||
        (!shape.fewerFieldsAllowed && record.size() != shape.fields.size()))
        return false;
    for (std::size_t i = 0; i < record.size(); ++i)
        if (!fieldFits(shape.fields[i], record[i]))
            return false;
    return true;
}

}  // namespace tavora::db::file_format
