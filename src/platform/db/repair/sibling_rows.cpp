#include "platform/db/repair/sibling_rows.h"

#include <optional>
#include <unordered_set>

#include "platform/basic/text.h"
#include "platform/db/repair/virtual_entries.h"
#include "platform/db/repair/virtual_use.h"

namespace tavora::db {

namespace {

using Ids = std::unordered_set<std::int64_t>;

// A shadow table whose rows name the ids of a sibling's: by their rowid
// (no column), or by a column's values.  `namesEvery`: each of the
// sibling's ids is named so (but the one its module always writes).
struct Namer {
    std::string table;
    std::string column;
    bool namesEvery = false;
};

// A shadow table and the tables naming its ids.
struct Named {
    std::string table;
    std::vector<Namer> namers;
    std::optional<std::int64_t> alwaysHeld = std::nullopt;  // the rtree's root node
};

std::vector<Named> namedTablesOf(const std::vector<SchemaEntry>& schema) {
    std::vector<Named> named;
    for (const SchemaEntry& entry : schema) {
        if (!isVirtualTable(entry))
            continue;
        const std::string module = moduleOf(entry);
        const std::string& name = entry.name;
        if (isTextModule(module) && !contentTableOf(entry)) {
            named.push_back({name + "_content", {{name + "_docsize", "", true}}});
            named.push_back({name + "_docsize", {{name + "_content", "", true}}});
        } else if (isRtreeModule(module)) {
            named.push_back({name + "_node",
                             {{name + "_parent", "", true},
                              {name + "_parent", "parentnode"},
                              {name + "_rowid", "nodeno"}},
                             1});
        }
    }
    return named;
}

std::optional<std::size_t> treeNamed(const std::vector<SalvageTree>& trees,
                                     const std::string& name) {
    for (std::size_t i = 0; i < trees.size(); ++i)
        if (trees[i].copied && trees[i].shape.kind == file_format::TreeKind::Table &&
            basic::equalsNoCase(trees[i].name, name))
            return i;
    return std::nullopt;
}

// Whether tree `i` was read whole and every row of it counted.
bool counted(const ListClaims& claims, const file_format::Placement& placement,
             const RowVerdicts& verdicts, std::size_t i) {
    const auto before = verdicts.rowsBefore.find(claims.trees[i].name);
    return before != verdicts.rowsBefore.end() && before->second >= 0 && placement.trees[i].whole &&
           placement.trees[i].damagedCells == 0;
}

// The ids the rows of tree `i` name in `column` (their rowids where
// empty); none where one does not read as an integer.
std::optional<Ids> idsNamed(const SalvageTree& tree, const file_format::TreePlacement& placed,
                            const std::string& column) {
    Ids ids;
    std::uint32_t field = 0;
    if (!column.empty()) {
        while (field < tree.fieldColumns.size() &&
               !basic::equalsNoCase(tree.fieldColumns[field], column))
            ++field;
        if (field == tree.fieldColumns.size())
            return std::nullopt;
    }
    std::vector<file_format::FieldValue> values(field + std::size_t{1});  // each at its field
    for (const file_format::PageRow& row : placed.rows) {
        if (column.empty()) {
            ids.insert(row.cell->rowid);
            continue;
        }
        if (!file_format::fieldValuesInto(row.cell->payload.local(), std::span(&field, 1),
                                          values.data()) ||
            values[field].type != file_format::FieldValue::Type::Integer)
            return std::nullopt;
        ids.insert(values[field].integer);
    }
    return ids;
}

// The count of table `i` with the ids `namers` name that it lacks; as
// before where they name none, or a namer naming each of its ids lacks
// one it holds (the two differ, neither is the shorter); -1 where they
// name some but none names them all.
std::int64_t countWithNamed(const ListClaims& claims, const file_format::Placement& placement,
                            const RowVerdicts& verdicts, std::size_t i, const Named& named) {
    const std::int64_t before = verdicts.rowsBefore.at(claims.trees[i].name);
    Ids held;
    for (const file_format::PageRow& row : placement.trees[i].rows)
        held.insert(row.cell->rowid);
    const std::size_t onTree = held.size();
    for (const file_format::PageRow& row : verdicts.placed[i])
        held.insert(row.cell->rowid);
    Ids lacking;
    bool everyNamed = false;
    for (const Namer& namer : named.namers) {
        const auto j = treeNamed(claims.trees, namer.table);
        if (!j || !counted(claims, placement, verdicts, *j))
            continue;
        const auto ids = idsNamed(claims.trees[*j], placement.trees[*j], namer.column);
        if (!ids)
            continue;
        for (const std::int64_t id : held)
            if (namer.namesEvery && !ids->contains(id) && id != named.alwaysHeld)
                return before;
        everyNamed = everyNamed || namer.namesEvery;
        for (const std::int64_t id : *ids)
            if (!held.contains(id))
                lacking.insert(id);
    }
    if (everyNamed && named.alwaysHeld && !held.contains(*named.alwaysHeld))
        lacking.insert(*named.alwaysHeld);
    if (lacking.empty())
        return before;
    if (!everyNamed)
        return -1;
    return before + static_cast<std::int64_t>(held.size() - onTree + lacking.size());
}

}  // namespace

void countRowsSiblingsName(const ListClaims& claims, const file_format::Placement& placement,
                           RowVerdicts& verdicts) {
    if (placement.strays.empty())
        return;
    for (const Named& named : namedTablesOf(claims.schema)) {
        const auto i = treeNamed(claims.trees, named.table);
        if (i && counted(claims, placement, verdicts, *i))
            verdicts.rowsBefore[claims.trees[*i].name] =
                countWithNamed(claims, placement, verdicts, *i, named);
    }
}

}  // namespace tavora::db
