#include "platform/db/maintenance.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "platform/basic/error.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/like_builder.h"
#include "platform/db/mapped_file.h"
#include "platform/db/page_reader.h"
#include "platform/db/result_codes.h"
#include "platform/db/salvage.h"

namespace tavora::db {

namespace fs = std::filesystem;

namespace {

constexpr std::array journalSuffixes{"", "-journal", "-wal", "-shm"};
constexpr std::array temporarySuffixes{".tmp", ".salvage.tmp", ".compact.tmp", ".unplaced.tmp"};

// A check that stops at a page it cannot read reports that as its problem.
std::vector<std::string> checkProblems(Database& db, const char* pragma) {
    std::vector<std::string> problems;
    try {
        auto statement = db.connection()->run(pragma);
        while (statement.step()) {
            const std::string line = statement.text(0);
            if (line != "ok")
                problems.push_back(line);
        }
    } catch (const basic::Error& error) {
        if (error.number() != err::DatabaseDamaged)
            throw;
        problems.push_back(error.description());
    }
    return problems;
}

std::string localTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream text;
    text << std::put_time(&local, format);
    return text.str();
}

void removeWithJournals(const fs::path& file) {
    std::error_code ignored;
    for (const char* suffix : journalSuffixes)
        fs::remove(file.string() + suffix, ignored);
}

// The repair's own files, named by month, day, hour and second ("03121409")
// so that what an interrupted repair leaves can be told from anything else.
struct RepairFiles {
    explicit RepairFiles(const fs::path& folder) {
        const std::string stamp = localTime("%m%d%H%S");
        work = folder / (stamp + temporarySuffixes[0]);
        salvage = folder / (stamp + temporarySuffixes[1]);
        compact = folder / (stamp + temporarySuffixes[2]);
        unplaced = folder / (stamp + temporarySuffixes[3]);
        removeAll();
    }
    ~RepairFiles() { removeAll(); }
    RepairFiles(const RepairFiles&) = delete;
    RepairFiles& operator=(const RepairFiles&) = delete;

    void removeAll() const {
        for (const auto* file : {&work, &salvage, &compact, &unplaced})
            removeWithJournals(*file);
    }
    // A failure on a copy names the original, the file the user knows.
    std::string naming(std::string text, const fs::path& original) const {
        for (const auto* file : {&work, &salvage, &compact, &unplaced}) {
            const std::string name = file->string();
            for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at))
                text.replace(at, name.size(), original.string());
        }
        return text;
    }

    fs::path work;
    fs::path salvage;
    fs::path compact;
    fs::path unplaced;
};

std::string sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kilobyte = 1024;
    constexpr std::uintmax_t megabyte = kilobyte * kilobyte;
    if (bytes < megabyte)
        return std::to_string((bytes + kilobyte - 1) / kilobyte) + " KB";
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << static_cast<double>(bytes) / megabyte << " MB";
    return text.str();
}

[[noreturn]] void raiseNoSpace(const fs::path& original, std::uintmax_t needed) {
    throw basic::Error(err::NotEnoughSpace,
                       "There is not enough space on the disk to repair '" + original.string() +
                           "': the repair needs " + sizeText(needed) +
                           " free in its folder.  The file has not been changed.");
}

