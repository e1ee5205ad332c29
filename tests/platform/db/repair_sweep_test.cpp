#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "db_test_support.h"
#include "profiles_schema.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/misfiled_pages.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/repair.h"
#include "platform/db/result_codes.h"
#include "repair_sweep_cases.h"
#include "repair_sweep_files.h"
#include "shell/schema/schema.h"

// Every single fault of a small user database, each page overwritten in
// each way, each header field changed, each page number aimed elsewhere,
// through what start-up does with the file: the program starts on a file
// it opens, keeps every row its tree still reaches, sets aside or keeps
// every other readable row, places none a witness denies, and tells its
// loss, reading each page a bounded number of times.
namespace tavora::db {
namespace {

namespace ff = file_format;
using sweep::Rows;
using sweep::SweepCase;
using sweep::SweepFiles;

constexpr auto kProfiles = schema::DatabaseKind::Profiles;

// The suite runs every `kSuiteStride`th case, spread evenly over the
// classes; TAVORA_REPAIR_SWEEP=all runs every case, a number every so
// many-th, and TAVORA_REPAIR_SWEEP_PART=i/n only the cases of number i
// modulo n of those (for runs side by side); TAVORA_REPAIR_SWEEP_CASE=n
// runs case n alone.
constexpr std::size_t kSuiteStride = 7;

std::vector<std::size_t> casesToRun(std::size_t cases) {
    std::size_t stride = kSuiteStride;
    if (const char* asked = std::getenv("TAVORA_REPAIR_SWEEP"))
        stride = std::string(asked) == "all" ? 1 : std::max(1, std::atoi(asked));
    std::size_t part = 0;
    std::size_t parts = 1;
    if (const char* asked = std::getenv("TAVORA_REPAIR_SWEEP_PART")) {
        const std::string text = asked;
        part = std::stoul(text.substr(0, text.find('/')));
        parts = std::max<std::size_t>(1, std::stoul(text.substr(text.find('/') + 1)));
    }
    std::vector<std::size_t> run;
    if (const char* one = std::getenv("TAVORA_REPAIR_SWEEP_CASE")) {
        run.push_back(std::stoul(one));
        return run;
    }
    for (std::size_t n = 0, i = 0; n < cases; n += stride, ++i)
        if (i % parts == part)
            run.push_back(n);
    return run;
}

std::string errorText(const std::exception& error) {
    if (const auto* numbered = dynamic_cast<const basic::Error*>(&error))
        return std::to_string(numbered->number()) + " " + numbered->description();
    return error.what();
}

// What a start of the program does with the user file: a file that does
// not open as a database, whose pages fail the check, whose schema version
// its list of tables gainsays, or where a freed page was written over a
// page in use, is repaired; the file is then opened
// and brought to the program's schema.
struct StartUp {
    bool repaired = false;
    RepairResult result;
    unsigned mostReads = 0;  // of any one page, by the repair
    std::uint64_t peakPayload = 0;  // payload bytes the repair held at once
    std::uint64_t fileSize = 0;     // of the damaged file
    std::string error;       // what ends the start; empty when it opens
    std::string stillDamaged;
};

StartUp startOn(const std::filesystem::path& path) {
    StartUp start;
    try {
        auto db = Database::open(path);
        start.repaired = !integrityProblems(db).empty();
        db.close();
        start.repaired = start.repaired || schemaVersionGainsaid(path, profilesSchema()) ||
                         misfiledTablePage(path);
    } catch (const basic::Error& error) {
        if (error.number() != err::DatabaseDamaged) {
            start.error = "opening: " + errorText(error);
            return start;
        }
        start.repaired = true;
    }
    if (start.repaired) {
        start.fileSize = std::filesystem::file_size(path);
        const ff::ScopedPageReadTally tally;
        try {
            start.result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        } catch (const std::exception& error) {
            start.error = "repair: " + errorText(error);
            return start;
        }
        start.mostReads = tally.most();
        start.peakPayload = tally.peakPayloadBytes();
    }
    try {
        auto db = Database::open(path);
        if (const auto problems = integrityProblems(db); !problems.empty())
            start.stillDamaged = problems.front();
        schema::createOrUpgrade(db, kProfiles);
    } catch (const std::exception& error) {
        start.error = "opening the repaired file: " + errorText(error);
    }
    return start;
}

// The bounds on what the repair reads and holds: each page at most 4
// times, and payload bytes held at once at most 2 x the file's size + 64 MB.
std::optional<std::string> boundsBroken(const StartUp& start) {
    if (start.repaired && start.mostReads > 4)
        return "a page read " + std::to_string(start.mostReads) + " times";
    if (start.repaired && start.peakPayload > 2 * start.fileSize + (std::uint64_t{64} << 20))
        return "payload held " + std::to_string(start.peakPayload) + " bytes";
    return std::nullopt;
}

// What one case came to.
struct CaseOutcome {
    std::int64_t rowsIntact = 0;  // rows of the original on pages the fault left intact
    std::int64_t keptOfIntact = 0;
    std::int64_t asideOfIntact = 0;
    std::int64_t asideOfEven = 0;  // of those, where the witnesses are even
    std::int64_t setAside = 0;
    std::int64_t againstWitness = 0;
    // Rows placed that the file's own pages give nothing to deny: an older
    // version of a row in values no index holds, another person's row in a
    // table no index witnesses.
    std::int64_t unwitnessed = 0;
    bool startFails = false;
    bool unseen = false;  // the start found nothing to repair
    // Each failure: what failed (the same words for every case), and its
    // particulars.
    std::vector<std::pair<std::string, std::string>> failures;

