#pragma once

#include <filesystem>

#include "platform/db/repair/program_schema.h"

namespace tavora::db {

// Whether a page of a table's tree in the (closed) database file at `path`
// holds a record of more fields than that table has columns, or, for a
// table of the program's first schema step (`programSchema`, when given),
// of fewer fields than the table had then: a page of another table written
// over one of the tree's, or a root written over by another table's (a
// freed page of deleted rows, or a page in use), which SQLite's own check
// reads as sound, for its pages are sound.  A record of fewer fields than
// the table has now is no damage otherwise: a column added later is missing
// from the rows written before it.  Every table's tree is walked from its root as the
// list of tables gives it, each page once, and only the header of each
// record is read.  False when the header cannot be read (SQLite's check
// says so).  Error 3051 when the file cannot be read.
bool misfiledTablePage(const std::filesystem::path& path,
                       const ProgramSchema& programSchema = {});

}  // namespace tavora::db
