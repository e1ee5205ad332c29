#include "platform/db/repair/table_witnesses.h"

#include <algorithm>
#include <set>

#include "platform/basic/text.h"
#include "platform/db/repair/stored_values.h"

namespace tavora::db::judging {

namespace {

using file_format::PageRow;
using file_format::Placement;

bool freeEvidence(const Placement& placement, std::uint32_t page) {
    return evidenceOf(placement, page) != 0;
}

// The indexes name exactly the rows of table `i`'s tree, as they are.
bool namesTheTree(const IndexWitness& witness, const Placement& placement, std::size_t i) {
    const auto& rows = placement.trees[i].rows;
    if (witness.keys() != rows.size())
        return false;
    file_format::FieldKinds kinds;
    return std::all_of(rows.begin(), rows.end(), [&](const PageRow& row) {
        return file_format::fieldKindsOf(*row.cell, kinds) &&
               witness.names(witness.keyOf(row), row);
    });
}

// A tree read whole, with no damaged cell, no shared overflow page and
// no page the list of free pages names or copies: its rows are each
// where its pages say.
bool treeWhole(const Placement& placement, std::size_t i) {
    const auto& tree = placement.trees[i];
    return tree.whole && tree.damagedCells == 0 && tree.sharedOverflow.empty() &&
           std::none_of(tree.pages.begin(), tree.pages.end(),
                        [&](const auto& page) { return freeEvidence(placement, page.first); });
}

// Of the indexes of table `table` read whole, those one of whose pages
// was written over, against the table's whole tree.  One page of an
// index holds every entry that the tree does not hold as it names it,
// and the tree holds rows the index does not name as they are.  Either
// that page holds no entry the tree holds, and the rows lie on more than
// one page or beside rows it names (one page of the tree written over
// would leave them on one page alone), or another index names every row
// of the tree as it is and no other; or the page is an older copy's: each
// rowid it names that the tree does not hold lies amid rows of a page of
// the tree that agrees with the index (a row deleted since; a page of the
// tree older than the index holds the rows it lacks or has a row the
// index does not name).  A page of the tree written over leaves its rows
// set aside.  One entry naming a row of the tree as it is but for its key
// is no page written over but one key changed, the tree's or the index's:
// the index stays, and sets the row aside.  Unless the tree's key order
// denies that the entry's key was ever the row's: the entry changed, and
// the index witnesses nothing.  So does one that names only rows the tree
// holds as they are and lacks rows the tree holds on more than one page,
// each page also holding rows it names: a page of the tree written over
// would leave them on one page, and would lose the rows it held, which the
// index would name; the index lost entries (an older copy of its page,
// taken before those rows came there).
std::set<std::size_t> writtenOver(const std::vector<SalvageTree>& trees, const Placement& placement,
                                  std::size_t table, const std::vector<std::size_t>& indexes) {
    std::set<std::size_t> overwritten;
    const auto& rows = placement.trees[table].rows;
    std::vector<std::optional<IndexWitness::Disagreement>> differ;
    bool oneAgrees = false;
    for (const std::size_t i : indexes) {
        differ.push_back(
            IndexWitness::disagreement(trees[table], trees[i], placement.trees[i].rows, rows,
                                       placement.compared));
        oneAgrees = oneAgrees || (differ.back() && differ.back()->indexPages.empty() &&
                                  differ.back()->treePages.empty());
    }
    for (std::size_t n = 0; n < indexes.size(); ++n) {
        if (!differ[n])
            continue;
        const auto& d = *differ[n];
        const bool onePage = d.indexPages.size() == 1 && !d.treePages.empty() && !d.oneKeyChanged;
        const bool treePage = d.treePages.size() == 1 && d.treePagesAgreeNowhere;
        const bool onlyLacking =
            d.indexPages.empty() && d.treePages.size() > 1 && d.treePagesEachAgree;
        if ((onePage && ((d.indexPagesAgreeNowhere && (oneAgrees || !treePage)) ||
                         d.unheldAmidAgreeingRows)) ||
            d.entryDeniedByKeyOrder || onlyLacking)
            overwritten.insert(indexes[n]);
    }
    return overwritten;
}

// The indexes of table `table` on every row read whole.
std::vector<std::size_t> wholeIndexesOf(const std::vector<SalvageTree>& trees,
                                        const Placement& placement, std::size_t table) {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < trees.size(); ++i) {
        if (basic::equalsNoCase(trees[i].countsRowsOf, trees[table].name) &&
            indexReadWhole(placement, i))
            indexes.push_back(i);
    }
    return indexes;
}

// Each row of table `table`'s tree that `witness` does not name is
// another table's: of the columns of one (or of values SQLite stores as
// they are in them) that has no whole index and whose tree lost pages, or
// named as it is by another table's whole indexes.  The
// tree then reaches another table's pages (the roots of two tables swapped
// in the list), and its indexes were not written over.
bool holdsAnothersRows(const std::vector<SalvageTree>& trees, const Placement& placement,
                       std::size_t table, const IndexWitness& witness) {
    std::vector<std::unique_ptr<IndexWitness>> others(trees.size());
    file_format::FieldKinds kinds;
    const auto anothers = [&](const PageRow& row) {
        file_format::StoredValues stored(*row.cell, kinds, placement.readsAsNumber);
        for (std::size_t t = 0; t < trees.size(); ++t) {
            if (t == table || !trees[t].copied ||
                !(file_format::fits(trees[t].shape, kinds) || stored.keptIn(trees[t].shape)))
                continue;
            if (!others[t]) {
                others[t] = std::make_unique<IndexWitness>(trees[t]);
                for (const std::size_t i : wholeIndexesOf(trees, placement, t))
                    others[t]->addIndex(trees[i], placement.trees[i].rows);
            }
            const IndexWitness& other = *others[t];
            if (other.any() ? other.names(other.keyOf(row), row) : !placement.trees[t].whole)
                return true;
        }
        return false;
    };
    const auto& rows = placement.trees[table].rows;
    return std::all_of(rows.begin(), rows.end(), [&](const PageRow& row) {
        return file_format::fieldKindsOf(*row.cell, kinds) &&
               (witness.names(witness.keyOf(row), row) || anothers(row));
    });
}

std::unique_ptr<IndexWitness> witnessOf(const std::vector<SalvageTree>& trees,
                                        const Placement& placement, std::size_t table) {
    auto witness = std::make_unique<IndexWitness>(trees[table]);
    if (!trees[table].copied)
        return witness;
    const std::vector<std::size_t> indexes = wholeIndexesOf(trees, placement, table);
    for (const std::size_t i : indexes)
        witness->addIndex(trees[i], placement.trees[i].rows);
    if (!witness->any() || !treeWhole(placement, table))
        return witness;
    if (namesTheTree(*witness, placement, table)) {
        witness->markTreeNamed();
        return witness;
    }
    const auto overwritten = writtenOver(trees, placement, table, indexes);
    if (overwritten.empty() || holdsAnothersRows(trees, placement, table, *witness))
        return witness;
    witness = std::make_unique<IndexWitness>(trees[table]);
    for (const std::size_t i : indexes)
        if (!overwritten.contains(i))
            witness->addIndex(trees[i], placement.trees[i].rows);
    return witness;
}

bool sameRows(const file_format::PageRows& a, const file_format::PageRows& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const PageRow& x, const PageRow& y) { return x.page == y.page && x.cell == y.cell; });
}

