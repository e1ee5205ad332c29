/*
 * Replaces, in place, the statements of shadow tables that differ from what their virtual table's
 * module writes, and records each one replaced.
 */
#include "platform/db/repair/shadow_statements.h"

#include "platform/db/repair/virtual_entries.h"
#include "platform/db/repair/virtual_use.h"

namespace tavora::db {

bool asTheModulesMake(std::vector<SchemaEntry>& schema, std::vector<ObjectNotMade>& named) {
    bool changed = false;
    for (SchemaEntry& entry : schema) {
        const SchemaEntry* owner = virtualTableOf(entry, schema);
        if (!owner || isVirtualTable(entry))
            continue;
        if (auto statement = moduleStatementFor(*owner, entry)) {
            // Only the statement changes; entries are neither added nor moved, so pointers into
            // `schema` stay valid.
            entry.sql = std::move(*statement);
            named.push_back({entry.name, kMadeAsItsModuleMakes});
            changed = true;
        }
    }
    return changed;
}

}  // namespace tavora::db
