#include "platform/db/repair/stray_rows.h"

#include <string_view>

namespace tavora::db::judging {

namespace {

using file_format::PageRow;
using file_format::Record;

// A row and its rowid, to know a copy of it.
struct RowPrint {
    std::size_t operator()(const file_format::Cell* cell) const {
        const auto local = cell->payload.local();
        return std::hash<std::string_view>()(
                   {reinterpret_cast<const char*>(local.data()), local.size()}) ^
               std::hash<std::int64_t>()(cell->rowid);
    }
    bool operator()(const file_format::Cell* a, const file_format::Cell* b) const {
        return a->rowid == b->rowid && file_format::samePayload(a->payload, b->payload);
    }
};

// What judging the rows of pages no tree reaches reads and adds to.
struct StrayJudging {
    const JudgeInput& in;
    const StrayEvidence& evidence;
    JudgedRows& judged;
    KeyClaims claims;
    Record record;  // the row being judged, its room used again
    // Rows placed in tables without witnesses, made when first needed.
    std::unordered_set<const file_format::Cell*, RowPrint, RowPrint> treePrints;
    bool printsMade = false;
};

void claim(StrayJudging& s, std::size_t table, IndexWitness::Key key, const PageRow& row) {
    s.claims.push_back({table, key, row});
}

// A row the same as one placed from a tree of a table without
// witnesses, or as another row of a page no tree reaches placed so.
bool repeatsATreeRow(StrayJudging& s, const PageRow& row) {
    if (!s.printsMade) {
        s.printsMade = true;
        for (std::size_t i = 0; i < s.in.trees.size(); ++i)
            if (s.in.trees[i].copied && !s.in.witnesses[i]->any())
                for (const PageRow& placed : s.judged.verdicts.placed[i])
                    s.treePrints.insert(placed.cell);
    }
    return !s.treePrints.insert(row.cell).second;
}

// A row of a misfiled page: its table's when the page is accepted, else
// set aside (from its table, when one is known), but a copy of a row
// placed.
void judgeMisfiled(StrayJudging& s, const PageRow& row, const Record& record) {
    const auto& misfiled = s.evidence.misfiled;
    const auto owner = misfiled.owner.find(row.page);
    if (misfiled.accepted.contains(row.page)) {
        claim(s, owner->second, s.in.witnesses[owner->second]->keyOf(row, record), row);
        return;
    }
    if (copiesAWitnessedRow(s.in, s.judged, row, record) || repeatsATreeRow(s, row))
        return;
    if (owner == misfiled.owner.end())
        s.judged.setAside(row, why::kNoOwner);
    else
        s.judged.setAside(row, why::kMisfiled, &s.in.trees[owner->second]);
}

void judgeStray(StrayJudging& s, const file_format::StrayRow& stray) {
    const auto& in = s.in;
    auto& judged = s.judged;
    // Entries of the list of tables are read with the schema, not copied.
    if (stray.tree && !in.trees[*stray.tree].copied)
        return;
    const PageRow& row = stray.row;
    if (s.evidence.against.contains(row.cell))
        return;  // set aside with the tree's row
    file_format::decodeFieldKindsInto(row.cell->payload, s.record);
    const Record& record = s.record;
    if (evidenceOf(in.placement, row.page) & file_format::kCopiedFrom) {
        // The same row as one placed is that row's copy, and no row.
        if (!copiesAWitnessedRow(in, judged, row, record) && !repeatsATreeRow(s, row))
            judged.setAside(row, why::kCopiedPage);
        return;
    }
    if (in.placement.misfiled.contains(row.page)) {
        judgeMisfiled(s, row, record);
        return;
    }
    if (stray.mayBeFree) {
        if (!copiesAWitnessedRow(in, judged, row, record) && !repeatsATreeRow(s, row))
            judged.setAside(row, why::kMayBeFree);
        return;
    }
    std::size_t naming = 0;
    std::size_t i = 0;
    for (std::size_t t = 0; t < in.trees.size(); ++t)
        if (in.witnessed(t) && file_format::fits(in.trees[t].shape, record) &&
            in.witnesses[t]->names(in.witnesses[t]->keyOf(row, record), row, record)) {
            ++naming;
            i = t;
        }
    if (naming == 1) {
        const auto key = in.witnesses[i]->keyOf(row, record);
        const auto taken = judged.placedByKey[i].find(key);
        // The overflow pages of a row set aside are no other's.
        if (stray.sharedOverflow && !judged.asideCells.contains(stray.sharedOverflow))
            judged.setAside(row, why::kSharedOverflow);
        else if (taken == judged.placedByKey[i].end() && !s.evidence.lost.inLost(i, key))
            judged.setAside(row, why::kTreeWhole);
        else if (taken == judged.placedByKey[i].end())
            claim(s, i, key, row);
        else if (!samePayload(*taken->second, row))
            judged.setAside(row, why::kNoOwner);
        return;
    }
    if (naming > 1) {
        judged.setAside(row, why::kNoOwner);
        return;
    }
    if (copiesAWitnessedRow(in, judged, row, record))
        return;
    if (stray.sharedOverflow) {
        judged.setAside(row, why::kNoOwner);
    } else if (!s.evidence.complete) {
        judged.setAside(row, why::kEntryLost);
    } else if (!stray.tree) {
        judged.setAside(row, why::kNoOwner);
    } else if (in.witnesses[*stray.tree]->any()) {
        judged.setAside(row, why::kNotNamed);
    } else if (!repeatsATreeRow(s, row)) {
        judged.verdicts.placed[*stray.tree].push_back(row);
    }
}

}  // namespace

KeyClaims judgeStrays(const JudgeInput& in, const StrayEvidence& evidence, JudgedRows& judged) {
    StrayJudging s{in, evidence, judged, {}, {}, {}, false};
    s.claims.reserve(in.placement.strays.size());
    for (const auto& stray : in.placement.strays)
        judgeStray(s, stray);
    return std::move(s.claims);
}

}  // namespace tavora::db::judging
