#include "platform/db/repair/page_placement.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tavora::db::file_format {

namespace {

std::string_view viewOf(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A cell as its page holds it, with the overflow pages it names: two pages
// are copies when their cells are the same, whatever the bytes no cell uses.
// Neither reads an overflow page: a cell's bytes on its page and the pages
// it names are the cell.
std::uint64_t cellDigest(const Cell& cell) {
    std::uint64_t digest = std::hash<std::string_view>()(viewOf(cell.payload.local()));
    const auto mix = [&](std::uint64_t value) { digest = (digest ^ value) * 0x100000001b3ull; };
    mix(static_cast<std::uint64_t>(cell.rowid));
    mix(cell.child);
    mix(cell.payload.size());
    for (const std::uint32_t page : cell.overflowPages())
        mix(page);
    return digest;
}

bool sameCell(const Cell& a, const Cell& b) {
    return a.rowid == b.rowid && a.child == b.child && a.payload.size() == b.payload.size() &&
           std::ranges::equal(a.payload.local(), b.payload.local()) &&
           std::ranges::equal(a.overflowPages(), b.overflowPages());
}

// The cells of a page in the order of their digests.
std::vector<std::pair<std::uint64_t, const Cell*>> cellSetOf(const ReadPage& page) {
    std::vector<std::pair<std::uint64_t, const Cell*>> cells;
    cells.reserve(page.cells.size());
    for (const Cell& cell : page.cells)
        cells.emplace_back(cellDigest(cell), &cell);
    std::sort(cells.begin(), cells.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return cells;
}

bool sameCells(const std::vector<std::pair<std::uint64_t, const Cell*>>& a,
               const std::vector<std::pair<std::uint64_t, const Cell*>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && sameCell(*x.second, *y.second);
    });
}

// A digest of a page's set of cells, whatever their order: the sum of each
// cell's digest, spread over all 64 bits first.
std::uint64_t cellSetDigest(const ReadPage& page) {
    std::uint64_t digest = page.cells.size();
    for (const Cell& cell : page.cells) {
        std::uint64_t spread = cellDigest(cell);
        spread = (spread ^ (spread >> 30)) * 0xbf58476d1ce4e5b9ull;
        spread = (spread ^ (spread >> 27)) * 0x94d049bb133111ebull;
        digest += spread ^ (spread >> 31);
    }
    return digest;
}

// Groups of pages that hold cells (all but tables' interior pages) and
// whose sets of cells are the same, at the same places: a page written over
// with a copy of another, and the other.  Pages are sorted by a digest of their cells; only
// pages of one digest are compared cell by cell.
std::vector<std::vector<std::uint32_t>> pagesOfTheSameCells(PageCache& pages) {
    const PageFile& file = pages.file();
    std::vector<std::pair<std::uint64_t, std::uint32_t>> digests;
    for (std::uint32_t number = 1; number <= file.pageCount(); ++number) {
        const ReadPage* page = pages.read(number);
        if (!page || page->cells.empty() || page->page.type == PageType::TableInterior)
            continue;
        digests.emplace_back(cellSetDigest(*page), number);
    }
    std::sort(digests.begin(), digests.end());
    std::vector<std::vector<std::uint32_t>> groups;
    for (std::size_t first = 0; first < digests.size();) {
        std::size_t end = first + 1;
        while (end < digests.size() && digests[end].first == digests[first].first)
            ++end;
        // Within one digest, pages whose cells are the same.
        std::vector<std::uint32_t> left;
        for (std::size_t i = first; i < end; ++i)
            left.push_back(digests[i].second);
        while (left.size() > 1) {
            const ReadPage& first = *pages.read(left.front());
            const auto cells = cellSetOf(first);
            std::vector<std::uint32_t> same;
            std::vector<std::uint32_t> other;
            // A copy holds its cells where the page it copies does: SQLite
            // moving cells from page to page as it balances a tree leaves
            // the same cells at other places on a page it frees.
            for (const std::uint32_t page : left) {
                const ReadPage& read = *pages.read(page);
                const bool copy = read.page.cellOffsets == first.page.cellOffsets &&
                                  sameCells(cellSetOf(read), cells);
                (copy ? same : other).push_back(page);
            }
            if (same.size() > 1)
                groups.push_back(std::move(same));
            left = std::move(other);
        }
        first = end;
    }
    return groups;
}

// What one tree holds: the field counts of its records.
class TreeRule {
  public:
    explicit TreeRule(const TreeShape& shape) : shape_(shape) {
        counts_.insert(shape.fields.size());
    }

