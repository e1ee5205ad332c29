#include "platform/db/repair/row_verdicts.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "platform/basic/text.h"
#include "platform/db/repair/index_witness.h"
#include "platform/db/repair/row_owner.h"

namespace tavora::db {

namespace {

using file_format::PageRow;
using file_format::Record;

bool samePayload(const PageRow& a, const PageRow& b) {
    return file_format::samePayload(a.cell->payload, b.cell->payload);
}

// A row and its rowid, to know a copy of it.
struct RowPrint {
    std::size_t operator()(const file_format::Cell* cell) const {
        const auto local = cell->payload.local();
        return std::hash<std::string_view>()(
                   {reinterpret_cast<const char*>(local.data()), local.size()}) ^
               std::hash<std::int64_t>()(cell->rowid);
    }
    bool operator()(const file_format::Cell* a, const file_format::Cell* b) const {
        return a->rowid == b->rowid && file_format::samePayload(a->payload, b->payload);
    }
};

class Judge {
  public:
    Judge(const std::vector<SalvageTree>& trees, const file_format::Placement& placement,
          bool complete)
        : trees_(trees), placement_(placement), complete_(complete) {
        verdicts_.placed.resize(trees.size());
        placedByKey_.resize(trees.size());
        for (std::size_t i = 0; i < trees.size(); ++i) {
            witnesses_.push_back(witnessOf(i));
            verdicts_.witnessed.push_back(trees[i].copied && witnesses_.back()->any());
            // Room for the rows the indexes name, or those the tree holds.
            if (trees[i].copied)
                verdicts_.placed[i].reserve(verdicts_.witnessed.back()
                                                ? witnesses_.back()->keys()
                                                : placement.trees[i].rows.size());
        }
        claims_.reserve(placement.strays.size());
    }

    RowVerdicts run() {
        for (const auto& tree : placement_.trees) {
            lost_.push_back(tree.uncovered);
            lost_.back().insert(lost_.back().end(), tree.damaged.begin(), tree.damaged.end());
        }
        findLostPagesAgainstTrees();
        for (std::size_t i = 0; i < trees_.size(); ++i)
            if (trees_[i].copied && witnesses_[i]->any())
                judgeWitnessedTree(i);
        for (std::size_t i = 0; i < trees_.size(); ++i)
            if (trees_[i].copied && !witnesses_[i]->any())
                judgeTree(i);
        orderLostRanges();
        settleDeniedRows();
        settleMisfiledPages();
        for (const auto& stray : placement_.strays)
            judgeStray(stray);
        settleClaims();
        for (std::size_t i = 0; i < trees_.size(); ++i)
            if (trees_[i].copied && witnesses_[i]->any())
                countWitnessedRows(i);
        settleAgreement();
        return std::move(verdicts_);
    }

  private:
    std::uint8_t evidenceOf(std::uint32_t page) const {
        return page < placement_.evidence.size() ? placement_.evidence[page] : 0;
    }

    bool freeEvidence(std::uint32_t page) const { return evidenceOf(page) != 0; }

    bool isRowidTable(std::size_t i) const {
        return trees_[i].shape.kind == file_format::TreeKind::Table;
    }

    // The key range of a page of table `i`'s tree is lost: the rows its
    // indexes name there may be found on pages no tree reaches, and count.
    void loseRangeOf(std::size_t i, std::uint32_t page) {
        if (!lostPages_.insert({i, page}).second)
            return;
        const auto& pages = placement_.trees[i].pages;
        const auto found = std::find_if(pages.begin(), pages.end(),
                                        [&](const auto& taken) { return taken.first == page; });
        if (found != pages.end())
            lost_[i].push_back(found->second);
    }

    // Each tree's lost ranges in key order, those that overlap made one.
    void orderLostRanges() {
        for (auto& ranges : lost_) {
            std::sort(ranges.begin(), ranges.end(),
                      [](const auto& a, const auto& b) { return a.above < b.above; });
            std::vector<file_format::KeyRange> merged;
            for (const auto& range : ranges) {
                if (!merged.empty() && range.above < merged.back().upTo)
                    merged.back().upTo = std::max(merged.back().upTo, range.upTo);
                else
                    merged.push_back(range);
            }
            ranges = std::move(merged);
        }
    }

