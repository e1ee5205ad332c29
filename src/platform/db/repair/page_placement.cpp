/*
 * Works out which rows of a damaged file belong to which tree by one fixed sequence of steps over
 * its pages. The trees are walked first, and the free list and the copied pages are judged from
 * those walks. The field rules then learn from pages with one reacher, before the pages alike are
 * told apart. Once the walks are redone, owners and overflow claims are worked out from the new
 * ones. The claims then pass through tree placement, rival settling and stray pages in turn, so
 * the calls cannot be reordered.
 */
#include "platform/db/repair/page_placement.h"

#include "platform/db/repair/free_list_word.h"
#include "platform/db/repair/overflow_claims.h"
#include "platform/db/repair/overflow_rivals.h"
#include "platform/db/repair/page_copies.h"
#include "platform/db/repair/stray_pages.h"
#include "platform/db/repair/tree_placement.h"
#include "platform/db/repair/tree_rule.h"
#include "platform/db/repair/tree_walks.h"

namespace tavora::db::file_format {

namespace {

std::vector<TreeRule> rulesOf(const std::vector<PlacementTree>& trees, const KeptValues& kept) {
    std::vector<TreeRule> rules;
    // Each rule is given the address of the kept values and its tree's index, so `kept` must
    // outlive the rules and both lists must stay in one order.
    for (std::size_t i = 0; i < trees.size(); ++i)
        rules.emplace_back(trees[i].shape, &kept, i);
    return rules;
}

// The field counts a tree's pages show are learnt from the pages only it
// reaches and that are alike no other.
void learnFromOwnPages(std::vector<TreeRule>& rules, PageCache& pages, const TreeWalks& walks,
                       const std::vector<bool>& alike) {
    for (std::size_t i = 0; i < rules.size(); ++i)
        for (const auto& [page, range] : walks.reaches[i].pages)
            if (walks.reachers.at(page).size() == 1 && !alike[page])
                rules[i].learnFrom(page, pages.read(page)->cells);
}

}  // namespace

Placement placeRows(PageCache& pages, const std::vector<PlacementTree>& trees,
                    const TextReadsAsNumber& readsAsNumber, const ClaimYields& yields) {
    const KeptValues kept(pages, trees, readsAsNumber);
    std::vector<TreeRule> rules = rulesOf(trees, kept);
    // Page numbers start at 1, so one slot more than the page count lets a page number be the
    // index.
    const std::size_t pageSlots = std::size_t{pages.file().pageCount()} + 1;
    TreeWalks walks = walkTrees(pages, trees, std::vector<bool>(pageSlots));
    const FreeListWord freeList = readFreeListWord(pages, walks, trees);
    const PageCopies copies = findPageCopies(pages, trees, walks, freeList);
    learnFromOwnPages(rules, pages, walks, copies.alike);
    const PagesInPlace inPlace = placePagesAlike(pages, trees, walks, freeList, copies, rules);
    // The free list's word and the copies stand on the first walks; a tree
    // that reached a page refused is walked again without it.
    walkAgain(walks, pages, trees, inPlace.refused);
    const PageOwners owners = ownersOf(pages, walks, rules);
    OverflowClaims claims = claimOverflow(pages, owners, freeList, copies.overflowCopies);
    Placement placement;
    placement.usableSize = pages.file().usableSize();
    placement.readsAsNumber = readsAsNumber;
    placement.trees =
        placeTrees(pages, trees, walks, owners, rules, freeList, copies.copies, claims);
    settleRivals(placement.trees, claims, trees, {freeList, copies.copies}, yields);
    takeStrayPages(placement, pages, trees, rules, walks, freeList, inPlace.inPlace, claims);
    noteFreePageEvidence(placement, pages, owners, freeList, copies.copies, copies.copiedFrom);
    noteFreePageTwins(placement, owners, copies.freeTwins);
    return placement;
}

}  // namespace tavora::db::file_format
