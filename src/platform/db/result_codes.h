#pragma once

#include <string_view>

#include "platform/basic/error.h"

struct sqlite3;

namespace tavora::db {

// Numbers of the errors this layer raises (those shared with other layers
// come from basic::err).
namespace err {
inline constexpr int InvalidArgument = 3001;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int NoCurrentRecord = basic::err::NoCurrentRecord;
inline constexpr int DuplicateKey = basic::err::DuplicateKey;
inline constexpr int CannotOpenFile = basic::err::CannotOpenFile;
inline constexpr int NotEnoughSpace = basic::err::NotEnoughSpace;
inline constexpr int NotUpdatable = basic::err::FieldNotUpdatable;
inline constexpr int DatabaseLocked = basic::err::DatabaseLocked;
inline constexpr int DatabaseDamaged = basic::err::DatabaseDamaged;
inline constexpr int CannotWrite = basic::err::CannotWrite;
inline constexpr int SyntaxError = basic::err::SyntaxError;
inline constexpr int TableNotFound = basic::err::SyntaxErrorInQuery;
inline constexpr int TooFewParameters = 3061;
inline constexpr int NotAValidBookmark = 3159;
inline constexpr int FileAlreadyExists = 3204;
inline constexpr int ItemNotFound = basic::err::ItemNotFound;
inline constexpr int RequiredValueMissing = 3314;
inline constexpr int ObjectClosed = 3420;
inline constexpr int DataTypeConversion = 3421;
inline constexpr int NotAnIndex = 3800;
}  // namespace err

// The one place where SQLite's result codes become numbered errors.  Raises
// basic::Error with the number and SQLite's own message as description:
//   unique or primary-key violation  3022
//   NOT NULL violation               3314
//   busy / locked                    3045
//   not a database / corrupt         3049
//   read-only file or connection     3027
//   disk full                        3026
//   I/O error, cannot open           3051
//   "no such table"                  3078
//   any other error in a statement   3075
// `file` (the database the error concerns) is named in the description when
// given.
[[noreturn]] void raiseSqliteError(int resultCode, sqlite3* db, std::string_view file = {});

// The number raiseSqliteError would use for a result code and message.
int errorNumberFor(int extendedResultCode, std::string_view message);

}  // namespace tavora::db