    // Whether a key of table `i` lies where its tree lost pages (a table
    // without rowids keys its rows by their values: anywhere, when its tree
    // lost any).  The ranges are in order.
    bool inLost(std::size_t i, IndexWitness::Key key) const {
        const auto& ranges = lost_[i];
        if (!isRowidTable(i))
            return !ranges.empty();
        const auto rowid = static_cast<std::int64_t>(key);
        const auto after = std::partition_point(
            ranges.begin(), ranges.end(), [&](const auto& range) { return range.above < rowid; });
        return after != ranges.begin() && std::prev(after)->holds(rowid);
    }

    // Rows of pages no tree reaches, while the list of free pages is whole
    // and names no page a tree takes (so that they are no rows freed long
    // ago: a list at odds with a tree may have lost a page it named), that
    // hold the rowid of a row of the one table whose shape they fit, with
    // other values: which of the two is the table's no page tells, unless
    // its indexes name only the tree's row.  Both are set aside, and the
    // tree's page is lost.
    void findLostPagesAgainstTrees() {
        if (!placement_.freeListWhole || placement_.strays.empty() ||
            std::any_of(placement_.evidence.begin(), placement_.evidence.end(),
                        [](std::uint8_t bits) { return (bits & file_format::kOnFreeList) != 0; }))
            return;
        // A table's tree rows by rowid, made when a stray row first fits it.
        std::vector<std::optional<std::unordered_map<std::int64_t, const PageRow*>>> byRowid(
            trees_.size());
        const auto treeRowsOf = [&](std::size_t i) -> const auto& {
            if (!byRowid[i]) {
                auto& rows = byRowid[i].emplace();
                for (const PageRow& row : placement_.trees[i].rows)
                    if ((evidenceOf(row.page) & file_format::kCopyOfFreePage) == 0)
                        rows.emplace(row.cell->rowid, &row);
            }
            return *byRowid[i];
        };
        Record treeRecord;
        for (const auto& stray : placement_.strays) {
            const PageRow& row = stray.row;
            if (evidenceOf(row.page) != 0 ||
                !file_format::decodeFieldKindsInto(row.cell->payload, record_))
                continue;
            std::optional<std::size_t> table;
            bool several = false;
            for (std::size_t i = 0; i < trees_.size(); ++i)
                if (trees_[i].copied && file_format::fits(trees_[i].shape, record_)) {
                    several = several || table.has_value();
                    table = i;
                }
            if (!table || several || !isRowidTable(*table))
                continue;
            const auto& treeRows = treeRowsOf(*table);
            const auto found = treeRows.find(row.cell->rowid);
            if (found == treeRows.end() || samePayload(*found->second, row))
                continue;
            const PageRow& treeRow = *found->second;
            const IndexWitness& witness = *witnesses_[*table];
            if (witness.any()) {
                file_format::decodeFieldKindsInto(treeRow.cell->payload, treeRecord);
                const auto key = witness.keyOf(row, record_);
                if (!witness.names(key, row, record_) || !witness.names(key, treeRow, treeRecord))
                    continue;  // the indexes tell which is the table's
            }
            againstTree_.insert(row.cell);
            againstTree_.insert(treeRow.cell);
            loseRangeOf(*table, treeRow.page);
            setAside(row, why::kAgainstTree, &trees_[*table]);
        }
    }

    // Rows of table `i`'s own tree that are set aside whatever its indexes
    // say: those of a copy or of a page the whole list of free pages names,
    // and those a row of a lost page contradicts.  Their pages are lost.
    bool setAsideAnyway(std::size_t i, const PageRow& row) {
        const char* reason = nullptr;
        if (evidenceOf(row.page) & file_format::kCopyOfFreePage)
            reason = why::kCopiedPage;
        else if (evidenceOf(row.page) & file_format::kOnFreeList)
            reason = why::kFreePage;
        else if (againstTree_.contains(row.cell))
            reason = why::kAgainstTree;
        if (!reason)
            return false;
        setAside(row, reason, &trees_[i]);
        loseRangeOf(i, row.page);
        return true;
    }

