#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/basic/text.h"
#include "repair_test_support.h"

// What the repair writes: SQLite alone writes the repaired file, every row
// through its INSERT, and each table is read back before the result takes
// the damaged file's place.
namespace tavora::db {
namespace {

using namespace repair_testing;

// Two entries of the list of tables that name one table, letter case
// ignored (a person's table renamed with `writable_schema`, one byte): the
// table is the first entry's, its tree's rows in it; every row of the
// other entry's tree is set aside and told as the table's, whether their
// rowids are the table's own or not.
TEST_F(RepairEvidence, OfTwoEntriesOfOneNameTheFirstHoldsTheTable) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::string first;   // the table of the entry listed first
        std::string second;  // the table whose entry is renamed as the first's
        std::string renamed;
        std::string columns;      // of the second, as the first's
        std::int64_t firstRowid;  // of the second's rows
        std::string kind;         // what the second's text values start with
    };
    const std::vector<Case> cases = {
        {"a person's table, rowids alike", "MyA", "MyB", "MyA", "x TEXT, y INTEGER", 1, "b"},
        {"a person's table, rowids apart", "MyA", "MyB", "MyA", "x TEXT, y INTEGER", 3001, "b"},
        {"a program's table, rowids alike", "Exercises", "MyEx", "exercises", "", 1, "e"},
        {"a program's table, rowids apart", "Exercises", "MyEx", "exercises", "", 5001, "e"},
    };
    for (const auto& c : cases) {
        const auto path =
            copyInFolder(intact, "names" + std::to_string(&c - cases.data()), "Profiles.db");
        std::set<std::string> firstRows;
        std::set<std::string> secondRows;
        {
            auto db = Database::open(path);
            db.execute("PRAGMA secure_delete = OFF");
            auto tx = db.transaction();
            if (!c.columns.empty()) {
                db.execute("CREATE TABLE " + c.first + " (" + c.columns + ")");
                for (int n = 1; n <= 3000; ++n)
                    db.execute("INSERT INTO " + c.first + " (rowid, x, y) VALUES (?, ?, ?)",
                               {std::int64_t{n}, 'a' + std::to_string(n), std::int64_t{n}});
            }
            const std::string sql =
                db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {c.first}).toText();
            db.execute("CREATE TABLE " + c.second + sql.substr(sql.find('(') - 1));
            // Each row with its rowid, and a value of its own in each column.
            std::vector<TableColumn> columns;
            std::string names = "rowid";
            std::string marks = "?";
            for (auto column : columnsOf(db, c.second))
                if (!(column.key && column.type == "INTEGER")) {
                    columns.push_back(column);
                    names += ", \"" + column.name + "\"";
                    marks += ", ?";
                }
            const std::string insert =
                "INSERT INTO " + c.second + " (" + names + ") VALUES (" + marks + ")";
            for (int n = 0; n < 3000; ++n) {
                std::vector<basic::Variant> values{c.firstRowid + n};
                for (const auto& column : columns)
                    if (column.type.find("INT") != std::string::npos)
                        values.emplace_back(std::int64_t{n});
                    else if (column.type == "REAL")
                        values.emplace_back(n + 0.5);
                    else
                        values.emplace_back(c.kind + std::to_string(n + 1));
                db.execute(insert, Params(std::move(values)));
            }
            tx.commit();
            firstRows = rowsOf(db).at(c.first);
            secondRows = rowsOf(db).at(c.second);
            db.execute("PRAGMA writable_schema = ON");
            db.execute(
                "UPDATE sqlite_master SET name = ?2, tbl_name = ?2, sql = replace(sql, ?1, ?2) "
                "WHERE name = ?1",
                {c.second, c.renamed});
        }
        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        RepairResult result = *repaired;
        auto db = Database::open(path, {.readOnly = true});
        const Rows now = rowsOf(db);
        db.close();
        ASSERT_TRUE(now.contains(c.first)) << c.what;
        EXPECT_EQ(now.at(c.first), firstRows) << c.what;
        // Rows set aside hold the INTEGER PRIMARY KEY's field as the record
        // does (NULL, the rowid standing in for it): told by their rowids.
        std::set<std::int64_t> keptApart;
        std::set<std::int64_t> secondRowids;
        for (const auto& row : rowsSetAside(result.unplacedFile))
            keptApart.insert(rowidOf(row));
        for (const auto& row : secondRows)
            secondRowids.insert(rowidOf(row));
        EXPECT_EQ(keptApart, secondRowids) << c.what;
        EXPECT_EQ(result.setAsideFrom[c.first], 3000) << c.what;
        for (const auto& [table, rows] : result.setAsideFrom)
            EXPECT_EQ(table, c.first) << c.what << ": " << rows << " set aside";
        EXPECT_TRUE(result.lost.empty()) << c.what;
        EXPECT_FALSE(result.tablesMissing) << c.what;
    }
}

