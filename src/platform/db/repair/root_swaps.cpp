#include "platform/db/repair/root_swaps.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/repair/kept_rows.h"
#include "platform/db/repair/stored_values.h"
#include "platform/db/repair/table_witnesses.h"

namespace tavora::db {

namespace {

using file_format::PageRow;

// What the tree a table's entry names holds, as its pages show it.
struct TreeHeld {
    bool whole = false;  // every page read whole, every record read
    bool empty = false;  // its root a leaf of no cells
    // The other tables each of its records fits (see swapRoots), when
    // whole and not empty, and whether its own table is among them.
    std::vector<std::size_t> fit;
    bool fitsOwn = false;
};

class Swaps {
  public:
    Swaps(const std::vector<SalvageTree>& trees, file_format::PageCache& pages,
          const file_format::Placement& placement, const TableWitnesses& witnesses)
        : trees_(trees), pages_(pages), placement_(placement), witnesses_(witnesses) {}

    // The pairs of tables whose roots are to be swapped.
    std::vector<std::pair<std::size_t, std::size_t>> found() {
        held_.assign(trees_.size(), std::nullopt);
        for (std::size_t t = 0; t < trees_.size(); ++t)
            if (mayHoldAnothers(t))
                held_[t] = heldAt(t);
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (std::size_t a = 0; a < trees_.size(); ++a) {
            const std::optional<TreeHeld> ofA = held_[a];
            if (!ofA || !ofA->whole || ofA->fitsOwn)
                continue;
            // Of the tables A's tree fits, those whose own trees are whole
            // and empty or of records A's table takes: A's tree is the one's
            // where it is one.
            std::vector<std::size_t> mirrors;
            for (const std::size_t b : ofA->fit)
                if (const TreeHeld& ofB = heldOf(b);
                    ofB.whole && (ofB.empty || std::find(ofB.fit.begin(), ofB.fit.end(), a) !=
                                                   ofB.fit.end()))
                    mirrors.push_back(b);
            if (mirrors.size() == 1)
                pairs.push_back(std::minmax(a, mirrors.front()));
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        // A table two pairs name (two trees fitting one empty table) swaps
        // with neither.
        std::vector<int> named(trees_.size());
        for (const auto& [a, b] : pairs)
            ++named[a], ++named[b];
        std::erase_if(pairs, [&](const auto& pair) {
            return named[pair.first] > 1 || named[pair.second] > 1;
        });
        return pairs;
    }

    // Of the pairs of a table of `tables` and a table of `others`, those
    // whose trees are whole and each fit, or are empty for, the other's
    // table.  A tree is read only where the other's fits its table.
    std::vector<std::pair<std::size_t, std::size_t>> fittingEachOther(
        const std::vector<std::size_t>& tables, const std::vector<std::size_t>& others) {
        held_.assign(trees_.size(), std::nullopt);
        const auto fitsTheOther = [&](std::size_t t, std::size_t u) {
            const TreeHeld& of = heldOf(t);
            return of.whole &&
                   (of.empty || std::find(of.fit.begin(), of.fit.end(), u) != of.fit.end());
        };
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (const std::size_t a : tables)
            for (const std::size_t b : others)
                if (a != b && fitsTheOther(a, b) && fitsTheOther(b, a))
                    pairs.push_back(std::minmax(a, b));
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        return pairs;
    }

  private:
    // A table whose rows are copied: with rowids, or without (its tree of
    // an index's kind).
    bool isTable(std::size_t t) const { return trees_[t].copied && trees_[t].root != 0; }

    bool witnessed(std::size_t t) const { return trees_[t].copied && witnesses_[t]->any(); }

    // No row of its tree's is its own on the word of the placement: each
    // its whole indexes deny, or none taken.
    bool mayHoldAnothers(std::size_t t) const {
        if (!isTable(t))
            return false;
        const auto& rows = placement_.trees[t].rows;
        if (rows.empty())
            return true;
        if (!witnessed(t) || witnesses_[t]->treeNamed())
            return false;
        const IndexWitness& witness = *witnesses_[t];
        return std::none_of(rows.begin(), rows.end(), [&](const PageRow& row) {
            return witness.names(witness.keyOf(row), row);
        });
    }

    // Whether a record of `row`, of kinds `kinds`, on a tree of kind `kind`,
    // fits table `t`: only a table whose tree is of that kind takes it.
    bool fits(std::size_t t, const PageRow& row, const file_format::FieldKinds& kinds,
              file_format::TreeKind kind) const {
        if (!isTable(t) || trees_[t].shape.kind != kind ||
            !file_format::fits(trees_[t].shape, kinds))
            return false;
        if (!witnessed(t))
            return true;
        const IndexWitness& witness = *witnesses_[t];
        return witness.names(witness.keyOf(row), row);
    }

    // The tables a row of kinds `kinds` fits; when it fits none, those
    // that would keep its values as SQLite stores them (a real of a
    // fraction in an INTEGER column, say), as its own table's tree keeps
    // them where it fits no other table.
    std::vector<std::size_t> tablesOf(const PageRow& row, const file_format::FieldKinds& kinds,
                                      file_format::TreeKind kind) const {
        std::vector<std::size_t> tables;
        for (std::size_t u = 0; u < trees_.size(); ++u)
            if (fits(u, row, kinds, kind))
                tables.push_back(u);
        if (!tables.empty())
            return tables;
        file_format::StoredValues stored(*row.cell, kinds, placement_.readsAsNumber);
        for (std::size_t u = 0; u < trees_.size(); ++u)
            if (isTable(u) && trees_[u].shape.kind == kind && stored.keptIn(trees_[u].shape) &&
                (!witnessed(u) || witnesses_[u]->names(witnesses_[u]->keyOf(row), row)))
                tables.push_back(u);
        return tables;
    }

    TreeHeld heldAt(std::size_t t) const {
        TreeHeld held;
        const file_format::TreeKind kind = trees_[t].shape.kind;
        const auto reach = file_format::reachTree(pages_, trees_[t].root, kind,
                                                  [](std::uint32_t) { return false; });
        if (!reach.whole || reach.pages.empty())
            return held;
        held.empty = reach.pages.size() == 1 && reach.interior.empty();
        std::vector<std::size_t> fit;
        bool first = true;
        file_format::FieldKinds kinds;
        for (const auto& [number, range] : reach.pages) {
            const file_format::ReadPage* page = pages_.read(number);
            if (!page || !page->whole || number >= placement_.freePages.size() ||
                placement_.freePages[number])
                return held;
            held.empty = held.empty && page->cells.empty();
            for (const auto& cell : page->cells) {
                const PageRow row{number, &cell};
                if (!file_format::fieldKindsOf(cell, kinds))
                    return held;
                const std::vector<std::size_t> tables = tablesOf(row, kinds, kind);
                if (first)
                    fit = tables;
                else
                    std::erase_if(fit, [&](std::size_t u) {
                        return std::find(tables.begin(), tables.end(), u) == tables.end();
                    });
                first = false;
                if (fit.empty())
                    return held;  // of no table's, or of several
            }
        }
        held.whole = true;
        held.fitsOwn = std::find(fit.begin(), fit.end(), t) != fit.end();
        std::erase(fit, t);
        held.fit = std::move(fit);
        return held;
    }

    // What table `t`'s tree holds, read once.
    const TreeHeld& heldOf(std::size_t t) {
        if (!held_[t])
            held_[t] = isTable(t) ? heldAt(t) : TreeHeld{};
        return *held_[t];
    }

    const std::vector<SalvageTree>& trees_;
    file_format::PageCache& pages_;
    const file_format::Placement& placement_;
    const TableWitnesses& witnesses_;
    std::vector<std::optional<TreeHeld>> held_;  // by table, once read
};

void exchangeRoots(std::vector<SalvageTree>& trees,
                   const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
    for (const auto& [a, b] : pairs)
        std::swap(trees[a].root, trees[b].root);
}

// Each row of a value SQLite stored as it is that tree `t` keeps only where
// every other table whose shape it fits denies it (keptIfOthersDeny) is
// denied so.
bool othersDenyKeptRows(const judging::JudgeInput& in, std::size_t t) {
    file_format::Record record;
    const auto& kept = in.placement.trees[t].keptIfOthersDeny;
    return std::all_of(kept.begin(), kept.end(), [&](const PageRow& row) {
        return file_format::decodeFieldKindsInto(row.cell->payload, record) &&
               judging::othersDeny(in, t, row, record);
    });
}

// Each tree of the pairs is whole, its pages neither on a list of free pages
// nor copies, its only damaged cells rows it keeps that every other table
// denies, and its rows named by its table's whole indexes.
bool swapsHold(const std::vector<std::pair<std::size_t, std::size_t>>& pairs,
               const judging::JudgeInput& in) {
    const auto& placement = in.placement;
    const auto& witnesses = in.witnesses;
    const auto holds = [&](std::size_t t) {
        const auto& tree = placement.trees[t];
        if (!tree.whole || tree.damagedCells != tree.keptIfOthersDeny.size() ||
            !tree.sharedOverflow.empty() || !othersDenyKeptRows(in, t))
            return false;
        for (const auto& [page, range] : tree.pages)
            if (judging::evidenceOf(placement, page) != 0 ||
                (page < placement.freePages.size() && placement.freePages[page]))
                return false;
        const IndexWitness& witness = *witnesses[t];
        const auto named = [&](const PageRow& row) {
            return witness.names(witness.keyOf(row), row);
        };
        return !witness.any() || witness.treeNamed() ||
               (std::all_of(tree.rows.begin(), tree.rows.end(), named) &&
                std::all_of(tree.keptIfOthersDeny.begin(), tree.keptIfOthersDeny.end(), named));
    };
    return std::all_of(pairs.begin(), pairs.end(),
                       [&](const auto& pair) { return holds(pair.first) && holds(pair.second); });
}

}  // namespace

void swapRoots(PagesRead& read, ListClaims& claims, TreeEvidence& evidence,
               TableWitnesses& witnesses) {
    const auto pairs = Swaps(claims.trees, read.pages, evidence.placement, witnesses).found();
    if (!pairs.empty())
        swapRootsWhereTheyHold(pairs, read, claims, evidence, witnesses);
}

std::vector<std::pair<std::size_t, std::size_t>> treesFittingEachOther(
    PagesRead& read, const ListClaims& claims, const TreeEvidence& evidence,
    const TableWitnesses& witnesses, const std::vector<std::size_t>& tables,
    const std::vector<std::size_t>& others) {
    return Swaps(claims.trees, read.pages, evidence.placement, witnesses)
        .fittingEachOther(tables, others);
}

bool swapRootsWhereTheyHold(const std::vector<std::pair<std::size_t, std::size_t>>& pairs,
                            PagesRead& read, ListClaims& claims, TreeEvidence& evidence,
                            TableWitnesses& witnesses) {
    exchangeRoots(claims.trees, pairs);
    TreeEvidence swapped = evidenceOf(read, claims);
    TableWitnesses swappedWitnesses = judging::witnessesPlacedAgain(
        claims.trees, evidence.placement, swapped.placement, witnesses);
    if (!swapsHold(pairs, {claims.trees, swapped.placement, swappedWitnesses})) {
        exchangeRoots(claims.trees, pairs);
        for (std::size_t t = 0; t < witnesses.size(); ++t)
            if (!witnesses[t])
                witnesses[t] = std::move(swappedWitnesses[t]);
        return false;
    }
    evidence = std::move(swapped);
    witnesses = std::move(swappedWitnesses);
    claims.rootsSwapped = true;
    return true;
}

}  // namespace tavora::db
