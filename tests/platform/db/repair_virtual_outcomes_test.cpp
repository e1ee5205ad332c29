#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/repair/schema_claims.h"
#include "platform/db/repair/start_up_check.h"
#include "platform/db/repair/virtual_entries.h"
#include "repair_test_support.h"

// A person's virtual tables this SQLite cannot use, or whose entry or
// settings the file lost, in a file the repair salvages: the person gets
// in, each such table is kept as the file held it, kept as plain tables, or
// made whole again, and named where it is not as it was; every row of its
// shadow tables is kept or told; the next start finds the file sound.
namespace tavora::db {
namespace {

using namespace repair_testing;

// The compress and uncompress functions another tool gives its connection:
// both keep the text as it is.
void asIs(sqlite3_context* context, int count, sqlite3_value** values) {
    if (count > 0)
        sqlite3_result_value(context, values[0]);
}

void withCompressFunctions(Database& db) {
    for (const char* name : {"zipc", "unzipc"})
        sqlite3_create_function(db.connection()->handle(), name, 1, SQLITE_UTF8, nullptr, asIs,
                                nullptr, nullptr);
}

// A full-text table `name` of `docs` documents (`create` makes it), its
// rows numbered from 1, each with 'word' and its number modulo 7.
void addDocuments(Database& db, const std::string& create, const std::string& name, int docs,
                  const char* rowid = "rowid") {
    db.execute(create);
    for (int n = 1; n <= docs; ++n)
        db.execute("INSERT INTO \"" + name + "\" (" + rowid +
                       ", title, body) VALUES (?1, 'doc ' || ?1, 'word' || (?1 % 7) || ' text ' "
                       "|| ?1)",
                   {std::int64_t{n}});
}

// An fts5 table F over the content of a table Doc of one document.
void addOneExternalDocument(Database& db) {
    db.execute("CREATE TABLE Doc (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
    db.execute("INSERT INTO Doc VALUES (1, 'first title', 'first body')");
    db.execute("CREATE VIRTUAL TABLE F USING fts5(title, body, content='Doc', content_rowid='id')");
    db.execute("INSERT INTO F (F) VALUES ('rebuild')");
}

// An fts4 table `name` of one column holding `docs` entries.
void addEntries(Database& db, const std::string& name, int docs) {
    db.execute("CREATE VIRTUAL TABLE \"" + name + "\" USING fts4(entry)");
    db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
               "INSERT INTO \"" + name + "\" (docid, entry) SELECT i, 'entry ' || i || ' word' "
               "|| (i % 7) FROM n",
               {std::int64_t{docs}});
}

// Every row of `table` as its fields quoted, whatever its key.
std::multiset<std::string> rowsOfTable(Database& db, const std::string& table) {
    std::string fields;
    db.forEachRow("SELECT name FROM pragma_table_info(?)", {table}, [&](const RowView& row) {
        fields += (fields.empty() ? "" : "||'|'||") + std::string("quote(\"") + row.text(0) + "\")";
    });
    std::multiset<std::string> rows;
    db.forEachRow("SELECT " + fields + " FROM \"" + table + "\"", {},
                  [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

void setEntryText(Database& db, const std::string& name, const std::string& sql) {
    db.execute("PRAGMA writable_schema = ON");
    db.execute("UPDATE sqlite_master SET sql = ? WHERE name = ?", {sql, name});
    db.execute("PRAGMA writable_schema = RESET");
}

// What a file held once `make` wrote the person's objects in a
// transaction: the rows of each of `shadows`, and the answer to `query`
// (none when empty); `then` runs on it after.
struct HeldBefore {
    std::map<std::string, std::multiset<std::string>> rows;
    std::string answer;
};

HeldBefore madeAndRead(const std::filesystem::path& path,
                       const std::function<void(Database&)>& make,
                       const std::vector<std::string>& shadows, const std::string& query,
                       const std::function<void(Database&)>& then) {
    HeldBefore held;
    auto db = Database::open(path);
    auto tx = db.transaction();
    make(db);
    tx.commit();
    for (const auto& shadow : shadows)
        held.rows[shadow] = rowsOfTable(db, shadow);
    if (!query.empty())
        held.answer = db.scalar(query).toText();
    if (then)
        then(db);
    return held;
}

// What the box says of `table`; "" when it does not name it.
std::string saidOf(const RepairResult& repaired, const std::string& table) {
    for (const auto& object : repaired.notMade)
        if (object.name == table)
            return object.what;
    return {};
}

enum class Kept {
    AsBefore,      // kept, not named, its query answering as before
    KeptAsHeld,    // "kept as the file held it; this program cannot use it: ..."
    PlainTables,   // its entry left out, its shadow tables kept as plain tables
    SettingsLost,  // made whole again, named for its settings
};

class VirtualOutcomesRepair : public RepairEvidence {};

TEST_F(VirtualOutcomesRepair, ATableThisSqliteCannotUseIsKeptOrNamedAndThePersonGetsIn) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::function<void(Database&)> make;  // the person's objects, rows written
        std::string table;                    // the virtual table the case is about
        std::vector<std::string> shadows;     // its shadow tables whose rows are kept
        Kept outcome;
        std::string query = {};  // answers as before where the table is kept usable
        // A fault more than the unrelated leaf: the pages as mapped, the bytes.
        std::function<void(std::string&, const PageMap&)> fault = {};
        std::string entryText = {};  // written into the table's entry once its rows are read
        std::string lacked = {};     // what this SQLite lacks, for a table kept as held
        std::string shadowNamed = {};  // a shadow table named in the box, as "name: what"
    };
    const std::string fts5Shadows[] = {"_data", "_idx", "_content", "_docsize", "_config"};
    const auto shadowsOf = [&](const std::string& name, bool withConfig = true) {
        std::vector<std::string> names;
        for (const auto& suffix : fts5Shadows)
            if (withConfig || suffix != std::string("_config"))
                names.push_back(name + suffix);
        return names;
    };
    const std::vector<Case> cases = {
        {"an fts4 table whose compress functions this program lacks",
         [](Database& db) {
             withCompressFunctions(db);
             addDocuments(db,
                          "CREATE VIRTUAL TABLE F4C USING fts4 (title, body, compress=zipc, "
                          "uncompress=unzipc)",
                          "F4C", 300, "docid");
         },
         "F4C",
         {"F4C_content", "F4C_segments", "F4C_segdir", "F4C_docsize", "F4C_stat"},
         Kept::KeptAsHeld,
         {},
         {},
         {},
         "no such function: zipc"},
        {"a virtual table of a module this program lacks",
         [](Database& db) {
             db.execute("PRAGMA writable_schema = ON");
             db.execute(
                 "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES "
                 "('table', 'M', 'M', 0, 'CREATE VIRTUAL TABLE M USING elsewhere(a, b)')");
             db.execute("PRAGMA writable_schema = RESET");
         },
         "M",
         {},
         Kept::KeptAsHeld,
         {},
         {},
         {},
         "no such module: elsewhere"},
        {"an fts5 table keeping its content beside another",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE Notes USING fts5(title, body)", "Notes", 300);
             addDocuments(db, "CREATE VIRTUAL TABLE Tags USING fts5(title, body)", "Tags", 300);
         },
         "Notes", shadowsOf("Notes"), Kept::AsBefore,
         "SELECT group_concat(rowid) FROM Notes WHERE Notes MATCH 'word3'"},
        {"an fts5 table keeping its content beside a contentless one",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE Notes USING fts5(title, body)", "Notes", 300);
             addDocuments(db, "CREATE VIRTUAL TABLE Tags USING fts5(title, body, content='')",
                          "Tags", 300);
         },
         "Notes", shadowsOf("Notes"), Kept::AsBefore,
         "SELECT group_concat(rowid) FROM Notes WHERE Notes MATCH 'word3'"},
        {"an fts5 table keeping its content beside an external-content one",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE Notes USING fts5(title, body)", "Notes", 300);
             db.execute("CREATE TABLE Doc (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
             db.execute("INSERT INTO Doc SELECT rowid, title, body FROM Notes");
             addDocuments(db,
                          "CREATE VIRTUAL TABLE Tags USING fts5(title, body, content='Doc', "
                          "content_rowid='id')",
                          "Tags", 300);
         },
         "Notes", shadowsOf("Notes"), Kept::AsBefore,
         "SELECT group_concat(rowid) FROM Notes WHERE Notes MATCH 'word3'"},
        {"an fts5 table keeping its content whose _data root and a leaf the free list names",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE F USING fts5(title, body)", "F", 2000);
             // Free pages, the dropped table's rows still on them.
             db.execute("PRAGMA secure_delete = OFF");
             db.execute("CREATE TABLE Gone (id INTEGER PRIMARY KEY, note TEXT)");
             db.execute(
                 "INSERT INTO Gone WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                 "FROM n WHERE i < 600) SELECT i, printf('gone %d %.40c', i, 'g') FROM n");
             db.execute("DROP TABLE Gone");
         },
         "F",
         shadowsOf("F"),
         Kept::AsBefore,
         "SELECT group_concat(rowid) FROM F WHERE F MATCH 'word3'",
         [](std::string& bytes, const PageMap& map) {
             const auto trunk = static_cast<std::size_t>((map.firstTrunk - 1) * map.pageSize);
             bytes.replace(trunk + 8, 4, bigEndian32(map.roots.at("F_data")));
             bytes.replace(trunk + 12, 4, bigEndian32(map.leaves.at("F_data").at(1)));
         },
         {},
         {},
         std::string("F_data: ") + kPagesOnFreeList},
        {"an fts5 table whose _config holds another format's version",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE F USING fts5(title, body)", "F", 300);
             db.execute("UPDATE F_config SET v = 5 WHERE k = 'version'");
         },
         "F",
         shadowsOf("F"),
         Kept::KeptAsHeld,
         {},
         {},
         {},
         "invalid fts5 file format (found 5, expected 4) - run 'rebuild'"},
        {"an fts5 table keeping its content whose _config page is random",
         [](Database& db) {
             addDocuments(db,
                          "CREATE VIRTUAL TABLE F USING fts5(title, body, tokenize='porter "
                          "unicode61')",
                          "F", 600);
         },
         "F", shadowsOf("F", false), Kept::SettingsLost,
         "SELECT group_concat(rowid) FROM F WHERE F MATCH 'word3'",
         [](std::string& bytes, const PageMap& map) {
             writePage(bytes, map, map.roots.at("F_config"), randomPage(map, 23));
         }},
        {"an fts5 table of a tokenizer this program lacks",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE F USING fts5(title, body)", "F", 300);
         },
         "F",
         shadowsOf("F"),
         Kept::KeptAsHeld,
         {},
         {},
         "CREATE VIRTUAL TABLE F USING fts5(title, body, tokenize='elsewhere')",
         "no such tokenizer: elsewhere"},
        {"a virtual table's entry that does not parse",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE V USING fts5(title, body)", "V", 300);
         },
         "V",
         shadowsOf("V"),
         Kept::PlainTables,
         {},
         {},
         "CREATE VIRTUAL TABLE V USING fts5(title, body"},
        {"a virtual table's entry that makes another table",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE V USING fts5(title, body)", "V", 300);
         },
         "V",
         shadowsOf("V"),
         Kept::PlainTables,
         {},
         {},
         "CREATE VIRTUAL TABLE W USING fts5(title, body)"},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "virtual" + std::to_string(++copy), "Profiles.db");
        std::string entry;
        const auto [before, answer] = madeAndRead(path, c.make, c.shadows, c.query, [&](Database& db) {
            entry = db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {c.table}).toText();
        });
        const PageMap map = pageMapOf(path);
        if (!c.entryText.empty()) {
            auto db = Database::open(path);
            setEntryText(db, c.table, c.entryText);
            entry = c.entryText;
        }
        std::string bytes = fileBytes(path);
        if (c.fault)
            c.fault(bytes, map);
        writePage(bytes, map, map.leaves.at("MPWaterCoffee").front(), randomPage(map, 7));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        const std::string said = saidOf(*repaired, c.table);
        auto db = Database::open(path, {.readOnly = true});
        const auto held = db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {c.table});
        switch (c.outcome) {
            case Kept::AsBefore:
                EXPECT_EQ(said, "") << c.what;
                break;
            case Kept::KeptAsHeld:
                EXPECT_EQ(said, "kept as the file held it; this program cannot use it: " + c.lacked)
                    << c.what;
                break;
            case Kept::PlainTables:
                EXPECT_TRUE(said.starts_with("kept as plain tables: its module could not use "
                                             "them: ") &&
                            said.ends_with("; to make it again, drop them first"))
                    << c.what << ": " << said;
                break;
            case Kept::SettingsLost:
                EXPECT_EQ(said, "its settings were lost") << c.what;
                EXPECT_EQ(db.scalar("SELECT v FROM F_config WHERE k = 'version'").toInteger(), 4)
                    << c.what;
                break;
        }
        if (c.outcome == Kept::PlainTables) {
            EXPECT_TRUE(held.isNull()) << c.what << ": its text was written back";
        } else {
            EXPECT_EQ(held.toText(), entry) << c.what;
        }
        if (!c.shadowNamed.empty()) {
            EXPECT_TRUE(objectsNamed(*repaired).contains(c.shadowNamed)) << c.what;
        }
        for (const auto& [shadow, rows] : before) {
            EXPECT_EQ(rowsOfTable(db, shadow), rows) << c.what << ": " << shadow;
        }
        if (!c.query.empty()) {
            EXPECT_EQ(db.scalar(c.query).toText(), answer) << c.what;
        }
    }
}

