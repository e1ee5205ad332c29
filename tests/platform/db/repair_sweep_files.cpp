#include "repair_sweep_files.h"

#include <functional>
#include <utility>

#include "db_test_support.h"
#include "platform/db/repair/page_reader.h"
#include "shell/schema/schema.h"

namespace tavora::db::sweep {

namespace ff = file_format;

const char* kindName(PageKind kind) {
    switch (kind) {
        case PageKind::TableLeaf:
            return "a table leaf";
        case PageKind::TableInterior:
            return "a table interior page";
        case PageKind::IndexLeaf:
            return "an index leaf";
        case PageKind::IndexInterior:
            return "an index interior page";
        case PageKind::FreeListTrunk:
            return "a free-list trunk";
        case PageKind::FreeLeafWithRows:
            return "a free leaf with deleted rows";
        case PageKind::Overflow:
            return "an overflow page";
        case PageKind::Other:
            break;
    }
    return "another page";
}

namespace {

// The column the rowid is, of a table that has one; empty else.
std::string rowidColumnOf(Database& db, const std::string& table) {
    std::string column;
    int keys = 0;
    db.forEachRow("SELECT name, upper(type), pk FROM pragma_table_info(?)", {table},
                  [&](const RowView& row) {
                      if (row.integer(2) == 0)
                          return;
                      ++keys;
                      if (row.text(1) == "INTEGER")
                          column = row.text(0);
                  });
    return keys == 1 ? column : std::string();
}

}  // namespace

Rows rowsOf(Database& db) {
    Rows rows;
    std::vector<std::string> tables;
    db.forEachRow("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'",
                  {}, [&](const RowView& row) { tables.push_back(row.text(0)); });
    for (const auto& table : tables) {
        const std::string rowidColumn = rowidColumnOf(db, table);
        std::string values;
        db.forEachRow("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table},
                      [&](const RowView& row) {
                          if (row.text(0) == rowidColumn)
                              return;
                          const std::string column = "\"" + row.text(0) + "\"";
                          values += "||coalesce('|'||quote(" + column + "), '')";
                      });
        auto& set = rows[table];
        db.forEachRow("SELECT rowid" + values + " FROM \"" + table + "\"", {},
                      [&](const RowView& row) { set.insert(row.text(0)); });
    }
    return rows;
}

std::uint64_t bigEndianAt(const std::string& bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::int64_t rowidOf(const std::string& row) {
    return std::stoll(row.substr(0, row.find('|')));
}

std::set<std::string> rowsSetAsideIn(const std::filesystem::path& file) {
    std::set<std::string> rows;
    if (file.empty())
        return rows;
    auto db = Database::open(file, {.readOnly = true});
    std::int64_t current = -1;
    std::string row;
    db.forEachRow(
        "SELECT r.RowNo, r.RowID, quote(f.Value) FROM UnplacedRows r JOIN UnplacedFields f "
        "USING (RowNo) WHERE f.Value IS NOT NULL ORDER BY r.RowNo, f.FieldNo",
        {}, [&](const RowView& field) {
            if (field.integer(0) != current) {
                if (current >= 0)
                    rows.insert(row);
                current = field.integer(0);
                row = std::to_string(field.integer(1));
            }
            row += "|" + field.text(2);
        });
    if (current >= 0)
        rows.insert(row);
    return rows;
}

namespace {

// Fills every table of the program's schema with rows whose values are the
// table's own, `salt` giving another person's; some journal entries span
// overflow pages.  The rows as they were before any was deleted are added to
// `ever`.
void fillTables(Database& db, int salt, Rows& ever) {
    const std::vector<std::string> tables = testing::tableNames(db);
    auto tx = db.transaction();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::string& table = tables[t];
        const std::string rowidColumn = rowidColumnOf(db, table);
        std::vector<std::pair<std::string, std::string>> columns;  // name, type
        db.forEachRow("SELECT name, upper(type) FROM pragma_table_info(?) ORDER BY cid", {table},
                      [&](const RowView& row) { columns.emplace_back(row.text(0), row.text(1)); });
        const int count = table == "UserRecorder"                              ? 300
                          : table == "WaterCoffee" || table == "MPWaterCoffee" ? 120
                          : table == "Journal"                                 ? 40
                                                                               : 12;
        std::string names;
        std::string marks;
        for (const auto& [name, type] : columns) {
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
            marks += marks.empty() ? "?" : ", ?";
        }
        const std::string insert =
            "INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + marks + ")";
        for (int row = 1; row <= count; ++row) {
            std::vector<basic::Variant> values;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const auto& [name, type] = columns[c];
                const std::int64_t number = static_cast<std::int64_t>(t + 1) * 1000000 +
                                            row * 40 + static_cast<int>(c) + salt * 7;
                if (name == rowidColumn)
                    values.emplace_back(std::int64_t{row});
                else if (type.find("INT") != std::string::npos)
                    values.emplace_back(number);
                else if (type == "REAL" || type == "DOUBLE" || type == "FLOAT")
                    values.emplace_back(static_cast<double>(number) + 0.25);
                else if (table == "Journal" && name == "Journal" && row % 12 == 5)
                    values.emplace_back(std::string(9000 + row, static_cast<char>('a' + row % 26)));
                else
                    values.emplace_back(table + " " + std::to_string(row) + "." +
                                        std::to_string(c) + " of " + std::to_string(salt));
            }
            db.execute(insert, Params(std::move(values)));
        }
    }
    tx.commit();
    for (auto& [table, rows] : rowsOf(db))
        ever[table].merge(rows);
}

