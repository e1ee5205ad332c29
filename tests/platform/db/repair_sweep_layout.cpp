/*
 * Tells what a database file holds in two ways that must agree: through SQL, as a text for each
 * row, and from the file's bytes, as a map of which page holds what. `layoutOf` asks SQLite for
 * the roots and the tables without rowids, walks each tree from its root with `TreeWalk`, then
 * follows the free list. `rowsOf` and `rowsSetAsideIn` write rows in one form, a number and then
 * the values with a bar before each, so that their sets can be compared. A table without rowids
 * gets its number from a hash of its key, which SQL and the byte walk build alike.
 */
#include "repair_sweep_layout.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/repair/page_reader.h"

namespace tavora::db::sweep {

namespace ff = file_format;

// The switch has no default, so a compiler that checks switches over enums can point out a kind
// added to PageKind without a name here.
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

// The column that is the table's rowid under another name, or an empty string. SQLite makes it so
// for a sole primary key column declared INTEGER, hence the count: with PRIMARY KEY (a, b) and a
// INTEGER, `column` becomes a, but `keys` is 2 and the result is empty.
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

namespace {

// A value as SQL quotes it, a whole number held as a real as the whole
// number: a REAL column's record may hold it either way, and a row set
// aside keeps the record's.
std::string quoted(const std::string& value) {
    // 2.0 gives 2 and 2.5 stays 2.5; the typeof test comes first so that a text such as '2' keeps
    // its quotes and its class.
    return "quote(CASE WHEN typeof(" + value + ") = 'real' AND " + value + " = CAST(" + value +
           " AS INTEGER) THEN CAST(" + value + " AS INTEGER) ELSE " + value + " END)";
}

}  // namespace

// Gives an SQL expression, not a row's text: the caller puts it in a SELECT, or in a trigger with
// `of` as "NEW.". The rowid's own column is left out, since SQLite stores NULL for it in the
// record and the value already stands in front. With Id INTEGER PRIMARY KEY and Name, a row 5
// named ab reads 5|'ab'.
std::string rowText(Database& db, const std::string& table, const std::string& of) {
    const std::string rowidColumn = rowidColumnOf(db, table);
    std::string text = of + "rowid";
    db.forEachRow("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table},
                  [&](const RowView& row) {
                      if (row.text(0) != rowidColumn)
                          text += "||coalesce('|'||" + quoted(of + "\"" + row.text(0) + "\"") +
                                  ", '')";
                  });
    return text;
}

// Maps each table without rowids to the number of its key columns, which `keyTextOf` needs to know
// where the key ends in a record. The test on rootpage drops virtual tables, which have no tree of
// their own.
std::map<std::string, std::size_t> tablesWithoutRowid(Database& db) {
    std::map<std::string, std::size_t> tables;
    std::vector<std::string> names;
    db.forEachRow(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "AND rootpage > 0",
        {}, [&](const RowView& row) { names.push_back(row.text(0)); });
    for (const auto& table : names) {
        // Only a table without rowids has no rowid to select (a column named
        // rowid is the rowid's).
        try {
            // LIMIT 0 reads no row: SQLite refuses the missing column while it prepares the
            // statement, so the answer is the same for an empty table.
            db.forEachRow("SELECT rowid FROM \"" + table + "\" LIMIT 0", {}, [](const RowView&) {});
            continue;
        } catch (const std::exception&) {
        }
        std::size_t keys = 0;
        db.forEachRow("SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0", {table},
                      [&](const RowView& row) { keys = static_cast<std::size_t>(row.integer(0)); });
        tables[table] = keys;
    }
    return tables;
}

// Stands in for the rowid in a table that has none, so that its rows fit the same maps and texts.
// Two keys of one table with the same hash would share a number and so one entry in `places`.
std::int64_t keyNumber(const std::string& keyText) {
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (const char byte : keyText)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * 1099511628211u;
    // The mask keeps 62 bits, so the number is never negative and `rowidOf` can read it back as a
    // signed one.
    return static_cast<std::int64_t>(hash & 0x3fffffffffffffff);
}

namespace {

// The SQL of the key text and of the values of a row of a table without
// rowids, in its record's order: the key's columns first, then the others.
std::pair<std::string, std::string> keyAndValuesText(Database& db, const std::string& table) {
    // Both expressions start from an empty SQL literal, so that each column can be appended with
    // the same leading ||.
    std::string key = "''";
    std::string values = "''";
    std::vector<std::string> rest;
    // `pk = 0` is 0 for key columns and sorts them first, then `pk` gives their order within the
    // key: columns a, b, c with PRIMARY KEY (c, a) come out as c, a, b.
    db.forEachRow("SELECT name, pk FROM pragma_table_info(?) ORDER BY pk = 0, pk, cid", {table},
                  [&](const RowView& row) {
                      const std::string column = "\"" + row.text(0) + "\"";
                      if (row.integer(1) > 0)
                          key += "||typeof(" + column + ")||':'||hex(" + column + ")||';'";
                      values += "||coalesce('|'||" + quoted(column) + ", '')";
                  });
    return {key, values};
}

}  // namespace

// A table with no rows still gets its entry, an empty set, so a caller can tell it from a table
// the file lacks.
Rows rowsOf(Database& db) {
    Rows rows;
    std::vector<std::string> tables;
    db.forEachRow(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "AND rootpage > 0",
        {}, [&](const RowView& row) { tables.push_back(row.text(0)); });
    const auto withoutRowid = tablesWithoutRowid(db);
    for (const auto& table : tables) {
        auto& set = rows[table];
        if (withoutRowid.contains(table)) {
            const auto [key, values] = keyAndValuesText(db, table);
            db.forEachRow("SELECT " + key + ", " + values + " FROM \"" + table + "\"", {},
                          [&](const RowView& row) {
                              // The values' text begins with a bar, so the number ends where
                              // `rowidOf` and `setAsideForm` look for its end.
                              set.insert(std::to_string(keyNumber(row.text(0))) + row.text(1));
                          });
            continue;
        }
        db.forEachRow("SELECT " + rowText(db, table, "") + " FROM \"" + table + "\"", {},
                      [&](const RowView& row) { set.insert(row.text(0)); });
    }
    return rows;
}

// The caller must see to it that `at + width` lies within the bytes and that `width` is at most 8.
// The cast to an unsigned byte matters: a char of 0xff could otherwise widen to a negative number
// and set the higher bits. The bytes 00 00 01 02 give 258.
std::uint64_t bigEndianAt(const std::string& bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// The value and the length of an SQLite varint; a length of 0 means the bytes ended before it did.
// Each byte adds seven bits while its top bit says more follow, so 81 01 gives 129 and length 2.
// The ninth byte adds all its eight bits, which makes 64.
std::pair<std::uint64_t, std::size_t> varintAt(const std::string& bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 9 && at + i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[at + i]);
        if (i == 8)
            return {value << 8 | byte, 9};
        value = value << 7 | (byte & 0x7f);
        if ((byte & 0x80) == 0)
            return {value, i + 1};
    }
    return {value, 0};
}