// A fault that writes `from` in the statement of `table` as `to`.
std::function<void(Database&)> rewritten(const std::string& table, const std::string& from,
                                         const std::string& to) {
    return [=](Database& db) {
        std::string sql =
            db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {table}).toText();
        sql.replace(sql.find(from), from.size(), to);
        setEntryText(db, table, sql);
    };
}

// `entries` boxes of an rtree `name` of two dimensions, from `first` on.
void addBoxes(Database& db, const std::string& name, int first, int entries) {
    db.execute("CREATE VIRTUAL TABLE " + name + " USING rtree(id, x0, x1, y0, y1)");
    db.execute("WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
               "INSERT INTO " + name + " SELECT i, i, i + 1, i % 97, i % 97 + 2 FROM n",
               {std::int64_t{first}, std::int64_t{first + entries - 1}});
}

// A person's virtual table whose pages SQLite's own check finds whole but
// that its module cannot read (its shadow tables' roots swapped, or a
// shadow table's statement naming a column otherwise), nothing else
// damaged: start-up finds the file damaged, and the repair makes the table
// again from its content (or a shadow table keyed otherwise than its module
// writes it from the module's statement), answering as before, or, where it
// cannot, leaves it out as plain tables holding every row and names it;
// arguments its module cannot parse are damage too.  Virtual tables of every
// option that are whole, and one of an option this SQLite does not know, are
// no damage: the file starts as it is.
TEST_F(VirtualOutcomesRepair, AVirtualTableItsModuleCannotReadIsSeenAtStartAndMadeReadable) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    enum class Read { Sound, MadeAgain, PlainTables };
    struct Case {
        std::string what;
        std::function<void(Database&)> make;   // the person's objects, rows written
        std::function<void(Database&)> fault;  // none for a sound file
        Read outcome;
        std::string table = {};
        std::string query = {};  // answers as before where the table is made again
        std::vector<std::string> shadows = {};  // kept as plain tables, with every row
    };
    const std::vector<Case> cases = {
        {"virtual tables of every option, whole",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE A USING fts5(title UNINDEXED, body)", "A",
                          50);
             addDocuments(db, "CREATE VIRTUAL TABLE B USING fts5(title, body, detail=none)", "B",
                          50);
             addDocuments(db, "CREATE VIRTUAL TABLE C USING fts5(title, body, detail=column)",
                          "C", 50);
             addDocuments(db, "CREATE VIRTUAL TABLE D USING fts5(title, body, tokenize=trigram)",
                          "D", 50);
             addDocuments(db, "CREATE VIRTUAL TABLE E USING fts5(title, body, content='')", "E",
                          50);
             addDocuments(db, "CREATE VIRTUAL TABLE G USING fts4(title, body, notindexed=title)",
                          "G", 50, "docid");
             db.execute("CREATE TABLE Doc (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
             db.execute("INSERT INTO Doc VALUES (1, '\"quoted\" ' || printf('%.300c', 'x'), "
                        "'a \"said\" b')");
             db.execute("CREATE VIRTUAL TABLE H USING fts5(title, body, content='Doc', "
                        "content_rowid='id')");
             db.execute("INSERT INTO H (H) VALUES ('rebuild')");
             db.execute("CREATE VIRTUAL TABLE I USING fts4(title, body)");
             db.execute("INSERT INTO I SELECT title, body FROM Doc");
             db.execute("CREATE VIRTUAL TABLE R USING rtree(id, x0, x1)");
             db.execute("INSERT INTO R VALUES (1, 1, 2)");
             // An index of some of another table's rows, and rows of
             // another language than the one a search takes by default.
             db.execute("INSERT INTO Doc VALUES (2, 'second title', 'second body')");
             db.execute("CREATE VIRTUAL TABLE P USING fts5(title, body, content='Doc', "
                        "content_rowid='id')");
             db.execute("INSERT INTO P (rowid, title, body) "
                        "SELECT id, title, body FROM Doc WHERE id = 2");
             db.execute("CREATE VIRTUAL TABLE L USING fts4(title, body, languageid=\"lid\")");
             db.execute("INSERT INTO L (title, body, lid) VALUES ('first words', 'of one', 1)");
         },
         {},
         Read::Sound},
        {"an fts4 table whose _segments and _docsize roots are swapped",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE F USING fts4(title, body)", "F", 600,
                          "docid");
         },
         [](Database& db) { swapRoots(db, "F_segments", "F_docsize"); }, Read::MadeAgain, "F",
         "SELECT group_concat(docid) FROM F WHERE F MATCH 'word3'"},
        {"an fts5 table keeping its content whose _data and _docsize roots are swapped",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE F USING fts5(title, body)", "F", 600);
         },
         [](Database& db) { swapRoots(db, "F_data", "F_docsize"); }, Read::MadeAgain, "F",
         "SELECT group_concat(rowid) FROM F WHERE F MATCH 'word3'"},
        // A content tree of another table's rows of two columns reads
        // whole, its values blobs no search is made from: the row the
        // index finds for its first term holds no such term, or is not
        // there.
        {"an fts4 table of one column whose _content and _docsize roots are swapped",
         [](Database& db) { addEntries(db, "F", 300); },
         [](Database& db) { swapRoots(db, "F_content", "F_docsize"); }, Read::MadeAgain, "F",
         "SELECT group_concat(docid) FROM F WHERE F MATCH 'word3'"},
        {"an fts4 table of one column whose _content and _stat roots are swapped",
         [](Database& db) { addEntries(db, "F", 300); },
         [](Database& db) { swapRoots(db, "F_content", "F_stat"); }, Read::MadeAgain, "F",
         "SELECT group_concat(docid) FROM F WHERE F MATCH 'word3'"},
        // Each segment of a table's index is sought through the other's
        // _idx: the whole read of every term finds each, and a search of
        // the first row's words (on the first page of the first segment)
        // finds it, but a search of a later term misses its pages.
        {"two fts5 tables whose _idx roots are swapped",
         [](Database& db) {
             db.execute("CREATE VIRTUAL TABLE F USING fts5(title, body)");
             db.execute("CREATE VIRTUAL TABLE G USING fts5(title, body)");
             db.execute("INSERT INTO F (rowid, title, body) VALUES (1, 'aa', 'ab')");
             db.execute("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 300) INSERT INTO F (rowid, title, body) SELECT i, 'note ' "
                        "|| i, 'word' || (i % 7) || ' text term' || i || ' and more words' "
                        "FROM n");
             db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 300) INSERT INTO G (rowid, title, body) SELECT i, 'doc ' "
                        "|| i, 'word' || (i % 7) || ' body term' || i FROM n");
         },
         [](Database& db) { swapRoots(db, "F_idx", "G_idx"); }, Read::MadeAgain, "F",
         "SELECT group_concat(rowid) FROM F WHERE F MATCH 'word3'"},
        // Its index's last page, renumbered past the end of its segment:
        // no search of one term nor a first row meets it.
        {"an fts5 table over a table's content, its index's last page renumbered",
         [](Database& db) {
             db.execute("CREATE TABLE Doc (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
             db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 600) INSERT INTO Doc SELECT i, 'doc ' || i, 'word' || (i % 7) "
                        "|| ' body term' || i FROM n");
             db.execute("CREATE VIRTUAL TABLE F USING fts5(title, body, content='Doc', "
                        "content_rowid='id')");
             db.execute("INSERT INTO F (F) VALUES ('rebuild')");
         },
         [](Database& db) {
             db.execute("UPDATE F_data SET id = id + 1000 WHERE id = (SELECT max(id) FROM F_data)");
         },
         Read::MadeAgain, "F", "SELECT group_concat(rowid) FROM F WHERE F MATCH 'word3'"},
        {"an fts4 table whose _segdir statement names a column otherwise",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE F USING fts4(title, body)", "F", 300,
                          "docid");
         },
         rewritten("F_segdir", "root BLOB", "roof BLOB"),
         Read::PlainTables, "F", {},
         {"F_content", "F_segments", "F_segdir", "F_docsize", "F_stat"}},
        // Its 'rebuild' fails only when fts5 writes its pending terms.
        {"an fts5 table whose _idx statement names a column otherwise",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE F USING fts5(title, body)", "F", 300);
         },
         rewritten("F_idx", "pgno", "Zpgno"),
         Read::PlainTables, "F", {},
         {"F_data", "F_idx", "F_content", "F_docsize", "F_config"}},
        // Their loads fail with SQLite's plain error, as one this SQLite
        // lacks a tokenizer or file format for: the shadow table tells.
        {"an fts5 table whose _config statement names a column otherwise",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE F USING fts5(title, body)", "F", 300);
         },
         rewritten("F_config", " v)", " \x91)"),
         Read::PlainTables, "F", {},
         {"F_data", "F_idx", "F_content", "F_docsize", "F_config"}},
        {"an external-content fts5 table whose _config statement names a column otherwise",
         addOneExternalDocument,
         rewritten("F_config", "(k ", "(key "),
         Read::PlainTables, "F", {},
         {"F_data", "F_idx", "F_docsize", "F_config"}},
        {"an rtree whose _node statement names a column otherwise",
         [](Database& db) { addBoxes(db, "R", 1, 500); },
         rewritten("R_node", "nodeno", "Codeno"),
         Read::PlainTables, "R", {},
         {"R_node", "R_rowid", "R_parent"}},
        // Its rowid column a column of its own, every value NULL: the
        // module's own statement of the table is the witness.
        {"an rtree whose _rowid statement no longer keys the table by its rowid",
         [](Database& db) { addBoxes(db, "R", 1, 500); },
         rewritten("R_rowid", "PRIMARY KEY", "PRIMARI KEY"),
         Read::MadeAgain, "R", "SELECT group_concat(x0) FROM R WHERE id IN (5, 250, 499)"},
        // Text no SQLite's module parses; an option it does not know may
        // be a newer SQLite's.
        {"an external-content fts5 table whose options no longer parse",
         addOneExternalDocument,
         rewritten("F", "', content_rowid", "'8 content_rowid"),
         Read::PlainTables, "F", {},
         {"F_data", "F_idx", "F_docsize", "F_config"}},
        {"an fts5 table of an option this SQLite does not know",
         [](Database& db) {
             addDocuments(db, "CREATE VIRTUAL TABLE F USING fts5(title, body)", "F", 50);
         },
         rewritten("F", "body)", "body, later_option=1)"), Read::Sound},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "unread" + std::to_string(++copy), "Profiles.db");
        const auto [before, answer] = madeAndRead(path, c.make, c.shadows, c.query, c.fault);
        const auto check = checkAtStart(path, profilesSchema(), true);
        EXPECT_EQ(check.damage.has_value(), c.outcome != Read::Sound)
            << c.what << ": " << check.damage.value_or("sound");
        if (c.outcome == Read::Sound || !check.damage)
            continue;
        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        auto db = Database::open(path, {.readOnly = true});
        const auto held = db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {c.table});
        if (c.outcome == Read::MadeAgain) {
            EXPECT_FALSE(held.isNull()) << c.what;
            if (!held.isNull()) {
                EXPECT_EQ(db.scalar(c.query).toTextOrEmpty(), answer) << c.what;
            }
            continue;
        }
        EXPECT_TRUE(held.isNull()) << c.what << ": its text was written back";
        EXPECT_TRUE(saidOf(*repaired, c.table)
                        .starts_with("kept as plain tables: its module could not use them: "))
            << c.what;
        for (const auto& [shadow, rows] : before) {
            EXPECT_EQ(rowsOfTable(db, shadow), rows) << c.what << ": " << shadow;
        }
    }
}

