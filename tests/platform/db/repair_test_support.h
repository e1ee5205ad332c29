#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "next_start.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/repair.h"
#include "platform/db/result_codes.h"
#include "profiles_schema.h"
#include "shell/schema/schema.h"

// Damaged copies of a user database of the program's own schema, and the
// checks every repair of one must pass.
namespace tavora::db::repair_testing {

using testing::fileBytes;
using testing::TempFolder;
namespace ff = file_format;

using Rows = std::map<std::string, std::set<std::string>>;  // table: "rowid|values"

struct Sizes {
    int intake = 600;       // UserRecorder
    int waterCoffee = 300;  // WaterCoffee and MPWaterCoffee, twins by their columns
    int journal = 60;       // some entries long enough for overflow pages
    int other = 30;         // every other table
    int salt = 0;           // another person's file: other values in the same tables
    // A block of MPWaterCoffee's rows deleted whose pages are free with the
    // rows still on them, as for the intake table.
    bool waterCoffeeBlock = false;
};

// Every row of every table of the user's, as "rowid|value|value...", each
// value as SQL quotes it.
inline Rows rowsOf(Database& db) {
    Rows rows;
    std::vector<std::string> tables;
    db.forEachRow("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'",
                  {}, [&](const RowView& row) { tables.push_back(row.text(0)); });
    for (const auto& table : tables) {
        std::string values;
        db.forEachRow("SELECT name FROM pragma_table_info(?)", {table}, [&](const RowView& row) {
            values += "||'|'||quote(\"" + row.text(0) + "\")";
        });
        auto& set = rows[table];
        db.forEachRow("SELECT rowid" + values + " FROM \"" + table + "\"", {},
                      [&](const RowView& row) { set.insert(row.text(0)); });
    }
    return rows;
}

// A table's column: its name, its declared type in capitals, and whether it
// is (part of) the table's primary key.
struct TableColumn {
    std::string name;
    std::string type;
    bool key;
};

inline std::vector<TableColumn> columnsOf(Database& db, const std::string& table) {
    std::vector<TableColumn> columns;
    db.forEachRow("SELECT name, upper(type), pk FROM pragma_table_info(?)", {table},
                  [&](const RowView& row) {
                      columns.push_back({row.text(0), row.text(1), row.integer(2) != 0});
                  });
    return columns;
}

// The statement that inserts a row of `table` with a value for each of
// `columns`, in their order.
inline std::string insertInto(const std::string& table, const std::vector<TableColumn>& columns) {
    std::string names;
    std::string marks;
    for (const auto& column : columns) {
        names += (names.empty() ? "\"" : ", \"") + column.name + "\"";
        marks += marks.empty() ? "?" : ", ?";
    }
    return "INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + marks + ")";
}

