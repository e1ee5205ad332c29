#include "platform/db/repair/btree_walk.h"

#include <algorithm>

namespace tavora::db::file_format {

namespace {

bool allInRange(std::span<const Cell> cells, const KeyRange& range) {
    for (const Cell& cell : cells)
        if (!range.holds(cell.rowid))
            return false;
    return true;
}

// The keys of a table page's cells, each above the one before.
bool keysAscend(std::span<const Cell> cells) {
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (cells[i].rowid <= cells[i - 1].rowid)
            return false;
    return true;
}

}  // namespace

bool mostlyInRange(std::span<const Cell> cells, const KeyRange& range) {
    std::size_t inRange = 0;
    for (const Cell& cell : cells)
        inRange += range.holds(cell.rowid) ? 1 : 0;
    return cells.empty() || 2 * inRange > cells.size();
}

TreeKind kindOf(PageType type) {
    return isTablePage(type) ? TreeKind::Table : TreeKind::Index;
}

PageCache::PageCache(const PageFile& file, PayloadsKept* kept)
    : file_(file),
      overflow_(file, kept),
      pages_(std::size_t{file.pageCount()} + 1),
      done_(pages_.size()) {}

PageCache::~PageCache() = default;

namespace {

// Whether some cell pointers of the page name one cell.
bool pointersRepeat(const BtreePage& page) {
    std::vector<std::uint32_t> offsets = page.cellOffsets;
    std::sort(offsets.begin(), offsets.end());
    return std::adjacent_find(offsets.begin(), offsets.end()) != offsets.end();
}

std::unique_ptr<ReadPage> readWhole(const PageFile& file, OverflowPages& overflow,
                                    std::uint32_t number, std::pmr::memory_resource* cells,
                                    std::optional<PageType> as = std::nullopt) {
    auto page = readBtreePage(file, number, as);
    if (!page)
        return nullptr;
    auto read = std::make_unique<ReadPage>(ReadPage{{}, std::pmr::vector<Cell>(cells), {}, true});
    read->whole = page->whole;
    read->cells.reserve(page->cellOffsets.size());
    // A cell named again is read once, and the page is not whole: its
    // pointers are those of other cells, lost.
    std::vector<bool> named;
    if (pointersRepeat(*page)) {
        named.resize(file.usableSize());
        read->whole = false;
    }
    for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
        if (!named.empty()) {
            const std::uint32_t offset = page->cellOffsets[i];
            if (named[offset])
                continue;
            named[offset] = true;
        }
        if (auto cell = readCell(file, *page, i, &overflow)) {
            readFieldKinds(*cell, *cells);
            if (!isLeaf(page->type))
                read->children.push_back(cell->child);
            read->cells.push_back(std::move(*cell));
            continue;
        }
        read->whole = false;
        if (const auto child = childOnPage(file, *page, i))
            read->children.push_back(*child);
    }
    read->page = std::move(*page);
    if (read->whole && !spaceAccountedFor(file, read->page, read->cells))
        read->whole = false;
    return read;
}

}  // namespace

const ReadPage* PageCache::read(std::uint32_t number) {
    if (number >= pages_.size())
        return nullptr;
    if (!done_[number]) {
        done_[number] = true;
        auto read = readWhole(file_, overflow_, number, &cells_);
        // A leaf whose type byte reads "interior" does not read whole as
        // one; when it reads whole as a leaf, its cells are kept.
        if (read && !read->whole && !isLeaf(read->page.type)) {
            const PageType leaf =
                isTablePage(read->page.type) ? PageType::TableLeaf : PageType::IndexLeaf;
            // The page read again as a leaf is the same read: counted once.
            std::unique_ptr<ReadPage> asLeaf;
            {
                const ScopedPageReadTally sameRead;
                asLeaf = readWhole(file_, overflow_, number, &cells_, leaf);
            }
            if (asLeaf && asLeaf->whole)
                read = std::move(asLeaf);
        }
        pages_[number] = std::move(read);
    }
    return pages_[number].get();
}