    // The field counts fewer than the columns' and the kinds of value of
    // each field seen on page `number`, one only this tree reaches, learnt
    // when first asked for.  Each of its records is decoded then, once: what
    // the page holds is kept (see heldWhenLearnt).
    void learnFrom(std::uint32_t number, std::span<const Cell> cells) {
        toLearn_.emplace_back(number, cells);
    }

    void learn() const {
        for (const auto& [number, cells] : toLearn_)
            heldOn_[number] = learnCells(cells);
        toLearn_.clear();
    }

    // Whether the tree holds `cell` of page `number`, as learnt from the
    // page; none when it was not learnt from.  The same as holds() of the
    // cell's record: a record of a page learnt from that fits the tree has
    // a field count learnt.
    std::optional<bool> heldWhenLearnt(std::uint32_t number, const Cell& cell) const {
        learn();
        if (!heldOn_.contains(number))
            return std::nullopt;
        return unheld_.empty() || !unheld_.contains(&cell);
    }

    // A tree none of whose own records could be read holds any count its
    // columns allow; `exactly`, only its columns' count or one its pages
    // show, and in each field a kind of value its pages show there.
    bool holds(const Record& record, bool exactly = false) const {
        if (!fits(shape_, record))
            return false;
        // A tree of one field count (an index's) holds every record that
        // fits it, whatever its pages show.
        if (!exactly && !shape_.fewerFieldsAllowed)
            return true;
        learn();
        if (!exactly)
            return !seen_ || counts_.contains(record.size());
        if (!counts_.contains(record.size()))
            return false;
        for (std::size_t i = 0; i < record.size() && seen_; ++i) {
            const unsigned bit = kindBit(record[i]);
            if (bit != kNull && (i >= kinds_.size() || (kinds_[i] & bit) == 0))
                return false;
        }
        return true;
    }

    // Most of the records of page `number` are of this tree; a page with
    // none (the root of an empty table or index) holds nothing against it.
    bool takes(std::uint32_t number, std::span<const Cell> cells, bool exactly = false) const {
        std::size_t held = 0;
        learn();
        if (const auto learnt = heldOn_.find(number); !exactly && learnt != heldOn_.end())
            held = learnt->second;
        else
            for (const Cell& cell : cells)
                if (decodeFieldKindsInto(cell.payload, scratch_) && holds(scratch_, exactly))
                    ++held;
        return cells.empty() || 2 * held > cells.size();
    }

  private:
    const TreeShape& shape_;
    static constexpr unsigned kNull = 1;
    // Numbers are one kind: a REAL column stores whole values as integers.
    static unsigned kindBit(const FieldValue& value) {
        const auto type =
            value.type == FieldValue::Type::Real ? FieldValue::Type::Integer : value.type;
        return 1u << static_cast<unsigned>(type);
    }

    // The cells of `cells` the tree holds, their field counts and kinds of
    // value learnt; those it does not hold are kept in `unheld_`.
    std::size_t learnCells(std::span<const Cell> cells) const {
        std::size_t held = 0;
        for (const Cell& cell : cells) {
            if (!decodeFieldKindsInto(cell.payload, scratch_) || !fits(shape_, scratch_)) {
                unheld_.insert(&cell);
                continue;
            }
            ++held;
            const Record* record = &scratch_;
            if (shape_.fewerFieldsAllowed)
                counts_.insert(record->size());
            seen_ = true;
            kinds_.resize(std::max(kinds_.size(), record->size()));
            for (std::size_t i = 0; i < record->size(); ++i)
                kinds_[i] |= kindBit((*record)[i]);
        }
        return held;
    }