// Writes over the root of `table` the root page of `from`: a page of rows
// that fit the table, that SQLite's own check finds whole.
void rootCopied(Database& db, const std::string& from, const std::string& table) {
    const auto rootOf = [&](const std::string& name) {
        return db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {name}).toInteger();
    };
    const std::int64_t size = db.scalar("PRAGMA page_size").toInteger();
    std::fstream file(db.path(), std::ios::in | std::ios::out | std::ios::binary);
    std::string page(static_cast<std::size_t>(size), '\0');
    file.seekg((rootOf(from) - 1) * size);
    file.read(page.data(), size);
    file.seekp((rootOf(table) - 1) * size);
    file.write(page.data(), size);
}

// An rtree whose _parent or _node root holds another rtree's rows, whole
// pages SQLite's own check passes: the module's check sees it at start, and
// the repair leaves a file whose next start is sound, each row of the
// rtree's other shadow tables kept, and the rtree readable or named.
// Rtrees that are whole, of every shape, are no damage.
TEST_F(VirtualOutcomesRepair, AnRtreeItsOwnCheckRefusesIsSeenAtStart) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::function<void(Database&)> make;
        std::function<void(Database&)> fault;  // none for a sound file
        std::vector<std::string> kept = {};    // shadow tables whose rows stay as they were
    };
    const std::vector<Case> cases = {
        {"rtrees of 1 to 5 dimensions, of integers, with auxiliary columns, empty and large",
         [](Database& db) {
             std::string columns = "id";
             std::string values = "i";
             for (int d = 1; d <= 5; ++d) {
                 const std::string side = std::to_string(d);
                 columns += ", a" + side + ", b" + side;
                 values += ", i * 0.5 + " + side + ", i * 0.5 + 2 * " + side;
                 const std::string name = "D" + side;
                 db.execute("CREATE VIRTUAL TABLE " + name + " USING rtree(" + columns + ")");
                 db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 300) INSERT INTO " + name + " SELECT " + values +
                            " FROM n");
             }
             db.execute("CREATE VIRTUAL TABLE I USING rtree_i32(id, x0, x1, y0, y1)");
             db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 500) INSERT INTO I SELECT i, -i, i, i, i + 3 FROM n");
             db.execute("CREATE VIRTUAL TABLE X USING rtree(id, x0, x1, +name, +note)");
             db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 500) INSERT INTO X SELECT i, i, i + 1, 'place ' || i, "
                        "printf('%.*c', i % 300, 'x') FROM n");
             db.execute("CREATE VIRTUAL TABLE E USING rtree(id, x0, x1)");
             addBoxes(db, "L", 1, 50000);
         },
         {}},
        {"an rtree whose _parent root holds another rtree's rows",
         [](Database& db) {
             addBoxes(db, "R", 1, 1000);
             addBoxes(db, "S", 5001, 2500);
         },
         [](Database& db) { rootCopied(db, "S_parent", "R_parent"); },
         {"R_node", "R_rowid", "S_node", "S_rowid", "S_parent"}},
        {"an rtree whose _node root holds another rtree's node",
         [](Database& db) {
             // Each of one node: its root is a leaf.
             addBoxes(db, "R", 1, 30);
             addBoxes(db, "S", 5001, 35);
         },
         [](Database& db) { rootCopied(db, "S_node", "R_node"); },
         {"R_rowid", "R_parent", "S_node", "S_rowid", "S_parent"}},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "rtree" + std::to_string(++copy), "Profiles.db");
        const auto [before, answer] = madeAndRead(path, c.make, c.kept, {}, c.fault);
        const auto check = checkAtStart(path, profilesSchema(), true);
        EXPECT_EQ(check.damage.has_value(), static_cast<bool>(c.fault))
            << c.what << ": " << check.damage.value_or("sound");
        if (!c.fault || !check.damage)
            continue;
        EXPECT_NE(check.damage->find("in R"), std::string::npos) << c.what << ": " << *check.damage;
        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        auto db = Database::open(path, {.readOnly = true});
        for (const auto& [shadow, rows] : before)
            EXPECT_EQ(rowsOfTable(db, shadow), rows) << c.what << ": " << shadow;
        const bool listed =
            !db.scalar("SELECT sql FROM sqlite_master WHERE name = 'R'").isNull();
        if (listed) {
            EXPECT_EQ(db.scalar("SELECT rtreecheck('R')").toText(), "ok") << c.what;
        }
        EXPECT_EQ(!listed, !saidOf(*repaired, "R").empty()) << c.what << ": " << saidOf(*repaired, "R");
    }
}

