#pragma once

#include <filesystem>

#include "platform/db/file_check.h"
#include "platform/db/repair/program_schema.h"

namespace tavora::db {

// What start-up asks of one of the program's (closed) files before it uses
// it, and what a repair's result must pass at the next start: SQLite's check
// (checkFile: the full check of a person's own file, `personsFile`, the
// pages of a shipped one), then a schema version its list of tables
// gainsays (schemaVersionGainsaid), then, in a person's own file, a tree
// holding another table's records (misfiledTablePage), then a row of
// sqlite_sequence SQLite never writes there (countersGainsaid), then an object
// holding no rows whose statement is not UTF-8 (statementsNotUtf8) and a virtual
// table that loads but that its module cannot read (virtualTablesUnread)
// and a full-text table's content past its sizes (contentsPastTheirSizes),
// each a finding.  `damage` tells the
// first found; a file SQLite cannot read as a database is damaged too.
// Other errors (a missing or locked file) are raised.
FileCheck checkAtStart(const std::filesystem::path& path, const ProgramSchema& programSchema,
                       bool personsFile);

}  // namespace tavora::db