void widenToHeldKeys(std::vector<KeyRange>& lost, std::vector<KeyRange> held) {
    if (lost.empty())
        return;
    // Held ranges by their first key, with the highest last key up to each;
    // and by their last key, with the lowest first key from each on.
    std::sort(held.begin(), held.end(),
              [](const KeyRange& a, const KeyRange& b) { return a.from < b.from; });
    std::vector<std::int64_t> highestUpTo;
    for (const KeyRange& range : held)
        highestUpTo.push_back(std::max(range.upTo, highestUpTo.empty()
                                                       ? std::numeric_limits<std::int64_t>::min()
                                                       : highestUpTo.back()));
    std::vector<KeyRange> byLast = held;
    std::sort(byLast.begin(), byLast.end(),
              [](const KeyRange& a, const KeyRange& b) { return a.upTo < b.upTo; });
    std::vector<std::int64_t> lowestFrom(byLast.size());
    for (std::size_t i = byLast.size(); i-- > 0;)
        lowestFrom[i] =
            i + 1 < byLast.size() ? std::min(byLast[i].from, lowestFrom[i + 1]) : byLast[i].from;
    for (KeyRange& range : lost) {
        // Down to just above the highest key held at or below its first:
        // those of the held ranges starting below it; to the lowest rowid
        // when none does.
        const auto below = std::partition_point(
            held.begin(), held.end(), [&](const KeyRange& h) { return h.from < range.from; });
        if (below == held.begin()) {
            range.from = std::numeric_limits<std::int64_t>::min();
        } else if (const std::int64_t highest =
                       highestUpTo[static_cast<std::size_t>(below - held.begin()) - 1];
                   highest < range.from) {
            range.from = highest + 1;
        }
        // Up to just below the lowest key held above its last: those of the
        // held ranges ending above it; to the highest rowid when none does.
        const auto above = std::partition_point(
            byLast.begin(), byLast.end(), [&](const KeyRange& h) { return h.upTo <= range.upTo; });
        if (above == byLast.end()) {
            range.upTo = std::numeric_limits<std::int64_t>::max();
        } else if (const std::int64_t lowest =
                       lowestFrom[static_cast<std::size_t>(above - byLast.begin())];
                   lowest > range.upTo) {
            range.upTo = lowest - 1;
        }
    }
}

bool wholeAndOrdered(const ReadPage& page) {
    return page.whole && page.page.type == PageType::TableLeaf && keysAscend(page.cells);
}

TreeReach reachTree(PageCache& pages, std::uint32_t root, TreeKind kind,
                    const std::function<bool(std::uint32_t)>& refused) {
    TreeReach reach;
    std::vector<bool> seen(std::size_t{pages.file().pageCount()} + 1);
    // Pages still to read, the next one last: each page is read once, and
    // a loop in a damaged tree ends at a page seen already.
    std::vector<std::pair<std::uint32_t, KeyRange>> pending{{root, KeyRange{}}};
    while (!pending.empty()) {
        const auto [number, range] = pending.back();
        pending.pop_back();
        const bool again = number < seen.size() && seen[number];
        if (number < seen.size())
            seen[number] = true;
        if (!again && refused(number))
            reach.outOfOrder.push_back(number);
        const ReadPage* page = again || refused(number) ? nullptr : pages.read(number);
        if (!page || kindOf(page->page.type) != kind) {
            // A page of the other kind of tree where this one leads: a
            // page written to the wrong place, not the other tree's own.
            if (page)
                reach.outOfOrder.push_back(number);
            reach.lose(range);
            continue;
        }
        const PageType type = page->page.type;
        if (kind == TreeKind::Table) {
            const bool inOrder = isLeaf(type)
                                     ? mostlyInRange(page->cells, range) || wholeAndOrdered(*page)
                                     : allInRange(page->cells, range) && keysAscend(page->cells);
            if (!inOrder || (!isLeaf(type) && !page->whole)) {
                // A damaged divider leaves its children's ranges unknown:
                // they are found again among the pages no tree reaches.
                reach.lose(range);
                reach.outOfOrder.push_back(number);
                continue;
            }
        }
        if (type == PageType::TableInterior)
            reach.interior.push_back(number);
        else
            reach.pages.emplace_back(number, range);
        if (isLeaf(type))
            continue;
        // The children, the last one first: child i holds the keys from
        // divider i-1 (exclusive) up to divider i.
        KeyRange last = range;
        if (kind == TreeKind::Table && !page->cells.empty())
            last = KeyRange::above(page->cells.back().rowid, range.upTo);
        pending.emplace_back(page->page.rightChild, last);
        if (kind == TreeKind::Index) {
            for (auto child = page->children.rbegin(); child != page->children.rend(); ++child)
                pending.emplace_back(*child, range);
            continue;
        }
        for (std::size_t i = page->cells.size(); i-- > 0;) {
            KeyRange child = range;
            child.upTo = page->cells[i].rowid;
            if (i > 0)
                child = KeyRange::above(page->cells[i - 1].rowid, child.upTo);
            pending.emplace_back(page->cells[i].child, child);
        }
    }
    return reach;
}