// A table of an rtree and a table of a full-text table, or two tables of
// full-text tables, whose roots the list of tables names the other way
// round, nothing else damaged: both trees' records fit both tables (two
// columns of any class), so only the modules' own checks and reads tell
// whose tree is whose.  Start-up finds the file damaged, and
// the repair gives each tree back to its table: every row of each table is
// where it was, neither virtual table is named, and both answer as before,
// though a third virtual table's check passes on another pairing as well.
TEST_F(VirtualOutcomesRepair, ShadowTablesOfTwoModulesWhoseRootsAreSwappedGoBackToTheirOwn) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::string text;                 // the full-text table's statement
        const char* rowid;                // what it calls its rowid
        std::pair<std::string, std::string> swapped;
        // Beside them an fts5 table X over another table's content, whose
        // check passes on a _data of any short blobs.
        bool external = false;
    };
    const std::vector<Case> cases = {
        {"an fts4 table's _segments and an rtree's _rowid", "fts4(title, body)", "docid",
         {"F_segments", "R_rowid"}},
        {"an fts4 table's _docsize and an rtree's _node", "fts4(title, body)", "docid",
         {"F_docsize", "R_node"}},
        {"an fts5 table's _data and an rtree's _rowid", "fts5(title, body)", "rowid",
         {"F_data", "R_rowid"}},
        {"an fts5 table's _docsize and an rtree's _parent", "fts5(title, body)", "rowid",
         {"F_docsize", "R_parent"}},
        {"an fts4 table's _segments and the _data of an fts5 table over another's content",
         "fts4(title, body)", "docid", {"F_segments", "X_data"}, true},
        // Its _data then holds its documents' sizes, which read as an empty
        // index that passes its check: the ids of the rows tell.
        {"the _data and _docsize of an fts5 table over another's content", "fts5(title, body)",
         "rowid", {"X_data", "X_docsize"}, true},
        {"an fts4 table's _docsize and the _data of an fts5 table over another's content",
         "fts4(title, body)", "docid", {"X_data", "F_docsize"}, true},
        {"an fts5 table's _docsize and the _data of an fts5 table over another's content",
         "fts5(title, body)", "rowid", {"X_data", "F_docsize"}, true},
    };
    std::vector<std::string> queries = {
        "SELECT group_concat(rowid) FROM F WHERE F MATCH 'word3'",
        "SELECT group_concat(id) FROM R WHERE x0 >= 100 AND x1 <= 400 AND y0 >= 10"};
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "either" + std::to_string(++copy), "Profiles.db");
        std::vector<std::string> shadows = {"R_node", "R_rowid", "R_parent"};
        const bool fts4 = c.text.starts_with("fts4");
        for (const char* table : fts4 ? std::vector<const char*>{"_content", "_segments",
                                                                  "_segdir", "_docsize", "_stat"}
                                      : std::vector<const char*>{"_data", "_idx", "_content",
                                                                  "_docsize", "_config"})
            shadows.push_back(std::string("F") + table);
        if (c.external)
            for (const char* table : {"X_data", "X_idx", "X_docsize", "X_config", "Doc"})
                shadows.push_back(table);
        queries.resize(2);
        if (c.external)
            queries.push_back("SELECT group_concat(rowid) FROM X WHERE X MATCH 'word3'");
        std::vector<std::string> answers;
        const auto [before, unused] = madeAndRead(
            path,
            [&](Database& db) {
                addDocuments(db, "CREATE VIRTUAL TABLE F USING " + c.text, "F", 400, c.rowid);
                addBoxes(db, "R", 1, 600);
                if (c.external) {
                    db.execute("CREATE TABLE Doc (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
                    db.execute("INSERT INTO Doc SELECT rowid, title, body FROM F");
                    db.execute("CREATE VIRTUAL TABLE X USING fts5(title, body, content='Doc', "
                               "content_rowid='id')");
                    db.execute("INSERT INTO X (X) VALUES ('rebuild')");
                }
                for (const auto& query : queries)
                    answers.push_back(db.scalar(query).toText());
            },
            shadows, {},
            [&](Database& db) { swapRoots(db, c.swapped.first, c.swapped.second); });
        const auto check = checkAtStart(path, profilesSchema(), true);
        EXPECT_TRUE(check.damage) << c.what;
        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        auto db = Database::open(path, {.readOnly = true});
        for (const auto& [shadow, rows] : before) {
            const auto now = rowsOfTable(db, shadow);
            EXPECT_TRUE(now == rows) << c.what << ": " << shadow << " holds " << now.size()
                                     << " rows, held " << rows.size();
        }
        const auto listedAs = [&](const char* name) {
            return !db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {name}).isNull();
        };
        const bool listed = listedAs("F") && listedAs("R") && (!c.external || listedAs("X"));
        EXPECT_TRUE(listed) << c.what;
        for (std::size_t q = 0; listed && q < queries.size(); ++q)
            EXPECT_EQ(db.scalar(queries[q]).toTextOrEmpty(), answers[q])
                << c.what << ": " << queries[q];
        EXPECT_EQ(saidOf(*repaired, "F"), "") << c.what;
        EXPECT_EQ(saidOf(*repaired, "R"), "") << c.what;
        EXPECT_EQ(saidOf(*repaired, "X"), "") << c.what;
        EXPECT_TRUE(repaired->lost.empty()) << c.what;
        EXPECT_EQ(repaired->unplacedRows, 0) << c.what;
    }
}

