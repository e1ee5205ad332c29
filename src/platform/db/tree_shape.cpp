/*
 * Decides which of several record layouts a group of decoded records belongs to.
 * ruleForDeclaredType turns a column's declared type into the rule for its field, fits holds one
 * record against a shape's rules field by field, and closestShape uses fits to drop the shapes
 * that some record contradicts. An index comes back only when a single narrowest shape is left.
 */
#include "platform/db/tree_shape.h"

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
    // INT outweighs the text words, as in SQLite's affinity rules, so "CHARINT" gives Any. A text
    // column turns numbers into text as it stores them, so a number found there speaks against the
    // shape.
    const bool textAffinity = !has("INT") && (has("CHAR") || has("CLOB") || has("TEXT"));
    return textAffinity ? FieldRule::NotNumber : FieldRule::Any;
}

bool fits(const TreeShape& shape, const Record& record) {
    // An empty record fits no shape, even one that allows fewer fields.
    if (record.empty() || record.size() > shape.fields.size() ||
        (!shape.fewerFieldsAllowed && record.size() != shape.fields.size()))
        return false;
    for (std::size_t i = 0; i < record.size(); ++i)
        if (!fieldFits(shape.fields[i], record[i]))
            return false;
    return true;
}

std::optional<std::size_t> closestShape(const std::vector<const TreeShape*>& shapes,
                                        const std::vector<Record>& records) {
    std::optional<std::size_t> closest;
    bool tied = false;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const bool all = std::all_of(records.begin(), records.end(), [&](const Record& record) {
            return fits(*shapes[i], record);
        });
        if (!all)
            continue;
        const std::size_t width = shapes[i]->fields.size();
        // Only a tie at the smallest width counts: widths 3, 3, 2 give index 2, while 2, 2, 3 give
        // nothing. With no records every shape fits, and width alone decides.
        if (closest && width == shapes[*closest]->fields.size()) {
            tied = true;
        } else if (!closest || width < shapes[*closest]->fields.size()) {
            closest = i;
            tied = false;
        }
    }
    return tied ? std::nullopt : closest;
}

}  // namespace tavora::db::file_format