// A person's table whose constraint resolves a conflict of its own (ON
// CONFLICT REPLACE deletes the row already there, IGNORE drops the new
// one), in a file whose index of that constraint is damaged and one row's
// value changed to another's: the rows of the repeated key, which no whole
// index tells apart, are both set aside and told before any is written, so
// that no clause decides; no row goes without a word, and the table reads
// back as written.  A trigger of the person's runs on no row the repair
// writes.
TEST_F(RepairEvidence, AConstraintsOwnConflictClauseNeitherDropsNorReplacesARow) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::string table;
        std::string trigger;
    };
    const std::vector<Case> cases = {
        {"UNIQUE ON CONFLICT REPLACE",
         "Codes (id INTEGER PRIMARY KEY, code TEXT UNIQUE ON CONFLICT REPLACE, note TEXT)", ""},
        {"UNIQUE ON CONFLICT IGNORE",
         "Codes (id INTEGER PRIMARY KEY, code TEXT UNIQUE ON CONFLICT IGNORE, note TEXT)", ""},
        {"a text PRIMARY KEY ON CONFLICT REPLACE",
         "Codes (code TEXT PRIMARY KEY ON CONFLICT REPLACE, note TEXT, id INTEGER)", ""},
        {"a trigger on insert", "Codes (id INTEGER PRIMARY KEY, code TEXT UNIQUE, note TEXT)",
         "CREATE TRIGGER CodesGone AFTER INSERT ON Codes BEGIN DELETE FROM Codes WHERE rowid = "
         "new.rowid - 1; END"},
    };
    for (const auto& c : cases) {
        const auto path =
            copyInFolder(intact, "clause" + std::to_string(&c - cases.data()), "Profiles.db");
        std::set<std::string> rows;
        {
            auto db = Database::open(path);
            auto tx = db.transaction();
            db.execute("CREATE TABLE " + c.table);
            insertCodes(db, "INSERT INTO Codes (rowid, code, note, id) VALUES (?1, ?2, ?3, ?1)",
                        400);
            if (!c.trigger.empty())
                db.execute(c.trigger);
            tx.commit();
            rows = rowsOf(db).at("Codes");
        }
        // Row 7 given row 3's code, and every page of the index that would
        // deny it random.
        std::string bytes = fileBytes(path);
        const PageMap map = pageMapOf(path);
        bool changed = false;
        for (const std::int64_t leaf : map.leaves.at("Codes"))
            changed = changed || replaceInPage(bytes, map, leaf, "c0007", "c0003");
        ASSERT_TRUE(changed) << c.what;
        for (const auto* pages : {&map.leaves, &map.interior})
            if (pages->contains("sqlite_autoindex_Codes_1"))
                for (const std::int64_t page : pages->at("sqlite_autoindex_Codes_1"))
                    writePage(bytes, map, page, randomPage(map, static_cast<unsigned>(page)));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        RepairResult result = *repaired;
        auto db = Database::open(path, {.readOnly = true});
        std::set<std::string> expected = rows;
        std::erase_if(expected, [](const std::string& row) {
            return row.find("'note 3'") != std::string::npos ||
                   row.find("'note 7'") != std::string::npos;
        });
        EXPECT_EQ(rowsOf(db).at("Codes"), expected) << c.what;
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Codes NOT INDEXED").toInteger(), 398) << c.what;
        db.close();
        const auto aside = rowsSetAside(result.unplacedFile);
        for (const char* row : {"'c0003'|'note 3'", "'c0003'|'note 7'"})
            EXPECT_TRUE(std::any_of(aside.begin(), aside.end(), [&](const std::string& kept) {
                return kept.find(row) != std::string::npos;
            })) << c.what << ": " << row;
        EXPECT_EQ(result.setAsideFrom["Codes"], 2) << c.what;
    }
}