// Fills every table of a new user database with rows whose values are
// unique to their table, then deletes some (a block of intake rows among
// them, whose pages go on the list of free pages, and the newest meal plan).
inline void makeUserFile(const std::filesystem::path& path, const Sizes& sizes) {
    auto db = Database::create(path);
    schema::createOrUpgrade(db, schema::DatabaseKind::Profiles);
    const std::vector<std::string> tables = testing::tableNames(db);
    auto tx = db.transaction();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::string& table = tables[t];
        const std::vector<TableColumn> columns = columnsOf(db, table);
        const int count = table == "UserRecorder"                              ? sizes.intake
                          : table == "WaterCoffee" || table == "MPWaterCoffee" ? sizes.waterCoffee
                          : table == "Journal"                                 ? sizes.journal
                                                                               : sizes.other;
        const std::string insert = insertInto(table, columns);
        for (int row = 1; row <= count; ++row) {
            std::vector<basic::Variant> values;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const auto& column = columns[c];
                const std::int64_t number = static_cast<std::int64_t>(t + 1) * 1000000 + row * 40 +
                                            static_cast<int>(c) + sizes.salt * 7;
                if (column.key && column.type == "INTEGER")
                    values.emplace_back(std::int64_t{row});
                else if (column.type.find("INT") != std::string::npos)
                    values.emplace_back(number);
                else if (column.type == "REAL" || column.type == "DOUBLE")
                    values.emplace_back(static_cast<double>(number) + 0.25);
                else if (table == "Journal" && column.name == "Journal" && row % 12 == 5)
                    values.emplace_back(std::string(9000 + row, static_cast<char>('a' + row % 26)));
                else
                    values.emplace_back(table + " " + std::to_string(row) + "." +
                                        std::to_string(c) +
                                        (sizes.salt ? " of " + std::to_string(sizes.salt) : ""));
            }
            db.execute(insert, Params(std::move(values)));
        }
    }
    // Deleted rows stay on the pages they were on, as SQLite built without
    // secure deletion leaves them: the repair must not take them back.
    db.execute("PRAGMA secure_delete = OFF");
    for (const auto& table : tables)
        db.execute("DELETE FROM \"" + table + "\" WHERE rowid % 9 = 4");
    // Blocks of rows deleted whose pages are free with the rows still on
    // them, as tables dropped after the rows were moved there leave them.
    // Each block: its table, the table's rows, and the first and last rowid
    // deleted (MPWaterCoffee's its newest rows, which the key range of its
    // last leaf holds).
    struct Block {
        std::string table;
        int size;
        std::int64_t first, last;
    };
    const int waterCoffee = sizes.waterCoffeeBlock ? sizes.waterCoffee : 0;
    const Block blocks[] = {{"UserRecorder", sizes.intake, sizes.intake / 3, sizes.intake / 2},
                            {"MPWaterCoffee", waterCoffee, waterCoffee * 5 / 6, waterCoffee}};
    for (const auto& [table, size, first, last] : blocks) {
        if (size < 1000)
            continue;  // too few rows for pages of their own
        const std::string sql =
            db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {table}).toText();
        const std::string columns =
            db.scalar("SELECT group_concat('\"' || name || '\"') FROM pragma_table_info(?)",
                      {table})
                .toText();
        const std::string gone = std::string("Gone") + table;
        const Params range{first, last};
        db.execute("CREATE TABLE " + gone + sql.substr(sql.find('(') - 1));
        db.execute("INSERT INTO " + gone + " (rowid, " + columns + ") SELECT rowid, " + columns +
                       " FROM \"" + table + "\" WHERE rowid BETWEEN ? AND ?",
                   range);
        db.execute("DELETE FROM \"" + table + "\" WHERE rowid BETWEEN ? AND ?", range);
    }
    for (const auto& block : blocks)
        if (block.size >= 1000)
            db.execute("DROP TABLE Gone" + block.table);
    // A meal plan's number is never given again: its counter stays above
    // the numbers left once the newest plan is deleted.
    db.execute(
        "DELETE FROM UserMealPlanIndex WHERE rowid = (SELECT max(rowid) FROM "
        "UserMealPlanIndex)");
    tx.commit();
    // The file as it was before its last changes, for pages a lost write
    // leaves as they were: rows edited in columns no index holds, and rows
    // deleted, since.
    db.close();
    std::filesystem::copy_file(path, path.string() + ".older",
                               std::filesystem::copy_options::overwrite_existing);
    auto now = Database::open(path);
    auto last = now.transaction();
    now.execute("PRAGMA secure_delete = OFF");
    now.execute("UPDATE UserRecorder SET Calories = Calories + 1 WHERE rowid % 7 = 0");
    now.execute("DELETE FROM UserRecorder WHERE rowid % 11 = 0");
    now.execute("UPDATE MPWaterCoffee SET Cups = Cups + 1 WHERE rowid % 5 = 0");
    now.execute("DELETE FROM MPWaterCoffee WHERE rowid % 13 = 0");
    last.commit();
}

// The pages of the file as SQLite lists them: each tree's, by type.
struct PageMap {
    std::int64_t pageSize = 0;
    std::int64_t pages = 0;
    std::map<std::string, std::vector<std::int64_t>> leaves;    // by table or index
    std::map<std::string, std::vector<std::int64_t>> interior;  // by table or index
    std::map<std::string, std::int64_t> roots;
    std::map<std::int64_t, std::string> owner;  // b-tree pages (not overflow pages)
    std::vector<std::string> tables;            // user tables, by name
    std::int64_t firstTrunk = 0;
};

