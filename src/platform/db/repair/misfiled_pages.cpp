#include "platform/db/repair/misfiled_pages.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/db/repair/file_in_memory.h"
#include "platform/db/repair/page_reader.h"

namespace tavora::db {

namespace {

namespace ff = file_format;

// The columns of the list of tables' own records: type, name, table, root
// page and statement.
constexpr std::size_t kListColumns = 5;

// The fewest fields a row of each of the program's tables holds: the
// columns the table had when the program's first step made it, by name in
// lower case.
std::map<std::string, std::size_t> firstColumns(const ProgramSchema& programSchema) {
    std::map<std::string, std::size_t> columns;
    if (!programSchema)
        return columns;
    auto model = Database::openInMemory();
    programSchema.make(model, 1);
    model.forEachRow(
        "SELECT lower(m.name), (SELECT count(*) FROM pragma_table_xinfo(m.name)) FROM "
        "sqlite_master AS m WHERE m.type = 'table'",
        {}, [&](const RowView& row) {
            columns.emplace(row.text(0), static_cast<std::size_t>(row.integer(1)));
        });
    return columns;
}

// Each table with rowids as the list of tables gives it: its root page, the
// fewest fields a row of it holds, and the columns it has; the list's own
// first.
struct TreeOfTable {
    std::uint32_t root = 0;
    std::size_t fewest = 0;
    std::size_t columns = 0;
};

std::vector<TreeOfTable> tablesOf(const std::filesystem::path& path,
                                  const ProgramSchema& programSchema) {
    const auto first = firstColumns(programSchema);
    std::vector<TreeOfTable> tables{{1, kListColumns, kListColumns}};
    auto db = Database::open(path, {.readOnly = true});
    db.forEachRow(
        "SELECT m.rootpage, (SELECT count(*) FROM pragma_table_xinfo(m.name)), lower(m.name) "
        "FROM sqlite_master AS m WHERE m.type = 'table' AND m.rootpage > 0",
        {}, [&](const RowView& row) {
            const auto columns = static_cast<std::size_t>(row.integer(1));
            const auto made = first.find(row.text(2));
            tables.push_back({static_cast<std::uint32_t>(row.integer(0)),
                              made == first.end() ? 0 : std::min(made->second, columns), columns});
        });
    return tables;
}

// The fields of a leaf's cell, read from its record's header.
std::optional<std::size_t> fieldsOf(const ff::PageFile& file, const ff::BtreePage& page,
                                    std::size_t index) {
    const auto cell = ff::readCell(file, page, index);
    if (!cell)
        return std::nullopt;
    if (const auto fields = ff::recordFieldCount(cell->payload.local()))
        return fields;
    // A header longer than the cell's part on its page.
    if (const auto record = ff::decodeRecord(cell->payload))
        return record->size();
    return std::nullopt;
}

}  // namespace

bool misfiledTablePage(const std::filesystem::path& path, const ProgramSchema& programSchema) {
    const auto tables = tablesOf(path, programSchema);
    const FileInMemory bytes(path);
    std::optional<ff::PageFile> read;
    try {
        read.emplace(bytes.bytes());
    } catch (const basic::Error&) {
        return false;
    }
    const ff::PageFile& file = *read;
    // By page, the tree (counted from 1) that last reached it: a tree that
    // comes round to a page again goes no further there.
    std::vector<std::uint32_t> reachedBy(file.pageCount() + 1, 0);
    std::vector<std::uint32_t> pending;
    for (std::uint32_t tree = 1; tree <= tables.size(); ++tree) {
        const auto [root, fewest, columns] = tables[tree - 1];
        pending.assign(1, root);
        while (!pending.empty()) {
            const std::uint32_t number = pending.back();
            pending.pop_back();
            if (number == 0 || number > file.pageCount() || reachedBy[number] == tree)
                continue;
            reachedBy[number] = tree;
            const auto page = ff::readBtreePage(file, number);
            if (!page || !ff::isTablePage(page->type))
                continue;  // a table without rowids keeps its rows in an index tree
            for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
                if (!ff::isLeaf(page->type)) {
                    if (const auto cell = ff::readCell(file, *page, i))
                        pending.push_back(cell->child);
                } else if (const auto fields = fieldsOf(file, *page, i);
                           fields && (*fields > columns || *fields < fewest)) {
                    return true;
                }
            }
            if (!ff::isLeaf(page->type))
                pending.push_back(page->rightChild);
        }
    }
    return false;
}

}  // namespace tavora::db
