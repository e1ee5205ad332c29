/*
 * Turns what a user types for a field into a SQL condition. typedCriteria takes an optional NOT,
 * lets predicate read one comparison through the Reader, and then insists that nothing is left
 * over. Outside LIKE, each operand passes through operandValue and boundValue, which convert it by
 * the field's kind or raise CriteriaError, and it reaches the condition as a bound parameter, not
 * as SQL text. fieldSql and placeholderSql must agree for each kind: a date is compared correctly
 * only when both sides go through julianday.
 */
#include "shell/qbf_criteria.h"

#include <array>
#include <cctype>

#include "platform/basic/date_text.h"
#include "platform/basic/numeric.h"
#include "platform/basic/text.h"
#include "shell/bas_build_sql.h"

namespace tavora::shell::qbf {

namespace {

using basBuildSQL::CriteriaError;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isWordCharacter(char c) {
    // The cast is needed because isalnum is undefined for the negative values a signed char can
    // hold.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// One operand as the user wrote it: its text (quotes taken off) and form.
struct Operand {
    enum class Form { Bare, Quoted, Date };
    std::string text;
    Form form = Form::Bare;
};

// Where a bare (unquoted) operand ends besides the end of the text.
enum class Stop { End, AtAnd, AtListSeparator };

// Reads a typed comparison from left to right.  Every failure names the
// field and the whole comparison.
class Reader {
  public:
    Reader(std::string_view fieldName, std::string_view text) : field_(fieldName), text_(text) {}

    // Being noreturn lets callers such as quoted end in a call to it without returning a value.
    [[noreturn]] void fail(std::string_view reason) const {
        throw CriteriaError(field_, text_, reason);
    }

    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }

    // Takes the word (in any letter case) when it comes next as a whole word.
    bool word(std::string_view wanted) {
        // A miss consumes the blanks at most, so predicate can try one keyword after another from
        // the same place.
        skipBlanks();
        if (!wordAt(pos_, wanted)) {
            return false;
        }
        pos_ += wanted.size();
        return true;
    }

    // Takes the characters when they come next.
    bool symbol(std::string_view wanted) {
        // The position stays within the text's length, so at the end substr gives an empty view,
        // which fails the comparison, instead of throwing.
        skipBlanks();
        if (text_.substr(pos_, wanted.size()) != wanted) {
            return false;
        }
        pos_ += wanted.size();
        return true;
    }

    // The first character decides the form. A quoted or date operand ends at its own closing mark
    // whatever the stop, so it may contain commas, brackets or the word AND; a bare one runs up to
    // the stop and is trimmed.
    Operand operand(Stop stop) {
        skipBlanks();
        if (pos_ >= text_.size()) {
            fail("a value is missing");
        }
        const char first = text_[pos_];
        if (first == '"' || first == '\'') {
            return {quoted(first), Operand::Form::Quoted};
        }
        if (first == '#') {
            const std::size_t close = text_.find('#', pos_ + 1);
            if (close == std::string_view::npos) {
                fail("a date is not closed with #");
            }
            // For #3/5/2002# at position 0 the closing mark is at 9, so the 8 characters from
            // position 1 are taken and reading goes on at 10.
            Operand date{std::string(text_.substr(pos_ + 1, close - pos_ - 1)),
                         Operand::Form::Date};
            pos_ = close + 1;
            return date;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !endsBareOperand(stop)) {
            ++pos_;
        }
        std::string bare = basic::trim(text_.substr(start, pos_ - start));
        if (bare.empty()) {
            fail("a value is missing");
        }
        return {std::move(bare), Operand::Form::Bare};
    }

  private:
    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) {
            ++pos_;
        }
    }

    // Checks only that the word ends here: IN matches in "IN(1)" but not in "INDIGO". Whether a
    // word also begins here is left to the caller.
    bool wordAt(std::size_t at, std::string_view wanted) const {
        const std::size_t after = at + wanted.size();
        // The length test must come first, as it guards the read of the character behind the word.
        return after <= text_.size() &&
               basic::equalsNoCase(text_.substr(at, wanted.size()), wanted) &&
               (after == text_.size() || !isWordCharacter(text_[after]));
    }

