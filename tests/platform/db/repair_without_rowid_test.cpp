#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/page_reader.h"
#include "profiles_schema.h"
#include "repair_test_support.h"

// A person's own table without rowids, in a user file or a medical file,
// keeps its rows whenever the file is salvaged: its tree is an index-kind
// b-tree whose every cell, interior cells too, is a row, fields in key order.
// Damage elsewhere leaves it whole, its indexes answering as before; damage
// to its own tree loses only that page's rows, told under its name.
namespace tavora::db {
namespace {

using namespace repair_testing;

ProgramSchema medicalSchema() {
    constexpr auto kind = schema::DatabaseKind::MedCheckTemplate;
    return {schema::currentVersion(kind),
            [](Database& db, int version) { schema::createAtVersion(db, kind, version); },
            [](std::int64_t version) { schema::refuseNewerRelease(kind, version); }, nullptr};
}

// A medical file as the program makes it, with 600 blood pressure readings.
const std::filesystem::path& medicalFile() {
    static const std::filesystem::path path = [] {
        const auto made = std::filesystem::temp_directory_path() / "wr-medical.db";
        std::filesystem::remove(made);
        auto db = Database::create(made);
        schema::createOrUpgrade(db, schema::DatabaseKind::MedCheckTemplate);
        db.execute(
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 600) "
            "INSERT INTO \"Blood Pressure\" (\"Date\", \"Time\", Systolic, Diastolic, "
            "\"Pulse Rate\") SELECT date('2025-01-01', '+' || i || ' days'), '08:00', "
            "100 + i % 40, 60 + i % 30, 50 + i % 45 FROM s");
        return made;
    }();
    return path;
}

// The rows of `table` as "value|value...", each value as SQL quotes it.
std::set<std::string> rowsOfTable(const std::filesystem::path& path, const std::string& table) {
    auto db = Database::open(path, {.readOnly = true});
    std::string values;
    db.forEachRow("SELECT name FROM pragma_table_xinfo(?)", {table}, [&](const RowView& row) {
        values += (values.empty() ? "" : "||'|'||") + std::string("quote(\"") + row.text(0) +
                  "\")";
    });
    std::set<std::string> rows;
    db.forEachRow("SELECT " + values + " FROM \"" + table + "\"", {},
                  [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

// What `query` answers on the file at `path`, row by row.
std::vector<std::string> answerOf(const std::filesystem::path& path, const std::string& query) {
    auto db = Database::open(path, {.readOnly = true});
    std::vector<std::string> answer;
    db.forEachRow("SELECT quote(a) || '|' || quote(b) FROM (" + query + ")", {},
                  [&](const RowView& row) { answer.push_back(row.text(0)); });
    return answer;
}

std::int64_t cellsOn(const std::string& bytes, std::int64_t page) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    const auto read = ff::readBtreePage(file, static_cast<std::uint32_t>(page));
    return read ? static_cast<std::int64_t>(read->cellOffsets.size()) : 0;
}

// A person's table without rowids whose long values spill onto overflow
// pages, as do its index's entries of them, with free pages a dropped table
// left: L (k TEXT, n INTEGER, v TEXT, PRIMARY KEY (k, n)), indexed on v,
// added to a copy of `base`.
void makeLongValues(const std::filesystem::path& base, const std::filesystem::path& path) {
    std::filesystem::copy_file(base, path);
    auto db = Database::open(path);
    db.execute("CREATE TABLE L (k TEXT, n INTEGER, v TEXT, PRIMARY KEY (k, n)) WITHOUT ROWID");
    db.execute("CREATE INDEX L_v ON L (v)");
    db.execute(
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 400) "
        "INSERT INTO L SELECT 'key ' || (i % 37), i, CASE WHEN i % 3 = 0 THEN "
        "replace(hex(zeroblob(2000 + i)), '0', char(97 + i % 26)) ELSE 'short ' || i END "
        "FROM s");
    db.execute("PRAGMA secure_delete = OFF");
    db.execute("CREATE TABLE Gone (id INTEGER PRIMARY KEY, note TEXT)");
    db.execute(
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 200) "
        "INSERT INTO Gone SELECT i, printf('gone %d %.50c', i, 'g') FROM s");
    db.execute("DROP TABLE Gone");
}

// A cell that spills onto overflow pages.
struct Spill {
    std::int64_t page = 0;     // the b-tree page of the cell
    std::size_t offset = 0;    // the cell's offset on it
    std::int64_t first = 0;    // its first overflow page
    std::size_t chain = 0;     // how many overflow pages it spans
    std::uint64_t bytes = 0;   // its payload's size
};

// The cells with overflow pages of `pages`, in order.
std::vector<Spill> spillsOn(const ff::PageFile& file, const std::vector<std::int64_t>& pages) {
    std::vector<Spill> spills;
    for (const std::int64_t number : pages) {
        const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(number));
        for (std::size_t i = 0; page && i < page->cellOffsets.size(); ++i)
            if (const auto cell = ff::readCell(file, *page, i);
                cell && !cell->overflowPages().empty())
                spills.push_back({number, page->cellOffsets[i], cell->overflowPages().front(),
                                  cell->overflowPages().size(), cell->payload.size()});
    }
    if (spills.empty())
        ADD_FAILURE() << "no cell with overflow pages";
    return spills;
}