inline PageMap pageMapOf(const std::filesystem::path& path) {
    PageMap map;
    auto db = Database::open(path, {.readOnly = true});
    map.pageSize = db.scalar("PRAGMA page_size").toInteger();
    map.pages = db.scalar("PRAGMA page_count").toInteger();
    db.forEachRow("SELECT name, pageno, pagetype FROM dbstat", {}, [&](const RowView& row) {
        const std::string type = row.text(2);
        if (type == "overflow")
            return;
        const std::string name = row.text(0) == "sqlite_schema" ? "sqlite_master" : row.text(0);
        (type == "leaf" ? map.leaves : map.interior)[name].push_back(row.integer(1));
        map.owner[row.integer(1)] = name;
    });
    db.forEachRow("SELECT name, rootpage, type FROM sqlite_master WHERE rootpage > 0", {},
                  [&](const RowView& row) {
                      map.roots[row.text(0)] = row.integer(1);
                      if (row.text(2) == "table" && !row.text(0).starts_with("sqlite"))
                          map.tables.push_back(row.text(0));
                  });
    map.roots["sqlite_master"] = 1;
    const std::string bytes = fileBytes(path);
    for (int i = 32; i < 36; ++i)
        map.firstTrunk = map.firstTrunk * 256 + static_cast<unsigned char>(bytes[i]);
    return map;
}

inline void writePage(std::string& bytes, const PageMap& map, std::int64_t page,
                      const std::string& content) {
    bytes.replace(static_cast<std::size_t>((page - 1) * map.pageSize),
                  static_cast<std::size_t>(map.pageSize), content);
}

inline std::string pageBytes(const std::string& bytes, const PageMap& map, std::int64_t page) {
    return bytes.substr(static_cast<std::size_t>((page - 1) * map.pageSize),
                        static_cast<std::size_t>(map.pageSize));
}

// What the damage left of each table, read from the undamaged file: the
// rows on pages the damage left alone that its own tree still reaches
// (every page above them and every overflow page of theirs untouched), and
// the rowids of the rows whose own bytes it hit, which may come back with
// other values (no page says which bytes were the row's).
// The tables whose entries in the list of tables the damage hit are
// `entryLost`: their pages no tree leads to, and their rows may be set aside.
struct DamageShadow {
    Rows reachable;
    std::map<std::string, std::set<std::int64_t>> touched;
    std::set<std::string> entryLost;
};

// A record's field as text (the user file is UTF-8).
inline std::string fieldText(const ff::FieldValue& field) {
    return {reinterpret_cast<const char*>(field.bytes.data()), field.bytes.size()};
}

inline DamageShadow shadowOf(const std::filesystem::path& intact, const PageMap& map,
                             const Rows& all, const std::set<std::int64_t>& damaged,
                             const std::string& damagedBytes) {
    const std::string text = fileBytes(intact);
    // A page copied over a page of another table of the same shape: which
    // of the two is in its place no page tells, and its rows may be set
    // aside rather than kept.
    std::set<std::int64_t> copiedAway;
    for (const std::int64_t to : damaged)
        for (std::int64_t from = 1; from <= map.pages; ++from)
            if (!damaged.contains(from) && map.owner.contains(from) && map.owner.contains(to) &&
                map.owner.at(from) != map.owner.at(to) &&
                pageBytes(damagedBytes, map, to) == pageBytes(text, map, from))
                copiedAway.insert(from);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const ff::PageFile file(bytes);
    DamageShadow shadow;
    for (const std::int64_t leaf : map.leaves.at("sqlite_master")) {
        const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(leaf));
        for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
            const auto cell = ff::readCell(file, *page, i);
            const bool overflowHit =
                std::any_of(cell->overflowPages().begin(), cell->overflowPages().end(),
                            [&](std::uint32_t p) { return damaged.contains(p); });
            const auto record = ff::decodeRecord(cell->payload);
            if ((damaged.contains(leaf) || overflowHit) && fieldText((*record)[0]) == "table")
                shadow.entryLost.insert(fieldText((*record)[1]));
        }
    }
    for (const auto& table : map.tables) {
        std::set<std::int64_t> rowids;
        auto& touched = shadow.touched[table];
        std::function<void(std::uint32_t, bool)> walk = [&](std::uint32_t number, bool above) {
            const bool hit = damaged.contains(number);
            const auto page = ff::readBtreePage(file, number);
            for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
                const auto cell = ff::readCell(file, *page, i);
                if (page->type == ff::PageType::TableInterior) {
                    walk(cell->child, above || hit);
                    continue;
                }
                const bool overflowHit =
                    std::any_of(cell->overflowPages().begin(), cell->overflowPages().end(),
                                [&](std::uint32_t p) { return damaged.contains(p); });
                if (hit || overflowHit)
                    touched.insert(cell->rowid);
                else if (!above && !copiedAway.contains(number))
                    rowids.insert(cell->rowid);
            }
            if (page->type == ff::PageType::TableInterior)
                walk(page->rightChild, above || hit);
        };
        walk(static_cast<std::uint32_t>(map.roots.at(table)), false);
        for (const auto& row : all.at(table))
            if (rowids.contains(std::stoll(row.substr(0, row.find('|')))))
                shadow.reachable[table].insert(row);
    }
    return shadow;
}

