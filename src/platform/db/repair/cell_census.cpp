#include "platform/db/repair/cell_census.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/db/repair/page_likeness.h"
#include "platform/db/repair/row_owner.h"
#include "platform/db/repair/schema_pages.h"

namespace tavora::db {

namespace {

using file_format::Cell;
using file_format::cellDigest;
using file_format::FieldValue;
using file_format::PageRow;
using file_format::Record;
using file_format::sameCell;

constexpr std::size_t kNoTree = static_cast<std::size_t>(-1);

bool isList(const SalvageTree& tree) {
    return tree.name == "sqlite_master";
}

class Census {
  public:
    Census(file_format::PageCache& pages, const std::vector<SalvageTree>& trees,
           const file_format::Placement& placement, const TableWitnesses& witnesses,
           RowVerdicts& verdicts)
        : pages_(pages),
          trees_(trees),
          placement_(placement),
          witnesses_(witnesses),
          verdicts_(verdicts),
          reachedBy_(std::size_t{pages.file().pageCount()} + 1, kNoTree) {
        for (std::size_t i = 0; i < placement.trees.size(); ++i)
            for (const auto& [page, range] : placement.trees[i].pages)
                if (page < reachedBy_.size())
                    reachedBy_[page] = i;
    }

    CellCensus run() {
        noteAccounted();
        const std::size_t setAsideBefore = verdicts_.aside.size();
        const file_format::PageFile& file = pages_.file();
        for (std::uint32_t number = 1; number <= file.pageCount(); ++number) {
            if (file.isBookkeepingPage(number))
                continue;
            const auto* page = pages_.read(number);
            if (!page || page->page.type != file_format::PageType::TableLeaf)
                continue;
            for (const Cell& cell : page->cells)
                count(number, cell);
        }
        census_.unaccounted = static_cast<std::int64_t>(verdicts_.aside.size() - setAsideBefore);
        census_.setAside += census_.unaccounted;
        if (census_.unaccounted > 0)
            verdicts_.agree = false;
        attributeSetAside();
        return std::move(census_);
    }

  private:
    enum class Fate : std::uint8_t { Placed, SetAside, Lost };

    void noteAccounted() {
        for (std::size_t i = 0; i < trees_.size(); ++i) {
            // SQLite's own rows (the AUTOINCREMENT counters) go with the
            // tables; the list of tables is read with the schema.
            const bool own = trees_[i].shape.kind == file_format::TreeKind::Table &&
                             isInternal(trees_[i].name) && !isList(trees_[i]);
            const auto& rows = own ? placement_.trees[i].rows : verdicts_.placed[i];
            for (const PageRow& row : rows)
                fates_.emplace(row.cell, Fate::Placed);
        }
        for (const AsideRow& aside : verdicts_.aside)
            fates_.emplace(aside.row.cell, Fate::SetAside);
        for (std::size_t i = 0; i < trees_.size(); ++i)
            if (trees_[i].copied)
                for (const PageRow& row : placement_.trees[i].payloadElsewhere)
                    fates_.emplace(row.cell, Fate::Lost);
    }

    bool onListPage(std::uint32_t page) const {
        return reachedBy_[page] != kNoTree && isList(trees_[reachedBy_[page]]);
    }

    bool reachedByTable(std::uint32_t page) const {
        return reachedBy_[page] != kNoTree && trees_[reachedBy_[page]].copied;
    }

    void count(std::uint32_t page, const Cell& cell) {
        ++census_.cells;
        if (const auto fate = fates_.find(&cell); fate != fates_.end()) {
            ++(fate->second == Fate::Placed     ? census_.placed
               : fate->second == Fate::SetAside ? census_.setAside
                                                : census_.lost);
            return;
        }
        if (onListPage(page)) {
            ++census_.listRecords;
            return;
        }
        // A copy is dropped before its payload is put together: its overflow
        // pages may be the page it lies on, written over.
        if (copiesAnAccountedCell(cell)) {
            ++census_.dropped;
            return;
        }
        if (!file_format::decodeRecordInto(cell.payload, record_)) {
            ++census_.damaged;
            return;
        }
        if (!reachedByTable(page) && ofTheListsShape(record_)) {
            ++census_.listRecords;
            return;
        }
        const bool reached = reachedBy_[page] != kNoTree;
        if (!reached && placement_.freeListReadWhole && page < placement_.freePages.size() &&
            placement_.freePages[page]) {
            ++census_.dropped;
            return;
        }
        verdicts_.aside.push_back({{page, &cell}, why::kUnaccounted, nullptr});
    }

    // Whether the same cell was placed or set aside from another page.  The
    // cells are looked up by their bytes only when one is needed.
    bool copiesAnAccountedCell(const Cell& cell) {
        if (!indexed_) {
            indexed_ = true;
            byBytes_.reserve(fates_.size());
            for (const auto& [accounted, fate] : fates_)
                if (fate != Fate::Lost)
                    byBytes_.emplace(cellDigest(*accounted), accounted);
        }
        const auto [first, last] = byBytes_.equal_range(cellDigest(cell));
        return std::any_of(first, last, [&](const auto& entry) {
            return entry.second != &cell && sameCell(*entry.second, cell);
        });
    }

    // The table a row set aside is set aside from, when one is shown.
    std::optional<std::size_t> ownerOf(const AsideRow& aside) {
        if (aside.from)
            return static_cast<std::size_t>(aside.from - trees_.data());
        const std::uint32_t page = aside.row.page;
        if (page < reachedBy_.size() && reachedByTable(page))
            return reachedBy_[page];
        if (const auto stray = strayTrees_.find(aside.row.cell); stray != strayTrees_.end())
            return stray->second;
        if (!file_format::decodeRecordInto(aside.row.cell->payload, record_))
            return std::nullopt;
        return soleOwner(trees_, witnesses_, aside.row, record_,
                         [](std::size_t) { return true; });
    }

    void attributeSetAside() {
        for (const auto& stray : placement_.strays)
            if (stray.tree && trees_[*stray.tree].copied)
                strayTrees_.emplace(stray.row.cell, *stray.tree);
        for (const AsideRow& aside : verdicts_.aside) {
            if (const auto owner = ownerOf(aside))
                ++census_.setAsideFrom[trees_[*owner].name];
            else
                ++census_.ownedByNoTable;
        }
    }

    file_format::PageCache& pages_;
    const std::vector<SalvageTree>& trees_;
    const file_format::Placement& placement_;
    const TableWitnesses& witnesses_;
    RowVerdicts& verdicts_;
    std::vector<std::size_t> reachedBy_;  // by page: the tree that took it
    std::unordered_map<const Cell*, Fate> fates_;
    std::unordered_multimap<std::uint64_t, const Cell*> byBytes_;
    bool indexed_ = false;
    std::unordered_map<const Cell*, std::size_t> strayTrees_;
    Record record_;  // the record being read, its room used again
    CellCensus census_;
};

}  // namespace

CellCensus takeCensus(file_format::PageCache& pages, const std::vector<SalvageTree>& trees,
                      const file_format::Placement& placement, const TableWitnesses& witnesses,
                      RowVerdicts& verdicts) {
    return Census(pages, trees, placement, witnesses, verdicts).run();
}

}  // namespace tavora::db
