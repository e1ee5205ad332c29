#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tavora::testsupport {

// Damage done to a closed database file the way a failing disk does it.
enum class FileDamage {
    IndexPage,     // random bytes over a leaf page of an index
    TablePage,     // random bytes over a leaf page of a table
    SequencePage,  // random bytes over the page of sqlite_sequence
    Truncated,     // the file cut off before its last pages
    FreeList,      // the list of free pages pointing past the end of the file
    FirstPage,     // random bytes over the first page (header and list of tables)
};

// Damages the file at `path`; `object` names the table or index whose page
// is overwritten (IndexPage, TablePage), the table a free list is made in
// (FreeList).  The bytes are the same on every run.
void damageFile(const std::filesystem::path& path, FileDamage damage,
                const std::string& object = {});

const char* nameOf(FileDamage damage);

}  // namespace tavora::testsupport
