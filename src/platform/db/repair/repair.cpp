#include "platform/db/repair/repair.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/compaction.h"
#include "platform/db/repair/counter_rows.h"
#include "platform/db/repair/header_claims.h"
#include "platform/db/repair/left_out.h"
#include "platform/db/repair/module_denied_rows.h"
#include "platform/db/repair/module_witnessed_roots.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/payloads_kept.h"
#include "platform/db/repair/repair_files.h"
#include "platform/db/repair/result_check.h"
#include "platform/db/repair/root_swaps.h"
#include "platform/db/repair/salvage.h"
#include "platform/db/repair/schema_evidence.h"
#include "platform/db/repair/schema_pages.h"
#include "platform/db/repair/table_witnesses.h"
#include "platform/db/repair/virtual_entries.h"
#include "platform/db/repair/virtual_reads.h"
#include "platform/db/repair/working_copy.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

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

// Whether a page of the file at `path`, read as its pages show its header,
// holds a row that reads as a record.
bool anyRowReadable(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto claims = file_format::headerPagesShow(bytes);
    if (!claims)
        return false;
    std::copy(std::begin(file_format::kMagic), std::end(file_format::kMagic), bytes.begin());
    const file_format::PageFile file(bytes, claims->reserved, claims->pageSize);
    for (std::uint32_t number = 1; number <= file.pageCount(); ++number) {
        const auto page = file_format::readBtreePage(file, number);
        if (!page || page->type != file_format::PageType::TableLeaf)
            continue;
        for (std::size_t i = 0; i < page->cellOffsets.size(); ++i)
            if (const auto cell = file_format::readCell(file, *page, i)) {
                // The list's own records, wherever they lie, are no rows.
                const auto record = file_format::decodeRecord(cell->payload);
                if (record && !ofTheListsShape(*record))
                    return true;
            }
    }
    return false;
}

// What the modules of the virtual tables of the working copy read of them,
// as start-up reads them, once for each judgement (each reads every term of
// a full-text index).
struct VirtualReads {
    bool readable = true;             // SQLite reads the copy as a database
    std::vector<std::string> unread;  // the lines of virtualTablesUnread
    std::vector<std::string> pastTheirSizes;  // the lines of contentsPastTheirSizes
    bool everyTableRead() const { return readable && unread.empty() && pastTheirSizes.empty(); }
};

VirtualReads virtualReadsOf(const fs::path& work) {
    try {
        return {true, virtualTablesUnread(work), contentsPastTheirSizes(work)};
    } catch (const basic::Error& error) {
        if (error.number() != err::DatabaseDamaged)
            throw;
        return {false, {}, {}};
    }
}

// A salvage whose result the next start's check refuses where it names
// only the person's objects: made once more with them left out.
struct LeaveOut {
    std::vector<ObjectNotMade> objects;
};

[[noreturn]] void raiseNothingReadable(const fs::path& path) {
    throw basic::Error(err::DatabaseDamaged, "No row of '" + path.string() + "' can be read");
}

// The AUTOINCREMENT counters of the file at `path`, by table.
using Counters = std::vector<std::pair<std::string, std::int64_t>>;

Counters countersOf(const fs::path& path) {
    Counters counters;
    auto db = Database::open(path, {.readOnly = true});
    if (db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")
            .toInteger() > 0)
        db.forEachRow("SELECT name, seq FROM sqlite_sequence WHERE typeof(name) = 'text' AND "
                      "typeof(seq) = 'integer'",
                      {}, [&](const RowView& row) {
                          counters.emplace_back(row.text(0), row.integer(1));
                      });
    return counters;
}

// What the damaged file's pages tell of the file it held, though no row of
// it reads: the rows each table held where they tell (-1 where not), and
// its AUTOINCREMENT counters.
struct NoneRead {
    std::map<std::string, std::int64_t> rowsBefore;
    Counters counters;
};

// No row of the file can be read: a new file made as the program makes
// one takes its place, the damaged original kept beside it.  The counters
// the pages hold are kept in it, never below what the new file holds, so
// that no number is given again; each table's loss is told as the pages
// tell it.
RepairResult replaceWithNewFile(const fs::path& path, const ProgramSchema& programSchema,
                                const RepairFiles& files, const NoneRead& pagesTell = {}) {
    const Counters& counters = pagesTell.counters;
    files.removeAll();
    detail::noteWrite("new file");
    if (programSchema.makeNew) {
        programSchema.makeNew(files.compact);
    } else {
        auto db = Database::create(files.compact);
        programSchema.make(db, programSchema.version);
    }
    if (!counters.empty()) {
        auto db = Database::open(files.compact);
        auto kept = db.transaction();
        const auto tables = autoincrementTables(db.connection()->handle());
        for (const auto& [table, seq] : counters) {
            if (!tables.contains(table))
                continue;  // no counter SQLite keeps in the new file
            db.execute("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1",
                       {table, seq});
            db.execute("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                       "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)",
                       {table, seq});
        }
        kept.commit();
    }
    if (const auto check = resultCheck(files.compact, programSchema, true); check.damage)
        throw basic::Error(err::DatabaseDamaged, "The new file made for '" + path.string() +
                                                     "' failed its check: " + *check.damage);
    RepairResult result;
    result.madeAfresh = true;
    const auto rows = rowCounts(files.compact);
    std::map<std::string, std::int64_t> before;
    for (const auto& [table, held] : rows) {
        const auto told = pagesTell.rowsBefore.find(table);
        before[table] = told == pagesTell.rowsBefore.end() ? -1 : told->second;
    }
    result.lost = lostRows(before, rows);
    result.kept = rows;
    result.keptOriginal = replaceKeepingOriginal(path, files.compact);
    return result;
}

