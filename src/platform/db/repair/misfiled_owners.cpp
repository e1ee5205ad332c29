#include "platform/db/repair/misfiled_owners.h"

#include <algorithm>

namespace tavora::db::judging {

using file_format::PageRow;

MisfiledOwners settleMisfiledPages(const JudgeInput& in) {
    MisfiledOwners misfiled;
    const auto& placement = in.placement;
    std::unordered_map<std::uint32_t, std::vector<const PageRow*>> rowsOf;
    for (const auto& stray : placement.strays)
        if (placement.misfiled.contains(stray.row.page))
            rowsOf[stray.row.page].push_back(&stray.row);
    file_format::Record record;
    const auto denied = [&](std::size_t table, const PageRow& row) {
        const IndexWitness& witness = *in.witnesses[table];
        return witness.any() && (!file_format::decodeRecordInto(row.cell->payload, record) ||
                                 !witness.names(witness.keyOf(row, record), row, record));
    };
    // By table, made when first asked: the rowids its tree holds.
    std::unordered_map<std::size_t, std::unordered_set<std::int64_t>> rowidsOf;
    const auto holdsARowidOf = [&](std::size_t table, const std::vector<const PageRow*>& rows) {
        auto [held, first] = rowidsOf.try_emplace(table);
        if (first)
            for (const PageRow& row : placement.trees[table].rows)
                held->second.insert(row.cell->rowid);
        return std::any_of(rows.begin(), rows.end(), [&](const PageRow* row) {
            return held->second.contains(row->cell->rowid);
        });
    };
    for (const auto& [page, tables] : placement.misfiled) {
        const auto& rows = rowsOf[page];
        // A table whose tree holds one of their rowids (another row of it)
        // did not lose them, nor does one whose whole indexes deny one.
        std::vector<std::size_t> owners;
        for (const std::size_t table : tables)
            if (in.trees[table].copied &&
                std::none_of(rows.begin(), rows.end(),
                             [&](const PageRow* row) { return denied(table, *row); }) &&
                !(in.isRowidTable(table) && holdsARowidOf(table, rows)))
                owners.push_back(table);
        if (owners.size() != 1)
            continue;
        const std::size_t owner = owners.front();
        misfiled.owner.emplace(page, owner);
        if (in.witnesses[owner]->any() && !holdsARowidOf(owner, rows))
            misfiled.accepted.insert(page);
    }
    return misfiled;
}

}  // namespace tavora::db::judging
