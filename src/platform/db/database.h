#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/variant.h"
#include "platform/db/params.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

struct sqlite3_stmt;

namespace tavora::db {

namespace detail {
class Connection;
}

// The current row of a streamed query (Database::forEachRow); valid only
// inside the callback.  Columns are counted from 0.
class RowView {
  public:
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;  // "" for Null

  private:
    friend class Database;
    explicit RowView(sqlite3_stmt* statement) : statement_(statement) {}
    sqlite3_stmt* statement_;
};

struct OpenOptions {
    bool readOnly = false;
    bool exclusive = false;  // hold the file's lock for as long as the database is open
    // A connection text such as ";pwd=..." is accepted for the callers' sake;
    // SQLite files carry no password, so it is neither used nor kept.
    std::string connect{};
};

// One field of a table: its name, declared type and 0-based column position.
struct FieldInfo {
    std::string name;
    std::string type;
    int ordinal = 0;
};

// An open database file.  Statements take their values as bound parameters;
// statements are prepared once and kept per connection, so running the same
// text in a loop costs only the binding and the step.
//
// Failures raise basic::Error with the numbers the screens branch on
// (result_codes.h lists them): opening a missing file 3024, a file locked by
// another user 3045, a file that is not a database or is damaged 3049.
class Database {
  public:
    static Database open(const std::filesystem::path& path, const OpenOptions& options = {});
    // Makes a new, empty database file (error 3024 when it cannot be made,
    // 3204 when the file exists already).
    static Database create(const std::filesystem::path& path);
    static Database openInMemory();

    Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    ~Database();

    bool isOpen() const;
    void close();
    const std::filesystem::path& path() const;  // empty for an in-memory database
    bool isReadOnly() const;

    // Runs one statement (or several separated by ";" when no parameters are
    // given); returns the rows changed by the last one.
    std::int64_t execute(std::string_view sql, const Params& params = {});
    // The first column of the first row, Null when there is no row.
    basic::Variant scalar(std::string_view sql, const Params& params = {});
    std::int64_t lastInsertRowId() const;

    // Runs a query and hands each row to onRow without building a
    // recordset: for loops that read a few columns of many rows.  The
    // callback must not run the same statement text again.
    void forEachRow(std::string_view sql, const Params& params,
                    const std::function<void(const RowView&)>& onRow);

    // A query result or a whole table (source is an SQL statement or a table name).
    Recordset openRecordset(std::string_view source, RecordsetType type = RecordsetType::Dynaset,
                            const Params& params = {});
    // A whole table, in the order of the named index when one is given (seek
    // works on that index).  Index names are looked up as given, then as
    // "<table>_<name>"; "PrimaryKey" also names the table's primary key.
    Recordset openTable(std::string_view table, std::string_view indexName = {});

    // Transactions nest; the guard rolls back unless committed.
    Transaction transaction();

    std::vector<std::string> tableNames() const;  // user tables of the main file, by name
    std::vector<FieldInfo> fields(std::string_view table) const;
    bool tableExists(std::string_view table) const;
    // Letter case is ignored, as it is by SQL on this engine.
    bool columnExists(std::string_view table, std::string_view column) const;
    // Adds the column unless it is there already; true when it was added.
    bool addColumn(std::string_view table, std::string_view column, std::string_view type);

    int userVersion() const;
    void setUserVersion(int version);

    std::shared_ptr<detail::Connection> connection() const { return connection_; }

  private:
    explicit Database(std::shared_ptr<detail::Connection> connection);
    detail::Connection& live() const;

    std::shared_ptr<detail::Connection> connection_;
};

}  // namespace tavora::db