    // Rows its tree holds that are not placed whatever its indexes say:
    // those whose overflow pages another cell names too (their pages are
    // lost), and those its dividers route elsewhere.
    void setAsideUnrouted(std::size_t i) {
        for (const PageRow& row : placement_.trees[i].sharedOverflow) {
            setAside(row, why::kSharedOverflow, &trees_[i]);
            loseRangeOf(i, row.page);
        }
        for (const PageRow& row : placement_.trees[i].outranked)
            setAside(row, why::kOutranked, &trees_[i]);
    }

    // The table's indexes on every row whose trees were read whole, of its
    // shape, on no page the list of free pages names or copies, but one
    // written over (see writtenOver).
    std::unique_ptr<IndexWitness> witnessOf(std::size_t table) const {
        auto witness = std::make_unique<IndexWitness>(trees_[table]);
        if (!trees_[table].copied)
            return witness;
        const std::vector<std::size_t> indexes = wholeIndexesOf(table);
        for (const std::size_t i : indexes)
            witness->addIndex(trees_[i], placement_.trees[i].rows);
        if (!witness->any() || !treeWhole(table) || namesTheTree(*witness, table))
            return witness;
        const auto overwritten = writtenOver(table, indexes);
        if (overwritten.empty() || holdsAnothersRows(table, *witness))
            return witness;
        witness = std::make_unique<IndexWitness>(trees_[table]);
        for (const std::size_t i : indexes)
            if (!overwritten.contains(i))
                witness->addIndex(trees_[i], placement_.trees[i].rows);
        return witness;
    }

    // The indexes of table `table` read whole, of their shape, on no page the
    // list of free pages names or copies.
    std::vector<std::size_t> wholeIndexesOf(std::size_t table) const {
        std::vector<std::size_t> indexes;
        for (std::size_t i = 0; i < trees_.size(); ++i) {
            const auto& index = placement_.trees[i];
            if (basic::equalsNoCase(trees_[i].countsRowsOf, trees_[table].name) && index.whole &&
                index.damagedCells == 0 &&
                std::none_of(index.rows.begin(), index.rows.end(),
                             [&](const PageRow& row) { return freeEvidence(row.page); }))
                indexes.push_back(i);
        }
        return indexes;
    }

    // Each row of table `table`'s tree that `witness` does not name is
    // another table's: of the columns of one that has no whole index and
    // whose tree lost pages, or named as it is by another table's whole
    // indexes.  The tree then reaches another table's pages (the roots of
    // two tables swapped in the list), and its indexes were not written over.
    bool holdsAnothersRows(std::size_t table, const IndexWitness& witness) const {
        std::vector<std::unique_ptr<IndexWitness>> others(trees_.size());
        Record record;
        const auto anothers = [&](const PageRow& row) {
            for (std::size_t t = 0; t < trees_.size(); ++t) {
                if (t == table || !trees_[t].copied || !file_format::fits(trees_[t].shape, record))
                    continue;
                if (!others[t]) {
                    others[t] = std::make_unique<IndexWitness>(trees_[t]);
                    for (const std::size_t i : wholeIndexesOf(t))
                        others[t]->addIndex(trees_[i], placement_.trees[i].rows);
                }
                const IndexWitness& other = *others[t];
                if (other.any() ? other.names(other.keyOf(row, record), row, record)
                                : !placement_.trees[t].whole)
                    return true;
            }
            return false;
        };
        const auto& rows = placement_.trees[table].rows;
        return std::all_of(rows.begin(), rows.end(), [&](const PageRow& row) {
            return file_format::decodeFieldKindsInto(row.cell->payload, record) &&
                   (witness.names(witness.keyOf(row, record), row, record) || anothers(row));
        });
    }

    // The indexes name exactly the rows of table `i`'s tree, as they are.
    bool namesTheTree(const IndexWitness& witness, std::size_t i) const {
        const auto& rows = placement_.trees[i].rows;
        if (witness.keys() != rows.size())
            return false;
        Record record;
        return std::all_of(rows.begin(), rows.end(), [&](const PageRow& row) {
            return file_format::decodeFieldKindsInto(row.cell->payload, record) &&
                   witness.names(witness.keyOf(row, record), row, record);
        });
    }

