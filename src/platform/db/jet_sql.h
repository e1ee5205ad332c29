#pragma once

#include <string>
#include <string_view>

namespace tavora::db {

// Rewrites the few habits of statements written for the old engine into
// SQLite's dialect; the rest of the text is left as it is:
//   "DELETE * FROM t"          -> "DELETE FROM t"
//   "[Serving Size]"           -> "\"Serving Size\""
//   #3/5/2002#                 -> '2002-03-05'   (dates as stored)
//   x LIKE '*ab?c*'            -> x LIKE '%ab_c%' ESCAPE '\'
//   x LIKE 'A#[!b-d]*'         -> jet_like(x, 'A#[!b-d]*')   (x a plain column name)
// Literals inside quotes are never touched otherwise.  A pattern with "#" or
// "[" after anything but a plain column name raises error 3075.
// Statements carrying user values are built with bound parameters instead.
std::string translateJetSql(std::string_view sql);

}  // namespace tavora::db
