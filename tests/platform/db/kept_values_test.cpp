#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "every_class.h"
#include "platform/db/repair/number_texts.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/tree_shape.h"

// What SQLite stores as it is in a column, held against SQLite itself: a
// text it does not read as a number, a real not a whole 64-bit integer in
// an INTEGER or NUMERIC column, a blob anywhere.
namespace tavora::db {
namespace {

namespace ff = file_format;

// An empty database in memory of text encoding `encoding` ("UTF-8",
// "UTF-16le", "UTF-16be"), with one table of a column of each numeric
// affinity.
struct Scratch {
    explicit Scratch(const std::string& encoding) {
        sqlite3_open(":memory:", &db);
        run("PRAGMA encoding = '" + encoding + "'");
        run("CREATE TABLE t (i INTEGER, r REAL, n NUMERIC)");
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?1, ?1, ?1)", -1, &insert, nullptr);
        sqlite3_prepare_v2(db, "SELECT typeof(i), typeof(r), typeof(n) FROM t WHERE rowid = ?1", -1,
                           &types, nullptr);
    }
    ~Scratch() {
        sqlite3_finalize(insert);
        sqlite3_finalize(types);
        sqlite3_close(db);
    }
    void run(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The storage classes SQLite gave a value in each column, bound by `bind`.
    template <class Bind>
    std::vector<std::string> stored(const Bind& bind) {
        bind(insert);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
        sqlite3_bind_int64(types, 1, sqlite3_last_insert_rowid(db));
        std::vector<std::string> classes;
        if (sqlite3_step(types) == SQLITE_ROW)
            for (int c = 0; c < 3; ++c)
                classes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(types, c)));
        sqlite3_reset(types);
        return classes;
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* types = nullptr;
};

// `codePoints` in the file format's encoding `encoding` (1, 2, 3).
std::string encoded(const std::u32string& codePoints, std::uint32_t encoding) {
    std::string bytes;
    const auto unit = [&](std::uint32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xff);
        bytes += encoding == 2 ? std::string{low, high} : std::string{high, low};
    };
    for (const char32_t c : codePoints) {
        if (encoding == 1) {
            if (c < 0x80) {
                bytes += static_cast<char>(c);
            } else if (c < 0x800) {
                bytes += static_cast<char>(0xc0 | (c >> 6));
                bytes += static_cast<char>(0x80 | (c & 0x3f));
            } else {
                bytes += static_cast<char>(0xe0 | (c >> 12));
                bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
                bytes += static_cast<char>(0x80 | (c & 0x3f));
            }
        } else {
            unit(c);
        }
    }
    return bytes;
}

ff::Bytes bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Texts SQLite reads as numbers and texts it does not, with the edges of
// its rule, and many random texts of the characters numbers are written
// with: the text is a number to the repair exactly when SQLite turns it
// into one in an INTEGER, a REAL and a NUMERIC column, in each encoding.
TEST(NumberTexts, ReadAsNumbersExactlyWhereSQLiteTurnsATextIntoANumber) {
    const std::u32string cases[] = {
        U"12",
        U"-7",
        U"+7",
        U" 12 ",
        U"\t3\n",
        U"1.5",
        U".5",
        U"5.",
        U"1e5",
        U"1E-5",
        U"-1.25e+3",
        U"1e999",
        U"1e400",
        U"1e3",
        U"+5",
        U" 12",
        U"inf",
        U"-inf",
        U"1e-400",
        U"9223372036854775807",
        U"9223372036854775808",
        U"-9223372036854775809",
        U"00012",
        U"0x10",
        U"",
        U" ",
        U"1e",
        U".",
        U"e5",
        U"-",
        U"+",
        U"1 2",
        U"12a",
        U"a12",
        U"n/a",
        U"about 5",
        U"Infinity",
        U"NaN",
        U"1,5",
        U"1.2.3",
        U"--1",
        U"1e+",
        U"١٢",
        U"１２",
        U"\u00a012",
        U"12\u00a0",
        std::u32string(U"1\0"
                       U"2",
                       3),
        std::u32string(U"12\0", 3),
        U"2020-01-01",
        U"12:30",
    };
    // The characters of numbers, blanks, and a few others.
    const std::u32string alphabet = U"0123456789+-.eE \t\n\r\f\vx aI\u00e9\u0663\0";
    std::mt19937 random(6211);
    std::vector<std::u32string> texts(std::begin(cases), std::end(cases));
    for (int i = 0; i < 20000; ++i) {
        std::u32string text(random() % 8, U' ');
        for (auto& c : text)
            c = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    const std::pair<std::uint32_t, const char*> encodings[] = {
        {1, "UTF-8"}, {2, "UTF-16le"}, {3, "UTF-16be"}};
    int numbers = 0;
    for (const auto& [encoding, name] : encodings) {
        Scratch sqlite(name);
        NumberTexts numberTexts(encoding);
        const int bindAs = encoding == 1   ? SQLITE_UTF8
                           : encoding == 2 ? SQLITE_UTF16LE
                                           : SQLITE_UTF16BE;
        for (const auto& text : texts) {
            const std::string bytes = encoded(text, encoding);
            const auto classes = sqlite.stored([&](sqlite3_stmt* insert) {
                sqlite3_bind_text64(insert, 1, bytes.data(), bytes.size(), SQLITE_TRANSIENT,
                                    static_cast<unsigned char>(bindAs));
            });
            ASSERT_EQ(classes.size(), 3u);
            const bool number = classes[2] != "text";
            EXPECT_EQ(classes[0] != "text", number);
            EXPECT_EQ(classes[1] != "text", number);
            EXPECT_EQ(numberTexts.readsAsNumber(bytesOf(bytes)), number)
                << name << " '" << encoded(text, 1) << "' is " << classes[2];
            numbers += number ? 1 : 0;
        }
    }
    EXPECT_GT(numbers, 3000);  // both answers are well tried
}

// A real stays a real in an INTEGER or NUMERIC column unless it is a whole
// number strictly between the least and the greatest 64-bit integers: an
// INTEGER column keeps it exactly then.  A REAL or NUMERIC column keeps
// every real (the program writes reals there).
TEST(FieldRule, AColumnKeepsTheRealsSQLiteStoresAsReals) {
    const double huge = std::numeric_limits<double>::infinity();
    std::vector<double> reals = {0.5,
                                 -1.25,
                                 1.5,
                                 1e300,
                                 -1e300,
                                 huge,
                                 -huge,
                                 0.0,
                                 -0.0,
                                 2.0,
                                 -3.0,
                                 9007199254740992.0,
                                 9007199254740993.0,
                                 4503599627370495.5,
                                 9223372036854775808.0,
                                 -9223372036854775808.0,
                                 9223372036854774784.0,
                                 -9223372036854774784.0,
                                 1e19,
                                 -1e19,
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::max()};
    std::mt19937_64 random(3307);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double real = 0;
        std::memcpy(&real, &bits, sizeof real);
        if (i % 3 == 1)
            real = std::ldexp(static_cast<double>(static_cast<std::int64_t>(bits) >> (bits % 60)),
                              static_cast<int>(bits % 7));
        if (!std::isnan(real))
            reals.push_back(real);
    }
    Scratch sqlite("UTF-8");
    const ff::TextReadsAsNumber none = [](ff::Bytes) { return false; };
    for (const double real : reals) {
        const auto classes =
            sqlite.stored([&](sqlite3_stmt* insert) { sqlite3_bind_double(insert, 1, real); });
        ASSERT_EQ(classes.size(), 3u);
        const ff::FieldValue value{
            .type = ff::FieldValue::Type::Real, .integer = 0, .real = real, .bytes = {}};
        EXPECT_EQ(classes[0], classes[2]) << value.real;
        EXPECT_EQ(ff::FieldRule::ofColumn("INTEGER").keeps(value, none), classes[0] == "real")
            << value.real << " is " << classes[0];
        for (const char* column : {"REAL", "NUMERIC", "DATE"})
            EXPECT_TRUE(ff::FieldRule::ofColumn(column).keeps(value, none)) << column;
    }
}

