#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"

// The files a sweep of single faults damages: a small user database of the
// program's schema with rows in every table, rows deleted since left on free
// pages; the same file before its last changes; another person's file of
// the same schema.  With them, what each page of the user's file is and on
// which pages each of its rows lies.
namespace tavora::db::sweep {

enum class PageKind {
    TableLeaf,
    TableInterior,
    IndexLeaf,
    IndexInterior,
    FreeListTrunk,
    FreeLeafWithRows,
    Overflow,
    Other,  // a free leaf with no rows left, or a page no tree uses
};
// The kinds of page copied over every other page.
inline constexpr PageKind kCopiedKinds[] = {
    PageKind::TableLeaf,     PageKind::TableInterior,    PageKind::IndexLeaf,
    PageKind::IndexInterior, PageKind::FreeListTrunk,    PageKind::FreeLeafWithRows,
    PageKind::Overflow,
};
// "a table leaf", "an overflow page" ...
const char* kindName(PageKind kind);

// A row as "rowid|value|value...": each value that is not NULL as SQL quotes
// it, but that of the column the rowid is (which a record stores as NULL).
using Rows = std::map<std::string, std::set<std::string>>;  // by table
Rows rowsOf(Database& db);
std::int64_t rowidOf(const std::string& row);
// The number `width` bytes at `at` hold, high byte first, as the file
// format stores its numbers.
std::uint64_t bigEndianAt(const std::string& bytes, std::size_t at, std::size_t width);
// The rows a repair set aside in `file` (none when it is empty), in the same
// form: they name no table.
std::set<std::string> rowsSetAsideIn(const std::filesystem::path& file);

// Where a row of a table lies: its leaf, the pages above it, its overflow
// pages.
struct RowPlace {
    std::uint32_t leaf = 0;
    std::vector<std::uint32_t> above;
    std::vector<std::uint32_t> overflow;
};

// The user file's pages as its trees and its list of free pages use them.
struct Layout {
    std::uint32_t pageSize = 0;
    std::uint32_t pages = 0;
    std::vector<PageKind> kinds;                 // by page number
    std::map<PageKind, std::uint32_t> lowest;    // of each kind, page 1 aside
    std::map<std::string, std::vector<std::uint32_t>> treePages;  // every page of each tree
    std::map<std::string, std::vector<std::string>> indexesOf;    // by table
    // The pages of the list of tables that hold a table's or index's entry
    // (its leaf, the pages above it, its overflow pages).
    std::map<std::string, std::vector<std::uint32_t>> entryPages;
    std::map<std::string, std::map<std::int64_t, RowPlace>> places;  // by table, rowid
};

struct SweepFiles {
    std::filesystem::path intact;
    std::string intactBytes;
    std::string olderBytes;  // before the last changes, page for page
    std::string otherBytes;  // another person's file
    Layout layout;
    Rows rows;
    // Versions of rows no table now holds: each with its table and what it
    // is ("deleted", "an older version", "another person's").
    std::map<std::string, std::pair<std::string, std::string>> denied;
    // Tables no index names the values of: none names their rows, or those
    // that do hold only the rowid.
    std::set<std::string> indexless;
};

// Made once for the process, in its temporary folder.
const SweepFiles& sweepFiles();

}  // namespace tavora::db::sweep
