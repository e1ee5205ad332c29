/*
 * Prepares, binds and steps SQLite statements for one open database. run takes a statement from a
 * cache, preparing it on first use, and lends it out as an ActiveStatement: the caller binds, then
 * steps until step returns false, and the destructor readies the statement for its next use.
 * runScript prepares its statements one after another and caches none. Failures reported by SQLite
 * are raised together with the database's file name.
 */
#include "platform/db/connection.h"

#include <cctype>
#include <string>

#include "platform/basic/error.h"
#include "platform/db/fault_injection.h"
#include "platform/db/like_builder.h"
#include "platform/db/result_codes.h"
#include "platform/db/value_codec.h"

namespace tavora::db::detail {

namespace {

bool onlyBlanksAndSemicolons(const char* text) {
    for (; text && *text; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (!std::isspace(c) && c != ';')
            return false;
    }
    return true;
}

int namedParameterIndex(sqlite3_stmt* statement, const std::string& name) {
    if (!name.empty() && (name[0] == ':' || name[0] == '@' || name[0] == '$'))
        return sqlite3_bind_parameter_index(statement, name.c_str());
    // A bare name is tried with each prefix in turn: "id" finds :id, then @id, then $id. SQLite
    // numbers parameters from 1, so 0 means not found.
    for (const char* prefix : {":", "@", "$"}) {
        const int index = sqlite3_bind_parameter_index(statement, (prefix + name).c_str());
        if (index > 0)
            return index;
    }
    return 0;
}

void jetLikeFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    // Null on either side gives Null, as with SQL's own LIKE, so a WHERE does not select the row.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL ||
        sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* value = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(arguments[1]));
    sqlite3_result_int(context, jetLikeMatches(value ? value : "", pattern ? pattern : "") ? 1 : 0);
}

// The file a failure concerns, named in its description in place of the
// statement the user never wrote; empty for an in-memory database.
std::string_view fileOf(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    return file ? std::string_view(file) : std::string_view();
}

}  // namespace

ActiveStatement::ActiveStatement(sqlite3_stmt* statement, sqlite3* db, std::string_view sql)
    : statement_(statement), db_(db), sql_(sql) {}

