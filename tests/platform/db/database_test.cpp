/*
 * Runs a database connection through opening, errors, binding, schema, transactions, dates and
 * statement reuse, on SQLite files in a temporary folder or in memory. Each test builds its own
 * database, so none depends on another's rows or on the order they run in. Expected failures are
 * caught as basic::Error, directly or through errorNumberOf, and compared by number, in places
 * also by message text. Where several connections share a file, the scope and closing order of the
 * objects decide who holds a lock at each step.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/result_codes.h"
#include "platform/db/transaction.h"

namespace tavora::db {
namespace {

using basic::Date;
using basic::DateTime;
using basic::TimeOfDay;
using basic::Variant;
using testing::errorNumberOf;
using testing::TempFolder;

// The tests lean on these constraints: the unique index makes a repeated (UserID, FoodCode) pair
// fail, and NOT NULL refuses a missing UserID. The data lives only as long as the returned
// connection.
Database makeFavorites() {
    auto db = Database::openInMemory();
    db.execute(
        "CREATE TABLE Favorites (UserID INTEGER NOT NULL, FoodCode INTEGER NOT NULL, "
        "FoodName TEXT COLLATE NOCASE, Weight_gm REAL);"
        "CREATE UNIQUE INDEX Favorites_User_Food ON Favorites(UserID, FoodCode)");
    return db;
}

TEST(DatabaseOpen, FailuresRaiseTheNumbersStartUpBranchesOn) {
    TempFolder folder;
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before anything tries to open it.
    std::ofstream(folder / "text.mdb") << "This is a letter, not a database file at all. "
                                          "It is long enough to fill a database header.";
    {
        // The inner block ends the creating connection before the next one asks for the file
        // exclusively.
        auto made = Database::create(folder / "good.db");
        made.execute("CREATE TABLE t (x)");
    }
    // Has to stay open through the loop below, as the last case fails only while this connection
    // holds the file.
    auto holder = Database::open(folder / "good.db", {.exclusive = true});

    struct Case {
        const char* what;
        std::filesystem::path path;
        int number;
    };
    const Case cases[] = {
        {"missing file", folder / "absent.mdb", err::CannotOpenFile},
        {"folder instead of file", folder.path(), err::CannotOpenFile},
        {"not a database", folder / "text.mdb", err::DatabaseDamaged},
        {"held exclusively by another connection", folder / "good.db", err::DatabaseLocked},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorNumberOf([&] { Database::open(c.path); }), c.number) << c.what;

    holder.close();
    // The file was created without a password, and a connect string that carries one must still
    // open it once the exclusive holder is gone.
    EXPECT_NO_THROW(Database::open(folder / "good.db", {.connect = ";pwd=abcdefghi1"}));
}

// Failures of statements name the file they concern, never the statement,
// and a full disk is told as such.
TEST(DatabaseErrors, NameTheFileAndTellAFullDisk) {
    TempFolder folder;
    const auto path = folder / "Profiles.db";
    auto db = Database::create(path);
    db.execute("CREATE TABLE Journal (Entry TEXT)");
    const auto pages = db.scalar("PRAGMA page_count").toInteger();
    // SQLite reports growth past this limit as a full database, the same result as a full disk, so
    // no disk has to be filled. The 100000 bytes inserted below exceed even SQLite's largest page
    // of 65536 bytes, so that insert must ask for new pages.
    db.execute("PRAGMA max_page_count = " + std::to_string(pages));  // no room to grow

    struct Case {
        const char* sql;
        int number;
        const char* text;  // the description begins with it
    };
    const Case cases[] = {
        {"INSERT INTO Journal VALUES (zeroblob(100000))", err::NotEnoughSpace,
         "Not enough space on disk."},
        {"SELECT * FROM NoSuchTable", err::TableNotFound, "no such table: NoSuchTable"},
    };
    for (const auto& c : cases) {
        try {
            db.execute(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), c.number) << c.sql;
            EXPECT_TRUE(error.description().starts_with(c.text)) << error.description();
            // The path closes the message, in quotes and spelled as it was given to create.
            EXPECT_TRUE(error.description().ends_with(" in '" + path.string() + "'"))
                << error.description();
            // The message may name the missing table, but the whole statement text must not appear
            // in it.
            EXPECT_EQ(error.description().find(c.sql), std::string::npos) << error.description();
        }
    }
}

TEST(DatabaseOpen, ReadOnlyRefusesWritesAndCreateRefusesExistingFiles) {
    TempFolder folder;
    // The creating connection is a temporary and is gone after this line, so the read-only one is
    // alone on the file.
    Database::create(folder / "a.db").execute("CREATE TABLE t (x)");
    auto db = Database::open(folder / "a.db", {.readOnly = true});
    EXPECT_TRUE(db.isReadOnly());
    EXPECT_EQ(db.path(), folder / "a.db");
    EXPECT_TRUE(Database::openInMemory().path().empty());
    EXPECT_EQ(errorNumberOf([&] { db.execute("INSERT INTO t VALUES (1)"); }), err::NotUpdatable);
    EXPECT_EQ(errorNumberOf([&] { Database::create(folder / "a.db"); }), err::FileAlreadyExists);
    // Missing parent folders are not made on the way; creation fails instead.
    EXPECT_EQ(errorNumberOf([&] { Database::create(folder / "no/such/folder.db"); }),
              err::CannotOpenFile);
    db.close();
    // The object outlives its connection: a call after close raises an error number of its own.
    EXPECT_EQ(errorNumberOf([&] { db.execute("SELECT 1"); }), err::ObjectClosed);
}

TEST(DatabaseExecute, BindsPositionalAndNamedValuesNeverAsSql) {
    auto db = makeFavorites();
    // Pasted into the SQL, this text would end the string literal and drop the table. Bound as a
    // value it comes back unchanged, and the count of 2 below shows the table is still there.
    const std::string hostile = "x'); DROP TABLE Favorites; --";
    db.execute("INSERT INTO Favorites (UserID, FoodCode, FoodName) VALUES (?, ?, ?)",
               {1, 100, hostile});
    // Names match with or without their prefix: "user" fills :user, ":code" fills :code and "name"
    // fills @name.
    db.execute("INSERT INTO Favorites (UserID, FoodCode, FoodName) VALUES (:user, :code, @name)",
               {{"user", 1}, {":code", 200}, {"name", "Apple"}});
    EXPECT_EQ(db.scalar("SELECT FoodName FROM Favorites WHERE FoodCode = ?", {100}),
              Variant(hostile));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Favorites").toInteger(), 2);
    // execute returns the number of rows changed; both rows belong to user 1, hence 2.
    EXPECT_EQ(db.execute("UPDATE Favorites SET Weight_gm = ? WHERE UserID = ?", {12.5, 1}), 2);
    // A query without rows gives Null rather than an error.
    EXPECT_TRUE(db.scalar("SELECT FoodName FROM Favorites WHERE FoodCode = 999").isNull());
}

TEST(DatabaseExecute, ErrorsCarryTheirNumberAndSqliteMessage) {
    auto db = makeFavorites();
    // The row that the first case repeats to break the unique index.
    db.execute("INSERT INTO Favorites (UserID, FoodCode) VALUES (1, 5)");
    struct Case {
        const char* sql;
        Params params;
        int number;
        const char* message;
    };
    // Parameters are checked in both directions: one value for two markers is too few, and a name
    // the statement does not have ("usr" for :user) is an error of its own, not ignored.
    const Case cases[] = {
        {"INSERT INTO Favorites (UserID, FoodCode) VALUES (1, 5)", {}, err::DuplicateKey, "UNIQUE"},
        {"INSERT INTO Favorites (UserID, FoodCode) VALUES (NULL, 6)",
         {},
         err::RequiredValueMissing,
         "NOT NULL"},
        {"SELECT * FROM NoSuchTable", {}, err::TableNotFound, "no such table: NoSuchTable"},
        {"SELECT FROM WHERE", {}, err::SyntaxError, "syntax error"},
        {"SELECT * FROM Favorites WHERE UserID = ? AND FoodCode = ?",
         {1},
         err::TooFewParameters,
         "Expected 2"},
        {"SELECT * FROM Favorites WHERE UserID = :user", {{"usr", 1}}, err::ItemNotFound, "usr"},
    };
    for (const auto& c : cases) {
        try {
            db.execute(c.sql, c.params);
            ADD_FAILURE() << c.sql;
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), c.number) << c.sql;
            EXPECT_NE(error.description().find(c.message), std::string::npos)
                << c.sql << ": " << error.description();
        }
    }
}

TEST(DatabaseExecute, RunsScriptsOfSeveralStatements) {
    auto db = Database::openInMemory();
    // The semicolon after the last statement must not count as a further, empty statement that
    // fails.
    db.execute("CREATE TABLE a (x); CREATE TABLE b (y); INSERT INTO a VALUES (1);");
    EXPECT_EQ(db.tableNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(db.scalar("SELECT x FROM a").toInteger(), 1);
}

TEST(DatabaseSchema, ListsTablesAndFieldsAndAddsColumnsOnce) {
    auto db = makeFavorites();
    db.execute("CREATE TABLE UserProfile (UserID INTEGER, \"Serving Size\" TEXT)");
    // The index on Favorites is in the schema too, but the list holds tables only.
    EXPECT_EQ(db.tableNames(), (std::vector<std::string>{"Favorites", "UserProfile"}));
    const auto fields = db.fields("UserProfile");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[1].name, "Serving Size");
    EXPECT_EQ(fields[1].type, "TEXT");
    // Ordinals count from 0, so the second field has 1.
    EXPECT_EQ(fields[1].ordinal, 1);

    // True means the column was added, false that it was already there. Names compare without
    // regard to case, so the lower-case repeat adds nothing and the count ends at 2 + 1 = 3.
    EXPECT_TRUE(db.addColumn("UserProfile", "PRTarget", "INTEGER"));
    EXPECT_FALSE(db.addColumn("UserProfile", "PRTarget", "INTEGER"));
    EXPECT_FALSE(db.addColumn("userprofile", "prtarget", "INTEGER"));
    EXPECT_TRUE(db.columnExists("UserProfile", "PRTARGET"));
    EXPECT_FALSE(db.columnExists("UserProfile", "TargetDuration"));
    EXPECT_EQ(db.fields("UserProfile").size(), 3u);
    EXPECT_EQ(errorNumberOf([&] { db.addColumn("NoTable", "x", "INTEGER"); }), err::TableNotFound);
    // SQLite cannot bind a column type as a parameter, so a type carrying a second statement has
    // to be refused as an argument.
    EXPECT_EQ(errorNumberOf([&] { db.addColumn("UserProfile", "y", "INTEGER; DROP TABLE x"); }),
              err::InvalidArgument);
}

TEST(DatabaseTransaction, GuardRollsBackUnlessCommitted) {
    auto db = makeFavorites();
    {
        // Never committed: the guard's destructor at the end of the block undoes the insert.
        auto tx = db.transaction();
        db.execute("INSERT INTO Favorites (UserID, FoodCode) VALUES (1, 1)");
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Favorites").toInteger(), 0);

    try {
        auto tx = db.transaction();
        db.execute("INSERT INTO Favorites (UserID, FoodCode) VALUES (1, 1)");
        // Throws before commit is reached, and unwinding destroys the guard before the handler
        // runs. The first insert must go with it, so the count below is 0, not 1.
        db.execute("INSERT INTO Favorites (UserID, FoodCode) VALUES (1, 1)");  // 3022
        tx.commit();
    } catch (const basic::Error& error) {
        EXPECT_EQ(error.number(), err::DuplicateKey);
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Favorites").toInteger(), 0);

    {
        auto outer = db.transaction();
        db.execute("INSERT INTO Favorites (UserID, FoodCode) VALUES (1, 1)");
        {
            // A transaction within the outer one. Left uncommitted, it takes back only code 2;
            // code 1 stays for the outer commit, which gives "1".
            auto inner = db.transaction();
            db.execute("INSERT INTO Favorites (UserID, FoodCode) VALUES (1, 2)");
        }
        outer.commit();
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(FoodCode) FROM Favorites").toText(), "1");
}

// A commit that fails leaves the connection outside any transaction: the
// file is free for other connections at once, and the next transaction of
// the connection reaches the file.
TEST(DatabaseTransaction, AFailedCommitRollsBackAndFreesTheFile) {
    TempFolder folder;
    Database::create(folder / "log.db").execute("CREATE TABLE Log (Note TEXT)");
    struct Case {
        const char* what;
        bool otherReads;  // another connection reads the file throughout the commit
        int injected;     // the error injected at the commit, 0 for none
        int number;
    };
    const Case cases[] = {
        {"another connection reading", true, 0, err::DatabaseLocked},
        {"full disk at the commit", false, err::NotEnoughSpace, err::NotEnoughSpace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto program = Database::open(folder / "log.db");
        auto other = Database::open(folder / "log.db");
        // Both cases use one file, and the first leaves 'other' and 'kept' behind. Without this
        // the second would read four rows.
        program.execute("DELETE FROM Log");
        // BEGIN alone takes no lock in SQLite; the SELECT takes the shared one, and the open
        // transaction keeps it until COMMIT.
        if (c.otherReads)
            other.execute("BEGIN; SELECT count(*) FROM Log");
        {
            // Declared before the transaction, so it is destroyed after it: the fault still stands
            // while the guard cleans up, and is gone before the writes below.
            ScopedWriteFault fault(c.injected != 0 ? 2 : 0, c.injected);
            auto tx = program.transaction();
            program.execute("INSERT INTO Log VALUES ('lost')");
            EXPECT_EQ(errorNumberOf([&] { tx.commit(); }), c.number);
            // The failed commit itself has ended the transaction; it does not wait for the guard's
            // destructor.
            EXPECT_FALSE(tx.isActive());
        }
        if (c.otherReads)
            other.execute("COMMIT");
        // Succeeds only if the failed commit left no lock, since `program` is still open here.
        EXPECT_NO_THROW(other.execute("INSERT INTO Log VALUES ('other')"));
        {
            auto tx = program.transaction();
            program.execute("INSERT INTO Log VALUES ('kept')");
            tx.commit();
        }
        // 'lost' must be missing, and 'kept' must be visible to the other connection, which shows
        // that the later commit reached the file.
        EXPECT_EQ(other.scalar("SELECT group_concat(Note, ',') FROM Log").toText(), "other,kept");
    }
}

TEST(DatabaseValues, DatesTravelAsIsoTextAndReturnByDeclaredType) {
    auto db = Database::openInMemory();
    db.execute("CREATE TABLE Log (ConDate DATE, RecTime TIME, Stamp DATETIME, Note TEXT, N REAL)");
    const Date day = Date::fromYmd(2026, 12, 14);
    const DateTime stamp{day, TimeOfDay::fromHms(13, 5, 0)};
    // A default Date marks a time without a day: it is stored as "07:30:15" alone and read back
    // from the TIME column as this same value.
    const DateTime timeOnly{Date(), TimeOfDay::fromHms(7, 30, 15)};
    db.execute("INSERT INTO Log VALUES (?, ?, ?, ?, ?)", {day, timeOnly, stamp, "2026-12-14", 2.5});

    // The joined expression has no declared type, so it shows the text as stored, without
    // conversion.
    EXPECT_EQ(db.scalar("SELECT ConDate || '|' || RecTime || '|' || Stamp FROM Log").toText(),
              "2026-12-14|07:30:15|2026-12-14 13:05:00");
    EXPECT_EQ(db.scalar("SELECT ConDate FROM Log"), Variant(day));
    EXPECT_EQ(db.scalar("SELECT RecTime FROM Log"), Variant(timeOnly));
    EXPECT_EQ(db.scalar("SELECT Stamp FROM Log"), Variant(stamp));
    // The same characters as the date above, but a TEXT column returns them as text.
    EXPECT_EQ(db.scalar("SELECT Note FROM Log"), Variant("2026-12-14"));
    // ISO text sorts in date order, so comparing strings works as comparing days. BETWEEN includes
    // its upper end and finds the row; the strict > below does not.
    EXPECT_EQ(
        db.scalar("SELECT count(*) FROM Log WHERE ConDate BETWEEN ? AND ?", {day.addDays(-1), day})
            .toInteger(),
        1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Log WHERE ConDate > ?", {day}).toInteger(), 0);
}

// The same SQL text runs again and again with other values, so a value left over from an earlier
// run would show up as a wrong count or sum.
TEST(DatabaseCache, ReusedStatementsTakeFreshValuesEachTime) {
    auto db = makeFavorites();
    for (int code = 1; code <= 300; ++code)
        db.execute("INSERT INTO Favorites (UserID, FoodCode, Weight_gm) VALUES (?, ?, ?)",
                   {code % 3, code, code * 1.5});
    // Codes 1 to 300 modulo 3 spread evenly, giving each of the users 0, 1 and 2 exactly 100 rows.
    for (int user = 0; user < 3; ++user)
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Favorites WHERE UserID = ?", {user}).toInteger(),
                  100);
    // More distinct statements than the cache holds still run correctly.
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(db.scalar("SELECT " + std::to_string(i) + " + ?", {1}).toInteger(), i + 1);
}

}  // namespace
}  // namespace tavora::db
