/*
 * Cuts SQL text into a flat list of tokens and walks that list to find where a SELECT's column
 * list ends and which tables it reads. Each token carries its parenthesis depth, and the walk acts
 * on clause keywords and commas at depth 0, so those inside subqueries and function calls are
 * passed over. The scan gives up with an empty result as soon as the statement's form rules out
 * tracing its rows to tables.
 */
#include "platform/db/sql_scanner.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tavora::db::detail {

namespace {

// Bytes from 0x80 up count as word characters, so a name in UTF-8 stays one token.
bool isWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

constexpr std::array endOfTableKeywords{"WHERE",  "GROUP", "ORDER",  "LIMIT",    "HAVING",
                                        "WINDOW", "UNION", "EXCEPT", "INTERSECT"};
constexpr std::array joinKeywords{"JOIN", "INNER", "LEFT",  "RIGHT",
                                  "FULL", "OUTER", "CROSS", "NATURAL"};
// Without these, "a JOIN b ON ..." would give b the alias ON.
constexpr std::array notAnAlias{"ON", "USING", "INDEXED", "NOT"};

template <std::size_t N>
bool isOneOf(const SqlToken& token, const std::array<const char*, N>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return token.isWord(word); });
}

// Reads "[schema.]table [[AS] alias]" at tokens[i]; false when it is not one.
bool readTableReference(const std::vector<SqlToken>& tokens, std::size_t& i,
                        std::vector<TableReference>& out) {
    // A subquery in FROM fails here, since its "(" is no name.
    if (i >= tokens.size() || !tokens[i].isName())
        return false;
    TableReference reference{"", tokens[i].text, tokens[i].text};
    ++i;
    // For "main.t x" the schema becomes main, the table t, and the qualifier first t, then x.
    if (i + 1 < tokens.size() && tokens[i].text == "." && tokens[i + 1].isName()) {
        reference.schema = reference.table;
        reference.table = tokens[i + 1].text;
        reference.qualifier = reference.table;
        i += 2;
    }
    if (i < tokens.size() && tokens[i].isWord("AS"))
        ++i;
    // The keyword tests match unquoted words only, so a quoted "left" is still taken as an alias.
    if (i < tokens.size() && tokens[i].isName() && !isOneOf(tokens[i], endOfTableKeywords) &&
        !isOneOf(tokens[i], joinKeywords) && !isOneOf(tokens[i], notAnAlias)) {
        reference.qualifier = tokens[i].text;
        ++i;
    }
    out.push_back(std::move(reference));
    return true;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool SqlToken::isWord(std::string_view word) const {
    return kind == Kind::Word && equalsIgnoringCase(text, word);
}

std::vector<SqlToken> tokenizeSql(std::string_view sql) {
    std::vector<SqlToken> tokens;
    int depth = 0;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
            continue;
        }
        const std::size_t begin = i;
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::string inner;
            ++i;
            while (i < sql.size()) {
                if (sql[i] == close) {
                    // A doubled quote stands for one and does not end the token; brackets have no
                    // such escape.
                    if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                        inner += close;
                        i += 2;
                        continue;
                    }
                    break;
                }
                inner += sql[i++];
            }
            // Steps past the closing quote; when the text ends without one, the end stays at its
            // size.
            i = std::min(i + 1, sql.size());
            if (c == '\'')
                tokens.push_back({SqlToken::Kind::Literal, begin, i,
                                  std::string(sql.substr(begin, i - begin)), depth});
            else
                tokens.push_back({SqlToken::Kind::QuotedName, begin, i, inner, depth});
            continue;
        }
        if (isWordChar(c)) {
            while (i < sql.size() && isWordChar(sql[i]))
                ++i;
            // The first character decides the kind, and a point is no word character: 1.5 gives
            // the tokens 1, "." and 5.
            const bool number = std::isdigit(static_cast<unsigned char>(c));
            tokens.push_back({number ? SqlToken::Kind::Number : SqlToken::Kind::Word, begin, i,
                              std::string(sql.substr(begin, i - begin)), depth});
            continue;
        }
        // Lowered before ")" is stored and raised after "(", so both carry the outer depth: in
        // "f(a)" only a has depth 1.
        if (c == ')')
            --depth;
        tokens.push_back({SqlToken::Kind::Punctuation, begin, i + 1, std::string(1, c), depth});
        if (c == '(')
            ++depth;
        ++i;
    }
    return tokens;
}

std::optional<SelectShape> scanSelect(std::string_view sql) {
    const auto tokens = tokenizeSql(sql);
    if (tokens.empty() || !tokens[0].isWord("SELECT"))
        return std::nullopt;
    if (tokens.size() > 1 && tokens[1].isWord("DISTINCT"))
        return std::nullopt;
    std::size_t i = 1;
    // A FROM at a greater depth belongs to a subquery in the column list.
    while (i < tokens.size() && !(tokens[i].depth == 0 && tokens[i].isWord("FROM")))
        ++i;
    if (i == tokens.size())
        return std::nullopt;
    SelectShape shape{tokens[i].begin, {}};
    ++i;
    if (!readTableReference(tokens, i, shape.tables))
        return std::nullopt;
    while (i < tokens.size()) {
        const SqlToken& token = tokens[i];
        if (token.depth == 0 &&
            (token.isWord("GROUP") || token.isWord("UNION") || token.isWord("EXCEPT") ||
             token.isWord("INTERSECT") || token.isWord("HAVING")))
            return std::nullopt;
        if (token.depth == 0 && isOneOf(token, endOfTableKeywords))
            break;
        // ON conditions and words such as LEFT are stepped over one by one until a comma or JOIN
        // announces the next table.
        if (token.depth == 0 && (token.text == "," || token.isWord("JOIN"))) {
            ++i;
            if (!readTableReference(tokens, i, shape.tables))
                return std::nullopt;
            continue;
        }
        ++i;
    }
    // The walk above stopped at a clause such as WHERE or ORDER, so commas there are not read as
    // table separators; a GROUP or UNION further on still rules the statement out.
    for (; i < tokens.size(); ++i) {
        if (tokens[i].depth == 0 && (tokens[i].isWord("GROUP") || tokens[i].isWord("UNION") ||
                                     tokens[i].isWord("EXCEPT") || tokens[i].isWord("INTERSECT")))
            return std::nullopt;
    }
    return shape;
}

}  // namespace tavora::db::detail
