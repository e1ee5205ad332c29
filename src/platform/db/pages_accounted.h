#pragma once

#include <optional>
#include <string>

#include "platform/db/database.h"

namespace tavora::db {

// SQLite's check takes the list of its objects as a list of roots; an
// object with no pages of its own (a view, a virtual table) stands in it
// as root 0, and where one comes first SQLite takes the check for one of
// some trees alone: it skips the list of free pages, and the pages no tree
// uses, and still answers "ok".  Whether the file on `db` holds such an
// object, so that its check may have been one of its trees alone.
bool checkMayLeaveOutFreePages(Database& db);

// What SQLite's check of the trees leaves out, told from what SQLite
// tells: every page of the file is a tree's (dbstat), on the list of free
// pages (its count, which SQLite's check of the list of tables and of the
// free list holds it to), a pointer-map page of an auto-vacuum file, or
// the page of the lock byte.  The finding when the counts differ: a page
// two of them hold, or one none does; none when they agree.  Error 3049
// when SQLite finds the pages damaged as it counts them.
std::optional<std::string> pagesNotAccounted(Database& db);

}  // namespace tavora::db