    mutable std::vector<std::pair<std::uint32_t, std::span<const Cell>>> toLearn_;
    mutable std::unordered_map<std::uint32_t, std::size_t> heldOn_;  // pages learnt: cells held
    mutable std::unordered_set<const Cell*> unheld_;  // cells of those pages the tree does not hold
    mutable std::set<std::size_t> counts_;
    mutable std::vector<unsigned> kinds_;  // per field, a bit for each kind of value seen
    mutable bool seen_ = false;
    mutable Record scratch_;  // a record being read, its room used again
};

// The keys of each page `rows` come from, from its first row's to its
// last's, but those of rows `leftOut`.  Rowids start at 1: any other is
// damaged.
std::vector<KeyRange> keysHeld(const PageRows& rows,
                               const std::function<bool(const PageRow&)>& leftOut) {
    std::unordered_map<std::uint32_t, KeyRange> spans;  // by page
    for (const PageRow& row : rows) {
        const std::int64_t rowid = row.cell->rowid;
        if (rowid < 1 || leftOut(row))
            continue;
        const auto [span, first] = spans.try_emplace(row.page, KeyRange{rowid - 1, rowid});
        span->second.above = std::min(span->second.above, rowid - 1);
        span->second.upTo = std::max(span->second.upTo, rowid);
    }
    std::vector<KeyRange> held;
    held.reserve(spans.size());
    for (const auto& [page, span] : spans)
        held.push_back(span);
    return held;
}

// Rows of `tree` that a leaf read whole and ordered holds outside the range
// its parent gives it (`outside`), whose rowid another row of the tree holds
// or lies among the keys of another page of it: the dividers route there,
// and the row there is the tree's.  The same cell is a copy, and left out;
// one of other values is outranked.
void settleRowsOutsideTheirRange(TreePlacement& tree,
                                 const std::unordered_set<const Cell*>& outside) {
    if (outside.empty())
        return;
    const auto isOutside = [&](const PageRow& row) { return outside.contains(row.cell); };
    std::unordered_map<std::int64_t, const Cell*> routed;  // the other rows, by rowid
    for (const PageRow& row : tree.rows)
        if (!isOutside(row))
            routed.emplace(row.cell->rowid, row.cell);
    // The other pages' keys by where they start, with the furthest any
    // reaches up to each.
    std::vector<KeyRange> spans = keysHeld(tree.rows, isOutside);
    std::sort(spans.begin(), spans.end(),
              [](const KeyRange& a, const KeyRange& b) { return a.above < b.above; });
    std::vector<std::int64_t> reach;
    for (const KeyRange& span : spans)
        reach.push_back(reach.empty() ? span.upTo : std::max(reach.back(), span.upTo));
    const auto amongOthers = [&](std::int64_t rowid) {
        const auto after = std::partition_point(
            spans.begin(), spans.end(), [&](const KeyRange& span) { return span.above < rowid; });
        return after != spans.begin() &&
               reach[static_cast<std::size_t>(after - spans.begin()) - 1] >= rowid;
    };
    std::unordered_set<const Cell*> leftOut;
    for (const PageRow& row : tree.rows) {
        if (!isOutside(row))
            continue;
        const auto found = routed.find(row.cell->rowid);
        if (found != routed.end() && sameCell(*found->second, *row.cell)) {
            leftOut.insert(row.cell);
        } else if (found != routed.end() || amongOthers(row.cell->rowid)) {
            leftOut.insert(row.cell);
            tree.outranked.push_back(row);
        }
    }
    std::erase_if(tree.rows, [&](const PageRow& row) { return leftOut.contains(row.cell); });
}

class Placer {
  public:
    Placer(PageCache& pages, const std::vector<PlacementTree>& trees)
        : pages_(pages),
          trees_(trees),
          free_(readFreeList(pages.file())),
          taken_(std::size_t{pages.file().pageCount()} + 1),
          inPlace_(taken_.size()),
          copies_(taken_.size()),
          copiedFrom_(taken_.size()),
          overflowCopies_(taken_.size()) {
        placement_.trees.resize(trees.size());
        for (const auto& tree : trees)
            rules_.emplace_back(tree.shape);
    }

    Placement run() {
        const std::vector<TreeReach> reaches = reachTrees();
        reachers_ = reachersOf(reaches);
        takeTrunks();
        std::unordered_map<std::uint32_t, std::size_t> owners;
        for (const auto& [page, trees] : reachers_) {
            std::vector<std::size_t> fitting;
            const auto& cells = pages_.read(page)->cells;
            for (const std::size_t tree : trees)
                if (rules_[tree].takes(page, cells))
                    fitting.push_back(tree);
            // Of several trees, the one whose field count the records have.
            if (fitting.size() > 1)
                std::erase_if(fitting, [&](std::size_t tree) {
                    return !rules_[tree].takes(page, cells, true);
                });
            if (fitting.size() == 1) {
                owners[page] = fitting.front();
                taken_[page] = true;
            }
        }
        settleSharedOverflow(owners);
        for (const auto& [page, tree] : owners)
            for (const Cell& cell : pages_.read(page)->cells)
                if (std::any_of(cell.overflowPages().begin(), cell.overflowPages().end(),
                                [&](std::uint32_t overflow) { return overflowCopies_[overflow]; }))
                    sharedCells_.insert(&cell);
        for (std::size_t i = 0; i < trees_.size(); ++i) {
            TreePlacement& tree = placement_.trees[i];
            tree.whole = reaches[i].whole;
            tree.uncovered = reaches[i].uncovered;
            std::size_t cells = 0;
            for (const auto& [page, range] : reaches[i].pages)
                cells += pages_.read(page)->cells.size();
            tree.rows.reserve(cells);
            std::unordered_set<const Cell*> outside;
            for (const auto& [page, range] : reaches[i].pages) {
                const auto owner = owners.find(page);
                if (owner == owners.end() || owner->second != i) {
                    loseRange(tree, range);
                    continue;
                }
                // A copy's rows are taken to be set aside; what it replaced
                // is lost.
                if (copies_[page])
                    loseRange(tree, range);
                tree.pages.emplace_back(page, takeReachedPage(i, page, range, outside));
            }
            settleRowsOutsideTheirRange(tree, outside);
            if (trees_[i].shape.kind == TreeKind::Table) {
                const auto held = keysHeld(tree.rows, [&](const PageRow& row) {
                    return copies_[row.page] || (listWhole_ && free_.pages[row.page]);
                });
                widenToHeldKeys(tree.uncovered, held);
                widenToHeldKeys(tree.damaged, held);
            }
        }
        takeStrayPages();
        noteFreePageEvidence(owners);
        return std::move(placement_);
    }

