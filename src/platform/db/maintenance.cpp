/*
 * Checks, compacts, copies and renames database files. compactInto and copyChecked both open their
 * source read-only, write a new file and let checkFile judge it. compactInto leaves an accepted
 * file at its new path, while copyChecked renames it over the target as its last step.
 * integrityProblems and pageProblems instead run SQLite's checks on a connection that is already
 * open.
 */
#include "platform/db/maintenance.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "platform/basic/error.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/file_check.h"
#include "platform/db/result_codes.h"
#include "platform/db/stand_ins.h"

namespace tavora::db {

namespace fs = std::filesystem;

namespace {

// The empty suffix stands for the database file itself, so one loop removes it and its journals.
constexpr const char* journalSuffixes[] = {"", "-journal", "-wal", "-shm"};

// A check that stops at a page it cannot read reports that as its problem.
std::vector<std::string> checkProblems(Database& db, const char* pragma) {
    std::vector<std::string> problems;
    try {
        auto statement = db.connection()->run(pragma);
        while (statement.step()) {
            const std::string line = statement.text(0);
            // SQLite answers "ok" for a sound file; any other row is a finding.
            if (line != "ok")
                problems.push_back(line);
        }
    } catch (const basic::Error& error) {
        // Damage that stops the check is added after the findings already collected. Other errors
        // say nothing about the file's state and are raised.
        if (error.number() != err::DatabaseDamaged)
            throw;
        problems.push_back(error.description());
    }
    return problems;
}

// Copies the database at `source` page for page into the new file `copy`,
// in one step of SQLite's backup: one snapshot of it, read under one lock.
void copyPages(const fs::path& source, const fs::path& copy) {
    auto from = Database::open(source, {.readOnly = true});
    sqlite3* to = nullptr;
    const int opened =
        sqlite3_open_v2(copy.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Takes the handle before the result is tested, because SQLite usually hands one out even when
    // opening fails, and it must still be closed after the error is read from it.
    const detail::ConnectionHandle closing(to);
    if (opened != SQLITE_OK)
        raiseSqliteError(opened, to, copy.string());
    detail::noteWrite("copy");
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from.connection()->handle(), "main");
    if (!backup)
        raiseSqliteError(sqlite3_errcode(to), to, source.string());
    sqlite3_backup_step(backup, -1);
    if (const int rc = sqlite3_backup_finish(backup); rc != SQLITE_OK)
        raiseSqliteError(rc, to, source.string());
}

}  // namespace

std::string localTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream text;
    text << std::put_time(&local, format);
    return text.str();
}

std::vector<std::string> integrityProblems(Database& db) {
    return checkProblems(db, "PRAGMA integrity_check");
}

std::vector<std::string> pageProblems(Database& db) {
    return checkProblems(db, "PRAGMA quick_check");
}

void removeWithJournals(const fs::path& file) {
    // The overload with an error code does not throw, so a journal that does not exist, or a file
    // that cannot be removed, does not stop the loop.
    std::error_code ignored;
    for (const char* suffix : journalSuffixes)
        fs::remove(file.string() + suffix, ignored);
}

bool compactInto(const fs::path& from, const fs::path& to, CompactOptions options) {
    try {
        {
            // The inner block ends the source's connection before checkFile runs, which expects a
            // closed file.
            auto source = Database::open(from, {.readOnly = true});
            // VACUUM INTO writes the copy through this connection, so the setting belongs here and
            // must come before that statement.
            if (!options.synced)
                source.execute("PRAGMA synchronous = OFF");
            source.execute("VACUUM INTO ?", {to.string()});
        }
        if (!checkFile(to, options.checkIndexes ? CheckDepth::Indexes : CheckDepth::Pages,
                       options.programSchema)
                 .damage)
            return true;
    } catch (const basic::Error& error) {
        // Damage and a statement that SQLite cannot make again for want of a function are answers
        // about the source and lead to false. Other errors go straight to the caller and skip the
        // removal below.
        if (error.number() != err::DatabaseDamaged &&
            !(error.number() == err::SyntaxError && namesALackingFunction(error.description())))
            throw;
    }
    // Reached both when the check found damage and when one of the errors let through above ended
    // the attempt.
    removeWithJournals(to);
    return false;
}

fs::path asideName(const fs::path& path, const char* kind, const char* extension) {
    // Nothing is created here, so two calls within the same second return the same name until a
    // file takes it; only then does the counter add "-2".
    const std::string base = path.string() + kind + localTime("%Y%m%d-%H%M%S");
    fs::path aside = base + extension;
    for (int n = 2; fs::exists(aside); ++n)
        aside = base + "-" + std::to_string(n) + extension;
    return aside;
}

void copyChecked(const fs::path& source, const fs::path& target,
                 const ProgramSchema& programSchema) {
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        throw basic::Error(err::CannotOpenFile, "Could not find file '" + source.string() + "'");
    // The temporary file lies in the target's directory, so the rename stays within one file
    // system and swaps the file in a single step.
    const fs::path copy = target.string() + ".copy.tmp";
    // Leftovers of an interrupted run must go first, or SQLite could take an old journal as
    // belonging to the new copy.
    removeWithJournals(copy);
    try {
        copyPages(source, copy);
        if (checkFile(copy, CheckDepth::Indexes, programSchema).damage)
            throw basic::Error(err::DatabaseDamaged,
                               "The copy of '" + source.string() + "' failed its check");
        detail::noteWrite("replacement of the original");
        fs::rename(copy, target);
    } catch (const basic::Error&) {
        // These errors already carry their number and pass unchanged; the handler below gives
        // others, such as a failed rename, the number for a failed write.
        removeWithJournals(copy);
        throw;
    } catch (const std::exception& failure) {
        removeWithJournals(copy);
        throw basic::Error(err::CannotWrite, "Could not replace '" + target.string() +
                                                 "' by its checked copy: " + failure.what());
    }
}

fs::path setAside(const fs::path& path) {
    const fs::path aside = asideName(path);
    // A failed rename throws, so a returned path means that the file has moved.
    fs::rename(path, aside);
    return aside;
}

}  // namespace tavora::db
