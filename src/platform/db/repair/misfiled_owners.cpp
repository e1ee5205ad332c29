#include "platform/db/repair/misfiled_owners.h"

#include <algorithm>
#include <optional>

#include "platform/db/repair/page_likeness.h"

namespace tavora::db::judging {

using file_format::PageRow;

namespace {

using RowsOfPages = std::unordered_map<std::uint32_t, std::vector<const PageRow*>>;

// The one tree leading to misfiled page `page` (see Placement::writtenOver),
// when it holds no row of its own: its root was written over with another
// table's interior page, and every page below it is that one table's.
std::optional<std::size_t> rootWrittenOverAbove(const JudgeInput& in, std::uint32_t page) {
    const auto by = in.placement.writtenOver.find(page);
    if (by == in.placement.writtenOver.end() || by->second.size() != 1 ||
        !in.placement.trees[by->second.front()].rows.empty())
        return std::nullopt;
    return by->second.front();
}

// By such a tree, the table whose own tree holds a copy of one of the pages
// below it: each of the page's cells the same cell as the table's row of
// its rowid, the table one whose shape the misfiled pages there have.  That
// page and its copy are one page of the table, copied, so the pages beside
// it are the table's too.
std::unordered_map<std::size_t, std::size_t> tablesCopiedBelow(const JudgeInput& in,
                                                               const RowsOfPages& rowsBelow) {
    std::unordered_map<std::size_t, std::unordered_set<std::size_t>> shapesBelow;
    for (const auto& [page, tables] : in.placement.misfiled)
        if (const auto tree = rootWrittenOverAbove(in, page))
            shapesBelow[*tree].insert(tables.begin(), tables.end());
    std::unordered_map<std::size_t, std::size_t> tableOf;
    std::unordered_set<std::size_t> copiedTwice;
    // By table, made when first asked: its rows by rowid.
    std::unordered_map<std::size_t, std::unordered_map<std::int64_t, const file_format::Cell*>>
        rowsByRowid;
    const auto copies = [&](std::size_t table, const std::vector<const PageRow*>& rows) {
        auto [held, first] = rowsByRowid.try_emplace(table);
        if (first)
            for (const PageRow& row : in.placement.trees[table].rows)
                held->second.emplace(row.cell->rowid, row.cell);
        return std::all_of(rows.begin(), rows.end(), [&](const PageRow* row) {
            const auto cell = held->second.find(row->cell->rowid);
            return cell != held->second.end() && file_format::sameCell(*cell->second, *row->cell);
        });
    };
    for (const auto& [page, rows] : rowsBelow) {
        const auto tree = rootWrittenOverAbove(in, page);
        const auto shapes = tree ? shapesBelow.find(*tree) : shapesBelow.end();
        if (shapes == shapesBelow.end())
            continue;
        for (const std::size_t table : shapes->second)
            if (in.isRowidTable(table) && copies(table, rows) &&
                !tableOf.emplace(*tree, table).second && tableOf.at(*tree) != table)
                copiedTwice.insert(*tree);
    }
    // Two tables holding the same cells tell nothing.
    for (const std::size_t tree : copiedTwice)
        tableOf.erase(tree);
    return tableOf;
}

}  // namespace

MisfiledOwners settleMisfiledPages(const JudgeInput& in) {
    MisfiledOwners misfiled;
    const auto& placement = in.placement;
    RowsOfPages rowsOf;
    RowsOfPages rowsBelow;  // of pages below a root written over
    for (const auto& stray : placement.strays) {
        if (placement.misfiled.contains(stray.row.page))
            rowsOf[stray.row.page].push_back(&stray.row);
        if (rootWrittenOverAbove(in, stray.row.page))
            rowsBelow[stray.row.page].push_back(&stray.row);
    }
    const auto copiedBelow = tablesCopiedBelow(in, rowsBelow);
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
        // Of tables alike, the one a page beside it was copied from.
        if (const auto tree = rootWrittenOverAbove(in, page); owners.size() > 1 && tree) {
            const auto copied = copiedBelow.find(*tree);
            if (copied != copiedBelow.end() &&
                std::find(owners.begin(), owners.end(), copied->second) != owners.end())
                owners.assign(1, copied->second);
        }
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