// Tree `i` took the same pages, rows and damaged cells in both placements,
// and the list of free pages says the same of each of its pages: what a
// witness reads of it is the same (the cells of both are those of one
// reading of the pages).
bool placedAlike(const Placement& before, const Placement& after, std::size_t i) {
    const auto& a = before.trees[i];
    const auto& b = after.trees[i];
    const auto samePage = [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.from == y.second.from &&
               x.second.upTo == y.second.upTo;
    };
    return a.whole == b.whole && a.damagedCells == b.damagedCells && sameRows(a.rows, b.rows) &&
           sameRows(a.sharedOverflow, b.sharedOverflow) &&
           std::equal(a.pages.begin(), a.pages.end(), b.pages.begin(), b.pages.end(), samePage) &&
           std::all_of(a.pages.begin(), a.pages.end(), [&](const auto& page) {
               return evidenceOf(before, page.first) == evidenceOf(after, page.first);
           });
}

}  // namespace

bool indexReadWhole(const Placement& placement, std::size_t i) {
    const auto& index = placement.trees[i];
    return index.whole && index.damagedCells == 0 && index.sharedOverflow.empty() &&
           std::none_of(index.rows.begin(), index.rows.end(),
                        [&](const PageRow& row) { return freeEvidence(placement, row.page); });
}

TableWitnesses witnessesOf(const std::vector<SalvageTree>& trees, const Placement& placement) {
    TableWitnesses witnesses;
    for (std::size_t i = 0; i < trees.size(); ++i)
        witnesses.push_back(witnessOf(trees, placement, i));
    return witnesses;
}

TableWitnesses witnessesPlacedAgain(const std::vector<SalvageTree>& trees, const Placement& before,
                                    const Placement& after, TableWitnesses& witnesses) {
    TableWitnesses again;
    for (std::size_t t = 0; t < trees.size(); ++t) {
        const IndexWitness& found = *witnesses[t];
        bool alike = (!found.any() || found.treeNamed()) && placedAlike(before, after, t);
        for (std::size_t i = 0; i < trees.size() && alike; ++i)
            if (basic::equalsNoCase(trees[i].countsRowsOf, trees[t].name))
                alike = placedAlike(before, after, i);
        again.push_back(alike ? std::move(witnesses[t]) : witnessOf(trees, after, t));
    }
    return again;
}

}  // namespace tavora::db::judging
