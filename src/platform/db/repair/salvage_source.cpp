#include "platform/db/repair/salvage_source.h"

#include "platform/db/repair/statement_gate.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/db/repair/comparable_value.h"
#include "platform/db/repair/schema_pages.h"
#include "platform/db/repair/stand_in_statement.h"
#include "platform/db/repair/virtual_entries.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

using file_format::FieldRule;

std::string columnText(sqlite3_stmt* row, int column) {
    const auto* text = sqlite3_column_text(row, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                : std::string();
}

bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Whether `word` stands in `sql` as a word of its own, in any letter case.
bool containsWord(const std::string& sql, const std::string& word) {
    std::string upper = sql;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    auto isWordChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    };
    for (auto at = upper.find(word); at != std::string::npos; at = upper.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !isWordChar(upper[at - 1])) &&
            (end == upper.size() || !isWordChar(upper[end])))
            return true;
    }
    return false;
}

struct Column {
    std::string name;
    std::string type;
    bool primaryKey = false;
    int hidden = 0;  // 1 hidden, 2 generated and not stored, 3 generated and stored
    std::optional<std::uint64_t> defaultValue;  // as comparable_value.h digests it; none: not known
};

}  // namespace

detail::ConnectionHandle openSqliteFile(const std::filesystem::path& path, int flags) {
    sqlite3* raw = nullptr;
    // Each of the repair's connections is used by one thread only: no lock
    // around every call.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    detail::ConnectionHandle handle(raw);
    if (rc != SQLITE_OK)
        raiseSqliteError(rc, raw, path.string());
    sqlite3_extended_result_codes(raw, 1);
    forbidAttaching(raw);
    // What the repair writes is only what the file held: no trigger of the
    // file's runs on a row it writes (one is still made, for the next
    // start's connections).
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    if ((flags & SQLITE_OPEN_READONLY) != 0) {
        const int set = sqlite3_exec(raw, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        if (set != SQLITE_OK)
            raiseSqliteError(set, raw, path.string());
    }
    return handle;
}

detail::StatementHandle prepareOn(sqlite3* db, const char* sql, const std::filesystem::path& path) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    detail::StatementHandle statement(raw);
    if (rc != SQLITE_OK)
        raiseSqliteError(rc, db, path.string());
    return statement;
}

SalvageSource::SalvageSource(const std::filesystem::path& file)
    : file_(file), db_(openSqliteFile(file, SQLITE_OPEN_READONLY)) {}

namespace {

// A result that tells of the file's damage (a page or a statement of its
// schema SQLite cannot read), rather than of the machine's failure.
bool tellsOfDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_ERROR || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
           primary == SQLITE_FORMAT || primary == SQLITE_TOOBIG || primary == SQLITE_MISMATCH ||
           primary == SQLITE_SCHEMA;
}

}  // namespace

RepeatedRead::RepeatedRead(sqlite3* db, const std::string& sql) : db_(db) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
    statement_.reset(raw);
    if (prepared != SQLITE_OK && !tellsOfDamage(prepared))
        raiseSqliteError(prepared, db);
}

bool RepeatedRead::forEachRow(const std::function<void(sqlite3_stmt*)>& onRow,
                              const std::string& parameter) {
    if (!statement_)
        return false;
    sqlite3_reset(statement_.get());
    if (!parameter.empty()) {
        const int bound =
            sqlite3_bind_text(statement_.get(), 1, parameter.c_str(), -1, SQLITE_TRANSIENT);
        if (bound != SQLITE_OK)
            raiseSqliteError(bound, db_);
    }
    int rc = sqlite3_step(statement_.get());
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement_.get()))
        onRow(statement_.get());
    if (rc != SQLITE_DONE && !tellsOfDamage(rc))
        raiseSqliteError(rc, db_);
    return rc == SQLITE_DONE;
}

bool forEachRowOn(sqlite3* db, const std::string& sql,
                  const std::function<void(sqlite3_stmt*)>& onRow, const std::string& parameter) {
    return RepeatedRead(db, sql).forEachRow(onRow, parameter);
}

bool takesStatement(sqlite3* db, const std::string& sql) {
    const int rc = runFirstStatement(db, sql);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_ERROR)
        raiseSqliteError(rc, db);
    return rc == SQLITE_OK;
}

