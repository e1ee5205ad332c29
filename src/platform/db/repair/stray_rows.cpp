#include "platform/db/repair/stray_rows.h"

#include <set>
#include <string_view>
#include <vector>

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
    std::vector<std::size_t> witnessed;  // the tables whose indexes decide their rows
    StrayClaims claimed;
    // The rows of the claims, of the first `claimingKnown`: looked up only
    // for a row that shares overflow pages, and put together then.
    std::unordered_set<const file_format::Cell*> claiming;
    std::size_t claimingKnown = 0;
    Record record;  // the row being judged, its room used again
    // Rows placed in tables without witnesses, made when first needed.
    std::unordered_set<const file_format::Cell*, RowPrint, RowPrint> treePrints;
    bool printsMade = false;
};

void claim(StrayJudging& s, std::size_t table, IndexWitness::Key key, const PageRow& row) {
    s.claimed.claims.push_back({table, key, row});
}

// Whether `cell` is the row of a claim.
bool isClaiming(StrayJudging& s, const file_format::Cell* cell) {
    for (; s.claimingKnown < s.claimed.claims.size(); ++s.claimingKnown)
        s.claiming.insert(s.claimed.claims[s.claimingKnown].row.cell);
    return s.claiming.contains(cell);
}

// A row table `named.table`'s indexes name at `named.key`: a copy of the
// row placed at its key is dropped, and another set aside; where no row is
// placed, it is set aside when its tree is whole there, and otherwise claims
// the key (true).
bool judgeNamedRow(const LostRanges& lost, JudgedRows& judged, const Claim& named) {
    const auto& placed = judged.placedByKey[named.table];
    if (const auto taken = placed.find(named.key); taken != placed.end()) {
        if (!samePayload(*taken->second, named.row))
            judged.setAside(named.row, why::kNoOwner);
        return false;
    }
    if (!lost.inLost(named.table, named.key)) {
        judged.setAside(named.row, why::kTreeWhole);
        return false;
    }
    return true;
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
    for (const std::size_t t : s.witnessed)
        if (file_format::fits(in.trees[t].shape, record) &&
            in.witnesses[t]->names(in.witnesses[t]->keyOf(row, record), row, record)) {
            ++naming;
            i = t;
        }
    if (naming == 1) {
        const Claim named{i, in.witnesses[i]->keyOf(row, record), row};
        // The overflow pages of a row set aside are no other's: a rival
        // that claims a key may yet be.
        const file_format::Cell* rival = stray.sharedOverflow;
        if (rival && isClaiming(s, rival))
            s.claimed.waiting.push_back({named, rival});
        else if (rival && !judged.asideCells.contains(rival))
            judged.setAside(row, why::kSharedOverflow);
        else if (judgeNamedRow(s.evidence.lost, judged, named))
            claim(s, i, named.key, row);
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

StrayClaims judgeStrays(const JudgeInput& in, const StrayEvidence& evidence, JudgedRows& judged) {
    StrayJudging s{in, evidence, judged, {}, {}, {}, 0, {}, {}, false};
    for (std::size_t t = 0; t < in.trees.size(); ++t)
        if (in.witnessed(t))
            s.witnessed.push_back(t);
    s.claimed.claims.reserve(in.placement.strays.size());
    for (const auto& stray : in.placement.strays)
        judgeStray(s, stray);
    return std::move(s.claimed);
}

KeyClaims judgeWaitingRows(const LostRanges& lost, const StrayClaims& strays, JudgedRows& judged) {
    KeyClaims claims;
    if (strays.waiting.empty())
        return claims;
    std::set<std::pair<std::size_t, IndexWitness::Key>> claimedKeys;
    for (const Claim& claim : strays.claims)
        claimedKeys.emplace(claim.table, claim.key);
    for (const auto& [named, rival] : strays.waiting) {
        if (!judged.asideCells.contains(rival))
            judged.setAside(named.row, why::kSharedOverflow);
        else if (!judged.placedByKey[named.table].contains(named.key) &&
                 claimedKeys.contains({named.table, named.key}))
            judged.setAside(named.row, why::kNoOwner);  // rows of other values claimed it
        else if (judgeNamedRow(lost, judged, named))
            claims.push_back(named);
    }
    return claims;
}

}  // namespace tavora::db::judging
