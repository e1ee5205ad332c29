#include "platform/db/repair/module_witnessed_roots.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "platform/basic/error.h"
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

// The virtual table, full-text or rtree, one of whose tables is tree `t`;
// none for a tree of no such table.
const SchemaEntry* checkedOwnerOf(const ListClaims& claims, std::size_t t) {
    const SalvageTree& tree = claims.trees[t];
    if (!tree.copied || tree.root == 0 || tree.shape.kind != file_format::TreeKind::Table)
        return nullptr;
    const auto entry = std::find_if(claims.schema.begin(), claims.schema.end(),
                                    [&](const SchemaEntry& entry) {
                                        return entry.type == "table" && entry.name == tree.name;
                                    });
    if (entry == claims.schema.end())
        return nullptr;
    const SchemaEntry* owner = virtualTableOf(*entry, claims.schema);
    if (!owner || owner->refused)
        return nullptr;
    const std::string module = moduleOf(*owner);
    return isTextModule(module) || isRtreeModule(module) ? owner : nullptr;
}

// The lines of virtualTablesUnread for the working copy `file`; none where
// SQLite cannot read it as a database.
std::vector<std::string> unreadIn(const std::filesystem::path& file) {
    try {
        return virtualTablesUnread(file);
    } catch (const basic::Error& error) {
        if (error.number() != err::DatabaseDamaged)
            throw;
        return {};
    }
}

// The working copy's list with two tables' roots swapped for as long as
// the checks of their virtual tables take.
class TriedSwaps {
  public:
    explicit TriedSwaps(const std::filesystem::path& file)
        : file_(file), connection_(openSqliteFile(file, SQLITE_OPEN_READWRITE)) {}

    // Whether, the roots of `a` and `b` swapped, each of `owners` loads, is
    // read by its module and passes its module's check.  False where the
    // list does not name the roots the trees hold.
    bool cure(const SalvageTree& a, const SalvageTree& b,
              const std::vector<const SchemaEntry*>& owners) {
        sqlite3* db = connection_.get();
        execOn(db, file_, "BEGIN");
        bool cured = false;
        try {
            if (rootIs(a) && rootIs(b)) {
                writeListEntries(db, file_,
                                 "UPDATE main.sqlite_master SET rootpage = CAST(?2 AS INTEGER) "
                                 "WHERE type = 'table' AND name = ?1",
                                 {{a.name, std::to_string(b.root)}, {b.name, std::to_string(a.root)}});
                cured = std::all_of(owners.begin(), owners.end(), [&](const SchemaEntry* owner) {
                    return loads(db, owner->name) == SQLITE_OK &&
                           !readsThroughModule(db, *owner) && passesItsModulesCheck(db, *owner);
                });
            }
        } catch (const basic::Error& error) {
            if (error.number() != err::DatabaseDamaged) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
        execOn(db, file_, "ROLLBACK");
        execOn(db, file_, "PRAGMA writable_schema = RESET");
        return cured;
    }

  private:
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

}  // namespace

std::vector<std::string> swapRootsTheModulesWitness(PagesRead& read, ListClaims& claims,
                                                     TreeEvidence& evidence,
                                                     TableWitnesses& witnesses) {
    std::vector<const SchemaEntry*> ownerOf(claims.trees.size());
    std::vector<std::size_t> ofVirtual;
    for (std::size_t t = 0; t < claims.trees.size(); ++t)
        if ((ownerOf[t] = checkedOwnerOf(claims, t)))
            ofVirtual.push_back(t);
    if (ofVirtual.size() < 2)
        return {};
    const auto unread = unreadIn(read.file);
    std::vector<std::size_t> ofUnread;
    for (const std::size_t t : ofVirtual)
        if (std::any_of(unread.begin(), unread.end(), [&](const std::string& line) {
                return line.ends_with(" in " + ownerOf[t]->name);
            }))
            ofUnread.push_back(t);
    if (ofUnread.empty())
        return {};
    const Pairs pairs =
        treesFittingEachOther(read, claims, evidence, witnesses, ofUnread, ofVirtual);
    if (pairs.empty())
        return {};
    TriedSwaps tried(read.file);
    Pairs cures;
    for (const auto& [a, b] : pairs) {
        std::vector<const SchemaEntry*> owners{ownerOf[a]};
        if (ownerOf[b] != ownerOf[a])
            owners.push_back(ownerOf[b]);
        if (tried.cure(claims.trees[a], claims.trees[b], owners))
            cures.emplace_back(a, b);
    }
    // A table two pairings cure cannot be told to be either's.
    std::vector<int> named(claims.trees.size());
    for (const auto& [a, b] : cures)
        ++named[a], ++named[b];
    Pairs sole;
    std::vector<std::string> untold;
    for (const auto& [a, b] : cures) {
        if (named[a] == 1 && named[b] == 1) {
            sole.emplace_back(a, b);
        } else {
            untold.push_back(claims.trees[a].name);
            untold.push_back(claims.trees[b].name);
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

}  // namespace tavora::db
