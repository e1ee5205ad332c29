// Rows laid out as table pages by the salvage itself: SQLite must read the
// trees whole and go on writing them, and only rows SQLite would store byte
// for byte may be laid out.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <optional>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/repair/salvage_source.h"
#include "platform/db/repair/stored_as_is.h"
#include "platform/db/repair/table_tree_writer.h"

namespace tavora::db {
namespace {

using testing::TempFolder;
using Bytes = std::vector<std::uint8_t>;

// A field as a record stores it: its serial type and its bytes.
struct Field {
    // Serial type 0 is NULL and has no body, so a default Field is already a complete NULL.
    std::uint64_t serialType = 0;
    Bytes bytes;
};

Field null() {
    return {};
}
// Serial type 6 is a big-endian integer of eight bytes, used here whatever the value's size. The
// loop fills from the last byte back while shifting the value down, and the sign carries through
// the shifts.
Field integer(std::int64_t value) {
    Field field{6, Bytes(8)};
    for (int i = 7; i >= 0; --i, value >>= 8)
        field.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
    return field;
}
Field real(double value) {
    // A REAL is stored as its IEEE bits in the same big-endian order, so only the serial type
    // differs from an integer.
    Field field = integer(std::bit_cast<std::int64_t>(value));
    field.serialType = 7;
    return field;
}
Field text(const std::string& value) {
    // Text of n bytes has the odd type 13 + 2n and a blob the even 12 + 2n: "a" gets 15, a blob of
    // two bytes 16.
    return {13 + 2 * value.size(), Bytes(value.begin(), value.end())};
}
Field blob(std::size_t size, std::uint8_t fill) {
    return {12 + 2 * size, Bytes(size, fill)};
}

// Writes groups of seven bits, the most significant first, with the high bit set on each byte but
// the last: 300 becomes 0x82 0x2c. Values must stay below 2^56, since SQLite's ninth byte carries
// eight bits; serial types and header sizes here are far smaller.
void appendVarint(Bytes& out, std::uint64_t value) {
    Bytes bytes;
    do {
        bytes.insert(bytes.begin(), static_cast<std::uint8_t>((value & 0x7f) | 0x80));
        value >>= 7;
    } while (value != 0);
    bytes.back() &= 0x7f;
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// A record is a header, made of its own size and one serial type per field, followed by the field
// bodies in the same order. NULLs add a type but no body.
Bytes recordOf(const std::vector<Field>& fields) {
    Bytes types;
    for (const Field& field : fields)
        appendVarint(types, field.serialType);
    // The header's size counts its own varint.
    std::size_t headerSize = types.size() + 1;
    // From 128 on the size needs a second varint byte, which must be counted too: 127 bytes of
    // types give 128, then 129.
    if (headerSize >= 128)
        ++headerSize;
    Bytes record;
    appendVarint(record, headerSize);
    record.insert(record.end(), types.begin(), types.end());
    for (const Field& field : fields)
        record.insert(record.end(), field.bytes.begin(), field.bytes.end());
    return record;
}

sqlite3* openFile(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    return db;
}

void exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // On success the message stays null, which must not be streamed; sqlite3_free accepts null.
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
}

// Joins the first column of the rows with newlines, so an integrity check that finds several
// problems shows them all and equals "ok" only when it finds none. A NULL adds no text.
std::string textOf(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    std::string result;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* value = sqlite3_column_text(statement, 0);
        if (!result.empty())
            result += '\n';
        if (value)
            result += reinterpret_cast<const char*>(value);
    }
    sqlite3_finalize(statement);
    return result;
}

// The name goes into the SQL unquoted, so it must hold no quote. An unknown table gives empty
// text, on which stoul throws.
std::uint32_t rootOf(sqlite3* db, const std::string& table) {
    return static_cast<std::uint32_t>(
        std::stoul(textOf(db, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'")));
}

// Shapes of trees: one row, none, a root of leaves, and trees of three and
// more levels; rows from empty records to the largest a page holds whole,
// rowids negative, with gaps, and of nine-byte varints.
struct TreeCase {
    const char* name;
    std::uint32_t pageSize;
    int rows;
    // Row i gets rowid firstRowid + step * i; a step above zero keeps rowids ascending and
    // distinct.
    std::int64_t firstRowid;
    std::int64_t step;
    std::size_t largest;  // 0: the largest a cell holds whole
};

class LaidOutTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(LaidOutTree, ReadsWholeInSqliteWhichGoesOnWritingIt) {
    const TreeCase& shape = GetParam();
    TempFolder folder;
    const auto file = folder / "new.db";
    sqlite3* db = openFile(file);
    // The page size takes effect only while the database is still empty, so it is set before any
    // table exists.
    exec(db, "PRAGMA page_size = " + std::to_string(shape.pageSize));
    // In first, k is an alias of the rowid, so the NULL its records hold there reads back as the
    // rowid; in second, k is an ordinary column.
    exec(db, "CREATE TABLE first (k INTEGER PRIMARY KEY, n, b); CREATE TABLE second (k, n, b)");
    const std::uint32_t roots[] = {rootOf(db, "first"), rootOf(db, "second")};
    // SQLite lets go of the file before the writer opens it; the root page numbers are all that
    // carries over.
    sqlite3_close(db);

    auto writer = file_format::TableTreeWriter::open(file);
    ASSERT_TRUE(writer);
    const std::size_t largest = shape.largest ? shape.largest : writer->largestRecord();
    // Seeding with the row count makes each shape repeat the same sizes on every run.
    std::mt19937 numbers(static_cast<unsigned>(shape.rows));
    // Each table's rows as SQLite reads them back: rowid, n and the blob's size.
    std::string expected;
    std::vector<std::pair<std::int64_t, Bytes>> rows;
    for (int i = 0; i < shape.rows; ++i) {
        const std::int64_t rowid = shape.firstRowid + shape.step * i;
        // Blobs of every size up to the largest record; one row of NULLs.
        std::size_t size = i % 7 == 0 ? largest : numbers() % largest;
        Bytes record = recordOf({null(), integer(rowid), blob(size, static_cast<std::uint8_t>(i))});
        // The blob is cut by whatever the record exceeds the limit. With a limit of 200, a blob of
        // 200 makes a record of 213, so it shrinks to 187 and the record is exactly 200. The limit
        // must be at least 12, the size with an empty blob, or the loop would never end.
        while (record.size() > largest) {
            size -= std::min(size, record.size() - largest);
            record = recordOf({null(), integer(rowid), blob(size, static_cast<std::uint8_t>(i))});
        }
        // Replaces the record only after its size was drawn, so the later rows' sizes don't depend
        // on it. The result is a header of four bytes with no body.
        if (i == 1)
            record = recordOf({null(), null(), null()});
        expected += (expected.empty() ? "" : ",") + std::to_string(rowid) + ":" +
                    (i == 1 ? "-:-" : std::to_string(rowid) + ":" + std::to_string(size));
        rows.emplace_back(rowid, std::move(record));
    }
    // One writer fills both trees from the same rows, each between startTable and finishTable;
    // finish comes once, after the last table and before SQLite opens the file again.
    for (const std::uint32_t root : roots) {
        writer->startTable(root);
        for (const auto& [rowid, record] : rows)
            writer->add(rowid, record);
        writer->finishTable();
    }
    writer->finish();

    db = openFile(file);
    EXPECT_EQ(textOf(db, "PRAGMA integrity_check"), "ok");
    for (const char* table : {"first", "second"}) {
        SCOPED_TRACE(table);
        // The inner query fixes the order in which rows are joined. With no rows group_concat
        // gives NULL, which ifnull turns into the empty string expected.
        EXPECT_EQ(textOf(db, std::string("SELECT ifnull(group_concat(rowid || ':' || ifnull(n, '-') "
                                         "|| ':' || ifnull(length(b), '-'), ','), '') FROM (SELECT "
                                         "rowid, n, b FROM ") +
                                 table + " ORDER BY rowid)"),
                  expected);
    }
    // SQLite goes on from the trees: rows added, some deleted, all still whole.
    exec(db, "INSERT INTO second (n, b) SELECT n, b FROM first WHERE rowid % 3 = 0");
    // Deleting about half the rows makes SQLite rebalance pages it did not lay out itself.
    exec(db, "DELETE FROM first WHERE rowid % 2 = 0");
    // Building the index reads the whole table, and the integrity check then compares the index
    // with its rows.
    exec(db, "CREATE INDEX second_n ON second (n)");
    EXPECT_EQ(textOf(db, "PRAGMA integrity_check"), "ok");
    sqlite3_close(db);
}

// This is 2^62 - 1, beyond the 56 bits that eight varint bytes hold, yet with room above it for
// 3000 steps of 1000003 and the rows SQLite appends.
constexpr std::int64_t kHighRowid = std::numeric_limits<std::int64_t>::max() / 2;

INSTANTIATE_TEST_SUITE_P(
    Shapes, LaidOutTree,
    ::testing::Values(TreeCase{"NoRow", 4096, 0, 1, 1, 0}, TreeCase{"OneRow", 4096, 1, 5, 1, 0},
                      TreeCase{"ARootOfLeaves", 4096, 200, 1, 1, 200},
                      TreeCase{"SmallPagesThreeLevelsUp", 512, 6000, -3000, 1, 60},
                      TreeCase{"GapsAndLargestRecords", 1024, 900, 1, 37, 0},
                      TreeCase{"NineByteRowids", 4096, 3000, kHighRowid, 1000003, 300},
                      TreeCase{"LargestPages", 65536, 20000, 1, 1, 200},
                      TreeCase{"NoRowOnLargestPages", 65536, 0, 1, 1, 0},
                      TreeCase{"LargestRecordsOnLargestPages", 65536, 3, 1, 1, 0}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

SalvageTree treeOf(const std::string& name, std::vector<std::string> columns,
                   std::optional<std::size_t> rowidField = std::nullopt) {
    SalvageTree tree;
    tree.name = name;
    tree.fieldColumns = std::move(columns);
    tree.rowidField = rowidField;
    // The name is read from the tree because the parameter has been moved from; the index must lie
    // within the columns.
    if (rowidField)
        tree.rowidColumn = tree.fieldColumns[*rowidField];
    return tree;
}

TEST(TableAsStored, TakesOnlyTablesWhoseRowsNothingButTheirRecordsCheck) {
    TempFolder folder;
    sqlite3* db = openFile(folder / "new.db");
    // Unique, textkey, indexed and descending tables have an index that would need entries besides
    // the rows; INTEGER PRIMARY KEY DESC is no rowid alias in SQLite. A virtual generated column
    // has no field in the record, and a WITHOUT ROWID table is kept in an index tree.
    exec(db,
         "CREATE TABLE plain (a, b); CREATE TABLE counted (id INTEGER PRIMARY KEY AUTOINCREMENT, b);"
         "CREATE TABLE uniq (a UNIQUE, b); CREATE TABLE checked (a CHECK (a > 0), b);"
         "CREATE TABLE strict (a INT, b INT) STRICT; CREATE TABLE keyed (a PRIMARY KEY, b) WITHOUT "
         "ROWID; CREATE TABLE generated (a, b AS (a + 1)); CREATE TABLE indexed (a, b);"
         "CREATE INDEX indexed_a ON indexed (a); CREATE TABLE textkey (a TEXT PRIMARY KEY, b);"
         "CREATE TABLE descending (a INTEGER PRIMARY KEY DESC, b)");
    struct Case {
        const char* table;
        std::optional<std::size_t> rowidField;
        bool taken;
    };
    for (const Case& c : {Case{"plain", std::nullopt, true}, Case{"counted", 0, true},
                          Case{"uniq", std::nullopt, false}, Case{"checked", std::nullopt, false},
                          Case{"strict", std::nullopt, false}, Case{"keyed", std::nullopt, false},
                          Case{"generated", std::nullopt, false},
                          Case{"indexed", std::nullopt, false},
                          Case{"textkey", std::nullopt, false},
                          Case{"descending", std::nullopt, false},
                          // The salvage's reading of the rowid column must be SQLite's.
                          Case{"plain", 0, false}}) {
        SCOPED_TRACE(c.table);
        const auto stored = tableAsStored(db, treeOf(c.table, {"a", "b"}, c.rowidField));
        EXPECT_EQ(stored.has_value(), c.taken);
        // EXPECT_EQ does not stop the test, so the optional is checked before it is read.
        if (stored) {
            EXPECT_EQ(stored->root, rootOf(db, c.table));
            EXPECT_EQ(stored->autoincrement, std::string(c.table) == "counted");
        }
    }
    sqlite3_close(db);
}

TEST(StoredAsIs, OnlyRecordsSqliteWouldStoreByteForByte) {
    TempFolder folder;
    sqlite3* db = openFile(folder / "new.db");
    // DATE gets NUMERIC affinity and x, without a type, gets none, so together the columns cover
    // each of SQLite's affinities.
    exec(db, "CREATE TABLE t (k INTEGER PRIMARY KEY, n NUMERIC NOT NULL, d DATE, r REAL, "
             "s TEXT, i INT, x)");
    const auto table = tableAsStored(db, treeOf("t", {"k", "n", "d", "r", "s", "i", "x"}, 0));
    // The result is used from here on without the connection, so it must not depend on it.
    sqlite3_close(db);
    ASSERT_TRUE(table);
    // A record that passes as it is; each case below changes one field of it, so a refusal comes
    // from that field alone.
    const std::vector<Field> kept = {null(),    integer(1),  text("2005-01-01"), real(2.5),
                                     text("a"), integer(3), blob(2, 1)};
    EXPECT_TRUE(storedAsIs(*table, recordOf(kept)));
    struct Case {
        std::size_t field;
        Field value;
        bool stored;
    };
    // SQLite turns NaN into NULL when storing it, so it is refused even in the column without a
    // type.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NUMERIC affinity turns 3.0 into the integer 3 but leaves 2.25. A REAL column keeps whole
    // numbers as integers on disk, so there 2 passes and 2.0 does not. A TEXT column turns numbers
    // into text.
    for (const auto& [field, value, stored] : std::vector<Case>{
             {0, integer(5), false},  // the rowid stands in for the INTEGER PRIMARY KEY
             {1, null(), false},      // NOT NULL
             {2, text("12"), false},  {2, text(" 1.5e3 "), false}, {2, text("-.5"), false},
             {2, text("0x1A"), false}, {2, text("inf"), false},    {2, text("12abc"), true},
             {2, text(""), true},      {2, text("12:30:00"), true}, {2, real(3.0), false},
             {2, real(2.25), true},    {2, integer(7), true},      {2, real(nan), false},
             {2, blob(3, 0), true},    {3, integer(2), true},      {3, real(2.0), false},
             {3, text("1"), false},    {3, text("one"), true},     {4, integer(1), false},
             {4, real(1.5), false},    {4, text("12"), true},      {4, blob(1, 9), true},
             {5, real(4.5), true},     {5, text("4"), false},      {6, real(3.0), true},
             {6, text("12"), true},    {6, real(nan), false},      {6, null(), true}}) {
        auto fields = kept;
        fields[field] = value;
        EXPECT_EQ(storedAsIs(*table, recordOf(fields)), stored)
            << "field " << field << ", serial type " << value.serialType;
    }
    auto fewer = kept;
    fewer.pop_back();
    EXPECT_FALSE(storedAsIs(*table, recordOf(fewer)));
    auto more = kept;
    more.push_back(null());
    EXPECT_FALSE(storedAsIs(*table, recordOf(more)));
    auto cut = recordOf(kept);
    // Takes one byte off the last field's blob while the header still announces two.
    cut.pop_back();
    EXPECT_FALSE(storedAsIs(*table, cut));
}

// Whatever text the test takes as stored as it is in a numeric column,
// SQLite keeps as that text.
TEST(StoredAsIs, NoTextItTakesDoesSqliteReadAsANumber) {
    // The check runs one way: text that storedAsIs refuses is skipped, so refusing more than
    // needed does not fail here, except through the count at the end.
    TempFolder folder;
    sqlite3* db = openFile(folder / "new.db");
    exec(db, "CREATE TABLE t (n NUMERIC); BEGIN");
    const auto table = tableAsStored(db, treeOf("t", {"n"}));
    ASSERT_TRUE(table);
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t (rowid, n) VALUES (?1, ?2)", -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "SELECT typeof(n), n FROM t WHERE rowid = ?1", -1, &read, nullptr);
    // Characters that build signs, exponents, hex, infinities, NaN, dates and blanks, so that
    // random strings often come close to being numbers.
    const std::string alphabet = " \t+-.0123456789eExXaInNfF:/";
    std::mt19937 numbers(7);
    int taken = 0;
    for (int i = 1; i <= 20000; ++i) {
        std::string value;
        for (std::size_t length = numbers() % 8; length > 0; --length)
            value += alphabet[numbers() % alphabet.size()];
        if (!storedAsIs(*table, recordOf({text(value)})))
            continue;
        ++taken;
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(insert);
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(read);
        sqlite3_bind_int(read, 1, i);
        ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
        // The insert applies the column's affinity, so text that reads as a number would come back
        // as integer or real.
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)), "text")
            << "'" << value << "'";
    }
    // Keeps the test from passing emptily if storedAsIs refused nearly everything.
    EXPECT_GT(taken, 1000);
    // Both statements must be finalized first, or sqlite3_close would refuse to close. The
    // transaction is never committed, so closing discards the rows.
    sqlite3_finalize(insert);
    sqlite3_finalize(read);
    sqlite3_close(db);
}

}  // namespace
}  // namespace tavora::db
