#include "platform/db/repair/row_verdicts.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "platform/basic/text.h"
#include "platform/db/repair/index_witness.h"

namespace tavora::db {

namespace {

using file_format::PageRow;
using file_format::Record;

std::string_view payloadOf(const PageRow& row) {
    return {reinterpret_cast<const char*>(row.cell->payload.data()), row.cell->payload.size()};
}

// A row and its rowid, to know a copy of it.
std::string fingerprint(const PageRow& row) {
    std::string print(reinterpret_cast<const char*>(&row.cell->rowid), sizeof row.cell->rowid);
    print.append(payloadOf(row));
    return print;
}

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
        for (std::size_t i = 0; i < trees_.size(); ++i)
            if (trees_[i].copied && witnesses_[i]->any())
                judgeWitnessedTree(i);
        for (std::size_t i = 0; i < trees_.size(); ++i)
            if (trees_[i].copied && !witnesses_[i]->any())
                judgeTree(i);
        for (const auto& stray : placement_.strays)
            judgeStray(stray);
        settleClaims();
        settleAgreement();
        return std::move(verdicts_);
    }

  private:
    bool freeEvidence(std::uint32_t page) const {
        return page < placement_.evidence.size() && placement_.evidence[page] != 0;
    }

    // The table's indexes on every row whose trees were read whole, of its
    // shape, on no page the list of free pages names or copies.
    std::unique_ptr<IndexWitness> witnessOf(std::size_t table) const {
        auto witness = std::make_unique<IndexWitness>(trees_[table]);
        if (!trees_[table].copied)
            return witness;
        for (std::size_t i = 0; i < trees_.size(); ++i) {
            const auto& index = placement_.trees[i];
            if (!basic::equalsNoCase(trees_[i].countsRowsOf, trees_[table].name) || !index.whole ||
                index.damagedCells > 0 ||
                std::any_of(index.rows.begin(), index.rows.end(),
                            [&](const PageRow& row) { return freeEvidence(row.page); }))
                continue;
            witness->addIndex(trees_[i], index.rows);
        }
        return witness;
    }

    void setAside(const PageRow& row, const char* reason, const SalvageTree* from = nullptr) {
        verdicts_.aside.push_back({row, reason});
        if (from)
            ++verdicts_.setAsideFrom[from->name];
    }

    void judgeWitnessedTree(std::size_t i) {
        const IndexWitness& witness = *witnesses_[i];
        auto& placed = placedByKey_[i];
        placed.reserve(witness.keys());
        for (const PageRow& row : placement_.trees[i].rows) {
            file_format::decodeRecordInto(row.cell->payload, record_);
            const Record& record = record_;
            const auto key = witness.keyOf(row, record);
            const auto taken = placed.find(key);
            if (taken != placed.end() && payloadOf(*taken->second) == payloadOf(row))
                continue;  // a copy of a row placed
            if (taken == placed.end() && witness.names(key, row, record)) {
                placed.emplace(key, &row);
                verdicts_.placed[i].push_back(row);
            } else {
                setAside(row, why::kNotNamed, &trees_[i]);
            }
        }
        verdicts_.rowsBefore[trees_[i].name] = static_cast<std::int64_t>(witness.keys());
    }

    // A row that repeats one a table's indexes name and that table took.
    bool copiesAWitnessedRow(const PageRow& row, const Record& record,
                             std::optional<std::size_t> except = std::nullopt) const {
        for (std::size_t j = 0; j < trees_.size(); ++j) {
            if (j == except || !trees_[j].copied || !witnesses_[j]->any() ||
                !file_format::fits(trees_[j].shape, record))
                continue;
            const auto found = placedByKey_[j].find(witnesses_[j]->keyOf(row, record));
            if (found != placedByKey_[j].end() && payloadOf(*found->second) == payloadOf(row))
                return true;
        }
        return false;
    }

    void judgeTree(std::size_t i) {
        const auto& tree = placement_.trees[i];
        bool known = tree.whole;
        for (const PageRow& row : tree.rows) {
            const auto evidence =
                row.page < placement_.evidence.size() ? placement_.evidence[row.page] : 0;
            if (evidence != 0) {
                setAside(row,
                         (evidence & file_format::kOnFreeList) ? why::kFreePage : why::kCopiedPage,
                         &trees_[i]);
                known = false;
            } else if (file_format::decodeRecordInto(row.cell->payload, record_) &&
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
        file_format::decodeRecordInto(row.cell->payload, record_);
        const Record& record = record_;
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
            if (taken == placedByKey_[i].end())
                claim(i, key, row);
            else if (payloadOf(*taken->second) != payloadOf(row))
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
                        treePrints_.insert(fingerprint(placed));
        }
        return !treePrints_.insert(fingerprint(row)).second;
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
                one = one && payloadOf(claims_[order[end].claim].row) == payloadOf(head.row);
            if (one)
                taken[order[first].claim] = true;
            else
                for (std::size_t i = first; i < end; ++i)
                    setAside(claims_[order[i].claim].row, why::kNoOwner);
            first = end;
        }
        for (std::size_t i = 0; i < claims_.size(); ++i)
            if (taken[i])
                verdicts_.placed[claims_[i].table].push_back(claims_[i].row);
    }

    void settleAgreement() {
        bool agree = placement_.strays.empty() && verdicts_.aside.empty();
        for (std::size_t i = 0; i < trees_.size() && agree; ++i) {
            const auto& tree = placement_.trees[i];
            if (trees_[i].copied || trees_[i].shape.kind == file_format::TreeKind::Table)
                agree = tree.whole && tree.damagedCells == 0;
            if (agree && trees_[i].copied && witnesses_[i]->any())
                agree = verdicts_.placed[i].size() == witnesses_[i]->keys();
        }
        for (const auto bits : placement_.evidence)
            agree = agree && bits == 0;
        verdicts_.agree = agree;
    }

    const std::vector<SalvageTree>& trees_;
    const file_format::Placement& placement_;
    bool complete_;
    RowVerdicts verdicts_;
    std::vector<std::unique_ptr<IndexWitness>> witnesses_;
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
    std::unordered_set<std::string> treePrints_;
    bool printsMade_ = false;
};

}  // namespace

RowVerdicts judgeRows(const std::vector<SalvageTree>& trees,
                      const file_format::Placement& placement, bool complete) {
    return Judge(trees, placement, complete).run();
}

}  // namespace tavora::db
