#include "platform/db/repair/header_claims.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/repair/page_reader.h"

namespace tavora::db::file_format {

namespace {

// The pages sampled to find the size at which the most pages read whole.
constexpr std::uint32_t kSampledPages = 200;

// Page `number` read as a b-tree page whose every byte is accounted for.
std::optional<BtreePage> wholePage(const PageFile& file, std::uint32_t number) {
    auto page = readBtreePage(file, number);
    if (!page || !page->whole)
        return std::nullopt;
    std::vector<Cell> cells;
    cells.reserve(page->cellOffsets.size());
    for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
        auto cell = readCell(file, *page, i);
        if (!cell)
            return std::nullopt;
        cells.push_back(std::move(*cell));
    }
    if (!spaceAccountedFor(file, *page, cells))
        return std::nullopt;
    return page;
}

// Whether the list of tables, from page 1, and the root of every entry it
// holds read as whole b-tree pages.
bool listAndRootsWhole(const PageFile& file) {
    std::vector<std::uint32_t> pending{1};
    std::set<std::uint32_t> seen{1};
    std::set<std::uint32_t> roots;
    while (!pending.empty()) {
        const std::uint32_t number = pending.back();
        pending.pop_back();
        const auto page = wholePage(file, number);
        if (!page || !isTablePage(page->type))
            return false;
        for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
            const auto cell = readCell(file, *page, i);
            if (page->type == PageType::TableInterior) {
                if (!seen.insert(cell->child).second)
                    return false;
                pending.push_back(cell->child);
                continue;
            }
            const auto record = decodeRecord(cell->payload);
            if (!record || record->size() != 5 || (*record)[3].type != FieldValue::Type::Integer)
                continue;  // no entry, or one without pages (a view, a trigger)
            const std::int64_t root = (*record)[3].integer;
            if (root < 1 || root > file.pageCount())
                return false;
            roots.insert(static_cast<std::uint32_t>(root));
        }
        if (page->type == PageType::TableInterior) {
            if (!seen.insert(page->rightChild).second)
                return false;
            pending.push_back(page->rightChild);
        }
    }
    return std::all_of(roots.begin(), roots.end(), [&](std::uint32_t root) {
        return seen.contains(root) || wholePage(file, root).has_value();
    });
}

// How many of an evenly spread sample of the pages read whole.  Only
// whether they come to more than `toBeat` is asked: the count stops, at
// `toBeat` or fewer, once the pages left to read cannot take it past.
std::uint32_t wholePagesSampled(const PageFile& file, std::uint32_t toBeat) {
    const std::uint32_t step = std::max<std::uint32_t>(1, file.pageCount() / kSampledPages);
    std::uint32_t whole = 0;
    for (std::uint32_t number = 1; number <= file.pageCount(); number += step) {
        const std::uint32_t left = (file.pageCount() - number) / step + 1;
        if (whole + left <= toBeat)
            break;
        whole += wholePage(file, number) ? 1 : 0;
    }
    return whole;
}

struct Layout {
    std::uint32_t pageSize = 0;
    std::uint8_t reserved = 0;
};

std::optional<PageFile> pagesAt(Bytes file, const Layout& layout) {
    try {
        return PageFile(file, layout.reserved, layout.pageSize);
    } catch (const basic::Error&) {
        return std::nullopt;  // too many reserved bytes for the size
    }
}

Layout layoutPagesShow(Bytes file) {
    const std::uint32_t claimed = readBigEndian(file, 16, 2).value_or(0);
    std::vector<std::uint32_t> sizes;
    auto addSize = [&](std::uint32_t size) {
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(size);
    };
    const std::uint32_t stated = claimed == 1 ? 65536 : claimed;
    if (stated >= 512 && stated <= 65536 && (stated & (stated - 1)) == 0)
        addSize(stated);
    for (std::uint32_t size = 512; size <= 65536; size *= 2)
        addSize(size);
    std::stable_partition(sizes.begin(), sizes.end(),
                          [&](std::uint32_t size) { return file.size() % size == 0; });
    std::vector<int> reservations{file[20], 0};
    for (int value = 1; value < 256; ++value)
        if (value != file[20])
            reservations.push_back(value);
    std::optional<Layout> firstWhole;  // page 1 whole, some root not
    for (const std::uint32_t size : sizes) {
        // A reserve too large for the size leaves too few bytes; so does
        // every larger one, which is not tried.
        int tooMany = 256;
        for (const int reserved : reservations) {
            if (reserved >= tooMany)
                continue;
            const Layout layout{size, static_cast<std::uint8_t>(reserved)};
            // A page 1 without cells (its count damaged) can read whole at a
            // wrong reserve: its content area then fits by chance.
            const auto pages = pagesAt(file, layout);
            if (!pages)
                tooMany = reserved;
            const auto first = pages ? wholePage(*pages, 1) : std::nullopt;
            if (!first || first->cellOffsets.empty())
                continue;
            if (listAndRootsWhole(*pages))
                return layout;
            if (!firstWhole)
                firstWhole = layout;
        }
    }
    // Page 1 whole at a layout other than the header's, though no root is,
    // stands against the header's own: a damaged cell of page 1 may read
    // whole at a reserve that cuts every other page short.  The one at which
    // more pages read whole is taken, the header's on a tie.
    if (firstWhole) {
        const Layout stated{claimed == 1 ? 65536 : claimed, file[20]};
        const auto header = pagesAt(file, stated);
        if (!header)
            return *firstWhole;
        const std::uint32_t atHeader = wholePagesSampled(*header, 0);
        return wholePagesSampled(*pagesAt(file, *firstWhole), atHeader) > atHeader ? *firstWhole
                                                                                  : stated;
    }
    // Page 1 lost with its header: its reserved bytes may be lost too, and
    // most files reserve none.
    Layout best{sizes.front(), file[20]};
    std::uint32_t most = 0;
    for (const std::uint32_t size : sizes)
        for (const std::uint8_t reserved : {file[20], std::uint8_t{0}}) {
            const Layout layout{size, reserved};
            const auto pages = pagesAt(file, layout);
            if (const auto whole = pages ? wholePagesSampled(*pages, most) : 0; whole > most) {
                most = whole;
                best = layout;
            }
        }
    if (!pagesAt(file, best))
        best.reserved = 0;
    return best;
}