inline std::int64_t rowidOf(const std::string& row) {
    return std::stoll(row.substr(0, row.find('|')));
}

// What one repair of a damaged copy came to, for the figures of a long run.
struct Outcome {
    std::int64_t kept = 0;       // rows of the repaired file
    std::int64_t reachable = 0;  // rows its own tree still reached
    std::int64_t setAside = 0;
    std::int64_t foreign = 0;                  // rows in a table that were not that table's
    bool repaired = false;                     // false when the repair gave up (3049)
    std::map<std::string, std::int64_t> told;  // the loss told: rows before, by table
    std::map<std::string, std::int64_t> setAsideFrom;
    std::int64_t unaccounted = 0;  // cells no rule of the repair accounted for
};

// Repairs `path` (a damaged copy of `intact`) and checks what the repair
// promises: a sound file with every table of the program's schema, at its
// version; every row in it a row its table had (no row of
// another table, none deleted before); every row its own tree still
// reached kept; the loss told never smaller than the real loss; the
// damaged original kept byte for byte; the rows set aside in their file.
// `beyondSalvage` allows the one other outcome: the repair gives up with
// 3049, leaving the damaged file as it was.
inline Outcome checkRepair(const std::filesystem::path& intact, const std::filesystem::path& path,
                           const std::set<std::int64_t>& damaged, const std::string& what,
                           bool beyondSalvage = false,
                           const std::set<std::string>& unwitnessed = {}) {
    // The undamaged file's pages and rows, read once for every copy of it.
    static std::map<std::filesystem::path, std::pair<PageMap, Rows>> read;
    if (!read.contains(intact)) {
        auto db = Database::open(intact, {.readOnly = true});
        read[intact] = {pageMapOf(intact), rowsOf(db)};
    }
    const auto& [map, original] = read.at(intact);
    const std::string damagedBytes = fileBytes(path);
    const DamageShadow shadow = shadowOf(intact, map, original, damaged, damagedBytes);
    const Rows& reachable = shadow.reachable;
    Outcome outcome;
    RepairResult result;
    try {
        result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
    } catch (const basic::Error& error) {
        if (!beyondSalvage || error.number() != err::DatabaseDamaged)
            ADD_FAILURE() << what << ": " << error.number() << " " << error.description();
        EXPECT_EQ(fileBytes(path), damagedBytes) << what;
        return outcome;
    }
    outcome.repaired = true;
    testing::expectSoundAtNextStart(path, what, profilesSchema());
    auto db = Database::open(path);
    EXPECT_EQ(db.userVersion(), schema::currentVersion(schema::DatabaseKind::Profiles)) << what;
    const Rows repaired = rowsOf(db);
    std::int64_t missingRows = 0;  // rows its tree reaches of tables whose entry was lost
    std::map<std::string, const LostRows*> told;
    for (const auto& lost : result.lost) {
        told[lost.table] = &lost;
        outcome.told[lost.table] = lost.before;
    }
    for (const auto& table : map.tables) {
        const auto& had = original.at(table);
        if (!repaired.contains(table)) {
            ADD_FAILURE() << what << ": " << table << " is gone from the repaired file";
            continue;
        }
        const auto& has = repaired.at(table);
        const auto& touched = shadow.touched.at(table);
        std::set<std::int64_t> rowids;
        for (const auto& row : has)
            rowids.insert(rowidOf(row));
        std::int64_t missing = 0;
        for (const auto& row : had)
            missing += has.contains(row) ||
                               (touched.contains(rowidOf(row)) && rowids.contains(rowidOf(row)))
                           ? 0
                           : 1;
        for (const auto& row : has) {
            if (!had.contains(row) && !touched.contains(rowidOf(row)) &&
                !unwitnessed.contains(table)) {
                ++outcome.foreign;
                ADD_FAILURE() << what << ": " << table << " holds a row it never had: " << row;
            }
        }
        std::int64_t reachedKept = 0;
        for (const auto& row :
             reachable.count(table) ? reachable.at(table) : std::set<std::string>{})
            reachedKept += has.contains(row) ? 1 : 0;
        const auto reachedCount =
            static_cast<std::int64_t>(reachable.count(table) ? reachable.at(table).size() : 0);
        // A table whose entry is lost has no tree to place its rows by:
        // they are set aside.
        if (shadow.entryLost.contains(table))
            missingRows += reachedCount - reachedKept;
        else
            EXPECT_EQ(reachedKept, reachedCount)
                << what << ": " << table << " lost rows its tree reaches";
        outcome.kept += static_cast<std::int64_t>(has.size());
        outcome.reachable += reachedCount;
        const auto lost = told.find(table);
        if (missing > 0 && lost == told.end()) {
            ADD_FAILURE() << what << ": " << table << " lost " << missing << " rows without a word";
        }
        if (lost != told.end() && lost->second->before >= 0) {
            EXPECT_GE(lost->second->before - lost->second->after, missing) << what << ": " << table;
            EXPECT_EQ(lost->second->after, static_cast<std::int64_t>(has.size())) << what;
        }
    }
    EXPECT_EQ(fileBytes(result.keptOriginal), damagedBytes) << what;
    EXPECT_GE(result.unplacedRows, missingRows) << what;
    outcome.setAside = result.unplacedRows;
    outcome.setAsideFrom = result.setAsideFrom;
    outcome.unaccounted = result.unaccounted;
    if (result.unplacedRows > 0) {
        auto aside = Database::open(result.unplacedFile, {.readOnly = true});
        EXPECT_EQ(aside.scalar("SELECT count(*) FROM UnplacedRows").toInteger(),
                  result.unplacedRows)
            << what;
    } else {
        EXPECT_TRUE(result.unplacedFile.empty()) << what;
    }
    return outcome;
}

