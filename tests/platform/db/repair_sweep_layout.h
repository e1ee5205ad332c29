#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"

// What each page of a database file is, on which pages each of its rows
// lies, and its rows as text, for a sweep of faults to judge a repair by.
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
    PageKind::TableLeaf,     PageKind::TableInterior, PageKind::IndexLeaf,
    PageKind::IndexInterior, PageKind::FreeListTrunk, PageKind::FreeLeafWithRows,
    PageKind::Overflow,
};
// "a table leaf", "an overflow page" ...
const char* kindName(PageKind kind);

// A row as "rowid|value|value...": each value that is not NULL as SQL quotes
// it, but that of the column the rowid is (which a record stores as NULL).
// A table without rowids has its key's number (keyNumber) in the rowid's
// place, and its values in the record's order, the key's columns first.
// Virtual tables are left out: their shadow tables hold their rows.
using Rows = std::map<std::string, std::set<std::string>>;  // by table
Rows rowsOf(Database& db);
// The SQL of a row's text, of the columns of `of` ("" or "NEW."), of a table
// with rowids.
std::string rowText(Database& db, const std::string& table, const std::string& of);
// The tables without rowids of a database, each with the number of its key's
// columns.
std::map<std::string, std::size_t> tablesWithoutRowid(Database& db);
// A number for the key of a row of a table without rowids, from each key
// value's class and bytes (`typeof(v) || ':' || hex(v) || ';'` of each, as
// keyText makes it): the same for the row in every file, in the file's
// tree and as SQL reads it.
std::int64_t keyNumber(const std::string& keyText);
// The column the rowid is, of a table that has one; empty else.
std::string rowidColumnOf(Database& db, const std::string& table);
std::int64_t rowidOf(const std::string& row);
// A row of a table without rowids as it is set aside: its values with no
// rowid ("0|value|value...").
std::string setAsideForm(const std::string& row);
// The number `width` bytes at `at` hold, high byte first, as the file
// format stores its numbers.
std::uint64_t bigEndianAt(const std::string& bytes, std::size_t at, std::size_t width);
// A varint of the file format at `at`: its value and its length.
std::pair<std::uint64_t, std::size_t> varintAt(const std::string& bytes, std::size_t at);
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

// A divider key of a table's interior page: where its varint lies, its
// value, and the first key of the child right of it.
struct Divider {
    std::uint32_t page = 0;
    std::size_t cell = 0;  // of the page's cells, from 0
    std::size_t at = 0;    // of the key's varint, from the file's start
    std::size_t length = 0;
    std::int64_t key = 0;
    std::int64_t nextFirstKey = 0;
};

// The file's pages as its trees and its list of free pages use them.
struct Layout {
    std::uint32_t pageSize = 0;
    std::uint32_t pages = 0;
    std::vector<PageKind> kinds;                 // by page number
    std::map<PageKind, std::uint32_t> lowest;    // of each kind, page 1 aside
    std::map<std::string, std::uint32_t> roots;  // of each tree, the list of tables' too
    std::map<std::string, std::vector<std::uint32_t>> treePages;  // every page of each tree
    std::map<std::string, std::vector<std::uint32_t>> leaves;     // of each table, in key order
    std::map<std::uint32_t, std::string> treeOf;                  // by page a tree uses
    std::vector<Divider> dividers;                                // of every table's tree
    std::map<std::string, std::vector<std::string>> indexesOf;    // by table
    // The pages of the list of tables that hold a table's or index's entry
    // (its leaf, the pages above it, its overflow pages).
    std::map<std::string, std::vector<std::uint32_t>> entryPages;
    std::map<std::string, std::map<std::int64_t, RowPlace>> places;  // by table, rowid
    // Tables without rowids, with their key's columns: their places are by
    // keyNumber, on leaves and interior pages alike (every cell of their
    // tree is a row), and their leaves are their tree's index leaves.
    std::map<std::string, std::size_t> keyColumns;
};

// `text` is the file at `path`, which SQLite reads whole.
Layout layoutOf(const std::filesystem::path& path, const std::string& text);

}  // namespace tavora::db::sweep
