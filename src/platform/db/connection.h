#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/db/params.h"

namespace tavora::db::detail {

struct ConnectionCloser {
    void operator()(sqlite3* handle) const noexcept { sqlite3_close_v2(handle); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A statement in use: bound on creation, reset and unbound when it goes.
class ActiveStatement {
  public:
    ActiveStatement(sqlite3_stmt* statement, sqlite3* db, std::string_view sql);
    ActiveStatement(const ActiveStatement&) = delete;
    ActiveStatement& operator=(const ActiveStatement&) = delete;
    ~ActiveStatement();

    void bind(const Params& params);
    // True while a row is there; raises the mapped error on failure.
    bool step();
    sqlite3_stmt* get() const { return statement_; }
    int columnCount() const { return sqlite3_column_count(statement_); }
    // A column of the current row as text; "" for NULL.
    std::string text(int column) const;

  private:
    sqlite3_stmt* statement_;
    sqlite3* db_;
    std::string_view sql_;
    bool stepped_ = false;
};

// One open SQLite connection with its statement cache.  Shared by the
// Database and every recordset opened on it; closing it makes them fail
// with error 3420.
class Connection {
  public:
    Connection(ConnectionHandle handle, std::filesystem::path path, bool readOnly);
    ~Connection();

    sqlite3* handle() const { return handle_.get(); }
    bool isOpen() const { return handle_ != nullptr; }
    void close();
    const std::filesystem::path& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    // Whether a transaction is open on the connection, and whether it has
    // changed the database.
    bool inTransaction() const { return handle_ && sqlite3_get_autocommit(handle_.get()) == 0; }
    bool changing() const {
        return handle_ && sqlite3_txn_state(handle_.get(), nullptr) == SQLITE_TXN_WRITE;
    }

    // A prepared statement from the cache (prepared on first use).
    ActiveStatement run(std::string_view sql);
    // Runs statements without parameters, one after another.
    void runScript(std::string_view sql);

    std::string nextSavepointName();

  private:
    static constexpr std::size_t cacheLimit = 128;

    ConnectionHandle handle_;
    std::filesystem::path path_;
    bool readOnly_;
    std::unordered_map<std::string, StatementHandle> cache_;
    std::list<std::string> cacheOrder_;  // oldest first
    std::uint64_t savepointCounter_ = 0;
};

// Registers the SQL functions this layer offers (jet_like) on a connection.
void registerFunctions(sqlite3* handle);

}  // namespace tavora::db::detail