// A person's trigger that writes when a row goes in (after it or before
// it, into another table or into its own; instead of a row of a view), in a
// file the repair salvages (an unrelated leaf random) or compacts (a leaf of
// an unrelated index random): no trigger runs on a row the repair writes.
// The rows of the trigger's table and of the table it writes are kept
// exactly as the file held them (none invented, doubled, changed or set
// aside for a conflict the trigger made), neither table is told in the box,
// and the trigger is kept as the file held it.
TEST_F(RepairEvidence, APersonsTriggerRunsOnNoRowTheRepairWrites) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::string written;  // the table the trigger writes
        std::string trigger;  // named Fires
        std::string into;     // where the person's rows go in
    };
    constexpr const char* kWrites = "INSERT INTO U (t, v) VALUES (new.id, new.v)";
    const std::vector<Case> cases = {
        {"after a row, into another table", "U (id INTEGER PRIMARY KEY, t INTEGER, v TEXT)",
         std::string("CREATE TRIGGER Fires AFTER INSERT ON T BEGIN ") + kWrites + "; END", "T"},
        {"before a row, into another table", "U (id INTEGER PRIMARY KEY, t INTEGER, v TEXT)",
         std::string("CREATE TRIGGER Fires BEFORE INSERT ON T BEGIN ") + kWrites + "; END", "T"},
        {"after a row, into another table's UNIQUE key",
         "U (id INTEGER PRIMARY KEY, t INTEGER UNIQUE, v TEXT)",
         std::string("CREATE TRIGGER Fires AFTER INSERT ON T BEGIN ") + kWrites + "; END", "T"},
        {"after a row, into its own table", "U (id INTEGER PRIMARY KEY, t INTEGER, v TEXT)",
         "CREATE TRIGGER Fires AFTER INSERT ON T BEGIN UPDATE T SET v = v || ' seen' WHERE id = "
         "new.id; END",
         "T"},
        {"instead of a row of a view", "U (id INTEGER PRIMARY KEY, t INTEGER UNIQUE, v TEXT)",
         std::string("CREATE TRIGGER Fires INSTEAD OF INSERT ON TV BEGIN INSERT INTO T (id, v) "
                     "VALUES (new.id, new.v); ") +
             kWrites + "; END",
         "TV"},
    };
    struct Path {
        const char* what;
        bool salvaged;
        const char* leafOf;  // whose first leaf is random
    };
    const Path paths[] = {{"salvaged", true, "MPWaterCoffee"},
                          {"compacted", false, "UserRecorder_Food"}};
    int copy = 0;
    for (const auto& c : cases) {
        for (const auto& path : paths) {
            const std::string what = c.what + std::string(", ") + path.what;
            const auto file =
                copyInFolder(intact, "trigger" + std::to_string(++copy), "Profiles.db");
            Rows held;
            std::string trigger;
            {
                auto db = Database::open(file);
                auto tx = db.transaction();
                db.execute("CREATE TABLE T (id INTEGER PRIMARY KEY, v TEXT)");
                db.execute("CREATE TABLE " + c.written);
                db.execute("CREATE VIEW TV AS SELECT id, v FROM T");
                db.execute(c.trigger);
                for (std::int64_t n = 1; n <= 300; ++n)
                    db.execute("INSERT INTO " + c.into + " (id, v) VALUES (?1, 'row ' || ?1)", {n});
                // Rows of U of its own, beside those the trigger wrote.
                for (std::int64_t n = 1; n <= 20; ++n)
                    db.execute("INSERT INTO U (t, v) VALUES (?1, 'own ' || ?1)", {-n});
                tx.commit();
                held = rowsOf(db);
                trigger = db.scalar("SELECT sql FROM sqlite_master WHERE name = 'Fires'").toText();
            }
            std::string bytes = fileBytes(file);
            const PageMap map = pageMapOf(file);
            writePage(bytes, map, map.leaves.at(path.leafOf).front(), randomPage(map, 11));
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

            const ScopedWriteFault writes(0);
            const auto repaired = repairedSound(file, what);
            if (!repaired)
                continue;
            const auto named = writes.writesNamed();
            EXPECT_EQ(std::find(named.begin(), named.end(), "salvaged copy") != named.end(),
                      path.salvaged)
                << what;
            auto db = Database::open(file, {.readOnly = true});
            const Rows now = rowsOf(db);
            for (const char* table : {"T", "U"}) {
                ASSERT_TRUE(now.contains(table)) << what << ": " << table;
                EXPECT_EQ(now.at(table), held.at(table)) << what << ": " << table;
                EXPECT_FALSE(repaired->setAsideFrom.contains(table)) << what << ": " << table;
                EXPECT_TRUE(std::none_of(repaired->lost.begin(), repaired->lost.end(),
                                         [&](const LostRows& lost) { return lost.table == table; }))
                    << what << ": " << table;
            }
            EXPECT_EQ(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'Fires'").toText(),
                      trigger)
                << what;
        }
    }
}

