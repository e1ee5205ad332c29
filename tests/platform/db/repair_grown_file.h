#pragma once

#include <filesystem>
#include <string>

#include "repair_test_support.h"

// A user file grown as a person's grows: two profiles, thousands of intake
// rows and of a table no index witnesses (MPWaterCoffee), both with
// interior roots of many children, a print queue, journal entries with
// overflow pages.  An older copy is taken before rows are deleted (with
// `secure_delete` off, so that the free pages keep them) and edited, so
// that its pages differ from the file's in their rows and their layout.
namespace tavora::db::grown {

struct GrownFile {
    std::filesystem::path intact;  // Profiles.db
    std::string intactBytes;
    std::string olderBytes;  // before the deletions and edits, page for page
    repair_testing::PageMap map;
    repair_testing::Rows rows;       // each table's rows now
    repair_testing::Rows olderRows;  // each table's rows in the older copy
};

// Made once for the process, in its temporary folder.
const GrownFile& grownFile();

}  // namespace tavora::db::grown
