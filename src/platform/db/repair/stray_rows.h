#pragma once

#include "platform/db/repair/key_claims.h"
#include "platform/db/repair/misfiled_owners.h"
#include "platform/db/repair/rows_against_trees.h"

namespace tavora::db::judging {

// What the verdicts on the rows of pages no tree reaches read of the steps
// before them.
struct StrayEvidence {
    // The list of tables is whole: a row no witness names goes to the
    // table the placement gives it.
    bool complete;
    const RowsAgainstTrees& against;
    const MisfiledOwners& misfiled;
    const LostRanges& lost;  // in order
};

// The rows of pages no tree reaches, in the order read: a row one table's
// indexes name, where its tree lost the key and took no row for it, claims
// it (see settleClaims); a row of a misfiled page goes to its table when the
// page is accepted; one that copies a row placed is dropped; one of a table
// without witnesses is that table's when the list of tables is whole and
// the placement gives it one; every other is set aside with its reason.
KeyClaims judgeStrays(const JudgeInput& in, const StrayEvidence& evidence, JudgedRows& judged);

}  // namespace tavora::db::judging