// Points the cell's first overflow page at `to`.
void pointChainAt(std::string& bytes, const PageMap& map, const Spill& spill, std::int64_t to) {
    std::string content = pageBytes(bytes, map, spill.page);
    const auto at = content.find(bigEndian32(spill.first), spill.offset);
    ASSERT_NE(at, std::string::npos);
    content.replace(at, 4, bigEndian32(to));
    writePage(bytes, map, spill.page, content);
}

struct PersonsTable {
    const char* what;
    bool medical;  // in a medical file, else in the user file
    const char* table;
    std::vector<const char*> make;  // its statements and its rows
    const char* index;              // its index, "" for none
    const char* query;              // two columns, a and b, that its index or key answers
};

const PersonsTable kTables[] = {
    {"a table with an index and interior cells",
     false,
     "W",
     {"CREATE TABLE W (k INTEGER, j TEXT, v REAL, n TEXT, PRIMARY KEY (k, j)) WITHOUT ROWID",
      "CREATE INDEX W_v ON W (v)",
      "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1600) "
      "INSERT INTO W SELECT i / 3, 'j' || (i % 3), i * 0.5, CASE WHEN i % 97 = 5 THEN "
      "hex(zeroblob(1500)) || i ELSE 'note ' || i END FROM s"},
     "W_v",
     "SELECT count(*) AS a, sum(k) AS b FROM W WHERE v BETWEEN 100 AND 300"},
    {"a table with a stored generated column",
     false,
     "G",
     {"CREATE TABLE G (k INTEGER PRIMARY KEY, t TEXT, len INTEGER GENERATED ALWAYS AS "
      "(length(t)) STORED) WITHOUT ROWID",
      "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 800) "
      "INSERT INTO G (k, t) SELECT i * 7, 'text ' || i || substr(hex(zeroblob(40)), 1, i % 60) "
      "FROM s"},
     "",
     "SELECT count(*) AS a, sum(len) AS b FROM G WHERE k BETWEEN 700 AND 2100"},
    {"a table whose key columns are not its first",
     false,
     "K",
     {"CREATE TABLE K (a TEXT, b REAL, id INTEGER, c TEXT, PRIMARY KEY (id, a)) WITHOUT ROWID",
      "CREATE INDEX K_c ON K (c)",
      "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 900) "
      "INSERT INTO K SELECT 'a' || (i % 4), i / 8.0, i / 4, 'c' || (i % 37) FROM s"},
     "K_c",
     "SELECT count(*) AS a, sum(id) AS b FROM K WHERE c = 'c12'"},
    {"a medical file's table",
     true,
     "MyReadings",
     {"CREATE TABLE MyReadings (day TEXT, kind TEXT, value REAL, PRIMARY KEY (day, kind)) "
      "WITHOUT ROWID",
      "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 500) "
      "INSERT INTO MyReadings SELECT date('2025-01-01', '+' || (i / 2) || ' days'), "
      "'kind ' || (i % 2), i * 1.25 FROM s"},
     "",
     "SELECT count(*) AS a, sum(value) AS b FROM MyReadings WHERE day >= '2025-03-01'"},
};

class WithoutRowidRepair : public RepairEvidence {
  protected:
    // The base file of `table` with its statements run on it.
    std::filesystem::path intactWith(const PersonsTable& table) {
        const auto path = folder_ / (std::string("intact-") + table.table + ".db");
        std::filesystem::copy_file(
            table.medical ? medicalFile() : userFile(Sizes{}, "wr-base"), path,
            std::filesystem::copy_options::overwrite_existing);
        auto db = Database::open(path);
        for (const char* statement : table.make)
            db.execute(statement);
        return path;
    }

