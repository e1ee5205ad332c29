#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;

namespace tavora::db {

// An error SQLite gave for one object of a person's: its extended result
// code and its message.
struct ObjectError {
    int code = 0;
    std::string message;
};

// Whether an error ends only the object it came from: SQLITE_ERROR,
// SQLITE_CONSTRAINT, SQLITE_CORRUPT (a module's SQLITE_CORRUPT_VTAB
// included) or SQLITE_MISMATCH.  Any other (a full disk, a failing write,
// out of memory) ends the repair.
bool endsOnlyTheObject(int resultCode);

// Runs `step`, which gives SQLite's result code, in a savepoint of its own
// on `db`, and has each module write back what it holds (at a savepoint
// nested in it): an error of either that ends only the object rolls the
// savepoint back and is returned; any other raises the mapped error,
// naming `target`.
std::optional<ObjectError> inObjectSavepoint(sqlite3* db, const std::filesystem::path& target,
                                             const std::function<int()>& step);

// Whether the object `name` of the list of tables loads: a statement
// reading it prepares (an entry written under writable_schema shows its
// error only at the next statement).  SQLite's result code.
int loads(sqlite3* db, const std::string& name);

}  // namespace tavora::db
