#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/repair/free_list_word.h"
#include "platform/db/repair/tree_walks.h"

// Whose overflow pages are whose: each overflow page goes to the first
// cell that names it, unless a tree took the page itself; cells that name
// the same pages are told apart by the chains no cell names.
namespace tavora::db::file_format {

struct OverflowClaims {
    std::vector<bool> taken;                                // by page: pages a tree or a cell took
    std::unordered_map<std::uint32_t, const Cell*> owners;  // the cell that took each
    std::unordered_set<const Cell*> shared;  // cells that do not keep their overflow pages
    // Cells of the pages the trees took that name one overflow page and that
    // the pages cannot tell apart, their chains otherwise sound: only a
    // witness of their trees can tell whose the chain is (see keepChain).
    std::vector<std::vector<const Cell*>> rivals;
};

// A page a chain of overflow pages leads to that is none of a chain's: a
// b-tree page, whose first byte is its type, so that its first bytes name
// no page of the file as an overflow page's name the next; or a trunk of a
// whole list of free pages, read from page 1's first trunk and naming as
// many pages as page 1 counts, which a payload's bytes do not by chance.
bool ofAnotherRole(PageCache& pages, const FreeListWord& freeList, std::uint32_t page);

// The claims before any cell took its overflow pages: the pages the trees
// took (`owners`) and the overflow copies are taken; the cells of those
// pages that name an overflow page another of them names too and cannot
// show it to be theirs, or that name an overflow copy, a page of another
// role, a page beginning with the bytes a trunk of the whole list of free
// pages uses, or a last page that names a next one, are `shared`: damaged,
// set aside and told.
OverflowClaims claimOverflow(PageCache& pages, const PageOwners& owners,
                             const FreeListWord& freeList, const std::vector<bool>& overflowCopies);

// The overflow pages of a cell, when none of them is a page a tree
// took or another cell's: a damaged cell may name any page.
// `rival`, when given, is set to the cell that took one of them first.
bool takeOverflow(OverflowClaims& claims, const Cell& cell, const Cell** rival = nullptr);

// `cell`, one of `rivals`, keeps its overflow pages after all: its rivals'
// claims yield to its own.
void keepChain(OverflowClaims& claims, const Cell& cell);

}  // namespace tavora::db::file_format
