#include "repair_sweep_check.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>

#include "db_test_support.h"
#include "platform/basic/text.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/repair.h"
#include "platform/db/repair/schema_claims.h"
#include "platform/db/repair/start_up_check.h"
#include "platform/db/result_codes.h"
#include "repair_sweep_objects_check.h"
#include "shell/schema/data_folder.h"

namespace tavora::db::sweep {

namespace ff = file_format;

namespace {

std::string errorText(const std::exception& error) {
    if (const auto* numbered = dynamic_cast<const basic::Error*>(&error))
        return std::to_string(numbered->number()) + " " + numbered->description();
    return error.what();
}

// The schema the program gives a file of `kind`, as it gives it the repair.
ProgramSchema programSchema(schema::DatabaseKind kind) {
    return {schema::currentVersion(kind),
            [kind](Database& db, int version) { schema::createAtVersion(db, kind, version); },
            [kind](std::int64_t version) { schema::refuseNewerRelease(kind, version); },
            [kind](const std::filesystem::path& file) {
                schema::createDataFolderFile(file, kind, file.parent_path()).close();
            }};
}

// What a start of the program does with one of the person's files: a file
// start-up's check finds damaged (checkAtStart) is repaired; the file is
// then opened and brought to the program's schema, and the next start's
// check must find nothing to repair.
struct StartUp {
    bool repaired = false;
    RepairResult result;
    unsigned mostReads = 0;         // of any one page, by the repair
    std::uint64_t peakPayload = 0;  // payload bytes the repair held at once
    std::uint64_t fileSize = 0;     // of the damaged file
    std::string error;              // what ends the start; empty when it opens
    std::string stillDamaged;
};

StartUp startOn(const std::filesystem::path& path, const SweepFile& file) {
    StartUp start;
    const ProgramSchema program = file.programSchema ? programSchema(file.kind) : ProgramSchema{};
    try {
        start.repaired = checkAtStart(path, program, true).damage.has_value();
    } catch (const basic::Error& error) {
        start.error = "opening: " + errorText(error);
        return start;
    }
    if (start.repaired) {
        start.fileSize = std::filesystem::file_size(path);
        const ff::ScopedPageReadTally tally;
        try {
            start.result = repairAndCompact(path, RepairScope::SalvageRows, program);
        } catch (const std::exception& error) {
            start.error = "repair: " + errorText(error);
            return start;
        }
        start.mostReads = tally.most();
        start.peakPayload = tally.peakPayloadBytes();
    }
    try {
        if (const auto damage = checkAtStart(path, program, true).damage)
            start.stillDamaged = *damage;
        auto db = Database::open(path);
        if (program)
            schema::createOrUpgrade(db, file.kind);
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

// The pages the damaged file's list of free pages names: a witness against
// the rows of a tree's page it names, which may then be set aside, and which
// leaves the tree's loss unknown (the tree may lead to a page freed since).
std::set<std::uint32_t> freeListOf(const std::string& bytes, std::uint32_t pageSize) {
    std::set<std::uint32_t> named;
    const auto pages = static_cast<std::uint32_t>(bytes.size() / pageSize);
    const auto valid = [&](std::uint64_t page) { return page >= 2 && page <= pages; };
    std::set<std::uint32_t> trunks;
    for (auto trunk = bigEndianAt(bytes, 32, 4); valid(trunk);) {
        if (!trunks.insert(static_cast<std::uint32_t>(trunk)).second)
            break;
        named.insert(static_cast<std::uint32_t>(trunk));
        const std::size_t at = std::size_t{trunk - 1} * pageSize;
        const auto count = std::min<std::uint64_t>(bigEndianAt(bytes, at + 4, 4), pageSize / 4 - 2);
        for (std::size_t i = 0; i < count; ++i)
            if (const auto leaf = bigEndianAt(bytes, at + 8 + 4 * i, 4); valid(leaf))
                named.insert(static_cast<std::uint32_t>(leaf));
        trunk = bigEndianAt(bytes, at, 4);
    }
    return named;
}

bool anyDamaged(const std::vector<std::uint32_t>& pages, const std::set<std::uint32_t>& damaged) {
    return std::any_of(pages.begin(), pages.end(),
                       [&](std::uint32_t page) { return damaged.contains(page); });
}

// Of the rowids an older copy's indexes of `table` name that it no longer
// holds, those in the key ranges its damaged leaves lose: between the rows
// of the nearest whole leaves on either side.  The indexes name them there
// as they name the rows lost, and the file cannot tell them apart.
std::int64_t deletedInLostRanges(const Layout& layout, const SweepCase& fault,
                                 const std::string& table) {
    const auto& older = *fault.olderIndexes;
    const auto& leaves = layout.leaves.at(table);
    std::map<std::uint32_t, std::pair<std::int64_t, std::int64_t>> held;  // lowest, highest
    for (const auto& [rowid, place] : layout.places.at(table)) {
        const auto [span, first] = held.try_emplace(place.leaf, rowid, rowid);
        span->second = {std::min(span->second.first, rowid), std::max(span->second.second, rowid)};
    }
    const auto whole = [&](std::size_t j) {
        return !fault.damaged.contains(leaves[j]) && held.contains(leaves[j]);
    };
    std::set<std::int64_t> counted;
    for (std::size_t j = 0; j < leaves.size(); ++j) {
        if (!fault.damaged.contains(leaves[j]))
            continue;
        std::int64_t low = std::numeric_limits<std::int64_t>::min();
        std::int64_t high = std::numeric_limits<std::int64_t>::max();
        for (std::size_t k = j; k-- > 0;)
            if (whole(k)) {
                low = held.at(leaves[k]).second;
                break;
            }
        for (std::size_t k = j + 1; k < leaves.size(); ++k)
            if (whole(k)) {
                high = held.at(leaves[k]).first;
                break;
            }
        for (auto rowid = older.deletedSince.upper_bound(low);
             rowid != older.deletedSince.end() && *rowid < high; ++rowid)
            counted.insert(*rowid);
    }
    return static_cast<std::int64_t>(counted.size());
}

// One case's damaged file, its repair and what the repaired file holds.
struct Judged {
    const SweepFile& file;
    const SweepCase& fault;
    const StartUp& start;
    const Rows& now;
    const std::set<std::string>& aside;
    const std::map<std::string, std::string>& tableOfRow;
    const std::set<std::uint32_t>& freeNamed;
};

// `copy` holds the cells of `page`, a b-tree page of a file's own: it is
// those bytes, but for the gap between the cell pointers and the cells.
bool sameCells(const std::string& page, const std::string& copy) {
    if (page.size() != copy.size())
        return false;
    const bool leaf = page[0] == 10 || page[0] == 13;
    const std::size_t gapStart = (leaf ? 8 : 12) + 2 * bigEndianAt(page, 3, 2);
    const std::size_t contentStart = bigEndianAt(page, 5, 2);
    const std::size_t gapEnd = contentStart == 0 ? std::size_t{65536} : contentStart;
    for (std::size_t at = 0; at < page.size(); ++at)
        if (page[at] != copy[at] && (at < gapStart || at >= gapEnd))
            return false;
    return true;
}

// In a file of no program's schema, entries of the list of tables lost:
// nothing tells what they were, and the repair says a table may be missing,
// its rows among those set aside (and, for all it knows, those of a table
// without rowids among the index entries).
bool entriesLostUnknown(const Judged& judged) {
    return !judged.file.programSchema && judged.start.result.tablesMissing;
}

// The table's rows against the original's, and the loss told of it.
void checkTable(const Judged& judged, const std::string& table, CaseOutcome& outcome) {
    const auto& [file, fault, start, now, aside, tableOfRow, freeNamed] = judged;
    const auto& layout = file.layout;
    const auto& damaged = fault.damaged;
    // A table whose entry names an earlier entry's table: no table is made
    // for it, and every row of its tree is set aside.
    if (fault.renamedAs && fault.renamedAs->first == table) {
        const auto& rows = file.rows.at(table);
        const auto asideRows = std::count_if(rows.begin(), rows.end(),
                                             [&](const auto& row) { return aside.contains(row); });
        if (asideRows != static_cast<std::int64_t>(rows.size()))
            outcome.fail("rows of a later entry of a table's name not set aside",
                         table + ": " + std::to_string(rows.size() - asideRows));
        return;
    }
    // Divider keys changed leave every page reached as before.
    const bool reachCut = !fault.routingOnly;
    const bool entryHit = (reachCut && layout.entryPages.count(table) &&
                           anyDamaged(layout.entryPages.at(table), damaged)) ||
                          fault.statementOf == table;
    // A row of a table without rowids is set aside with no rowid: its
    // values tell it.
    const bool withoutRowid = layout.keyColumns.contains(table);
    const auto setAside = [&](const std::string& row) {
        return aside.contains(row) || (withoutRowid && aside.contains(setAsideForm(row)));
    };
    if (!now.contains(table)) {
        // A table its changed statement text no longer makes: every row of
        // it is read whole, and set aside.
        if (fault.statementOf == table && !start.result.madeAfresh) {
            const auto& rows = file.rows.at(table);
            const auto setAsideRows = std::count_if(rows.begin(), rows.end(), setAside);
            if (setAsideRows != static_cast<std::int64_t>(rows.size()))
                outcome.fail("rows of a table its text no longer makes not set aside",
                             table + ": " + std::to_string(rows.size() - setAsideRows));
        }
        // Only its entry names a person's own table: with the entry lost,
        // or the file made afresh as the program makes it, no table is made
        // for it, and its rows are set aside (see checkNames).  A file of no
        // program's schema whose list lost entries cannot name its tables.
        const bool personsEntryGone = file.personsTables.contains(table) &&
                                      (entryHit || start.result.madeAfresh);
        if (!personsEntryGone && !entriesLostUnknown(judged))
            outcome.fail("a table is gone", table);
        return;
    }
    const auto& has = now.at(table);
    // A person's table made from its changed statement text, which SQLite
    // takes as the file's: its rows read through that text may show other
    // values (a column no longer the rowid's, another affinity), and
    // nothing in the file tells the text was otherwise.  Each row is kept
    // or set aside and told.
    if (fault.statementOf == table && file.personsTables.contains(table)) {
        const auto told = start.result.setAsideFrom.count(table)
                              ? start.result.setAsideFrom.at(table)
                              : std::int64_t{0};
        if (static_cast<std::int64_t>(has.size()) + told <
            static_cast<std::int64_t>(file.rows.at(table).size()))
            outcome.fail("rows of a table made from its changed text lost",
                         table + ": " + std::to_string(has.size()) + " kept, " +
                             std::to_string(told) + " set aside of " +
                             std::to_string(file.rows.at(table).size()));
        return;
    }
    static const std::map<std::int64_t, RowPlace> none;
    const auto& places = layout.places.count(table) ? layout.places.at(table) : none;
    // Rows of the table nothing in the file can deny, nor tell lost.
    const bool unwitnessed = fault.unwitnessed.contains(table) ||
                             (!start.repaired && fault.freeTwins.contains(table));
    std::set<std::int64_t> touched;  // rowids of rows whose own bytes the fault hit
    if (fault.cellOf) {
        if (fault.cellOf->first == table)
            touched.insert(fault.cellOf->second);
    } else {
        for (const auto& [rowid, place] : places)
            if (damaged.contains(place.leaf) || anyDamaged(place.overflow, damaged))
                touched.insert(rowid);
    }
    std::set<std::int64_t> rowids;
    for (const auto& row : has)
        rowids.insert(rowidOf(row));
    // A row whose chain names a copy of a page of another role is damaged:
    // a repair keeps it with no bytes of the copy's.
    if (start.repaired && fault.chainCopied && fault.chainCopied->first == table &&
        rowids.contains(fault.chainCopied->second))
        for (const auto& row : file.rows.at(table))
            if (rowidOf(row) == fault.chainCopied->second && !has.contains(row))
                outcome.fail("a row kept with a copy of another page as its overflow page",
                             table + ": rowid " + std::to_string(fault.chainCopied->second));
    // The row whose rowid a fault changed, held under another rowid in a
    // table with no index: nothing in the file tells its rowid.  Other rows
    // of the table may hold the same values under their own rowids: only a
    // row the table never had is the one moved.
    const auto valuesOf = [](const std::string& row) { return row.substr(row.find('|') + 1); };
    std::optional<std::string> moved;
    if (fault.cellOf && fault.cellOf->first == table && !layout.indexesOf.contains(table))
        for (const auto& row : file.rows.at(table))
            if (rowidOf(row) == fault.cellOf->second &&
                std::any_of(has.begin(), has.end(), [&](const std::string& kept) {
                    return valuesOf(kept) == valuesOf(row) && !file.rows.at(table).contains(kept);
                }))
                moved = valuesOf(row);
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
                   return layout.kinds[page] != PageKind::Overflow;
               }) == 1;
    };
    const bool evenWitnesses = indexes.size() == 1 && onePage(table) && onePage(indexes.front()) &&
                               anyDamaged(layout.treePages.at(indexes.front()), damaged);
    const auto* older =
        fault.olderIndexes && fault.olderIndexes->table == table ? &*fault.olderIndexes : nullptr;
    std::int64_t missing = 0;
    std::int64_t missingElsewhere = 0;  // of them, rows of pages the fault did not write
    std::int64_t reachedNotKept = 0;
    std::int64_t intactLost = 0;
    for (const auto& row : file.rows.at(table)) {
        const std::int64_t rowid = rowidOf(row);
        const bool kept = has.contains(row);
        if (!kept && !(touched.contains(rowid) && (rowids.contains(rowid) || moved))) {
            ++missing;
            missingElsewhere += touched.contains(rowid) ? 0 : 1;
        }
        if (touched.contains(rowid) || !places.contains(rowid))
            continue;
        const auto& place = places.at(rowid);
        ++outcome.rowsIntact;
        if (kept) {
            ++outcome.keptOfIntact;
            continue;
        }
        if (setAside(row)) {
            ++outcome.asideOfIntact;
            if (evenWitnesses) {
                ++outcome.asideOfEven;
                continue;
            }
            // Added since an older copy's indexes were written, which deny it.
            if (older && older->addedSince.contains(rowid))
                continue;
        } else {
            ++intactLost;
        }
        const bool namedFree = freeNamed.contains(place.leaf) || anyDamaged(place.above, freeNamed);
        // A fault on one cell leaves its leaf's other cells whole, though
        // maybe out of order: set aside, they are still told.
        const bool ownLeafHit = fault.cellOf && damaged.contains(place.leaf);
        if (!entryHit && !(reachCut && anyDamaged(place.above, damaged)) && !ownLeafHit &&
            !(namedFree && setAside(row)))
            ++reachedNotKept;
    }
    if (reachedNotKept > 0)
        outcome.fail("rows its whole tree reaches not in their table",
                     table + ": " + std::to_string(reachedNotKept));
    if (intactLost > 0)
        outcome.fail("rows on intact pages neither kept nor set aside",
                     table + ": " + std::to_string(intactLost));
    // A file of which no row could be read is made afresh with the rows the
    // program ships: none of them comes from the damaged file.
    for (const auto& row : start.result.madeAfresh ? std::set<std::string>{} : has) {
        if (file.rows.at(table).contains(row) || valuesOf(row) == moved)
            continue;
        const std::int64_t rowid = rowidOf(row);
        const auto denied = file.denied.find(row);
        std::string why;
        if (tableOfRow.contains(row)) {
            why = "a row of " +
                  (tableOfRow.at(row).empty() ? "more than one table" : tableOfRow.at(row));
        } else if (denied != file.denied.end()) {
            const auto& [of, what] = denied->second;
            // An older version of a row the table holds differs in no value
            // an index holds; a page of an older copy or another file in a
            // table with no index has nothing to deny its rows, nor has a
            // free leaf's twin in a file found sound.
            if (of != table)
                why = of + "'s " + what + " row";
            else if (what != "an older version" && !unwitnessed)
                why = what + " row";
        }
        if (!why.empty()) {
            ++outcome.againstWitness;
            outcome.fail("a row placed that a witness denies", table + " holds " + why);
        } else if (!touched.contains(rowid) &&
                   !(denied != file.denied.end() && unwitnessed)) {
            outcome.fail("a row placed that its table never had", table + ": " + row.substr(0, 60));
        } else if (denied != file.denied.end()) {
            ++outcome.unwitnessed;
        }
    }
    // The loss told of the table.
    const auto lost = std::find_if(start.result.lost.begin(), start.result.lost.end(),
                                   [&](const LostRows& rows) { return rows.table == table; });
    // In a file of no program's schema, a row of values no table's columns
    // take as the program writes them (a text in an INTEGER column, say),
    // on a page no tree reaches, is told among those no table owns.
    const auto asideFrom =
        (start.result.setAsideFrom.count(table) ? start.result.setAsideFrom.at(table)
                                                : std::int64_t{0}) +
        (file.programSchema ? 0 : start.result.ownedByNoTable);
    const std::string figures = table + ": " + std::to_string(missing) + " lost";
    // An older copy's or another person's page, or a free leaf's twin,
    // written over a page of a table no index witnesses, whose rows keep the
    // tree's key order: the file cannot tell the rows it held there
    // (SQLite's check and every witness of the repair agree with the page),
    // nor that any are lost.
    const bool lossUnwitnessed = unwitnessed && missingElsewhere == 0;
    if (lost == start.result.lost.end()) {
        if (missing > asideFrom && !lossUnwitnessed)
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
        if (told > missing + (older ? deletedInLostRanges(layout, fault, table) : 0))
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
        outcome.fail("an unknown number told",
                     table + (wholeTree ? ": its tree is whole" : ": an index of it is whole"));
}

// Every row set aside is counted under its own table, or as owned by none;
// no table is named or made that the file did not hold; the census
// accounted for every cell.
void checkNames(const Judged& judged, CaseOutcome& outcome) {
    const auto& [file, fault, start, now, aside, tableOfRow, freeNamed] = judged;
    const auto& result = start.result;
    std::map<std::string, std::int64_t> known;  // rows set aside whose table the original tells
    for (const auto& row : aside) {
        if (tableOfRow.contains(row)) {
            if (!tableOfRow.at(row).empty())
                ++known[tableOfRow.at(row)];
        } else if (const auto denied = file.denied.find(row); denied != file.denied.end())
            ++known[denied->second.first];
    }
    if (fault.indistinct) {
        const auto& [a, b] = *fault.indistinct;
        known[a] += std::exchange(known[b], 0);
    }
    // The rows of a table whose entry was renamed as another's are told as
    // that table's, under the name the earlier entry gives it.
    std::string renamedTo;
    if (fault.renamedAs) {
        const auto& [from, to] = *fault.renamedAs;
        for (const auto& [table, rows] : file.rows)
            if (basic::equalsNoCase(table, to))
                renamedTo = table;
        known[renamedTo] += std::exchange(known[from], 0);
    }
    std::int64_t unnamed = 0;
    std::string which;
    for (const auto& [table, count] : known) {
        std::int64_t named = result.setAsideFrom.count(table) ? result.setAsideFrom.at(table) : 0;
        if (fault.indistinct && fault.indistinct->first == table)
            named += result.setAsideFrom.count(fault.indistinct->second)
                         ? result.setAsideFrom.at(fault.indistinct->second)
                         : 0;
        if (count > named) {
            unnamed += count - named;
            which += (which.empty() ? "" : ", ") + table + " " + std::to_string(count) +
                     " set aside, " + std::to_string(named) + " told";
        }
    }
    if (unnamed > result.ownedByNoTable)
        outcome.fail("rows set aside with their table not named", which);
    // A table the fault added whose root the list of free pages names wrongly
    // is kept, and named.
    const auto held = [&](const std::string& table) {
        return file.rows.contains(table) || fault.keptFromFreeList == table;
    };
    for (const auto& [table, rows] : result.setAsideFrom)
        if (!held(table))
            outcome.fail("a table named that the file did not hold", table + " (set aside)");
    for (const auto& rows : result.lost)
        if (!held(rows.table))
            outcome.fail("a table named that the file did not hold", rows.table + " (lost)");
    for (const auto& [table, rows] : now)
        if (!held(table))
            outcome.fail("a table made that the file did not hold", table);
    if (fault.keptFromFreeList &&
        (!now.contains(*fault.keptFromFreeList) ||
         std::none_of(result.notMade.begin(), result.notMade.end(), [&](const ObjectNotMade& named) {
             return named.name == *fault.keptFromFreeList && named.what == kPagesOnFreeList;
         })))
        outcome.fail("a table whose pages the free list names not kept and named",
                     *fault.keptFromFreeList);
    if (fault.renamedAs && now.contains(fault.renamedAs->first))
        outcome.fail("a table made for a later entry of a table's name", fault.renamedAs->first);
    if (result.unaccounted != 0)
        outcome.fail("cells no rule accounted for", std::to_string(result.unaccounted));
}

}  // namespace

CaseOutcome runCase(const SweepFile& file, const SweepCase& fault,
                    const std::filesystem::path& folder,
                    const std::map<std::string, std::string>& tableOfRow) {
    CaseOutcome outcome;
    std::filesystem::create_directories(folder);
    const auto path = folder / file.intact.filename();
    const std::string bytes = damagedBytes(file, fault);
    std::ofstream(path, std::ios::binary) << bytes;
    const char* keep = std::getenv("TAVORA_REPAIR_SWEEP_KEEP");
    if (keep)
        std::ofstream(std::filesystem::path(keep) / (folder.filename().string() + ".db"),
                      std::ios::binary)
            << bytes;
    const StartUp start = startOn(path, file);
    if (keep)
        for (const auto& after : std::filesystem::directory_iterator(folder))
            std::filesystem::copy_file(
                after.path(),
                std::filesystem::path(keep) /
                    (folder.filename().string() + "-after-" + after.path().filename().string()),
                std::filesystem::copy_options::overwrite_existing);
    outcome.unseen = !start.repaired;
    // A file of no program's schema whose list of tables cannot be read, or
    // of which no row can be read, cannot be repaired: nothing tells what
    // its tables were.  The repair says so, and leaves it as it was.
    if (!file.programSchema && start.error.starts_with("repair: 3049")) {
        outcome.startFails = true;
        if (testing::fileBytes(path) != bytes)
            outcome.fail("a file that cannot be repaired changed");
        return outcome;
    }
    if (!start.error.empty()) {
        outcome.startFails = true;
        // A list holding a person's own table under a header 1 to 1,000
        // versions above the program's is a newer release's, as far as the
        // file tells: the start refuses it and leaves it as it is.
        const auto version = static_cast<std::int32_t>(bigEndianAt(bytes, 60, 4));
        const int current = schema::currentVersion(file.kind);
        const bool newerRelease = !file.personsTables.empty() && version > current &&
                                  version - current <= 1000 && testing::fileBytes(path) == bytes;
        if (!newerRelease)
            outcome.fail("start ends in an error", start.error);
        return outcome;
    }
    if (!start.stillDamaged.empty())
        outcome.fail("the repaired file fails the check at the next start", start.stillDamaged);
    if (const auto broken = boundsBroken(start))
        outcome.fail("a bound broken", *broken);
    outcome.setAside = start.result.unplacedRows;
    auto db = Database::open(path, {.readOnly = true});
    Rows now = rowsOf(db);
    // Two tables nothing tells apart whose roots the list swapped: each may
    // hold the other's rows.
    if (fault.indistinct) {
        const auto& [a, b] = *fault.indistinct;
        if (now.contains(a) && now.contains(b) &&
            std::any_of(now.at(a).begin(), now.at(a).end(),
                        [&](const std::string& row) { return file.rows.at(b).contains(row); }))
            std::swap(now.at(a), now.at(b));
    }
    // Each table holds the rows the repair wrote into it, read from its own
    // tree and through any index.
    for (const auto& [table, rows] : start.repaired ? now : Rows{}) {
        if (file.textIndexTables.contains(table))
            continue;
        const auto written = start.result.kept.find(table);
        const std::int64_t expected = written == start.result.kept.end() ? 0 : written->second;
        const std::string from = "SELECT count(*) FROM \"" + table + "\"";
        const std::int64_t read = db.scalar(from + " NOT INDEXED").toInteger();
        if (read != expected || db.scalar(from).toInteger() != expected)
            outcome.fail("a table does not read back as written",
                         table + ": " + std::to_string(read) + " read, " +
                             std::to_string(expected) + " written");
    }
    const std::set<std::string> aside = rowsSetAsideIn(start.result.unplacedFile);
    const std::set<std::uint32_t> freeNamed = freeListOf(bytes, file.layout.pageSize);
    const Judged judged{file, fault, start, now, aside, tableOfRow, freeNamed};
    for (const auto& [table, rows] : file.rows)
        if (!file.textIndexTables.contains(table))
            checkTable(judged, table, outcome);
    checkNames(judged, outcome);
    std::set<std::string> indexes;
    db.forEachRow("SELECT name FROM sqlite_master WHERE type = 'index'", {},
                  [&](const RowView& row) { indexes.insert(row.text(0)); });
    if (start.result.unplacedRows > 0 && !entriesLostUnknown(judged)) {
        // A row set aside from a page that reads as an index's is an index
        // entry, never a row: but for a page of a table without rowids, or
        // a copy of one, whose rows its index-kind cells are.
        const auto withoutRowidPage = [&](std::uint32_t page) {
            const std::string content = pageOf(bytes, file.layout, page);
            for (const auto& [table, keys] : file.layout.keyColumns)
                for (const std::uint32_t tree : file.layout.treePages.at(table))
                    if (tree == page ||
                        sameCells(pageOf(file.intactBytes, file.layout, tree), content))
                        return true;
            return false;
        };
        // A person's index lost with the list beside its table: nothing in
        // the file names either tree, and an index's tree reads as a table
        // without rowids of those columns would, so its entries are set
        // aside with the rows no table can be shown to own.
        const auto lostBesideItsTable = [&](std::uint32_t page) {
            const auto tree = file.layout.treeOf.find(page);
            if (tree == file.layout.treeOf.end())
                return false;
            const auto lost = [&](const std::string& name) {
                return entryLostWithTheList(file, fault, start.result, name);
            };
            for (const auto& [table, names] : file.layout.indexesOf)
                if (std::find(names.begin(), names.end(), tree->second) != names.end())
                    return file.personsTables.contains(table) && lost(table) &&
                           lost(tree->second);
            return false;
        };
        auto unplaced = Database::open(start.result.unplacedFile, {.readOnly = true});
        unplaced.forEachRow("SELECT DISTINCT Page FROM UnplacedRows", {}, [&](const RowView& row) {
            const auto page = static_cast<std::size_t>(row.integer(0));
            const std::size_t type = (page - 1) * file.layout.pageSize + (page == 1 ? 100 : 0);
            if (page >= 1 && type < bytes.size() && (bytes[type] == 2 || bytes[type] == 10) &&
                !withoutRowidPage(static_cast<std::uint32_t>(page)) &&
                !lostBesideItsTable(static_cast<std::uint32_t>(page)))
                outcome.fail("index entries set aside as rows", "page " + std::to_string(page));
        });
    }
    for (const auto& [table, names] : file.layout.indexesOf)
        for (const auto& index : names) {
            // A person's index may be left out and named (checkPersonsObjects);
            // one of a person's table not made goes with it (checkTable).
            // One whose statement text, or its table's, was changed may be
            // left out and named; a table made from its changed text has
            // the UNIQUE and PRIMARY KEY indexes that text gives it.
            const bool textChanged = fault.statementOf == index || fault.statementOf == table;
            const bool ownKey = fault.statementOf == table && file.personsTables.contains(table) &&
                                index.starts_with("sqlite_autoindex_");
            const bool named =
                std::any_of(start.result.notMade.begin(), start.result.notMade.end(),
                            [&](const ObjectNotMade& object) { return object.name == index; });
            if (!indexes.contains(index) && !entriesLostUnknown(judged) &&
                !file.personsOthers.contains(index) &&
                !(file.personsTables.contains(table) && !now.contains(table)) &&
                !(textChanged && named) && !ownKey)
                outcome.fail("an index is missing", index);
            if (start.result.setAsideFrom.contains(index) ||
                std::any_of(start.result.lost.begin(), start.result.lost.end(),
                            [&](const LostRows& rows) { return rows.table == index; }))
                outcome.fail("index entries counted as rows", index);
        }
    if (file.personsObjects)
        checkPersonsObjects(file, fault, start.result, start.repaired, db, outcome);
    return outcome;
}

}  // namespace tavora::db::sweep