// Deletes rows with `secure_delete` off, so that they stay on the pages: a
// ninth of every table's, and a block of intake rows moved first to a table
// then dropped, whose pages go on the list of free pages rows and all.
void deleteSome(Database& db) {
    db.execute("PRAGMA secure_delete = OFF");
    auto tx = db.transaction();
    std::vector<std::string> tables;
    db.forEachRow("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'",
                  {}, [&](const RowView& row) { tables.push_back(row.text(0)); });
    for (const auto& table : tables)
        db.execute("DELETE FROM \"" + table + "\" WHERE rowid % 9 = 4");
    const std::string sql =
        db.scalar("SELECT sql FROM sqlite_master WHERE name = 'UserRecorder'").toText();
    db.execute("CREATE TABLE GoneRecorder" + sql.substr(sql.find('(') - 1));
    db.execute("INSERT INTO GoneRecorder SELECT * FROM UserRecorder WHERE rowid BETWEEN 100 AND 180");
    db.execute("DELETE FROM UserRecorder WHERE rowid BETWEEN 100 AND 180");
    db.execute("DROP TABLE GoneRecorder");
    tx.commit();
}

// The last changes, after the older copy was taken: rows edited in columns
// no index holds, and rows deleted.
void changeSome(Database& db) {
    db.execute("PRAGMA secure_delete = OFF");
    auto tx = db.transaction();
    db.execute("UPDATE UserRecorder SET Calories = Calories + 1 WHERE rowid % 7 = 0");
    db.execute("DELETE FROM UserRecorder WHERE rowid % 11 = 0");
    db.execute("UPDATE MPWaterCoffee SET Cups = Cups + 1 WHERE rowid % 5 = 0");
    db.execute("DELETE FROM MPWaterCoffee WHERE rowid % 13 = 0");
    tx.commit();
}