// The user file, made once for the whole run: made afresh, it takes longer
// than most repairs.
// The repair of `path` as start-up makes it: the damaged file kept beside
// the result byte for byte, the result sound at the next start.  None, the
// failure told, when it fails.
inline std::optional<RepairResult> repairedSound(const std::filesystem::path& path,
                                                 const std::string& what) {
    const std::string damaged = fileBytes(path);
    RepairResult result;
    try {
        result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
    } catch (const basic::Error& error) {
        ADD_FAILURE() << what << ": " << error.number() << " " << error.description();
        return std::nullopt;
    }
    EXPECT_EQ(fileBytes(result.keptOriginal), damaged) << what;
    testing::expectSoundAtNextStart(path, what, profilesSchema());
    EXPECT_EQ(result.unaccounted, 0) << what;
    return result;
}

class RepairEvidence : public ::testing::Test {
  protected:
    static const std::filesystem::path& userFile(const Sizes& sizes, const std::string& name) {
        // In the process's own temporary folder, which outlives each test's.
        static std::map<std::string, std::filesystem::path> made;
        auto& path = made[name];
        if (path.empty()) {
            path = std::filesystem::temp_directory_path() / ("user-" + name + ".db");
            std::filesystem::remove(path);
            makeUserFile(path, sizes);
        }
        return path;
    }

