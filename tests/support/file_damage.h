#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace tavora::testsupport {

// Damage done to a closed database file the way a failing disk does it.
enum class FileDamage {
    IndexPage,     // random bytes over a leaf page of an index
    TablePage,     // random bytes over a leaf page of a table
    InteriorPage,  // random bytes over an interior page of a table
    SequencePage,  // random bytes over the page of sqlite_sequence
    Truncated,     // the file cut off before its last pages
    FreeList,      // the list of free pages pointing past the end of the file
    FirstPage,     // random bytes over the first page (header and list of tables)
};

// The pages a damage made unreadable.
struct DamagedPages {
    std::set<std::int64_t> overwritten;
    std::int64_t firstMissing = 0;  // the file was cut before this page; 0 when it was not

    bool contains(std::int64_t page) const {
        return overwritten.contains(page) || (firstMissing > 0 && page >= firstMissing);
    }
};

// Damages the file at `path`; `object` names the table or index whose page
// is overwritten (IndexPage, TablePage, InteriorPage), the table a free list
// is made in (FreeList).  The bytes are the same on every run.
DamagedPages damageFile(const std::filesystem::path& path, FileDamage damage,
                        const std::string& object = {});

const char* nameOf(FileDamage damage);

}  // namespace tavora::testsupport