FreePages readFreeList(const PageFile& file) {
    FreePages free;
    free.pages.resize(std::size_t{file.pageCount()} + 1);
    free.trunks.resize(free.pages.size());
    auto take = [&](std::uint32_t page) {
        if (page < 2 || page >= free.pages.size() || free.pages[page])
            return false;
        free.pages[page] = true;
        return true;
    };
    std::uint64_t counted = 0;
    // Each trunk page: the next trunk, a count, then that many free pages.
    for (std::uint32_t trunk = file.firstFreeListTrunk(); trunk != 0;) {
        if (trunk < 2 || trunk >= free.pages.size() || free.pages[trunk]) {
            free.whole = false;
            break;
        }
        const Bytes bytes = file.page(trunk);
        const auto count = readBigEndian(bytes, 4, 4);
        if (!count || *count > bytes.size() / 4 - 2) {
            free.whole = false;
            free.noTrunk = trunk;
            break;
        }
        take(trunk);
        free.trunks[trunk] = true;
        ++counted;
        for (std::size_t i = 0; i < *count; ++i) {
            const auto leaf = readBigEndian(bytes, 8 + 4 * i, 4);
            if (!leaf || !take(*leaf))
                free.whole = false;
            else
                ++counted;
        }
        trunk = readBigEndian(bytes, 0, 4).value_or(0);
    }
    if (counted != file.freePageCount())
        free.whole = false;
    return free;
}

namespace {

// Whether page `number` reads as a trunk of a list of free pages naming a
// page that neither `free` nor a tree (`reached`) takes: the next trunk
// none or in the file, a count a trunk holds, and each page named in the
// file.
bool namesUntakenPages(const PageFile& file, std::uint32_t number, const FreePages& free,
                       const std::vector<bool>& reached) {
    const Bytes bytes = file.page(number);
    const auto next = readBigEndian(bytes, 0, 4);
    const auto count = readBigEndian(bytes, 4, 4);
    const auto inFile = [&](std::uint64_t page) { return page >= 2 && page <= file.pageCount(); };
    if (!next || !count || (*next != 0 && !inFile(*next)) || *count == 0 ||
        *count > bytes.size() / 4 - 2)
        return false;
    bool untaken = false;
    for (std::size_t i = 0; i < *count; ++i) {
        const auto page = readBigEndian(bytes, 8 + 4 * i, 4);
        if (!page || !inFile(*page))
            return false;
        untaken = untaken || (!free.pages[*page] && !reached[*page]);
    }
    return untaken;
}

}  // namespace

bool freeListWhole(PageCache& pages, const FreePages& free, const std::vector<bool>& reached) {
    const PageFile& file = pages.file();
    if (!free.whole)
        return false;
    for (std::uint32_t number = 2; number <= file.pageCount(); ++number)
        if (!free.pages[number] && !file.isBookkeepingPage(number) && !pages.read(number) &&
            namesUntakenPages(file, number, free, reached))
            return false;
    return true;
}

}  // namespace tavora::db::file_format
