#pragma once

#include <set>
#include <string>

#include "platform/db/repair/program_schema.h"

namespace tavora::db {

// The names, in lower case, of the objects of `type` ("table", "index",
// "view", "trigger"; every type when empty) that the program's schema makes
// at any of its versions; none without a schema.
std::set<std::string> programObjectsOf(const ProgramSchema& programSchema,
                                       const std::string& type = {});

// The names, in lower case, of the columns the program's schema gives the
// table `table` at any of its versions; none without a schema.
std::set<std::string> programColumnsOf(const ProgramSchema& programSchema,
                                       const std::string& table);

}  // namespace tavora::db
