#pragma once

#include "platform/db/repair/judged_rows.h"

namespace tavora::db::judging {

// The rows of a table's own leaf whose values SQLite stored as they are
// but that fit another table's shape as well (TreePlacement::
// keptIfOthersDeny): such a row is its table's where each other table
// whose shape it fits denies it (its tree whole and holding no such row, or
// its whole indexes not naming the row), or where more rows of its leaf are
// of its table's shape than are such rows (a leaf is one tree's), and its
// own table's whole indexes, if any, name it; on a page the list of free pages names or
// copies, never.  One its table's whole indexes do not name is judged as
// the rows they deny (denied_rows.h); every other is set aside and told as
// its table's, but a copy of a row placed.  (A leaf most of whose rows are of another table's
// shape is not its tree's own: see KeptValues.)
void placeKeptRows(const JudgeInput& in, JudgedRows& judged);

// Every table but `table` whose shape the row fits denies it: its tree is
// whole and holds no such row, or its whole indexes do not name the row.
// `record`: the row's, or its fields' kinds.
bool othersDeny(const JudgeInput& in, std::size_t table, const file_format::PageRow& row,
                const file_format::Record& record);

}  // namespace tavora::db::judging