    void fail(const std::string& what, const std::string& detail = {}) {
        failures.emplace_back(what, detail);
    }
};

// The pages the damaged file's list of free pages names: a witness against
// the rows of a tree's page it names, which may then be set aside, and which
// leaves the tree's loss unknown (the tree may lead to a page freed since).
std::set<std::uint32_t> freeListOf(const std::string& bytes, std::uint32_t pageSize) {
    std::set<std::uint32_t> named;
    const auto pages = static_cast<std::uint32_t>(bytes.size() / pageSize);
    const auto valid = [&](std::uint64_t page) { return page >= 2 && page <= pages; };
    std::set<std::uint32_t> trunks;
    for (auto trunk = sweep::bigEndianAt(bytes, 32, 4); valid(trunk);) {
        if (!trunks.insert(static_cast<std::uint32_t>(trunk)).second)
            break;
        named.insert(static_cast<std::uint32_t>(trunk));
        const std::size_t at = std::size_t{trunk - 1} * pageSize;
        const auto count =
            std::min<std::uint64_t>(sweep::bigEndianAt(bytes, at + 4, 4), pageSize / 4 - 2);
        for (std::size_t i = 0; i < count; ++i)
            if (const auto leaf = sweep::bigEndianAt(bytes, at + 8 + 4 * i, 4); valid(leaf))
                named.insert(static_cast<std::uint32_t>(leaf));
        trunk = sweep::bigEndianAt(bytes, at, 4);
    }
    return named;
}

bool anyDamaged(const std::vector<std::uint32_t>& pages, const std::set<std::uint32_t>& damaged) {
    return std::any_of(pages.begin(), pages.end(),
                       [&](std::uint32_t page) { return damaged.contains(page); });
}

// The table's rows against the original's, and the loss told of it.
void checkTable(const SweepFiles& files, const SweepCase& fault, const StartUp& start,
                const std::string& table, const Rows& now, const std::set<std::string>& aside,
                const std::map<std::string, std::string>& tableOfRow,
                const std::set<std::uint32_t>& freeNamed, CaseOutcome& outcome) {
    const auto& layout = files.layout;
    const auto& damaged = fault.damaged;
    if (!now.contains(table)) {
        outcome.fail("a table is gone", table);
        return;
    }
    const auto& has = now.at(table);
    static const std::map<std::int64_t, sweep::RowPlace> none;
    const auto& places = layout.places.count(table) ? layout.places.at(table) : none;
    const bool entryHit = layout.entryPages.count(table) &&
                          anyDamaged(layout.entryPages.at(table), damaged);
    std::set<std::int64_t> touched;  // rowids of rows whose own bytes the fault hit
    for (const auto& [rowid, place] : places)
        if (damaged.contains(place.leaf) || anyDamaged(place.overflow, damaged))
            touched.insert(rowid);
    std::set<std::int64_t> rowids;
    for (const auto& row : has)
        rowids.insert(sweep::rowidOf(row));
    // A table of one page with one index of one page, that index's page
    // written over: the file holds two pages that deny each other and
    // nothing to tell which was written (the same fault on the table's page
    // gives the same file, but for whose rows they are), so the rows the
    // index denies are set aside, never placed against it.
    const auto& indexes =
        layout.indexesOf.count(table) ? layout.indexesOf.at(table) : std::vector<std::string>{};
    const auto onePage = [&](const std::string& tree) {
        const auto& pages = layout.treePages.at(tree);
        return std::count_if(pages.begin(), pages.end(), [&](std::uint32_t page) {
                   return layout.kinds[page] != sweep::PageKind::Overflow;
               }) == 1;
    };
    const bool evenWitnesses = indexes.size() == 1 && onePage(table) &&
                               onePage(indexes.front()) &&
                               anyDamaged(layout.treePages.at(indexes.front()), damaged);
    std::int64_t missing = 0;
    std::int64_t reachedNotKept = 0;
    std::int64_t intactLost = 0;
    for (const auto& row : files.rows.at(table)) {
        const std::int64_t rowid = sweep::rowidOf(row);
        const bool kept = has.contains(row);
        if (!kept && !(touched.contains(rowid) && rowids.contains(rowid)))
            ++missing;
        if (touched.contains(rowid) || !places.contains(rowid))
            continue;
        const auto& place = places.at(rowid);
        ++outcome.rowsIntact;
        if (kept) {
            ++outcome.keptOfIntact;
            continue;
        }
        if (aside.contains(row)) {
            ++outcome.asideOfIntact;
            if (evenWitnesses) {
                ++outcome.asideOfEven;
                continue;
            }
        } else {
            ++intactLost;
        }
        const bool namedFree = freeNamed.contains(place.leaf) || anyDamaged(place.above, freeNamed);
        if (!entryHit && !anyDamaged(place.above, damaged) && !(namedFree && aside.contains(row)))
            ++reachedNotKept;
    }
    if (reachedNotKept > 0)
        outcome.fail("rows its whole tree reaches not in their table",
                     table + ": " + std::to_string(reachedNotKept));
    if (intactLost > 0)
        outcome.fail("rows on intact pages neither kept nor set aside",
                     table + ": " + std::to_string(intactLost));
    for (const auto& row : has) {
        if (files.rows.at(table).contains(row))
            continue;
        const std::int64_t rowid = sweep::rowidOf(row);
        const auto denied = files.denied.find(row);
        std::string why;
        if (tableOfRow.contains(row)) {
            why = "a row of " + tableOfRow.at(row);
        } else if (denied != files.denied.end()) {
            const auto& [of, what] = denied->second;
            // An older version of a row the table holds differs in no value
            // an index holds; a page of an older copy or another file in a
            // table with no index has nothing to deny its rows.
            if (of != table)
                why = of + "'s " + what + " row";
            else if (what != "an older version" && !fault.unwitnessed.contains(table))
                why = what + " row";
        }
        if (!why.empty()) {
            ++outcome.againstWitness;
            outcome.fail("a row placed that a witness denies", table + " holds " + why);
        } else if (!touched.contains(rowid) &&
                   !(denied != files.denied.end() && fault.unwitnessed.contains(table))) {
            outcome.fail("a row placed that its table never had", table + ": " + row.substr(0, 60));
        } else if (denied != files.denied.end()) {
            ++outcome.unwitnessed;
        }
    }
    // The loss told of the table.
    const auto lost = std::find_if(start.result.lost.begin(), start.result.lost.end(),
                                   [&](const LostRows& rows) { return rows.table == table; });
    const auto asideFrom = start.result.setAsideFrom.count(table)
                               ? start.result.setAsideFrom.at(table)
                               : std::int64_t{0};
    const std::string figures = table + ": " + std::to_string(missing) + " lost";
    if (lost == start.result.lost.end()) {
        if (missing > asideFrom)
            outcome.fail(start.repaired ? "rows lost untold" : "rows lost, the start saw no damage",
                         figures + ", told " + std::to_string(asideFrom));
        return;
    }
    if (lost->after != static_cast<std::int64_t>(has.size()))
        outcome.fail("the rows told kept are not those kept",
                     table + ": told " + std::to_string(lost->after) + ", kept " +
                         std::to_string(has.size()));
    if (lost->before >= 0) {
        const std::int64_t told = lost->before - lost->after;
        if (told + asideFrom < missing)
            outcome.fail("a told loss smaller than the real one",
                         figures + ", told " + std::to_string(told) + " and " +
                             std::to_string(asideFrom) + " set aside");
        if (told > missing)
            outcome.fail("an exact told loss larger than the real one",
                         figures + ", told " + std::to_string(told));
        return;
    }
    bool wholeIndex = false;
    if (layout.indexesOf.count(table))
        for (const auto& index : layout.indexesOf.at(table))
            wholeIndex = wholeIndex || (!anyDamaged(layout.treePages.at(index), damaged) &&
                                        !(layout.entryPages.count(index) &&
                                          anyDamaged(layout.entryPages.at(index), damaged)));
    const bool wholeTree = !entryHit && !anyDamaged(layout.treePages.at(table), damaged) &&
                           !anyDamaged(layout.treePages.at(table), freeNamed);
    if (wholeTree || wholeIndex)
        outcome.fail("an unknown number told", table + (wholeTree ? ": its tree is whole"
                                                                  : ": an index of it is whole"));
}

CaseOutcome runCase(const SweepFiles& files, const SweepCase& fault,
                    const std::filesystem::path& folder,
                    const std::map<std::string, std::string>& tableOfRow) {
    CaseOutcome outcome;
    std::filesystem::create_directories(folder);
    const auto path = folder / "Profiles.db";
    std::string bytes = files.intactBytes;
    bytes.replace(fault.at, fault.bytes.size(), fault.bytes);
    std::ofstream(path, std::ios::binary) << bytes;
    const StartUp start = startOn(path);
    outcome.unseen = !start.repaired;
    if (!start.error.empty()) {
        outcome.startFails = true;
        outcome.fail("start ends in an error", start.error);
        return outcome;
    }
    if (!start.stillDamaged.empty())
        outcome.fail("the repaired file fails the check at the next start", start.stillDamaged);
    if (const auto broken = boundsBroken(start))
        outcome.fail("a bound broken", *broken);
    outcome.setAside = start.result.unplacedRows;
    auto db = Database::open(path, {.readOnly = true});
    const Rows now = sweep::rowsOf(db);
    const std::set<std::string> aside = sweep::rowsSetAsideIn(start.result.unplacedFile);
    const std::set<std::uint32_t> freeNamed = freeListOf(bytes, files.layout.pageSize);
    for (const auto& [table, rows] : files.rows)
        checkTable(files, fault, start, table, now, aside, tableOfRow, freeNamed, outcome);
    std::set<std::string> indexes;
    db.forEachRow("SELECT name FROM sqlite_master WHERE type = 'index'", {},
                  [&](const RowView& row) { indexes.insert(row.text(0)); });
    if (start.result.unplacedRows > 0) {
        // A row set aside from a page that reads as an index's is an index
        // entry, never a row.
        auto unplaced = Database::open(start.result.unplacedFile, {.readOnly = true});
        unplaced.forEachRow("SELECT DISTINCT Page FROM UnplacedRows", {}, [&](const RowView& row) {
            const auto page = static_cast<std::size_t>(row.integer(0));
            const std::size_t type = (page - 1) * files.layout.pageSize + (page == 1 ? 100 : 0);
            if (page >= 1 && type < bytes.size() && (bytes[type] == 2 || bytes[type] == 10))
                outcome.fail("index entries set aside as rows", "page " + std::to_string(page));
        });
    }
    for (const auto& [table, names] : files.layout.indexesOf)
        for (const auto& index : names) {
            if (!indexes.contains(index))
                outcome.fail("an index is missing", index);
            if (start.result.setAsideFrom.contains(index) ||
                std::any_of(start.result.lost.begin(), start.result.lost.end(),
                            [&](const LostRows& rows) { return rows.table == index; }))
                outcome.fail("index entries counted as rows", index);
        }
    return outcome;
}

TEST(RepairSweep, EverySingleFaultEndsInAFileTheProgramOpensWithEveryReadableRow) {
    const testing::TempFolder folder;
    const SweepFiles& files = sweep::sweepFiles();
    const std::vector<SweepCase> cases = sweep::sweepCases(files);
    std::map<std::string, std::string> tableOfRow;  // each row of the original: its table
    for (const auto& [table, rows] : files.rows)
        for (const auto& row : rows)
            tableOfRow[row] = table;
    struct ClassFigures {
        int cases = 0;
        int failed = 0;
        std::map<std::string, int> what;
    };
    std::map<std::string, ClassFigures> byClass;
    CaseOutcome total;
    int failed = 0;
    int unseen = 0;
    const auto run = casesToRun(cases.size());
    for (const std::size_t n : run) {
        const SweepCase& fault = cases[n];
        const CaseOutcome outcome =
            runCase(files, fault, folder / ("case" + std::to_string(n)), tableOfRow);
        std::filesystem::remove_all(folder / ("case" + std::to_string(n)));
        auto& figures = byClass[fault.kind];
        ++figures.cases;
        total.rowsIntact += outcome.rowsIntact;
        total.keptOfIntact += outcome.keptOfIntact;
        total.asideOfIntact += outcome.asideOfIntact;
        total.asideOfEven += outcome.asideOfEven;
        total.setAside += outcome.setAside;
        total.againstWitness += outcome.againstWitness;
        total.unwitnessed += outcome.unwitnessed;
        unseen += outcome.unseen ? 1 : 0;
        if (outcome.failures.empty())
            continue;
        ++failed;
        ++figures.failed;
        std::set<std::string> whats;
        std::ostringstream line;
        line << "FAIL case " << n << " | " << fault.kind << " | page " << fault.page << " ("
             << sweep::kindName(files.layout.kinds[fault.page]) << ")"
             << (fault.detail.empty() ? "" : " | " + fault.detail);
        for (const auto& [what, detail] : outcome.failures) {
            whats.insert(what);
            line << "\n    " << what << (detail.empty() ? "" : ": " + detail);
        }
        for (const auto& what : whats)
            ++figures.what[what];
        std::cout << line.str() << "\n";
    }
    int startErrors = 0;
    std::ostringstream summary;
    summary << "sweep: " << run.size() << " of " << cases.size() << " cases, " << failed
            << " failing; rows kept " << total.keptOfIntact << " / rows on intact pages "
            << total.rowsIntact << ", of those set aside " << total.asideOfIntact
            << " (where the witnesses are even " << total.asideOfEven << ")"
            << "; set aside in all " << total.setAside << "; placed against a witness "
            << total.againstWitness << "; placed with no witness to deny it " << total.unwitnessed
            << "; starts ending in an error ";
    for (const auto& [kind, figures] : byClass)
        startErrors += figures.what.count("start ends in an error")
                           ? figures.what.at("start ends in an error")
                           : 0;
    summary << startErrors << "; starts that saw no damage " << unseen << "\n";
    for (const auto& [kind, figures] : byClass) {
        summary << "  " << kind << ": " << figures.failed << " of " << figures.cases << " fail";
        for (const auto& [what, count] : figures.what)
            summary << "; " << what << " " << count;
        summary << "\n";
    }
    std::cout << summary.str();
    EXPECT_EQ(failed, 0) << summary.str();
}

}  // namespace
}  // namespace tavora::db
