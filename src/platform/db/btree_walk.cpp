/*
 * Sorts the pages of a database file into those of a tree, those on the free list and those left
 * over, handing readable cells to a visitor. The walks share one PageClaims, so a page claimed by
 * one is passed over by the next. visitUnclaimedPages therefore belongs after walkTree and
 * claimFreePages, or it would offer pages still in use as leftovers.
 */
#include "platform/db/btree_walk.h"

namespace tavora::db::file_format {

namespace {

struct PageCells {
    std::vector<Cell> cells;
    bool whole = true;  // every cell could be read
};

PageCells cellsOf(const PageFile& file, const BtreePage& page) {
    PageCells read;
    for (std::size_t i = 0; i < page.cellOffsets.size(); ++i) {
        // An unreadable cell is left out, so a place in cells need not be the cell's number on the
        // page, and the pages that cell points to are not followed.
        if (auto cell = readCell(file, page, i))
            read.cells.push_back(std::move(*cell));
        else
            read.whole = false;
    }
    return read;
}

void claimPage(PageClaims& claims, std::uint32_t page, const std::vector<Cell>& cells) {
    claims.claim(page);
    for (const Cell& cell : cells)
        for (const std::uint32_t overflow : cell.overflowPages)
            claims.claim(overflow);
}

}  // namespace

bool PageClaims::claim(std::uint32_t page) {
    // Refusing page 0 also lets a zero link end a chain of pages.
    if (page == 0 || page >= claimed_.size() || claimed_[page])
        return false;
    claimed_[page] = true;
    return true;
}

bool PageClaims::claimed(std::uint32_t page) const {
    return page < claimed_.size() && claimed_[page];
}

TreeKind kindOf(PageType type) {
    return isTablePage(type) ? TreeKind::Table : TreeKind::Index;
}

bool walkTree(const PageFile& file, std::uint32_t root, TreeKind kind, PageClaims& claims,
              const PageVisitor& visit) {
    bool whole = true;
    // Pages still to read, the next one last: a loop in a damaged tree ends
    // at a page taken already, and each page is read once.
    std::vector<std::uint32_t> pending{root};
    while (!pending.empty()) {
        const std::uint32_t number = pending.back();
        pending.pop_back();
        const auto page = claims.claimed(number) ? std::nullopt : readBtreePage(file, number);
        if (!page || kindOf(page->type) != kind) {
            whole = false;
            continue;
        }
        PageCells read = cellsOf(file, *page);
        // A refused page stays unclaimed and its children are not pushed, so a later walk can
        // still be offered them.
        if (page->type != PageType::TableInterior && !visit(page->type, read.cells)) {
            whole = false;
            continue;
        }
        whole = whole && read.whole;
        // Claimed before its children are pushed, so a link back to this page is stepped over.
        claimPage(claims, number, read.cells);
        if (isLeaf(page->type))
            continue;
        // The last page pushed is read first: cells with children 5 and 7 and right child 9 are
        // pushed as 9, 7, 5 and read as 5, 7, 9.
        pending.push_back(page->rightChild);
        for (auto cell = read.cells.rbegin(); cell != read.cells.rend(); ++cell)
            pending.push_back(cell->child);
    }
    return whole;
}

void claimFreePages(const PageFile& file, PageClaims& claims) {
    // Each trunk page: the next trunk, a count, then that many free pages.
    for (std::uint32_t trunk = file.firstFreeListTrunk(); claims.claim(trunk);) {
        const Bytes bytes = file.page(trunk);
        const std::uint32_t count = readBigEndian(bytes, 4, 4).value_or(0);
        // A count of 3 reads offsets 8, 12 and 16. The count may be damaged, so the first number
        // that cannot be read ends the loop as well.
        for (std::size_t i = 0; i < count; ++i) {
            const auto leaf = readBigEndian(bytes, 8 + 4 * i, 4);
            if (!leaf)
                break;
            claims.claim(*leaf);
        }
        // A zero, a page beyond the file or a trunk met before fails the claim in the loop's
        // condition and ends the walk.
        trunk = readBigEndian(bytes, 0, 4).value_or(0);
    }
}

void visitUnclaimedPages(const PageFile& file, PageClaims& claims, const PageVisitor& visit) {
    // Page 1 is left out, as in an SQLite file it carries the header and the root of the schema
    // table.
    for (std::uint32_t number = 2; number <= file.pageCount(); ++number) {
        if (claims.claimed(number) || file.isBookkeepingPage(number))
            continue;
        const auto page = readBtreePage(file, number);
        if (!page || page->type == PageType::TableInterior)
            continue;
        PageCells read = cellsOf(file, *page);
        if (read.whole && !read.cells.empty() && visit(page->type, read.cells))
            claimPage(claims, number, read.cells);
    }
}

}  // namespace tavora::db::file_format