  private:
    static std::unordered_map<std::uint32_t, std::vector<std::size_t>> reachersOf(
        const std::vector<TreeReach>& reaches) {
        std::unordered_map<std::uint32_t, std::vector<std::size_t>> reachers;
        for (std::size_t i = 0; i < reaches.size(); ++i)
            for (const auto& [page, range] : reaches[i].pages)
                reachers[page].push_back(i);
        return reachers;
    }

    // Each tree as its pages lead.  A page a tree reaches whose cells are
    // those of a page that may be free is a copy of it (`copies_`).  Of
    // other pages alike, the one a tree reaches and whose records have that
    // tree's field count is in its place when it is the only such one and
    // every other is where a tree leads (and out of its order, or not of
    // its shape) or, while no tree lost a page, where none leads;
    // otherwise which one is in its place cannot be told, and
    // no tree takes any of them.  The field counts a tree's pages show are
    // learnt from the pages only it reaches and of which there is no copy.
    std::vector<TreeReach> reachTrees() {
        std::vector<bool> refusedPages(taken_.size());
        const auto refused = [&](std::uint32_t page) {
            return page < refusedPages.size() && refusedPages[page];
        };
        std::vector<TreeReach> reaches;
        for (const auto& tree : trees_)
            reaches.push_back(reachTree(pages_, tree.root, tree.shape.kind, refused));
        const auto reachers = reachersOf(reaches);
        std::vector<bool>& ledTo = ledTo_;
        ledTo.assign(taken_.size(), false);
        for (const auto& reach : reaches) {
            for (const auto& [page, range] : reach.pages)
                ledTo[page] = true;
            for (const std::uint32_t page : reach.outOfOrder)
                if (page < ledTo.size())
                    ledTo[page] = true;
        }
        listWhole_ = freeListWhole(pages_, free_, ledTo);
        auto groups = pagesOfTheSameCells(pages_);
        takeOverflowCopies(reaches, reachers, groups);
        std::vector<bool> alike(taken_.size());
        std::vector<bool> alikeLedTo(taken_.size());  // alike to a page where a tree leads
        for (const auto& group : groups) {
            const bool anyLedTo = std::any_of(group.begin(), group.end(),
                                              [&](std::uint32_t page) { return ledTo[page]; });
            for (const std::uint32_t page : group) {
                alike[page] = true;
                alikeLedTo[page] = anyLedTo;
            }
        }
        for (std::size_t i = 0; i < trees_.size(); ++i)
            for (const auto& [page, range] : reaches[i].pages)
                if (reachers.at(page).size() == 1 && !alike[page])
                    rules_[i].learnFrom(page, pages_.read(page)->cells);
        // Pages a tree reaches copied from a page that may be free; the
        // other pages alike are left to be told apart below.
        for (auto& group : groups) {
            // A trunk written over with a page's cells is that page's copy.
            if (std::erase(group, free_.noTrunk) > 0 && !reachers.contains(free_.noTrunk) &&
                std::any_of(group.begin(), group.end(),
                            [&](std::uint32_t page) { return reachers.contains(page); }))
                copiedFrom_[free_.noTrunk] = true;
            const auto mayBeFree = [&](std::uint32_t page) {
                return page != free_.noTrunk &&
                       (free_.pages[page] || (!listWhole_ && !ledTo[page]));
            };
            const auto isCopy = [&](std::uint32_t page) {
                return !free_.pages[page] && reachers.contains(page);
            };
            if (std::any_of(group.begin(), group.end(), mayBeFree) &&
                std::any_of(group.begin(), group.end(), isCopy))
                for (const std::uint32_t page : group) {
                    if (mayBeFree(page))
                        copiedFrom_[page] = true;
                    else if (isCopy(page))
                        copies_[page] = true;
                }
            std::erase_if(group, [&](std::uint32_t page) {
                return free_.pages[page] || copies_[page] || copiedFrom_[page];
            });
        }
        // While the list of free pages is whole and every page of rows no
        // tree leads to is a copy of one a tree does, no tree lost a page:
        // such a page was none of a tree's (an overflow page, say), and a
        // copy written over it puts in no doubt the page it copies.
        bool noneLost = listWhole_;
        for (std::uint32_t page = 2; page < ledTo.size() && noneLost; ++page) {
            const ReadPage* read = pages_.read(page);
            noneLost = ledTo[page] || alikeLedTo[page] || free_.pages[page] || !read ||
                       read->page.type == PageType::TableInterior;
        }
        // Of the pages alike, those where a tree's dividers lead: most of
        // their keys lie in the range their parent gives them.
        std::unordered_set<std::uint32_t> routed;
        for (const auto& group : groups)
            routed.insert(group.begin(), group.end());
        for (std::size_t i = 0; i < trees_.size(); ++i)
            for (const auto& [page, range] : reaches[i].pages)
                if (routed.contains(page) && trees_[i].shape.kind == TreeKind::Table &&
                    !mostlyInRange(pages_.read(page)->cells, range))
                    routed.erase(page);
        bool anyRefused = false;
        for (const auto& group : groups) {
            if (group.size() < 2)
                continue;
            std::vector<std::uint32_t> inPlace;
            for (const std::uint32_t page : group) {
                const auto found = reachers.find(page);
                if (found != reachers.end() && routed.contains(page) &&
                    std::any_of(found->second.begin(), found->second.end(), [&](std::size_t tree) {
                        return rules_[tree].takes(page, pages_.read(page)->cells, true);
                    }))
                    inPlace.push_back(page);
            }
            const bool othersPlaced =
                std::all_of(group.begin(), group.end(),
                            [&](std::uint32_t page) { return ledTo[page] || noneLost; });
            for (const std::uint32_t page : group)
                if (!(othersPlaced && inPlace.size() == 1 && inPlace.front() == page)) {
                    refusedPages[page] = true;
                    anyRefused = true;
                }
            if (inPlace.size() == 1)
                inPlace_[inPlace.front()] = true;
        }
        if (anyRefused)
            for (std::size_t i = 0; i < trees_.size(); ++i)
                if (std::any_of(reaches[i].pages.begin(), reaches[i].pages.end(),
                                [&](const auto& page) { return refusedPages[page.first]; }))
                    reaches[i] = reachTree(pages_, trees_[i].root, trees_[i].shape.kind, refused);
        return reaches;
    }