    // A copy of `intact` in a folder of its own, named as the program names
    // the file, with `page` random, or `content` when it is given.
    std::filesystem::path damagedAt(const std::filesystem::path& intact, const PageMap& map,
                                    std::int64_t page, bool medical,
                                    const std::string& content = {}) {
        const auto data = folder_ / ("data" + std::to_string(++copies_));
        std::filesystem::create_directory(data);
        const auto path = data / (medical ? "MedCheck4.db" : "Profiles.db");
        std::string bytes = fileBytes(intact);
        writePage(bytes, map, page, content.empty() ? randomPage(map, 71) : content);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(WithoutRowidRepair, APersonsTableKeepsItsRowsAndTellsWhatItsOwnDamagedPageLost) {
    for (const PersonsTable& table : kTables) {
        const auto intact = intactWith(table);
        const PageMap map = pageMapOf(intact);
        const std::set<std::string> had = rowsOfTable(intact, table.table);
        const auto& unrelatedLeaves = map.leaves.at(table.medical ? "Blood Pressure" : "UserRecorder");
        const auto& ownLeaves = map.leaves.at(table.table);
        if (std::string(table.table) == "W") {
            ASSERT_TRUE(map.interior.contains("W")) << "the table has no interior cells";
        }
        struct Damage {
            const char* where;
            std::int64_t page;
            bool own;
            std::string content = {};  // what is written there; random when empty
        };
        std::vector<Damage> damages = {
            {"an unrelated leaf random", unrelatedLeaves[unrelatedLeaves.size() / 2], false},
            {"a leaf of its own random", ownLeaves[ownLeaves.size() / 2], true},
        };
        // Its root, whose cells are rows too, above the leaves it leads to.
        if (map.interior.contains(table.table))
            damages.push_back({"its interior root random", map.roots.at(table.table), true});
        // A copy of a leaf of its own that holds a row on overflow pages, one
        // unused byte changed, over an unrelated leaf: the copy's rows share
        // the overflow pages of the rows its tree holds, and are those rows.
        const std::string bytes = fileBytes(intact);
        for (const std::int64_t leaf : ownLeaves) {
            std::string copy = pageBytes(bytes, map, leaf);
            if (copy.find(std::string(200, '0')) == std::string::npos)
                continue;
            const auto unused = static_cast<std::size_t>(8 + 2 * cellsOn(bytes, map, leaf));
            copy[unused] = static_cast<char>(copy[unused] ^ 0x5a);
            damages.push_back(
                {"an unrelated leaf written over by a copy of a leaf of its own "
                 "holding a row on overflow pages",
                 unrelatedLeaves.front(), false, copy});
            break;
        }
        for (const Damage& damage : damages) {
            const std::string what = std::string(table.what) + ", " + damage.where;
            const auto path = damagedAt(intact, map, damage.page, table.medical, damage.content);
            const ProgramSchema program = table.medical ? medicalSchema() : profilesSchema();
            const RepairResult result = repairAndCompact(path, RepairScope::SalvageRows, program);
            testing::expectSoundAtNextStart(path, what, program);
            auto db = Database::open(path, {.readOnly = true});
            const auto made = [&](const std::string& name) {
                return db.scalar("SELECT count(*) FROM sqlite_master WHERE name = ?", {name})
                           .toInteger() == 1;
            };
            if (!made(table.table)) {
                ADD_FAILURE() << what << ": the table is gone";
                continue;
            }
            if (*table.index) {
                EXPECT_TRUE(made(table.index)) << what << ": its index is gone";
            }
            const std::set<std::string> has = rowsOfTable(path, table.table);
            for (const auto& row : has)
                EXPECT_TRUE(had.contains(row)) << what << ": a row it never had: " << row;
            const auto missing = static_cast<std::int64_t>(had.size()) -
                                 static_cast<std::int64_t>(has.size());
            const auto lost = std::find_if(result.lost.begin(), result.lost.end(),
                                           [&](const LostRows& l) { return l.table == table.table; });
            if (!damage.own) {
                EXPECT_EQ(has, had) << what;
                EXPECT_EQ(answerOf(path, table.query), answerOf(intact, table.query)) << what;
                EXPECT_EQ(lost, result.lost.end()) << what << ": a loss told of a whole table";
                if (!damage.content.empty() && !result.unplacedFile.empty()) {
                    auto unplaced = Database::open(result.unplacedFile, {.readOnly = true});
                    EXPECT_EQ(unplaced
                                  .scalar("SELECT count(*) FROM UnplacedRows WHERE Page = ?",
                                          {damage.page})
                                  .toInteger(),
                              0)
                        << what << ": copies of its rows set aside";
                }
                continue;
            }
            // Only the damaged leaf's rows are gone, each told.
            EXPECT_LE(missing, cellsOn(fileBytes(intact), damage.page)) << what;
            EXPECT_GT(missing, 0) << what;
            if (lost == result.lost.end()) {
                ADD_FAILURE() << what << ": its loss untold";
                continue;
            }
            if (lost->before >= 0) {
                EXPECT_GE(lost->before - lost->after, missing) << what;
            }
            EXPECT_EQ(lost->after, static_cast<std::int64_t>(has.size())) << what;
            EXPECT_EQ(result.unaccounted, 0) << what;
        }
    }
}

// Its interior root written back as an older copy held it, after rows were
// added and deleted: the root's cells are rows the leaves may hold as well
// now (dividers moved down since), and the rows the root held since are
// lost.  A row held twice in its tree shows a page that is not the one the
// tree had: kept once, no cell unaccounted, and the loss told exactly, as
// its whole index names it.
TEST_F(WithoutRowidRepair, AnOlderCopyOfItsRootLosesOnlyTheRowsTheRootHeldAndTellsThem) {
    const PersonsTable& table = kTables[0];
    const auto intact = intactWith(table);
    const std::int64_t root = pageMapOf(intact).roots.at(table.table);
    const std::string olderRoot = pageBytes(fileBytes(intact), pageMapOf(intact), root);
    {
        auto db = Database::open(intact);
        db.execute("PRAGMA secure_delete = OFF");
        db.execute("WITH RECURSIVE s(i) AS (SELECT 1601 UNION ALL SELECT i + 1 FROM s WHERE "
                   "i < 2400) INSERT INTO W SELECT i / 3, 'j' || (i % 3), i * 0.5, 'later ' || i "
                   "FROM s");
        db.execute("DELETE FROM W WHERE k % 50 = 7");
    }
    const PageMap map = pageMapOf(intact);
    ASSERT_EQ(map.roots.at(table.table), root);
    const std::set<std::string> had = rowsOfTable(intact, table.table);
    const auto path = damagedAt(intact, map, root, table.medical, olderRoot);
    const RepairResult result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
    testing::expectSoundAtNextStart(path, "an older root", profilesSchema());
    const std::set<std::string> has = rowsOfTable(path, table.table);
    for (const auto& row : has)
        EXPECT_TRUE(had.contains(row)) << "a row it never had: " << row;
    const auto missing =
        static_cast<std::int64_t>(had.size()) - static_cast<std::int64_t>(has.size());
    EXPECT_GT(missing, 0);
    const auto lost = std::find_if(result.lost.begin(), result.lost.end(),
                                   [&](const LostRows& l) { return l.table == table.table; });
    ASSERT_NE(lost, result.lost.end()) << "its loss untold";
    EXPECT_EQ(lost->before - lost->after, missing);
    EXPECT_EQ(lost->after, static_cast<std::int64_t>(has.size()));
    EXPECT_EQ(result.unaccounted, 0);
}

// Page 1 lost, the list of tables read from the pages that remain: a
// person's table without rowids keeps every row, its index made again, and
// the rows a table dropped left on free pages, which no tree reaches, are
// set aside by a rule and told.  Neither the list's tree, its root lost, nor
// the counters' tree, its page lost too, takes them as its own.
TEST_F(WithoutRowidRepair, PageOneLostEveryCellIsKeptOrTold) {
    const PersonsTable& table = kTables[0];
    const auto intact = intactWith(table);
    {
        auto db = Database::open(intact);
        db.execute("PRAGMA secure_delete = OFF");
        db.execute("CREATE TABLE Gone (id INTEGER PRIMARY KEY, note TEXT)");
        db.execute(
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 300) "
            "INSERT INTO Gone SELECT i, printf('gone %d %.50c', i, 'g') FROM s");
        db.execute("DROP TABLE Gone");
    }
    const PageMap map = pageMapOf(intact);
    ASSERT_GE(map.firstTrunk, 2) << "the dropped table left no free pages";
    const std::set<std::string> had = rowsOfTable(intact, table.table);
    struct PageOne {
        const char* what;
        std::string content;
        bool countersRandom;  // the page of SQLite's AUTOINCREMENT counters random as well
    };
    const std::string zeros(static_cast<std::size_t>(map.pageSize), '\0');
    const PageOne cases[] = {
        {"page 1 zeros", zeros, false},
        {"page 1 random", randomPage(map, 29), false},
        {"page 1 a copy of the table's leaf",
         pageBytes(fileBytes(intact), map, map.leaves.at(table.table).front()), false},
        {"page 1 zeros, the counters' page random", zeros, true},
    };
    for (const PageOne& pageOne : cases) {
        const auto data = folder_ / ("page-one" + std::to_string(++copies_));
        std::filesystem::create_directory(data);
        const auto path = data / "Profiles.db";
        std::string bytes = fileBytes(intact);
        writePage(bytes, map, 1, pageOne.content);
        if (pageOne.countersRandom)
            writePage(bytes, map, map.roots.at("sqlite_sequence"), randomPage(map, 31));
        std::ofstream(path, std::ios::binary) << bytes;
        const RepairResult result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        testing::expectSoundAtNextStart(path, pageOne.what, profilesSchema());
        EXPECT_EQ(rowsOfTable(path, table.table), had) << pageOne.what;
        EXPECT_EQ(Database::open(path, {.readOnly = true})
                      .scalar("SELECT count(*) FROM sqlite_master WHERE name = ?", {table.index})
                      .toInteger(),
                  1)
            << pageOne.what << ": its index is gone";
        EXPECT_EQ(answerOf(path, table.query), answerOf(intact, table.query)) << pageOne.what;
        EXPECT_EQ(result.unaccounted, 0) << pageOne.what;
        const std::set<std::string> aside = rowsSetAside(result.unplacedFile);
        const auto gone = std::count_if(aside.begin(), aside.end(), [](const std::string& row) {
            return row.find("|'gone ") != std::string::npos;
        });
        EXPECT_GT(gone, 200) << pageOne.what << ": the dropped table's rows not set aside";
        std::int64_t told = result.ownedByNoTable;
        for (const auto& [name, rows] : result.setAsideFrom)
            told += rows;
        EXPECT_EQ(told, result.unplacedRows) << pageOne.what;
    }
}

// Pages of index entries beside a person's tables without rowids of two
// and three columns, which the entries of indexes on one and two columns
// fit: an entry is never taken for one of their rows, nor set aside as a
// row, whether the index's page lies where no tree leads (the list of
// tables lost the leaf of its entry, or that entry alone) or over another
// table's leaf.
TEST_F(WithoutRowidRepair, IndexEntriesThatFitItsColumnsAreNeverItsRows) {
    const auto intact = folder_ / "intact-kv.db";
    std::filesystem::copy_file(userFile(Sizes{}, "wr-base"), intact);
    constexpr int kFillers = 30;
    {
        auto db = Database::open(intact);
        db.execute("CREATE TABLE KV2 (k PRIMARY KEY, v) WITHOUT ROWID");
        db.execute("INSERT INTO KV2 VALUES ('version', 4), ('mode', 'full')");
        db.execute("CREATE TABLE KV3 (k, n, v, PRIMARY KEY (k, n)) WITHOUT ROWID");
        db.execute("INSERT INTO KV3 VALUES ('a', 1, 'one'), ('b', 2, 'two')");
        // Entries enough that the list's last leaf holds only those below.
        for (int i = 1; i <= kFillers; ++i)
            db.execute("CREATE TABLE Filler" + std::to_string(i) +
                       " (id INTEGER PRIMARY KEY, a_long_column_name_to_fill_the_list TEXT, "
                       "another_long_column_name_to_fill_the_list TEXT)");
        db.execute("CREATE TABLE C (id INTEGER PRIMARY KEY, code TEXT UNIQUE, note TEXT)");
        db.execute(
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 600) "
            "INSERT INTO C SELECT i, 'code ' || i, 'a note of row ' || i FROM s");
        db.execute("CREATE TABLE KV2b (k PRIMARY KEY, v) WITHOUT ROWID");
        db.execute("INSERT INTO KV2b VALUES ('version', 5), ('mode', 'part')");
    }
    const PageMap map = pageMapOf(intact);
    ASSERT_TRUE(map.interior.contains("sqlite_master")) << "the list has one page";
    ASSERT_TRUE(map.interior.contains("UserRecorder")) << "UserRecorder has one page";
    ASSERT_GE(map.leaves.at("C").size(), 3u);
    const std::string bytes = fileBytes(intact);
    // The list's last leaf holds the entries of C, its index and KV2b, and
    // none of the program's or of KV2's.
    std::int64_t rightChild = 0;
    for (std::size_t at = 108; at < 112; ++at)
        rightChild = rightChild * 256 + static_cast<unsigned char>(bytes[at]);
    const std::string lastLeaf = pageBytes(bytes, map, rightChild);
    ASSERT_NE(lastLeaf.find("sqlite_autoindex_C_1"), std::string::npos);
    ASSERT_NE(lastLeaf.find("KV2b"), std::string::npos);
    ASSERT_EQ(lastLeaf.find("CREATE INDEX"), std::string::npos);
    ASSERT_EQ(lastLeaf.find("KV2 "), std::string::npos);
    const auto rightChildTo = [&](std::string& copy) {
        copy.replace(108, 4, bigEndian32(map.roots.at("UserRecorder")));
    };
    // The list's cell of index `index`'s entry: the last byte of its
    // payload's length one bit off, so that SQLite reads the entry no more
    // and no tree reaches the index's pages.
    const auto entryLengthOff = [&](std::string& copy, const std::string& index) {
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        const ff::PageFile file(data);
        for (const std::int64_t leaf : map.leaves.at("sqlite_master")) {
            const std::size_t start = static_cast<std::size_t>((leaf - 1) * map.pageSize);
            const std::size_t named =
                bytes.substr(start, static_cast<std::size_t>(map.pageSize)).find("index" + index);
            if (named == std::string::npos)
                continue;
            std::size_t cell = 0;
            const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(leaf));
            for (const std::size_t offset : page->cellOffsets)
                if (offset < named && offset > cell)
                    cell = offset;
            std::size_t last = start + cell;
            while (static_cast<unsigned char>(copy[last]) & 0x80)
                ++last;
            copy[last] = static_cast<char>(copy[last] ^ 1);
            return;
        }
        FAIL() << index << "'s entry not found";
    };
    ASSERT_GT(cellsOn(bytes, map, map.roots.at("UserProfile_User_Date")), 0);
    struct Damage {
        const char* what;
        std::function<std::int64_t(std::string&)> write;  // the page whose rows are lost, or 0
        std::set<std::string> gone;                       // the tables whose entry is lost
    };
    const std::vector<Damage> damages = {
        {"page 1's right child led to another table's interior page",
         [&](std::string& copy) {
             rightChildTo(copy);
             return std::int64_t{0};
         },
         {}},
        {"page 1's right child led to another table's interior page, its own leaf lost",
         [&](std::string& copy) {
             rightChildTo(copy);
             writePage(copy, map, rightChild,
                       std::string(static_cast<std::size_t>(map.pageSize), '\0'));
             // KV2b's page the same as KV2's, as a module writes the same
             // page in each of its tables: which of the two is KV2's
             // cannot be told, and KV2's tree is not whole.
             writePage(copy, map, map.roots.at("KV2b"), pageBytes(copy, map, map.roots.at("KV2")));
             return std::int64_t{0};
         },
         {"C", "KV2b"}},
        {"the list's entry of a program index whose entries fit KV3's columns lost",
         [&](std::string& copy) {
             entryLengthOff(copy, "UserProfile_User_Date");
             return std::int64_t{0};
         },
         {}},
        {"a leaf of C written over by a program index's leaf",
         [&](std::string& copy) {
             const std::int64_t leaf = map.leaves.at("C")[1];
             writePage(copy, map, leaf,
                       pageBytes(copy, map, map.leaves.at("UserProfile_User_Date").front()));
             return leaf;
         },
         {}},
    };
    std::map<std::string, std::set<std::string>> had;
    for (const char* table : {"KV2", "KV3", "C", "KV2b"})
        had[table] = rowsOfTable(intact, table);
    for (const Damage& damage : damages) {
        const auto data = folder_ / ("kv" + std::to_string(++copies_));
        std::filesystem::create_directory(data);
        const auto path = data / "Profiles.db";
        std::string copy = bytes;
        const std::int64_t overwritten = damage.write(copy);
        std::ofstream(path, std::ios::binary) << copy;
        const auto result = repairedSound(path, damage.what);
        ASSERT_TRUE(result) << damage.what;
        auto db = Database::open(path, {.readOnly = true});
        std::map<std::string, std::set<std::string>> has;
        for (const auto& [table, rows] : had) {
            if (db.scalar("SELECT count(*) FROM sqlite_master WHERE name = ?", {table})
                    .toInteger() == 0) {
                EXPECT_TRUE(damage.gone.contains(table))
                    << damage.what << ": " << table << " is gone";
                continue;
            }
            has[table] = rowsOfTable(path, table);
            for (const auto& row : has[table])
                EXPECT_TRUE(rows.contains(row))
                    << damage.what << ": a row " << table << " never had: " << row;
        }
        db.forEachRow(
            "SELECT name FROM sqlite_master WHERE name LIKE 'Filler%'", {},
            [&](const RowView& filler) {
                EXPECT_EQ(db.scalar("SELECT count(*) FROM " + filler.text(0)).toInteger(), 0)
                    << damage.what << ": rows placed in " << filler.text(0);
            });
        // Where the list lost entries for good, KV2's page, alike another no
        // tree reaches, may be set aside; else every table is as it was.
        if (!damage.gone.empty())
            continue;
        EXPECT_EQ(has["KV2"], had["KV2"]) << damage.what;
        EXPECT_EQ(has["KV3"], had["KV3"]) << damage.what;
        if (overwritten == 0) {
            EXPECT_EQ(has, had) << damage.what;
            EXPECT_EQ(result->unplacedRows, 0) << damage.what;
            continue;
        }
        // The page's own rows are lost and told; its index entries are none.
        EXPECT_EQ(had["C"].size() - has["C"].size(),
                  static_cast<std::size_t>(cellsOn(bytes, map, overwritten)))
            << damage.what;
        if (!result->unplacedFile.empty()) {
            auto unplaced = Database::open(result->unplacedFile, {.readOnly = true});
            EXPECT_EQ(
                unplaced.scalar("SELECT count(*) FROM UnplacedRows WHERE Page = ?", {overwritten})
                    .toInteger(),
                0)
                << damage.what << ": index entries set aside as rows";
        }
    }
}

