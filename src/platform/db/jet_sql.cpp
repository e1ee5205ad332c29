/*
 * Rewrites a statement token by token. translateJetSql fills one output string per token, changes
 * or empties some of them, and finally joins them with the source text that lay between the
 * tokens. The helpers before it recognise dates and column references among the tokens and convert
 * between a quoted literal and its value. The tokens themselves stay unchanged, so each test sees
 * the source and not an earlier rewrite.
 */
#include "platform/db/jet_sql.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/basic/date.h"
#include "platform/basic/error.h"
#include "platform/db/like_builder.h"
#include "platform/db/result_codes.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

using detail::SqlToken;

// Drops the first and last character and, after each quote it keeps, skips the next character, so
// 'it''s' gives it's. This relies on inner quotes being doubled.
std::string literalValue(const std::string& literal) {
    std::string value;
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
        value += literal[i];
        if (literal[i] == '\'')
            ++i;
    }
    return value;
}

std::string sqlLiteral(std::string_view value) {
    std::string result = "'";
    for (char c : value) {
        if (c == '\'')
            result += '\'';
        result += c;
    }
    return result + "'";
}

// First token of a plain column reference (name or name.name) ending at `last`.
std::optional<std::size_t> columnReferenceStart(const std::vector<SqlToken>& tokens,
                                                std::size_t last) {
    if (!tokens[last].isName())
        return std::nullopt;
    // For t.Name with `last` at Name, the result is the index of t. The size test keeps the look
    // back inside the vector.
    if (last >= 2 && tokens[last - 1].text == "." && tokens[last - 2].isName())
        return last - 2;
    return last;
}

// "#m/d/yyyy#" at tokens[i]: the date as an SQL literal in stored form, and
// the index of the closing "#".
std::optional<std::pair<std::string, std::size_t>> dateLiteralAt(
    const std::vector<SqlToken>& tokens, std::size_t i) {
    if (i + 6 >= tokens.size() || tokens[i].text != "#" || tokens[i + 6].text != "#" ||
        tokens[i + 2].text != "/" || tokens[i + 4].text != "/")
        return std::nullopt;
    // The limit of four characters keeps stoi far from overflow; a longer number means this is not
    // taken as a date.
    for (std::size_t k : {i + 1, i + 3, i + 5})
        if (tokens[k].kind != SqlToken::Kind::Number || tokens[k].text.size() > 4)
            return std::nullopt;
    const int month = std::stoi(tokens[i + 1].text);
    const int day = std::stoi(tokens[i + 3].text);
    const int year = std::stoi(tokens[i + 5].text);
    // Text shaped like a date but not in the calendar, such as #2/30/2002#, is an error and is not
    // passed on.
    if (!basic::Date::isValidYmd(year, month, day))
        throw basic::Error(err::SyntaxError, "Invalid date literal");
    return std::pair{sqlLiteral(basic::Date::fromYmd(year, month, day).iso()), i + 6};
}

}  // namespace

std::string translateJetSql(std::string_view sql) {
    const auto tokens = detail::tokenizeSql(sql);
    std::vector<std::string> out;
    std::vector<bool> joinLeft(tokens.size(), false);  // drop the blanks before the token
    for (const auto& token : tokens)
        out.emplace_back(sql.substr(token.begin, token.end - token.begin));

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& token = tokens[i];
        if (token.kind == SqlToken::Kind::QuotedName && sql[token.begin] == '[')
            out[i] = quoteIdentifier(token.text);
        if (const auto date = dateLiteralAt(tokens, i)) {
            out[i] = date->first;
            // The whole date now stands in its first token, so the other six are emptied along
            // with the blanks before them. Moving i to the closing "#" keeps that one from being
            // tried as the start of another date.
            for (std::size_t k = i + 1; k <= date->second; ++k) {
                out[k].clear();
                joinLeft[k] = true;
            }
            i = date->second;
            continue;
        }
        if (token.isWord("DELETE") && i + 2 < tokens.size() && tokens[i + 1].text == "*" &&
            tokens[i + 2].isWord("FROM")) {
            out[i + 1].clear();
            joinLeft[i + 1] = true;
        }
        if (!token.isWord("LIKE") || i + 1 >= tokens.size() ||
            tokens[i + 1].kind != SqlToken::Kind::Literal)
            continue;
        const std::string pattern = literalValue(tokens[i + 1].text);
        // Without any of these characters the pattern means the same to both dialects and stays as
        // written. "%", "_" and "\" are in the list because the old patterns take them literally.
        if (pattern.find_first_of("*?#[%_\\") == std::string::npos)
            continue;
        if (auto like = jetPatternToLike(pattern)) {
            out[i + 1] = sqlLiteral(*like) + " ESCAPE '\\'";
            continue;
        }
        const bool negated = i >= 1 && tokens[i - 1].isWord("NOT");
        // Near the start of the statement this subtraction can wrap around; the test of i below
        // keeps the wrapped value from being used.
        const std::size_t operandEnd = negated ? i - 2 : i - 1;
        const auto operandStart =
            i >= (negated ? 2u : 1u) ? columnReferenceStart(tokens, operandEnd) : std::nullopt;
        if (!operandStart)
            throw basic::Error(err::SyntaxError, "Pattern " + tokens[i + 1].text +
                                                     " needs a plain column name before LIKE in '" +
                                                     std::string(sql) + "'");
        // Inserting keeps a name already rewritten from brackets: [My Col] NOT LIKE 'A#' becomes
        // NOT jet_like("My Col", 'A#'). NOT moves to the front because it must negate the whole
        // call.
        out[*operandStart].insert(0, negated ? "NOT jet_like(" : "jet_like(");
        if (negated) {
            out[i - 1].clear();
            joinLeft[i - 1] = true;
        }
        out[i].assign(1, ',');
        joinLeft[i] = true;
        out[i + 1] += ")";
    }

    std::string result;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!joinLeft[i])
            result += sql.substr(copied, tokens[i].begin - copied);
        result += out[i];
        copied = tokens[i].end;
    }
    // The text after the last token, or the whole statement when there are no tokens.
    result += sql.substr(copied);
    return result;
}

}  // namespace tavora::db
