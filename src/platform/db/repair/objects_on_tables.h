#pragma once

#include "platform/db/repair/salvage.h"
#include "platform/db/repair/salvage_target.h"

namespace tavora::db {

// Makes the index, view or trigger of `entry` on the tables written, from
// its first statement, in a savepoint of its own.  One SQLite cannot make
// (its text damaged, or one it cannot run) or the statement gate refused is
// left out and named in `report` rather than losing the rows.  A UNIQUE
// index the rows break is made once the rows of each key it finds twice
// are set aside (those a whole index denies, else all) and told in
// `report`.  An error that is not the object's alone raises.
void makeObjectOnTables(const SalvageStages& stages, const SalvageTarget& target,
                        const SchemaEntry& entry, SalvageReport& report);

}  // namespace tavora::db
