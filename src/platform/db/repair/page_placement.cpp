#include "platform/db/repair/page_placement.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tavora::db::file_format {

namespace {

std::string_view viewOf(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Groups of pages that hold rows and whose bytes are the same: a page
// written over with a copy of another, and the other.  Free pages are left
// out, for a page freed may keep what a page in use holds.  Pages are sorted
// by a digest of their first and last bytes; only pages of one digest are
// compared whole.
std::vector<std::vector<std::uint32_t>> alikePages(PageCache& pages, const FreePages& free) {
    const PageFile& file = pages.file();
    constexpr std::size_t kEnds = 64;
    std::vector<std::pair<std::size_t, std::uint32_t>> digests;
    for (std::uint32_t number = 1; number <= file.pageCount(); ++number) {
        const ReadPage* page = free.pages[number] ? nullptr : pages.read(number);
        if (!page || page->cells.empty() || page->page.type == PageType::TableInterior)
            continue;
        const std::string_view bytes = viewOf(file.page(number));
        const std::size_t ends = std::min(kEnds, bytes.size());
        digests.emplace_back(std::hash<std::string_view>()(bytes.substr(0, ends)) * 31 +
                                 std::hash<std::string_view>()(bytes.substr(bytes.size() - ends)),
                             number);
    }
    std::sort(digests.begin(), digests.end());
    std::vector<std::vector<std::uint32_t>> groups;
    for (std::size_t first = 0; first < digests.size();) {
        std::size_t end = first + 1;
        while (end < digests.size() && digests[end].first == digests[first].first)
            ++end;
        // Within one digest, pages whose bytes are the same.
        std::vector<std::uint32_t> left;
        for (std::size_t i = first; i < end; ++i)
            left.push_back(digests[i].second);
        while (left.size() > 1) {
            const std::string_view bytes = viewOf(file.page(left.front()));
            std::vector<std::uint32_t> same;
            std::vector<std::uint32_t> other;
            for (const std::uint32_t page : left)
                (viewOf(file.page(page)) == bytes ? same : other).push_back(page);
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
    // each field seen on a page only this tree reaches, learnt when first
    // asked for.
    void learnFrom(std::span<const Cell> cells) { toLearn_.push_back(cells); }

    void learn() const {
        for (const auto cells : toLearn_)
            learnCells(cells);
        toLearn_.clear();
    }

    void learnCells(std::span<const Cell> cells) const {
        for (const Cell& cell : cells) {
            if (!decodeRecordInto(cell.payload, scratch_) || !fits(shape_, scratch_))
                continue;
            const Record* record = &scratch_;
            if (shape_.fewerFieldsAllowed)
                counts_.insert(record->size());
            seen_ = true;
            kinds_.resize(std::max(kinds_.size(), record->size()));
            for (std::size_t i = 0; i < record->size(); ++i)
                kinds_[i] |= kindBit((*record)[i]);
        }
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

    // Most of the page's records are of this tree; a page with none (the
    // root of an empty table or index) holds nothing against it.
    bool takes(std::span<const Cell> cells, bool exactly = false) const {
        std::size_t held = 0;
        for (const Cell& cell : cells)
            if (decodeRecordInto(cell.payload, scratch_) && holds(scratch_, exactly))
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

    mutable std::vector<std::span<const Cell>> toLearn_;
    mutable std::set<std::size_t> counts_;
    mutable std::vector<unsigned> kinds_;  // per field, a bit for each kind of value seen
    mutable bool seen_ = false;
    mutable Record scratch_;  // a record being read, its room used again
};

class Placer {
  public:
    Placer(PageCache& pages, const std::vector<PlacementTree>& trees)
        : pages_(pages),
          trees_(trees),
          free_(readFreeList(pages.file())),
          taken_(std::size_t{pages.file().pageCount()} + 1),
          inPlace_(taken_.size()) {
        placement_.trees.resize(trees.size());
        for (const auto& tree : trees)
            rules_.emplace_back(tree.shape);
    }

    Placement run() {
        const std::vector<TreeReach> reaches = reachTrees();
        const auto reachers = reachersOf(reaches);
        std::unordered_map<std::uint32_t, std::size_t> owners;
        for (const auto& [page, trees] : reachers) {
            std::vector<std::size_t> fitting;
            const auto& cells = pages_.read(page)->cells;
            for (const std::size_t tree : trees)
                if (rules_[tree].takes(cells))
                    fitting.push_back(tree);
            // Of several trees, the one whose field count the records have.
            if (fitting.size() > 1)
                std::erase_if(fitting,
                              [&](std::size_t tree) { return !rules_[tree].takes(cells, true); });
            if (fitting.size() == 1) {
                owners[page] = fitting.front();
                taken_[page] = true;
            }
        }
        for (std::size_t i = 0; i < trees_.size(); ++i) {
            TreePlacement& tree = placement_.trees[i];
            tree.whole = reaches[i].whole;
            tree.uncovered = reaches[i].uncovered;
            std::size_t cells = 0;
            for (const auto& [page, range] : reaches[i].pages)
                cells += pages_.read(page)->cells.size();
            tree.rows.reserve(cells);
            for (const auto& [page, range] : reaches[i].pages) {
                const auto owner = owners.find(page);
                if (owner == owners.end() || owner->second != i)
                    loseRange(tree, range);
                else
                    takeReachedPage(i, page, range);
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

    // Each tree as its pages lead.  Of pages alike, the one a tree reaches
    // and whose records have that tree's field count is in its place when
    // it is the only such one and every other is where a tree leads (and
    // out of its order, or not of its shape); otherwise which one is in its
    // place cannot be told, and no tree takes any of them.  The field counts
    // a tree's pages show are learnt from the pages only it reaches and of
    // which there is no copy.
    std::vector<TreeReach> reachTrees() {
        std::vector<bool> refusedPages(taken_.size());
        const auto refused = [&](std::uint32_t page) {
            return page < refusedPages.size() && refusedPages[page];
        };
        std::vector<TreeReach> reaches;
        for (const auto& tree : trees_)
            reaches.push_back(reachTree(pages_, tree.root, tree.shape.kind, refused));
        const auto groups = alikePages(pages_, free_);
        std::vector<bool> alike(taken_.size());
        for (const auto& group : groups)
            for (const std::uint32_t page : group)
                alike[page] = true;
        const auto reachers = reachersOf(reaches);
        for (std::size_t i = 0; i < trees_.size(); ++i)
            for (const auto& [page, range] : reaches[i].pages)
                if (reachers.at(page).size() == 1 && !alike[page])
                    rules_[i].learnFrom(pages_.read(page)->cells);
        std::vector<bool> ledTo(taken_.size());
        for (const auto& reach : reaches) {
            for (const auto& [page, range] : reach.pages)
                ledTo[page] = true;
            for (const std::uint32_t page : reach.outOfOrder)
                if (page < ledTo.size())
                    ledTo[page] = true;
        }
        bool anyRefused = false;
        for (const auto& group : groups) {
            std::vector<std::uint32_t> inPlace;
            for (const std::uint32_t page : group) {
                const auto found = reachers.find(page);
                if (found != reachers.end() &&
                    std::any_of(found->second.begin(), found->second.end(), [&](std::size_t tree) {
                        return rules_[tree].takes(pages_.read(page)->cells, true);
                    }))
                    inPlace.push_back(page);
            }
            const bool allLedTo = std::all_of(group.begin(), group.end(),
                                              [&](std::uint32_t page) { return ledTo[page]; });
            for (const std::uint32_t page : group)
                if (!(allLedTo && inPlace.size() == 1 && inPlace.front() == page)) {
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

    // A page a tree took that the list of free pages also names, or whose
    // bytes are a free page's (a page with rows: empty ones are alike).
    void noteFreePageEvidence(const std::unordered_map<std::uint32_t, std::size_t>& owners) {
        const PageFile& file = pages_.file();
        placement_.evidence.assign(taken_.size(), 0);
        std::unordered_set<std::string_view> freeBytes;
        for (std::uint32_t number = 2; number < free_.pages.size(); ++number)
            if (free_.pages[number])
                freeBytes.insert(viewOf(file.page(number)));
        for (const auto& [page, tree] : owners) {
            if (free_.pages[page])
                placement_.evidence[page] |= kOnFreeList;
            else if (!pages_.read(page)->cells.empty() &&
                     freeBytes.contains(viewOf(file.page(page))))
                placement_.evidence[page] |= kCopyOfFreePage;
        }
    }

    static void loseRange(TreePlacement& tree, const KeyRange& range) {
        tree.whole = false;
        tree.uncovered.push_back(range);
    }

    // The overflow pages of a cell, when none of them is a page a tree
    // took or another cell's: a damaged cell may name any page.
    bool takeOverflow(const Cell& cell) {
        for (const std::uint32_t page : cell.overflowPages())
            if (taken_[page])
                return false;
        for (const std::uint32_t page : cell.overflowPages())
            taken_[page] = true;
        return true;
    }

    void takeReachedPage(std::size_t index, std::uint32_t number, const KeyRange& range) {
        TreePlacement& tree = placement_.trees[index];
        const ReadPage& page = *pages_.read(number);
        if (!page.whole)
            tree.whole = false;
        const bool table = trees_[index].shape.kind == TreeKind::Table;
        for (const Cell& cell : page.cells) {
            if (decodeRecordInto(cell.payload, record_) && rules_[index].holds(record_) &&
                (!table || range.holds(cell.rowid)) && takeOverflow(cell))
                tree.rows.push_back({number, &cell});
            else
                ++tree.damagedCells;
        }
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
            for (std::size_t c = 0; c < records.size() && fits; ++c) {
                const std::int64_t rowid = cells[c]->rowid;
                fits = rules_[i].holds(records[c]) &&
                       (trees_[i].shape.kind == TreeKind::Index ||
                        std::any_of(tree.uncovered.begin(), tree.uncovered.end(),
                                    [&](const KeyRange& range) { return range.holds(rowid); }));
            }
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

    // A page no tree reaches, of a kind that holds rows.
    bool isStrayPage(std::uint32_t number) {
        if (taken_[number] || free_.pages[number] || pages_.file().isBookkeepingPage(number))
            return false;
        const ReadPage* page = pages_.read(number);
        return page && page->page.type != PageType::TableInterior;
    }

    void takeStrayPages() {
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
            std::vector<bool> shared;
            for (const Cell& cell : page->cells) {
                if (decodeRecordInto(cell.payload, records[read])) {
                    shared.push_back(!takeOverflow(cell));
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
            // a tree leads and of that tree's shape.
            if (!free_.whole && !inPlace_[number])
                candidates.clear();
            for (std::size_t c = 0; c < cells.size(); ++c)
                placement_.strays.push_back(
                    {{number, cells[c]},
                     candidates.size() == 1 ? std::optional(candidates.front()) : std::nullopt,
                     shared[c]});
        }
    }

    PageCache& pages_;
    const std::vector<PlacementTree>& trees_;
    FreePages free_;
    std::vector<TreeRule> rules_;
    std::vector<bool> taken_;    // pages a tree or a cell took
    std::vector<bool> inPlace_;  // of pages alike, the one a tree reaches whose shape it has
    Placement placement_;
    Record record_;                     // a record being read, its room used again
    std::vector<Record> strayRecords_;  // those of a stray page, their room used again
};

}  // namespace

Placement placeRows(PageCache& pages, const std::vector<PlacementTree>& trees) {
    return Placer(pages, trees).run();
}

}  // namespace tavora::db::file_format
