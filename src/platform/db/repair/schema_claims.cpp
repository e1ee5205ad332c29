#include "platform/db/repair/schema_claims.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/basic/text.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/persons_columns.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/repair/text_damage.h"
#include "platform/db/repair/tree_shape.h"
#include "platform/db/repair/virtual_entries.h"

namespace tavora::db {

namespace {

bool isEntry(const SchemaEntry& entry) {
    return (entry.type == "table" || entry.type == "index" || entry.type == "view" ||
            entry.type == "trigger") &&
           !entry.name.empty() && !entry.name.starts_with("sqlite_");
}

// The program's entry the list lacks that `entry`, of a name the program
// never gives, is: the one of its type whose name or statement it reads, or
// nearly; none when no one is.
const SchemaEntry* misnamed(const SchemaEntry& entry,
                            const std::vector<const SchemaEntry*>& lacking) {
    const SchemaEntry* found = nullptr;
    for (const SchemaEntry* own : lacking) {
        if (own->type != entry.type ||
            !(fewBytesOff(basic::lcase(entry.name), basic::lcase(own->name)) ||
              fewBytesOff(entry.sql, own->sql)))
            continue;
        if (found)
            return nullptr;
        found = own;
    }
    return found;
}

// The count of columns SQLite reads in the table `table` of `db`.
std::size_t columnCount(sqlite3* db, const std::string& table) {
    std::size_t columns = 0;
    forEachRowOn(
        db, "SELECT count(*) FROM pragma_table_xinfo(?1)",
        [&](sqlite3_stmt* row) { columns = static_cast<std::size_t>(sqlite3_column_int(row, 0)); },
        table);
    return columns;
}

// The program's table `own` for the file's entry of it (`entry`, its
// tables described on `described`): the statement as withPersonsColumns
// makes it.  The file's statement is read as SQLite describes it, or, when
// the head of it is garbled (CREATE TABLE and the name), as the column list
// that follows reads under the program's head.
ProgramTableMade tableFor(sqlite3* described, const SchemaEntry& entry, const SchemaEntry& own) {
    std::string sql = firstStatementOf(entry.sql).text;
    std::size_t columns = columnCount(described, entry.name);
    const auto list = sql.find('(');
    if (columns == 0 && list != std::string::npos) {
        sql = "CREATE TABLE " + quoteIdentifier(own.name) + " " + sql.substr(list);
        const auto db = openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (takesStatement(db.get(), sql))
            columns = columnCount(db.get(), own.name);
    }
    return withPersonsColumns(own, sql, columns);
}

// Of the records on the pages `reached` (the pages of a tree that hold
// rows) of the tree `tree`: whether one was read that does not fit the
// tree's shape, and whether one fits it.  A record spanning overflow pages
// is judged by its field count alone, without reading them.  The tree of a
// table without rowids is one of index pages, each cell of which, interior
// cells too, is a row.
struct RecordsHeld {
    bool othersRead = false;
    bool fitting = false;
};

RecordsHeld recordsOn(const SalvageTree& tree, const std::vector<std::uint32_t>& reached,
                      file_format::PageCache& pages) {
    RecordsHeld held;
    file_format::Record record;
    for (const std::uint32_t page : reached)
        for (const auto& cell : pages.read(page)->cells) {
            if (!cell.overflowPages().empty()) {
                const auto fields = file_format::recordFieldCount(cell.payload.local());
                if (!fields)
                    continue;
                if (*fields <= tree.shape.fields.size()) {
                    held.fitting = true;
                    return held;
                }
            } else if (!file_format::decodeRecordInto(cell.payload, record)) {
                continue;
            } else if (file_format::fits(tree.shape, record)) {
                held.fitting = true;
                return held;
            }
            held.othersRead = true;
        }
    return held;
}

file_format::TreeReach reachOf(const SalvageTree& tree, file_format::PageCache& pages) {
    return file_format::reachTree(pages, tree.root, tree.shape.kind,
                                  [](std::uint32_t) { return false; });
}

std::vector<std::uint32_t> rowPagesOf(const file_format::TreeReach& reach) {
    std::vector<std::uint32_t> rowPages;
    for (const auto& reached : reach.pages)
        rowPages.push_back(reached.first);
    return rowPages;
}

// Whether the tree page `tree.root` leads to holds records, and none that
// reads whole fits the tree's shape: another table's.
bool holdsOnlyOthersRecords(const SalvageTree& tree, file_format::PageCache& pages) {
    const RecordsHeld held = recordsOn(tree, rowPagesOf(reachOf(tree, pages)), pages);
    return held.othersRead && !held.fitting;
}

// Whether the page `tree.root` is a b-tree page of the tree's kind holding
// a record that fits the tree, or heads such a tree on pages no other tree
// reaches (`reached`, by page).
bool headsItsOwnTree(const SalvageTree& tree, file_format::PageCache& pages,
                     const std::vector<bool>& reached) {
    const auto reach = reachOf(tree, pages);
    const auto rowPages = rowPagesOf(reach);
    const bool rootHoldsRows =
        std::find(rowPages.begin(), rowPages.end(), tree.root) != rowPages.end();
    if (rootHoldsRows && recordsOn(tree, {tree.root}, pages).fitting)
        return true;
    const auto others = [&](std::uint32_t page) { return page != tree.root && reached[page]; };
    if (rowPages.empty() || std::any_of(rowPages.begin(), rowPages.end(), others) ||
        std::any_of(reach.interior.begin(), reach.interior.end(), others))
        return false;
    return recordsOn(tree, rowPages, pages).fitting;
}

// The pages the trees of `trees` reach from their roots, but those of
// `but`'s.
std::vector<bool> pagesOfOtherTrees(const std::vector<SalvageTree>& trees, const SalvageTree& but,
                                    file_format::PageCache& pages) {
    std::vector<bool> reached(std::size_t{pages.file().pageCount()} + 1);
    for (const SalvageTree& tree : trees) {
        if (&tree == &but || tree.root == 0)
            continue;
        const auto reach = reachOf(tree, pages);
        for (const auto& [page, range] : reach.pages)
            reached[page] = true;
        for (const std::uint32_t page : reach.interior)
            reached[page] = true;
    }
    return reached;
}

// What the entry of a table no step makes, whose tree is `tree`, is by
// the page its root names.
enum class RootClaim {
    Own,         // the table's own, damaged or not
    Anothers,    // another file's: a list of tables written over with another person's
    OnFreeList,  // its own, though the list of free pages names its pages
};

// A root on the file's list of free pages is the table's own when its page
// heads a tree of the table's records (headsItsOwnTree): the list names its
// pages wrongly, as an older copy of a trunk does.  Otherwise it is another
// file's where the list reads whole and no other tree reaches the page; a
// list that does not read whole leaves the table its entry, its loss told.
// A root on a page another of the file's trees reaches that holds only
// records its columns do not fit is another file's.  Any other root that
// reads as nothing is the table's own, damaged: the entry stays, its rows
// found elsewhere and its loss told.  So does a root past the file's last
// page, which a file cut short leaves as another person's list does.
RootClaim claimOfRoot(const SalvageTree& tree, const std::vector<SalvageTree>& trees,
                      file_format::PageCache& pages) {
    const file_format::PageFile& file = pages.file();
    if (tree.root == 0 || tree.root > file.pageCount())
        return RootClaim::Own;
    // The other trees are walked only where the root's page may be theirs.
    const file_format::FreePages free = file_format::readFreeList(file);
    const bool onFreeList = free.pages[tree.root];
    if (!onFreeList && !holdsOnlyOthersRecords(tree, pages))
        return RootClaim::Own;
    const std::vector<bool> reached = pagesOfOtherTrees(trees, tree, pages);
    if (!onFreeList)
        return reached[tree.root] ? RootClaim::Anothers : RootClaim::Own;
    if (headsItsOwnTree(tree, pages, reached))
        return RootClaim::OnFreeList;
    if (!reached[tree.root])
        return file_format::freeListWhole(pages, free, reached) ? RootClaim::Anothers
                                                                : RootClaim::Own;
    return holdsOnlyOthersRecords(tree, pages) ? RootClaim::Anothers : RootClaim::Own;
}

}  // namespace

ClaimedSchema asTheProgramMakes(const std::vector<SchemaEntry>& list,
                                const std::vector<SchemaEntry>& program, sqlite3* described) {
    ClaimedSchema claimed{list, false, {}};
    auto sameEntry = [](const SchemaEntry& a, const SchemaEntry& b) {
        return a.type == b.type && basic::equalsNoCase(a.name, b.name);
    };
    std::vector<const SchemaEntry*> lacking;  // the program's entries the list lacks
    for (const auto& own : program)
        if (isEntry(own) && std::none_of(list.begin(), list.end(), [&](const SchemaEntry& entry) {
                return sameEntry(entry, own);
            }))
            lacking.push_back(&own);
    for (auto& entry : claimed.entries) {
        if (!isEntry(entry))
            continue;
        const auto named =
            std::find_if(program.begin(), program.end(),
                         [&](const SchemaEntry& own) { return sameEntry(entry, own); });
        const SchemaEntry* own = named != program.end() ? &*named : misnamed(entry, lacking);
        if (!own)
            continue;  // a person's own: kept as it reads
        std::erase(lacking, own);
        if (own->name == entry.name && own->table == entry.table && own->sql == entry.sql)
            continue;  // as the program makes it
        SchemaEntry made = *own;
        made.root = entry.root;
        std::vector<ObjectNotMade> columnsNotMade;
        if (made.type == "table") {
            auto table = tableFor(described, entry, *own);
            made.sql = std::move(table.sql);
            columnsNotMade = std::move(table.notMade);
        }
        if (made.name != entry.name || made.table != entry.table || made.sql != entry.sql) {
            entry = std::move(made);
            claimed.changed = true;
            claimed.notMade.insert(claimed.notMade.end(), columnsNotMade.begin(),
                                   columnsNotMade.end());
        }
    }
    return claimed;
}

bool leaveOutOtherFilesEntries(std::vector<SchemaEntry>& schema, std::vector<SalvageTree>& trees,
                               const std::vector<SchemaEntry>& program,
                               file_format::PageCache& pages, std::vector<ObjectNotMade>& told) {
    if (program.empty())
        return false;
    bool marked = false;
    auto programs = [&](const std::string& name) {
        return std::any_of(program.begin(), program.end(), [&](const SchemaEntry& own) {
            return basic::equalsNoCase(own.name, name);
        });
    };
    // An entry SQLite cannot describe tells nothing of its columns: it
    // stays as it reads.  A tree whose pages the list of free pages names
    // wrongly keeps them, and is named.
    auto anothers = [&](const SchemaEntry* entry) {
        const auto tree = std::find_if(trees.begin(), trees.end(), [&](const SalvageTree& tree) {
            return tree.name == entry->name;
        });
        if (tree == trees.end())
            return false;
        const RootClaim claim = claimOfRoot(*tree, trees, pages);
        if (claim == RootClaim::OnFreeList) {
            tree->pagesOnFreeList = true;
            marked = true;
            told.push_back({entry->name, kPagesOnFreeList});
        }
        return claim == RootClaim::Anothers;
    };
    std::vector<std::string> others;  // the tables left out, by name
    for (const auto& entry : schema) {
        if (entry.type != "table" || !isEntry(entry) || programs(entry.name) ||
            isShadowTable(entry, schema))
            continue;
        if (!isVirtualTable(entry)) {
            if (anothers(&entry))
                others.push_back(basic::lcase(entry.name));
            continue;
        }
        // A virtual table has no pages of its own: it is another file's
        // exactly when its shadow tables are.
        const auto shadows = shadowTablesOf(entry, schema);
        const auto theirs = std::count_if(shadows.begin(), shadows.end(), anothers);
        if (theirs == 0)
            continue;
        if (static_cast<std::size_t>(theirs) < shadows.size()) {
            told.push_back({entry.name, kMayBeAnothers});
            continue;
        }
        others.push_back(basic::lcase(entry.name));
        for (const SchemaEntry* shadow : shadows)
            others.push_back(basic::lcase(shadow->name));
    }
    auto other = [&](const SchemaEntry& entry) {
        for (const auto* name : {&entry.name, &entry.table})
            if (std::find(others.begin(), others.end(), basic::lcase(*name)) != others.end())
                return true;
        return false;
    };
    std::vector<std::string> gone;  // every entry left out, tables and indexes
    for (const auto& entry : schema)
        if (other(entry))
            gone.push_back(entry.name);
    std::erase_if(schema, other);
    std::erase_if(trees, [&](const SalvageTree& tree) {
        return std::find(gone.begin(), gone.end(), tree.name) != gone.end();
    });
    return marked || !gone.empty();
}

}  // namespace tavora::db
