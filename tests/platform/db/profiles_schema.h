#pragma once

#include "platform/db/repair/program_schema.h"
#include "shell/schema/schema.h"

namespace tavora::db {

// The program's schema of the user file, as the program gives it the repair.
inline ProgramSchema profilesSchema() {
    constexpr auto kind = schema::DatabaseKind::Profiles;
    return {schema::currentVersion(kind),
            [](Database& db, int version) { schema::createAtVersion(db, kind, version); },
            [](std::int64_t version) { schema::refuseNewerRelease(kind, version); }, nullptr};
}

}  // namespace tavora::db
