#pragma once

#include "platform/db/repair/lost_ranges.h"

namespace tavora::db::judging {

// The rows each table whose indexes are its witnesses held (see
// RowVerdicts::rowsBefore): the keys they name that a row was placed for or
// that lie where its tree lost pages.  A key where the tree is whole and
// holds no row names a row deleted since the indexes were written.
void countWitnessedRows(const JudgeInput& in, const LostRanges& lost, JudgedRows& judged);

// Whether no witness disagrees with the trees (RowVerdicts::agree).
void settleAgreement(const JudgeInput& in, RowVerdicts& verdicts);

}  // namespace tavora::db::judging
