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

std::vector<std::string> fieldNames(const db::Database& database, const std::string& table) {
    std::vector<std::string> names;
    for (const auto& field : database.fields(table))
        names.push_back(field.name);
    return names;
}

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

    database.setUserVersion(currentVersion(DatabaseKind::Recipes) + 1);
    EXPECT_THROW(createOrUpgrade(database, DatabaseKind::Recipes), basic::Error);
}

TEST(SchemaUpgrade, StepDdlIsTheDataFileText) {
    EXPECT_NE(stepDdl(DatabaseKind::Profiles, 1).find("CREATE TABLE Users"), std::string::npos);
    EXPECT_NE(stepDdl(DatabaseKind::Profiles, 2).find("PRTarget"), std::string::npos);
    EXPECT_THROW(stepDdl(DatabaseKind::Profiles, currentVersion(DatabaseKind::Profiles) + 1),
                 basic::Error);
    EXPECT_THROW(stepDdl(DatabaseKind::Food, 0), basic::Error);
}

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
    for (int nthWrite = 1;; ++nthWrite) {
        ASSERT_LT(nthWrite, 10000) << "the creation never finished";
        db::ScopedWriteFault fault(nthWrite);
        try {
            createDatabaseFile(path, DatabaseKind::Profiles);
        } catch (const basic::Error&) {
            EXPECT_TRUE(fault.fired());
            EXPECT_FALSE(std::filesystem::exists(path)) << "write " << nthWrite;
            continue;
        }
        EXPECT_FALSE(fault.fired());
        break;
    }
    auto database = db::Database::open(path);
    EXPECT_EQ(database.scalar("SELECT count(*) FROM Meals").toInteger(), 7);
}

TEST_F(DatabaseFileTest, AnExistingFileIsNeverReplaced) {
    const auto path = folder_ / "Recipes.db";
    {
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
    EXPECT_EQ(database.scalar("SELECT count(*) FROM Recipe").toInteger(), 1);
}

}  // namespace
}  // namespace tavora::schema
