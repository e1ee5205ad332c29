#include "platform/db/repair/kept_rows.h"

#include <algorithm>
#include <unordered_map>

namespace tavora::db::judging {

namespace {

// What becomes of a row besides being set aside with a reason.
constexpr const char* kPlaced = nullptr;
constexpr const char* kCopy = "";     // a copy of a row placed: dropped, as a copy is
constexpr const char* kDenied = " ";  // its table's whole indexes do not name it

// Table `t`'s tree is whole, every page of it read and its own, and holds
// no row of `row`'s rowid, or one of other values: the row is none it lost.
bool wholeTreeDenies(const JudgeInput& in, std::size_t t, const file_format::PageRow& row) {
    const file_format::TreePlacement& tree = in.placement.trees[t];
    if (!tree.whole || tree.damagedCells != 0 || !tree.uncovered.empty() ||
        !tree.sharedOverflow.empty())
        return false;
    const std::int64_t rowid = row.cell->rowid;
    const auto at = std::partition_point(
        tree.rows.begin(), tree.rows.end(),
        [&](const file_format::PageRow& held) { return held.cell->rowid < rowid; });
    return at == tree.rows.end() || at->cell->rowid != rowid || !samePayload(*at, row);
}

}  // namespace

bool othersDeny(const JudgeInput& in, std::size_t table, const file_format::PageRow& row,
                const file_format::Record& record) {
    for (std::size_t t = 0; t < in.trees.size(); ++t) {
        if (t == table || !in.trees[t].copied || !file_format::fits(in.trees[t].shape, record) ||
            wholeTreeDenies(in, t, row))
            continue;
        if (!in.witnessed(t))
            return false;
        const IndexWitness& witness = *in.witnesses[t];
        if (witness.names(witness.keyOf(row, record), row, record))
            return false;
    }
    return true;
}

namespace {

// Whether the row's leaf is its table's by the leaf's own rows: more of
// them are of the table's shape, as the program writes it, than the
// `keptOnPage` rows of the leaf that fit another table's as well.  A leaf
// holds the rows of one tree, so its rows SQLite stored as they are go with
// the table's own, whatever other table's shape they fit.
bool leafOfItsTable(const JudgeInput& in, std::size_t table, const file_format::PageRow& row,
                    std::size_t keptOnPage) {
    const file_format::PageRows& rows = in.placement.trees[table].rows;
    const auto at = std::partition_point(
        rows.begin(), rows.end(),
        [&](const file_format::PageRow& held) { return held.cell->rowid < row.cell->rowid; });
    file_format::FieldKinds kinds;
    const auto ofItsShape = [&](const file_format::PageRow& held) {
        return file_format::fieldKindsOf(*held.cell, kinds) &&
               file_format::fits(in.trees[table].shape, kinds);
    };
    std::size_t own = 0;
    for (auto before = at; before != rows.begin() && std::prev(before)->page == row.page; --before)
        own += ofItsShape(*std::prev(before)) ? 1 : 0;
    for (auto after = at; after != rows.end() && after->page == row.page; ++after)
        own += ofItsShape(*after) ? 1 : 0;
    return own > keptOnPage;
}

// Why the row is not its table's, or what else becomes of it; `keptOnPage`,
// the rows of its leaf kept only where other tables deny them.
const char* whyNotKept(const JudgeInput& in, std::size_t table, const file_format::PageRow& row,
                       std::size_t keptOnPage, file_format::Record& record, JudgedRows& judged) {
    if (const auto evidence = evidenceOf(in.placement, row.page); evidence != 0)
        return (evidence & file_format::kOnFreeList) ? why::kFreePage : why::kCopiedPage;
    if (!file_format::decodeFieldKindsInto(row.cell->payload, record) ||
        (!othersDeny(in, table, row, record) && !leafOfItsTable(in, table, row, keptOnPage)))
        return why::kOtherTablesShape;
    if (!in.witnessed(table))
        return kPlaced;
    const IndexWitness& witness = *in.witnesses[table];
    const auto key = witness.keyOf(row, record);
    if (const auto taken = judged.placedByKey[table].find(key);
        taken != judged.placedByKey[table].end())
        return samePayload(*taken->second, row) ? kCopy : why::kOutranked;
    if (!witness.names(key, row, record))
        return kDenied;
    judged.placedByKey[table].emplace(key, &row);
    return kPlaced;
}

}  // namespace

void placeKeptRows(const JudgeInput& in, JudgedRows& judged) {
    file_format::Record record;
    for (std::size_t i = 0; i < in.trees.size(); ++i) {
        std::unordered_map<std::uint32_t, std::size_t> keptOnPage;
        for (const file_format::PageRow& row : in.placement.trees[i].keptIfOthersDeny)
            ++keptOnPage[row.page];
        for (const file_format::PageRow& row : in.placement.trees[i].keptIfOthersDeny) {
            const char* reason = whyNotKept(in, i, row, keptOnPage[row.page], record, judged);
            if (reason == kPlaced)
                judged.verdicts.placed[i].push_back(row);
            else if (reason == kDenied)
                judged.denied.push_back({i, &row});  // judged as its tree's rows denied
            else if (reason != kCopy)
                judged.setAside(row, reason, &in.trees[i]);
        }
    }
}

}  // namespace tavora::db::judging
