#pragma once

#include "platform/db/database.h"
#include "platform/db/repair/repair.h"
#include "repair_sweep_check.h"

// What became of a person's virtual tables, indexes, views and triggers in
// one case of the sweep.
namespace tavora::db::sweep {

// Each of the file's virtual tables is in the result answering its query as
// the intact file did, or the box tells of it (names it, or tells rows of a
// table that holds its rows lost or set aside); each of the person's
// indexes, views and triggers is in the result or named.  Either may be
// gone untold only where the list of tables lost its entry and the box says
// some of the list could not be read.  A virtual table whose module this
// SQLite lacks, in a file the start found sound (`repaired` false) and so
// left as it was, is kept as the file held it: no start can tell a changed
// module name from a module of another program.  `db` is the result.
void checkPersonsObjects(const SweepFile& file, const SweepCase& fault, const RepairResult& result,
                         bool repaired, Database& db, CaseOutcome& outcome);

}  // namespace tavora::db::sweep