// The trunks of a list of free pages from `first`, each in the file with a
// count of pages it can hold and those pages in the file, none twice: the
// pages it holds, or none when it reads otherwise.
std::optional<std::uint32_t> freeListFrom(const PageFile& file, std::uint32_t first) {
    std::set<std::uint32_t> taken;
    auto take = [&](std::uint32_t page) {
        return page >= 2 && page <= file.pageCount() && !file.isBookkeepingPage(page) &&
               taken.insert(page).second;
    };
    for (std::uint32_t trunk = first; trunk != 0;) {
        if (!take(trunk))
            return std::nullopt;
        const Bytes bytes = file.page(trunk);
        const auto count = readBigEndian(bytes, 4, 4);
        if (!count || *count > bytes.size() / 4 - 2)
            return std::nullopt;
        for (std::uint32_t i = 0; i < *count; ++i)
            if (!take(readBigEndian(bytes, 8 + 4 * std::size_t{i}, 4).value_or(0)))
                return std::nullopt;
        trunk = headerField(bytes, 0);
    }
    return static_cast<std::uint32_t>(taken.size());
}

// Whether the header's first trunk lies past the file's end among the pages
// the header counts, that count as new as the header itself (its change
// counter's): the file was cut, and the list with it.
bool listCutOff(const PageFile& file) {
    const Bytes header = file.page(1);
    const std::uint32_t first = file.firstFreeListTrunk();
    return first > file.pageCount() && headerField(header, 92) == headerField(header, 24) &&
           first <= headerField(header, 28);
}

// The list of free pages: the header's, unless its first trunk is no trunk
// (outside the file, a whole b-tree page, or none while pages are counted
// free); then the one list the pages hold (of the counted size, if several),
// the header's count kept.  Else, when the header names a page of the file
// and counts free pages, that trunk was written over: the list is left as
// the header names it, damaged (see readFreeList), unless the one list the
// pages hold is of the counted size (a zeroed page reads as a list of
// itself, not the one the header counts).  Else an empty list when the
// pages hold none and the list was not cut off with the file, or one left
// damaged: no first trunk, the header's count.
void mendFreeList(const PageFile& file, HeaderClaims& claims) {
    const std::uint32_t first = file.firstFreeListTrunk();
    claims.firstFreeListTrunk = first;
    claims.freePageCount = file.freePageCount();
    const bool noTrunk = first == 0 ? file.freePageCount() != 0
                                    : first > file.pageCount() || file.isBookkeepingPage(first) ||
                                          first == 1 || wholePage(file, first).has_value();
    if (!noTrunk)
        return;
    // Each list the pages hold starts at a trunk no other trunk names.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lists;  // first trunk, pages
    std::set<std::uint32_t> named;
    for (std::uint32_t page = 2; page <= file.pageCount(); ++page) {
        if (file.isBookkeepingPage(page) || readBtreePage(file, page))
            continue;
        if (const auto held = freeListFrom(file, page)) {
            lists.emplace_back(page, *held);
            named.insert(headerField(file.page(page), 0));
        }
    }
    std::erase_if(lists, [&](const auto& list) { return named.contains(list.first); });
    if (lists.size() > 1)
        std::erase_if(lists, [&](const auto& list) { return list.second != claims.freePageCount; });
    const bool writtenOver = first >= 2 && first <= file.pageCount() &&
                             !file.isBookkeepingPage(first) && file.freePageCount() != 0;
    if (lists.size() == 1 && (!writtenOver || lists.front().second == claims.freePageCount)) {
        claims.firstFreeListTrunk = lists.front().first;
    } else if (writtenOver) {
        return;
    } else {
        claims.firstFreeListTrunk = 0;
        if (lists.empty() && named.empty() && !listCutOff(file))
            claims.freePageCount = 0;
    }
}

}  // namespace

std::optional<HeaderClaims> headerPagesShow(Bytes file) {
    if (file.size() < kFileHeaderSize)
        return std::nullopt;
    // A header whose first bytes are lost is read as a database's.
    std::vector<std::uint8_t> named;
    const bool lost = !std::equal(std::begin(kMagic), std::end(kMagic), file.begin());
    if (lost) {
        named.assign(file.begin(), file.end());
        std::copy(std::begin(kMagic), std::end(kMagic), named.begin());
        file = named;
    }
    // The probe's reads are counted apart, and forgotten.
    const ScopedPageReadTally probe;
    const Layout layout = layoutPagesShow(file);
    const auto pages = pagesAt(file, layout);
    if (!pages)
        return std::nullopt;
    HeaderClaims claims;
    claims.pageSize = layout.pageSize;
    claims.reserved = layout.reserved;
    claims.pageCount = pages->pageCount();
    claims.autoVacuum = headerField(file, 52) != 0;
    // A file that vacuums itself keeps a pointer map on page 2.
    if (claims.autoVacuum && pages->pageCount() >= 2 && wholePage(*pages, 2))
        claims.autoVacuum = false;
    mendFreeList(*pages, claims);
    // A lost header tells nothing of the list of free pages: it is counted
    // as no list can be (every page of the file), so that it is not whole.
    if (lost)
        claims.freePageCount = claims.pageCount;
    return claims;
}

}  // namespace tavora::db::file_format