// A table of no module (a person's own, one with an index on its key, the
// content of an fts5 table over it) and the content table of a full-text
// table keeping its own, whose roots the list names the other way round:
// each tree's records fit the other's table, and only the full-text
// table's check tells whose tree is whose.  The repair gives each tree back
// to its table: every row is where it was, nothing is named, and both
// full-text tables answer as before.
TEST_F(VirtualOutcomesRepair, APlainTableAndAFullTextContentWhoseRootsAreSwappedGoBack) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::string text;  // the full-text table F's statement
        const char* rowid;
        std::string plain;  // the table P's statement
        int plainRows;
    };
    const std::vector<Case> cases = {
        {"a person's table of two text columns and an fts5 table's content", "fts5(title, body)",
         "rowid", "CREATE TABLE P (id INTEGER PRIMARY KEY, a TEXT, b TEXT)", 300},
        {"a table with an index on its key and an fts4 table's content", "fts4(title, body)",
         "docid", "CREATE TABLE P (id INTEGER PRIMARY KEY, a TEXT, b TEXT)", 6},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "plain" + std::to_string(++copy), "Profiles.db");
        const std::vector<std::string> tables = {"F_content", "P", "X_data", "X_docsize"};
        std::vector<std::string> answers;
        const std::vector<std::string> queries = {
            "SELECT coalesce(group_concat(rowid), '') FROM F WHERE F MATCH 'word3'",
            "SELECT coalesce(group_concat(rowid), '') FROM X WHERE X MATCH 'other'"};
        const auto [before, unused] = madeAndRead(
            path,
            [&](Database& db) {
                addDocuments(db, "CREATE VIRTUAL TABLE F USING " + c.text, "F", 400, c.rowid);
                db.execute(c.plain);
                if (c.plainRows < 10)
                    db.execute("CREATE INDEX P_id ON P (id)");
                db.execute(
                    "CREATE VIRTUAL TABLE X USING fts5(a, b, content='P', "
                    "content_rowid='id')");
                for (int n = 1; n <= c.plainRows; ++n)
                    db.execute("INSERT INTO P (id, a, b) VALUES (?1, 'other ' || ?1, 'note')",
                               {std::int64_t{n}});
                db.execute("INSERT INTO X (X) VALUES ('rebuild')");
                for (const auto& query : queries)
                    answers.push_back(db.scalar(query).toText());
            },
            tables, {}, [&](Database& db) { swapRoots(db, "F_content", "P"); });
        EXPECT_TRUE(checkAtStart(path, profilesSchema(), true).damage) << c.what;
        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        auto db = Database::open(path, {.readOnly = true});
        for (const auto& [table, rows] : before)
            EXPECT_TRUE(rowsOfTable(db, table) == rows) << c.what << ": " << table;
        for (std::size_t q = 0; q < queries.size(); ++q)
            EXPECT_EQ(db.scalar(queries[q]).toText(), answers[q]) << c.what << ": " << queries[q];
        for (const auto& object : repaired->notMade)
            ADD_FAILURE() << c.what << ": " << object.name << " " << object.what;
        EXPECT_TRUE(repaired->lost.empty()) << c.what;
        EXPECT_EQ(repaired->unplacedRows, 0) << c.what;
    }
}

