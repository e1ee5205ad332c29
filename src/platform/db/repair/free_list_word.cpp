/*
 * Weighs the list of free pages against what the walks of the trees found, and records the outcome
 * in a Placement. readFreeListWord needs the finished walks, and its result feeds
 * noteFreePageEvidence, which starts the evidence afresh. noteFreePageTwins only adds to that
 * evidence, so it has to run afterwards.
 */
#include "platform/db/repair/free_list_word.h"

#include "platform/db/repair/overflow_claims.h"

namespace tavora::db::file_format {

namespace {

// See FreeListWord::namesAPageInUse.
bool namesAPageInUse(PageCache& pages, const FreePages& free, const TreeWalks& walks) {
    // A child pointer past the end of the list counts as not named.
    const auto named = [&](std::uint32_t page) {
        return page < free.pages.size() && free.pages[page];
    };
    for (const auto& reach : walks.reaches) {
        if (!reach.whole)
            continue;
        for (const std::uint32_t page : reach.interior) {
            if (!named(page))
                continue;
            const ReadPage* read = pages.read(page);
            // A single named child clears the page. If the list names interior page 5 with
            // children 8 and 9, that counts against the list only when it names neither 8 nor 9.
            bool childNamed = named(read->page.rightChild);
            for (const Cell& cell : read->cells)
                childNamed = childNamed || named(cell.child);
            if (!childNamed)
                return true;
        }
    }
    return false;
}

}  // namespace

FreeListWord readFreeListWord(PageCache& pages, const TreeWalks& walks,
                              const std::vector<PlacementTree>& trees) {
    FreeListWord word;
    word.free = readFreeList(pages.file());
    // Page numbers start at 1, so one place more lets them index directly.
    word.ledTo.assign(std::size_t{pages.file().pageCount()} + 1, false);
    for (const auto& reach : walks.reaches) {
        for (const auto& [page, range] : reach.pages)
            word.ledTo[page] = true;
        for (const std::uint32_t page : reach.outOfOrder)
            if (page < word.ledTo.size())
                word.ledTo[page] = true;
    }
    // Has to come before the marks are cleared below, or the list would be judged without some of
    // the pages it names.
    word.whole = freeListWhole(pages, word.free, word.ledTo);
    for (std::size_t i = 0; i < trees.size() && i < walks.reaches.size(); ++i) {
        if (!trees[i].pagesOnFreeList)
            continue;
        for (const auto& [page, range] : walks.reaches[i].pages)
            word.free.pages[page] = false;
        for (const std::uint32_t page : walks.reaches[i].interior)
            word.free.pages[page] = false;
    }
    // Runs after the clearing, so an interior page of a tree marked pagesOnFreeList is not held
    // against the list.
    word.namesAPageInUse = namesAPageInUse(pages, word.free, walks);
    return word;
}

void noteFreePageEvidence(Placement& placement, PageCache& pages, const PageOwners& owners,
                          const FreeListWord& freeList, const std::vector<bool>& copies,
                          const std::vector<bool>& copiedFrom) {
    const std::vector<bool>& free = freeList.free.pages;
    placement.evidence.assign(std::size_t{pages.file().pageCount()} + 1, 0);
    // freeListReadWhole keeps the list's own state, while freeListWhole also falls when a tree
    // contradicts the list, here or in the loop below.
    placement.freeListWhole = freeList.whole && !freeList.namesAPageInUse;
    placement.freeListReadWhole = freeList.whole;
    placement.freePages = free;
    for (const auto& [page, tree] : owners)
        for (const Cell& cell : pages.read(page)->cells)
            for (const std::uint32_t overflow : cell.overflowPages())
                if (overflow < free.size() && free[overflow] &&
                    !ofAnotherRole(pages, freeList, overflow))
                    placement.freeListWhole = false;
    for (const auto& [page, tree] : owners) {
        if (freeList.whole && free[page])
            placement.evidence[page] |= kOnFreeList;
        else if (copies[page])
            placement.evidence[page] |= kCopyOfFreePage;
    }
    // Only pages without an owner are marked here, so kCopiedFrom does not meet the two marks
    // above on one page.
    for (std::size_t page = 0; page < copiedFrom.size(); ++page)
        if (copiedFrom[page] && !owners.contains(static_cast<std::uint32_t>(page)))
            placement.evidence[page] |= kCopiedFrom;
}

void noteFreePageTwins(Placement& placement, const PageOwners& owners,
                       const std::vector<bool>& twins) {
    // The evidence is indexed unchecked and must already have its size. A page may carry this mark
    // beside kCopiedFrom.
    for (std::size_t page = 0; page < twins.size(); ++page)
        if (twins[page] && !owners.contains(static_cast<std::uint32_t>(page)))
            placement.evidence[page] |= kFreePageTwin;
}

}  // namespace tavora::db::file_format