    // A tree read whole, with no damaged cell, no shared overflow page and
    // no page the list of free pages names or copies: its rows are each
    // where its pages say.
    bool treeWhole(std::size_t i) const {
        const auto& tree = placement_.trees[i];
        return tree.whole && tree.damagedCells == 0 && tree.sharedOverflow.empty() &&
               std::none_of(tree.pages.begin(), tree.pages.end(),
                            [&](const auto& page) { return freeEvidence(page.first); });
    }

    // Of the indexes of table `table` read whole, those one of whose pages
    // was written over, against the table's whole tree.  One page of an
    // index holds every entry that the tree does not hold as it names it,
    // and none that it does; the tree holds rows the index does not name as
    // they are, and either they lie on more than one page or beside rows it
    // names (one page of the tree written over would leave them on one page
    // alone), or another index names every row of the tree as it is and no
    // other.  A page of the tree written over leaves its rows set aside.
    std::set<std::size_t> writtenOver(std::size_t table,
                                      const std::vector<std::size_t>& indexes) const {
        std::set<std::size_t> overwritten;
        const auto& rows = placement_.trees[table].rows;
        std::vector<std::optional<IndexWitness::Disagreement>> differ;
        bool oneAgrees = false;
        for (const std::size_t i : indexes) {
            differ.push_back(IndexWitness::disagreement(trees_[table], trees_[i],
                                                        placement_.trees[i].rows, rows));
            oneAgrees = oneAgrees || (differ.back() && differ.back()->indexPages.empty() &&
                                      differ.back()->treePages.empty());
        }
        for (std::size_t n = 0; n < indexes.size(); ++n) {
            if (!differ[n])
                continue;
            const auto& d = *differ[n];
            const bool indexPage = d.indexPages.size() == 1 && d.indexPagesAgreeNowhere;
            const bool treePage = d.treePages.size() == 1 && d.treePagesAgreeNowhere;
            if (indexPage && !d.treePages.empty() && (oneAgrees || !treePage))
                overwritten.insert(indexes[n]);
        }
        return overwritten;
    }

    void setAside(const PageRow& row, const char* reason, const SalvageTree* from = nullptr) {
        asideCells_.insert(row.cell);
        verdicts_.aside.push_back({row, reason, from});
    }

    void judgeWitnessedTree(std::size_t i) {
        const IndexWitness& witness = *witnesses_[i];
        auto& placed = placedByKey_[i];
        placed.reserve(witness.keys());
        setAsideUnrouted(i);
        for (const PageRow& row : placement_.trees[i].rows) {
            if (setAsideAnyway(i, row))
                continue;
            file_format::decodeFieldKindsInto(row.cell->payload, record_);
            const Record& record = record_;
            const auto key = witness.keyOf(row, record);
            const auto taken = placed.find(key);
            if (taken != placed.end() && samePayload(*taken->second, row))
                continue;  // a copy of a row placed
            if (taken == placed.end() && witness.names(key, row, record)) {
                placed.emplace(key, &row);
                verdicts_.placed[i].push_back(row);
            } else {
                // A page holding a row its indexes do not name is not the
                // one the tree had there.
                denied_.push_back({i, &row});
                loseRangeOf(i, row.page);
            }
        }
    }

    // Rows of a table's tree that its whole indexes deny: each goes to the
    // table that owns it (see soleOwner) when that table's tree lost where
    // its key lies (the roots of two tables swapped in the list of tables),
    // else is set aside from the tree's table.
    void settleDeniedRows() {
        for (const auto& [i, row] : denied_) {
            file_format::decodeFieldKindsInto(row->cell->payload, record_);
            const auto owner = soleOwner(trees_, witnesses_, *row, record_, [&](std::size_t t) {
                return inLost(t, witnesses_[t]->keyOf(*row, record_));
            });
            if (!owner)
                setAside(*row, why::kNotNamed, &trees_[i]);
            else if (witnesses_[*owner]->any())
                claim(*owner, witnesses_[*owner]->keyOf(*row, record_), *row);
            else if (!repeatsATreeRow(*row))
                verdicts_.placed[*owner].push_back(*row);
        }
    }