// A person's table without rowids whose long values spill onto overflow
// pages, as do its index's entries of them, its tree's interior cells (rows
// too) among them.  An overflow chain that does not read as the cell's own
// (its last page naming a next, its first page a b-tree page, past the
// file's end) damages its one cell alone: an index entry's leaves the index
// no witness, every row kept; a row's is set aside or lost, and told; an
// interior cell's still leads to the page below it, whose rows are kept.
TEST_F(WithoutRowidRepair, AnOverflowChainNotReadWholeLosesOnlyItsOwnCell) {
    const auto intact = folder_ / "intact-long.db";
    makeLongValues(userFile(Sizes{}, "wr-base"), intact);
    const PageMap map = pageMapOf(intact);
    ASSERT_TRUE(map.interior.contains("L")) << "the table has no interior cells";
    ASSERT_GE(map.firstTrunk, 2) << "the dropped table left no free pages";
    const std::string bytes = fileBytes(intact);
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    const Spill entry = spillsOn(file, map.leaves.at("L_v")).front();
    const Spill interior = spillsOn(file, map.interior.at("L")).front();
    const Spill row = spillsOn(file, map.leaves.at("L")).front();
    const auto pointAt = [&](std::string& copy, const Spill& spill, std::int64_t to) {
        pointChainAt(copy, map, spill, to);
    };
    struct Damage {
        const char* what;
        std::function<void(std::string&)> write;
        bool rowLost;  // one row of L lost, else every row kept
    };
    const std::vector<Damage> damages = {
        {"an index entry's overflow page random",
         [&](std::string& copy) { writePage(copy, map, entry.first, randomPage(map, 43)); },
         false},
        {"an index entry's first overflow page a leaf of another table",
         [&](std::string& copy) {
             pointAt(copy, entry, map.leaves.at("UserRecorder").front());
         },
         false},
        // With the list of free pages broken too, a page no tree reaches
        // may be free: only the tree's walk keeps the rows below the cell.
        {"an interior row's first overflow page past the file's end, the list broken",
         [&](std::string& copy) {
             pointAt(copy, interior, map.pages + 7);
             copy.replace(static_cast<std::size_t>((map.firstTrunk - 1) * map.pageSize), 4,
                          bigEndian32(map.pages + 9));
         },
         true},
        {"a leaf row's overflow page random",
         [&](std::string& copy) { writePage(copy, map, row.first, randomPage(map, 47)); },
         true},
    };
    const std::set<std::string> had = rowsOfTable(intact, "L");
    for (const Damage& damage : damages) {
        const auto data = folder_ / ("long" + std::to_string(++copies_));
        std::filesystem::create_directory(data);
        const auto path = data / "Profiles.db";
        std::string copy = bytes;
        damage.write(copy);
        std::ofstream(path, std::ios::binary) << copy;
        const auto result = repairedSound(path, damage.what);
        ASSERT_TRUE(result) << damage.what;
        const std::set<std::string> has = rowsOfTable(path, "L");
        for (const auto& kept : has)
            EXPECT_TRUE(had.contains(kept)) << damage.what << ": a row it never had";
        EXPECT_EQ(had.size() - has.size(), damage.rowLost ? 1u : 0u) << damage.what;
        EXPECT_EQ(Database::open(path, {.readOnly = true})
                      .scalar("SELECT count(*) FROM sqlite_master WHERE name = 'L_v'")
                      .toInteger(),
                  1)
            << damage.what << ": its index is gone";
        const auto lost = std::find_if(result->lost.begin(), result->lost.end(),
                                       [](const LostRows& rows) { return rows.table == "L"; });
        if (!damage.rowLost) {
            EXPECT_TRUE(lost == result->lost.end()) << damage.what << ": a loss told";
            EXPECT_EQ(result->unplacedRows, 0) << damage.what;
        } else if (lost == result->lost.end()) {
            ADD_FAILURE() << damage.what << ": its loss untold";
        } else {
            EXPECT_TRUE(lost->before < 0 || lost->before - lost->after >= 1) << damage.what;
        }
    }
}

