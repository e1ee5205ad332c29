#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/db/repair/index_witness.h"
#include "platform/db/repair/row_verdicts.h"
#include "platform/db/repair/rows_by_key.h"

// What the steps of the verdicts (row_verdicts.h) read and hand on to each
// other.
namespace tavora::db::judging {

// What every step reads: the trees, where the pages put their rows, and
// each table's witnesses.
struct JudgeInput {
    const std::vector<SalvageTree>& trees;
    const file_format::Placement& placement;
    const TableWitnesses& witnesses;

    // A table whose indexes decide its rows.
    bool witnessed(std::size_t i) const { return trees[i].copied && witnesses[i]->any(); }
    bool isRowidTable(std::size_t i) const {
        return trees[i].shape.kind == file_format::TreeKind::Table;
    }
};

// What the list of free pages says of `page`: its PageEvidence bits.
inline std::uint8_t evidenceOf(const file_format::Placement& placement, std::uint32_t page) {
    return page < placement.evidence.size() ? placement.evidence[page] : 0;
}

inline bool samePayload(const file_format::PageRow& a, const file_format::PageRow& b) {
    return file_format::samePayload(a.cell->payload, b.cell->payload);
}

// The verdicts so far.
struct JudgedRows {
    RowVerdicts verdicts;
    // Of each table whose indexes are its witnesses: the rows placed, by key.
    std::vector<RowsByKey> placedByKey;
    std::unordered_set<const file_format::Cell*> asideCells;  // rows set aside
    // Rows of a table's tree its indexes deny, with the tree (denied_rows.h).
    std::vector<std::pair<std::size_t, const file_format::PageRow*>> denied;

    void setAside(const file_format::PageRow& row, const char* reason,
                  const SalvageTree* from = nullptr);
    // A row of a tree's page that the tree denies (see AsideRow::deniedByItsTree).
    void setAsideDeniedByItsTree(const file_format::PageRow& row);
};

// No row judged yet, with room for the rows of each copied table: those its
// indexes name, or those its tree holds.
JudgedRows startVerdicts(const JudgeInput& in);

// A row that repeats one a table's indexes name and that table took: of
// its record read, or of its fields' kinds (its values then read as the
// indexes ask for them).
bool copiesAWitnessedRow(const JudgeInput& in, const JudgedRows& judged,
                         const file_format::PageRow& row, const file_format::Record& record,
                         std::optional<std::size_t> except = std::nullopt);
bool copiesAWitnessedRow(const JudgeInput& in, const JudgedRows& judged,
                         const file_format::PageRow& row, const file_format::FieldKinds& kinds,
                         std::optional<std::size_t> except = std::nullopt);

}  // namespace tavora::db::judging
