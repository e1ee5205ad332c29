/*
 * Damages SQLite files in repeatable ways, so that tests can check how damage is found and
 * handled. SQLite itself is asked for the page size and for a fitting page; the bytes are then
 * changed through a plain file stream, behind its back. The result tells the caller which pages
 * were hit or cut off. The file must not be open elsewhere meanwhile.
 */
#include "support/file_damage.h"

#include <fstream>
#include <random>
#include <vector>

#include "platform/db/database.h"

namespace tavora::testsupport {

namespace {

std::int64_t pageSizeOf(const std::filesystem::path& path) {
    return db::Database::open(path, {.readOnly = true}).scalar("PRAGMA page_size").toInteger();
}

// A page of `object` of the type ('leaf', 'internal') from the middle of
// its pages of that type.
std::int64_t pageOf(const std::filesystem::path& path, const std::string& object,
                    const char* type) {
    // The dbstat table exists only where SQLite was built with it. Counting from zero, the page at
    // pages / 2 is taken: with 5 pages that is the third. The object needs at least one page of
    // the type; a table that fits on one page has no internal one.
    auto database = db::Database::open(path, {.readOnly = true});
    const auto pages =
        database
            .scalar("SELECT count(*) FROM dbstat WHERE name = ? AND pagetype = ?", {object, type})
            .toInteger();
    return database
        .scalar(
            "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY pageno "
            "LIMIT 1 OFFSET ?",
            {object, type, pages / 2})
        .toInteger();
}

DamagedPages overwritePage(const std::filesystem::path& path, std::int64_t page) {
    // Read before anything is written, because damage to page 1 destroys the header that holds the
    // page size.
    const std::int64_t pageSize = pageSizeOf(path);
    // Seeding with the page number gives the same page the same bytes on every run, and different
    // pages different ones.
    std::mt19937 random(static_cast<std::mt19937::result_type>(page));
    std::vector<char> bytes(static_cast<std::size_t>(pageSize));
    for (auto& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so page 3 of a file with 4096-byte pages starts at byte 8192.
    file.seekp((page - 1) * pageSize);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return {{page}};
}

// The file cut after three quarters of its pages, as a file system loses
// the last blocks of a file.
DamagedPages truncate(const std::filesystem::path& path) {
    const auto pageSize = static_cast<std::uintmax_t>(pageSizeOf(path));
    // Multiplied before it is divided, and rounded down: of 10 pages 7 are kept, and page 8 is
    // reported as the first missing one. Cutting at a whole page leaves no partial page behind.
    const auto pagesKept = std::filesystem::file_size(path) / pageSize * 3 / 4;
    std::filesystem::resize_file(path, pagesKept * pageSize);
    return {{}, static_cast<std::int64_t>(pagesKept) + 1};
}

// Free pages are made by dropping a filled table; the header names the
// first trunk page of their list, whose first leaf entry is made to point
// far beyond the end of the file.
DamagedPages damageFreeList(const std::filesystem::path& path, const std::string& table) {
    {
        // A hundred rows of 900 characters fill many pages, so the dropped table leaves a trunk
        // page with leaf entries to spoil. The name must be new to the database. The block ends
        // the connection before the raw write.
        auto database = db::Database::open(path);
        database.execute("CREATE TABLE \"" + table + "\" (Filler TEXT)");
        for (int i = 0; i < 100; ++i)
            database.execute("INSERT INTO \"" + table + "\" (Filler) VALUES (?)",
                             {std::string(900, 'x')});
        database.execute("DROP TABLE \"" + table + "\"");
    }
    const std::int64_t pageSize = pageSizeOf(path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char trunkBytes[4] = {};
    file.seekg(32);
    file.read(reinterpret_cast<char*>(trunkBytes), 4);
    // The header keeps the number at byte 32 as four bytes, highest first: 0, 0, 1, 2 means page
    // 258.
    const std::int64_t trunk = (std::int64_t{trunkBytes[0]} << 24) | (trunkBytes[1] << 16) |
                               (trunkBytes[2] << 8) | trunkBytes[3];
    // A trunk page starts with the number of the next trunk, then the count of its leaves, then
    // the leaves. Writing from byte 4 spares the link to the next trunk and sets a count of 5 and
    // a first leaf of 0x0f423f, page 999999.
    const unsigned char badLeaf[8] = {0, 0, 0, 5, 0, 0x0f, 0x42, 0x3f};
    file.seekp((trunk - 1) * pageSize + 4);
    file.write(reinterpret_cast<const char*>(badLeaf), sizeof badLeaf);
    return {{trunk}};
}

}  // namespace

DamagedPages damageFile(const std::filesystem::path& path, FileDamage damage,
                        const std::string& object) {
    switch (damage) {
        case FileDamage::IndexPage:
        // Tables and indexes share this branch because dbstat calls the lowest pages of both
        // "leaf"; the object's name makes the difference.
        case FileDamage::TablePage:
            return overwritePage(path, pageOf(path, object, "leaf"));
        case FileDamage::InteriorPage:
            return overwritePage(path, pageOf(path, object, "internal"));
        case FileDamage::SequencePage:
            // SQLite makes this table only once a table with AUTOINCREMENT exists, so the database
            // needs one. The object given is ignored.
            return overwritePage(path, pageOf(path, "sqlite_sequence", "leaf"));
        case FileDamage::Truncated:
            return truncate(path);
        case FileDamage::FreeList:
            return damageFreeList(path, object.empty() ? "Scratch" : object);
        case FileDamage::FirstPage:
            return overwritePage(path, 1);
    }
    // Reached only by a value outside the enumeration. Without a default branch, compilers can
    // warn when a new kind of damage is not handled.
    return {};
}

const char* nameOf(FileDamage damage) {
    switch (damage) {
        case FileDamage::IndexPage:
            return "IndexPage";
        case FileDamage::TablePage:
            return "TablePage";
        case FileDamage::InteriorPage:
            return "InteriorPage";
        case FileDamage::SequencePage:
            return "SequencePage";
        case FileDamage::Truncated:
            return "Truncated";
        case FileDamage::FreeList:
            return "FreeList";
        case FileDamage::FirstPage:
            return "FirstPage";
    }
    return "";
}

}  // namespace tavora::testsupport