// A cell of the table's index whose chain pointer names a row's chain of
// the same length (another file's entry written over the index's page
// names its own file's chain): read through it, the entry names no row of
// the whole tree, so the row keeps its chain and every row stays.  Where
// neither claim is stronger, two rows of the tree naming one chain, or a
// row naming an entry's chain that reads as naming a row, neither keeps it.
TEST_F(WithoutRowidRepair, AnEntryNamingARowsChainYieldsItWhenItNamesNoRow) {
    const auto intact = folder_ / "intact-rivals.db";
    makeLongValues(userFile(Sizes{}, "wr-base"), intact);
    const PageMap map = pageMapOf(intact);
    const std::string bytes = fileBytes(intact);
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    const std::vector<Spill> rows = spillsOn(file, map.leaves.at("L"));
    const std::vector<Spill> entries = spillsOn(file, map.leaves.at("L_v"));
    ASSERT_GE(rows.size(), 2u);
    const Spill& row = rows.front();
    // The first cell of `spills` of the row's chain length, its payload's
    // size the row's (`sameSize`) or not.
    const auto ofChain = [&](const std::vector<Spill>& spills, bool sameSize) {
        const auto found = std::find_if(spills.begin(), spills.end(), [&](const Spill& spill) {
            return spill.first != row.first && spill.chain == row.chain &&
                   (spill.bytes == row.bytes) == sameSize;
        });
        EXPECT_NE(found, spills.end()) << "no cell of the row's chain length";
        return found == spills.end() ? Spill{} : *found;
    };
    struct Case {
        const char* what;
        Spill from;        // the cell whose chain pointer changes
        std::int64_t to;   // to the first page of this chain
        std::size_t lost;  // rows of L not kept
    };
    const std::vector<Case> cases = {
        {"an entry of the row's own values naming the row's chain", ofChain(entries, true),
         row.first, 0},
        {"an entry of another row naming the row's chain", ofChain(entries, false), row.first, 0},
        {"another row naming the row's chain", ofChain(rows, false), row.first, 2},
        {"the row naming an entry's chain", row, ofChain(entries, false).first, 1},
    };
    const std::set<std::string> had = rowsOfTable(intact, "L");
    for (const Case& c : cases) {
        const auto data = folder_ / ("rivals" + std::to_string(++copies_));
        std::filesystem::create_directory(data);
        const auto path = data / "Profiles.db";
        std::string copy = bytes;
        pointChainAt(copy, map, c.from, c.to);
        std::ofstream(path, std::ios::binary) << copy;
        const auto result = repairedSound(path, c.what);
        ASSERT_TRUE(result) << c.what;
        const std::set<std::string> has = rowsOfTable(path, "L");
        for (const auto& kept : has)
            EXPECT_TRUE(had.contains(kept)) << c.what << ": a row it never had";
        EXPECT_EQ(had.size() - has.size(), c.lost) << c.what;
        const bool told = std::any_of(result->lost.begin(), result->lost.end(),
                                      [](const LostRows& lost) { return lost.table == "L"; }) ||
                          result->setAsideFrom.contains("L");
        EXPECT_EQ(told, c.lost > 0) << c.what;
    }
}

