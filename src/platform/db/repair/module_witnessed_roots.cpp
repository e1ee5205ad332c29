#include "platform/db/repair/module_witnessed_roots.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "platform/basic/error.h"
#include "platform/db/repair/damage_shown.h"
#include "platform/db/repair/list_written.h"
#include "platform/db/repair/object_savepoint.h"
#include "platform/db/repair/root_swaps.h"
#include "platform/db/repair/virtual_entries.h"
#include "platform/db/repair/virtual_reads.h"
#include "platform/db/repair/virtual_use.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// Whether `tree` is a table's whose rows are copied, with rowids.
bool isCopiedTable(const SalvageTree& tree) {
    return tree.copied && tree.root != 0 && tree.shape.kind == file_format::TreeKind::Table;
}

// The virtual table, full-text or rtree, one of whose tables is tree `t`;
// none for a tree of no such table.
const SchemaEntry* checkedOwnerOf(const ListClaims& claims, std::size_t t) {
    const SalvageTree& tree = claims.trees[t];
    if (!isCopiedTable(tree))
        return nullptr;
    const auto entry = std::find_if(
        claims.schema.begin(), claims.schema.end(),
        [&](const SchemaEntry& entry) { return entry.type == "table" && entry.name == tree.name; });
    if (entry == claims.schema.end())
        return nullptr;
    const SchemaEntry* owner = virtualTableOf(*entry, claims.schema);
    if (!owner || owner->refused)
        return nullptr;
    const std::string module = moduleOf(*owner);
    return isTextModule(module) || isRtreeModule(module) ? owner : nullptr;
}

// Whether the module's check of the virtual table `owner` tells whose its
// tables' trees are: an rtree's reads every node and row, a full-text
// table's holds its index against the content it keeps.  One over another
// table's content, or keeping none, passes its check on an index whose
// tables hold rows of another module's that read as empty (an fts5 _data
// of short blobs), so its passing tells nothing; but fts5's _data is
// held to the ids its module writes (readsThroughModule), which another
// table's rowids are not.
bool witnessesItsTrees(const SchemaEntry& owner) {
    const std::string module = moduleOf(owner);
    return isRtreeModule(module) || module == "fts5" || !contentTableOf(owner);
}

// Whether `tree`, a table of the full-text table `owner`, is one the
// module's 'rebuild' empties: any but the content it keeps and its settings.
bool emptiedByRebuild(const SalvageTree& tree, const SchemaEntry& owner) {
    return isTextModule(moduleOf(owner)) && tree.name != owner.name + "_content" &&
           tree.name != owner.name + "_config";
}


// The working copy's list with two tables' roots swapped for as long as
// the checks of their virtual tables take.
class TriedSwaps {
  public:
    explicit TriedSwaps(const std::filesystem::path& file)
        : file_(file), connection_(openSqliteFile(file, SQLITE_OPEN_READWRITE)) {}

    // Whether, the roots of `a` and `b` swapped, each of `owners` is whole
    // (see whole()).  False where the list does not name the roots the
    // trees hold.
    bool cure(const SalvageTree& a, const SalvageTree& b,
              const std::vector<const SchemaEntry*>& owners) {
        return rolledBack([&](sqlite3* db) {
            if (!rootIs(a) || !rootIs(b))
                return false;
            writeListEntries(db, file_,
                             "UPDATE main.sqlite_master SET rootpage = CAST(?2 AS INTEGER) "
                             "WHERE type = 'table' AND name = ?1",
                             {{a.name, std::to_string(b.root)}, {b.name, std::to_string(a.root)}});
            return std::all_of(owners.begin(), owners.end(),
                               [&](const SchemaEntry* owner) { return whole(db, *owner); });
        });
    }

    // Whether the virtual table `owner` is whole as the list pairs its trees.
    bool wholeAsListed(const SchemaEntry& owner) {
        return rolledBack([&](sqlite3* db) { return whole(db, owner); });
    }

  private:
    // Whether the virtual table `owner` loads, is read by its module and
    // passes its module's check.
    static bool whole(sqlite3* db, const SchemaEntry& owner) {
        return loads(db, owner.name) == SQLITE_OK && !readsThroughModule(db, owner) &&
               passesItsModulesCheck(db, owner);
    }

