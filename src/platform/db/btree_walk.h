#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/db/page_reader.h"

// Walks over the b-trees of a database file read page by page, for a salvage:
// which pages each tree holds, and which pages no tree reaches any longer.
namespace tavora::db::file_format {

// The pages the walks have taken, each for one tree or for the list of free
// pages at the most.
class PageClaims {
  public:
    explicit PageClaims(std::uint32_t pageCount) : claimed_(std::size_t{pageCount} + 1) {}
    // False when the page does not exist or was taken already.
    bool claim(std::uint32_t page);
    bool claimed(std::uint32_t page) const;

  private:
    std::vector<bool> claimed_;
};

// Table trees hold a table's rows by rowid; index trees an index's entries
// or the rows of a table without rowids.
enum class TreeKind { Table, Index };
TreeKind kindOf(PageType type);

// Given a page's type and the cells of it that could be read (none for the
// interior pages of a table tree, which hold no rows); returns false for a
// page that is not of the tree, which is then left unclaimed.
using PageVisitor = std::function<bool(PageType type, const std::vector<Cell>& cells)>;

// Walks the tree whose root is page `root` in key order, handing each page
// with rows to `visit` and claiming what it takes, overflow pages included.
// A page that cannot be read, is of the other kind of tree or was taken
// already is stepped over, and so is a cell that cannot be read: the walk
// goes on with the next page and returns false, for a tree read in part.
bool walkTree(const PageFile& file, std::uint32_t root, TreeKind kind, PageClaims& claims,
              const PageVisitor& visit);

// Claims the pages on the list of free pages, which may still hold rows
// deleted long ago.
void claimFreePages(const PageFile& file, PageClaims& claims);

// Hands `visit` each page no walk claimed that holds rows (a leaf of either
// kind of tree, or an interior page of an index tree), when every cell of it
// can be read; the pages it takes are claimed.
void visitUnclaimedPages(const PageFile& file, PageClaims& claims, const PageVisitor& visit);

}  // namespace tavora::db::file_format