// A person's table whose entry text SQLite can no longer parse (one byte of
// it changed), beside a table of the same columns: the repair does not make
// it, and sets aside every row of its own tree, told under its name; a
// table without rowids is known by its tree's kind, so its index's entries
// are never set aside as rows.  The other table keeps every row.
TEST_F(WithoutRowidRepair, ATableWhoseTextNoLongerParsesHasItsOwnRowsSetAsideUnderItsName) {
    struct Case {
        const char* what;
        std::vector<const char*> make;  // the table T, its twin U, and their rows
        std::string from;               // the part of T's text changed
        std::string to;
    };
    const char* const withoutRowid[] = {
        "CREATE TABLE T (k TEXT, n INTEGER, v TEXT, PRIMARY KEY (k, n)) WITHOUT ROWID",
        "CREATE INDEX T_v ON T (v)",
        "CREATE TABLE U (k TEXT, n INTEGER, v TEXT, PRIMARY KEY (k, n)) WITHOUT ROWID",
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 900) "
        "INSERT INTO T SELECT 'k' || (i % 13), i, 'value ' || i || printf('%.*c', i % 90, 'v') "
        "FROM s",
        "INSERT INTO U SELECT k, n + 5000, v FROM T WHERE n % 3 = 0"};
    const std::vector<Case> cases = {
        {"a table without rowids whose WITHOUT is misspelt",
         {std::begin(withoutRowid), std::end(withoutRowid)}, "WITHOUT", "WITtOUT"},
        {"a table without rowids whose column list no longer opens",
         {std::begin(withoutRowid), std::end(withoutRowid)}, "T (", "T \x91"},
        {"a table with rowids whose column list no longer opens",
         {"CREATE TABLE T (id INTEGER PRIMARY KEY, t TEXT, n INTEGER)",
          "CREATE TABLE U (id INTEGER PRIMARY KEY, t TEXT, n INTEGER)",
          "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 900) "
          "INSERT INTO T SELECT i, 'text ' || i, i * 3 FROM s",
          "INSERT INTO U SELECT id + 5000, t, n FROM T WHERE id % 3 = 0"},
         "T (", "T \x91"},
    };
    for (const Case& c : cases) {
        const auto path = copyInFolder(userFile(Sizes{}, "wr-base"),
                                       "unparsed" + std::to_string(++copies_), "Profiles.db");
        std::int64_t rows = 0;
        std::set<std::string> twin;
        {
            auto db = Database::open(path);
            for (const char* statement : c.make)
                db.execute(statement);
            rows = db.scalar("SELECT count(*) FROM T").toInteger();
            twin = rowsOfTable(path, "U");
            std::string sql = db.scalar("SELECT sql FROM sqlite_master WHERE name = 'T'").toText();
            sql.replace(sql.find(c.from), c.from.size(), c.to);
            db.execute("PRAGMA writable_schema = ON");
            db.execute("UPDATE sqlite_master SET sql = ? WHERE name = 'T'", {sql});
        }
        const auto result = repairedSound(path, c.what);
        if (!result)
            continue;
        EXPECT_EQ(result->setAsideFrom.count("T") ? result->setAsideFrom.at("T") : 0, rows)
            << c.what;
        EXPECT_EQ(result->ownedByNoTable, 0) << c.what;
        ASSERT_FALSE(result->unplacedFile.empty()) << c.what;
        auto unplaced = Database::open(result->unplacedFile, {.readOnly = true});
        EXPECT_EQ(unplaced.scalar("SELECT count(*) FROM UnplacedRows").toInteger(), rows)
            << c.what << ": more than its rows set aside";
        EXPECT_EQ(rowsOfTable(path, "U"), twin) << c.what;
    }
}

}  // namespace
}  // namespace tavora::db
