/*
 * Checks that a user database can be linked to a separate food file, so that one connection's SQL
 * joins tables of both. Two builders write minimal files whose rows share food code 1001. The
 * first test follows a link through reading, writing through it, reopening after the folder has
 * moved, and replacement by another food file. The second gives the link a missing file and an
 * incomplete one, and expects an error and no link from each.
 */
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/food_link.h"
#include "platform/db/result_codes.h"

namespace tavora::db {
namespace {

using testing::errorNumberOf;
using testing::TempFolder;

// The one food has 52 of nutrient 208 and 0.3 of nutrient 203 per serving, the figures behind the
// totals expected below.
void makeFoodDatabase(const std::filesystem::path& path, const std::string& foodName) {
    auto food = Database::create(path);
    food.execute(R"(
        CREATE TABLE HopDes (FoodCode INTEGER PRIMARY KEY, FoodName TEXT COLLATE NOCASE,
                             Deleted TEXT DEFAULT '0');
        CREATE TABLE HopNut (FoodCode INTEGER, NutrCode INTEGER, NutrVal REAL);
        CREATE TABLE NutDes (NutrCode INTEGER, NutrName TEXT, NutrOrder INTEGER);
        INSERT INTO NutDes VALUES (208, 'Energy', 1), (203, 'Protein', 2);
        INSERT INTO HopNut VALUES (1001, 208, 52), (1001, 203, 0.3);
    )");
    food.execute("INSERT INTO HopDes (FoodCode, FoodName) VALUES (1001, ?)", {foodName});
}

// Holds no food tables, so a query naming one can succeed only through the link.
void makeIntakeOnlyDatabase(const std::filesystem::path& path) {
    auto user = Database::create(path);
    user.execute(R"(
        CREATE TABLE UserRecorder (UserID INTEGER, FoodCode INTEGER, Servings REAL);
        INSERT INTO UserRecorder VALUES (1, 1001, 2);
    )");
}

TEST(FoodLink, UserDatabaseJoinsFoodTablesAndFollowsTheFoodFileWhenItMoves) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "C");
    makeFoodDatabase(folder / "C/food.db", "Apple");
    makeIntakeOnlyDatabase(folder / "C/profiles.db");

    // With 2 servings recorded, nutrient 208 gives 2 * 52 = 104 and nutrient 203 gives 2 * 0.3 =
    // 0.6.
    const char* dayTotal =
        "SELECT sum(r.Servings * n.NutrVal) FROM UserRecorder r "
        "JOIN HopNut n ON n.FoodCode = r.FoodCode WHERE n.NutrCode = ?";
    {
        // The inner scope destroys this connection and its recordsets before the food file is
        // opened by itself and the folder renamed.
        auto user = Database::open(folder / "C/profiles.db");
        linkFoodTables(user, folder / "C/food.db");
        EXPECT_EQ(user.scalar(dayTotal, {208}).toDouble(), 104);
        auto rs =
            user.openRecordset("SELECT * FROM NutDes ORDER BY NutrOrder", RecordsetType::Snapshot);
        EXPECT_EQ(rs["NutrName"].toText(), "Energy");
        // The pantry hides a main food through the link.
        auto foods = user.openRecordset("SELECT * FROM HopDes WHERE FoodCode = ?",
                                        RecordsetType::Dynaset, {1001});
        foods.edit();
        foods.setField("Deleted", "1");
        foods.update();
        auto byCode = user.openTable("HopDes", "PrimaryKey");
        EXPECT_TRUE(byCode.seek("=", {1001}));
        EXPECT_EQ(byCode["Deleted"].toText(), "1");
        linkFoodTables(user, folder / "C/food.db");  // the same file: nothing to do
        EXPECT_EQ(linkedFoodPath(user), std::filesystem::canonical(folder / "C/food.db"));
    }
    // Read through a connection of its own, the food file shows that the edit reached it and not a
    // copy on the user's side.
    EXPECT_EQ(Database::open(folder / "C/food.db")
                  .scalar("SELECT Deleted FROM HopDes WHERE FoodCode = 1001")
                  .toText(),
              "1");
    // No trace of the link (path or password) is kept in the user database.
    EXPECT_EQ(testing::fileBytes(folder / "C/profiles.db").find("food.db"), std::string::npos);

    // The data folder moves to another drive; the old one is gone.
    std::filesystem::rename(folder / "C", folder / "D");
    auto user = Database::open(folder / "D/profiles.db");
    // The link belonged to the earlier connection, so a newly opened one finds no food tables
    // until it is linked.
    EXPECT_EQ(errorNumberOf([&] { user.scalar(dayTotal, {208}); }), err::TableNotFound);
    linkFoodTables(user, folder / "D/food.db");
    // Doubling 0.3 is exact in binary floating point, so plain equality holds.
    EXPECT_EQ(user.scalar(dayTotal, {203}).toDouble(), 0.6);

    // A fresh food file at another path replaces the link.
    makeFoodDatabase(folder / "D/food2.db", "Pear");
    linkFoodTables(user, folder / "D/food2.db");
    EXPECT_EQ(user.scalar("SELECT FoodName FROM HopDes").toText(), "Pear");
    EXPECT_EQ(linkedFoodPath(user), std::filesystem::canonical(folder / "D/food2.db"));
}

TEST(FoodLink, RefusesMissingOrIncompleteFoodFilesAndKeepsNoHalfLink) {
    TempFolder folder;
    makeIntakeOnlyDatabase(folder / "profiles.db");
    // HopDes alone is not enough: the file opens, but HopNut and NutDes are absent.
    Database::create(folder / "empty.db").execute("CREATE TABLE HopDes (FoodCode INTEGER)");
    auto user = Database::open(folder / "profiles.db");
    EXPECT_EQ(errorNumberOf([&] { linkFoodTables(user, folder / "absent.db"); }),
              err::CannotOpenFile);
    // SQLite creates a missing file by default, so the refusal must also leave none behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "absent.db"));
    EXPECT_EQ(errorNumberOf([&] { linkFoodTables(user, folder / "empty.db"); }),
              err::TableNotFound);
    EXPECT_TRUE(linkedFoodPath(user).empty());
}

}  // namespace
}  // namespace tavora::db
