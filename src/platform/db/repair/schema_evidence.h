#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/db/repair/program_schema.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// The program's schema for a damaged file, at the version its list of
// tables agrees with: the header's (read signed, as SQLite reads it), unless the list holds an entry or column
// a later step made, or lacks a column the version gives a table it holds;
// else the newest version it agrees with (a list that lost entries agrees
// with more).  Each table's entry holds the fields of the columns it was
// first made with: its oldest rows hold that many.  A list SQLite reads whole
// that holds entries or columns the program never makes, in a file whose
// header reads a version a newer release may write (see mayBeNewerRelease),
// is a newer release's: `programSchema.refuseNewer` raises.  Empty (version 0) without a program
// schema.  `bytes` are the file's, already in memory: what is read of its
// pages is read there.
struct ProgramEntries {
    int version = 0;
    std::vector<SchemaEntry> entries;
    // The list of tables as the file's pages hold it, when SQLite could not
    // read it (for the salvage, which then reads those pages no more).
    std::optional<SchemaPages> pagesRead;
};
ProgramEntries programEntries(const std::filesystem::path& file,
                              std::span<const std::uint8_t> bytes,
                              const ProgramSchema& programSchema);

// The most versions a later release may stand above the program's: a
// header further up is damaged, whatever the file holds.
constexpr std::int64_t kVersionsAhead = 1000;
// Whether a header's schema version is one a later release may write: 1 to
// kVersionsAhead above the program's.
bool mayBeNewerRelease(std::int64_t header, const ProgramSchema& programSchema);

// Whether the entries of a file's list of tables that the program makes (a
// person's own tables, indexes and columns left out) are those of a version
// its header (0 to the program's) may read: none at version 0, else those
// of any version of the program's.  The columns a later step adds to a
// table an earlier step made are left out: the upgrade adds each where it
// is missing, whatever the version.  Error 3049 when SQLite cannot read the
// file.
bool programEntriesFit(const std::filesystem::path& file, const ProgramSchema& programSchema,
                       int header);

}  // namespace tavora::db
