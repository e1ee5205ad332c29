#pragma once

#include <string>
#include <string_view>

#include "platform/basic/variant.h"
#include "platform/db/like_builder.h"

// The pieces of a query-by-form criterion: how a field of each kind is
// compared, what a typed value binds as, and the comparisons users type
// themselves ("BETWEEN 1 AND 5").  Used by basBuildSQL.
namespace tavora::shell::qbf {

enum class FieldKind { YesNo, Number, Date, Text, Other };

// 1 yes/no, 2 to 7 numbers, 8 date, 9 to 11 text, anything else Other.
FieldKind kindOf(int fieldType);

// The field as a comparison of its kind reads it: text without regard to
// case ("F" COLLATE NOCASE), dates as day numbers (julianday("F")), others as
// they are ("F").
std::string fieldSql(std::string_view fieldName, FieldKind kind);
// The placeholder of a bound value, to match fieldSql ("?" or "julianday(?)").
std::string placeholderSql(FieldKind kind);

// What a value typed for a field of the kind binds as: a number for numbers,
// a date for dates, -1 or 0 for yes/no, the text itself for text; Other binds
// a number when the text is one, else the text.  Raises
// basBuildSQL::CriteriaError when the value is not of the field's kind.
basic::Variant boundValue(std::string_view fieldName, std::string_view text, FieldKind kind);

// The condition of a comparison the user typed (basBuildSQL::f_IsCriteria
// holds for it); CriteriaError when it is incomplete or malformed.
db::SqlCondition typedCriteria(std::string_view fieldName, std::string_view expression,
                               FieldKind kind);

}  // namespace tavora::shell::qbf