    bool endsBareOperand(Stop stop) const {
        switch (stop) {
            case Stop::End:
                return false;
            case Stop::AtListSeparator:
                return text_[pos_] == ',' || text_[pos_] == ')';
            case Stop::AtAnd:
                // The blank in front is required so that a value such as "brand" is not cut at its
                // last three letters.
                return pos_ > 0 && isBlank(text_[pos_ - 1]) && wordAt(pos_, "AND");
        }
        return false;
    }

    // The text between two quote characters; a doubled one stands for itself.
    std::string quoted(char quote) {
        // Reads "a""b" as a"b, and on success leaves the position just behind the closing quote.
        std::string text;
        for (std::size_t at = pos_ + 1; at < text_.size(); ++at) {
            if (text_[at] != quote) {
                text.push_back(text_[at]);
            } else if (at + 1 < text_.size() && text_[at + 1] == quote) {
                text.push_back(quote);
                // Steps over the second quote of the pair, which would otherwise be taken for the
                // closing one.
                ++at;
            } else {
                pos_ = at + 1;
                return text;
            }
        }
        fail("a quote is not closed");
    }

    // Both are views of the caller's strings, which must outlive the Reader.
    std::string_view field_;
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The number a whole text converts to; a number beyond the range of a double
// is the field's refusal, not an overflow.
std::optional<double> numberIn(std::string_view fieldName, std::string_view text) {
    try {
        return basic::toNumber(text);
    } catch (const basic::Error& error) {
        // Only an overflow becomes a refusal of the typed value; any other error passes through
        // unchanged.
        if (error.number() != basic::err::Overflow) {
            throw;
        }
        throw CriteriaError(fieldName, text, "it is too large");
    }
}

// A number is tried before the words, and any number but zero counts as yes: 5 binds as -1, just
// like "Yes" or "on".
basic::Variant yesNoValue(std::string_view fieldName, std::string_view text) {
    if (const auto number = numberIn(fieldName, text)) {
        return *number != 0 ? -1 : 0;
    }
    const std::string word = basic::trim(text);
    for (const char* yes : {"true", "yes", "on"}) {
        if (basic::equalsNoCase(word, yes)) {
            return -1;
        }
    }
    for (const char* no : {"false", "no", "off"}) {
        if (basic::equalsNoCase(word, no)) {
            return 0;
        }
    }
    throw CriteriaError(fieldName, text, "it is neither yes nor no");
}

// The form matters only for a field of kind Other: there a quoted "12" stays text while a bare 12
// binds as a number, and #...# must be a date. For the other kinds the field decides, so quotes
// around a number make no difference.
basic::Variant operandValue(std::string_view fieldName, const Operand& operand, FieldKind kind) {
    if (kind == FieldKind::Other && operand.form == Operand::Form::Quoted) {
        return operand.text;
    }
    if (kind == FieldKind::Other && operand.form == Operand::Form::Date) {
        return boundValue(fieldName, operand.text, FieldKind::Date);
    }
    return boundValue(fieldName, operand.text, kind);
}

// The comparison after an optional NOT.
db::SqlCondition predicate(Reader& reader, std::string_view fieldName, FieldKind kind,
                           bool negated) {
    const std::string field = fieldSql(fieldName, kind);
    const std::string slot = placeholderSql(kind);
    if (reader.word("IN")) {
        if (!reader.symbol("(")) {
            reader.fail("the list of values must be in brackets");
        }
        db::SqlCondition condition{field + " IN (", {}};
        do {
            condition.params.add(
                operandValue(fieldName, reader.operand(Stop::AtListSeparator), kind));
            // The value was added just before, so a count of one marks the first and takes no
            // comma: IN (1, 2) on a number field F ends as "F" IN (?, ?), with one placeholder for
            // each parameter.
            condition.sql += (condition.params.positional().size() > 1 ? ", " : "") + slot;
        } while (reader.symbol(","));
        if (!reader.symbol(")")) {
            reader.fail("the list of values has no closing bracket");
        }
        condition.sql += ")";
        return condition;
    }
    if (reader.word("BETWEEN")) {
        // The low value must be read before the word AND is looked for, since it is the operand
        // that stops there: "BETWEEN 1 AND 5" binds 1 and then 5, in the order of the
        // placeholders.
        const basic::Variant low = operandValue(fieldName, reader.operand(Stop::AtAnd), kind);
        if (!reader.word("AND")) {
            reader.fail("BETWEEN needs two values joined by AND");
        }
        const basic::Variant high = operandValue(fieldName, reader.operand(Stop::End), kind);
        return {field + " BETWEEN " + slot + " AND " + slot, db::Params{low, high}};
    }
    if (reader.word("LIKE")) {
        // A pattern is passed on with the plain field name and the operand's text, so neither the
        // field's kind nor the operand's form has a say here.
        return db::jetPatternCondition(fieldName, reader.operand(Stop::End).text);
    }
    // The two-character signs stand first because the first match wins: with "<" ahead of "<=",
    // the text "<=5" would leave "=5" as its value.
    static constexpr std::array<std::string_view, 6> comparisons = {"<=", ">=", "<>",
                                                                    "<",  ">",  "="};
    for (std::string_view comparison : comparisons) {
        if (reader.symbol(comparison)) {
            return {field + " " + std::string(comparison) + " " + slot,
                    db::Params{operandValue(fieldName, reader.operand(Stop::End), kind)}};
        }
    }
    // A value without a comparison sign is accepted only after NOT, where "NOT 5" means not equal
    // to 5.
    if (!negated) {
        reader.fail("it is not a comparison");
    }
    return {field + " = " + slot,
            db::Params{operandValue(fieldName, reader.operand(Stop::End), kind)}};
}

}  // namespace