    // Overflow pages that cells of the pages the trees reach name, whose
    // cells, read as a b-tree page, are those of a page a tree reaches: a
    // copy of that page written over the overflow page (no overflow page
    // reads as a b-tree page: its first bytes are the next page's number).
    // The page a tree reaches is in its place; the copy is taken, out of
    // the pages alike, and the cells whose chains name it are damaged.
    void takeOverflowCopies(const std::vector<TreeReach>& reaches,
                            const std::unordered_map<std::uint32_t, std::vector<std::size_t>>& reachers,
                            std::vector<std::vector<std::uint32_t>>& groups) {
        std::vector<bool> named(taken_.size());
        const auto name = [&](std::uint32_t page) {
            if (page < named.size())
                named[page] = true;
        };
        for (const auto& reach : reaches)
            for (const auto& [page, range] : reach.pages) {
                const ReadPage& read = *pages_.read(page);
                for (const Cell& cell : read.cells)
                    for (const std::uint32_t overflow : cell.overflowPages())
                        name(overflow);
                // A cell whose chain breaks names its pages still, as far
                // as its pointers lead.
                for (std::size_t i = 0; !read.whole && i < read.page.cellOffsets.size(); ++i)
                    pages_.nameOverflowPages(read, i, named);
            }
        for (auto& group : groups) {
            if (std::none_of(group.begin(), group.end(),
                             [&](std::uint32_t page) { return reachers.contains(page); }))
                continue;
            std::erase_if(group, [&](std::uint32_t page) {
                if (!named[page] || reachers.contains(page))
                    return false;
                overflowCopies_[page] = true;
                taken_[page] = true;
                return true;
            });
        }
    }

    // The trunks of a whole list of free pages are the list's: read from
    // page 1's first trunk, they name as many pages as page 1 counts, which
    // no chance bytes do.  A chain of overflow pages that leads to one is
    // broken there, and its cell's payload is not its own to read.
    void takeTrunks() {
        if (!listWhole_)
            return;
        for (std::size_t page = 0; page < free_.trunks.size(); ++page)
            if (free_.trunks[page])
                taken_[page] = true;
    }

