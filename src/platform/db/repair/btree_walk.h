#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <memory_resource>
#include <optional>
#include <vector>

#include "platform/db/repair/large_pages.h"
#include "platform/db/repair/page_reader.h"

// Walks over the b-trees of a database file read page by page, for a salvage:
// which pages each tree reaches in key order, and the key ranges whose pages
// it could not read.
namespace tavora::db::file_format {

// Table trees hold a table's rows by rowid; index trees an index's entries
// or the rows of a table without rowids.
enum class TreeKind { Table, Index };
TreeKind kindOf(PageType type);

// A b-tree page with the cells of it that could be read.
struct ReadPage {
    BtreePage page;
    std::pmr::vector<Cell> cells;
    // Of an interior page, the child of each cell whose bytes on the page
    // read, in the order of their pointers: those whose payload's overflow
    // pages do not read too, the keys below them lost with it, not the page.
    std::vector<std::uint32_t> children;
    // every cell pointer and every cell could be read, and they account for
    // every byte of the content area
    bool whole = true;
};

// Reads each page of a file once, however often it is asked for: a page
// that is not a b-tree page is remembered as such.  Each distinct cell of a
// page is read once: a second pointer to a cell is damage.  The overflow
// pages of the cells are read through one bookkeeping (see OverflowPages),
// and their payloads put together through `kept` when given.
class PageCache {
  public:
    explicit PageCache(const PageFile& file, PayloadsKept* kept = nullptr);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    const PageFile& file() const { return file_; }
    // Page `number` as a b-tree page; null when it is not one.
    const ReadPage* read(std::uint32_t number);

  private:
    const PageFile& file_;
    OverflowPages overflow_;  // outlives the cells, which hold payloads it counts
    // The pages' cells, together: they live as long as the cache.
    LargePageResource largePages_;
    std::pmr::monotonic_buffer_resource cells_{kLargePage, &largePages_};
    std::vector<std::unique_ptr<ReadPage>> pages_;
    std::vector<bool> done_;
};

// The rowids `from` <= rowid <= `upTo` of a part of a table tree; none when
// `from` is above `upTo`.  A tree's root covers every 64-bit rowid, the
// negative ones too: SQLite takes any.
struct KeyRange {
    std::int64_t from = std::numeric_limits<std::int64_t>::min();
    std::int64_t upTo = std::numeric_limits<std::int64_t>::max();

    bool holds(std::int64_t rowid) const { return rowid >= from && rowid <= upTo; }
    // The rowids above `key` up to `upTo`: none above the highest rowid.
    static KeyRange above(std::int64_t key, std::int64_t upTo) {
        if (key == std::numeric_limits<std::int64_t>::max())
            return {key, key - 1};
        return {key + 1, upTo};
    }
};

// Widens each of `lost`, the key ranges a table tree lost, to the keys its
// pages hold (`held`, each the range from a page's first key to its last):
// down to the highest key held below it, up to the lowest held above it.
// Where a parent's dividers disagree with its children, the keys the
// children hold tell what lies between them.
void widenToHeldKeys(std::vector<KeyRange>& lost, std::vector<KeyRange> held);

// One tree as its pages lead from its root.
struct TreeReach {
    // The pages that hold rows (leaves, and interior pages of index trees),
    // in key order, with the key range their parents give them (the whole
    // range for index trees, whose keys are not compared).
    std::vector<std::pair<std::uint32_t, KeyRange>> pages;
    // The key ranges whose pages could not be read, or broke the key order.
    std::vector<KeyRange> uncovered;
    // Pages read where the tree leads but not taken: their keys break the
    // order, they are of the other kind of tree, or they were refused.
    std::vector<std::uint32_t> outOfOrder;
    // The table interior pages it went on from to their children.
    std::vector<std::uint32_t> interior;
    bool whole = true;  // every page below the root was read and in order

    void lose(const KeyRange& range) {
        whole = false;
        uncovered.push_back(range);
    }
};

// Most of `cells` (or all of none) have their rowid in `range`.
bool mostlyInRange(std::span<const Cell> cells, const KeyRange& range);

// A table leaf read whole whose rowids ascend: its keys are its own, not
// what a damaged divider above it says.
bool wholeAndOrdered(const ReadPage& page);

// Walks the tree whose root is page `root`.  A page that cannot be read, is
// of the other kind of tree, is `refused`, comes round a second time, or
// whose keys lie outside the range its parent gives it (its dividers on an
// interior page; most of its rowids on a leaf that is not whole and
// ordered) is not the tree's: its range is uncovered.  A tree's dividers
// route, and drop no leaf read whole and ordered; a leaf with a few damaged
// rowids is still the tree's.
TreeReach reachTree(PageCache& pages, std::uint32_t root, TreeKind kind,
                    const std::function<bool(std::uint32_t)>& refused);

// The pages on the list of free pages, which may still hold rows deleted
// long ago; `whole` is false when some of the list could not be read.  A
// page the list names as a trunk that counts more pages than a trunk holds
// is no trunk (written over, or named by a damaged pointer) and no free
// page: the list is lost from there.
struct FreePages {
    std::vector<bool> pages;   // by page number
    std::vector<bool> trunks;  // by page number: those read as its trunks
    bool whole = true;
    std::uint32_t noTrunk = 0;  // the page named as a trunk that is none, if any
};
FreePages readFreeList(const PageFile& file);

// Whether `free`, the list read from the file of `pages`, is whole: read
// whole from the header's first trunk, naming each page once and as many
// as the header counts (see header_claims.h: a header lost counts none
// whole), and no page off the list reads as a trunk naming pages that
// neither the list nor a tree takes (`reached`, by page: a tree leads
// there), as an older header naming no list leaves the one its pages hold.
bool freeListWhole(PageCache& pages, const FreePages& free, const std::vector<bool>& reached);

}  // namespace tavora::db::file_format
