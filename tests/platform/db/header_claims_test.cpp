#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "next_start.h"
#include "profiles_schema.h"
#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/header_claims.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/repair.h"
#include "platform/db/result_codes.h"
#include "shell/schema/schema.h"

// Page 1's header read as claims the pages can gainsay: a damaged header
// field neither stops the repair nor loses a row on an intact page.
namespace tavora::db {
namespace {

using testing::fileBytes;
using testing::TempFolder;
namespace ff = file_format;

constexpr auto kProfiles = schema::DatabaseKind::Profiles;

// Every row of every table, as "rowid|value|value…", by table.
using Census = std::map<std::string, std::multiset<std::string>>;

Census censusOf(const std::filesystem::path& path) {
    auto db = Database::open(path, {.readOnly = true});
    std::vector<std::string> tables;
    db.forEachRow(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", {},
        [&](const RowView& row) { tables.push_back(row.text(0)); });
    Census census;
    for (const auto& table : tables) {
        const std::string line =
            db.scalar("SELECT group_concat('quote(\"' || name || '\")', \" || '|' || \") FROM "
                      "pragma_table_info(?)",
                      {table})
                .toText();
        auto& rows = census[table];
        db.forEachRow("SELECT rowid || '|' || " + line + " FROM \"" + table + "\"", {},
                      [&](const RowView& row) { rows.insert(row.text(0)); });
    }
    return census;
}

std::size_t rowsIn(const Census& census) {
    std::size_t rows = 0;
    for (const auto& [table, held] : census)
        rows += held.size();
    return rows;
}

// Gives each table of `db` `rows` rows (`intake` of UserRecorder) of values
// unique to it, then deletes some with their bytes left on the pages.
void fill(Database& db, int rows, int intake) {
    std::vector<std::string> tables;
    db.forEachRow(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", {},
        [&](const RowView& row) { tables.push_back(row.text(0)); });
    auto tx = db.transaction();
    for (const auto& table : tables) {
        std::string names;
        std::string values;
        int column = 0;
        db.forEachRow("SELECT name, upper(type), pk FROM pragma_table_info(?)", {table},
                      [&](const RowView& row) {
                          const std::string c = std::to_string(++column);
                          const std::string type = row.text(1);
                          names += (names.empty() ? "\"" : ", \"") + row.text(0) + "\"";
                          values += values.empty() ? "" : ", ";
                          if (row.integer(2) != 0 && type == "INTEGER")
                              values += "i";
                          else if (type.find("INT") != std::string::npos)
                              values += "i * 31 + " + c;
                          else if (type == "REAL" || type == "DOUBLE")
                              values += "i + " + c + " / 4.0";
                          else
                              values += "'" + table + " ' || i || '.' || " + c;
                      });
        db.execute("INSERT INTO \"" + table + "\" (" + names +
                       ") WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                       "< ?) SELECT " +
                       values + " FROM n",
                   {std::int64_t{table == "UserRecorder" ? intake : rows}});
    }
    db.execute("PRAGMA secure_delete = OFF");
    for (const auto& table : tables)
        db.execute("DELETE FROM \"" + table + "\" WHERE rowid % 9 = 4");
    tx.commit();
}

void makeUserFile(const std::filesystem::path& path, int rows, int intake) {
    auto db = Database::create(path);
    schema::createOrUpgrade(db, kProfiles);
    fill(db, rows, intake);
}

std::string bigEndian(std::uint64_t value, std::size_t width) {
    std::string bytes(width, '\0');
    for (std::size_t i = 0; i < std::min<std::size_t>(width, 8); ++i)
        bytes[width - 1 - i] = static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

std::uint64_t fieldOf(const std::string& bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// As the program's start-up takes a file: one its check finds damaged is
// repaired.
bool startUpRepairs(const std::filesystem::path& path) {
    return checkAtStart(path, profilesSchema(), true).damage.has_value();
}

// The page of `table`'s tree at `index` among its leaves.
std::int64_t leafOf(const std::filesystem::path& path, const std::string& table, int index) {
    auto db = Database::open(path, {.readOnly = true});
    std::vector<std::int64_t> leaves;
    db.forEachRow("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path",
                  {table}, [&](const RowView& row) { leaves.push_back(row.integer(0)); });
    return leaves.at(static_cast<std::size_t>(index));
}

class HeaderClaims : public ::testing::Test {
  protected:
    // The user file, made once for the run.
    static const std::filesystem::path& userFile() {
        static const std::filesystem::path path = [] {
            auto made = std::filesystem::temp_directory_path() / "header-claims-user.db";
            std::filesystem::remove(made);
            makeUserFile(made, 40, 1500);
            return made;
        }();
        return path;
    }

    // `bytes` as Profiles.db in a folder of its own.
    std::filesystem::path copyOf(const std::string& bytes) {
        const auto data = folder_ / ("data" + std::to_string(++copies_));
        std::filesystem::create_directory(data);
        writeFile(data / "Profiles.db", bytes);
        return data / "Profiles.db";
    }

    // Start-up with the damaged copy at `path`: it ends in a file SQLite
    // reads whole at the program's version, whose rows are `expected`.
    void expectEveryRowKept(const std::filesystem::path& path, const Census& expected,
                            const std::string& what) {
        const std::string damaged = fileBytes(path);
        if (startUpRepairs(path)) {
            try {
                const auto result = repairAndCompact(path, RepairScope::SalvageRows,
                                                     profilesSchema());
                EXPECT_FALSE(result.madeAfresh) << what;
                EXPECT_TRUE(result.lost.empty()) << what << ": " << result.lost.front().table;
                EXPECT_EQ(result.unplacedRows, 0) << what;
                EXPECT_EQ(fileBytes(result.keptOriginal), damaged) << what;
            } catch (const basic::Error& error) {
                ADD_FAILURE() << what << ": " << error.number() << " " << error.description();
                return;
            }
        }
        testing::expectSoundAtNextStart(path, what, profilesSchema());
        auto db = Database::open(path);
        EXPECT_NO_THROW(schema::createOrUpgrade(db, kProfiles)) << what;
        db.close();
        const Census kept = censusOf(path);
        EXPECT_EQ(rowsIn(kept), rowsIn(expected)) << what;
        EXPECT_TRUE(kept == expected) << what;
    }

    TempFolder folder_;
    int copies_ = 0;
};

// A page size the pages gainsay, garbled or valid but wrong, is taken from
// the pages: every row is kept.
TEST_F(HeaderClaims, ThePageSizeIsThatAtWhichThePagesReadWhole) {
    const std::string intact = fileBytes(userFile());
    const Census rows = censusOf(userFile());
    ASSERT_EQ(fieldOf(intact, 16, 2), 4096u);
    const std::pair<const char*, std::string> cases[] = {
        {"QQ", "QQ"},
        {"0", bigEndian(0, 2)},
        {"3000", bigEndian(3000, 2)},
        {"65536", bigEndian(1, 2)},
        {"8192", bigEndian(8192, 2)},
        {"1024", bigEndian(1024, 2)},
        {"512", bigEndian(512, 2)},
    };
    for (const auto& [what, value] : cases) {
        std::string bytes = intact;
        bytes.replace(16, 2, value);
        expectEveryRowKept(copyOf(bytes), rows, what);
    }
}

// Page 1 lost whole, its header with it (a reserved-bytes field among the
// random bytes): the page size and reserved bytes are those at which the
// most pages read whole, and every row of the other pages is kept.
TEST_F(HeaderClaims, APage1LostWholeLeavesThePagesReadable) {
    const std::string intact = fileBytes(userFile());
    const Census rows = censusOf(userFile());
    std::mt19937 random(49);
    std::string bytes = intact;
    for (std::size_t at = 0; at < 4096; ++at)
        bytes[at] = static_cast<char>(random());
    bytes[20] = static_cast<char>(std::max<unsigned char>(8, static_cast<unsigned char>(bytes[20])));
    const auto path = copyOf(bytes);
    const auto result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
    EXPECT_FALSE(result.madeAfresh);
    EXPECT_EQ(rowsIn(censusOf(path)), rowsIn(rows));
}

// A page count below the file's pages hides none of them: a page 1 of the
// same file when it was smaller, or the count alone lowered.
TEST_F(HeaderClaims, EveryPageTheFileHoldsIsRead) {
    const auto grown = folder_ / "grown.db";
    makeUserFile(grown, 10, 300);
    const std::string small = fileBytes(grown);
    Database::open(grown).execute(
        "INSERT INTO UserRecorder (UserID, ConDate, Calories, Notes) WITH RECURSIVE n(i) AS "
        "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2700) SELECT 1, date('2026-01-01', "
        "'+' || (i % 300) || ' days'), i, printf('note %d %.*c', i, 60, 'x') FROM n");
    const std::string large = fileBytes(grown);
    ASSERT_GT(large.size(), small.size() + 40 * 4096);
    const Census rows = censusOf(grown);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string stale = large;
    stale.replace(0, 4096, small.substr(0, 4096));
    ASSERT_EQ(stale.substr(24, 4), stale.substr(92, 4)) << "the count looks current";
    std::string lowered = large;
    lowered.replace(28, 4, bigEndian(3, 4));
    for (const auto& [what, bytes] : {Case{"a page 1 of the smaller file", stale},
                                      Case{"the count alone lowered", lowered}})
        expectEveryRowKept(copyOf(bytes), rows, what);
}

// Each header field of bytes 16-99 set to 0, 1, all ones, random bytes and
// the stored value plus and minus 1: the program starts on a file SQLite
// reads whole with every row.  (A few values are no damage at all.)  The
// suite runs half of the values of each field, the others for the next
// field; TAVORA_HEADER_SWEEP=full runs every one.
TEST_F(HeaderClaims, NoHeaderFieldLosesARowOrStopsTheStart) {
    const char* sweep = std::getenv("TAVORA_HEADER_SWEEP");
    const bool full = sweep && std::string(sweep) == "full";
    const std::string intact = fileBytes(userFile());
    const Census rows = censusOf(userFile());
    struct Field {
        std::size_t at;
        std::size_t width;
    };
    const Field fields[] = {{16, 2}, {18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1},
                            {24, 4}, {28, 4}, {32, 4}, {36, 4}, {40, 4}, {44, 4}, {48, 4},
                            {52, 4}, {56, 4}, {60, 4}, {64, 4}, {68, 4}, {72, 20}, {92, 4},
                            {96, 4}};
    std::mt19937 random(49);
    int cases = 0;
    std::size_t fieldIndex = 0;
    for (const auto& field : fields) {
        ++fieldIndex;
        const std::uint64_t stored = field.width <= 4 ? fieldOf(intact, field.at, field.width) : 0;
        const std::uint64_t ones = field.width >= 8 ? ~0ULL : (1ULL << (8 * field.width)) - 1;
        std::string randomBytes(field.width, '\0');
        for (auto& byte : randomBytes)
            byte = static_cast<char>(random());
        const std::pair<std::string, std::string> values[] = {
            {"0", std::string(field.width, '\0')},
            {"1", bigEndian(1, field.width)},
            {"all ones", std::string(field.width, '\xFF')},
            {"random", randomBytes},
            {"stored + 1", bigEndian((stored + 1) & ones, field.width)},
            {"stored - 1", bigEndian((stored - 1) & ones, field.width)},
        };
        for (std::size_t v = 0; v < std::size(values); ++v) {
            const auto& [name, value] = values[v];
            std::string bytes = intact;
            bytes.replace(field.at, field.width, value);
            if (bytes == intact || (!full && (fieldIndex + v) % 2 != 0))
                continue;
            ++cases;
            expectEveryRowKept(copyOf(bytes), rows,
                               "bytes " + std::to_string(field.at) + " " + name);
        }
    }
    std::cout << cases << " header cases, " << rowsIn(rows) << " rows each\n";
    EXPECT_GT(cases, full ? 120 : 60);
}

// A version above the program's with a changed byte in the list of tables
// and a damaged leaf is a damaged file, not a newer release's: it is
// repaired and the rows of its intact pages kept.
TEST_F(HeaderClaims, ADamagedFileIsRepairedNeverRefusedAsANewerRelease) {
    const std::string intact = fileBytes(userFile());
    const Census rows = censusOf(userFile());
    const std::int64_t leaf = leafOf(userFile(), "UserRecorder", 3);
    std::int64_t onLeaf = 0;
    std::vector<std::int64_t> schemaLeaves;
    {
        auto db = Database::open(userFile(), {.readOnly = true});
        onLeaf = db.scalar("SELECT ncell FROM dbstat WHERE pageno = ?", {leaf}).toInteger();
        db.forEachRow("SELECT pageno FROM dbstat WHERE name IN ('sqlite_schema', "
                      "'sqlite_master') AND pagetype = 'leaf'",
                      {}, [&](const RowView& row) { schemaLeaves.push_back(row.integer(0)); });
    }
    const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
        {"a column name", {"Calories REAL", "Calorieq REAL"}},
        {"an index name", {"INDEX UserRecorder_Food", "INDEX UserRecorder_Fooe"}},
        {"a CREATE INDEX keyword", {"CREATE INDEX UserRecorder_Food", "CREATE INDEQ UserRecorder_Food"}},
    };
    std::mt19937 random(63);
    for (const auto& [what, change] : cases) {
        std::string bytes = intact;
        bytes.replace(60, 4, bigEndian(0x5A3C1F22, 4));
        std::size_t at = std::string::npos;
        for (const std::int64_t page : schemaLeaves)
            if (at == std::string::npos)
                if (const auto found = bytes.substr(0, static_cast<std::size_t>(page) * 4096)
                                           .find(change.first,
                                                 static_cast<std::size_t>(page - 1) * 4096);
                    found != std::string::npos)
                    at = found;
        ASSERT_NE(at, std::string::npos) << what << " is on a leaf of the list of tables";
        bytes.replace(at, change.second.size(), change.second);
        for (std::size_t i = 0; i < 4096; ++i)
            bytes[static_cast<std::size_t>(leaf - 1) * 4096 + i] = static_cast<char>(random());
        const auto path = copyOf(bytes);
        RepairResult result;
        try {
            result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        } catch (const basic::Error& error) {
            ADD_FAILURE() << what << ": " << error.number() << " " << error.description();
            continue;
        }
        testing::expectSoundAtNextStart(path, what, profilesSchema());
        auto db = Database::open(path);
        db.close();
        const Census kept = censusOf(path);
        for (const auto& [table, held] : rows) {
            const auto found = kept.find(table);
            const std::size_t has = found == kept.end() ? 0 : found->second.size();
            if (table == "UserRecorder")
                EXPECT_GE(static_cast<std::int64_t>(has) + result.unplacedRows,
                          static_cast<std::int64_t>(held.size()) - onLeaf)
                    << what;
            else
                EXPECT_EQ(has, held.size()) << what << ": " << table;
        }
    }
}

// A file of which no row can be read (page 1 random or zeros, and no page
// holding a row) is replaced by a new, empty file made from the program's
// schema, the damaged original kept beside it.
TEST_F(HeaderClaims, AFileOfWhichNoRowCanBeReadIsMadeAfresh) {
    const std::string intact = fileBytes(userFile());
    std::mt19937 random(7);
    std::string noise(intact.size(), '\0');
    for (auto& byte : noise)
        byte = static_cast<char>(random());
    const std::pair<const char*, std::string> cases[] = {
        {"random", noise},
        {"zeros", std::string(intact.size(), '\0')},
        {"shorter than a header", "this is no database at all"},
    };
    for (const auto& [what, bytes] : cases) {
        const auto path = copyOf(bytes);
        RepairResult result;
        try {
            result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        } catch (const basic::Error& error) {
            ADD_FAILURE() << what << ": " << error.number() << " " << error.description();
            continue;
        }
        EXPECT_TRUE(result.madeAfresh) << what;
        EXPECT_EQ(fileBytes(result.keptOriginal), bytes) << what;
        EXPECT_EQ(result.unplacedRows, 0) << what;
        testing::expectSoundAtNextStart(path, what, profilesSchema());
        auto db = Database::open(path);
        EXPECT_EQ(db.userVersion(), schema::currentVersion(kProfiles)) << what;
        EXPECT_EQ(db.scalar("SELECT count(*) FROM UserRecorder").toInteger(), 0) << what;
        EXPECT_NO_THROW(schema::createOrUpgrade(db, kProfiles)) << what;
    }
}

// A list of tables on page 1 alone whose first entry, the cell that ends at
// the page's end, reads a byte or a few shorter: page 1 then reads whole
// with that many bytes reserved at each page's end, which cuts every other
// page's last cell short.  The header's reserve stands, as every other page
// bears it out, and every row of the tables whose entries read is kept.
TEST_F(HeaderClaims, AShortenedListEntryOnPage1LeavesTheReservedBytesAsTheHeaderSays) {
    const auto made = folder_ / "list.db";
    {
        auto db = Database::create(made);
        db.execute("CREATE TABLE Kept (ID INTEGER PRIMARY KEY, Name TEXT, Amount REAL)");
        db.execute("CREATE INDEX Kept_Name ON Kept (Name)");
        db.execute("CREATE TABLE Other (ID INTEGER PRIMARY KEY, Note TEXT)");
        db.execute(
            "INSERT INTO Kept (Name, Amount) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM n WHERE i < 600) SELECT printf('kept %d', i), i / 4.0 FROM n");
        db.execute(
            "INSERT INTO Other (Note) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 300) SELECT printf('other %d', i) FROM n");
    }
    const std::string intact = fileBytes(made);
    // The first entry's cell ends at page 1's end; its length is its first
    // varint, whose last byte is the first below 128.
    ASSERT_EQ(fieldOf(intact, 100, 1), 13u) << "page 1 is the whole list";
    std::size_t length = fieldOf(intact, 108, 2);
    while (static_cast<unsigned char>(intact[length]) >= 0x80)
        ++length;
    ASSERT_GE(intact[length], 3);
    for (const int shorter : {1, 2, 3}) {
        const std::string what = std::to_string(shorter) + " bytes shorter";
        std::string bytes = intact;
        bytes[length] = static_cast<char>(bytes[length] - shorter);
        const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
        const auto claims = ff::headerPagesShow(file);
        ASSERT_TRUE(claims) << what;
        EXPECT_EQ(claims->pageSize, 4096u) << what;
        EXPECT_EQ(claims->reserved, 0) << what;
        const auto path = copyOf(bytes);
        const auto result = repairAndCompact(path, RepairScope::SalvageRows, {});
        EXPECT_EQ(result.unaccounted, 0) << what;
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Other").toInteger(), 300) << what;
    }
}

// The probe reads each page it looks at apart from the repair's own tally.
TEST_F(HeaderClaims, TheProbesReadsAreNotCounted) {
    std::string bytes = fileBytes(userFile());
    bytes.replace(16, 2, "QQ");
    const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
    const ff::ScopedPageReadTally tally;
    const auto claims = ff::headerPagesShow(file);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->pageSize, 4096u);
    EXPECT_EQ(claims->pageCount, bytes.size() / 4096);
    EXPECT_EQ(tally.most(), 0u);
}

}  // namespace
}  // namespace tavora::db
