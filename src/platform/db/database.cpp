/*
 * Opens SQLite databases from a file or in memory and serves queries, recordsets, transactions and
 * table lookups on them. Each open builds one connection object held by shared pointer; recordsets
 * and transactions receive the same pointer, so closing the database closes it for them too.
 * Methods that run SQL get the connection from live(), which throws once it is closed, then bind
 * and step a statement from its cache. Table recordsets go further: the key columns of the chosen
 * index are looked up and become the ORDER BY of the recordset's query.
 */
#include "platform/db/database.h"

#include <algorithm>
#include <cctype>

#include "platform/basic/error.h"
#include "platform/db/connection.h"
#include "platform/db/like_builder.h"
#include "platform/db/recordset_source.h"
#include "platform/db/result_codes.h"
#include "platform/db/sql_scanner.h"
#include "platform/db/transaction.h"
#include "platform/db/value_codec.h"

namespace tavora::db {

using basic::Error;
using basic::Variant;

namespace {

// How long SQLite keeps retrying on a lock held by another connection before it reports the
// database as busy.
constexpr int busyTimeoutMs = 500;

std::shared_ptr<detail::Connection> openConnection(const std::filesystem::path& path, int flags,
                                                   bool readOnly) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // Takes ownership before rc is looked at: SQLite usually hands out a handle even when opening
    // fails, and the throw below would leak it.
    detail::ConnectionHandle handle(raw);
    if (rc != SQLITE_OK) {
        // The handle is null when SQLite could not allocate one; the message then comes from the
        // code alone.
        const std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        throw Error(err::CannotOpenFile, message + ": '" + path.string() + "'");
    }
    // From here on calls return extended codes, so comparing one with a primary code such as
    // SQLITE_BUSY needs the low byte only.
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    const bool inMemory = (flags & SQLITE_OPEN_MEMORY) != 0;
    return std::make_shared<detail::Connection>(
        std::move(handle), inMemory ? std::filesystem::path() : path, readOnly);
}

// Decides by the first word after blanks and opening parentheses: "(SELECT 1)" is a query,
// "Orders" is a table name, and blank text is not a query.
bool isQueryText(std::string_view source) {
    const auto start = source.find_first_not_of(" \t\r\n(");
    if (start == std::string_view::npos)
        return false;
    const auto end = source.find_first_of(" \t\r\n(", start);
    const auto word = source.substr(start, end == std::string_view::npos ? end : end - start);
    return detail::equalsIgnoringCase(word, "SELECT") || detail::equalsIgnoringCase(word, "WITH") ||
           detail::equalsIgnoringCase(word, "VALUES");
}

// A single name token gives its own text. Anything else is taken whole as the name, trimmed, so "
// Order Details " gives "Order Details".
std::string tableNameOf(std::string_view source) {
    const auto tokens = detail::tokenizeSql(source);
    if (tokens.size() == 1 && tokens[0].isName())
        return tokens[0].text;
    std::string name(source);
    // On blank text the search gives npos and this erases everything; the next line then computes
    // npos + 1, which wraps to 0, and erases nothing more.
    name.erase(0, name.find_first_not_of(" \t\r\n"));
    name.erase(name.find_last_not_of(" \t\r\n") + 1);
    return name;
}

// The type is pasted into the ALTER TABLE text, where a parameter cannot stand, so the characters
// are restricted: "DECIMAL(10, 2)" passes, a quote or semicolon throws. An empty type passes, as
// SQLite allows columns without one.
void checkColumnType(std::string_view type) {
    const bool plain = std::all_of(type.begin(), type.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '(' || c == ')' ||
               c == ',';
    });
    if (!plain)
        throw Error(err::InvalidArgument, "Invalid column type '" + std::string(type) + "'");
}

// The index of `table` called `indexName`, or "<table>_<indexName>"; for
// "PrimaryKey" also the index of the table's PRIMARY KEY.  Empty when none.
std::string findIndex(detail::Connection& connection, std::string_view table,
                      std::string_view indexName) {
    auto indexes = connection.run("SELECT name, origin FROM pragma_index_list(?)");
    indexes.bind({std::string(table)});
    const std::string prefixed = std::string(table) + "_" + std::string(indexName);
    std::string exact;
    std::string withPrefix;
    std::string primaryKey;
    // Reads all indexes before choosing, so the order SQLite lists them in does not matter: the
    // exact name wins over the prefixed one, and that over the primary key.
    while (indexes.step()) {
        const std::string name = indexes.text(0);
        if (detail::equalsIgnoringCase(name, indexName))
            exact = name;
        if (detail::equalsIgnoringCase(name, prefixed))
            withPrefix = name;
        if (indexes.text(1) == "pk")
            primaryKey = name;
    }
    if (!exact.empty())
        return exact;
    if (!withPrefix.empty())
        return withPrefix;
    return detail::equalsIgnoringCase(indexName, "PrimaryKey") ? primaryKey : std::string();
}