std::int64_t rowidOf(const std::string& row) {
    return std::stoll(row.substr(0, row.find('|')));
}

// The row with its number replaced by 0, so that rows of equal values compare equal whatever their
// rowids: 12|'a' becomes 0|'a'.
std::string setAsideForm(const std::string& row) {
    const std::size_t bar = row.find('|');
    return bar == std::string::npos ? std::string("0") : "0" + row.substr(bar);
}

// Joins the fields back into rows, in the form `rowText` gives. An empty path yields no rows. A
// row with no fields does not come out of the join, and so is not in the result.
std::set<std::string> rowsSetAsideIn(const std::filesystem::path& file) {
    std::set<std::string> rows;
    if (file.empty())
        return rows;
    auto db = Database::open(file, {.readOnly = true});
    std::int64_t current = -1;
    std::string rowid;
    std::vector<std::string> fields;
    // The row with every field, and, as a table whose rowid a column is
    // writes it, without each NULL field (that column's, in the record).
    const auto take = [&] {
        const auto text = [&](std::size_t without) {
            std::string row = rowid;
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (i != without)
                    row += "|" + fields[i];
            return row;
        };
        // No field has the index `fields.size()`, so this text leaves none out. Rowid 7 with the
        // fields NULL and 'a' gives 7|NULL|'a' here and 7|'a' from the loop below.
        rows.insert(text(fields.size()));
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == "NULL")
                rows.insert(text(i));
    };
    db.forEachRow("SELECT r.RowNo, r.RowID, " + quoted("f.Value") +
                      " FROM UnplacedRows r JOIN UnplacedFields f "
                      "USING (RowNo) ORDER BY r.RowNo, f.FieldNo",
                  {}, [&](const RowView& field) {
                      // The query is ordered by RowNo, so a changed number means the row before it
                      // is complete. The starting -1 marks that no row has been gathered yet,
                      // which relies on row numbers not being negative.
                      if (field.integer(0) != current) {
                          if (current >= 0)
                              take();
                          current = field.integer(0);
                          rowid = std::to_string(field.integer(1));
                          fields.clear();
                      }
                      fields.push_back(field.text(2));
                  });
    // No later row follows the last one to set off its `take`, so it is taken here.
    if (current >= 0)
        take();
    return rows;
}

