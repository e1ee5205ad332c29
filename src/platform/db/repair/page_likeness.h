#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/repair/btree_walk.h"

// Which pages of a file are alike: pages whose cells are the same, a page
// written over with a copy of another, and the other.
namespace tavora::db::file_format {

// Whether two cells are the same: their rowid, child, payload size, the
// bytes on their page and the overflow pages they name.  No overflow page
// is read: a cell's bytes on its page and the pages it names are the cell.
bool sameCell(const Cell& a, const Cell& b);

// Whether two cells hold the same row: as sameCell, whatever child each
// names (a row of a table without rowids on an interior page and on a leaf).
bool sameRow(const Cell& a, const Cell& b);

// A digest of what `sameCell` compares: cells that are the same have the
// same digest.
std::uint64_t cellDigest(const Cell& cell);

// Groups of pages that hold cells (all but tables' interior pages) and
// whose sets of cells are the same, at the same places: a page written over
// with a copy of another, and the other.  Pages are compared by the set of
// their cells; the bytes no cell uses are left out.
std::vector<std::vector<std::uint32_t>> pagesOfTheSameCells(PageCache& pages);

}  // namespace tavora::db::file_format
