#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/params.h"

namespace tavora::db {

// A piece of WHERE clause with its bound values: "(FoodName LIKE ? ESCAPE '\')".
struct SqlCondition {
    std::string sql;
    Params params;
};

enum class LikeMatch { Equals, BeginsWith, EndsWith, Contains };

// Escapes "%", "_" and "\" so that text matches only itself in a LIKE
// pattern with ESCAPE '\'.
std::string escapeLike(std::string_view text);

// Case-insensitive match of a column against user text taken literally (no
// character of it acts as a wildcard).  The text is bound, never inlined.
SqlCondition likeCondition(std::string_view column, std::string_view text, LikeMatch match);

// Every blank-separated word of `words` contained in the column (the food
// finder's search).  No words: a condition that is always true.
SqlCondition likeAllWords(std::string_view column, std::string_view words);

// A pattern written the old way: "*" any run, "?" one character, "#" one
// digit, "[abc]", "[a-z]", "[!abc]" one character of (not of) a set; letter
// case ignored.  Matched by the SQL function jet_like(value, pattern), which
// every connection of this layer has; the pattern is bound.
SqlCondition jetPatternCondition(std::string_view column, std::string_view pattern);
bool jetLikeMatches(std::string_view value, std::string_view pattern);

// The same pattern as an SQLite LIKE pattern (ESCAPE '\'); empty optional
// when it uses "#" or "[...]", which LIKE cannot express.
std::optional<std::string> jetPatternToLike(std::string_view pattern);

// `name` as a quoted SQL identifier ("Serving Size" -> "\"Serving Size\"").
std::string quoteIdentifier(std::string_view name);

}  // namespace tavora::db
