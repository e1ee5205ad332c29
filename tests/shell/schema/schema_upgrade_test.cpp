// Older files: a user database as the first release left it, and upgrades.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "shell/schema/database_files.h"
#include "shell/schema/schema.h"

namespace tavora::schema {
namespace {

// Lists the columns in table order, so that back() tells which one was appended last.
std::vector<std::string> fieldNames(const db::Database& database, const std::string& table) {
    std::vector<std::string> names;
    for (const auto& field : database.fields(table))
        names.push_back(field.name);
    return names;
}

// Fixes the starting point of the upgrade tests: were these columns in version 1 already, the
// tests below would pass without the upgrade adding anything.
TEST(SchemaUpgrade, FirstVersionOfProfilesLacksTheAddedColumns) {
    auto database = db::Database::openInMemory();
    createAtVersion(database, DatabaseKind::Profiles, 1);
    EXPECT_EQ(database.userVersion(), 1);
    EXPECT_FALSE(database.columnExists("UserProfile", "PRTarget"));
    EXPECT_FALSE(database.columnExists("UserExerLog", "TargetDuration"));
    EXPECT_EQ(fieldNames(database, "UserExerLog").back(), "Calories");
}

TEST(SchemaUpgrade, UpgradeAppendsTheColumnsAndKeepsRows) {
    auto database = db::Database::openInMemory();
    createAtVersion(database, DatabaseKind::Profiles, 1);
    // The row goes in before the upgrade, to show that it survives. Its PRTarget has no value to
    // take over and must read as null, while Weight keeps its 180.
    database.execute(
        "INSERT INTO UserProfile (UserID, Weight, ProfDate) VALUES (1, 180, '2026-01-01')");
    createOrUpgrade(database, DatabaseKind::Profiles);
    EXPECT_EQ(database.userVersion(), currentVersion(DatabaseKind::Profiles));
    EXPECT_EQ(fieldNames(database, "UserProfile").back(), "PRTarget");
    EXPECT_EQ(fieldNames(database, "UserExerLog").back(), "TargetDuration");
    EXPECT_TRUE(database.scalar("SELECT PRTarget FROM UserProfile").isNull());
    EXPECT_EQ(database.scalar("SELECT Weight FROM UserProfile").toDouble(), 180.0);
}

TEST(SchemaUpgrade, ColumnsAlreadyAddedByAnotherPathAreLeftAlone) {
    auto database = db::Database::openInMemory();
    createAtVersion(database, DatabaseKind::Profiles, 1);
    // The file now has the column but still says version 1. SQLite refuses to add a column twice,
    // so the upgrade has to look before it adds, and it must still add the other column and raise
    // the version.
    database.execute("ALTER TABLE UserProfile ADD COLUMN PRTarget INTEGER");
    EXPECT_NO_THROW(createOrUpgrade(database, DatabaseKind::Profiles));
    EXPECT_TRUE(database.columnExists("UserExerLog", "TargetDuration"));
    EXPECT_EQ(database.userVersion(), currentVersion(DatabaseKind::Profiles));
}

TEST(SchemaUpgrade, UpToDateFileIsNotTouchedAndNewerFileIsRefused) {
    auto database = db::Database::openInMemory();
    createOrUpgrade(database, DatabaseKind::Recipes);
    database.execute("INSERT INTO Recipe (RecipeName) VALUES ('Soup')");
    EXPECT_NO_THROW(createOrUpgrade(database, DatabaseKind::Recipes));
    EXPECT_EQ(database.scalar("SELECT count(*) FROM Recipe").toInteger(), 1);

    // One above the current version is how a file written by a newer program looks. It has to be
    // refused, as its layout is unknown here.
    database.setUserVersion(currentVersion(DatabaseKind::Recipes) + 1);
    EXPECT_THROW(createOrUpgrade(database, DatabaseKind::Recipes), basic::Error);
}

TEST(SchemaUpgrade, StepDdlIsTheDataFileText) {
    EXPECT_NE(stepDdl(DatabaseKind::Profiles, 1).find("CREATE TABLE Users"), std::string::npos);
    EXPECT_NE(stepDdl(DatabaseKind::Profiles, 2).find("PRTarget"), std::string::npos);
    // Steps run from 1 to the current version; the number after the last and the number 0 are both
    // errors.
    EXPECT_THROW(stepDdl(DatabaseKind::Profiles, currentVersion(DatabaseKind::Profiles) + 1),
                 basic::Error);
    EXPECT_THROW(stepDdl(DatabaseKind::Food, 0), basic::Error);
}

// Gives a test an empty folder of its own, named after the process and the test, and removes it
// afterwards.
class DatabaseFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tavora-schema-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(DatabaseFileTest, CreationIsAllOrNothing) {
    const auto path = folder_ / "Profiles.db";
    // Lets the first write fail, then the second, and so on, until a creation needs fewer writes
    // than nthWrite and goes through. That round ends the loop, so each write of the creation has
    // failed once.
    for (int nthWrite = 1;; ++nthWrite) {
        // Stops a creation that fails in every round, which would otherwise loop for good.
        ASSERT_LT(nthWrite, 10000) << "the creation never finished";
        db::ScopedWriteFault fault(nthWrite);
        try {
            createDatabaseFile(path, DatabaseKind::Profiles);
        } catch (const basic::Error&) {
            EXPECT_TRUE(fault.fired());
            // The next round depends on this too, since a file left behind would be refused as
            // already existing.
            EXPECT_FALSE(std::filesystem::exists(path)) << "write " << nthWrite;
            continue;
        }
        EXPECT_FALSE(fault.fired());
        break;
    }
    auto database = db::Database::open(path);
    EXPECT_EQ(database.scalar("SELECT count(*) FROM Meals").toInteger(), 7);
}

// An older user database with profiles, upgraded with a write failing at
// every possible point: each failure leaves the file as it was, and the
// finished upgrade marks every profile as the user's own.
TEST_F(DatabaseFileTest, AnOlderUserDatabaseIsUpgradedInOneTransaction) {
    // Version 1 lacks both PRTarget and Sample; version 3 has PRTarget and lacks only Sample.
    for (const int version : {1, 3}) {
        SCOPED_TRACE("from version " + std::to_string(version));
        const auto path = folder_ / ("Profiles" + std::to_string(version) + ".db");
        {
            auto older = db::Database::create(path);
            createAtVersion(older, DatabaseKind::Profiles, version);
            older.execute(
                "INSERT INTO Users (FirstName, LastName, Gender) VALUES ('Ann', 'Smith', 'F'), "
                "('Bo', 'Lee', 'M')");
        }
        int nthWrite = 1;
        for (;; ++nthWrite) {
            ASSERT_LT(nthWrite, 1000) << "the upgrade never finished";
            // Opened before the fault is set up, so that the count covers the writes of the
            // upgrade and not those of opening the file.
            auto database = db::Database::open(path);
            db::ScopedWriteFault fault(nthWrite);
            try {
                createOrUpgrade(database, DatabaseKind::Profiles);
            } catch (const basic::Error&) {
                EXPECT_TRUE(fault.fired());
                EXPECT_EQ(database.userVersion(), version) << "write " << nthWrite;
                EXPECT_FALSE(database.columnExists("Users", "Sample")) << "write " << nthWrite;
                // A failed upgrade from version 1 must take PRTarget away again, while a file of
                // version 3 had it before and must keep it.
                EXPECT_EQ(database.columnExists("UserProfile", "PRTarget"), version > 1)
                    << "write " << nthWrite;
                EXPECT_EQ(database.scalar("SELECT count(*) FROM Users").toInteger(), 2);
                continue;
            }
            EXPECT_FALSE(fault.fired());
            break;
        }
        // Had the first round gone through, no failure would have been tried and the checks in the
        // handler would never have run.
        EXPECT_GT(nthWrite, 1) << "the upgrade writes";
        // The loop's connection is closed by now, so these checks read what reached the file.
        auto database = db::Database::open(path);
        EXPECT_EQ(database.userVersion(), currentVersion(DatabaseKind::Profiles));
        EXPECT_EQ(fieldNames(database, "Users").back(), "Sample");
        EXPECT_EQ(database.scalar("SELECT count(*) FROM Users WHERE Sample = 0").toInteger(), 2)
            << "an older file holds the user's own profiles only";
        // Leaves Sample out, so the value comes from the column's default and not from what the
        // upgrade gave the older rows.
        database.execute("INSERT INTO Users (FirstName) VALUES ('Cy')");
        EXPECT_EQ(database.scalar("SELECT Sample FROM Users WHERE FirstName = 'Cy'").toInteger(), 0)
            << "a profile added later is the user's own unless marked";
    }
}

TEST_F(DatabaseFileTest, AnExistingFileIsNeverReplaced) {
    const auto path = folder_ / "Recipes.db";
    {
        // The block closes the first connection, so the second creation meets a finished file that
        // nobody holds open.
        auto first = createDatabaseFile(path, DatabaseKind::Recipes);
        first.execute("INSERT INTO Recipe (RecipeName) VALUES ('Soup')");
    }
    try {
        createDatabaseFile(path, DatabaseKind::Recipes);
        ADD_FAILURE() << "an existing file was accepted";
    } catch (const basic::Error& error) {
        EXPECT_EQ(error.number(), 3204);
    }
    auto database = db::Database::open(path);
    // The row from the first database is still there, so the refused call neither emptied nor
    // replaced the file.
    EXPECT_EQ(database.scalar("SELECT count(*) FROM Recipe").toInteger(), 1);
}

}  // namespace
}  // namespace tavora::schema