    // A page a tree took that the whole list of free pages also names, or
    // that is a copy of a page that may be free; and the pages copied.  A
    // list that names, other than as a trunk, an overflow page of a cell a
    // tree took is not whole: one of the two is wrong.  A list that is not
    // whole puts no page a tree took in doubt.
    void noteFreePageEvidence(const std::unordered_map<std::uint32_t, std::size_t>& owners) {
        placement_.evidence.assign(taken_.size(), 0);
        placement_.freeListWhole = listWhole_;
        placement_.freePages = free_.pages;
        for (const auto& [page, tree] : owners)
            for (const Cell& cell : pages_.read(page)->cells)
                for (const std::uint32_t overflow : cell.overflowPages())
                    if (overflow < free_.pages.size() && free_.pages[overflow] &&
                        !free_.trunks[overflow])
                        placement_.freeListWhole = false;
        for (const auto& [page, tree] : owners) {
            if (listWhole_ && free_.pages[page])
                placement_.evidence[page] |= kOnFreeList;
            else if (copies_[page])
                placement_.evidence[page] |= kCopyOfFreePage;
        }
        for (std::size_t page = 0; page < copiedFrom_.size(); ++page)
            if (copiedFrom_[page] && !owners.contains(static_cast<std::uint32_t>(page)))
                placement_.evidence[page] |= kCopiedFrom;
    }

    // Cells of the pages the trees took that name an overflow page another
    // of them names too: of each such group, the cells a chain no cell
    // names completes (the one cell of the length it fits) changed their
    // pointer, and the one cell left keeps the pages; when more than one is
    // left, none does.  Those that do not are `sharedCells_`.
    void settleSharedOverflow(const std::unordered_map<std::uint32_t, std::size_t>& owners) {
        std::unordered_map<std::uint32_t, std::vector<const Cell*>> claims;
        for (const auto& [page, tree] : owners)
            for (const Cell& cell : pages_.read(page)->cells)
                for (const std::uint32_t overflow : cell.overflowPages())
                    claims[overflow].push_back(&cell);
        std::vector<std::vector<const Cell*>> rivals;
        std::unordered_set<const Cell*> seen;
        for (const auto& [page, cells] : claims)
            if (cells.size() > 1 && seen.insert(cells.front()).second)
                rivals.push_back(cells);
        if (rivals.empty())
            return;
        const std::vector<std::size_t> chains = unnamedChains();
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
                    sharedCells_.insert(cell);
        }
    }

