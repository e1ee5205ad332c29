/*
 * Picks, among rows that share a key meant to be unique, the ones to set aside. Keys come as row
 * pointers, as rowids, or from a search of the rows for repeats; the latter two are turned into
 * pointers into `placed` and passed to the first form, which asks the table's whole indexes about
 * each row. The verdicts are not touched here: the rows are handed back, each with its reason.
 */
#include "platform/db/repair/key_witness.h"

#include <map>
#include <set>

#include "platform/basic/text.h"
#include "platform/db/repair/index_witness.h"
#include "platform/db/repair/repeated_keys.h"
#include "platform/db/repair/table_witnesses.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

using file_format::PageRow;

// The witness of the indexes of table `table` read whole, each entry of the
// list of tables that makes an index on it.
IndexWitness wholeIndexesOn(const ListClaims& claims, const file_format::Placement& placement,
                            std::size_t table) {
    // An index joins the witness only when the list ties it to this table and its own tree was
    // read whole.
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

std::vector<AsideRow> rowsOfRepeatedKeysSetAside(
    const ListClaims& claims, const file_format::Placement& placement, std::size_t table,
    const std::vector<std::vector<const PageRow*>>& keys) {
    std::vector<AsideRow> aside;
    // The indexes are read only to judge a key that repeats.
    if (keys.empty())
        return aside;
    const IndexWitness witness = wholeIndexesOn(claims, placement, table);
    // Cells are told apart by address, and the first key to set a row aside fixes the reason it is
    // given.
    std::set<const file_format::Cell*> taken;  // a row of two keys is set aside once
    for (const auto& key : keys) {
        std::vector<AsideRow> ofKey;
        std::vector<AsideRow> denied;
        for (const PageRow* row : key) {
            ofKey.push_back({*row, why::kKeyRepeated});
            const auto named = witness.keyOf(*row);
            // A key that no index names is no evidence against the row: denial needs the key
            // named, but not with this row's values.
            if (witness.namesKey(named) && !witness.names(named, *row))
                denied.push_back({*row, why::kKeyDenied});
        }
        // Of three rows with two denied, those two go and the third stays. Of two rows both
        // denied, 2 + 1 is not 2, so both go with the repeat as reason, as they do when neither is
        // denied.
        for (const AsideRow& row : denied.size() + 1 == ofKey.size() ? denied : ofKey)
            if (taken.insert(row.row.cell).second)
                aside.push_back(row);
    }
    return aside;
}

std::optional<std::vector<AsideRow>> rowsOfRepeatedKeysSetAside(
    const ListClaims& claims, const file_format::Placement& placement, std::size_t table,
    const file_format::PageRows& placed, const std::vector<std::vector<std::int64_t>>& keys) {
    std::map<std::int64_t, const PageRow*> rows;
    for (const PageRow& row : placed)
        rows.try_emplace(row.cell->rowid, &row);
    std::vector<std::vector<const PageRow*>> ofKeys;
    for (const auto& key : keys) {
        ofKeys.emplace_back();
        for (const std::int64_t rowid : key) {
            // One rowid not found voids the whole answer, not just its own key, so the caller
            // never gets a partial list.
            const auto row = rows.find(rowid);
            if (row == rows.end())
                return std::nullopt;
            ofKeys.back().push_back(row->second);
        }
    }
    return rowsOfRepeatedKeysSetAside(claims, placement, table, ofKeys);
}

std::vector<AsideRow> rowsOfRepeatedKeysRead(sqlite3* db, const ListClaims& claims,
                                             const file_format::Placement& placement,
                                             std::size_t table, const SalvageTree& made,
                                             const file_format::PageRows& placed,
                                             int textEncoding) {
    std::vector<std::string> uniqueIndexes;
    for (const auto* entries : {&claims.schema, &claims.lost})
        for (const auto& entry : *entries) {
            if (entry.type != "index" || !basic::equalsNoCase(entry.table, made.name))
                continue;
            // The second word of CREATE UNIQUE INDEX is UNIQUE; that of a plain CREATE INDEX is
            // not, and SQL of fewer than two tokens is skipped.
            const auto tokens = detail::tokenizeSql(entry.sql);
            if (tokens.size() > 1 && tokens[1].isWord("UNIQUE"))
                uniqueIndexes.push_back(entry.sql);
        }
    const auto keys = rowsOfRepeatedKeys(db, made, placed, textEncoding, uniqueIndexes);
    std::vector<std::vector<const PageRow*>> ofKeys;
    for (const auto& key : keys) {
        ofKeys.emplace_back();
        // The search gives positions in `placed`, so it must be given that same list, unchanged.
        for (const std::size_t at : key)
            ofKeys.back().push_back(&placed[at]);
    }
    return rowsOfRepeatedKeysSetAside(claims, placement, table, ofKeys);
}

}  // namespace tavora::db
