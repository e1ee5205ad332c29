/*
 * Runs upgradeSchema on fresh in-memory databases and checks its result, the stored user version
 * and the tables left behind. Both tests build on the same two steps, and step 2 adds a column to
 * the table step 1 creates, so their order matters.
 */
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/result_codes.h"
#include "platform/db/schema_version.h"

namespace tavora::db {
namespace {

using testing::errorNumberOf;

const std::vector<SchemaStep> profileSteps = {
    {1, [](Database& db) { db.execute("CREATE TABLE UserProfile (UserID INTEGER)"); }},
    {2, [](Database& db) { db.addColumn("UserProfile", "PRTarget", "INTEGER"); }},
};

TEST(SchemaVersion, RunsOnlyTheStepsAboveTheStoredVersion) {
    auto db = Database::openInMemory();
    EXPECT_EQ(upgradeSchema(db, {profileSteps[0]}), 1);
    EXPECT_EQ(db.userVersion(), 1);
    // The stored version is 1, so step 2 alone runs and the result is 1; step 1 again would fail,
    // as UserProfile exists.
    EXPECT_EQ(upgradeSchema(db, profileSteps), 1);
    EXPECT_EQ(db.userVersion(), 2);
    EXPECT_TRUE(db.columnExists("UserProfile", "PRTarget"));
    EXPECT_EQ(upgradeSchema(db, profileSteps), 0);
}

TEST(SchemaVersion, AFailingStepRollsBackEveryStepAndTheVersion) {
    auto db = Database::openInMemory();
    auto steps = profileSteps;
    steps.push_back({3, [](Database& db) { db.execute("ALTER TABLE NoTable ADD COLUMN x"); }});
    EXPECT_EQ(errorNumberOf([&] { upgradeSchema(db, steps); }), err::TableNotFound);
    EXPECT_EQ(db.userVersion(), 0);
    EXPECT_FALSE(db.tableExists("UserProfile"));
}

}  // namespace
}  // namespace tavora::db