// A person's trigger on a shadow table of a full-text table (its settings,
// its index's data), whose settings page is random: the settings' version
// row the repair writes back and the index the module makes again run no
// trigger, so the table the trigger writes keeps exactly its rows, and the
// full-text table answers as before.
TEST_F(RepairEvidence, APersonsTriggerOnAShadowTableRunsOnNoRowTheRepairWrites) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    constexpr const char* kQuery = "SELECT group_concat(rowid) FROM F WHERE F MATCH 'word3'";
    int copy = 0;
    for (const std::string shadow : {"F_config", "F_data"}) {
        const auto file = copyInFolder(intact, "shadow" + std::to_string(++copy), "Profiles.db");
        std::string answer;
        {
            auto db = Database::open(file);
            auto tx = db.transaction();
            db.execute(
                "CREATE VIRTUAL TABLE F USING fts5(title, body, tokenize='porter unicode61')");
            for (std::int64_t n = 1; n <= 600; ++n)
                db.execute(
                    "INSERT INTO F (rowid, title, body) VALUES (?1, 'doc ' || ?1, 'word' || (?1 "
                    "% 7) || ' text ' || ?1)",
                    {n});
            db.execute("CREATE TABLE U (id INTEGER PRIMARY KEY, seen TEXT)");
            db.execute("INSERT INTO U (seen) VALUES ('own')");
            db.execute("CREATE TRIGGER Fires AFTER INSERT ON " + shadow +
                       " BEGIN INSERT INTO U (seen) VALUES ('fired'); END");
            tx.commit();
            answer = db.scalar(kQuery).toText();
        }
        std::string bytes = fileBytes(file);
        const PageMap map = pageMapOf(file);
        writePage(bytes, map, map.roots.at("F_config"), randomPage(map, 23));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(file, shadow);
        if (!repaired)
            continue;
        EXPECT_TRUE(objectsNamed(*repaired).contains("F: its settings were lost")) << shadow;
        auto db = Database::open(file, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT group_concat(seen) FROM U").toText(), "own") << shadow;
        EXPECT_EQ(db.scalar(kQuery).toText(), answer) << shadow;
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Fires'").toInteger(),
                  1)
            << shadow;
    }
}

