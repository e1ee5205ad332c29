#include "platform/db/repair/cell_census.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/db/repair/census_cells.h"
#include "platform/db/repair/row_owner.h"
#include "platform/db/repair/schema_pages.h"

namespace tavora::db {

namespace {

using file_format::Cell;
using file_format::CellsByBytes;
using file_format::CountedCells;
using file_format::PageRow;
using file_format::Record;

constexpr std::size_t kNoTree = static_cast<std::size_t>(-1);

bool isList(const SalvageTree& tree) {
    return tree.name == "sqlite_master";
}

// By page: those the trees of tables without rowids took, whose cells are
// rows.
std::vector<bool> pagesOfTablesWithoutRowids(const file_format::PageCache& pages,
                                             const std::vector<SalvageTree>& trees,
                                             const file_format::Placement& placement) {
    std::vector<bool> taken(std::size_t{pages.file().pageCount()} + 1, false);
    for (std::size_t i = 0; i < trees.size() && i < placement.trees.size(); ++i)
        if (trees[i].copied && trees[i].shape.kind == file_format::TreeKind::Index)
            for (const auto& [page, range] : placement.trees[i].pages)
                if (page < taken.size())
                    taken[page] = true;
    return taken;
}

class Census {
  public:
    Census(file_format::PageCache& pages, const std::vector<SalvageTree>& trees,
           const file_format::Placement& placement, const TableWitnesses& witnesses,
           RowVerdicts& verdicts, bool listWhole)
        : trees_(trees),
          placement_(placement),
          listWhole_(listWhole),
          witnesses_(witnesses),
          verdicts_(verdicts),
          counted_(pages, pagesOfTablesWithoutRowids(pages, trees, placement)),
          reachedBy_(std::size_t{pages.file().pageCount()} + 1, kNoTree) {
        for (std::size_t i = 0; i < placement.trees.size(); ++i)
            for (const auto& [page, range] : placement.trees[i].pages)
                if (page < reachedBy_.size())
                    reachedBy_[page] = i;
    }

    CellCensus run() {
        setAsideBefore_ = verdicts_.aside.size();
        noteAccounted();
        for (const CountedCells::Leaf& leaf : counted_.leaves())
            for (std::size_t i = 0; i < leaf.read->cells.size(); ++i)
                count(leaf.page, leaf.read->cells[i], fates_[leaf.first + i]);
        census_.unaccounted = static_cast<std::int64_t>(verdicts_.aside.size() - setAsideBefore_);
        census_.setAside += census_.unaccounted;
        if (census_.unaccounted > 0)
            verdicts_.agree = false;
        attributeSetAside();
        return std::move(census_);
    }

  private:
    enum class Fate : std::uint8_t { None, Placed, SetAside, Lost };

    // Each row the rules accounted for, with its fate: the rows placed, those
    // set aside before the census, and the rows lost and told.
    template <class Each>
    void forEachAccounted(Each each) const {
        for (std::size_t i = 0; i < trees_.size(); ++i) {
            // SQLite's own rows (the AUTOINCREMENT counters) go with the
            // tables; the list of tables is read with the schema.
            const bool own = trees_[i].shape.kind == file_format::TreeKind::Table &&
                             isInternal(trees_[i].name) && !isList(trees_[i]);
            for (const PageRow& row : own ? placement_.trees[i].rows : verdicts_.placed[i])
                each(row, Fate::Placed);
        }
        for (std::size_t i = 0; i < setAsideBefore_; ++i)
            each(verdicts_.aside[i].row, Fate::SetAside);
        for (std::size_t i = 0; i < trees_.size(); ++i)
            if (trees_[i].copied)
                for (const PageRow& row : placement_.trees[i].payloadElsewhere)
                    each(row, Fate::Lost);
    }

    // A cell accounted for twice keeps the first fate it was given.
    void noteAccounted() {
        fates_.assign(counted_.size(), Fate::None);
        forEachAccounted([&](const PageRow& row, Fate fate) {
            if (const auto number = counted_.numberOf(row); number && fates_[*number] == Fate::None)
                fates_[*number] = fate;
            if (fate != Fate::Lost)
                ++placedOrSetAside_;
        });
    }

    bool onListPage(std::uint32_t page) const {
        return reachedBy_[page] != kNoTree && isList(trees_[reachedBy_[page]]);
    }

    bool reachedByTable(std::uint32_t page) const {
        return reachedBy_[page] != kNoTree && trees_[reachedBy_[page]].copied;
    }