namespace {

// The key text of a record of a table without rowids whose first `keys`
// fields are its key, as keyAndValuesText's SQL makes it.
std::string keyTextOf(const ff::Record& record, std::size_t keys) {
    // Indexed by the field's type, so the order must be that of the enumerators of
    // FieldValue::Type, and the words those of SQL's typeof.
    static const char* const kClasses[] = {"null", "integer", "real", "text", "blob"};
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < keys && i < record.size(); ++i) {
        const auto& field = record[i];
        std::string bytes;
        if (field.type == ff::FieldValue::Type::Integer)
            bytes = std::to_string(field.integer);
        else if (field.type == ff::FieldValue::Type::Real)
            bytes = std::to_string(field.real);  // no key of the sweep's files is a real
        else
            bytes.assign(field.bytes.begin(), field.bytes.end());
        text += kClasses[static_cast<int>(field.type)];
        text += ':';
        for (const char byte : bytes) {
            text += kHex[static_cast<std::uint8_t>(byte) >> 4];
            text += kHex[static_cast<std::uint8_t>(byte) & 15];
        }
        text += ';';
    }
    return text;
}

// Walks each tree from its root into `layout`.
class TreeWalk {
  public:
    // Keeps references to the pages, the bytes and the layout, which must outlive the walk.
    TreeWalk(const ff::PageFile& file, const std::string& text, Layout& layout)
        : file_(file), text_(text), layout_(layout) {}

    // `pages_` points into `treePages`, to which nothing is added while this tree is walked.
    // `above_` is empty again after each tree, as each push in `walkPage` has its pop.
    void walk(const std::string& name, std::uint32_t root) {
        name_ = name;
        pages_ = &layout_.treePages[name];
        walkPage(root);
    }

  private:
    void usePage(std::uint32_t number, PageKind kind) {
        pages_->push_back(number);
        layout_.kinds[number] = kind;
        layout_.treeOf[number] = name_;
    }

    // The first key of the page's subtree (of a table's tree), if any.
    std::optional<std::int64_t> walkPage(std::uint32_t number) {
        // The walk is meant for an intact file: pages and cells are used without a test that they
        // could be read.
        const auto page = ff::readBtreePage(file_, number);
        usePage(number, page->type == ff::PageType::TableLeaf       ? PageKind::TableLeaf
                        : page->type == ff::PageType::TableInterior ? PageKind::TableInterior
                        : page->type == ff::PageType::IndexLeaf     ? PageKind::IndexLeaf
                                                                    : PageKind::IndexInterior);
        const auto keys = layout_.keyColumns.find(name_);
        const bool withoutRowid = keys != layout_.keyColumns.end();
        if ((page->type == ff::PageType::TableLeaf && name_ != "sqlite_master") ||
            (withoutRowid && page->type == ff::PageType::IndexLeaf))
            layout_.leaves[name_].push_back(number);
        std::optional<std::int64_t> first;
        std::vector<std::optional<std::int64_t>> childFirst;
        for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
            const auto cell = ff::readCell(file_, *page, i);
            const std::vector<std::uint32_t> overflow(cell->overflowPages().begin(),
                                                      cell->overflowPages().end());
            for (const std::uint32_t page : overflow)
                usePage(page, PageKind::Overflow);
            // There is no test for a leaf here, because the tree of a table without rowids holds
            // rows on its interior pages too.
            if (withoutRowid)
                if (const auto record = ff::decodeRecord(cell->payload))
                    layout_.places[name_][keyNumber(keyTextOf(*record, keys->second))] = {
                        number, above_, overflow};
            // The page joins `above_` just while a child is walked, so a row's path runs from the
            // root to its page's parent and leaves out the page itself.
            if (!ff::isLeaf(page->type)) {
                above_.push_back(number);
                childFirst.push_back(walkPage(cell->child));
                above_.pop_back();
            }
            if (page->type == ff::PageType::TableLeaf) {
                // Cells lie in key order, so the first one has the leaf's lowest rowid. An empty
                // leaf, or a page of an index, gives none.
                if (!first)
                    first = cell->rowid;
                if (name_ != "sqlite_master")
                    layout_.places[name_][cell->rowid] = {number, above_, overflow};
                else
                    noteEntry(*cell, number, overflow);
            }
        }
        if (ff::isLeaf(page->type))
            return first;
        // The rightmost child is named in the page's header and not in a cell. Walking it last
        // gives `childFirst` one more entry than there are cells, which `noteDividers` relies on.
        above_.push_back(number);
        childFirst.push_back(walkPage(page->rightChild));
        above_.pop_back();
        if (page->type == ff::PageType::TableInterior)
            noteDividers(*page, childFirst);
        return childFirst.front();
    }

    // Field 1 of a record of sqlite_master is the entry's name. The pages noted run from the root
    // down to the leaf, then along the overflow chain: those the entry needs in order to be read.
    void noteEntry(const ff::Cell& cell, std::uint32_t number,
                   const std::vector<std::uint32_t>& overflow) {
        const auto record = ff::decodeRecord(cell.payload);
        const auto& field = (*record)[1].bytes;
        auto& entry = layout_.entryPages[std::string(field.begin(), field.end())];
        entry = above_;
        entry.push_back(number);
        entry.insert(entry.end(), overflow.begin(), overflow.end());
    }

    void noteDividers(const ff::BtreePage& page,
                      const std::vector<std::optional<std::int64_t>>& childFirst) {
        // A table interior cell is a child's page number of 4 bytes and then the key as a varint.
        // With pages of 4096 bytes, a cell at offset 4000 of page 3 has its key at 8192 + 4000 + 4
        // = 12196.
        const std::size_t start = std::size_t{page.number - 1} * layout_.pageSize;
        for (std::size_t i = 0; i < page.cellOffsets.size(); ++i) {
            const std::size_t at = start + page.cellOffsets[i] + 4;
            const auto [key, length] = varintAt(text_, at);
            // Beside the divider's key goes the first key to its right, which the divider must
            // stay below: if the left child ends at 10 and the right one starts at 15, a key from
            // 10 to 14 still leads every search rightly. An empty right subtree has no first key,
            // so the divider's own is used.
            layout_.dividers.push_back(
                {page.number, i, at, length, static_cast<std::int64_t>(key),
                 childFirst[i + 1].value_or(static_cast<std::int64_t>(key))});
        }
    }

    const ff::PageFile& file_;
    const std::string& text_;
    Layout& layout_;
    std::string name_;
    std::vector<std::uint32_t>* pages_ = nullptr;
    std::vector<std::uint32_t> above_;
};

}  // namespace