// The files of a folder, by name.
std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A result whose table does not hold the rows written into it (changed by
// the test in the salvage, between its writing and its check: a row taken
// out, or a table the repair did not make, with a row) is the repair's own
// fault: the error names the table, the damaged file stays as it was and
// nothing is left beside it.  Repaired again with that table emptied, every
// row of it is set aside and told as its own, and the file opens sound at
// the next start.
TEST_F(RepairEvidence, ATableThatDoesNotReadBackLeavesTheFileAsItWas) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const auto damage = [](std::string& bytes, const PageMap& map) {
        const std::int64_t leaf = map.leaves.at("MPWaterCoffee").front();
        writePage(bytes, map, leaf, randomPage(map, 5));
        return std::set<std::int64_t>{leaf};
    };
    std::set<std::int64_t> damaged;
    std::vector<std::string> named;
    {
        const auto path = damagedCopy(intact, damage, damaged);
        const ScopedWriteFault counter(0);
        repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        named = counter.writesNamed();
    }
    const auto settled = std::find(named.begin(), named.end(), "salvage settled");
    ASSERT_NE(settled, named.end());
    struct Case {
        std::string what;
        std::string change;  // made in the salvage
        std::string table;   // that does not read back
    };
    const std::vector<Case> cases = {
        {"a row taken out", "DELETE FROM Journal WHERE rowid = (SELECT max(rowid) FROM Journal)",
         "Journal"},
        {"a table not made, with a row", "CREATE TABLE Stray (x); INSERT INTO Stray VALUES (1)",
         "Stray"},
    };
    std::int64_t journal = 0;
    std::filesystem::path path;
    std::string bytes;
    for (const auto& c : cases) {
        path = damagedCopy(intact, damage, damaged);
        const auto folder = path.parent_path();
        bytes = fileBytes(path);
        const ScopedWriteFault fault(static_cast<int>(settled - named.begin()) + 1, [&] {
            for (const auto& name : filesIn(folder))
                if (name.ends_with(".salvage.tmp")) {
                    auto salvage = Database::open(folder / name);
                    journal = salvage.scalar("SELECT count(*) FROM Journal").toInteger();
                    for (const auto& statement : basic::split(c.change, "; "))
                        salvage.execute(statement);
                }
        });
        try {
            repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
            ADD_FAILURE() << c.what << ": a result that does not read back took the file's place";
        } catch (const TablesNotReadBack& error) {
            EXPECT_EQ(error.number(), err::DatabaseDamaged) << c.what;
            EXPECT_EQ(error.tables(), std::vector<std::string>{c.table}) << c.what;
            EXPECT_NE(error.description().find(path.string()), std::string::npos)
                << error.description();
            EXPECT_NE(error.description().find(c.table), std::string::npos) << error.description();
        }
        EXPECT_TRUE(fault.fired()) << c.what;
        EXPECT_EQ(fileBytes(path), bytes) << c.what;
        EXPECT_EQ(filesIn(folder), std::set<std::string>{"Profiles.db"}) << c.what;
    }
    ASSERT_GT(journal, 0);

    RepairResult result =
        repairAndCompact(path, RepairScope::SalvageRows, profilesSchema(), {"Journal"});
    EXPECT_EQ(fileBytes(result.keptOriginal), bytes);
    EXPECT_EQ(result.emptied, std::vector<std::string>{"Journal"});
    EXPECT_EQ(result.setAsideFrom["Journal"], journal);
    EXPECT_TRUE(std::none_of(result.lost.begin(), result.lost.end(), [](const LostRows& lost) {
        return lost.table == "Journal";
    })) << "rows set aside are told as set aside, not lost";
    EXPECT_EQ(result.unaccounted, 0);
    {
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Journal").toInteger(), 0);
        auto original = Database::open(intact, {.readOnly = true});
        EXPECT_EQ(rowsOf(db).at("UserRecorder"), rowsOf(original).at("UserRecorder"));
    }
    std::int64_t journalAside = 0;
    for (const auto& row : rowsSetAside(result.unplacedFile))
        journalAside += row.find("Journal ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(journalAside, journal);
    testing::expectSoundAtNextStart(path, "the repaired file", profilesSchema());
}

// The word AUTOINCREMENT in a table's text that does not make the table
// AUTOINCREMENT (in a column's default, in a column's name), in a file
// without SQLite's counters: the repair makes none.
TEST_F(RepairEvidence, TheWordAutoincrementMakesNoCounters) {
    const std::vector<std::string> tables = {
        "wordauto (id INTEGER PRIMARY KEY, note TEXT DEFAULT 'no AUTOINCREMENT here')",
        "wordauto (id INTEGER PRIMARY KEY, \"AUTOINCREMENT\" TEXT, note TEXT)",
    };
    for (const auto& table : tables) {
        const auto path = folder_ / ("auto" + std::to_string(&table - tables.data()) + ".db");
        {
            auto db = Database::create(path);
            db.execute("CREATE TABLE " + table);
            db.execute("CREATE TABLE other (x TEXT)");
            auto tx = db.transaction();
            for (int n = 1; n <= 300; ++n) {
                db.execute("INSERT INTO wordauto (id, note) VALUES (?, ?)",
                           {std::int64_t{n}, "note " + std::to_string(n)});
                db.execute("INSERT INTO other (x) VALUES (?)", {std::string(200, 'x')});
            }
            tx.commit();
        }
        std::string bytes = fileBytes(path);
        const PageMap map = pageMapOf(path);
        writePage(bytes, map, map.leaves.at("other").front(), randomPage(map, 9));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        try {
            repairAndCompact(path);
        } catch (const basic::Error& error) {
            ADD_FAILURE() << table << ": " << error.number() << " " << error.description();
            continue;
        }
        testing::expectSoundAtNextStart(path, table, {});
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT count(*) FROM wordauto").toInteger(), 300) << table;
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")
                      .toInteger(),
                  0)
            << table;
    }
}

}  // namespace
}  // namespace tavora::db
