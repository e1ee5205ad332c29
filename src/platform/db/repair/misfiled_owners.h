#pragma once

#include <unordered_map>
#include <unordered_set>

#include "platform/db/repair/judged_rows.h"

namespace tavora::db::judging {

// Misfiled pages (see Placement::misfiled): the table of each whose table
// is known, and those whose rows it takes.
struct MisfiledOwners {
    std::unordered_map<std::uint32_t, std::size_t> owner;
    std::unordered_set<std::uint32_t> accepted;
};

// The table of each misfiled page: the one of the tables whose shape its
// records have whose whole indexes do not deny them and, of a rowid table,
// whose tree holds none of their rowids (a table whose tree has another row
// of a rowid did not lose that row: a table of the same columns and no
// index, whose tree is whole, is no owner of another's lost pages).  Its
// rows are the table's when the table's whole indexes name each as it is
// and its tree holds none of their rowids.
MisfiledOwners settleMisfiledPages(const JudgeInput& in);

}  // namespace tavora::db::judging