    // A copy of the user file as Profiles.db in a folder of its own, with
    // `damage` done to its bytes; the pages it wrote are returned.
    std::filesystem::path damagedCopy(
        const std::filesystem::path& intact,
        const std::function<std::set<std::int64_t>(std::string&, const PageMap&)>& damage,
        std::set<std::int64_t>& damaged) {
        const auto data = folder_ / ("data" + std::to_string(++copies_));
        std::filesystem::create_directory(data);
        const auto path = data / "Profiles.db";
        std::string bytes = fileBytes(intact);
        damaged = damage(bytes, pageMapOf(intact));
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A copy of `file` as `name` in a folder of its own, `folder`.
    std::filesystem::path copyInFolder(const std::filesystem::path& file, const std::string& folder,
                                       const std::string& name) {
        const auto data = folder_ / folder;
        std::filesystem::create_directory(data);
        const auto path = data / name;
        std::filesystem::copy_file(file, path);
        return path;
    }

    TempFolder folder_;
    int copies_ = 0;
};

// The figures of the issue: a full-sized user file.
inline const Sizes kFullSize{3000, 1000, 222, 30};

// Writes `value` big-endian over the `width` bytes of `bytes` from `at`.
inline void putBigEndian(std::string& bytes, std::size_t at, std::int64_t value,
                         std::size_t width) {
    for (std::size_t i = width; i-- > 0; value >>= 8)
        bytes.at(at + i) = static_cast<char>(value & 0xff);
}

inline std::string bigEndian(std::int64_t value, std::size_t width) {
    std::string bytes(width, '\0');
    putBigEndian(bytes, 0, value, width);
    return bytes;
}

inline std::string bigEndian32(std::int64_t value) {
    return bigEndian(value, 4);
}

// A positive integer as a record stores it, in the fewest bytes.
inline std::string recordInteger(std::int64_t value) {
    return bigEndian(value, value < 0x80 ? 1 : value < 0x8000 ? 2 : value < 0x800000 ? 3 : 4);
}

// A variable-length integer as records and cells store it.
inline std::string recordVarint(std::uint64_t value) {
    std::string bytes(1, static_cast<char>(value & 0x7f));
    for (value >>= 7; value > 0; value >>= 7)
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7f)));
    return bytes;
}

// The cells a b-tree page holds, from its header.
inline int cellsOn(const std::string& bytes, const PageMap& map, std::int64_t page) {
    const std::string content = pageBytes(bytes, map, page);
    const std::size_t header = page == 1 ? 100 : 0;
    return static_cast<unsigned char>(content[header + 3]) * 256 +
           static_cast<unsigned char>(content[header + 4]);
}

// Writes `to` over the first `from` in page `page`; false when the page
// holds no `from`.
inline bool replaceInPage(std::string& bytes, const PageMap& map, std::int64_t page,
                          const std::string& from, const std::string& to) {
    std::string content = pageBytes(bytes, map, page);
    const auto at = content.find(from);
    if (at == std::string::npos)
        return false;
    content.replace(at, to.size(), to);
    writePage(bytes, map, page, content);
    return true;
}

// Rows 1 to `rows` of a person's table through `insert`: ?1 the row's
// number n, ?2 its code ("c0001" for 1), ?3 its note ("note 1").
inline void insertCodes(Database& db, const std::string& insert, int rows) {
    for (int n = 1; n <= rows; ++n) {
        char code[16];
        std::snprintf(code, sizeof code, "c%04d", n);
        db.execute(insert, {std::int64_t{n}, std::string(code), "note " + std::to_string(n)});
    }
}

// The program's recipe file, as start-up makes and checks it.
inline ProgramSchema recipesSchema() {
    constexpr auto kind = schema::DatabaseKind::Recipes;
    return {schema::currentVersion(kind),
            [](Database& db, int version) { schema::createAtVersion(db, kind, version); },
            [](std::int64_t version) { schema::refuseNewerRelease(kind, version); }, nullptr};
}

