#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// The statement of the program's table `own` for the table a file's entry
// makes (`fileSql`, of `fileColumns` columns as SQLite reads it; 0 when it
// cannot read it), and the columns of the file's it does not make as the
// file made them.
struct ProgramTableMade {
    std::string sql;
    std::vector<ObjectNotMade> notMade;
};

// The program's columns come from the program's statement, with its table
// constraints; the columns a person added keep their place among them and
// their whole definition from the file's statement (type, DEFAULT, NOT NULL,
// CHECK, COLLATE, generated), a column added at the end written where ALTER
// TABLE ... ADD COLUMN writes it.  A person's column whose definition SQLite
// refuses is made as a plain column of its type, or, generated and not
// stored (no record holds it), left out; each is named.  A table
// constraint of the file's that the program's statement does not hold (a
// person's CHECK, UNIQUE or FOREIGN KEY clause) is kept as the file wrote
// it, after the program's; one SQLite refuses (it calls a function or
// collation this SQLite lacks) is left out and named.  The program's
// statement alone when the file's does not hold every column of the
// program's in the program's order (their names as the program gives them,
// or a damaged byte or two off), or holds neither columns nor clauses
// besides.
ProgramTableMade withPersonsColumns(const SchemaEntry& own, const std::string& fileSql,
                                    std::size_t fileColumns);

}  // namespace tavora::db