    // What `tried` finds, in a transaction rolled back after; false where
    // the file's damage stops it.
    bool rolledBack(const std::function<bool(sqlite3*)>& tried) {
        sqlite3* db = connection_.get();
        execOn(db, file_, "BEGIN");
        bool found = false;
        try {
            found = tried(db);
        } catch (const basic::Error& error) {
            if (error.number() != err::DatabaseDamaged) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
        execOn(db, file_, "ROLLBACK");
        execOn(db, file_, "PRAGMA writable_schema = RESET");
        return found;
    }

    bool rootIs(const SalvageTree& tree) {
        bool named = false;
        forEachRowOn(
            connection_.get(),
            "SELECT rootpage FROM main.sqlite_master WHERE type = 'table' AND name = ?1",
            [&](sqlite3_stmt* row) { named = sqlite3_column_int64(row, 0) == tree.root; },
            tree.name);
        return named;
    }

    std::filesystem::path file_;
    detail::ConnectionHandle connection_;
};

// A pairing of two tables' trees under which the checks of their virtual
// tables (`owners`) pass.
struct Cure {
    std::size_t a = 0;
    std::size_t b = 0;
    std::vector<const SchemaEntry*> owners;

    bool takesIn(const SchemaEntry* owner) const {
        return std::find(owners.begin(), owners.end(), owner) != owners.end();
    }
    bool shares(const Cure& other) const {
        return a == other.a || a == other.b || b == other.a || b == other.b;
    }
};

// Whether a virtual table is whole as the list pairs its trees, by entry.
using WholeAsListed = std::map<const SchemaEntry*, bool>;

// The one cure of `group` that takes in every virtual table of the group's
// cures that is not whole as listed; none where no one or several do.
const Cure* soleOf(const std::vector<const Cure*>& group, const WholeAsListed& wholeAsListed) {
    std::vector<const Cure*> whole;
    for (const Cure* cure : group)
        if (std::all_of(group.begin(), group.end(), [&](const Cure* other) {
                return std::all_of(other->owners.begin(), other->owners.end(),
                                   [&](const SchemaEntry* owner) {
                                       return wholeAsListed.at(owner) || cure->takesIn(owner);
                                   });
            }))
            whole.push_back(cure);
    return whole.size() == 1 ? whole.front() : nullptr;
}

// The cures in groups, two that share a table in one group.
std::vector<std::vector<const Cure*>> sharingATable(const std::vector<Cure>& cures) {
    std::vector<std::size_t> group(cures.size());
    for (std::size_t i = 0; i < cures.size(); ++i)
        group[i] = i;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < cures.size(); ++i)
            for (std::size_t j = i + 1; j < cures.size(); ++j)
                if (group[i] != group[j] && cures[i].shares(cures[j])) {
                    const std::size_t from = std::max(group[i], group[j]);
                    const std::size_t to = std::min(group[i], group[j]);
                    std::replace(group.begin(), group.end(), from, to);
                    merged = true;
                }
    }
    std::vector<std::vector<const Cure*>> groups;
    for (std::size_t g = 0; g < cures.size(); ++g) {
        std::vector<const Cure*> members;
        for (std::size_t i = 0; i < cures.size(); ++i)
            if (group[i] == g)
                members.push_back(&cures[i]);
        if (!members.empty())
            groups.push_back(std::move(members));
    }
    return groups;
}

// Of the pairings of a table of `ofBroken` (of a virtual table not whole
// as listed) with any of `ofAnyTable`, the one that cures is swapped where
// it alone does (see swapRootsTheModulesWitness); the tables of pairings
// that cannot be told apart, or of a swap that does not hold, returned.
std::vector<std::string> swapWhereTheChecksTell(PagesRead& read, ListClaims& claims,
                                                TreeEvidence& evidence, TableWitnesses& witnesses,
                                                TriedSwaps& tried,
                                                const std::vector<std::size_t>& ofBroken,
                                                const std::vector<std::size_t>& ofAnyTable,
                                                const std::vector<const SchemaEntry*>& ownerOf,
                                                const WholeAsListed& wholeAsListed) {
    if (ofBroken.empty())
        return {};
    const Pairs pairs =
        treesFittingEachOther(read, claims, evidence, witnesses, ofBroken, ofAnyTable);
    std::vector<Cure> cures;
    for (const auto& [a, b] : pairs) {
        Cure cure{a, b, {}};
        for (const SchemaEntry* owner : {ownerOf[a], ownerOf[b]})
            if (owner && !cure.takesIn(owner))
                cure.owners.push_back(owner);
        if (tried.cure(claims.trees[a], claims.trees[b], cure.owners))
            cures.push_back(std::move(cure));
    }
    Pairs sole;
    std::vector<std::string> untold;
    for (const auto& group : sharingATable(cures)) {
        if (const Cure* cure = soleOf(group, wholeAsListed)) {
            sole.emplace_back(cure->a, cure->b);
            continue;
        }
        for (const Cure* cure : group) {
            untold.push_back(claims.trees[cure->a].name);
            untold.push_back(claims.trees[cure->b].name);
        }
    }
    if (!sole.empty() && !swapRootsWhereTheyHold(sole, read, claims, evidence, witnesses))
        for (const auto& [a, b] : sole) {
            untold.push_back(claims.trees[a].name);
            untold.push_back(claims.trees[b].name);
        }
    std::sort(untold.begin(), untold.end());
    untold.erase(std::unique(untold.begin(), untold.end()), untold.end());
    return untold;
}

