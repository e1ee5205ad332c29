/*
 * Turns the filled-in controls of a query dialog into an SQL condition with bound parameters.
 * f_RunQBF shows the dialog and calls f_BuildWhere, which takes field, type and operator from each
 * control's tags and joins the pieces f_BuildCriteria makes. Text that f_IsCriteria takes for a
 * typed condition goes to the qbf parser instead of being compared as a value. A CriteriaError
 * brings a message and the dialog again; other errors leave the loop.
 */
#include "shell/bas_build_sql.h"

#include "platform/basic/numeric.h"
#include "platform/basic/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/host.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"
#include "shell/bas_tags.h"
#include "shell/qbf_criteria.h"
#include "shell/small_services.h"

namespace tavora::shell::basBuildSQL {

namespace {

// The value a control gives the query: the text of a text or combo box, the
// value of a check box or option button (true as -1); Null for the rest.
basic::Variant controlValue(const ui::Control& control) {
    if (const auto* box = dynamic_cast<const ui::TextBox*>(&control)) {
        return box->text();
    }
    if (const auto* combo = dynamic_cast<const ui::ComboBox*>(&control)) {
        return combo->text();
    }
    if (const auto* check = dynamic_cast<const ui::CheckBox*>(&control)) {
        return check->value();
    }
    if (const auto* option = dynamic_cast<const ui::OptionButton*>(&control)) {
        return option->value() ? -1 : 0;
    }
    return {};
}

// A whole-number tag entry: error 94 when it is missing, 13 when it is not a
// number.
int tagNumber(const ui::Control& control, std::string_view key) {
    const auto text = basTags::f_GetTag(control, key);
    if (!text) {
        // Not a CriteriaError, so f_RunQBF lets it through: a wrong tag cannot be put right by
        // typing something else.
        throw basic::Error(basic::err::InvalidUseOfNull);
    }
    return basic::cInt(*text);
}

// The spaces on both sides belong to the result, because the caller joins it directly between
// field and placeholder. Numbers outside 6 to 10 mean equality.
std::string_view comparisonOf(int oper) {
    switch (oper) {
        case 6:
            return " < ";
        case 7:
            return " > ";
        case 8:
            return " <= ";
        case 9:
            return " >= ";
        case 10:
            return " <> ";
        default:
            return " = ";
    }
}

// Only 2 to 4 change the match; a comparison number such as 7 on a text field therefore means
// equal.
db::LikeMatch textMatchOf(int oper) {
    switch (oper) {
        case 2:
            return db::LikeMatch::BeginsWith;
        case 3:
            return db::LikeMatch::EndsWith;
        case 4:
            return db::LikeMatch::Contains;
        default:
            return db::LikeMatch::Equals;
    }
}

}  // namespace

// The full stop is added here, so a reason is passed without one.
CriteriaError::CriteriaError(std::string_view fieldName, std::string_view value,
                             std::string_view reason)
    : basic::Error(basic::err::TypeMismatch, "Cannot search " + std::string(fieldName) + " for \"" +
                                                 std::string(value) + "\": " + std::string(reason) +
                                                 ".") {}

std::optional<db::SqlCondition> f_RunQBF(ui::Form& dialog, bool unloadAfterwards) {
    // Copied before the dialog is shown, as the dialog may be unloaded by the time show returns.
    const std::string name = dialog.name();
    while (true) {
        dialog.show(ui::ShowMode::Modal);
        // Closed by the user: no condition at all, which differs from the empty condition returned
        // when no field was filled in.
        if (!IsFormLoaded(name)) {
            return std::nullopt;
        }
        try {
            // Built before the unload below, since it reads the controls.
            db::SqlCondition where = f_BuildWhere(dialog);
            ui::host().doEvents();
            if (unloadAfterwards) {
                dialog.unload();
            }
            return where;
        } catch (const CriteriaError& error) {
            ui::msgBox(error.description(), ui::Buttons::OK, ui::Icon::Exclamation);
        }
    }
}

db::SqlCondition f_BuildWhere(const ui::Form& dialog) {
    db::SqlCondition where;
    for (const ui::Control* control : dialog.controls()) {
        const auto field = basTags::f_GetTag(*control, "qbfField");
        if (!field) {
            continue;
        }
        const basic::Variant value = controlValue(*control);
        if (value.toTextOrEmpty().empty()) {
            continue;
        }
        // Read after the test for an empty value, so missing tags on a control left blank raise no
        // error.
        const int fieldType = tagNumber(*control, "qbfType");
        const int oper = tagNumber(*control, "qbfOper");
        // Text and parameters are added in the same order, so each placeholder meets its own
        // value. Criteria a = ? and b > ? end up as ((a = ?) AND (b > ?)), and the outer pair lets
        // a caller join more conditions.
        const db::SqlCondition criterion = f_BuildCriteria(*field, value, fieldType, oper);
        if (criterion.sql.empty()) {
            continue;
        }
        where.sql += (where.sql.empty() ? "(" : " AND (") + criterion.sql + ")";
        where.params.append(criterion.params);
    }
    if (!where.sql.empty()) {
        where.sql = "(" + where.sql + ")";
    }
    return where;
}

db::SqlCondition f_BuildCriteria(std::string_view fieldName, const basic::Variant& value,
                                 int fieldType, int oper) {
    const std::string text = value.toTextOrEmpty();
    if (text.empty()) {
        return {};
    }
    const qbf::FieldKind kind = qbf::kindOf(fieldType);
    // A typed condition such as >5 overrides the tagged operator. Check boxes and option buttons
    // give numbers, so they do not come this way.
    if (value.kind() == basic::Variant::Kind::Text && f_IsCriteria(text)) {
        return qbf::typedCriteria(fieldName, text, kind);
    }
    const std::string field = db::quoteIdentifier(fieldName);
    switch (fieldType) {
        // Equality whatever the operator tag says.
        case 1:
            return {field + " = ?", db::Params{qbf::boundValue(fieldName, text, kind)}};
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            // With operator 9 this gives the quoted field followed by >= ?, and the value is
            // bound, not written into the text.
            return {field + std::string(comparisonOf(oper)) + "?",
                    db::Params{qbf::boundValue(fieldName, text, kind)}};
        case 8:
            return {qbf::fieldSql(fieldName, kind) + " = " + qbf::placeholderSql(kind),
                    db::Params{qbf::boundValue(fieldName, text, kind)}};
        case 9:
        case 10:
            return db::likeCondition(fieldName, text, textMatchOf(oper));
        case 11:
            // Finds the text anywhere in the field without regard to case; instr gives 0 when it
            // is absent. A percent sign or underscore is matched as an ordinary character here.
            return {"instr(lower(" + field + "), lower(?)) > 0", db::Params{text}};
        default:
            // A field type not listed gives an empty condition, which f_BuildWhere leaves out.
            return {};
    }
}

bool f_IsCriteria(std::string_view value) {
    // Trimmed and in capitals, so case and outer spaces do not matter: "between 1 and 5" counts,
    // "between meals" does not. The space in "NOT " keeps a value like "notes" an ordinary one.
    const std::string text = basic::ucase(basic::trim(value));
    if (text.empty()) {
        return false;
    }
    const char first = text.front();
    return first == '<' || first == '>' || first == '=' ||
           (text.starts_with("IN (") && text.ends_with(")")) ||
           (text.starts_with("BETWEEN ") && text.find(" AND ") != std::string::npos) ||
           text.starts_with("NOT ") || text.starts_with("LIKE ");
}

}  // namespace tavora::shell::basBuildSQL
