#include "platform/db/repair/stray_rows.h"

#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/db/repair/schema_pages.h"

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

// The rows placed from the trees of tables without witnesses, and the rows
// of pages no tree reaches held against them so far; gathered when first
// asked for.
struct TreeRowPrints {
    std::unordered_set<const file_format::Cell*, RowPrint, RowPrint> rows;
    bool gathered = false;
};

// Of the claims made so far, the rows of the first `known`: gathered only
// for a row that shares overflow pages.
struct ClaimingRows {
    std::unordered_set<const file_format::Cell*> rows;
    std::size_t known = 0;
};

// A key a row of a page no tree reaches claims (see settleClaims), now, or
// once the claims are settled when its overflow pages are `rival`'s.
struct StrayClaim {
    Claim named;
    const file_format::Cell* rival = nullptr;
};

// Whether `cell` is the row of one of `claims`.
bool isClaiming(const KeyClaims& claims, ClaimingRows& claiming, const file_format::Cell* cell) {
    for (; claiming.known < claims.size(); ++claiming.known)
        claiming.rows.insert(claims[claiming.known].row.cell);
    return claiming.rows.contains(cell);
}

// Whether the row placed at `named`'s key is `named`'s row itself: a copy of
// a row that shares its overflow pages loses nothing.
bool copiesPlacedRow(JudgedRows& judged, const Claim& named) {
    const auto& placed = judged.placedByKey[named.table];
    const auto taken = placed.find(named.key);
    return taken != placed.end() && samePayload(*taken->second, named.row);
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
// witnesses, or as another row of a page no tree reaches held against them.
bool repeatsATreeRow(const JudgeInput& in, const JudgedRows& judged, TreeRowPrints& prints,
                     const PageRow& row) {
    if (!prints.gathered) {
        prints.gathered = true;
        for (std::size_t i = 0; i < in.trees.size(); ++i)
            if (in.trees[i].copied && !in.witnesses[i]->any())
                for (const PageRow& placed : judged.verdicts.placed[i])
                    prints.rows.insert(placed.cell);
    }
    return !prints.rows.insert(row.cell).second;
}

// A row of a misfiled page: it claims its key in its table when the page
// is accepted; else it is set aside (from its table, when one is known),
// but a copy of a row placed.
std::optional<Claim> judgeMisfiled(const JudgeInput& in, const MisfiledOwners& misfiled,
                                   const PageRow& row, const Record& record, TreeRowPrints& prints,
                                   JudgedRows& judged) {
    const auto owner = misfiled.owner.find(row.page);
    if (misfiled.accepted.contains(row.page))
        return Claim{owner->second, in.witnesses[owner->second]->keyOf(row, record), row};
    if (copiesAWitnessedRow(in, judged, row, record) || repeatsATreeRow(in, judged, prints, row))
        return std::nullopt;
    if (owner == misfiled.owner.end())
        judged.setAside(row, why::kNoOwner);
    else
        judged.setAside(row, why::kMisfiled, &in.trees[owner->second]);
    return std::nullopt;
}

// What judging one row of a page no tree reaches reads beside the verdicts
// so far.
struct StrayStep {
    const JudgeInput& in;
    const StrayEvidence& evidence;
    const std::vector<std::size_t>& witnessed;  // the tables whose indexes decide their rows
    const KeyClaims& claims;                    // made so far
};

// The verdict on one row of a page no tree reaches (see judgeStrays), its
// record decoded into `record`: set aside, dropped or placed in `judged`,
// or the key it claims.
std::optional<StrayClaim> judgeStray(const StrayStep& step, const file_format::StrayRow& stray,
                                     Record& record, TreeRowPrints& prints, ClaimingRows& claiming,
                                     JudgedRows& judged) {
    const auto& in = step.in;
    const PageRow& row = stray.row;
    // Entries of the list of tables are read with the schema, not copied;
    // any other row the placement gives a tree SQLite keeps for itself is
    // judged as one no tree takes.
    const bool tableGiven = stray.tree && in.trees[*stray.tree].copied;
    if (stray.tree && !tableGiven &&
        (!file_format::decodeRecordInto(row.cell->payload, record) || ofTheListsShape(record)))
        return std::nullopt;
    if (step.evidence.against.contains(row.cell))
        return std::nullopt;  // set aside with the tree's row
    file_format::decodeFieldKindsInto(row.cell->payload, record);
    if (evidenceOf(in.placement, row.page) & file_format::kCopiedFrom) {
        // The same row as one placed is that row's copy, and no row.
        if (!copiesAWitnessedRow(in, judged, row, record) &&
            !repeatsATreeRow(in, judged, prints, row))
            judged.setAside(row, why::kCopiedPage);
        return std::nullopt;
    }
    if (in.placement.misfiled.contains(row.page)) {
        if (auto named = judgeMisfiled(in, step.evidence.misfiled, row, record, prints, judged))
            return StrayClaim{std::move(*named)};
        return std::nullopt;
    }
    if (stray.mayBeFree) {
        if (!copiesAWitnessedRow(in, judged, row, record) &&
            !repeatsATreeRow(in, judged, prints, row))
            judged.setAside(row, why::kMayBeFree);
        return std::nullopt;
    }
    std::size_t naming = 0;
    std::size_t i = 0;
    for (const std::size_t t : step.witnessed)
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
        if (rival && isClaiming(step.claims, claiming, rival))
            return StrayClaim{named, rival};
        if (rival && !judged.asideCells.contains(rival) && !copiesPlacedRow(judged, named))
            judged.setAside(row, why::kSharedOverflow);
        else if (judgeNamedRow(step.evidence.lost, judged, named))
            return StrayClaim{named};
        return std::nullopt;
    }
    if (naming > 1) {
        judged.setAside(row, why::kNoOwner);
        return std::nullopt;
    }
    if (copiesAWitnessedRow(in, judged, row, record))
        return std::nullopt;
    if (stray.sharedOverflow) {
        judged.setAside(row, why::kNoOwner);
    } else if (!step.evidence.complete) {
        judged.setAside(row, why::kEntryLost);
    } else if (!tableGiven) {
        judged.setAside(row, why::kNoOwner);
    } else if (in.witnesses[*stray.tree]->any()) {
        judged.setAside(row, why::kNotNamed);
    } else if (!repeatsATreeRow(in, judged, prints, row)) {
        judged.verdicts.placed[*stray.tree].push_back(row);
    }
    return std::nullopt;
}

}  // namespace