// A person's table of an untyped column and a table a full-text 'rebuild'
// empties, whose roots the list names the other way round (an fts5 table
// over another table's content passes its check on any short blobs; only
// the ids of its _data's rows may tell): the person's rows, placed in the
// index table, go back to their table or are set aside and told, never
// rebuilt away.
TEST_F(VirtualOutcomesRepair, RowsTheListPlacesInAFullTextIndexAreSetAsideNotRebuiltAway) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const auto path = copyInFolder(intact, "rebuilt", "Profiles.db");
    const auto [before, unused] = madeAndRead(
        path,
        [&](Database& db) {
            db.execute("CREATE TABLE Doc (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
            db.execute(
                "CREATE VIRTUAL TABLE X USING fts5(title, body, content='Doc', "
                "content_rowid='id')");
            for (int n = 1; n <= 300; ++n)
                db.execute(
                    "INSERT INTO Doc (id, title, body) VALUES (?1, 'doc ' || ?1, 'word' "
                    "|| (?1 % 7))",
                    {std::int64_t{n}});
            db.execute("INSERT INTO X (X) VALUES ('rebuild')");
            db.execute("CREATE TABLE P (id INTEGER PRIMARY KEY, note)");
            for (int n = 1; n <= 40; ++n)
                db.execute("INSERT INTO P (id, note) VALUES (?1, 'kept note ' || ?1)",
                           {std::int64_t{n}});
        },
        {"P"}, {}, [&](Database& db) { swapRoots(db, "X_data", "P"); });
    const auto repaired = repairedSound(path, "X_data and P swapped");
    ASSERT_TRUE(repaired);
    auto db = Database::open(path, {.readOnly = true});
    const auto kept = rowsOfTable(db, "P");
    const auto aside = repaired->setAsideFrom.find("X_data");
    const std::int64_t setAside = aside == repaired->setAsideFrom.end() ? 0 : aside->second;
    EXPECT_TRUE(kept == before.at("P") ||
                setAside >= static_cast<std::int64_t>(before.at("P").size()))
        << "P holds " << kept.size() << " rows, held " << before.at("P").size() << "; " << setAside
        << " set aside from X_data";
}