// Every record SQLite writes into a table of a column of every affinity,
// given values of every class and random texts and reals, is one it stores
// as it is: the table keeps it, though the classes the program writes
// refuse many.
TEST(KeptAsStored, EveryRecordSQLiteWritesInATableOfEveryAffinity) {
    const testing::TempFolder folder;
    const auto path = folder / "kinds.db";
    {
        auto db = Database::create(path);
        auto tx = db.transaction();
        db.execute(std::string("CREATE TABLE Kinds ") + testing::kEveryAffinity);
        testing::insertEveryClass(db, "Kinds", static_cast<int>(testing::kEveryClass.size()));
        std::mt19937_64 random(8821);
        const std::string alphabet = "0123456789+-.eE x";
        for (int i = 0; i < 3000; ++i) {
            std::string text(random() % 7, ' ');
            for (auto& c : text)
                c = alphabet[random() % alphabet.size()];
            double real = std::ldexp(static_cast<double>(static_cast<std::int64_t>(random())),
                                     static_cast<int>(random() % 80) - 70);
            db.execute("INSERT INTO Kinds VALUES (?1, ?1, ?1, ?1, ?1, ?1, ?1, ?1, ?1)",
                       {i % 2 ? basic::Variant(text) : basic::Variant(real)});
        }
        tx.commit();
    }
    ff::TreeShape shape;
    shape.fewerFieldsAllowed = true;
    for (const char* type :
         {"INTEGER", "NUMERIC", "REAL", "TEXT", "BLOB", "DATE", "DOUBLE", "VARCHAR(20)", ""})
        shape.fields.push_back(ff::FieldRule::ofColumn(type));
    const std::string bytes = testing::fileBytes(path);
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    NumberTexts numbers(file.textEncoding());
    const ff::TextReadsAsNumber readsAsNumber = [&](ff::Bytes text) {
        return numbers.readsAsNumber(text);
    };
    int records = 0;
    int refused = 0;  // by the classes the program writes
    for (std::uint32_t number = 2; number <= file.pageCount(); ++number) {
        const auto page = ff::readBtreePage(file, number);
        if (!page || page->type != ff::PageType::TableLeaf)
            continue;
        for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
            const auto cell = ff::readCell(file, *page, i);
            ASSERT_TRUE(cell);
            const auto record = ff::decodeRecord(cell->payload);
            ASSERT_TRUE(record);
            ++records;
            refused += ff::fits(shape, *record) ? 0 : 1;
            EXPECT_TRUE(ff::keptAsStored(shape, *record, readsAsNumber)) << "row " << cell->rowid;
        }
    }
    EXPECT_EQ(records, 3058);
    EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace tavora::db