// A changed count of reserved bytes in the header leaves every page
// unreadable: the copy takes the count its first page reads with.
void mendReservedBytes(const fs::path& work) {
    std::optional<std::uint8_t> fits;
    std::uint8_t header = 0;
    {
        const MappedFile mapped(work);
        if (mapped.bytes().size() <= 20)
            return;
        header = mapped.bytes()[20];
        fits = file_format::reservedBytesPagesFit(mapped.bytes());
    }
    if (!fits || *fits == header)
        return;
    std::fstream file(work, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(20);
    file.put(static_cast<char>(*fits));
    if (!file.flush())
        throw basic::Error(err::CannotWrite, "Could not write '" + work.string() + "'");
}

// Copies the original to `work` with the journal a crash left beside it,
// which SQLite then rolls back in the copy as it would in the original.
void makeWorkingCopy(const fs::path& original, const fs::path& work) {
    detail::noteWrite("working copy");
    fs::copy_file(original, work);
    std::error_code error;
    const fs::path journal = original.string() + "-journal";
    if (fs::exists(journal, error))
        fs::copy_file(journal, work.string() + "-journal");
    mendReservedBytes(work);
    try {
        auto db = Database::open(work);
        db.scalar("SELECT count(*) FROM sqlite_master");
    } catch (const basic::Error& failure) {
        if (failure.number() != err::DatabaseDamaged)
            throw;
    }
}

// Drops every index of the copy and makes it again from its stored SQL, in
// one transaction.  The entries are taken out of the schema table rather
// than dropped one by one: dropping (or REINDEX) has to read an index's
// pages to free them and stops at an overwritten one.  The old pages stay
// unused in the copy and are left out of the compacted result.  The indexes
// a table's constraints make have no SQL of their own and are rebuilt in
// place.  Damage that stops it (a table that cannot be read, a UNIQUE index
// that rows read wrongly break) leaves the copy as it was, for the check to
// find; only a failed write ends the repair.
void rebuildIndexes(const fs::path& file) {
    try {
        auto db = Database::open(file);
        std::vector<std::string> statements;
        std::vector<std::string> constraintIndexes;
        db.forEachRow("SELECT name, sql FROM sqlite_master WHERE type = 'index'", {},
                      [&](const RowView& row) {
                          if (row.isNull(1))
                              constraintIndexes.push_back(row.text(0));
                          else
                              statements.push_back(row.text(1));
                      });
        auto transaction = db.transaction();
        db.execute("PRAGMA writable_schema = ON");
        db.execute("DELETE FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        db.execute("PRAGMA writable_schema = RESET");
        for (const auto& statement : statements)
            db.execute(statement);
        for (const auto& index : constraintIndexes)
            db.execute("REINDEX " + quoteIdentifier(index));
        transaction.commit();
    } catch (const basic::Error& error) {
        if (error.number() == err::CannotWrite || error.number() == err::NotEnoughSpace)
            throw;
    }
}

// Compacts `from` into `to` and checks the result; false (and no `to`) when
// `from` cannot be read whole or the result fails its check.
bool compactInto(const fs::path& from, const fs::path& to) {
    try {
        {
            auto source = Database::open(from, {.readOnly = true});
            source.execute("VACUUM INTO ?", {to.string()});
        }
        auto result = Database::open(to, {.readOnly = true});
        if (integrityProblems(result).empty())
            return true;
    } catch (const basic::Error& error) {
        if (error.number() != err::DatabaseDamaged)
            throw;
    }
    removeWithJournals(to);
    return false;
}

// A table is told lost when it holds fewer rows than the damaged file's
// pages show it had, or when they do not show how many it had.
std::vector<LostRows> lostRows(const std::map<std::string, std::int64_t>& before,
                               const std::map<std::string, std::int64_t>& after) {
    std::vector<LostRows> lost;
    for (const auto& [table, rows] : before) {
        const auto found = after.find(table);
        const std::int64_t kept =
            found == after.end() ? 0 : std::max<std::int64_t>(found->second, 0);
        if (rows > kept || rows < 0)
            lost.push_back({table, rows, kept});
    }
    return lost;
}

// The entries of the schema the program gives `file` at its version (the
// header's user version, which holds without the list of tables), each
// table's with the columns it had at the first version that made it: its
// oldest rows hold that many fields.  None without a program schema.
std::vector<SchemaEntry> programEntries(const fs::path& file, const ProgramSchema& programSchema) {
    std::vector<SchemaEntry> entries;
    if (!programSchema)
        return entries;
    std::uint32_t version = 0;
    {
        const MappedFile mapped(file);
        version = file_format::readBigEndian(mapped.bytes(), 60, 4).value_or(0);
    }
    std::map<std::string, std::size_t> fewest;  // by table
    for (std::uint32_t step = 1; step <= version; ++step) {
        auto model = Database::openInMemory();
        programSchema(model, static_cast<int>(step));
        if (static_cast<std::uint32_t>(model.userVersion()) < step)
            break;  // the program has no such version
        entries.clear();
        model.forEachRow(
            "SELECT m.type, m.name, m.tbl_name, m.sql, CASE m.type WHEN 'table' THEN (SELECT "
            "count(*) FROM pragma_table_xinfo(m.name) WHERE hidden IN (0, 3)) ELSE 0 END FROM "
            "sqlite_master AS m WHERE m.sql IS NOT NULL",
            {}, [&](const RowView& row) {
                auto& fields = fewest[row.text(1)];
                if (fields == 0)
                    fields = static_cast<std::size_t>(row.integer(4));
                entries.push_back({row.text(0), row.text(1), row.text(2), 0, row.text(3), fields});
            });
    }
    return entries;
}

// The damaged copy's pages, when every table's tree is whole and its schema
// holds every entry of `expected`; none when they are not, or the schema
// cannot be read.
std::optional<PageCensus> wholeCensus(const fs::path& file,
                                      const std::vector<SchemaEntry>& expected) {
    try {
        PageCensus census = censusOfPages(file, expected);
        if (census.whole)
            return census;
    } catch (const basic::Error& error) {
        if (error.number() != err::DatabaseDamaged)
            throw;
    }
    return std::nullopt;
}

void syncPath(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

fs::path asideName(const fs::path& path, const char* kind = ".damaged-",
                   const char* extension = "") {
    const std::string base = path.string() + kind + localTime("%Y%m%d-%H%M%S");
    fs::path aside = base + extension;
    for (int n = 2; fs::exists(aside); ++n)
        aside = base + "-" + std::to_string(n) + extension;
    return aside;
}

// Keeps the original beside the result under its "damaged" name (a second
// name for the same file, so the original stays in place until the result
// replaces it in one step), then renames the result into place.
fs::path replaceKeepingOriginal(const fs::path& path, const fs::path& result) {
    syncPath(result);
    const fs::path aside = asideName(path);
    detail::noteWrite("damaged original kept");
    std::error_code linkError;
    fs::create_hard_link(path, aside, linkError);
    if (linkError)
        fs::copy_file(path, aside);
    try {
        detail::noteWrite("replacement of the original");
        fs::rename(result, path);
    } catch (...) {
        std::error_code ignored;
        fs::remove(aside, ignored);
        throw;
    }
    syncPath(path.parent_path());
    return aside;
}

}  // namespace

std::vector<std::string> integrityProblems(Database& db) {
    return checkProblems(db, "PRAGMA integrity_check");
}

std::vector<std::string> pageProblems(Database& db) {
    return checkProblems(db, "PRAGMA quick_check");
}

RepairResult repairAndCompact(const fs::path& path, RepairScope scope,
                              const ProgramSchema& programSchema) {
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        throw basic::Error(err::CannotOpenFile, "Could not find file '" + path.string() + "'");
    // A working copy and the compacted result lie beside the original.
    const std::uintmax_t needed = 2 * fs::file_size(path);
    const auto room = fs::space(path.parent_path(), error);
    if (!error && room.available < needed)
        raiseNoSpace(path, needed);
    RepairFiles files(path.parent_path());
    try {
        makeWorkingCopy(path, files.work);
        const auto expected = programEntries(files.work, programSchema);
        rebuildIndexes(files.work);
        RepairResult result;
        // The compacted copy is taken only when its pages show every
        // table's tree whole and it holds each row they reach: SQLite reads
        // a page in the wrong place as readily as the right one.
        std::map<std::string, std::int64_t> before;
        const auto census = wholeCensus(files.work, expected);
        if (census && compactInto(files.work, files.compact) &&
            rowCounts(files.compact) == census->rows) {
            before = census->rows;
        } else {
            // Row by row into a file made from the schema, whose indexes
            // are then built afresh from the rows.  The rows are read from
            // the pages of a fresh copy, which holds no index pages the
            // rebuild left unused.
            removeWithJournals(files.compact);
            removeWithJournals(files.work);
            makeWorkingCopy(path, files.work);
            detail::noteWrite("salvaged copy");
            const SalvageReport salvaged =
                salvageInto(files.work, files.salvage, files.unplaced, expected);
            removeWithJournals(files.work);
            if (!compactInto(files.salvage, files.compact))
                throw basic::Error(
                    err::DatabaseDamaged,
                    "The rows salvaged from '" + path.string() + "' failed their check");
            before = salvaged.rowsBefore;
            result.unplacedRows = salvaged.unplacedRows;
            result.tablesMissing = salvaged.tablesMissing;
        }
        result.lost = lostRows(before, rowCounts(files.compact));
        if (scope == RepairScope::KeepEveryRow &&
            (!result.lost.empty() || result.unplacedRows > 0 || result.tablesMissing))
            throw basic::Error(
                err::DatabaseDamaged,
                "'" + path.string() + "' is damaged: some of its rows cannot be read");
        if (result.unplacedRows > 0) {
            result.unplacedFile = asideName(path, ".unplaced-", ".db");
            detail::noteWrite("rows set aside");
            syncPath(files.unplaced);
            fs::rename(files.unplaced, result.unplacedFile);
        }
        try {
            result.keptOriginal = replaceKeepingOriginal(path, files.compact);
        } catch (...) {
            if (!result.unplacedFile.empty())
                removeWithJournals(result.unplacedFile);
            throw;
        }
        return result;
    } catch (const basic::Error& failure) {
        if (failure.number() == err::NotEnoughSpace)
            raiseNoSpace(path, needed);
        std::string text = files.naming(failure.description(), path);
        if (text.find(path.string()) == std::string::npos)
            text += " in '" + path.string() + "'";
        throw basic::Error(failure.number(), text);
    } catch (const fs::filesystem_error& failure) {
        if (failure.code() == std::errc::no_space_on_device)
            raiseNoSpace(path, needed);
        throw basic::Error(err::CannotWrite,
                           "Could not repair '" + path.string() + "': " + failure.code().message());
    }
}

void copyChecked(const fs::path& source, const fs::path& target) {
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        throw basic::Error(err::CannotOpenFile, "Could not find file '" + source.string() + "'");
    const fs::path copy = target.string() + ".copy.tmp";
    removeWithJournals(copy);
    try {
        if (!compactInto(source, copy))
            throw basic::Error(err::DatabaseDamaged,
                               "The copy of '" + source.string() + "' failed its check");
        detail::noteWrite("replacement of the original");
        fs::rename(copy, target);
    } catch (const basic::Error&) {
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
    fs::rename(path, aside);
    return aside;
}

void removeRepairLeftovers(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        for (const char* journal : journalSuffixes) {
            const std::string suffix = journal;
            if (!suffix.empty() && name.ends_with(suffix)) {
                name.resize(name.size() - suffix.size());
                break;
            }
        }
        const bool stamped =
            name.size() > 8 && std::all_of(name.begin(), name.begin() + 8, [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            });
        for (const char* suffix : temporarySuffixes) {
            if (stamped && name.substr(8) == suffix) {
                std::error_code ignored;
                fs::remove(entry.path(), ignored);
                break;
            }
        }
    }
}

}  // namespace tavora::db