    // The rows a table whose indexes are its witnesses held: the keys they
    // name that a row was placed for or that lie where its tree lost pages.
    // A key where the tree is whole and holds no row names a row deleted
    // since the indexes were written.
    void countWitnessedRows(std::size_t i) {
        const auto& placed = placedByKey_[i];
        verdicts_.rowsBefore[trees_[i].name] = static_cast<std::int64_t>(witnesses_[i]->keysWhere(
            [&](IndexWitness::Key key) { return placed.contains(key) || inLost(i, key); }));
    }

    // A row that repeats one a table's indexes name and that table took.
    bool copiesAWitnessedRow(const PageRow& row, const Record& record,
                             std::optional<std::size_t> except = std::nullopt) const {
        for (std::size_t j = 0; j < trees_.size(); ++j) {
            if (j == except || !trees_[j].copied || !witnesses_[j]->any() ||
                !file_format::fits(trees_[j].shape, record))
                continue;
            const auto found = placedByKey_[j].find(witnesses_[j]->keyOf(row, record));
            if (found != placedByKey_[j].end() && samePayload(*found->second, row))
                return true;
        }
        return false;
    }

    void judgeTree(std::size_t i) {
        const auto& tree = placement_.trees[i];
        bool known = tree.whole && tree.sharedOverflow.empty();
        setAsideUnrouted(i);
        for (const PageRow& row : tree.rows) {
            const auto evidence = evidenceOf(row.page);
            if (againstTree_.contains(row.cell)) {
                setAside(row, why::kAgainstTree, &trees_[i]);
                known = false;
            } else if (evidence != 0) {
                setAside(row,
                         (evidence & file_format::kOnFreeList) ? why::kFreePage : why::kCopiedPage,
                         &trees_[i]);
                known = false;
            } else if (file_format::decodeFieldKindsInto(row.cell->payload, record_) &&
                       copiesAWitnessedRow(row, record_, i)) {
                known = false;
            } else {
                verdicts_.placed[i].push_back(row);
            }
        }
        verdicts_.rowsBefore[trees_[i].name] =
            known ? static_cast<std::int64_t>(tree.rows.size() + tree.damagedCells) : -1;
    }

    void judgeStray(const file_format::StrayRow& stray) {
        // Entries of the list of tables are read with the schema, not copied.
        if (stray.tree && !trees_[*stray.tree].copied)
            return;
        const PageRow& row = stray.row;
        if (againstTree_.contains(row.cell))
            return;  // set aside with the tree's row
        file_format::decodeFieldKindsInto(row.cell->payload, record_);
        const Record& record = record_;
        if (evidenceOf(row.page) & file_format::kCopiedFrom) {
            // The same row as one placed is that row's copy, and no row.
            if (!copiesAWitnessedRow(row, record) && !repeatsATreeRow(row))
                setAside(row, why::kCopiedPage);
            return;
        }
        if (placement_.misfiled.contains(row.page)) {
            judgeMisfiled(row, record);
            return;
        }
        if (stray.mayBeFree) {
            if (!copiesAWitnessedRow(row, record) && !repeatsATreeRow(row))
                setAside(row, why::kMayBeFree);
            return;
        }
        std::size_t naming = 0;
        std::size_t i = 0;
        for (std::size_t t = 0; t < trees_.size(); ++t)
            if (trees_[t].copied && witnesses_[t]->any() &&
                file_format::fits(trees_[t].shape, record) &&
                witnesses_[t]->names(witnesses_[t]->keyOf(row, record), row, record)) {
                ++naming;
                i = t;
            }
        if (naming == 1) {
            const auto key = witnesses_[i]->keyOf(row, record);
            const auto taken = placedByKey_[i].find(key);
            // The overflow pages of a row set aside are no other's.
            if (stray.sharedOverflow && !asideCells_.contains(stray.sharedOverflow))
                setAside(row, why::kSharedOverflow);
            else if (taken == placedByKey_[i].end() && !inLost(i, key))
                setAside(row, why::kTreeWhole);
            else if (taken == placedByKey_[i].end())
                claim(i, key, row);
            else if (!samePayload(*taken->second, row))
                setAside(row, why::kNoOwner);
            return;
        }
        if (naming > 1) {
            setAside(row, why::kNoOwner);
            return;
        }
        if (copiesAWitnessedRow(row, record))
            return;
        if (stray.sharedOverflow) {
            setAside(row, why::kNoOwner);
        } else if (!complete_) {
            setAside(row, why::kEntryLost);
        } else if (!stray.tree) {
            setAside(row, why::kNoOwner);
        } else if (witnesses_[*stray.tree]->any()) {
            setAside(row, why::kNotNamed);
        } else if (!repeatsATreeRow(row)) {
            verdicts_.placed[*stray.tree].push_back(row);
        }
    }