// The pages of the file: each tree walked from its root, then the list of
// free pages.
Layout layoutOf(const std::filesystem::path& path, const std::string& text) {
    Layout layout;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const ff::PageFile file(bytes);
    layout.pageSize = static_cast<std::uint32_t>(text.size()) / file.pageCount();
    layout.pages = file.pageCount();
    layout.kinds.assign(std::size_t{layout.pages} + 1, PageKind::Other);
    std::map<std::string, std::uint32_t> roots{{"sqlite_master", 1}};
    {
        auto db = Database::open(path, {.readOnly = true});
        db.forEachRow("SELECT name, rootpage, type, tbl_name FROM sqlite_master WHERE rootpage > 0",
                      {}, [&](const RowView& row) {
                          roots[row.text(0)] = static_cast<std::uint32_t>(row.integer(1));
                          if (row.text(2) == "index")
                              layout.indexesOf[row.text(3)].push_back(row.text(0));
                      });
    }
    for (const auto& [name, root] : roots) {
        auto& pages = layout.treePages[name];
        std::vector<std::uint32_t> above;
        std::function<void(std::uint32_t)> walk = [&](std::uint32_t number) {
            const auto page = ff::readBtreePage(file, number);
            pages.push_back(number);
            layout.kinds[number] =
                page->type == ff::PageType::TableLeaf       ? PageKind::TableLeaf
                : page->type == ff::PageType::TableInterior ? PageKind::TableInterior
                : page->type == ff::PageType::IndexLeaf     ? PageKind::IndexLeaf
                                                            : PageKind::IndexInterior;
            for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
                const auto cell = ff::readCell(file, *page, i);
                for (const std::uint32_t overflow : cell->overflowPages()) {
                    layout.kinds[overflow] = PageKind::Overflow;
                    pages.push_back(overflow);
                }
                if (!ff::isLeaf(page->type)) {
                    above.push_back(number);
                    walk(cell->child);
                    above.pop_back();
                }
                const std::vector<std::uint32_t> overflow(cell->overflowPages().begin(),
                                                          cell->overflowPages().end());
                if (page->type == ff::PageType::TableLeaf && name != "sqlite_master")
                    layout.places[name][cell->rowid] = {number, above, overflow};
                if (page->type == ff::PageType::TableLeaf && name == "sqlite_master") {
                    const auto record = ff::decodeRecord(cell->payload);
                    const auto& field = (*record)[1].bytes;
                    auto& entry = layout.entryPages[std::string(field.begin(), field.end())];
                    entry = above;
                    entry.push_back(number);
                    entry.insert(entry.end(), overflow.begin(), overflow.end());
                }
            }
            if (!ff::isLeaf(page->type)) {
                above.push_back(number);
                walk(page->rightChild);
                above.pop_back();
            }
        };
        walk(root);
    }
    for (std::uint32_t trunk = file.firstFreeListTrunk(); trunk != 0;) {
        layout.kinds[trunk] = PageKind::FreeListTrunk;
        const auto at = std::size_t{trunk - 1} * layout.pageSize;
        const auto count = static_cast<std::uint32_t>(bigEndianAt(text, at + 4, 4));
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto leaf = static_cast<std::uint32_t>(bigEndianAt(text, at + 8 + 4 * i, 4));
            const auto page = ff::readBtreePage(file, leaf);
            if (page && page->type == ff::PageType::TableLeaf && !page->cellOffsets.empty())
                layout.kinds[leaf] = PageKind::FreeLeafWithRows;
        }
        trunk = static_cast<std::uint32_t>(bigEndianAt(text, at, 4));
    }
    for (std::uint32_t page = layout.pages; page >= 2; --page)
        if (layout.kinds[page] != PageKind::Other)
            layout.lowest[layout.kinds[page]] = page;
    return layout;
}

SweepFiles makeSweepFiles() {
    SweepFiles files;
    const auto folder = std::filesystem::temp_directory_path() / "sweep";
    std::filesystem::create_directories(folder);
    files.intact = folder / "Profiles.db";
    const auto older = folder / "older.db";
    const auto other = folder / "other.db";
    Rows ever;
    Rows otherRows;
    for (const auto& [path, salt] : {std::pair{files.intact, 0}, std::pair{other, 5}}) {
        auto db = Database::create(path);
        schema::createOrUpgrade(db, schema::DatabaseKind::Profiles);
        fillTables(db, salt, salt == 0 ? ever : otherRows);
        deleteSome(db);
        if (salt != 0)
            continue;
        db.close();
        std::filesystem::copy_file(path, older);
        auto now = Database::open(path);
        changeSome(now);
    }
    Rows olderRows;
    {
        auto db = Database::open(older, {.readOnly = true});
        olderRows = rowsOf(db);
        auto now = Database::open(files.intact, {.readOnly = true});
        files.rows = rowsOf(now);
    }
    files.intactBytes = testing::fileBytes(files.intact);
    files.olderBytes = testing::fileBytes(older);
    files.otherBytes = testing::fileBytes(other);
    files.layout = layoutOf(files.intact, files.intactBytes);
    // A version of a row the table still holds is an older one, else the
    // row is deleted.
    const std::pair<const Rows*, const char*> versions[] = {
        {&otherRows, "another person's"}, {&ever, nullptr}, {&olderRows, nullptr}};
    for (const auto& [rows, what] : versions)
        for (const auto& [table, set] : *rows) {
            const auto& live = files.layout.places[table];
            for (const auto& row : set)
                if (!files.rows[table].contains(row))
                    files.denied[row] = {table, what                          ? what
                                                : live.contains(rowidOf(row)) ? "an older version"
                                                                              : "deleted"};
        }
    // A table whose indexes hold nothing but its rowid has no witness of
    // its values.
    auto db = Database::open(files.intact, {.readOnly = true});
    for (const auto& [table, set] : files.rows) {
        const std::string rowidColumn = rowidColumnOf(db, table);
        bool witnessed = false;
        if (files.layout.indexesOf.contains(table))
            for (const auto& index : files.layout.indexesOf.at(table))
                db.forEachRow("SELECT name FROM pragma_index_info(?)", {index},
                              [&](const RowView& row) {
                                  witnessed = witnessed || row.text(0) != rowidColumn;
                              });
        if (!witnessed)
            files.indexless.insert(table);
    }
    return files;
}

}  // namespace

const SweepFiles& sweepFiles() {
    static const SweepFiles files = makeSweepFiles();
    return files;
}

}  // namespace tavora::db::sweep