ActiveStatement::~ActiveStatement() {
    // A cached statement outlives this object: without the reset a half-read query would stay
    // busy, and a reset alone keeps the old bindings.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

void ActiveStatement::bind(const Params& params) {
    const int expected = sqlite3_bind_parameter_count(statement_);
    const auto& positional = params.positional();
    // The count is checked only when no named parameter is given. With names, positional values
    // are bound first, a name can overwrite one of them, and a parameter left unbound reads as
    // NULL.
    if (params.named().empty() && static_cast<int>(positional.size()) != expected) {
        throw basic::Error(err::TooFewParameters, "Expected " + std::to_string(expected) +
                                                      " parameters, given " +
                                                      std::to_string(positional.size()) + " in '" +
                                                      std::string(sql_) + "'");
    }
    for (std::size_t i = 0; i < positional.size(); ++i)
        bindValue(statement_, static_cast<int>(i + 1), positional[i]);
    for (const auto& named : params.named()) {
        const int index = namedParameterIndex(statement_, named.name());
        if (index == 0)
            throw basic::Error(err::ItemNotFound, "No parameter '" + named.name() + "' in '" +
                                                      std::string(sql_) + "'");
        bindValue(statement_, index, named.value());
    }
}

bool ActiveStatement::step() {
    if (!stepped_) {
        // Set on the first step only, so a statement returning many rows is noted once, and before
        // SQLite has changed anything.
        stepped_ = true;
        if (!sqlite3_stmt_readonly(statement_))
            noteWrite("statement");
    }
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    raiseSqliteError(rc, db_, fileOf(db_));
}

std::string ActiveStatement::text(int column) const {
    // The text is fetched before its length, because fetching may convert the value and change its
    // byte count. NULL gives an empty string.
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return value ? std::string(value,
                               static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string();
}

Connection::Connection(ConnectionHandle handle, std::filesystem::path path, bool readOnly)
    : handle_(std::move(handle)), path_(std::move(path)), readOnly_(readOnly) {
    // The parameter has been moved from by now, so the member is used.
    registerFunctions(handle_.get());
}

Connection::~Connection() {
    close();
}

void Connection::close() {
    // Statements belong to the connection and have to be finalized before it closes. A second call
    // finds everything empty, so the destructor may follow an explicit close.
    cache_.clear();
    cacheOrder_.clear();
    handle_.reset();
}

ActiveStatement Connection::run(std::string_view sql) {
    if (!handle_)
        throw basic::Error(err::ObjectClosed, "The database is closed");
    std::string key(sql);
    // A hit does not move its entry in cacheOrder_, so age counts from when a statement was
    // prepared, not from its last use.
    auto found = cache_.find(key);
    if (found == cache_.end()) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(handle_.get(), key.data(), static_cast<int>(key.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, &tail);
        // Takes ownership before rc is looked at, so the statement is released whichever check
        // below throws.
        StatementHandle statement(raw);
        if (rc != SQLITE_OK)
            raiseSqliteError(rc, handle_.get(), fileOf(handle_.get()));
        // tail is what SQLite left unread: "SELECT 1;" leaves nothing, while "SELECT 1; SELECT 2"
        // leaves a second statement and is refused. Blanks or comments alone prepare to no
        // statement.
        if (!statement || !onlyBlanksAndSemicolons(tail))
            throw basic::Error(err::SyntaxError, "Expected exactly one statement in '" + key + "'");
        // Drop the oldest statements not in use; one in use goes to the back.
        for (std::size_t tries = cacheOrder_.size(); cache_.size() >= cacheLimit && tries > 0;
             --tries) {
            auto oldest = cache_.find(cacheOrder_.front());
            // Moving the front entry to the back brings up the next one when this one is busy.
            // tries ends the search after one round, so with every statement busy the cache grows
            // past cacheLimit.
            cacheOrder_.splice(cacheOrder_.end(), cacheOrder_, cacheOrder_.begin());
            if (!sqlite3_stmt_busy(oldest->second.get())) {
                cacheOrder_.pop_back();
                cache_.erase(oldest);
            }
        }
        cacheOrder_.push_back(key);
        found = cache_.emplace(std::move(key), std::move(statement)).first;
    }
    // The SQL text handed over is the key stored in the cache, so it does not depend on the
    // caller's string.
    return ActiveStatement(found->second.get(), handle_.get(), found->first);
}

void Connection::runScript(std::string_view sql) {
    if (!handle_)
        throw basic::Error(err::ObjectClosed, "The database is closed");
    // The copy supplies the terminating zero that a length of -1 relies on and a string_view need
    // not have.
    std::string text(sql);
    const char* next = text.c_str();
    while (next && !onlyBlanksAndSemicolons(next)) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(handle_.get(), next, -1, &raw, &tail);
        StatementHandle statement(raw);
        if (rc != SQLITE_OK)
            raiseSqliteError(rc, handle_.get(), fileOf(handle_.get()));
        if (statement) {
            ActiveStatement active(statement.get(), handle_.get(),
                                   std::string_view(next, tail - next));
            // Result rows are dropped. An error leaves the script at once, after the statements
            // before it have already run.
            while (active.step()) {
            }
        }
        next = tail;
    }
}

std::string Connection::nextSavepointName() {
    // The counter rises with each call, so nested savepoints on this connection get different
    // names.
    return "tavora_sp_" + std::to_string(++savepointCounter_);
}

void registerFunctions(sqlite3* handle) {
    // SQLite enforces the two arguments, which is why jetLikeFunction ignores its count. The
    // deterministic flag promises equal results for equal arguments, so jetLikeMatches must not
    // depend on changing state.
    sqlite3_create_function_v2(handle, "jet_like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               jetLikeFunction, nullptr, nullptr, nullptr);
}

}  // namespace tavora::db::detail