StrayClaims judgeStrays(const JudgeInput& in, const StrayEvidence& evidence, JudgedRows& judged) {
    std::vector<std::size_t> witnessed;
    for (std::size_t t = 0; t < in.trees.size(); ++t)
        if (in.witnessed(t))
            witnessed.push_back(t);
    StrayClaims claimed;
    claimed.claims.reserve(in.placement.strays.size());
    const StrayStep step{in, evidence, witnessed, claimed.claims};
    Record record;  // the row being judged, its room used again
    TreeRowPrints prints;
    ClaimingRows claiming;
    for (const auto& stray : in.placement.strays) {
        auto claim = judgeStray(step, stray, record, prints, claiming, judged);
        if (!claim)
            continue;
        if (claim->rival)
            claimed.waiting.push_back({std::move(claim->named), claim->rival});
        else
            claimed.claims.push_back(std::move(claim->named));
    }
    return claimed;
}

KeyClaims judgeWaitingRows(const LostRanges& lost, const StrayClaims& strays, JudgedRows& judged) {
    KeyClaims claims;
    if (strays.waiting.empty())
        return claims;
    std::set<std::pair<std::size_t, IndexWitness::Key>> claimedKeys;
    for (const Claim& claim : strays.claims)
        claimedKeys.emplace(claim.table, claim.key);
    for (const auto& [named, rival] : strays.waiting) {
        if (!judged.asideCells.contains(rival) && !copiesPlacedRow(judged, named))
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
