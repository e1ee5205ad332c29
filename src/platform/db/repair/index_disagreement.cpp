#include "platform/db/repair/index_witness.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "platform/db/repair/key_order.h"

// Where an index read whole and the rows of its table's tree differ
// (IndexWitness::disagreement).
namespace tavora::db {

namespace {

// Whether `rows` (a rowid table's) ascend, and each rowid of `unheld` lies
// between two of them on one page whose rows `pages` counts as all named.
bool amidAgreeingRows(const std::vector<IndexWitness::Key>& unheld,
                      const file_format::PageRows& rows,
                      const std::map<std::uint32_t, std::pair<std::size_t, std::size_t>>& pages) {
    const auto below = [](const file_format::PageRow& a, const file_format::PageRow& b) {
        return a.cell->rowid < b.cell->rowid;
    };
    if (!std::is_sorted(rows.begin(), rows.end(), below))
        return false;
    return std::all_of(unheld.begin(), unheld.end(), [&](IndexWitness::Key key) {
        const auto rowid = static_cast<std::int64_t>(key);
        const auto after = std::partition_point(
            rows.begin(), rows.end(),
            [&](const file_format::PageRow& row) { return row.cell->rowid < rowid; });
        if (after == rows.begin() || after == rows.end() || after->cell->rowid == rowid ||
            std::prev(after)->page != after->page)
            return false;
        const auto counts = pages.find(after->page);
        return counts != pages.end() && counts->second.second == 0;
    });
}

}  // namespace

std::optional<IndexWitness::Disagreement> IndexWitness::disagreement(
    const SalvageTree& table, const SalvageTree& index, const file_format::PageRows& entries,
    const file_format::PageRows& rows, const file_format::ValuesCompared& compared) {
    IndexWitness alone(table);
    if (!alone.addIndex(index, entries))
        return std::nullopt;
    // Each page's count of what the other side names as it is, and of what
    // it does not.
    std::map<std::uint32_t, std::pair<std::size_t, std::size_t>> treePages;
    std::map<std::uint32_t, std::pair<std::size_t, std::size_t>> indexPages;
    // The keys of rows the index names as they are, and the rows it does not.
    std::unordered_set<Key> held;
    std::vector<const file_format::PageRow*> unnamed;
    file_format::FieldKinds kinds;
    for (const auto& row : rows) {
        if (!file_format::fieldKindsOf(*row.cell, kinds))
            continue;
        const Key key = alone.keyOf(row);
        const bool named = alone.names(key, row);
        if (named)
            held.insert(key);
        else
            unnamed.push_back(&row);
        ++(named ? treePages[row.page].first : treePages[row.page].second);
    }
    const std::size_t width = index.indexColumns.size();
    const std::size_t leading = width - index.indexKeyFields;
    std::vector<Key> unheld;  // keys of entries the tree does not hold as they name them
    const file_format::PageRow* unheldEntry = nullptr;
    for (const auto& entry : entries) {
        const Key key = alone.entryKeyOf(entry, width, leading);
        const bool confirmed = held.contains(key);
        ++(confirmed ? indexPages[entry.page].first : indexPages[entry.page].second);
        if (!confirmed) {
            unheld.push_back(key);
            unheldEntry = &entry;
        }
    }
    Disagreement found;
    found.oneKeyChanged =
        unheld.size() == 1 &&
        std::any_of(unnamed.begin(), unnamed.end(), [&](const file_format::PageRow* row) {
            return file_format::fieldKindsOf(*row->cell, kinds) &&
                   alone.names(unheld.front(), *row);
        });
    found.entryDeniedByKeyOrder =
        unheld.size() == 1 && unnamed.size() == 1 &&
        keyOrderDenies(table, rows, *unnamed.front(), *unheldEntry, leading, compared);
    if (table.shape.kind == file_format::TreeKind::Table)
        found.unheldAmidAgreeingRows = amidAgreeingRows(unheld, rows, treePages);
    auto differing = [](const auto& pages, std::set<std::uint32_t>& into, bool& agreeNowhere) {
        for (const auto& [page, counts] : pages)
            if (counts.second > 0) {
                into.insert(page);
                agreeNowhere = agreeNowhere && counts.first == 0;
            }
    };
    differing(treePages, found.treePages, found.treePagesAgreeNowhere);
    for (const std::uint32_t page : found.treePages)
        found.treePagesEachAgree = found.treePagesEachAgree && treePages.at(page).first > 0;
    differing(indexPages, found.indexPages, found.indexPagesAgreeNowhere);
    return found;
}

}  // namespace tavora::db