// The key columns of a table's index with their collations, in key order.
std::vector<detail::RecordsetSource::KeyColumn> indexKeyColumns(detail::Connection& connection,
                                                                std::string_view table,
                                                                std::string_view indexName) {
    std::vector<detail::RecordsetSource::KeyColumn> keys;
    const std::string index = findIndex(connection, table, indexName);
    if (!index.empty()) {
        // key = 1 leaves out the columns SQLite appends to an index to find the row, such as the
        // rowid.
        auto columns = connection.run(
            "SELECT name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno");
        columns.bind({index});
        while (columns.step()) {
            // SQLite gives no column name for an indexed expression, and the callers need real
            // columns to sort by.
            if (sqlite3_column_type(columns.get(), 0) == SQLITE_NULL)
                throw Error(err::NotAnIndex, "Index '" + index + "' is on an expression");
            keys.push_back({columns.text(0), columns.text(1)});
        }
    } else if (detail::equalsIgnoringCase(indexName, "PrimaryKey")) {
        // An INTEGER PRIMARY KEY column is the rowid and has no index of its own.
        auto columns =
            connection.run("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk");
        // pk is the column's position in the primary key counted from 1, and 0 for columns outside
        // it.
        columns.bind({std::string(table)});
        while (columns.step())
            keys.push_back({columns.text(0), "BINARY"});
    }
    // Reached for an unknown index name, and for "PrimaryKey" on a table that declares no key.
    if (keys.empty())
        throw Error(err::NotAnIndex, "'" + std::string(indexName) + "' isn't an index in table '" +
                                         std::string(table) + "'");
    return keys;
}

}  // namespace

Database::Database() = default;
Database::Database(std::shared_ptr<detail::Connection> connection)
    : connection_(std::move(connection)) {}
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::~Database() = default;

Database Database::open(const std::filesystem::path& path, const OpenOptions& options) {
    std::error_code error;
    // With the error code argument, a path that cannot be examined counts as missing instead of
    // raising a filesystem exception.
    if (!std::filesystem::is_regular_file(path, error))
        throw Error(err::CannotOpenFile, "Could not find file '" + path.string() + "'");
    const int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    Database db(openConnection(path, flags, options.readOnly));
    if (options.exclusive) {
        // This mode only keeps locks once they are taken. The empty exclusive transaction below
        // takes them now, so another user of the file is noticed at opening; a read-only
        // connection cannot do that.
        db.live().runScript("PRAGMA locking_mode = EXCLUSIVE");
        if (!options.readOnly)
            db.live().runScript("BEGIN EXCLUSIVE; COMMIT");
    }
    // Reading the schema shows at once whether the file is a database and
    // whether another user holds it.
    auto probe = db.live().run("SELECT count(*) FROM sqlite_master");
    probe.step();
    return db;
}

Database Database::create(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error))
        throw Error(err::FileAlreadyExists, "File already exists: '" + path.string() + "'");
    Database db(openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false));
    // SQLite puts off writing a new file until something is stored. Setting the version forces
    // that write, so the file becomes a real database here and a failure to make it shows now.
    db.setUserVersion(0);
    return db;
}

// Each call makes a separate database, which vanishes when its connection closes.
Database Database::openInMemory() {
    return Database(openConnection(
        ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, false));
}

detail::Connection& Database::live() const {
    // The pointer is null after default construction, close() or a move; the connection itself may
    // also have been closed through another holder of it.
    if (!connection_ || !connection_->isOpen())
        throw Error(err::ObjectClosed, "The database is closed");
    return *connection_;
}

bool Database::isOpen() const {
    return connection_ && connection_->isOpen();
}

void Database::close() {
    // Closing acts on the shared connection, while reset() drops just this object's share. A
    // second call finds no pointer and does nothing.
    if (connection_)
        connection_->close();
    connection_.reset();
}

const std::filesystem::path& Database::path() const {
    return live().path();
}

bool Database::isReadOnly() const {
    return live().readOnly();
}

std::int64_t Database::execute(std::string_view sql, const Params& params) {
    auto& connection = live();
    // Text with a ";" may hold several statements: run it as a script (only
    // without parameters; a statement with parameters stands alone).
    if (params.empty() && sql.find(';') != std::string_view::npos) {
        // A ";" inside a literal or at the very end also leads here, since the text is searched
        // without parsing it.
        connection.runScript(sql);
    } else {
        auto statement = connection.run(sql);
        statement.bind(params);
        // Rows are discarded, but a statement that returns some must still be stepped to its end
        // to finish.
        while (statement.step()) {
        }
    }
    // SQLite updates this count on INSERT, UPDATE and DELETE alone; after a CREATE TABLE it still
    // holds the count of an earlier statement.
    return sqlite3_changes64(connection.handle());
}

