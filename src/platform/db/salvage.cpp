#include "platform/db/salvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

struct CloseDatabase {
    void operator()(sqlite3* handle) const noexcept { sqlite3_close_v2(handle); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Handle = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Opens a file with SQLite itself; a damaged one is opened so that it can be
// read up to its end even when it is shorter than its header says.
Handle openFile(const std::filesystem::path& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Handle handle(raw);
    if (rc != SQLITE_OK)
        raiseSqliteError(rc, raw, path.string());
    sqlite3_extended_result_codes(raw, 1);
    if ((flags & SQLITE_OPEN_READONLY) != 0)
        sqlite3_exec(raw, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    return handle;
}

// The first column of the first row of a read; none when it fails.
std::optional<std::int64_t> readInteger(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
    Statement read(raw);
    if (!read || sqlite3_step(read.get()) != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int64(read.get(), 0);
}

struct SchemaEntry {
    std::string type;
    std::string name;
    std::string sql;
};

std::string quoted(const std::string& name) {
    std::string text = "\"";
    for (char c : name) {
        text += c;
        if (c == '"')
            text += '"';
    }
    return text + "\"";
}

// The damaged file is read on a connection of its own: a page that cannot
// be read there spoils only that read, never the transaction that writes
// the new file.
class Salvage {
  public:
    Salvage(const std::filesystem::path& source, const std::filesystem::path& target)
        : target_(target) {
        src_ = openFile(source, SQLITE_OPEN_READONLY);
        db_ = openFile(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    }

    std::set<std::string> run() {
        const auto schema = readSchema();
        std::optional<std::int64_t> pageSize = readInteger("PRAGMA page_size");
        if (pageSize)
            exec("PRAGMA main.page_size = " + std::to_string(*pageSize));
        exec("BEGIN");
        for (const auto& entry : schema)
            if (entry.type == "table" && !isInternal(entry.name))
                exec(entry.sql);
        std::set<std::string> incomplete;
        for (const auto& entry : schema)
            if (entry.type == "table" && !isInternal(entry.name) && !copyRows(entry.name))
                incomplete.insert(entry.name);
        for (const char* type : {"index", "view", "trigger"})
            for (const auto& entry : schema)
                if (entry.type == type)
                    exec(entry.sql);
        copySequences();
        if (const auto version = readInteger("PRAGMA user_version"))
            exec("PRAGMA main.user_version = " + std::to_string(*version));
        exec("COMMIT");
        return incomplete;
    }

  private:
    static bool isInternal(const std::string& name) { return name.rfind("sqlite_", 0) == 0; }

    [[noreturn]] void raise(int rc) { raiseSqliteError(rc, db_.get(), target_.string()); }
    void check(int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            raise(rc);
    }

    Statement prepare(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr);
        Statement statement(raw);
        check(rc);
        return statement;
    }
    // Prepares a read of the damaged file; none when even that fails.
    Statement prepareRead(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(src_.get(), sql.c_str(), -1, &raw, nullptr);
        return Statement(raw);
    }
    void exec(const std::string& sql) {
        check(sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr));
    }

    std::optional<std::int64_t> readInteger(const std::string& sql) {
        return db::readInteger(src_.get(), sql);
    }

    std::vector<SchemaEntry> readSchema() {
        Statement read = prepareRead(
            "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid");
        std::vector<SchemaEntry> schema;
        int rc = read ? sqlite3_step(read.get()) : SQLITE_CORRUPT;
        for (; rc == SQLITE_ROW; rc = sqlite3_step(read.get())) {
            auto text = [&](int column) {
                const auto* value = sqlite3_column_text(read.get(), column);
                return std::string(value ? reinterpret_cast<const char*>(value) : "");
            };
            schema.push_back({text(0), text(1), text(2)});
        }
        if (rc != SQLITE_DONE || schema.empty())
            throw basic::Error(err::DatabaseDamaged, "The list of tables cannot be read (" +
                                                         std::string(sqlite3_errmsg(src_.get())) +
                                                         ")");
        return schema;
    }

    // Copies the readable rows of one table; false when some could not be read.
    bool copyRows(const std::string& table) {
        Statement read = prepareRead("SELECT rowid, * FROM " + quoted(table) +
                                     " NOT INDEXED WHERE rowid > ?1 ORDER BY rowid");
        if (!read)
            return copyWithoutRowids(table);
        const int columns = sqlite3_column_count(read.get());
        std::string names = "rowid";
        std::string values = "?1";
        for (int column = 1; column < columns; ++column) {
            names += ", " + quoted(sqlite3_column_name(read.get(), column));
            values += ", ?" + std::to_string(column + 1);
        }
        Statement insert = prepare("INSERT INTO main." + quoted(table) + " (" + names +
                                   ") VALUES (" + values + ")");
        bool complete = true;
        std::int64_t after = std::numeric_limits<std::int64_t>::min();
        for (;;) {
            sqlite3_reset(read.get());
            sqlite3_bind_int64(read.get(), 1, after);
            int rc = sqlite3_step(read.get());
            for (; rc == SQLITE_ROW; rc = sqlite3_step(read.get())) {
                copyRow(read.get(), insert.get(), columns);
                after = sqlite3_column_int64(read.get(), 0);
            }
            if (rc == SQLITE_DONE)
                return complete;
            complete = false;
            const auto next = firstReadableAfter(table, after);
            if (!next)
                return false;
            after = *next;
        }
    }

    // Tables without rowids are read in one pass, up to the first bad page.
    bool copyWithoutRowids(const std::string& table) {
        Statement read = prepareRead("SELECT * FROM " + quoted(table));
        if (!read)
            return false;
        const int columns = sqlite3_column_count(read.get());
        std::string values = "?1";
        for (int column = 1; column < columns; ++column)
            values += ", ?" + std::to_string(column + 1);
        Statement insert =
            prepare("INSERT INTO main." + quoted(table) + " VALUES (" + values + ")");
        int rc = sqlite3_step(read.get());
        for (; rc == SQLITE_ROW; rc = sqlite3_step(read.get()))
            copyRow(read.get(), insert.get(), columns);
        return rc == SQLITE_DONE;
    }

    void copyRow(sqlite3_stmt* read, sqlite3_stmt* insert, int columns) {
        sqlite3_reset(insert);
        for (int column = 0; column < columns; ++column)
            sqlite3_bind_value(insert, column + 1, sqlite3_column_value(read, column));
        const int rc = sqlite3_step(insert);
        // A row that breaks a constraint was read wrongly: it counts as lost.
        if (rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT)
            raise(rc);
    }

    // A seek past `key` fails while it lands on an unreadable page; the
    // smallest key from which a seek succeeds again is found by doubling the
    // step and then halving the gap.  None when no later page can be read.
    std::optional<std::int64_t> firstReadableAfter(const std::string& table, std::int64_t key) {
        Statement probe = prepareRead("SELECT rowid FROM " + quoted(table) +
                                      " NOT INDEXED WHERE rowid > ?1 ORDER BY rowid LIMIT 1");
        if (!probe)
            return std::nullopt;
        auto readable = [&](std::int64_t from) {
            sqlite3_reset(probe.get());
            sqlite3_bind_int64(probe.get(), 1, from);
            const int rc = sqlite3_step(probe.get());
            return rc == SQLITE_ROW || rc == SQLITE_DONE;
        };
        constexpr std::int64_t last = std::numeric_limits<std::int64_t>::max();
        std::int64_t failing = key;
        std::int64_t step = 1;
        std::int64_t good = 0;
        for (;;) {
            good = failing > last - step ? last : failing + step;
            if (readable(good))
                break;
            if (good == last)
                return std::nullopt;
            failing = good;
            step = step > last / 2 ? last : step * 2;
        }
        while (good - failing > 1) {
            const std::int64_t middle = failing + (good - failing) / 2;
            (readable(middle) ? good : failing) = middle;
        }
        return good;
    }

    // AUTOINCREMENT counters never go back below what the damaged file knew.
    void copySequences() {
        Statement read = prepareRead("SELECT name, seq FROM sqlite_sequence");
        if (!read || !hasSequenceTable())
            return;
        Statement keepHigher =
            prepare("UPDATE main.sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
        Statement add = prepare(
            "INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
            "(SELECT 1 FROM main.sqlite_sequence WHERE name = ?1)");
        while (sqlite3_step(read.get()) == SQLITE_ROW) {
            for (auto* statement : {keepHigher.get(), add.get()}) {
                sqlite3_reset(statement);
                sqlite3_bind_value(statement, 1, sqlite3_column_value(read.get(), 0));
                sqlite3_bind_value(statement, 2, sqlite3_column_value(read.get(), 1));
                check(sqlite3_step(statement));
            }
        }
    }

    bool hasSequenceTable() {
        Statement find = prepare("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'");
        return sqlite3_step(find.get()) == SQLITE_ROW;
    }

    std::filesystem::path target_;
    Handle src_;
    Handle db_;
};

}  // namespace

std::map<std::string, std::int64_t> rowCounts(const std::filesystem::path& file) {
    std::map<std::string, std::int64_t> counts;
    try {
        Handle db = openFile(file, SQLITE_OPEN_READONLY);
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db.get(),
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                           "substr(name, 1, 7) <> 'sqlite_'",
                           -1, &raw, nullptr);
        Statement tables(raw);
        std::vector<std::string> names;
        while (tables && sqlite3_step(tables.get()) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0)));
        for (const auto& table : names) {
            std::int64_t rows = -1;
            for (const char* how : {"", " NOT INDEXED"}) {
                const auto found =
                    readInteger(db.get(), "SELECT count(*) FROM " + quoted(table) + how);
                rows = std::max(rows, found.value_or(-1));
            }
            counts[table] = rows;
        }
    } catch (const basic::Error&) {
        // Not even openable: nothing can be counted.
    }
    return counts;
}

std::set<std::string> salvageInto(const std::filesystem::path& source,
                                  const std::filesystem::path& target) {
    return Salvage(source, target).run();
}

}  // namespace tavora::db