    void count(std::uint32_t page, const Cell& cell, Fate fate) {
        ++census_.cells;
        if (fate != Fate::None) {
            ++(fate == Fate::Placed     ? census_.placed
               : fate == Fate::SetAside ? census_.setAside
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
        if (!byBytes_) {
            byBytes_.emplace(placedOrSetAside_);
            forEachAccounted([&](const PageRow& row, Fate fate) {
                if (fate != Fate::Lost)
                    byBytes_->add(*row.cell);
            });
        }
        return byBytes_->holdsCopyOf(cell);
    }

    // The tree a row of a page no tree reaches goes to, when it is a table's.
    std::optional<std::size_t> strayTreeOf(const PageRow& row) {
        if (!straysNoted_) {
            straysNoted_ = true;
            strayTrees_.assign(counted_.size(), kNoStrayTree);
            // A cell listed twice goes to the first tree it was given.
            for (const auto& stray : placement_.strays) {
                if (!stray.tree || !trees_[*stray.tree].copied)
                    continue;
                if (const auto number = counted_.numberOf(stray.row)) {
                    if (strayTrees_[*number] == kNoStrayTree)
                        strayTrees_[*number] = static_cast<std::uint32_t>(*stray.tree);
                } else {
                    uncountedStrayTrees_.emplace(stray.row.cell, *stray.tree);
                }
            }
        }
        if (const auto number = counted_.numberOf(row)) {
            if (strayTrees_[*number] == kNoStrayTree)
                return std::nullopt;
            return strayTrees_[*number];
        }
        if (const auto stray = uncountedStrayTrees_.find(row.cell);
            stray != uncountedStrayTrees_.end())
            return stray->second;
        return std::nullopt;
    }

    // The table a row set aside is set aside from, when one is shown.
    std::optional<std::size_t> ownerOf(const AsideRow& aside) {
        if (aside.from)
            return static_cast<std::size_t>(aside.from - trees_.data());
        const std::uint32_t page = aside.row.page;
        if (!aside.placeDenied && page < reachedBy_.size() && reachedByTable(page))
            return reachedBy_[page];
        if (const auto tree = strayTreeOf(aside.row))
            return tree;
        if (!file_format::decodeRecordInto(aside.row.cell->payload, record_))
            return std::nullopt;
        const auto owner =
            toldOwner(trees_, witnesses_, aside.row, record_, placement_.readsAsNumber,
                      [&](std::size_t t) { return !placement_.trees[t].whole; });
        // A table the list lost may fit it as well: only a whole index
        // shows it a table's.  Nor is it the table whose virtual table
        // denies it.
        if (owner && ((!listWhole_ && !witnesses_[*owner]->any()) ||
                      placement_.trees[*owner].deniedByModule.contains(aside.row.cell)))
            return std::nullopt;
        return owner;
    }

    void attributeSetAside() {
        for (const AsideRow& aside : verdicts_.aside) {
            if (const auto owner = ownerOf(aside))
                ++census_.setAsideFrom[trees_[*owner].name];
            else
                ++census_.ownedByNoTable;
        }
    }

    static constexpr std::uint32_t kNoStrayTree = static_cast<std::uint32_t>(-1);

    const std::vector<SalvageTree>& trees_;
    const file_format::Placement& placement_;
    bool listWhole_;  // the list of tables' own tree read whole
    const TableWitnesses& witnesses_;
    RowVerdicts& verdicts_;
    CountedCells counted_;
    std::vector<std::size_t> reachedBy_;  // by page: the tree that took it
    std::size_t setAsideBefore_ = 0;      // the rows set aside before the census
    std::vector<Fate> fates_;             // by counted cell
    std::size_t placedOrSetAside_ = 0;    // rows, a cell listed twice counted twice
    std::optional<CellsByBytes> byBytes_;
    bool straysNoted_ = false;
    std::vector<std::uint32_t> strayTrees_;  // by counted cell
    std::unordered_map<const Cell*, std::size_t> uncountedStrayTrees_;
    Record record_;  // the record being read, its room used again
    CellCensus census_;
};

}  // namespace

CellCensus takeCensus(file_format::PageCache& pages, const std::vector<SalvageTree>& trees,
                      const file_format::Placement& placement, const TableWitnesses& witnesses,
                      RowVerdicts& verdicts, bool listWhole) {
    return Census(pages, trees, placement, witnesses, verdicts, listWhole).run();
}

}  // namespace tavora::db