Variant Database::scalar(std::string_view sql, const Params& params) {
    auto statement = live().run(sql);
    statement.bind(params);
    if (!statement.step() || statement.columnCount() == 0)
        return Variant();
    // The value is read while the statement is still on its row. An expression such as count(*)
    // has no declared type, so SQLite gives null for it.
    return detail::readColumn(statement.get(), 0,
                              detail::declaredKind(sqlite3_column_decltype(statement.get(), 0)));
}

void Database::forEachRow(std::string_view sql, const Params& params,
                          const std::function<void(const RowView&)>& onRow) {
    auto statement = live().run(sql);
    statement.bind(params);
    // One view serves all rows: it holds just the statement pointer, and each step changes what it
    // reads.
    const RowView row(statement.get());
    while (statement.step())
        onRow(row);
}

bool RowView::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t RowView::integer(int column) const {
    // SQLite converts instead of failing: NULL reads as 0 and the text "12abc" as 12, so isNull()
    // is needed to tell NULL from 0.
    return sqlite3_column_int64(statement_, column);
}

double RowView::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string RowView::text(int column) const {
    // The text must be fetched before its byte count, because fetching may convert the value to
    // UTF-8. Using the count keeps embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

std::int64_t Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(live().handle());
}

Recordset Database::openRecordset(std::string_view source, RecordsetType type,
                                  const Params& params) {
    if (!isQueryText(source)) {
        if (type == RecordsetType::Table)
            return openTable(tableNameOf(source));
        auto table = std::make_unique<detail::RecordsetSource>();
        table->sql = "SELECT * FROM " + quoteIdentifier(tableNameOf(source));
        return Recordset(connection_, type, std::move(table));
    }
    if (type == RecordsetType::Table)
        throw Error(err::InvalidArgument, "A table recordset is opened on a table name");
    auto query = std::make_unique<detail::RecordsetSource>();
    query->sql = std::string(source);
    query->params = params;
    // Called for its throw alone, so that a closed database is reported before a recordset is
    // built.
    live();
    return Recordset(connection_, type, std::move(query));
}

Recordset Database::openTable(std::string_view table, std::string_view indexName) {
    auto& connection = live();
    if (!tableExists(table))
        throw Error(err::TableNotFound, "Could not find table '" + std::string(table) + "'");
    auto source = std::make_unique<detail::RecordsetSource>();
    source->table = std::string(table);
    if (!indexName.empty())
        source->indexColumns = indexKeyColumns(connection, table, indexName);
    std::string order;
    // A key column City with collation NOCASE gives City COLLATE NOCASE, rowid (the name quoted);
    // without an index just rowid remains. The collation has to match the index for SQLite to read
    // rows in its order, and rowid fixes the order of equal keys.
    for (const auto& column : source->indexColumns)
        order += quoteIdentifier(column.name) + " COLLATE " + column.collation + ", ";
    source->sql = "SELECT * FROM " + quoteIdentifier(table) + " ORDER BY " + order + "rowid";
    return Recordset(connection_, RecordsetType::Table, std::move(source));
}

Transaction Database::transaction() {
    live();
    return Transaction(connection_);
}

std::vector<std::string> Database::tableNames() const {
    // The underscore is escaped because LIKE takes it as any character; unescaped, a user table
    // called sqlitedata would be hidden too.
    auto statement = live().run(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\' ORDER BY name COLLATE NOCASE");
    std::vector<std::string> names;
    while (statement.step())
        names.emplace_back(statement.text(0));
    return names;
}

std::vector<FieldInfo> Database::fields(std::string_view table) const {
    auto statement = live().run("SELECT cid, name, type FROM pragma_table_info(?) ORDER BY cid");
    statement.bind({std::string(table)});
    std::vector<FieldInfo> result;
    while (statement.step()) {
        result.push_back(
            {statement.text(1), statement.text(2), sqlite3_column_int(statement.get(), 0)});
    }
    return result;
}

bool Database::tableExists(std::string_view table) const {
    // A table has at least one column, so no fields means no table. A view has columns as well and
    // counts as existing.
    return !fields(table).empty();
}

bool Database::columnExists(std::string_view table, std::string_view column) const {
    const auto all = fields(table);
    return std::any_of(all.begin(), all.end(), [&](const FieldInfo& field) {
        return detail::equalsIgnoringCase(field.name, column);
    });
}

bool Database::addColumn(std::string_view table, std::string_view column, std::string_view type) {
    // Checked first because columnExists() also answers false for a missing table. An existing
    // column returns before its type is checked, so repeating the call changes nothing.
    if (!tableExists(table))
        throw Error(err::TableNotFound, "Could not find table '" + std::string(table) + "'");
    if (columnExists(table, column))
        return false;
    checkColumnType(type);
    live().runScript("ALTER TABLE " + quoteIdentifier(table) + " ADD COLUMN " +
                     quoteIdentifier(column) + " " + std::string(type));
    return true;
}

int Database::userVersion() const {
    auto statement = live().run("PRAGMA user_version");
    statement.step();
    return sqlite3_column_int(statement.get(), 0);
}

void Database::setUserVersion(int version) {
    live().runScript("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace tavora::db