    // The table of each misfiled page (see Placement::misfiled): the one of
    // the tables whose shape its records have whose whole indexes do not
    // deny them.  Its rows are the table's when the table's whole indexes
    // name each as it is and its tree holds none of their rowids.
    void settleMisfiledPages() {
        std::unordered_map<std::uint32_t, std::vector<const PageRow*>> rowsOf;
        for (const auto& stray : placement_.strays)
            if (placement_.misfiled.contains(stray.row.page))
                rowsOf[stray.row.page].push_back(&stray.row);
        const auto denied = [&](std::size_t table, const PageRow& row) {
            const IndexWitness& witness = *witnesses_[table];
            return witness.any() && (!file_format::decodeRecordInto(row.cell->payload, record_) ||
                                     !witness.names(witness.keyOf(row, record_), row, record_));
        };
        for (const auto& [page, tables] : placement_.misfiled) {
            const auto& rows = rowsOf[page];
            std::vector<std::size_t> owners;
            for (const std::size_t table : tables)
                if (trees_[table].copied &&
                    std::none_of(rows.begin(), rows.end(),
                                 [&](const PageRow* row) { return denied(table, *row); }))
                    owners.push_back(table);
            if (owners.size() != 1)
                continue;
            const std::size_t owner = owners.front();
            misfiledOwner_.emplace(page, owner);
            if (!witnesses_[owner]->any())
                continue;
            std::unordered_set<std::int64_t> rowids;
            for (const PageRow& row : placement_.trees[owner].rows)
                rowids.insert(row.cell->rowid);
            if (std::none_of(rows.begin(), rows.end(),
                             [&](const PageRow* row) { return rowids.contains(row->cell->rowid); }))
                acceptedMisfiled_.insert(page);
        }
    }

    // A row of a misfiled page: its table's when the page is accepted, else
    // set aside (from its table, when one is known), but a copy of a row
    // placed.
    void judgeMisfiled(const PageRow& row, const Record& record) {
        const auto owner = misfiledOwner_.find(row.page);
        if (acceptedMisfiled_.contains(row.page)) {
            claim(owner->second, witnesses_[owner->second]->keyOf(row, record), row);
            return;
        }
        if (copiesAWitnessedRow(row, record) || repeatsATreeRow(row))
            return;
        if (owner == misfiledOwner_.end())
            setAside(row, why::kNoOwner);
        else
            setAside(row, why::kMisfiled, &trees_[owner->second]);
    }

    void claim(std::size_t table, IndexWitness::Key key, const PageRow& row) {
        claims_.push_back({table, key, row});
    }

    // A row the same as one placed from a tree of a table without
    // witnesses, or as another row of a page no tree reaches placed so.
    bool repeatsATreeRow(const PageRow& row) {
        if (!printsMade_) {
            printsMade_ = true;
            for (std::size_t i = 0; i < trees_.size(); ++i)
                if (trees_[i].copied && !witnesses_[i]->any())
                    for (const PageRow& placed : verdicts_.placed[i])
                        treePrints_.insert(placed.cell);
        }
        return !treePrints_.insert(row.cell).second;
    }

