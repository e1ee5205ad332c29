#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/large_pages.h"
#include "platform/db/repair/page_placement.h"

// How the census of a repair (cell_census.h) finds what it knows of a cell:
// the cells it counts by a number each, and the cells it has accounted for
// by their bytes.  A file holds hundreds of thousands of cells: both are
// flat tables made once at their full size, not a node per cell.
namespace tavora::db::file_format {

// The cells of every page that reads as a table leaf, but the file's
// bookkeeping pages, and of every index page a table without rowids' tree
// takes (each of whose cells, interior cells too, is a row), numbered in
// page order and on each page in the order of its cells: what is known of
// each is kept by its number in a flat array.
class CountedCells {
  public:
    // Reads every page but the bookkeeping pages, in page order;
    // `rowsOfIndexKind`, by page: those of the trees of tables without
    // rowids.
    explicit CountedCells(PageCache& pages, const std::vector<bool>& rowsOfIndexKind = {});

    struct Leaf {
        std::uint32_t page = 0;
        const ReadPage* read = nullptr;
        std::size_t first = 0;  // the number of its first cell
    };
    const std::vector<Leaf>& leaves() const { return leaves_; }  // in page order
    std::size_t size() const { return size_; }

    // The number of the cell of `row`, when it is one of those counted.  A
    // row's cell is looked for on its own page first, then on every leaf: a
    // cell that lies on no leaf counted (made by a rule, or of a page of
    // another kind) has none.
    std::optional<std::size_t> numberOf(const PageRow& row);

  private:
    std::optional<std::size_t> on(const Leaf& leaf, const Cell* cell) const;

    std::vector<Leaf> leaves_;
    std::vector<std::uint32_t> leafOf_;  // by page number: its place in `leaves_` + 1, or 0
    // The places in `leaves_` by where their cells lie in memory, made when
    // a cell is first not on its row's page.
    std::vector<std::uint32_t> byAddress_;
    std::size_t size_ = 0;
};

// Cells to be found by the row they hold (what `sameRow` compares), in a table
// of open addressing sized once for `cells`.  A cell's place follows from
// its rowid, payload size and last bytes on its page: cheaper than a digest
// of all its bytes, and as good at telling the rows of a file apart.
class CellsByBytes {
  public:
    explicit CellsByBytes(std::size_t cells);

    void add(const Cell& cell);
    // Whether a cell added, not `cell` itself, holds the same row as `cell`.
    bool holdsCopyOf(const Cell& cell) const;

  private:
    std::size_t placeOf(const Cell& cell) const;

    LargeVector<const Cell*> slots_;  // empty where null
    std::size_t mask_ = 0;
};

}  // namespace tavora::db::file_format