// A recipe file at `path` of 2,000 RecipeFood rows (rowid n, RecipeID
// (n - 1) / 10, FoodCode 1000 + (n - 1) % 10, FoodName "food n"), and its
// bytes with row 54's food changed on its leaf into the same recipe's next
// row's (FoodCode 1003 made 1004): rows the program's UNIQUE index
// RecipeFood_Recipe_Food refuses.
inline std::string recipesWithARepeatedFood(const std::filesystem::path& path) {
    constexpr auto kind = schema::DatabaseKind::Recipes;
    {
        auto db = Database::create(path);
        schema::createOrUpgrade(db, kind);
        auto tx = db.transaction();
        for (int n = 1; n <= 2000; ++n)
            db.execute(
                "INSERT INTO RecipeFood (rowid, RecipeID, FoodCode, FoodName) "
                "VALUES (?, ?, ?, ?)",
                {std::int64_t{n}, std::int64_t{(n - 1) / 10}, std::int64_t{1000 + (n - 1) % 10},
                 "food " + std::to_string(n)});
        tx.commit();
    }
    std::string bytes = fileBytes(path);
    const PageMap map = pageMapOf(path);
    bool changed = false;
    for (const std::int64_t leaf : map.leaves.at("RecipeFood"))
        changed = changed || replaceInPage(bytes, map, leaf,
                                           std::string("\x05\x03\xeb"
                                                       "food 54"),
                                           std::string("\x05\x03\xec"
                                                       "food 54"));
    EXPECT_TRUE(changed) << "row 54 of RecipeFood not found on its leaves";
    return bytes;
}

// The first journal entry whose payload spans `pages` overflow pages or
// more: its leaf, its rowid and its overflow pages, in order.
struct JournalEntry {
    std::int64_t leaf = 0;
    std::int64_t rowid = 0;
    std::vector<std::uint32_t> overflow;
};

inline JournalEntry journalEntrySpanning(const std::string& bytes, const PageMap& map,
                                         std::size_t pages) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    for (const std::int64_t leaf : map.leaves.at("Journal")) {
        const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(leaf));
        for (std::size_t i = 0; page && i < page->cellOffsets.size(); ++i)
            if (const auto cell = ff::readCell(file, *page, i);
                cell && cell->overflowPages().size() >= pages)
                return {leaf,
                        cell->rowid,
                        {cell->overflowPages().begin(), cell->overflowPages().end()}};
    }
    ADD_FAILURE() << "no journal entry spans " << pages << " overflow pages";
    return {};
}

// The first journal entry with overflow pages: its leaf and its first
// overflow page.
inline std::pair<std::int64_t, std::int64_t> journalOverflow(const std::string& bytes,
                                                             const PageMap& map) {
    const JournalEntry entry = journalEntrySpanning(bytes, map, 1);
    return {entry.leaf, entry.overflow.empty() ? 0 : entry.overflow.front()};
}

// Points the first overflow pointer of a journal entry at `target`; the
// page written is returned.
inline std::int64_t pointJournalOverflowAt(std::string& bytes, const PageMap& map,
                                           std::int64_t target) {
    const auto [leaf, overflow] = journalOverflow(bytes, map);
    EXPECT_TRUE(replaceInPage(bytes, map, leaf, bigEndian32(overflow), bigEndian32(target)));
    return leaf;
}

// Gives b-tree page `page` (not page 1) the count of cells `count` makes of
// its own; the page is returned.
inline std::int64_t setCellCount(std::string& bytes, const PageMap& map, std::int64_t page,
                                 const std::function<int(std::uint16_t)>& count) {
    const auto at = static_cast<std::size_t>((page - 1) * map.pageSize) + 3;
    const auto had = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) << 8 |
                                                static_cast<std::uint8_t>(bytes[at + 1]));
    const int now = count(had);
    bytes[at] = static_cast<char>(now >> 8);
    bytes[at + 1] = static_cast<char>(now & 0xff);
    return page;
}

using Damage = std::function<std::set<std::int64_t>(std::string&, const PageMap&)>;

