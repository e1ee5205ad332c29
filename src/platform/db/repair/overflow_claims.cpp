#include "platform/db/repair/overflow_claims.h"

#include <algorithm>

namespace tavora::db::file_format {

namespace {

// The lengths of the chains of overflow pages no cell names: pages that
// are no b-tree page, not free and named by no cell, each naming the
// next, from one no such page names to one that names none.
std::vector<std::size_t> unnamedChains(PageCache& pages, const FreePages& free) {
    const PageFile& file = pages.file();
    const std::size_t slots = std::size_t{file.pageCount()} + 1;
    std::vector<bool> named(slots);
    for (std::uint32_t number = 1; number <= file.pageCount(); ++number)
        if (const ReadPage* page = pages.read(number))
            for (const Cell& cell : page->cells)
                for (const std::uint32_t overflow : cell.overflowPages())
                    named[overflow] = true;
    const auto loose = [&](std::uint32_t page) {
        return page >= 2 && page < named.size() && !named[page] && !free.pages[page] &&
               !file.isBookkeepingPage(page) && !pages.read(page);
    };
    std::vector<std::uint32_t> next(slots);
    std::vector<bool> followed(slots);
    for (std::uint32_t page = 2; page < next.size(); ++page)
        if (loose(page)) {
            next[page] = static_cast<std::uint32_t>(
                readBigEndian(file.page(page), 0, 4).value_or(0xffffffff));
            if (next[page] < followed.size())
                followed[next[page]] = true;
        }
    std::vector<std::size_t> lengths;
    for (std::uint32_t first = 2; first < next.size(); ++first) {
        if (!loose(first) || followed[first])
            continue;
        std::size_t length = 1;
        std::uint32_t page = first;
        while (next[page] != 0 && loose(next[page]) && length < next.size()) {
            page = next[page];
            ++length;
        }
        if (next[page] == 0)
            lengths.push_back(length);
    }
    return lengths;
}

// Cells of the pages the trees took that name an overflow page another
// of them names too: of each such group, the cells a chain no cell names
// completes (the one cell of the length it fits) changed their pointer,
// and the one cell left keeps the pages; when more than one is left, none
// does.  Those that do not are added to `shared`, and the cells left
// when more than one is to `rivals`.
void settleSharedOverflow(PageCache& pages, const PageOwners& owners, const FreePages& free,
                          OverflowClaims& claims) {
    std::unordered_map<std::uint32_t, std::vector<const Cell*>> named;
    for (const auto& [page, tree] : owners)
        for (const Cell& cell : pages.read(page)->cells)
            for (const std::uint32_t overflow : cell.overflowPages())
                named[overflow].push_back(&cell);
    std::vector<std::vector<const Cell*>> rivals;
    std::unordered_set<const Cell*> seen;
    for (const auto& [page, cells] : named)
        if (cells.size() > 1 && seen.insert(cells.front()).second)
            rivals.push_back(cells);
    if (rivals.empty())
        return;
    const std::vector<std::size_t> chains = unnamedChains(pages, free);
    for (const auto& cells : rivals) {
        std::vector<const Cell*> keeping = cells;
        for (const std::size_t length : chains) {
            std::vector<const Cell*> fitting;
            for (const Cell* cell : cells)
                if (cell->overflowPages().size() == length)
                    fitting.push_back(cell);
            if (fitting.size() == 1)
                std::erase(keeping, fitting.front());
        }
        for (const Cell* cell : cells)
            if (keeping.size() != 1 || keeping.front() != cell)
                claims.shared.insert(cell);
        if (keeping.size() > 1)
            claims.rivals.push_back(std::move(keeping));
    }
}

// The overflow pages the cells of the pages the trees took name that begin
// with the bytes a trunk of the whole list of free pages uses: its next
// trunk, its count and the pages it names.  Copies of it: a trunk's first
// bytes name the next trunk, none or a page of the file, as a chain's page
// names the next, so only the rest tells it.  The page numbers a trunk
// names no payload holds by chance; a trunk that names none uses eight
// bytes, four of them zeros, as the last page of a payload of zeros does:
// it is held against no chain.  Nor are the list's other pages: a row
// written afresh leaves its old chain there, page for page as its new one.
std::vector<bool> copiesOfTrunks(PageCache& pages, const PageOwners& owners,
                                 const FreeListWord& freeList) {
    const PageFile& file = pages.file();
    std::vector<bool> copies(std::size_t{file.pageCount()} + 1);
    if (!freeList.whole)
        return copies;
    // A page's first eight bytes: a trunk's next trunk and count.
    const auto head = [&](std::uint32_t page) {
        const Bytes bytes = file.page(page);
        return std::uint64_t{headerField(bytes, 0)} << 32 | headerField(bytes, 4);
    };
    std::unordered_multimap<std::uint64_t, std::uint32_t> trunks;  // by their first bytes
    for (std::uint32_t page = 2; page < freeList.free.trunks.size(); ++page)
        if (freeList.free.trunks[page] && headerField(file.page(page), 4) > 0)
            trunks.emplace(head(page), page);
    if (trunks.empty())
        return copies;
    for (const auto& [page, tree] : owners)
        for (const Cell& cell : pages.read(page)->cells)
            for (const std::uint32_t overflow : cell.overflowPages()) {
                if (copies[overflow] || freeList.free.trunks[overflow])
                    continue;
                const Bytes bytes = file.page(overflow);
                const auto [first, end] = trunks.equal_range(head(overflow));
                copies[overflow] = std::any_of(first, end, [&](const auto& trunk) {
                    const Bytes its = file.page(trunk.second);
                    const std::size_t used = 8 + 4 * std::size_t{headerField(its, 4)};
                    return bytes.size() >= used &&
                           std::ranges::equal(bytes.first(used), its.first(used));
                });
            }
    return copies;
}

// The last page of the cell's chain names a next page: SQLite ends every
// chain with none, so the page was written over after its payload.
bool runsOnPastItsPayload(const PageFile& file, const Cell& cell) {
    const auto chain = cell.overflowPages();
    return !chain.empty() && headerField(file.page(chain.back()), 0) != 0;
}

}  // namespace

bool ofAnotherRole(PageCache& pages, const FreeListWord& freeList, std::uint32_t page) {
    return (freeList.whole && freeList.free.trunks[page]) ||
           (pages.read(page) && headerField(pages.file().page(page), 0) > pages.file().pageCount());
}

OverflowClaims claimOverflow(PageCache& pages, const PageOwners& owners,
                             const FreeListWord& freeList,
                             const std::vector<bool>& overflowCopies) {
    OverflowClaims claims{overflowCopies, {}, {}, {}};
    for (const auto& [page, tree] : owners)
        claims.taken[page] = true;
    settleSharedOverflow(pages, owners, freeList.free, claims);
    const std::vector<bool> trunkCopies = copiesOfTrunks(pages, owners, freeList);
    std::unordered_set<const Cell*> damaged;  // cells whose chain is damaged
    for (const auto& [page, tree] : owners)
        for (const Cell& cell : pages.read(page)->cells)
            if (runsOnPastItsPayload(pages.file(), cell) ||
                std::any_of(cell.overflowPages().begin(), cell.overflowPages().end(),
                            [&](std::uint32_t overflow) {
                                return overflowCopies[overflow] || trunkCopies[overflow] ||
                                       ofAnotherRole(pages, freeList, overflow);
                            }))
                damaged.insert(&cell);
    claims.shared.insert(damaged.begin(), damaged.end());
    std::erase_if(claims.rivals, [&](const std::vector<const Cell*>& cells) {
        return std::any_of(cells.begin(), cells.end(),
                           [&](const Cell* cell) { return damaged.contains(cell); });
    });
    return claims;
}

bool takeOverflow(OverflowClaims& claims, const Cell& cell, const Cell** rival) {
    for (const std::uint32_t page : cell.overflowPages())
        if (claims.taken[page]) {
            if (const auto owner = claims.owners.find(page); rival && owner != claims.owners.end())
                *rival = owner->second;
            return false;
        }
    for (const std::uint32_t page : cell.overflowPages()) {
        claims.taken[page] = true;
        claims.owners.emplace(page, &cell);
    }
    return true;
}

void keepChain(OverflowClaims& claims, const Cell& cell) {
    claims.shared.erase(&cell);
    takeOverflow(claims, cell);
}

}  // namespace tavora::db::file_format