// Whether a row the placement gives tree `t` ends in a text or a real: each
// table a full-text 'rebuild' empties ends in a BLOB column its module
// writes only blobs in (an fts5 _data's block, a _docsize's sizes, an fts4
// _segments' block, _segdir's root, _stat's value), so such a row is
// another table's.
bool holdsWhatNoIndexWrites(const TreeEvidence& evidence, std::size_t t) {
    file_format::FieldKinds kinds;
    const auto& rows = evidence.placement.trees[t].rows;
    return std::any_of(rows.begin(), rows.end(), [&](const file_format::PageRow& row) {
        if (!file_format::fieldKindsOf(*row.cell, kinds) || kinds.empty())
            return false;
        const auto last = kinds[kinds.size() - 1];
        return last == file_format::FieldValue::Type::Text ||
               last == file_format::FieldValue::Type::Real;
    });
}

}  // namespace

TablesUntold swapRootsTheModulesWitness(PagesRead& read, ListClaims& claims, TreeEvidence& evidence,
                                        TableWitnesses& witnesses,
                                        const std::vector<std::string>& unread) {
    std::vector<const SchemaEntry*> ownerOf(claims.trees.size());
    std::vector<std::size_t> ofVirtual;
    std::vector<std::size_t> ofAnyTable;
    for (std::size_t t = 0; t < claims.trees.size(); ++t) {
        if ((ownerOf[t] = checkedOwnerOf(claims, t)))
            ofVirtual.push_back(t);
        if (isCopiedTable(claims.trees[t]))
            ofAnyTable.push_back(t);
    }
    if (ofVirtual.empty())
        return {};
    // Only where start-up's read finds a virtual table unread are the
    // modules' checks run: then those of each virtual table, once.
    if (unread.empty())
        return {};
    const auto namedUnread = [&](const SchemaEntry& owner) {
        return namesUnread(unread, owner.name);
    };
    TriedSwaps tried(read.file);
    WholeAsListed wholeAsListed;
    // Whether a virtual table's trees are in doubt: not whole as listed,
    // though no index of its shadow tables shows damage that tells why.
    std::map<const SchemaEntry*, bool> inDoubt;
    std::vector<std::size_t> ofBroken;
    // The tables a 'rebuild' of a full-text table found unread would empty.
    std::vector<std::size_t> rebuiltAway;
    for (const std::size_t t : ofVirtual) {
        const SchemaEntry* owner = ownerOf[t];
        if (!wholeAsListed.contains(owner))
            wholeAsListed[owner] =
                !witnessesItsTrees(*owner) || (!namedUnread(*owner) && tried.wholeAsListed(*owner));
        if (!inDoubt.contains(owner))
            inDoubt[owner] =
                !wholeAsListed[owner] && !damageShownOnIndexesOf(*owner, claims, evidence);
        if (inDoubt[owner])
            ofBroken.push_back(t);
        if ((!wholeAsListed[owner] || namedUnread(*owner)) &&
            emptiedByRebuild(claims.trees[t], *owner))
            rebuiltAway.push_back(t);
    }
    TablesUntold untold;
    untold.ofEither = swapWhereTheChecksTell(read, claims, evidence, witnesses, tried, ofBroken,
                                             ofAnyTable, ownerOf, wholeAsListed);
    for (const std::size_t t : rebuiltAway)
        if (holdsWhatNoIndexWrites(evidence, t))
            untold.ofAnother.push_back(claims.trees[t].name);
    return untold;
}

}  // namespace tavora::db