namespace {

detail::ConnectionHandle emptyDatabase() {
    return openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

// Makes on `db` the table of `entry`: from its statement itself, or when
// SQLite does not take it, from a stand-in for what SQLite lacks, or from
// the bare statement within one it cannot parse (stand_in_statement.h),
// without rowids where its root tells so.
void makeTableOn(sqlite3* db, const SchemaEntry& entry) {
    const std::string& createTable = entry.sql;
    if (!takesStatement(db, createTable) && !takesStatement(db, standInStatement(createTable, db)))
        takesStatement(db, bareStatement(createTable, entry.rootOfIndexKind));
}

// An empty database in memory holding the tables and indexes of `schema`,
// made from their statements: what SQLite tells of them, it tells from these
// alone.  Any index statement it does not take is left out.
detail::ConnectionHandle databaseOf(const std::vector<SchemaEntry>& schema) {
    auto db = emptyDatabase();
    for (const char* type : {"table", "index"})
        for (const auto& entry : schema)
            if (entry.type == type && !entry.name.starts_with("sqlite_") && !entry.sql.empty()) {
                if (entry.type == "table")
                    makeTableOn(db.get(), entry);
                else
                    takesStatement(db.get(), entry.sql);
            }
    return db;
}

}  // namespace

bool SalvageSource::forEachRow(const std::string& sql,
                               const std::function<void(sqlite3_stmt*)>& onRow,
                               const std::string& parameter) {
    return forEachRowOn(db_.get(), sql, onRow, parameter);
}

bool SalvageSource::describedRows(const std::string& sql,
                                  const std::function<void(sqlite3_stmt*)>& onRow,
                                  const std::string& parameter) {
    return forEachRowOn(described(), sql, onRow, parameter);
}

std::optional<std::int64_t> SalvageSource::integer(const std::string& sql,
                                                   const std::string& parameter) {
    std::optional<std::int64_t> value;
    forEachRow(
        sql,
        [&](sqlite3_stmt* row) {
            if (!value)
                value = sqlite3_column_int64(row, 0);
        },
        parameter);
    return value;
}

std::vector<SchemaEntry> SalvageSource::schema() {
    std::vector<SchemaEntry> entries;
    const bool whole = forEachRow(
        "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master ORDER BY rowid",
        [&](sqlite3_stmt* row) {
            const std::int64_t root = sqlite3_column_int64(row, 3);
            entries.push_back({columnText(row, 0), columnText(row, 1), columnText(row, 2),
                               root > 0 && root <= std::numeric_limits<std::uint32_t>::max()
                                   ? static_cast<std::uint32_t>(root)
                                   : 0,
                               columnText(row, 4)});
        });
    if (whole && !entries.empty())
        return entries;
    const std::string problem = sqlite3_errmsg(db_.get());
    fromPages_ = true;
    entries = schemaPages().entries;
    if (entries.empty())
        throw basic::Error(err::DatabaseDamaged,
                           "The list of tables cannot be read (" + problem + ")");
    describe(entries);
    return entries;
}

std::vector<SchemaEntry> SalvageSource::withEveryLeaf(std::vector<SchemaEntry> entries) {
    std::set<std::string> names;
    for (const auto& entry : entries)
        names.insert(basic::lcase(entry.name));
    bool added = false;
    for (auto entry : schemaPages().withEveryLeaf)
        if (names.insert(basic::lcase(entry.name)).second) {
            entries.push_back(std::move(entry));
            added = true;
        }
    if (added)
        describe(entries);
    return entries;
}

const SchemaPages& SalvageSource::schemaPages() {
    if (!pagesRead_)
        pagesRead_ = inMemory_ ? schemaFromPages(*inMemory_) : schemaFromPages(file_);
    return *pagesRead_;
}

void SalvageSource::describe(const std::vector<SchemaEntry>& entries) {
    statements_ = databaseOf(entries);
}

std::vector<SalvageTree> SalvageSource::trees(const std::vector<SchemaEntry>& schema) {
    std::vector<SalvageTree> trees;
    if (auto own = tree({"table", "sqlite_master", "sqlite_master", 1, ""}))
        trees.push_back(std::move(*own));
    for (const auto& entry : schema)
        if (auto found = tree(entry))
            trees.push_back(std::move(*found));
    return trees;
}

std::optional<SalvageTree> SalvageSource::tree(const SchemaEntry& entry) {
    if (isVirtualTable(entry))
        return std::nullopt;  // its rows are its shadow tables'
    SalvageTree tree;
    tree.name = entry.name;
    tree.root = entry.root;
    const bool index = entry.type == "index" && entry.root != 0;
    const bool known =
        entry.type == "table"
            ? describeTable(described(), entry.name, tree) || describeAlone(entry, tree)
            : index;
    if (!known && entry.type == "table" && entry.refused && entry.root != 0)
        describeRowsAlone(entry, tree);
    else if (!known)
        return std::nullopt;
    if (index && !describeIndex(entry, tree))
        describeEntriesAlone(tree);
    tree.copied = entry.type == "table" && !entry.name.starts_with("sqlite_");
    return tree;
}

std::vector<SalvageTree> SalvageSource::indexesWithoutRoot(
    const std::vector<SchemaEntry>& entries) {
    std::vector<SalvageTree> indexes;
    for (const auto& entry : entries) {
        SalvageTree index;
        index.name = entry.name;
        if (entry.type == "index" && entry.root == 0 && describeIndex(entry, index))
            indexes.push_back(std::move(index));
    }
    return indexes;
}

namespace {

// The value of a column's default (its SQL text, none for NULL), as
// comparable_value.h digests it; none when SQLite cannot work it out alone.
std::optional<std::uint64_t> defaultOf(sqlite3* db, sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) == SQLITE_NULL)
        return file_format::comparableHash({});
    std::optional<std::uint64_t> value;
    forEachRowOn(db, "SELECT " + columnText(row, column),
                 [&](sqlite3_stmt* result) {
                     file_format::FieldValue field;
                     const std::string text = columnText(result, 0);
                     const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
                     switch (sqlite3_column_type(result, 0)) {
                         case SQLITE_INTEGER:
                             field.type = file_format::FieldValue::Type::Integer;
                             field.integer = sqlite3_column_int64(result, 0);
                             break;
                         case SQLITE_FLOAT:
                             field.type = file_format::FieldValue::Type::Real;
                             field.real = sqlite3_column_double(result, 0);
                             break;
                         case SQLITE_TEXT:
                             field.type = file_format::FieldValue::Type::Text;
                             field.bytes = {bytes, text.size()};
                             break;
                         default:
                             return;  // a blob or NULL made by an expression: not compared
                     }
                     value = file_format::comparableHash(field);
                 },
                 {});
    return value;
}

