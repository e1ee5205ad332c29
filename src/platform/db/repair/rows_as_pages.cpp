#include "platform/db/repair/rows_as_pages.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/db/repair/table_tree_writer.h"

namespace tavora::db {

namespace {

using file_format::PageRow;
using file_format::PageRows;

// The rows of one tree that are to be laid out, in rowid order: of the rows
// at one rowid, only the first in the table's order may be (SQLite's INSERT
// keeps the first and refuses the others), and only if SQLite would store
// it as it is, whole on one page.
void choose(RowsAsPages::Table& table, const PageRows& rows, std::uint64_t largestRecord) {
    std::vector<std::uint32_t> candidates(rows.size());
    for (std::uint32_t i = 0; i < candidates.size(); ++i)
        candidates[i] = i;
    const auto rowidOf = [&](std::uint32_t i) { return rows[i].cell->rowid; };
    const bool ascending = std::adjacent_find(candidates.begin(), candidates.end(),
                                              [&](std::uint32_t a, std::uint32_t b) {
                                                  return rowidOf(a) >= rowidOf(b);
                                              }) == candidates.end();
    if (!ascending) {
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return rowidOf(a) < rowidOf(b); });
        candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                     [&](std::uint32_t a, std::uint32_t b) {
                                         return rowidOf(a) == rowidOf(b);
                                     }),
                         candidates.end());
    }
    table.laidOut.assign(rows.size(), false);
    for (const std::uint32_t i : candidates) {
        const auto& payload = rows[i].cell->payload;
        // SQLite's counter of an AUTOINCREMENT table counts up from 1.
        if (table.stored.autoincrement && rowidOf(i) <= 0)
            continue;
        if (!payload.overflowPages().empty() || payload.size() != payload.local().size() ||
            payload.size() > largestRecord || !storedAsIs(table.stored, payload.local()))
            continue;
        table.order.push_back(i);
        table.laidOut[i] = true;
        table.highestRowid = std::max(table.highestRowid, rowidOf(i));
    }
}

bool utf8(sqlite3* db) {
    bool utf8 = false;
    forEachRowOn(db, "PRAGMA main.encoding", [&](sqlite3_stmt* row) {
        const auto* text = sqlite3_column_text(row, 0);
        utf8 = text && std::string(reinterpret_cast<const char*>(text)) == "UTF-8";
    });
    return utf8;
}

}  // namespace

RowsAsPages layOutRows(sqlite3* db, const std::filesystem::path& target,
                       const std::vector<SalvageTree>& trees, const std::vector<PageRows>& placed,
                       std::uint32_t textEncoding, const std::function<void()>& closeDb) {
    RowsAsPages laid;
    laid.tables.resize(trees.size());
    // Text is stored as the damaged file holds it: in the encoding of both.
    if (textEncoding != 1 || !utf8(db))
        return laid;
    auto writer = file_format::TableTreeWriter::open(target);
    if (!writer)
        return laid;
    bool any = false;
    for (std::size_t i = 0; i < trees.size(); ++i) {
        if (placed[i].empty() || !trees[i].copied)
            continue;
        if (auto stored = tableAsStored(db, trees[i])) {
            auto& table = laid.tables[i].emplace();
            table.stored = std::move(*stored);
            choose(table, placed[i], writer->largestRecord());
            any = any || !table.order.empty();
        }
    }
    if (!any)
        return laid;
    closeDb();
    for (std::size_t i = 0; i < trees.size(); ++i) {
        if (!laid.tables[i] || laid.tables[i]->order.empty())
            continue;
        const auto& table = *laid.tables[i];
        writer->startTable(table.stored.root);
        for (const std::uint32_t row : table.order) {
            const auto* cell = placed[i][row].cell;
            writer->add(cell->rowid, cell->payload.local());
        }
        writer->finishTable();
    }
    writer->finish();
    return laid;
}

}  // namespace tavora::db
