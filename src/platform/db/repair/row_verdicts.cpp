#include "platform/db/repair/row_verdicts.h"

#include "platform/db/repair/denied_rows.h"
#include "platform/db/repair/kept_rows.h"
#include "platform/db/repair/stray_rows.h"
#include "platform/db/repair/tree_rows.h"
#include "platform/db/repair/verdict_totals.h"

namespace tavora::db {

RowVerdicts judgeRows(const std::vector<SalvageTree>& trees,
                      const file_format::Placement& placement, const TableWitnesses& witnesses,
                      bool complete) {
    using namespace judging;
    const JudgeInput in{trees, placement, witnesses};
    JudgedRows judged = startVerdicts(in);
    LostRanges lost(in);
    // The rows of pages no tree reaches that contradict a tree's, before
    // any tree's rows are taken.
    const RowsAgainstTrees against = findLostPagesAgainstTrees(in, lost, judged);
    judgeTrees(in, against, lost, judged);
    placeKeptRows(in, judged);
    lost.orderLostRanges();
    settleClaims(settleDeniedRows(in, lost, judged), judged);
    const MisfiledOwners misfiled = settleMisfiledPages(in);
    // The claims hold the rows the tables take from them: they last as the
    // verdicts do.
    const StrayClaims strays = judgeStrays(in, {complete, against, misfiled, lost}, judged);
    settleClaims(strays.claims, judged);
    const KeyClaims waited = judgeWaitingRows(lost, strays, judged);
    settleClaims(waited, judged);
    countWitnessedRows(in, lost, judged);
    settleAgreement(in, judged.verdicts);
    return std::move(judged.verdicts);
}

}  // namespace tavora::db
