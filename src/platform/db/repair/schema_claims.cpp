#include "platform/db/repair/schema_claims.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/basic/text.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/tree_shape.h"
#include "platform/db/repair/virtual_entries.h"

namespace tavora::db {

namespace {

bool isEntry(const SchemaEntry& entry) {
    return (entry.type == "table" || entry.type == "index" || entry.type == "view" ||
            entry.type == "trigger") &&
           !entry.name.empty() && !entry.name.starts_with("sqlite_");
}

// The bytes in which two texts of one length differ; none when their
// lengths differ.
std::optional<std::size_t> bytesApart(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return std::nullopt;
    std::size_t apart = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        apart += a[i] != b[i] ? 1 : 0;
    return apart;
}

// A text a damaged byte or two made of `text`.
bool fewBytesOff(const std::string& damaged, const std::string& text) {
    const auto apart = bytesApart(damaged, text);
    return apart && *apart <= std::max<std::size_t>(2, text.size() / 16);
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

struct Column {
    std::string name;
    std::string type;
    bool stored = true;  // not a hidden or generated column, which no record holds
};

std::vector<Column> columnsOf(sqlite3* db, const std::string& table) {
    std::vector<Column> columns;
    forEachRowOn(
        db, "SELECT name, type, hidden FROM pragma_table_xinfo(?1) ORDER BY cid",
        [&](sqlite3_stmt* row) {
            auto text = [&](int column) {
                const auto* value = sqlite3_column_text(row, column);
                return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
            };
            columns.push_back({text(0), text(1), sqlite3_column_int(row, 2) == 0});
        },
        table);
    return columns;
}

// A table's entry as SQLite reads it: its columns, and a statement that
// makes them.
struct TableRead {
    std::vector<Column> columns;  // none when SQLite cannot read them
    std::string sql;
};

// The table `entry` as SQLite describes the file's table, or, when the head
// of its statement is garbled (CREATE TABLE and the name), as the column list
// that follows reads under the program's head.
TableRead tableRead(sqlite3* described, const SchemaEntry& entry, const SchemaEntry& own) {
    TableRead read{columnsOf(described, entry.name), entry.sql};
    const auto list = entry.sql.find('(');
    if (!read.columns.empty() || list == std::string::npos)
        return read;
    read.sql = "CREATE TABLE " + quoteIdentifier(own.name) + " " + entry.sql.substr(list);
    const auto db = openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (takesStatement(db.get(), read.sql))
        read.columns = columnsOf(db.get(), own.name);
    return read;
}

// The statement of the program's table `own` for the table the list holds
// (`read`).  A record holds its fields in the order of the columns read: when
// the program's columns are the first of them (their names as the program
// gives them, or a damaged byte or two off), the program's statement with the
// columns beyond its own added at its end, as SQLite adds them, up to the
// first it cannot add; when a column a person added stands before one of the
// program's, the statement read, which alone has the fields' order.
std::string statementFor(const SchemaEntry& own, const TableRead& read) {
    const auto db = openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!takesStatement(db.get(), own.sql))
        return own.sql;
    const std::vector<Column> columns = columnsOf(db.get(), own.name);
    const std::vector<Column>& readColumns = read.columns;
    if (readColumns.size() <= columns.size())
        return own.sql;
    auto holds = [&](const Column& column) {
        return std::any_of(readColumns.begin(), readColumns.end(), [&](const Column& readColumn) {
            return basic::equalsNoCase(readColumn.name, column.name);
        });
    };
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!fewBytesOff(basic::lcase(readColumns[i].name), basic::lcase(columns[i].name)))
            return std::all_of(columns.begin(), columns.end(), holds) ? read.sql : own.sql;
    for (std::size_t i = columns.size(); i < readColumns.size(); ++i)
        if (!readColumns[i].stored ||
            !takesStatement(db.get(), "ALTER TABLE " + quoteIdentifier(own.name) + " ADD COLUMN " +
                                          quoteIdentifier(readColumns[i].name) + " " +
                                          readColumns[i].type))
            break;
    std::string sql = own.sql;
    forEachRowOn(
        db.get(), "SELECT sql FROM sqlite_master WHERE name = ?1",
        [&](sqlite3_stmt* row) {
            if (const auto* text = sqlite3_column_text(row, 0))
                sql = reinterpret_cast<const char*>(text);
        },
        own.name);
    return sql;
}

// Whether the tree page `tree.root` leads to holds records, and none that
// reads whole fits the tree's shape: another table's.  A record spanning
// overflow pages is judged by its field count alone, without reading them.
// The tree of a table without rowids is one of index pages, each cell of
// which, interior cells too, is a row.
bool holdsOnlyOthersRecords(const SalvageTree& tree, file_format::PageCache& pages) {
    const auto reach = file_format::reachTree(pages, tree.root, tree.shape.kind,
                                              [](std::uint32_t) { return false; });
    bool read = false;
    file_format::Record record;
    for (const auto& reached : reach.pages)
        for (const auto& cell : pages.read(reached.first)->cells) {
            if (!cell.overflowPages().empty()) {
                const auto fields = file_format::recordFieldCount(cell.payload.local());
                if (!fields)
                    continue;
                if (*fields <= tree.shape.fields.size())
                    return false;
            } else if (!file_format::decodeRecordInto(cell.payload, record)) {
                continue;
            } else if (file_format::fits(tree.shape, record)) {
                return false;
            }
            read = true;
        }
    return read;
}

// The pages the trees of `trees` reach from their roots, but those of
// `but`'s.
std::vector<bool> pagesOfOtherTrees(const std::vector<SalvageTree>& trees, const SalvageTree& but,
                                    file_format::PageCache& pages) {
    std::vector<bool> reached(std::size_t{pages.file().pageCount()} + 1);
    for (const SalvageTree& tree : trees) {
        if (&tree == &but || tree.root == 0)
            continue;
        const auto reach = file_format::reachTree(pages, tree.root, tree.shape.kind,
                                                  [](std::uint32_t) { return false; });
        for (const auto& [page, range] : reach.pages)
            reached[page] = true;
        for (const std::uint32_t page : reach.interior)
            reached[page] = true;
    }
    return reached;
}

// Whether the entry of a table no step makes, whose tree is `tree`, is
// another file's (a list of tables written over with another person's):
// its root lies on the file's list of free pages read whole, whatever that
// page holds, or on a page another of the file's trees reaches that holds
// only records its columns do not fit.  Any other root that reads as
// nothing is the table's own, damaged: the entry stays, its rows found
// elsewhere and its loss told.  So does a root past the file's last page,
// which a file cut short leaves as another person's list does.
bool isAnothersEntry(const SalvageTree& tree, const std::vector<SalvageTree>& trees,
                     file_format::PageCache& pages) {
    const file_format::PageFile& file = pages.file();
    if (tree.root == 0 || tree.root > file.pageCount())
        return false;
    // The other trees are walked only where the root's page may be theirs.
    const file_format::FreePages free = file_format::readFreeList(file);
    const bool onFreeList = free.pages[tree.root];
    if (!onFreeList && !holdsOnlyOthersRecords(tree, pages))
        return false;
    const std::vector<bool> reached = pagesOfOtherTrees(trees, tree, pages);
    if (onFreeList && file_format::freeListWhole(pages, free, reached))
        return true;
    return reached[tree.root] && (!onFreeList || holdsOnlyOthersRecords(tree, pages));
}

}  // namespace

