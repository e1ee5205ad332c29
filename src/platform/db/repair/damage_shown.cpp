#include "platform/db/repair/damage_shown.h"

#include <algorithm>

#include "platform/basic/text.h"
#include "platform/db/repair/virtual_entries.h"

namespace tavora::db {

namespace {

// The entry of `schema` of type `type` named `name` (letter case ignored);
// none where the list lacks it.
const SchemaEntry* entryNamed(const std::vector<SchemaEntry>& schema, const std::string& type,
                              const std::string& name) {
    const auto entry = std::find_if(schema.begin(), schema.end(), [&](const SchemaEntry& entry) {
        return entry.type == type && basic::equalsNoCase(entry.name, name);
    });
    return entry == schema.end() ? nullptr : &*entry;
}

// Whether the tree named `name` is an index's on a shadow table of `owner`.
bool isIndexOfShadowTable(const std::string& name, const SchemaEntry& owner,
                          const std::vector<SchemaEntry>& schema) {
    const SchemaEntry* index = entryNamed(schema, "index", name);
    const SchemaEntry* table = index ? entryNamed(schema, "table", index->table) : nullptr;
    const SchemaEntry* virtualTable = table ? virtualTableOf(*table, schema) : nullptr;
    return virtualTable && basic::equalsNoCase(virtualTable->name, owner.name);
}

}  // namespace

bool damageShownOnIndexesOf(const SchemaEntry& owner, const ListClaims& claims,
                            const TreeEvidence& evidence) {
    for (std::size_t t = 0; t < claims.trees.size(); ++t) {
        const auto& placed = evidence.placement.trees[t];
        if ((!placed.whole || placed.damagedCells != 0) &&
            isIndexOfShadowTable(claims.trees[t].name, owner, claims.schema))
            return true;
    }
    return false;
}

}  // namespace tavora::db
