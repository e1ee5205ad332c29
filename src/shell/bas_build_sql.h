#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/basic/error.h"
#include "platform/basic/variant.h"
#include "platform/db/like_builder.h"

namespace tavora::ui {
class Form;
}

// Query by form: a dialog whose input controls carry, in their tag lists
// (basTags), the field they stand for (qbfField), the kind of that field
// (qbfType) and the comparison chosen (qbfOper) becomes an SQL condition.
//
//   qbfType   1 yes/no; 2 to 7 numbers; 8 date; 9 and 10 text; 11 text found
//             anywhere in the field
//   qbfOper   numbers: 6 less than, 7 greater than, 8 at most, 9 at least,
//             10 not equal, any other equal; text (9, 10): 2 begins with,
//             3 ends with, 4 contains, any other equal
//
// Instead of a plain value the user may type a comparison of his own:
// "< 5", ">= 100", "= apple", "<> 3", "IN (1, 2)", "BETWEEN 1 AND 5",
// "LIKE "app*"" (* any run, ? one character, # one digit) or NOT before any
// of these.  Operands are plain words, numbers, "double" or 'single' quoted
// text, or dates between # signs.  Text compares without regard to letter
// case, dates by their day and time.
//
// A condition is SQL text with "?" placeholders and the values to bind to
// them, in order (db::SqlCondition); nothing the user typed ever becomes SQL
// text, so "*", "?", "%", "_", "'" and "[" in a text box are plain
// characters.  Field names come from the tags and are written as quoted SQL
// identifiers.  The Advanced Food Find runs its dialog this way:
//
//   const auto where = basBuildSQL::f_RunQBF(dialog, true);
//   if (!where) return;                  // the user cancelled: do nothing
//   if (where->sql.empty()) ...          // no criterion was given
//   gFoodRegisterRs = gFoodDb.openRecordset(
//       "SELECT * FROM HopDes WHERE " + where->sql + " ORDER BY FoodName",
//       db::RecordsetType::Dynaset, where->params);
//
// The condition is one bracketed term, so more terms may follow it with
// " AND ..." (their own values bound after where->params).  IsFormLoaded of
// this unit lives with the small services (small_services.h).
namespace tavora::shell::basBuildSQL {

// A value that cannot be searched for: a number field's value that is not a
// number, a date field's value that is not a date, a yes/no field's value
// that is neither, or a typed comparison that is incomplete or malformed.
// Its description is the message for the user and names the field and the
// value; its number is 13 (type mismatch).
class CriteriaError : public basic::Error {
  public:
    CriteriaError(std::string_view fieldName, std::string_view value, std::string_view reason);
};

// Shows the dialog modally.  Its OK button must hide it (it stays loaded) and
// its Cancel button unload it.  Closed any way but hidden: nullopt, and the
// caller does nothing.  Hidden: the condition of f_BuildWhere (empty SQL when
// no control gives a criterion); the dialog is unloaded when
// `unloadAfterwards`.  A value that cannot be searched for (CriteriaError) is
// told to the user in a message box and the dialog shows again, keeping what
// was typed.
std::optional<db::SqlCondition> f_RunQBF(ui::Form& dialog, bool unloadAfterwards);

// The condition of the dialog's controls, in the order they were made: one
// bracketed criterion per control that has a qbfField tag entry and a value
// (text boxes and combo boxes their text, check boxes and option buttons
// their value), joined by " AND " and bracketed as a whole; empty SQL when
// none gives a criterion.  A qbfType or qbfOper entry that is missing or not
// a whole number raises error 13 (the dialog's tags are wrong); a value that
// cannot be searched for raises CriteriaError.
db::SqlCondition f_BuildWhere(const ui::Form& dialog);

// The criterion of one field for a value (see the kinds and comparisons
// above); empty SQL for an empty value or an unknown field type.  Raises
// CriteriaError for a value that cannot be searched for.
db::SqlCondition f_BuildCriteria(std::string_view fieldName, const basic::Variant& value,
                                 int fieldType, int oper);

// True when the value, blanks removed at both ends and without regard to
// case, is a comparison of the user's own: it begins with "<", ">" or "=",
// or with "IN (" and ends with ")", or begins with "BETWEEN " and holds
// " AND ", or begins with "NOT " or "LIKE ".
bool f_IsCriteria(std::string_view value);

}  // namespace tavora::shell::basBuildSQL