    // A key that rows of pages no tree reaches claim goes to them when they
    // are one row (or copies of it); otherwise which is right is not known.
    // The rows placed keep the order they were read in.
    void settleClaims() {
        // The claims by table and key, each key's in the order they were read.
        struct Order {
            std::size_t table;
            IndexWitness::Key key;
            std::size_t claim;
            bool operator<(const Order& other) const {
                return std::tie(table, key, claim) < std::tie(other.table, other.key, other.claim);
            }
        };
        file_format::LargeVector<Order> order;
        order.reserve(claims_.size());
        for (std::size_t i = 0; i < claims_.size(); ++i)
            order.push_back({claims_[i].table, claims_[i].key, i});
        std::sort(order.begin(), order.end());
        std::vector<bool> taken(claims_.size());
        for (std::size_t first = 0; first < order.size();) {
            const Claim& head = claims_[order[first].claim];
            std::size_t end = first + 1;
            bool one = true;
            for (;
                 end < order.size() && order[end].table == head.table && order[end].key == head.key;
                 ++end)
                one = one && samePayload(claims_[order[end].claim].row, head.row);
            if (one)
                taken[order[first].claim] = true;
            else
                for (std::size_t i = first; i < end; ++i)
                    setAside(claims_[order[i].claim].row, why::kNoOwner);
            first = end;
        }
        for (std::size_t i = 0; i < claims_.size(); ++i)
            if (taken[i]) {
                verdicts_.placed[claims_[i].table].push_back(claims_[i].row);
                placedByKey_[claims_[i].table].emplace(claims_[i].key, &claims_[i].row);
            }
    }

    void settleAgreement() {
        bool agree = placement_.strays.empty() && verdicts_.aside.empty() && denied_.empty();
        for (std::size_t i = 0; i < trees_.size() && agree; ++i) {
            const auto& tree = placement_.trees[i];
            if (trees_[i].copied || trees_[i].shape.kind == file_format::TreeKind::Table)
                agree = tree.whole && tree.damagedCells == 0;
            if (agree && trees_[i].copied && witnesses_[i]->any())
                agree = verdicts_.placed[i].size() == witnesses_[i]->keys();
        }
        for (const auto bits : placement_.evidence)
            agree = agree && bits == 0;
        // SQLite takes the pages it writes from the list of free pages.
        agree = agree && placement_.freeListWhole;
        verdicts_.agree = agree;
    }

    const std::vector<SalvageTree>& trees_;
    const file_format::Placement& placement_;
    bool complete_;
    RowVerdicts verdicts_;
    std::vector<std::unique_ptr<IndexWitness>> witnesses_;
    // By tree: the key ranges its tree lost (see RowVerdicts).
    std::vector<std::vector<file_format::KeyRange>> lost_;
    // Rows of a tree and of a page no tree reaches that contradict each other.
    std::unordered_set<const file_format::Cell*> againstTree_;
    std::set<std::pair<std::size_t, std::uint32_t>> lostPages_;  // tree and page, lost once
    std::unordered_set<const file_format::Cell*> asideCells_;    // rows set aside
    // Rows of a table's tree its whole indexes deny, with the tree.
    std::vector<std::pair<std::size_t, const PageRow*>> denied_;
    // Misfiled pages: the table of each whose table is known, and those whose
    // rows it takes.
    std::unordered_map<std::uint32_t, std::size_t> misfiledOwner_;
    std::unordered_set<std::uint32_t> acceptedMisfiled_;
    // Of each table whose indexes are its witnesses: the rows placed, by key.
    std::vector<std::unordered_map<IndexWitness::Key, const PageRow*>> placedByKey_;
    // Rows of pages no tree reaches that one table's indexes name, with the
    // table and key, in the order they were read.
    struct Claim {
        std::size_t table;
        IndexWitness::Key key;
        PageRow row;
    };
    file_format::LargeVector<Claim> claims_;
    Record record_;  // the row being judged, its room used again
    // Rows placed in tables without witnesses, made when first needed.
    std::unordered_set<const file_format::Cell*, RowPrint, RowPrint> treePrints_;
    bool printsMade_ = false;
};

}  // namespace

RowVerdicts judgeRows(const std::vector<SalvageTree>& trees,
                      const file_format::Placement& placement, bool complete) {
    return Judge(trees, placement, complete).run();
}

}  // namespace tavora::db
