/*
 * Builds the rule that decides, when an index entry and a table row claim the same overflow chain,
 * whether the entry gives way.
 */
#include "platform/db/repair/rival_entries.h"

#include <algorithm>

#include "platform/basic/text.h"
#include "platform/db/repair/index_witness.h"

namespace tavora::db {

file_format::ClaimYields entriesYieldToRows(const std::vector<SalvageTree>& trees) {
    // The list is held by reference, so `trees` must outlive the returned function.
    return [&trees](const std::vector<file_format::TreePlacement>& placed,
                    const file_format::RivalCell& keeper, const file_format::RivalCell& rival) {
        const SalvageTree& table = trees[keeper.tree];
        const SalvageTree& index = trees[rival.tree];
        if (!table.copied || !table.columnsKnown || !index.columnsKnown ||
            !basic::equalsNoCase(index.countsRowsOf, table.name))
            return false;
        file_format::FieldKinds kinds;
        if (!file_format::fieldKindsOf(*keeper.row.cell, kinds) || !fits(table.shape, kinds))
            return false;
        // The witness holds the rival entry alone, so a key it names is that entry's.
        IndexWitness entry(table);
        if (!entry.addIndex(index, file_format::PageRows{rival.row}))
            return false;
        const auto namesOne = [&](const file_format::PageRows& rows) {
            return std::any_of(rows.begin(), rows.end(), [&](const file_format::PageRow& row) {
                return entry.namesKey(entry.keyOf(row));
            });
        };
        // Rows set apart for shared overflow are searched too: one match in either list, and the
        // entry keeps its claim.
        const auto& tree = placed[keeper.tree];
        return !namesOne(tree.rows) && !namesOne(tree.sharedOverflow);
    };
}

}  // namespace tavora::db
