#pragma once

#include <vector>

#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// What the box says of a shadow table whose statement the file held
// otherwise than its module writes it: it is made from its module's.
inline constexpr const char* kMadeAsItsModuleMakes =
    "its statement was not the one its module writes; made as its module makes it";

// A shadow table's statement is its module's: the module writes it from its
// virtual table's statement.  Each shadow table of a virtual table of
// `schema` for which the module makes another statement (moduleStatementFor:
// the same columns under another key) is given the module's statement, and
// named in `named`.  True when any was.
bool asTheModulesMake(std::vector<SchemaEntry>& schema, std::vector<ObjectNotMade>& named);

}  // namespace tavora::db