// What the repair reads and decides of the working copy, stage by stage,
// up to the writing.
struct Judged {
    std::unique_ptr<PagesRead> read;
    ListClaims claims;
    TreeEvidence evidence;
    RowVerdicts verdicts;
    CellCensus census;
    VirtualReads virtualReads;
};

// `listRead`: the list of tables the program's entries were read with is
// read from the pages no more.  `kept`: the payloads put together from
// overflow pages, for each stage and for a judgement of the same pages.
std::unique_ptr<Judged> judge(const fs::path& work, std::unique_ptr<FileInMemory> bytes,
                              const ProgramEntries& program, bool listRead,
                              file_format::PayloadsKept& kept) {
    auto judged = std::make_unique<Judged>();
    judged->read = std::make_unique<PagesRead>(work, std::move(bytes),
                                               listRead ? program.pagesRead : std::nullopt, &kept);
    judged->claims = claimsOf(*judged->read, program.entries);
    judged->evidence = evidenceOf(*judged->read, judged->claims);
    // Each table's witnesses, for the verdicts and the census alone.
    TableWitnesses witnesses =
        judging::witnessesOf(judged->claims.trees, judged->evidence.placement);
    swapRoots(*judged->read, judged->claims, judged->evidence, witnesses);
    judged->virtualReads = virtualReadsOf(work);
    const auto untold = swapRootsTheModulesWitness(*judged->read, judged->claims, judged->evidence,
                                                   witnesses, judged->virtualReads.unread);
    markRowsTheModulesDeny(work, judged->claims, judged->evidence, witnesses,
                           judged->virtualReads.unread,
                           judged->read->pageFile.textEncoding() == 1);
    judged->verdicts = verdictsOf(*judged->read, judged->claims, judged->evidence, witnesses,
                                  program.entries);
    // Every cell accounted for before anything is written.
    judged->census =
        takeCensus(judged->read->pages, judged->claims.trees, judged->evidence.placement, witnesses,
                   judged->verdicts, judged->evidence.listWhole);
    setAsideEveryRowOf(untold.ofEither, judged->claims, judged->verdicts, judged->census,
                       why::kTreeOfEither);
    setAsideEveryRowOf(untold.ofAnother, judged->claims, judged->verdicts, judged->census,
                       why::kIndexTreeOfAnother);
    return judged;
}