// A page on the list of free pages that still holds rows of `table` (rows
// deleted since, of its column count); its number and its rows.
inline std::pair<std::int64_t, std::size_t> freePageOf(const std::string& bytes, const PageMap& map,
                                                       const std::string& table) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    const auto free = ff::readFreeList(file);
    const auto fields = [&] {
        for (const std::int64_t leaf : map.leaves.at(table))
            if (const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(leaf)))
                if (const auto cell = ff::readCell(file, *page, 0))
                    return ff::decodeRecord(cell->payload)->size();
        return std::size_t{0};
    }();
    for (std::uint32_t number = 2; number < free.pages.size(); ++number) {
        if (!free.pages[number])
            continue;
        const auto page = ff::readBtreePage(file, number);
        if (!page || page->type != ff::PageType::TableLeaf || page->cellOffsets.empty())
            continue;
        std::size_t rows = 0;
        for (std::size_t i = 0; i < page->cellOffsets.size(); ++i)
            if (const auto cell = ff::readCell(file, *page, i))
                if (const auto record = ff::decodeRecord(cell->payload);
                    record && record->size() == fields)
                    ++rows;
        if (rows > 0 && 2 * rows >= page->cellOffsets.size())
            return {number, rows};
    }
    std::size_t freePages = 0;
    std::size_t leaves = 0;
    for (std::uint32_t number = 2; number < free.pages.size(); ++number)
        if (free.pages[number]) {
            ++freePages;
            const auto page = ff::readBtreePage(file, number);
            leaves += page && page->type == ff::PageType::TableLeaf ? 1 : 0;
        }
    ADD_FAILURE() << "no free page holds rows of " << table << " (" << fields << " fields) among "
                  << freePages << " free pages, " << leaves << " of them table leaves";
    return {0, 0};
}

// The rows on page `page` of the file `bytes`, as "rowid|values" among
// `rows` (the rows of a table of a file those bytes are).
inline std::set<std::string> rowsOnPage(const std::string& bytes, std::int64_t page,
                                        const std::set<std::string>& rows) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    std::set<std::int64_t> rowids;
    const auto read = ff::readBtreePage(file, static_cast<std::uint32_t>(page));
    for (std::size_t i = 0; read && i < read->cellOffsets.size(); ++i)
        if (const auto cell = ff::readCell(file, *read, i))
            rowids.insert(cell->rowid);
    std::set<std::string> on;
    for (const auto& row : rows)
        if (rowids.contains(rowidOf(row)))
            on.insert(row);
    return on;
}

inline std::string randomPage(const PageMap& map, unsigned seed) {
    std::mt19937 random(seed);
    std::string content(static_cast<std::size_t>(map.pageSize), '\0');
    for (auto& byte : content)
        byte = static_cast<char>(random());
    return content;
}

// The rows a repair set aside in `file`, as "rowid|values" with each field as
// SQL quotes it (as rowsOf writes the rows of a table without a column the
// rowid is).
inline std::set<std::string> rowsSetAside(const std::filesystem::path& file) {
    std::set<std::string> rows;
    if (file.empty())
        return rows;
    auto db = Database::open(file, {.readOnly = true});
    db.forEachRow(
        "SELECT r.RowID || group_concat('|' || quote(f.Value), '') FROM UnplacedRows r JOIN "
        "(SELECT * FROM UnplacedFields ORDER BY RowNo, FieldNo) f USING (RowNo) GROUP BY RowNo",
        {}, [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

// Swaps the roots the list gives the tables `a` and `b`.
inline void swapRoots(Database& db, const std::string& a, const std::string& b) {
    const auto rootOf = [&](const std::string& name) {
        return db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {name}).toInteger();
    };
    const std::int64_t rootA = rootOf(a);
    const std::int64_t rootB = rootOf(b);
    db.execute("PRAGMA writable_schema = ON");
    db.execute("UPDATE sqlite_master SET rootpage = CASE name WHEN ?1 THEN ?4 ELSE ?3 END "
               "WHERE name IN (?1, ?2)",
               {a, b, rootA, rootB});
    db.execute("PRAGMA writable_schema = RESET");
}

// The objects the box names, as "name: what it says of it".
inline std::set<std::string> objectsNamed(const RepairResult& result) {
    std::set<std::string> named;
    for (const auto& object : result.notMade)
        named.insert(object.name + ": " + object.what);
    return named;
}

// Page `page` written over with random bytes from `seed`.
inline Damage randomAt(std::int64_t page, unsigned seed) {
    return [page, seed](std::string& bytes, const PageMap& map) {
        writePage(bytes, map, page, randomPage(map, seed));
        return std::set<std::int64_t>{page};
    };
}

// Rows a file holds in each table, and in all.
inline std::int64_t rowCount(const std::filesystem::path& path, const std::string& table) {
    auto db = Database::open(path, {.readOnly = true});
    return db.scalar("SELECT count(*) FROM \"" + table + "\"").toInteger();
}

}  // namespace tavora::db::repair_testing