std::vector<Column> columnsOf(sqlite3* db, const std::string& table) {
    std::vector<Column> columns;
    forEachRowOn(
        db, "SELECT name, type, pk, hidden, dflt_value FROM pragma_table_xinfo(?1) ORDER BY cid",
        [&](sqlite3_stmt* row) {
            columns.push_back({columnText(row, 0), columnText(row, 1), sqlite3_column_int(row, 2) > 0,
                               sqlite3_column_int(row, 3), defaultOf(db, row, 4)});
        },
        table);
    return columns;
}

// The column that is the rowid's alias in a table with rowids, as SQLite
// made the table: the one column of its primary key, which SQLite gave no
// index of its own (`primaryKeyIndex`, the index it did give; an INTEGER
// PRIMARY KEY DESC, an INT or INTEGER(10) PRIMARY KEY has one).
std::optional<std::string> rowidAlias(const std::vector<Column>& columns,
                                      const std::string& primaryKeyIndex) {
    const auto keys = std::count_if(columns.begin(), columns.end(),
                                    [](const Column& column) { return column.primaryKey; });
    const auto key = std::find_if(columns.begin(), columns.end(),
                                  [](const Column& column) { return column.primaryKey; });
    if (keys == 1 && primaryKeyIndex.empty())
        return key->name;
    return std::nullopt;
}

// A name for the rowid that no column of the table has taken.
std::string rowidName(const std::vector<Column>& columns) {
    for (const std::string name : {"rowid", "_rowid_", "oid"})
        if (std::none_of(columns.begin(), columns.end(),
                         [&](const Column& column) { return sameName(column.name, name); }))
            return name;
    return {};
}

void addField(SalvageTree& tree, const Column& column) {
    tree.shape.fields.push_back(FieldRule::ofColumn(column.type));
    tree.fieldColumns.push_back(column.hidden == 0 ? column.name : std::string());
    tree.fieldDefaults.push_back(column.defaultValue);
}

}  // namespace

bool SalvageSource::describeAlone(const SchemaEntry& entry, SalvageTree& tree) {
    if (entry.sql.empty() || isInternal(entry.name))
        return false;
    if (!alone_)
        alone_ = emptyDatabase();
    makeTableOn(alone_.get(), entry);
    return describeTable(alone_.get(), entry.name, tree);
}