    // The lengths of the chains of overflow pages no cell names: pages that
    // are no b-tree page, not free and named by no cell, each naming the
    // next, from one no such page names to one that names none.
    std::vector<std::size_t> unnamedChains() {
        const PageFile& file = pages_.file();
        std::vector<bool> named(taken_.size());
        for (std::uint32_t number = 1; number <= file.pageCount(); ++number)
            if (const ReadPage* page = pages_.read(number))
                for (const Cell& cell : page->cells)
                    for (const std::uint32_t overflow : cell.overflowPages())
                        named[overflow] = true;
        const auto loose = [&](std::uint32_t page) {
            return page >= 2 && page < named.size() && !named[page] && !free_.pages[page] &&
                   !file.isBookkeepingPage(page) && !pages_.read(page);
        };
        std::vector<std::uint32_t> next(taken_.size());
        std::vector<bool> followed(taken_.size());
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

    static void loseRange(TreePlacement& tree, const KeyRange& range) {
        tree.whole = false;
        tree.uncovered.push_back(range);
    }

    // The overflow pages of a cell, when none of them is a page a tree
    // took or another cell's: a damaged cell may name any page.
    // `rival`, when given, is set to the cell that took one of them first.
    bool takeOverflow(const Cell& cell, const Cell** rival = nullptr) {
        for (const std::uint32_t page : cell.overflowPages())
            if (taken_[page]) {
                if (const auto owner = overflowOwners_.find(page);
                    rival && owner != overflowOwners_.end())
                    *rival = owner->second;
                return false;
            }
        for (const std::uint32_t page : cell.overflowPages()) {
            taken_[page] = true;
            overflowOwners_.emplace(page, &cell);
        }
        return true;
    }

    // Takes the rows of page `number` the tree reaches, and returns the key
    // range it takes the page for: the range its parent gives it, widened to
    // the page's own keys when it is a leaf read whole and ordered, every row
    // the tree's (its parent's dividers only route: rows outside their range
    // are added to `outside`, and what of its range its keys do not reach is
    // lost).
    KeyRange takeReachedPage(std::size_t index, std::uint32_t number, const KeyRange& range,
                             std::unordered_set<const Cell*>& outside) {
        TreePlacement& tree = placement_.trees[index];
        const ReadPage& page = *pages_.read(number);
        if (!page.whole)
            tree.whole = false;
        const bool table = trees_[index].shape.kind == TreeKind::Table;
        const std::size_t damaged = tree.damagedCells;
        std::vector<bool> held;
        held.reserve(page.cells.size());
        for (const Cell& cell : page.cells) {
            const auto learnt = rules_[index].heldWhenLearnt(number, cell);
            held.push_back(
                sharedCells_.contains(&cell) ||
                (learnt ? *learnt
                        : decodeFieldKindsInto(cell.payload, record_) &&
                              rules_[index].holds(record_)));
        }
        const bool ownKeys = table && !page.cells.empty() && wholeAndOrdered(page) &&
                             std::find(held.begin(), held.end(), false) == held.end();
        const bool disagrees = ownKeys && !std::all_of(page.cells.begin(), page.cells.end(),
                                                       [&](const Cell& cell) {
                                                           return range.holds(cell.rowid);
                                                       });
        KeyRange taken = range;
        if (disagrees) {
            // What its parent gives it that its own keys do not reach is lost.
            const std::int64_t first = page.cells.front().rowid;
            const std::int64_t last = page.cells.back().rowid;
            if (first > range.above + 1)
                loseRange(tree, {range.above, std::min(range.upTo, first - 1)});
            if (last < range.upTo)
                loseRange(tree, {std::max(range.above, last), range.upTo});
            taken.above = std::min(range.above, std::max<std::int64_t>(first, 1) - 1);
            taken.upTo = std::max(range.upTo, last);
        }
        for (std::size_t i = 0; i < page.cells.size(); ++i) {
            const Cell& cell = page.cells[i];
            if (sharedCells_.contains(&cell)) {
                tree.sharedOverflow.push_back({number, &cell});
                continue;
            }
            const bool inRange = !table || range.holds(cell.rowid);
            const bool fits = held[i] && (inRange || ownKeys);
            if (fits && takeOverflow(cell)) {
                tree.rows.push_back({number, &cell});
                if (!inRange)
                    outside.insert(&cell);
            } else {
                if (fits)
                    tree.payloadElsewhere.push_back({number, &cell});
                ++tree.damagedCells;
            }
        }
        if (!page.whole || tree.damagedCells > damaged)
            tree.damaged.push_back(range);
        return taken;
    }

    // The trees a stray page could be a lost page of.
    std::vector<std::size_t> candidatesFor(PageType type, const std::vector<const Cell*>& cells,
                                           const std::vector<Record>& records) const {
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < trees_.size(); ++i) {
            const TreePlacement& tree = placement_.trees[i];
            if (tree.whole || trees_[i].shape.kind != kindOf(type))
                continue;
            bool fits = true;
            for (std::size_t c = 0; c < records.size() && fits; ++c)
                fits = rules_[i].holds(records[c]) && (trees_[i].shape.kind == TreeKind::Index ||
                                                       inRanges(uncovered_[i], cells[c]->rowid));
            if (fits)
                candidates.push_back(i);
        }
        // Of several trees, the one whose field count the records have.
        if (candidates.size() > 1)
            std::erase_if(candidates, [&](std::size_t tree) {
                return !std::all_of(records.begin(), records.end(), [&](const Record& record) {
                    return rules_[tree].holds(record, true);
                });
            });
        return candidates;
    }

    // Whether `ranges` (in order, none overlapping) hold `rowid`.
    static bool inRanges(const std::vector<KeyRange>& ranges, std::int64_t rowid) {
        const auto after =
            std::partition_point(ranges.begin(), ranges.end(),
                                 [&](const KeyRange& range) { return range.above < rowid; });
        return after != ranges.begin() && std::prev(after)->holds(rowid);
    }

    // Each tree's uncovered ranges in order, those that overlap or meet
    // made one: a tree may lose thousands of ranges (a root whose pointers
    // all lead to one page), and each row of a stray page is looked up in
    // them.
    void orderUncovered() {
        uncovered_.clear();
        for (const TreePlacement& tree : placement_.trees) {
            std::vector<KeyRange> ranges = tree.uncovered;
            std::sort(ranges.begin(), ranges.end(),
                      [](const KeyRange& a, const KeyRange& b) { return a.above < b.above; });
            std::vector<KeyRange> merged;
            for (const KeyRange& range : ranges) {
                if (!merged.empty() && range.above <= merged.back().upTo)
                    merged.back().upTo = std::max(merged.back().upTo, range.upTo);
                else
                    merged.push_back(range);
            }
            uncovered_.push_back(std::move(merged));
        }
    }

    // A page no tree takes, of a kind that holds rows; a page the whole list
    // of free pages names is none.
    bool isStrayPage(std::uint32_t number) {
        if (taken_[number] || (listWhole_ && free_.pages[number]) ||
            pages_.file().isBookkeepingPage(number))
            return false;
        const ReadPage* page = pages_.read(number);
        return page && page->page.type != PageType::TableInterior;
    }