ClaimedSchema asTheProgramMakes(const std::vector<SchemaEntry>& list,
                                const std::vector<SchemaEntry>& program, sqlite3* described) {
    ClaimedSchema claimed{list, false};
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
        if (made.type == "table")
            made.sql = statementFor(*own, tableRead(described, entry, *own));
        if (made.name != entry.name || made.table != entry.table || made.sql != entry.sql) {
            entry = std::move(made);
            claimed.changed = true;
        }
    }
    return claimed;
}

void leaveOutOtherFilesEntries(std::vector<SchemaEntry>& schema, std::vector<SalvageTree>& trees,
                               const std::vector<SchemaEntry>& program,
                               file_format::PageCache& pages) {
    if (program.empty())
        return;
    auto programs = [&](const std::string& name) {
        return std::any_of(program.begin(), program.end(), [&](const SchemaEntry& own) {
            return basic::equalsNoCase(own.name, name);
        });
    };
    std::vector<std::string> others;  // the tables left out, by name
    for (const auto& entry : schema) {
        if (entry.type != "table" || !isEntry(entry) || programs(entry.name) ||
            isVirtualTable(entry) || isShadowTable(entry, schema))
            continue;
        const auto tree = std::find_if(trees.begin(), trees.end(), [&](const SalvageTree& tree) {
            return tree.name == entry.name;
        });
        // An entry SQLite cannot describe tells nothing of its columns: it
        // stays as it reads.
        if (tree != trees.end() && isAnothersEntry(*tree, trees, pages))
            others.push_back(basic::lcase(entry.name));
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
}

}  // namespace tavora::db
