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

// A row one table's indexes name whose overflow pages a row that claims a
// key took first (its rival): it is judged once the claims are settled, for
// the overflow pages of a row set aside are no other's.
struct WaitingRow {
    Claim named;  // the table whose indexes name it, and its key
    const file_format::Cell* rival;
};

struct StrayClaims {
    KeyClaims claims;
    std::vector<WaitingRow> waiting;
};

// The rows of pages no tree reaches, in the order read: a row one table's
// indexes name, where its tree lost the key and took no row for it, claims
// it (see settleClaims), unless its overflow pages are another row's that
// is not set aside; a row of a misfiled page goes to its table when the
// page is accepted; one that copies a row placed is dropped; one of a table
// without witnesses is that table's when the list of tables is whole and
// the placement gives it one; an entry of the list of tables is read with
// the list, and any other row the placement gives one of SQLite's own
// tables is judged as one no tree takes; every other is set aside with its
// reason.
// A row whose rival claims a key waits for the claims to be settled.
StrayClaims judgeStrays(const JudgeInput& in, const StrayEvidence& evidence, JudgedRows& judged);

// The rows that waited (`strays.waiting`), once `strays.claims` are settled:
// a row whose rival is set aside is judged as one its indexes name, a key
// the claims left to no row (they differed) taken by none; another is set
// aside, its overflow pages another's.  Its claims are settled in turn.
KeyClaims judgeWaitingRows(const LostRanges& lost, const StrayClaims& strays, JudgedRows& judged);

}  // namespace tavora::db::judging
