#include "platform/db/program_objects.h"

#include "platform/db/database.h"

namespace tavora::db {

std::set<std::string> programObjectsOf(const ProgramSchema& programSchema,
                                       const std::string& type) {
    std::set<std::string> objects;
    if (!programSchema)
        return objects;
    auto model = Database::openInMemory();
    for (int version = 1; version <= programSchema.version; ++version) {
        programSchema.make(model, version);
        model.forEachRow("SELECT lower(name) FROM sqlite_master WHERE ?1 = '' OR type = ?1",
                         {type}, [&](const RowView& row) { objects.insert(row.text(0)); });
    }
    return objects;
}

}  // namespace tavora::db