    // The tables page `number` may be a misfiled page of (see
    // Placement::misfiled), its records `records`; none when it is none.
    std::vector<std::size_t> misfiledOf(std::uint32_t number,
                                        const std::vector<Record>& records) const {
        std::vector<std::size_t> owners;
        const auto reachers = reachers_.find(number);
        if (free_.pages[number] || reachers == reachers_.end())
            return owners;
        const auto isTable = [&](std::size_t tree) {
            return trees_[tree].shape.kind == TreeKind::Table;
        };
        const auto holdsAll = [&](std::size_t tree) {
            return std::all_of(records.begin(), records.end(), [&](const Record& record) {
                return rules_[tree].holds(record, true);
            });
        };
        const auto& by = reachers->second;
        if (std::none_of(by.begin(), by.end(), isTable) ||
            std::any_of(by.begin(), by.end(), holdsAll))
            return owners;
        for (std::size_t tree = 0; tree < trees_.size(); ++tree)
            if (isTable(tree) && trees_[tree].holdsRows && holdsAll(tree))
                owners.push_back(tree);
        return owners;
    }

    void takeStrayPages() {
        orderUncovered();
        const PageFile& file = pages_.file();
        std::size_t cellCount = 0;
        for (std::uint32_t number = 2; number <= file.pageCount(); ++number)
            if (isStrayPage(number))
                cellCount += pages_.read(number)->cells.size();
        placement_.strays.reserve(cellCount);
        for (std::uint32_t number = 2; number <= file.pageCount(); ++number) {
            if (!isStrayPage(number))
                continue;
            const ReadPage* page = pages_.read(number);
            auto& records = strayRecords_;
            records.resize(page->cells.size());
            std::size_t read = 0;
            std::vector<const Cell*> cells;
            std::vector<const Cell*> rivals;
            for (const Cell& cell : page->cells) {
                if (decodeFieldKindsInto(cell.payload, records[read])) {
                    const Cell* rival = &cell;
                    rivals.push_back(takeOverflow(cell, &rival) ? nullptr : rival);
                    cells.push_back(&cell);
                    ++read;
                }
            }
            records.resize(read);
            if (cells.empty())
                continue;
            taken_[number] = true;
            auto candidates = candidatesFor(page->page.type, cells, records);
            if (!candidates.empty() &&
                std::none_of(candidates.begin(), candidates.end(),
                             [&](std::size_t tree) { return trees_[tree].holdsRows; }))
                continue;
            // A page freed long ago may hold anything, unless it is where
            // a tree leads and of that tree's shape: a page no tree leads to
            // is never placed (see StrayRow), one a tree leads to not of its
            // shape goes to none.  A misfiled page is its table's only on
            // the word of its indexes.
            const bool mayBeFree = !listWhole_ && !ledTo_[number];
            auto misfiled = misfiledOf(number, records);
            if ((!listWhole_ && !inPlace_[number] && !mayBeFree) || !misfiled.empty())
                candidates.clear();
            if (!misfiled.empty())
                placement_.misfiled.emplace(number, std::move(misfiled));
            for (std::size_t c = 0; c < cells.size(); ++c)
                placement_.strays.push_back(
                    {{number, cells[c]},
                     candidates.size() == 1 ? std::optional(candidates.front()) : std::nullopt,
                     rivals[c],
                     mayBeFree});
        }
    }

    PageCache& pages_;
    const std::vector<PlacementTree>& trees_;
    FreePages free_;
    std::vector<TreeRule> rules_;
    std::vector<bool> taken_;       // pages a tree or a cell took
    std::vector<bool> inPlace_;     // of pages alike, the one a tree reaches whose shape it has
    std::vector<bool> copies_;      // pages a tree reaches copied from a page that may be free
    std::vector<bool> copiedFrom_;  // the pages that may be free they copy
    std::vector<bool> overflowCopies_;  // overflow pages written over with a reached page
    std::vector<bool> ledTo_;       // pages a tree leads to, taken or not
    // By page: the trees that reach it (pages a tree takes rows from).
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> reachers_;
    bool listWhole_ = true;  // the list of free pages is whole (see freeListWhole)
    std::unordered_set<const Cell*> sharedCells_;  // cells that do not keep their overflow pages
    std::unordered_map<std::uint32_t, const Cell*> overflowOwners_;  // the cell that took each
    std::vector<std::vector<KeyRange>> uncovered_;  // by tree: its uncovered ranges, in order
    Placement placement_;
    Record record_;                     // a record being read, its room used again
    std::vector<Record> strayRecords_;  // those of a stray page, their room used again
};

}  // namespace

Placement placeRows(PageCache& pages, const std::vector<PlacementTree>& trees) {
    return Placer(pages, trees).run();
}

}  // namespace tavora::db::file_format
