#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/db/repair/repair.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// The program's schema for a damaged file, at the version its list of
// tables agrees with: the header's, unless the list holds an entry or column
// a later step made, or lacks a column the version gives a table it holds;
// else the newest version it agrees with (a list that lost entries agrees
// with more).  Each table's entry holds the fields of the columns it was
// first made with: its oldest rows hold that many.  A list SQLite reads whole
// that holds entries or columns the program never makes, in a file whose
// header reads a version above the program's, is a newer release's:
// `programSchema.refuseNewer` raises.  Empty (version 0) without a program
// schema.
struct ProgramEntries {
    int version = 0;
    std::vector<SchemaEntry> entries;
    // The list of tables as the file's pages hold it, when SQLite could not
    // read it (for the salvage, which then reads those pages no more).
    std::optional<SchemaPages> pagesRead;
};
ProgramEntries programEntries(const std::filesystem::path& file,
                              const ProgramSchema& programSchema);

}  // namespace tavora::db