// `path` and `text` must be the same file: names and roots come from SQLite by the path, the pages
// from the bytes.
Layout layoutOf(const std::filesystem::path& path, const std::string& text) {
    Layout layout;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const ff::PageFile file(bytes);
    layout.pageSize = static_cast<std::uint32_t>(text.size()) / file.pageCount();
    layout.pages = file.pageCount();
    // Pages are numbered from 1, so the list has one more place and index 0 goes unused.
    layout.kinds.assign(std::size_t{layout.pages} + 1, PageKind::Other);
    // The list of tables does not list itself; its root is page 1 in every SQLite file.
    layout.roots["sqlite_master"] = 1;
    {
        auto db = Database::open(path, {.readOnly = true});
        // Must be filled before the walk, which tells a table without rowids from an index by it:
        // both have index pages.
        layout.keyColumns = tablesWithoutRowid(db);
        db.forEachRow("SELECT name, rootpage, type, tbl_name FROM sqlite_master WHERE rootpage > 0",
                      {}, [&](const RowView& row) {
                          layout.roots[row.text(0)] = static_cast<std::uint32_t>(row.integer(1));
                          if (row.text(2) == "index")
                              layout.indexesOf[row.text(3)].push_back(row.text(0));
                      });
    }
    TreeWalk walk(file, text, layout);
    for (const auto& [name, root] : layout.roots)
        walk.walk(name, root);
    // A trunk page holds the next trunk's number, the count of its leaves, then their numbers, 4
    // bytes each; a next trunk of 0 ends the list. With pages of 4096 bytes, trunk 5 starts at
    // 16384 and its first leaf's number is at 16392.
    for (std::uint32_t trunk = file.firstFreeListTrunk(); trunk != 0;) {
        layout.kinds[trunk] = PageKind::FreeListTrunk;
        const auto at = std::size_t{trunk - 1} * layout.pageSize;
        const auto count = static_cast<std::uint32_t>(bigEndianAt(text, at + 4, 4));
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto leaf = static_cast<std::uint32_t>(bigEndianAt(text, at + 8 + 4 * i, 4));
            const auto page = ff::readBtreePage(file, leaf);
            // A free page counts here only if it still reads as a table leaf with cells; the other
            // free leaves stay PageKind::Other.
            if (page && page->type == ff::PageType::TableLeaf && !page->cellOffsets.empty())
                layout.kinds[leaf] = PageKind::FreeLeafWithRows;
        }
        trunk = static_cast<std::uint32_t>(bigEndianAt(text, at, 4));
    }
    // Counting down lets the lowest page of a kind be written last: with table leaves 4 and 9, 9
    // is stored and then replaced by 4. Page 1 is left out.
    for (std::uint32_t page = layout.pages; page >= 2; --page)
        if (layout.kinds[page] != PageKind::Other)
            layout.lowest[layout.kinds[page]] = page;
    return layout;
}

}  // namespace tavora::db::sweep
