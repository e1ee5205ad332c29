#pragma once

#include "platform/db/repair/salvage.h"
#include "platform/db/repair/salvage_target.h"
#include "platform/db/repair/tables_made.h"

namespace tavora::db {

// Writes the rows placed into each table of `tables`, before any index,
// view or trigger is made on it, so that none runs on a row written: a
// row of a key it repeats, a row the table refuses, and one whose stored
// generated field is not what the table computes, are set aside instead,
// as are the rows of a table not made and those the verdicts set aside;
// the AUTOINCREMENT counters are kept.  The report tells the rows each
// table held and was given, and those set aside from it.
SalvageReport writePlacedRows(const SalvageStages& stages, const TablesMade& tables,
                              const SalvageTarget& target);

}  // namespace tavora::db
