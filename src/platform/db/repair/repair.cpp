#include "platform/db/repair/repair.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/like_builder.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/header_claims.h"
#include "platform/db/repair/mapped_file.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/salvage.h"
#include "platform/db/repair/schema_evidence.h"
#include "platform/db/repair/schema_pages.h"
#include "platform/db/repair/write_back.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace fs = std::filesystem;

namespace {

constexpr std::array temporarySuffixes{".tmp", ".salvage.tmp", ".compact.tmp", ".unplaced.tmp"};
// What SQLite may keep beside a database: its rollback journal, or its
// write-ahead log and the log's index.
constexpr std::array journalSuffixes{"-journal", "-wal", "-shm"};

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
    // The bytes the repair's files take now.
    std::uintmax_t bytes() const {
        std::uintmax_t total = 0;
        for (const auto* file : {&work, &salvage, &compact, &unplaced})
            for (const char* suffix : {"", "-journal"}) {
                std::error_code error;
                const auto size = fs::file_size(file->string() + suffix, error);
                total += error ? 0 : size;
            }
        return total;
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
    // Rounded up: the figure is the space that is enough.
    text << std::fixed << std::setprecision(1)
         << static_cast<double>((bytes * 10 + megabyte - 1) / megabyte) / 10 << " MB";
    return text.str();
}

[[noreturn]] void raiseNoSpace(const fs::path& original, std::uintmax_t needed) {
    throw basic::Error(err::NotEnoughSpace,
                       "There is not enough space on the disk to repair '" + original.string() +
                           "': the repair needs " + sizeText(needed) +
                           " free in its folder.  The file has not been changed.");
}

// Writes `value` over the header's bytes at `offset` in the working copy.
void writeHeader(const fs::path& work, std::streamoff offset, const std::string& value) {
    std::fstream file(work, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(value.data(), static_cast<std::streamsize>(value.size()));
    if (!file.flush())
        throw basic::Error(err::CannotWrite, "Could not write '" + work.string() + "'");
}

void putBigEndian(std::string& header, std::size_t offset, std::size_t width, std::uint32_t value) {
    for (std::size_t i = 0; i < width; ++i)
        header[offset + i] = static_cast<char>(value >> (8 * (width - 1 - i)) & 0xFF);
}

std::uint32_t headerField(const std::string& header, std::size_t offset) {
    const file_format::Bytes bytes(reinterpret_cast<const std::uint8_t*>(header.data()),
                                   header.size());
    return file_format::readBigEndian(bytes, offset, 4).value_or(0);
}

// The working copy as read into memory, once its header is mended, and
// whether the header claimed something the pages gainsay.
struct WorkingCopy {
    std::unique_ptr<MappedFile> bytes;
    bool gainsaid = false;
};

file_format::Bytes bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The header's claims the pages gainsay take what the pages show (see
// header_claims.h), before anything else reads the working copy: the page
// size, the reserved bytes, the page count (made current), the list of free
// pages, whether the file vacuums itself, and the text encoding the schema's
// statements read in; the first bytes name the file format.  The fields
// SQLite accepts only one value or a few of take one it accepts.  The copy
// in memory takes what is written to the file.
WorkingCopy mendHeader(const fs::path& work) {
    WorkingCopy copy{std::make_unique<MappedFile>(work)};
    const MappedFile& mapped = *copy.bytes;
    std::string header;
    std::string mended;
    {
        const auto claims = file_format::headerPagesShow(mapped.bytes());
        if (!claims)
            return copy;  // not a database's header: the repair says so later
        header.assign(reinterpret_cast<const char*>(mapped.bytes().data()), 100);
        mended = header;
        mended.replace(0, 16, std::string("SQLite format 3\0", 16));
        putBigEndian(mended, 16, 2, claims->pageSize == 65536 ? 1 : claims->pageSize);
        mended[20] = static_cast<char>(claims->reserved);
        putBigEndian(mended, 28, 4, claims->pageCount);
        mended.replace(92, 4, mended.substr(24, 4));
        putBigEndian(mended, 32, 4, claims->firstFreeListTrunk);
        putBigEndian(mended, 36, 4, claims->freePageCount);
        if (!claims->autoVacuum) {
            putBigEndian(mended, 52, 4, 0);
            putBigEndian(mended, 64, 4, 0);
        }
    }
    // Versions of the file format SQLite reads: 1 (a rollback journal) or
    // 2 (a write-ahead log); the payload fractions it always writes; the
    // schema formats it knows.
    for (const std::size_t version : {18, 19})
        if (mended[version] < 1 || mended[version] > 2)
            mended[version] = 1;
    mended.replace(21, 3, "\x40\x20\x20");
    if (headerField(mended, 44) > 4)
        putBigEndian(mended, 44, 4, 4);
    copy.gainsaid = mended != header;
    if (copy.gainsaid) {
        writeHeader(work, 0, mended);
        copy.bytes->write(0, bytesOf(mended));
    }
    std::optional<std::uint32_t> shown;
    try {
        shown = schemaTextEncoding(mapped.bytes());
    } catch (const basic::Error&) {
        return copy;
    }
    // Without statements to tell, an encoding SQLite does not know is UTF-8.
    if (!shown && (headerField(header, 56) < 1 || headerField(header, 56) > 3))
        shown = 1;
    if (shown && *shown != headerField(header, 56)) {
        const std::string field = std::string("\0\0\0", 3) + static_cast<char>(*shown);
        writeHeader(work, 56, field);
        copy.bytes->write(56, bytesOf(field));
        copy.gainsaid = true;
    }
    return copy;
}

// Copies the original to `work` with the journal a crash left beside it,
// which SQLite then rolls back in the copy as it would in the original, and
// mends the header fields the pages gainsay (before the roll-back, which
// has to read the pages, and after it).
WorkingCopy makeWorkingCopy(const fs::path& original, const fs::path& work) {
    detail::noteWrite("working copy");
    fs::copy_file(original, work);
    std::error_code error;
    const fs::path journal = original.string() + "-journal";
    const bool hot = fs::exists(journal, error);
    if (hot)
        fs::copy_file(journal, work.string() + "-journal");
    WorkingCopy copy = mendHeader(work);
    if (!hot)
        return copy;
    copy.bytes.reset();  // the roll-back changes the file
    // Opening the copy rolls the journal back; what damage stops there is
    // for the pages to tell.
    try {
        auto db = Database::open(work);
        db.scalar("SELECT count(*) FROM sqlite_master");
    } catch (const basic::Error& failure) {
        if (failure.number() == err::CannotWrite || failure.number() == err::NotEnoughSpace)
            throw;
    }
    WorkingCopy rolledBack = mendHeader(work);
    rolledBack.gainsaid = rolledBack.gainsaid || copy.gainsaid;
    return rolledBack;
}

// The indexes of a file as its list of tables makes them: the statements of
// those with SQL of their own, and the names of those a table's constraints
// make.
struct IndexStatements {
    std::vector<std::string> statements;
    std::vector<std::string> constraintIndexes;
};

// Takes every index with SQL of its own out of the working copy's list of
// tables, in one transaction, and lists no free pages in its header: what is
// compacted from it then is its tables, whose indexes SQLite makes again
// from their rows (see makeIndexes).  The entries are taken out of the
// schema table rather than dropped one by one: dropping has to read an
// index's pages to free them and stops at an overwritten one; their pages
// and the free ones stay unused in the copy, and a damaged list of free
// pages cannot stop the write.  The copy is scratch, never synced: its
// journal is kept in memory.  None when damage stops it; only a failed
// write ends the repair.
std::optional<IndexStatements> takeOutIndexes(const fs::path& work) {
    writeHeader(work, 32, std::string(8, '\0'));
    try {
        auto db = Database::open(work);
        db.execute("PRAGMA journal_mode = MEMORY");
        db.execute("PRAGMA synchronous = OFF");
        IndexStatements indexes;
        db.forEachRow("SELECT name, sql FROM sqlite_master WHERE type = 'index'", {},
                      [&](const RowView& row) {
                          if (row.isNull(1))
                              indexes.constraintIndexes.push_back(row.text(0));
                          else
                              indexes.statements.push_back(row.text(1));
                      });
        auto transaction = db.transaction();
        db.execute("PRAGMA writable_schema = ON");
        db.execute("DELETE FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        db.execute("PRAGMA writable_schema = RESET");
        transaction.commit();
        return indexes;
    } catch (const basic::Error& error) {
        if (error.number() == err::CannotWrite || error.number() == err::NotEnoughSpace)
            throw;
        return std::nullopt;
    }
}

// Makes the indexes again in the compacted copy, in one transaction, from
// its rows (those a table's constraints make, copied with it, are made again
// in place), and gives it the version its list of tables shows.  Indexes
// SQLite made from the rows match them: the copy's pages are all there is
// to check.  False when the rows break one (a UNIQUE index over rows read
// wrongly) or damage stops it; only a failed write ends the repair.  The
// copy is the repair's own, replaced whole on any failure: its journal is
// kept in memory, and it is synced before it takes the original's place.
bool makeIndexes(const fs::path& compact, const IndexStatements& indexes,
                 std::optional<int> version) {
    // The disk writes the tables while the indexes are made.
    startWritingBack(compact);
    try {
        auto db = Database::open(compact);
        db.execute("PRAGMA journal_mode = MEMORY");
        db.execute("PRAGMA synchronous = OFF");
        auto transaction = db.transaction();
        for (const auto& statement : indexes.statements)
            db.execute(statement);
        for (const auto& index : indexes.constraintIndexes)
            db.execute("REINDEX " + quoteIdentifier(index));
        if (version)
            db.execute("PRAGMA user_version = " + std::to_string(*version));
        transaction.commit();
        return true;
    } catch (const basic::Error& error) {
        if (error.number() == err::CannotWrite || error.number() == err::NotEnoughSpace)
            throw;
        return false;
    }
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

[[noreturn]] void raiseCannotWrite(const fs::path& path, int error) {
    throw basic::Error(err::CannotWrite,
                       "Could not write '" + path.string() + "': " + std::strerror(error));
}

// Waits until what was written to `path` (a file, or a folder's names) is
// on the disk.
void syncPath(const fs::path& path) {
    detail::noteWrite("sync");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        raiseCannotWrite(path, errno);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        raiseCannotWrite(path, error);
    }
    ::close(fd);
}

// Renames `from` to `to`, a write that may fail like any other.
void renameFile(const fs::path& from, const fs::path& to) {
    detail::noteWrite("rename");
    fs::rename(from, to);
}

// The files SQLite keeps beside `file`, those that are there.
std::vector<std::string> journalsBeside(const fs::path& file) {
    std::vector<std::string> found;
    for (const char* suffix : journalSuffixes) {
        std::error_code ignored;
        if (fs::exists(file.string() + suffix, ignored))
            found.emplace_back(suffix);
    }
    return found;
}

// Moves the journals `suffixes` of `from` beside `to`; back again, as far
// as they go, when one fails.
void moveJournals(const fs::path& from, const fs::path& to,
                  const std::vector<std::string>& suffixes) {
    for (std::size_t moved = 0; moved < suffixes.size(); ++moved) {
        try {
            renameFile(from.string() + suffixes[moved], to.string() + suffixes[moved]);
        } catch (...) {
            for (std::size_t back = moved; back-- > 0;) {
                std::error_code ignored;
                fs::rename(to.string() + suffixes[back], from.string() + suffixes[back], ignored);
            }
            throw;
        }
    }
}

// Keeps the original beside the result under its "damaged" name (a second
// name for the same file, so the original stays in place until the result
// replaces it in one step), with the journal a crash left beside it, then
// renames the result into place.  A journal is never beside a file it is
// not the journal of: it goes with the kept original before the result
// takes the name, and comes back when the result cannot.
fs::path replaceKeepingOriginal(const fs::path& path, const fs::path& result) {
    syncPath(result);
    const fs::path aside = asideName(path);
    const std::vector<std::string> journals = journalsBeside(path);
    bool keepAside = false;  // the original cannot go back: it stays under its "damaged" name
    try {
        detail::noteWrite("damaged original kept");
        std::error_code linkError;
        fs::create_hard_link(path, aside, linkError);
        if (linkError)
            fs::copy_file(path, aside);
        moveJournals(path, aside, journals);
        bool inPlace = false;
        try {
            syncPath(path.parent_path());
            renameFile(result, path);
            inPlace = true;
            syncPath(path.parent_path());
        } catch (...) {
            // The original back in its place, then its journal.
            std::error_code error;
            if (inPlace)
                fs::rename(aside, path, error);
            for (const auto& suffix : journals)
                if (!error)
                    fs::rename(aside.string() + suffix, path.string() + suffix, error);
            keepAside = static_cast<bool>(error);
            throw;
        }
    } catch (...) {
        if (!keepAside) {
            std::error_code ignored;
            fs::remove(aside, ignored);
        }
        throw;
    }
    return aside;
}

// The space the repair still has: what the folder has free and what its
// own files already take.
class Room {
  public:
    Room(const fs::path& folder, const RepairFiles& files) : folder_(folder), files_(files) {}

    // Raises 3026 with `needed`, the whole repair's need as far as it is
    // known, when there is less than `atLeast` (by default, all of it).
    void ensure(const fs::path& original, std::uintmax_t needed,
                std::optional<std::uintmax_t> atLeast = std::nullopt) {
        needed_ = needed;
        if (const auto simulated = detail::simulatedFreeSpace()) {
            if (*simulated < atLeast.value_or(needed))
                raiseNoSpace(original, needed);
            return;
        }
        std::error_code error;
        const auto space = fs::space(folder_, error);
        if (!error && space.available + files_.bytes() < atLeast.value_or(needed))
            raiseNoSpace(original, needed);
    }

    // A disk a test made smaller fills up as the repair's files grow.
    void fill(const fs::path& original) const {
        const auto simulated = detail::simulatedFreeSpace();
        if (!simulated)
            return;
        const std::uintmax_t used = files_.bytes();
        detail::noteSpaceUsed(used);
        if (used > *simulated)
            raiseNoSpace(original, needed_);
    }
    // The need last named, for a disk that fills up all the same.
    std::uintmax_t needed() const { return needed_; }

  private:
    fs::path folder_;
    const RepairFiles& files_;
    std::uintmax_t needed_ = 0;
};

// The salvage is written afresh by SQLite in one transaction, from values
// and not from pages, and SQLite made its indexes from its rows itself: it
// is compact already and becomes the result, unless an index it could not
// make left pages free; its compacted copy then takes as much room again.
// (Its pages are checked like every file's when the program next opens it.)
bool settleSalvage(const fs::path& original, const RepairFiles& files, Room& room) {
    bool compact = false;
    try {
        auto db = Database::open(files.salvage, {.readOnly = true});
        compact = db.scalar("PRAGMA freelist_count").toInteger() == 0;
    } catch (const basic::Error& error) {
        if (error.number() != err::DatabaseDamaged)
            throw;
    }
    if (!compact) {
        room.ensure(original, files.bytes() + fs::file_size(files.salvage));
        return compactInto(files.salvage, files.compact);
    }
    detail::noteWrite("salvage checked");
    renameFile(files.salvage, files.compact);
    return true;
}

// Whether SQLite reads every page and index of the file whole.
bool readsWhole(const fs::path& file) {
    try {
        auto db = Database::open(file, {.readOnly = true});
        return integrityProblems(db).empty();
    } catch (const basic::Error& error) {
        if (error.number() == err::DatabaseDamaged)
            return false;
        throw;
    }
}

// Whether a record has the shape of an entry of the list of tables (type,
// name and table as text, the root page a number, the statement as text or
// none): the list's own records, wherever they lie, are no rows.
bool ofTheListsShape(const file_format::Record& record) {
    using Type = file_format::FieldValue::Type;
    return record.size() == 5 && record[0].type == Type::Text && record[1].type == Type::Text &&
           record[2].type == Type::Text && record[3].type == Type::Integer &&
           (record[4].type == Type::Text || record[4].type == Type::Null);
}

// Whether a page of the file at `path`, read as its pages show its header,
// holds a row that reads as a record.
bool anyRowReadable(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto claims = file_format::headerPagesShow(bytes);
    if (!claims)
        return false;
    std::copy_n("SQLite format 3", 16, bytes.begin());
    const file_format::PageFile file(bytes, claims->reserved, claims->pageSize);
    for (std::uint32_t number = 1; number <= file.pageCount(); ++number) {
        const auto page = file_format::readBtreePage(file, number);
        if (!page || page->type != file_format::PageType::TableLeaf)
            continue;
        for (std::size_t i = 0; i < page->cellOffsets.size(); ++i)
            if (const auto cell = file_format::readCell(file, *page, i)) {
                const auto record = file_format::decodeRecord(cell->payload);
                if (record && !ofTheListsShape(*record))
                    return true;
            }
    }
    return false;
}

[[noreturn]] void raiseNothingReadable(const fs::path& path) {
    throw basic::Error(err::DatabaseDamaged, "No row of '" + path.string() + "' can be read");
}

// No row of the file can be read: a new file made as the program makes
// one takes its place, the damaged original kept beside it.
RepairResult replaceWithNewFile(const fs::path& path, const ProgramSchema& programSchema,
                                const RepairFiles& files) {
    files.removeAll();
    detail::noteWrite("new file");
    if (programSchema.makeNew) {
        programSchema.makeNew(files.compact);
    } else {
        auto db = Database::create(files.compact);
        programSchema.make(db, programSchema.version);
    }
    RepairResult result;
    result.madeAfresh = true;
    // How many rows each table had no page tells.
    for (const auto& [table, rows] : rowCounts(files.compact))
        result.lost.push_back({table, -1, rows});
    result.keptOriginal = replaceKeepingOriginal(path, files.compact);
    return result;
}

RepairResult repairOnCopies(const fs::path& path, RepairScope scope,
                            const ProgramSchema& programSchema, const RepairFiles& files,
                            Room& room) {
    const std::uintmax_t size = fs::file_size(path);
    // The working copy is read into memory once: nothing writes it before
    // its pages are read.
    WorkingCopy copy = makeWorkingCopy(path, files.work);
    const bool headerGainsaid = copy.gainsaid;
    room.fill(path);
    // A damaged file is repaired, never refused: only a file whose header
    // its pages bear out and that SQLite reads whole may be a newer
    // release's.
    ProgramSchema mayRefuse = programSchema;
    if (programSchema.refuseNewer)
        mayRefuse.refuseNewer = [&](std::int64_t headerVersion) {
            if (!headerGainsaid && readsWhole(files.work))
                programSchema.refuseNewer(headerVersion);
        };
    const auto program = programEntries(files.work, mayRefuse);
    const std::optional<int> version =
        programSchema ? std::optional<int>(program.version) : std::nullopt;
    RepairResult result;
    std::map<std::string, std::int64_t> before;
    std::optional<std::map<std::string, std::int64_t>> after;  // the rows the salvage wrote
    bool compacted = false;
    {
        auto damaged = std::make_unique<DamagedFile>(files.work, std::move(copy.bytes),
                                                     program.entries, program.pagesRead);
        if (damaged->agrees()) {
            // The trees hold every row: the copy's tables are compacted and
            // their indexes made again from the rows (the copies take the
            // file's size and the new indexes').
            const auto rows = damaged->treeRows();
            damaged.reset();
            room.ensure(path, 3 * size);
            const auto indexes = takeOutIndexes(files.work);
            room.fill(path);
            // The compacted copy is synced once, with its indexes, before it
            // takes the original's place.
            if (indexes &&
                compactInto(files.work, files.compact, {.checkIndexes = false, .synced = false}) &&
                makeIndexes(files.compact, *indexes, version) && rowCounts(files.compact) == rows) {
                before = rows;
                compacted = true;
            } else {
                // The copy's pages fooled the census, or stopped a write of
                // it: read them afresh.
                removeWithJournals(files.compact);
                removeWithJournals(files.work);
                damaged = std::make_unique<DamagedFile>(
                    files.work, makeWorkingCopy(path, files.work).bytes, program.entries);
            }
        }
        if (!compacted) {
            // The salvage and its rows set aside beside the working copy.
            const std::uintmax_t salvage = damaged->salvageBytes();
            room.ensure(path, size + salvage);
            detail::noteWrite("salvaged copy");
            const SalvageReport salvaged =
                damaged->salvageInto(files.salvage, files.unplaced, version);
            room.fill(path);
            damaged.reset();
            removeWithJournals(files.work);
            before = salvaged.rowsBefore;
            after = salvaged.rowsAfter;
            result.unplacedRows = salvaged.unplacedRows;
            result.setAsideFrom = salvaged.setAsideFrom;
            result.tablesMissing = salvaged.tablesMissing;
        }
    }
    room.fill(path);
    if (!compacted && !settleSalvage(path, files, room))
        throw basic::Error(err::DatabaseDamaged,
                           "The rows salvaged from '" + path.string() + "' failed their check");
    room.fill(path);
    removeWithJournals(files.salvage);
    result.lost = lostRows(before, after ? *after : rowCounts(files.compact));
    const bool noRowRead = after && result.unplacedRows == 0 &&
                           std::all_of(after->begin(), after->end(),
                                       [](const auto& rows) { return rows.second == 0; });
    if (noRowRead && (!result.lost.empty() || result.tablesMissing))
        raiseNothingReadable(path);
    if (scope == RepairScope::KeepEveryRow &&
        (!result.lost.empty() || result.unplacedRows > 0 || result.tablesMissing))
        throw basic::Error(err::DatabaseDamaged,
                           "'" + path.string() + "' is damaged: some of its rows cannot be read");
    if (result.unplacedRows > 0) {
        result.unplacedFile = asideName(path, ".unplaced-", ".db");
        detail::noteWrite("rows set aside");
        syncPath(files.unplaced);
        renameFile(files.unplaced, result.unplacedFile);
    }
    try {
        result.keptOriginal = replaceKeepingOriginal(path, files.compact);
    } catch (...) {
        if (!result.unplacedFile.empty())
            removeWithJournals(result.unplacedFile);
        throw;
    }
    return result;
}

}  // namespace

RepairResult repairAndCompact(const fs::path& path, RepairScope scope,
                              const ProgramSchema& programSchema) {
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        throw basic::Error(err::CannotOpenFile, "Could not find file '" + path.string() + "'");
    RepairFiles files(path.parent_path());
    Room room(path.parent_path(), files);
    try {
        // Until the pages are read, the most a repair of the file's size
        // takes; the working copy is the least.
        const std::uintmax_t size = fs::file_size(path);
        room.ensure(path, 3 * size, size);
        try {
            return repairOnCopies(path, scope, programSchema, files, room);
        } catch (const basic::Error& failure) {
            if (failure.number() != err::DatabaseDamaged || scope != RepairScope::SalvageRows ||
                !programSchema || anyRowReadable(path))
                throw;
            return replaceWithNewFile(path, programSchema, files);
        }
    } catch (const basic::Error& failure) {
        if (failure.number() == err::NotEnoughSpace)
            raiseNoSpace(path, room.needed());
        std::string text = files.naming(failure.description(), path);
        if (text.find(path.string()) == std::string::npos)
            text += " in '" + path.string() + "'";
        throw basic::Error(failure.number(), text);
    } catch (const fs::filesystem_error& failure) {
        if (failure.code() == std::errc::no_space_on_device)
            raiseNoSpace(path, room.needed());
        throw basic::Error(err::CannotWrite,
                           "Could not repair '" + path.string() + "': " + failure.code().message());
    }
}

bool schemaVersionGainsaid(const fs::path& path, const ProgramSchema& programSchema) {
    if (!programSchema)
        return false;
    const int header = Database::open(path, {.readOnly = true}).userVersion();
    if (header < 0 || header > programSchema.version)
        return true;
    return !programEntriesFit(path, programSchema, header);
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
