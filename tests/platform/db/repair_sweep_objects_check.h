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
// SQLite lacks, or of an option its module does not know, in a file the
// start found sound (`repaired` false) and so left as it was, is kept as the
// file held it: no start can tell a changed module name or option from one
// a newer SQLite writes.  `db` is the result.
void checkPersonsObjects(const SweepFile& file, const SweepCase& fault, const RepairResult& result,
                         bool repaired, Database& db, CaseOutcome& outcome);

// The entry of `name` was on a page of the list of tables the fault damaged
// (or cut off), and the box says some of the list could not be read.
bool entryLostWithTheList(const SweepFile& file, const SweepCase& fault,
                          const RepairResult& result, const std::string& name);

}  // namespace tavora::db::sweep
