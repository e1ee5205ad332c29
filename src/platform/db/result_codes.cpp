/*
 * Turns SQLite's result codes into the program's error numbers and throws them as basic::Error.
 * raiseSqliteError takes the code and message from the connection where there is one, has
 * errorNumberFor choose the number, and words the description by it. Call it before anything else
 * uses the connection, as a later call can replace the error it holds.
 */
#include "platform/db/result_codes.h"

#include <sqlite3.h>

#include <string>

#include "platform/basic/error.h"

namespace tavora::db {

int errorNumberFor(int extendedResultCode, std::string_view message) {
    // The extended codes come first, since their low byte is plain SQLITE_CONSTRAINT, which below
    // gives CannotWrite.
    switch (extendedResultCode) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return err::DuplicateKey;
        case SQLITE_CONSTRAINT_NOTNULL:
            return err::RequiredValueMissing;
        default:
            break;
    }
    // The low byte is the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10,
    // SQLITE_IOERR.
    switch (extendedResultCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return err::DatabaseLocked;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return err::DatabaseDamaged;
        case SQLITE_READONLY:
            return err::NotUpdatable;
        case SQLITE_FULL:
            return err::NotEnoughSpace;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return err::CannotWrite;
        case SQLITE_CONSTRAINT:
            return err::CannotWrite;
        default:
            break;
    }
    if (message.starts_with("no such table") || message.starts_with("no such view"))
        return err::TableNotFound;
    // A header field out of the values SQLite knows: the file cannot be read.
    if (message.starts_with("unsupported file format"))
        return err::DatabaseDamaged;
    return err::SyntaxError;
}

void raiseSqliteError(int resultCode, sqlite3* db, std::string_view file) {
    // The connection's extended code is used only if its primary code matches the one passed in;
    // otherwise it belongs to another failure.
    int extended = db ? sqlite3_extended_errcode(db) : resultCode;
    if ((extended & 0xff) != (resultCode & 0xff))
        extended = resultCode;
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    const int number = errorNumberFor(extended, message);
    // Errors the screens show by number keep their usual text, with SQLite's
    // detail after it; statement errors show SQLite's message.
    std::string description = message;
    // A number whose text equals that of number 0 has none of its own, so SQLite's message stands
    // alone.
    const std::string standard = basic::standardDescription(number);
    if (number != err::SyntaxError && number != err::TableNotFound &&
        standard != basic::standardDescription(0))
        description = standard + " (" + message + ")";
    if (!file.empty())
        description += " in '" + std::string(file) + "'";
    throw basic::Error(number, description);
}

}  // namespace tavora::db
