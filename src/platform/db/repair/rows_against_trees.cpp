#include "platform/db/repair/rows_against_trees.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tavora::db::judging {

using file_format::PageRow;

namespace {

// By field count: the copied trees a record of that many fields may fit,
// in order (a tree's shape takes its columns' count, or a range of them).
std::vector<std::vector<std::size_t>> copiedByFieldCount(const JudgeInput& in) {
    std::vector<std::vector<std::size_t>> byCount;
    for (std::size_t i = 0; i < in.trees.size(); ++i) {
        const auto& shape = in.trees[i].shape;
        if (!in.trees[i].copied)
            continue;
        const std::size_t most = shape.fields.size();
        const std::size_t least = shape.fewerFieldsAllowed ? shape.fewestFields : most;
        byCount.resize(std::max(byCount.size(), most + 1));
        for (std::size_t count = least; count <= most; ++count)
            byCount[count].push_back(i);
    }
    return byCount;
}

// Whether page `page` is written over where trees other than table
// `table`'s lead (see Placement::writtenOver): it is no page that table
// lost.
bool writtenOverByOthers(const file_format::Placement& placement, std::uint32_t page,
                         std::size_t table) {
    const auto by = placement.writtenOver.find(page);
    return by != placement.writtenOver.end() &&
           std::find(by->second.begin(), by->second.end(), table) == by->second.end();
}

}  // namespace

RowsAgainstTrees findLostPagesAgainstTrees(const JudgeInput& in, LostRanges& lost,
                                           JudgedRows& judged) {
    RowsAgainstTrees against;
    const auto& placement = in.placement;
    if (!placement.freeListWhole || placement.strays.empty() ||
        std::any_of(placement.evidence.begin(), placement.evidence.end(),
                    [](std::uint8_t bits) { return (bits & file_format::kOnFreeList) != 0; }))
        return against;
    // A table's tree rows by rowid, made when a stray row first fits it.
    std::vector<std::optional<std::unordered_map<std::int64_t, const PageRow*>>> byRowid(
        in.trees.size());
    const auto treeRowsOf = [&](std::size_t i) -> const auto& {
        if (!byRowid[i]) {
            auto& rows = byRowid[i].emplace();
            for (const PageRow& row : placement.trees[i].rows)
                if ((evidenceOf(placement, row.page) & file_format::kCopyOfFreePage) == 0)
                    rows.emplace(row.cell->rowid, &row);
        }
        return *byRowid[i];
    };
    const auto copied = copiedByFieldCount(in);
    const std::vector<std::size_t> none;
    file_format::FieldKinds kinds;
    file_format::Record record;
    file_format::Record treeRecord;
    for (const auto& stray : placement.strays) {
        const PageRow& row = stray.row;
        // A page another table's tree reaches, of this table's shape, was
        // written where it does not belong: it gainsays no row this table's
        // own tree reaches (see judgeMisfiled).
        if (evidenceOf(placement, row.page) != 0 || placement.misfiled.contains(row.page) ||
            !file_format::fieldKindsOf(*row.cell, kinds))
            continue;
        std::optional<std::size_t> table;
        bool several = false;
        for (const std::size_t i : kinds.size() < copied.size() ? copied[kinds.size()] : none)
            if (file_format::fits(in.trees[i].shape, kinds)) {
                several = several || table.has_value();
                table = i;
            }
        if (!table || several || !in.isRowidTable(*table) ||
            writtenOverByOthers(placement, row.page, *table))
            continue;
        const auto& treeRows = treeRowsOf(*table);
        const auto found = treeRows.find(row.cell->rowid);
        if (found == treeRows.end() || samePayload(*found->second, row))
            continue;
        const PageRow& treeRow = *found->second;
        const IndexWitness& witness = *in.witnesses[*table];
        if (witness.any()) {
            file_format::decodeFieldKindsInto(row.cell->payload, record);
            file_format::decodeFieldKindsInto(treeRow.cell->payload, treeRecord);
            const auto key = witness.keyOf(row, record);
            if (!witness.names(key, row, record) || !witness.names(key, treeRow, treeRecord))
                continue;  // the indexes tell which is the table's
        }
        against.insert(row.cell);
        against.insert(treeRow.cell);
        lost.loseRangeOf(*table, treeRow.page);
        judged.setAside(row, why::kAgainstTree, &in.trees[*table]);
    }
    return against;
}

}  // namespace tavora::db::judging
