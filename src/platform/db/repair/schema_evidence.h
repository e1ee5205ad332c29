#pragma once

#include <filesystem>
#include <vector>

#include "platform/db/repair/repair.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// The program's schema for a damaged file, at the version its list of
// tables shows: the newest step of the program of which the list holds an
// entry or a column, or the header's version when it is no lower than that
// and no higher than the program's (the header may be damaged too, and a
// list that lost entries shows less than the file had).  Each table's
// entry holds the fields of the columns it was first made with: its oldest
// rows hold that many.  A list that holds entries or columns the program
// never makes, in a file whose header reads a version above the program's,
// is a newer release's: `programSchema.refuseNewer` raises.  Empty (version
// 0) without a program schema.
struct ProgramEntries {
    int version = 0;
    std::vector<SchemaEntry> entries;
};
ProgramEntries programEntries(const std::filesystem::path& file,
                              const ProgramSchema& programSchema);

}  // namespace tavora::db