bool SalvageSource::describeTable(sqlite3* db, const std::string& table, SalvageTree& tree) {
    const std::vector<Column> columns = columnsOf(db, table);
    if (columns.empty())
        return false;
    // Rows written before a column was added hold fewer fields; SQLite
    // adds no column to its own tables (the list of tables, the counters),
    // so each of their records holds every one.
    tree.shape.fewerFieldsAllowed = !isInternal(table);
    std::string primaryKey;
    forEachRowOn(
        db, "SELECT name FROM pragma_index_list(?1) WHERE origin = 'pk'",
        [&](sqlite3_stmt* row) { primaryKey = columnText(row, 0); }, table);
    bool withoutRowid = false;
    forEachRowOn(
        db, "SELECT wr FROM pragma_table_list(?1) WHERE schema = 'main'",
        [&](sqlite3_stmt* row) { withoutRowid = sqlite3_column_int(row, 0) != 0; }, table);
    if (withoutRowid) {
        // The record holds the key's columns first, then the others.
        tree.shape.kind = file_format::TreeKind::Index;
        forEachRowOn(
            db, "SELECT cid, key, desc, coll FROM pragma_index_xinfo(?1) ORDER BY seqno",
            [&](sqlite3_stmt* row) {
                const int column = sqlite3_column_int(row, 0);
                if (column >= 0 && static_cast<std::size_t>(column) < columns.size()) {
                    addField(tree, columns[static_cast<std::size_t>(column)]);
                    if (sqlite3_column_int(row, 1) != 0) {
                        ++tree.keyFields;
                        tree.keyOrder.emplace_back(columnText(row, 3),
                                                   sqlite3_column_int(row, 2) != 0);
                    }
                }
            },
            primaryKey);
        return !tree.shape.fields.empty();
    }
    tree.shape.kind = file_format::TreeKind::Table;
    const auto rowidKey = rowidAlias(columns, primaryKey);
    tree.rowidColumn = rowidKey.value_or(rowidName(columns));
    for (const Column& column : columns) {
        if (column.hidden == 1 || column.hidden == 2)
            continue;  // not stored in the record
        if (rowidKey && column.name == *rowidKey) {
            tree.rowidField = tree.shape.fields.size();
            tree.shape.fields.push_back(FieldRule::rowidAlias());
            tree.fieldColumns.push_back(column.name);
            tree.fieldDefaults.emplace_back();
        } else {
            if (column.hidden == 3)
                tree.storedGenerated.emplace_back(tree.shape.fields.size(), column.name);
            addField(tree, column);
        }
    }
    // SQLite's counters are of no declared type, but it writes each as a
    // table's name and an integer, and nothing else there.
    if (table == "sqlite_sequence" && tree.shape.fields.size() == 2)
        tree.shape.fields = {FieldRule::only(file_format::FieldValue::Type::Text),
                             FieldRule::only(file_format::FieldValue::Type::Integer)};
    return true;
}

void SalvageSource::takeAnyRecord(file_format::TreeShape& shape) {
    // As many fields as SQLite allows a table columns, by default.
    constexpr std::size_t kMostFields = 2000;
    shape.fields.assign(kMostFields, file_format::FieldRule::any());
    shape.fewerFieldsAllowed = true;
}

void SalvageSource::describeEntriesAlone(SalvageTree& tree) {
    tree.shape.kind = file_format::TreeKind::Index;
    takeAnyRecord(tree.shape);
}

void SalvageSource::describeRowsAlone(const SchemaEntry& entry, SalvageTree& tree) {
    tree.shape.kind =
        entry.rootOfIndexKind ? file_format::TreeKind::Index : file_format::TreeKind::Table;
    tree.columnsKnown = false;
}

bool SalvageSource::describeIndex(const SchemaEntry& entry, SalvageTree& tree) {
    const std::vector<Column> columns = columnsOf(described(), entry.table);
    tree.shape.kind = file_format::TreeKind::Index;
    // An entry holds the indexed columns, then the rowid (or the key of a
    // table without rowids).
    describedRows(
        "SELECT cid, key FROM pragma_index_xinfo(?1) ORDER BY seqno",
        [&](sqlite3_stmt* row) {
            const int column = sqlite3_column_int(row, 0);
            const bool known = column >= 0 && static_cast<std::size_t>(column) < columns.size();
            tree.indexColumns.push_back(known ? columns[static_cast<std::size_t>(column)].name
                                              : std::string());
            if (sqlite3_column_int(row, 1) == 0)
                ++tree.indexKeyFields;
            if (column == -1)
                tree.shape.fields.push_back(FieldRule::rowid());
            else if (known)
                tree.shape.fields.push_back(
                    FieldRule::ofColumn(columns[static_cast<std::size_t>(column)].type));
            else
                tree.shape.fields.push_back(FieldRule::any());  // an expression
        },
        entry.name);
    if (!containsWord(entry.sql, "WHERE"))
        tree.countsRowsOf = entry.table;
    return !tree.shape.fields.empty();
}

}  // namespace tavora::db