// An external-content fts5 table whose _idx page is random: its index is
// made again from the content table, its check passes, and it answers as
// before; the rows _idx lost are told under its name.
TEST_F(VirtualOutcomesRepair, AnExternalContentIndexLostIsMadeAgainFromItsContent) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const auto path = copyInFolder(intact, "external", "Profiles.db");
    constexpr const char* kQuery = "SELECT count(*) FROM FX WHERE FX MATCH 'apple'";
    {
        auto db = Database::open(path);
        auto tx = db.transaction();
        db.execute("CREATE TABLE Doc (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
        db.execute(
            "CREATE VIRTUAL TABLE FX USING fts5(title, body, content='Doc', content_rowid='id')");
        for (int n = 1; n <= 800; ++n) {
            const std::string body = n % 8 < 5 ? "apple pie " + std::to_string(n) : "pear";
            db.execute("INSERT INTO Doc (id, title, body) VALUES (?, ?, ?)",
                       {std::int64_t{n}, "doc " + std::to_string(n), body});
            db.execute("INSERT INTO FX (rowid, title, body) VALUES (?, ?, ?)",
                       {std::int64_t{n}, "doc " + std::to_string(n), body});
        }
        tx.commit();
        ASSERT_EQ(db.scalar(kQuery).toInteger(), 500);
    }
    std::string bytes = fileBytes(path);
    const PageMap map = pageMapOf(path);
    writePage(bytes, map, map.roots.at("FX_idx"), randomPage(map, 29));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    const auto repaired = repairedSound(path, "FX_idx random");
    ASSERT_TRUE(repaired);
    for (const auto& object : repaired->notMade)
        EXPECT_NE(object.name, "FX") << object.what;
    EXPECT_TRUE(std::any_of(repaired->lost.begin(), repaired->lost.end(),
                            [](const LostRows& lost) { return lost.table == "FX_idx"; }));
    auto db = Database::open(path);
    EXPECT_EQ(db.scalar(kQuery).toInteger(), 500);
    EXPECT_NO_THROW(db.execute("INSERT INTO FX (FX) VALUES ('integrity-check')"));
}

