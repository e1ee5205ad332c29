#include "platform/db/repair/rows_written.h"

#include <set>
#include <vector>

#include "platform/db/repair/counters_kept.h"
#include "platform/db/repair/key_witness.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/repair/stored_fields.h"

namespace tavora::db {

using file_format::PageRow;

namespace {

// Writes the rows `placed` of the tree `i` into its table as made, and
// tells in `report` how many went in and how many were set aside from it.
void writeTable(const SalvageStages& stages, const TablesMade& tables, const SalvageTarget& target,
                std::size_t i, SalvageReport& report) {
    const auto& trees = stages.claims.trees;
    const auto& placed = stages.verdicts.placed[i];
    const std::uint32_t encoding = stages.read.pageFile.textEncoding();
    const SalvageTree table = tables.asMade(trees[i]);
    // The rows of a key they repeat, found before any is written.
    const auto repeated =
        rowsOfRepeatedKeysRead(target.db, stages.claims, stages.evidence.placement, i, table,
                               placed, sqliteEncoding(encoding));
    std::vector<PageRow> notWritten;
    std::set<const file_format::Cell*> apart;
    for (const AsideRow& row : repeated) {
        apart.insert(row.row.cell);
        notWritten.push_back(row.row);
        target.unplaced.add(row.row, row.reason);
    }
    RowInserter inserter(target.db, target.file, table, encoding, placed.size());
    for (const PageRow& row : placed)
        if (!apart.contains(row.cell))
            inserter.add(row);
    inserter.finish();
    report.rowsAfter[trees[i].name] =
        static_cast<std::int64_t>(placed.size() - inserter.refused().size() - repeated.size());
    for (const PageRow& row : inserter.refused())
        target.unplaced.add(row, why::kRefused);
    if (!inserter.refused().empty() || !repeated.empty())
        report.setAsideFrom[trees[i].name] +=
            static_cast<std::int64_t>(inserter.refused().size() + repeated.size());
    notWritten.insert(notWritten.end(), inserter.refused().begin(), inserter.refused().end());
    // A row whose stored generated field is not what the table computes is
    // taken out again: kept, it would read otherwise than the file held it.
    const auto differing =
        StoredFields(target.db, target.file, table, encoding).takeDiffering(placed, notWritten);
    for (const PageRow& row : differing)
        target.unplaced.add(row, why::kStoredFieldDiffers);
    if (!differing.empty()) {
        const auto count = static_cast<std::int64_t>(differing.size());
        report.rowsAfter[trees[i].name] -= count;
        report.setAsideFrom[trees[i].name] += count;
    }
    // A table that refuses a row may have a page of another table among
    // its own: how many rows it held is not known, unless its indexes tell.
    if (!inserter.refused().empty() && !stages.verdicts.witnessed[i])
        report.rowsBefore[trees[i].name] = -1;
}

}  // namespace

SalvageReport writePlacedRows(const SalvageStages& stages, const TablesMade& tables,
                              const SalvageTarget& target) {
    const auto& trees = stages.claims.trees;
    const auto& verdicts = stages.verdicts;
    const auto& census = stages.census;
    SalvageReport report;
    report.rowsBefore = verdicts.rowsBefore;
    report.setAsideFrom = census.setAsideFrom;
    report.ownedByNoTable = census.ownedByNoTable;
    report.unaccounted = census.unaccounted;
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const auto& placed = verdicts.placed[i];
        if (placed.empty())
            continue;
        // A table not made, or that no row can go in, takes none: its rows
        // are set aside, told as its own.
        if (!tables.takesRows(trees[i].name)) {
            for (const PageRow& row : placed)
                target.unplaced.add(row, why::kTableNotMade);
            report.setAsideFrom[trees[i].name] += static_cast<std::int64_t>(placed.size());
            continue;
        }
        writeTable(stages, tables, target, i, report);
    }
    for (const AsideRow& aside : verdicts.aside)
        target.unplaced.add(aside.row, aside.reason);
    for (std::size_t i = 0; i < trees.size(); ++i)
        if (trees[i].name == "sqlite_sequence")
            keepCounters(target.db, target.file, stages.evidence.placement.trees[i].rows,
                         sqliteEncoding(stages.read.pageFile.textEncoding()));
    // A page of the list not read may have named a person's tables, whether
    // or not the program's schema tells its own.
    report.tablesMissing = !stages.evidence.listWhole;
    return report;
}

}  // namespace tavora::db
