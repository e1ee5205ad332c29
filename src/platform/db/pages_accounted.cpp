#include "platform/db/pages_accounted.h"

#include <cstdint>

#include <sqlite3.h>

#include "platform/db/connection.h"

namespace tavora::db {

namespace {

// SQLite keeps the byte at 1 GiB for its locks: the page holding it holds
// nothing.
constexpr std::int64_t kLockByte = 0x40000000;

std::int64_t integerOf(Database& db, const char* sql) {
    return db.scalar(sql).toInteger();
}

// The pointer-map pages of an auto-vacuum file of `pages` pages: every
// (usable size / 5 + 1)th page from page 2, one moved past the lock
// byte's page where it would fall on it.
std::int64_t pointerMapPages(Database& db, std::int64_t pageSize, std::int64_t pages,
                             std::int64_t lockPage) {
    int reserved = -1;  // asked, not set
    if (sqlite3_file_control(db.connection()->handle(), "main", SQLITE_FCNTL_RESERVE_BYTES,
                             &reserved) != SQLITE_OK ||
        reserved < 0)
        return -1;
    const std::int64_t every = (pageSize - reserved) / 5 + 1;
    std::int64_t count = 0;
    for (std::int64_t page = 2;; page += every) {
        const std::int64_t map = page == lockPage ? page + 1 : page;
        if (map > pages)
            return count;
        ++count;
    }
}

}  // namespace

bool checkMayLeaveOutFreePages(Database& db) {
    return integerOf(db,
                     "SELECT count(*) FROM sqlite_master "
                     "WHERE type IN ('table', 'view') AND coalesce(rootpage, 0) = 0") > 0;
}

std::optional<std::string> pagesNotAccounted(Database& db) {
    const std::int64_t pages = integerOf(db, "PRAGMA page_count");
    const std::int64_t pageSize = integerOf(db, "PRAGMA page_size");
    const std::int64_t free = integerOf(db, "PRAGMA freelist_count");
    const std::int64_t trees = integerOf(db, "SELECT count(*) FROM dbstat");
    if (pageSize <= 0)
        return "the pages of the file could not be counted";
    const std::int64_t lockPage = kLockByte / pageSize + 1;
    std::int64_t others = pages >= lockPage ? 1 : 0;
    if (integerOf(db, "PRAGMA auto_vacuum") > 0) {
        const std::int64_t maps = pointerMapPages(db, pageSize, pages, lockPage);
        if (maps < 0)
            return "the pages of the file could not be counted";
        others += maps;
    }
    if (trees + free + others == pages)
        return std::nullopt;
    return "of " + std::to_string(pages) + " pages, " + std::to_string(trees) +
           " are the trees' and " + std::to_string(free) + " free";
}

}  // namespace tavora::db