FieldKind kindOf(int fieldType) {
    if (fieldType == 1) {
        return FieldKind::YesNo;
    }
    if (fieldType >= 2 && fieldType <= 7) {
        return FieldKind::Number;
    }
    if (fieldType == 8) {
        return FieldKind::Date;
    }
    if (fieldType >= 9 && fieldType <= 11) {
        return FieldKind::Text;
    }
    return FieldKind::Other;
}

std::string fieldSql(std::string_view fieldName, FieldKind kind) {
    const std::string field = db::quoteIdentifier(fieldName);
    switch (kind) {
        case FieldKind::Text:
            return field + " COLLATE NOCASE";
        case FieldKind::Date:
            return "julianday(" + field + ")";
        default:
            return field;
    }
}

std::string placeholderSql(FieldKind kind) {
    return kind == FieldKind::Date ? "julianday(?)" : "?";
}

basic::Variant boundValue(std::string_view fieldName, std::string_view text, FieldKind kind) {
    switch (kind) {
        case FieldKind::YesNo:
            return yesNoValue(fieldName, text);
        case FieldKind::Number:
            if (const auto number = numberIn(fieldName, text)) {
                return *number;
            }
            throw CriteriaError(fieldName, text, "it is not a number");
        case FieldKind::Date:
            // Dates are trimmed before parsing, while the text kind below keeps its blanks, as
            // they may be part of the value.
            if (const auto date = basic::parseDateText(basic::trim(text))) {
                return *date;
            }
            throw CriteriaError(fieldName, text, "it is not a date (such as 3/5/2002)");
        case FieldKind::Text:
            return std::string(text);
        case FieldKind::Other:
            break;
    }
    // Falling back to text is for values that are no number at all; one too large for a double
    // still raises CriteriaError from numberIn.
    if (const auto number = numberIn(fieldName, text)) {
        return *number;
    }
    return std::string(text);
}

db::SqlCondition typedCriteria(std::string_view fieldName, std::string_view expression,
                               FieldKind kind) {
    Reader reader(fieldName, expression);
    const bool negated = reader.word("NOT");
    db::SqlCondition condition = predicate(reader, fieldName, kind, negated);
    // A bare last operand swallows the rest of the text, so what is caught here follows a closing
    // quote, a # or the bracket of a list, as in = "a" b.
    if (!reader.atEnd()) {
        reader.fail("there is more after the value than one comparison");
    }
    if (negated) {
        // The brackets put the whole condition under the NOT. By SQL's rules a Null field
        // satisfies neither "F" = ? nor its negation.
        condition.sql = "NOT (" + condition.sql + ")";
    }
    return condition;
}

}  // namespace tavora::shell::qbf