// Where every virtual table's shadow tables were read whole, no module's
// check runs: the tables are kept as the file held them.
TEST_F(VirtualOutcomesRepair, NoModulesCheckRunsOnVirtualTablesReadWhole) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const auto path = copyInFolder(intact, "whole", "Profiles.db");
    {
        auto db = Database::open(path);
        auto tx = db.transaction();
        addDocuments(db, "CREATE VIRTUAL TABLE F5 USING fts5(title, body)", "F5", 300);
        addDocuments(db, "CREATE VIRTUAL TABLE F4 USING fts4(title, body)", "F4", 300, "docid");
        db.execute("CREATE VIRTUAL TABLE R USING rtree(id, x0, x1)");
        for (int n = 1; n <= 300; ++n)
            db.execute("INSERT INTO R VALUES (?1, ?1, ?1 + 1)", {std::int64_t{n}});
        tx.commit();
    }
    std::string bytes = fileBytes(path);
    const PageMap map = pageMapOf(path);
    writePage(bytes, map, map.leaves.at("MPWaterCoffee").front(), randomPage(map, 7));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    const int checksBefore = detail::moduleChecksRun();
    const auto repaired = repairedSound(path, "virtual tables read whole");
    ASSERT_TRUE(repaired);
    EXPECT_EQ(detail::moduleChecksRun() - checksBefore, 0);
    EXPECT_TRUE(repaired->notMade.empty());
}

// A one-page table of an rtree written over with another of its one-page
// tables (their records alike: two integers): the two pages alike are in
// two tables of one virtual table, which its module never writes alike.
// Which of them is in its place nothing tells, so none of their rows is
// placed in the table whose page was written over: they are set aside, and
// each of the two tables is told to have lost rows.
TEST_F(VirtualOutcomesRepair, PagesAlikeInTwoTablesOfOneVirtualTableAreNotBothKept) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string over;  // the table whose one page is written over
        std::string from;  // the table whose page is copied over it
    };
    const std::vector<Case> cases = {{"P_parent", "P_rowid"}, {"P_rowid", "P_parent"}};
    for (const Case& c : cases) {
        const auto path = copyInFolder(intact, "alike " + c.over, "Profiles.db");
        std::map<std::string, std::multiset<std::string>> before;
        {
            auto db = Database::open(path);
            auto tx = db.transaction();
            db.execute("CREATE VIRTUAL TABLE P USING rtree(id, minX, maxX, minY, maxY)");
            for (int n = 1; n <= 200; ++n)
                db.execute("INSERT INTO P VALUES (?1, ?1 * 1.5, ?1 * 1.5 + 3, ?1 % 17, ?1 % 17 + 2)",
                           {std::int64_t{n}});
            tx.commit();
            for (const char* table : {"P_parent", "P_rowid"})
                before[table] = rowsOfTable(db, table);
        }
        const PageMap map = pageMapOf(path);
        ASSERT_EQ(map.leaves.at(c.over).size(), 1u) << c.over;
        ASSERT_EQ(map.leaves.at(c.from).size(), 1u) << c.from;
        ASSERT_FALSE(before.at("P_parent").empty());
        std::string bytes = fileBytes(path);
        writePage(bytes, map, map.roots.at(c.over), pageBytes(bytes, map, map.roots.at(c.from)));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const RepairResult result = repairAndCompact(path);
        auto db = Database::open(path, {.readOnly = true});
        const auto over = rowsOfTable(db, c.over);
        for (const auto& row : over) {
            EXPECT_TRUE(before.at(c.over).contains(row)) << c.over << " holds " << row;
        }
        // Set aside as no table's, both tables told to have lost rows.
        const auto from = rowsOfTable(db, c.from);
        EXPECT_GE(static_cast<std::int64_t>(from.size()) + result.ownedByNoTable,
                  static_cast<std::int64_t>(before.at(c.from).size()))
            << c.over;
        for (const std::string& table : {c.over, c.from}) {
            EXPECT_TRUE(std::any_of(result.lost.begin(), result.lost.end(),
                                    [&](const LostRows& lost) { return lost.table == table; }))
                << c.over << ": " << table << " not told";
        }
    }
}

}  // namespace
}  // namespace tavora::db
