#include "platform/db/repair/denied_rows.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/repair/census_cells.h"
#include "platform/db/repair/row_owner.h"

namespace tavora::db::judging {

namespace {

// Of a table's rows placed, the pages they lie on and their field counts.
struct PlacedShows {
    std::unordered_set<std::uint32_t> pages;
    std::unordered_set<std::size_t> fieldCounts;
};

PlacedShows placedShows(const file_format::PageRows& placed) {
    PlacedShows shows;
    file_format::FieldKinds kinds;
    for (const auto& taken : placed) {
        shows.pages.insert(taken.page);
        if (file_format::fieldKindsOf(*taken.cell, kinds))
            shows.fieldCounts.insert(kinds.size());
    }
    return shows;
}

}  // namespace

KeyClaims settleDeniedRows(const JudgeInput& in, const LostRanges& lost, JudgedRows& judged) {
    KeyClaims claims;
    if (judged.denied.empty())
        return claims;
    judged.verdicts.agree = false;
    // Of each table without witnesses a row is given to, its rows placed,
    // by rowid.
    std::unordered_map<std::size_t, std::unordered_map<std::int64_t, const file_format::Cell*>>
        placedOf;
    // The rows placed so far, found by their bytes; made when first asked.
    std::optional<file_format::CellsByBytes> placedCells;
    const auto copiesAPlacedRow = [&](const file_format::Cell& cell) {
        if (!placedCells) {
            std::size_t rows = 0;
            for (const auto& placed : judged.verdicts.placed)
                rows += placed.size();
            placedCells.emplace(rows);
            for (const auto& placed : judged.verdicts.placed)
                for (const auto& taken : placed)
                    placedCells->add(*taken.cell);
        }
        return placedCells->holdsCopyOf(cell);
    };
    // By table: what its rows placed show, gathered when first asked for.
    std::unordered_map<std::size_t, PlacedShows> shownBy;
    const auto shown = [&](std::size_t table) -> const PlacedShows& {
        auto [shows, first] = shownBy.try_emplace(table);
        if (first)
            shows->second = placedShows(judged.verdicts.placed[table]);
        return shows->second;
    };
    file_format::Record record;
    for (const auto& [i, row] : judged.denied) {
        file_format::decodeFieldKindsInto(row->cell->payload, record);
        const auto lostBy = [&](std::size_t t) {
            return lost.inLost(t, in.witnesses[t]->keyOf(*row, record));
        };
        const auto owner = soleOwner(in.trees, in.witnesses, *row, record, lostBy);
        if (!owner) {
            // The same cell as a row placed from another page is that row's
            // copy (its page copied over one of the tree's): no row of its
            // own, it is dropped as a copy.
            if (copiesAPlacedRow(*row->cell))
                continue;
            // A page holding no row its table's indexes name, whose row has
            // a field count neither the table's columns nor its rows placed
            // have, is no witness of whose its rows are (another file's page
            // written over one of the tree's): told as the table their
            // record shows, if one.
            if (!shown(i).pages.contains(row->page) &&
                record.size() != in.trees[i].shape.fields.size() &&
                !shown(i).fieldCounts.contains(record.size())) {
                judged.setAsidePlaceDenied(*row, why::kNotNamed);
                continue;
            }
            // One of values the program does not write in its tree's table
            // is told as the table that keeps them, where SQLite's rules
            // alone make one its owner.
            const auto keeper =
                file_format::fits(in.trees[i].shape, record)
                    ? std::nullopt
                    : soleKeeper(in.trees, in.witnesses, *row, in.placement.readsAsNumber, lostBy);
            judged.setAside(*row, why::kNotNamed, &in.trees[keeper.value_or(i)]);
            continue;
        }
        if (in.witnessed(*owner)) {
            claims.push_back({*owner, in.witnesses[*owner]->keyOf(*row, record), *row});
            continue;
        }
        auto [placed, first] = placedOf.try_emplace(*owner);
        if (first)
            for (const auto& taken : judged.verdicts.placed[*owner])
                placed->second.emplace(taken.cell->rowid, taken.cell);
        const auto [same, added] = placed->second.emplace(row->cell->rowid, row->cell);
        if (added || !file_format::samePayload(same->second->payload, row->cell->payload))
            judged.verdicts.placed[*owner].push_back(*row);
    }
    return claims;
}

}  // namespace tavora::db::judging
