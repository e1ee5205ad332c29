#include "platform/db/repair/key_witness.h"

#include <map>

#include "platform/basic/text.h"
#include "platform/db/repair/index_witness.h"
#include "platform/db/repair/table_witnesses.h"

namespace tavora::db {

namespace {

using file_format::PageRow;

// The witness of the indexes of table `table` read whole, each entry of the
// list of tables that makes an index on it.
IndexWitness wholeIndexesOn(const ListClaims& claims, const file_format::Placement& placement,
                            std::size_t table) {
    const auto& trees = claims.trees;
    IndexWitness witness(trees[table]);
    for (const auto* entries : {&claims.schema, &claims.lost})
        for (const auto& entry : *entries)
            if (entry.type == "index" && basic::equalsNoCase(entry.table, trees[table].name))
                for (std::size_t i = 0; i < trees.size(); ++i)
                    if (basic::equalsNoCase(trees[i].name, entry.name) &&
                        judging::indexReadWhole(placement, i))
                        witness.addIndex(trees[i], placement.trees[i].rows);
    return witness;
}

}  // namespace

std::optional<std::vector<AsideRow>> rowsOfRepeatedKeysSetAside(
    const ListClaims& claims, const file_format::Placement& placement, std::size_t table,
    const file_format::PageRows& placed, const std::vector<std::vector<std::int64_t>>& keys) {
    std::map<std::int64_t, const PageRow*> rows;
    for (const PageRow& row : placed)
        rows.try_emplace(row.cell->rowid, &row);
    const IndexWitness witness = wholeIndexesOn(claims, placement, table);
    std::vector<AsideRow> aside;
    for (const auto& key : keys) {
        std::vector<AsideRow> ofKey;
        std::vector<AsideRow> denied;
        for (const std::int64_t rowid : key) {
            const auto row = rows.find(rowid);
            if (row == rows.end())
                return std::nullopt;
            ofKey.push_back({*row->second, why::kKeyRepeated});
            const auto named = witness.keyOf(*row->second);
            if (witness.namesKey(named) && !witness.names(named, *row->second))
                denied.push_back({*row->second, why::kKeyDenied});
        }
        const auto& setAside = denied.size() + 1 == ofKey.size() ? denied : ofKey;
        aside.insert(aside.end(), setAside.begin(), setAside.end());
    }
    return aside;
}

}  // namespace tavora::db
