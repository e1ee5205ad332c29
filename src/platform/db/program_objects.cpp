/*
 * Collects the names the program's schema uses by building each version in turn, from 1 upwards,
 * in one database in memory and running a query on its catalogue after each. The two public
 * functions differ only in that query, and both take the name lowered by SQL.
 */
#include "platform/db/program_objects.h"

#include "platform/db/database.h"

namespace tavora::db {

namespace {

// The names `sql` (of one parameter, `parameter`) gives of the program's
// schema at each of its versions, in turn.
std::set<std::string> namesAtEveryVersion(const ProgramSchema& programSchema,
                                          const std::string& sql, const std::string& parameter) {
    std::set<std::string> names;
    if (!programSchema)
        return names;
    auto model = Database::openInMemory();
    for (int version = 1; version <= programSchema.version; ++version) {
        programSchema.make(model, version);
        // Names gather in one set across the versions, so one that a later version drops stays in
        // the result and one found at several versions stands once.
        model.forEachRow(sql, {parameter}, [&](const RowView& row) { names.insert(row.text(0)); });
    }
    return names;
}

}  // namespace

std::set<std::string> programObjectsOf(const ProgramSchema& programSchema,
                                       const std::string& type) {
    return namesAtEveryVersion(
        programSchema, "SELECT lower(name) FROM sqlite_master WHERE ?1 = '' OR type = ?1", type);
}

std::set<std::string> programColumnsOf(const ProgramSchema& programSchema,
                                       const std::string& table) {
    return namesAtEveryVersion(programSchema, "SELECT lower(name) FROM pragma_table_xinfo(?1)",
                               table);
}

}  // namespace tavora::db