// `leftOut`: the person's objects an earlier salvage's result failed its
// check on, left out of this one.
RepairResult repairOnCopies(const fs::path& path, RepairScope scope,
                            const ProgramSchema& programSchema,
                            const std::vector<std::string>& emptied,
                            const std::vector<ObjectNotMade>& leftOut, const RepairFiles& files,
                            Room& room) {
    const std::uintmax_t size = fs::file_size(path);
    // The pages read: the working copy, its header mended, read into memory
    // once (nothing writes it before its pages are read).
    WorkingCopy copy = makeWorkingCopy(path, files.work);
    const bool headerGainsaid = copy.gainsaid;
    room.fill(path);
    // A damaged file is repaired, never refused: only a file whose header
    // its pages bear out and that SQLite reads whole may be a newer
    // release's.
    ProgramSchema mayRefuse = programSchema;
    if (programSchema.refuseNewer)
        mayRefuse.refuseNewer = [&](std::int64_t headerVersion) {
            if (!headerGainsaid && readsWhole(files.work, programSchema))
                programSchema.refuseNewer(headerVersion);
        };
    const auto program = programEntries(files.work, copy.bytes->bytes(), mayRefuse);
    const std::optional<int> version =
        programSchema ? std::optional<int>(program.version) : std::nullopt;
    const bool personsFile = scope != RepairScope::KeepEveryRow;
    RepairResult result;
    std::map<std::string, std::int64_t> before;
    std::optional<std::map<std::string, std::int64_t>> after;  // the rows the salvage wrote
    bool compacted = false;
    {
        // The claims, the evidence, the verdicts and the census.  The pages
        // are read again from the same bytes when they are judged again.
        file_format::PayloadsKept kept;
        auto judged = judge(files.work, std::move(copy.bytes), program, true, kept);
        // The writing.
        // A compaction keeps each virtual table as the file holds it: one
        // its module cannot read there is made again only by a salvage.
        if (emptied.empty() && leftOut.empty() && agrees(judged->claims, judged->verdicts) &&
            judged->virtualReads.everyTableRead()) {
            // The trees hold every row: the copy's tables are compacted and
            // their indexes made again from the rows (the copies take the
            // file's size and the new indexes').
            const auto rows = treeRows(judged->claims, judged->evidence);
            judged.reset();
            room.ensure(path, 3 * size);
            const auto indexes = takeOutIndexes(files.work);
            room.fill(path);
            // The compacted copy is synced once, with its indexes, before it
            // takes the original's place.
            if (indexes &&
                compactInto(files.work, files.compact,
                            {.checkIndexes = false,
                             .synced = false,
                             .programSchema = programSchema}) &&
                makeIndexes(files.compact, *indexes, version, result.notMade) &&
                tablesNotReadBack(files.compact, rows).empty() &&
                !resultCheck(files.compact, programSchema, personsFile).damage) {
                before = rows;
                compacted = true;
            } else {
                // The copy's pages fooled the witnesses, or stopped a write
                // of it: read them afresh.
                removeWithJournals(files.compact);
                removeWithJournals(files.work);
                judged = judge(files.work, makeWorkingCopy(path, files.work).bytes, program, false,
                               kept);
            }
        }
        if (!compacted) {
            setAsideEveryRowOf(emptied, judged->claims, judged->verdicts, judged->census);
            result.notMade =
                leaveOut(leftOut, judged->claims, judged->verdicts, judged->census);
            // The salvage and its rows set aside beside the working copy.
            const std::uintmax_t salvage =
                salvageBytes(*judged->read, judged->claims, judged->evidence, judged->verdicts);
            room.ensure(path, size + salvage);
            detail::noteWrite("salvaged copy");
            const SalvageReport salvaged = writeSalvage(
                {*judged->read, judged->claims, judged->evidence, judged->verdicts,
                 judged->census, !program.entries.empty(), &judged->virtualReads.unread},
                files.salvage, files.unplaced, version);
            room.fill(path);
            judged.reset();
            removeWithJournals(files.work);
            before = salvaged.rowsBefore;
            after = salvaged.rowsAfter;
            result.unplacedRows = salvaged.unplacedRows;
            result.setAsideFrom = salvaged.setAsideFrom;
            result.ownedByNoTable = salvaged.ownedByNoTable;
            result.unaccounted = salvaged.unaccounted;
            result.tablesMissing = salvaged.tablesMissing;
            result.notMade.insert(result.notMade.end(), salvaged.notMade.begin(),
                                  salvaged.notMade.end());
            result.emptied = emptied;
        }
    }
    room.fill(path);
    if (!compacted) {
        settleSalvage(path, files, room, *after, programSchema);
        // Read back: a full-text index may now be made again from its content.
        rebuildTextIndexes(files.compact, result.notMade);
        // The result replaces the person's file only when the next start
        // finds it sound; where only the person's objects fail, it is made
        // once more without them.
        if (const auto check = resultCheck(files.compact, programSchema, personsFile);
            check.damage) {
            if (leftOut.empty() && !check.beyondLeavingOut)
                throw LeaveOut{check.personsObjects};
            throw basic::Error(err::DatabaseDamaged, "The rows salvaged from '" + path.string() +
                                                         "' failed their check: " +
                                                         *check.damage);
        }
    }
    room.fill(path);
    removeWithJournals(files.salvage);
    // The tables were read back: each holds the rows written into it.
    result.kept = after ? *after : before;
    result.lost = lostRows(before, result.kept);
    const bool noRowRead = after && result.unplacedRows == 0 &&
                           std::all_of(after->begin(), after->end(),
                                       [](const auto& rows) { return rows.second == 0; });
    if (noRowRead && (!result.lost.empty() || result.tablesMissing)) {
        // The census accounted for every cell: what it read beside the
        // list is deleted rows, copies, or SQLite's own counters.
        if (scope != RepairScope::SalvageRows || !programSchema)
            raiseNothingReadable(path);
        return replaceWithNewFile(path, programSchema, files, {before, countersOf(files.compact)});
    }
    if (scope == RepairScope::KeepEveryRow &&
        (!result.lost.empty() || result.unplacedRows > 0 || result.tablesMissing ||
         !result.notMade.empty()))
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
                              const ProgramSchema& programSchema,
                              const std::vector<std::string>& emptied) {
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
            try {
                return repairOnCopies(path, scope, programSchema, emptied, {}, files, room);
            } catch (const LeaveOut& failing) {
                files.removeAll();
                return repairOnCopies(path, scope, programSchema, emptied, failing.objects, files,
                                      room);
            }
        } catch (const TablesNotReadBack&) {
            throw;
        } catch (const basic::Error& failure) {
            if (failure.number() != err::DatabaseDamaged || scope != RepairScope::SalvageRows ||
                !programSchema || anyRowReadable(path))
                throw;
            return replaceWithNewFile(path, programSchema, files);
        }
    } catch (const TablesNotReadBack&) {
        throw;  // it names the original and its tables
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

}  // namespace tavora::db
