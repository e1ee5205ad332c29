#include <gtest/gtest.h>

#include <fstream>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/maintenance.h"
#include "platform/db/result_codes.h"

namespace tavora::db {
namespace {

using testing::errorNumberOf;
using testing::fileBytes;
using testing::TempFolder;

// A database with free pages left behind by a large deletion.
void makeFragmentedDatabase(const std::filesystem::path& path) {
    auto db = Database::create(path);
    db.execute("CREATE TABLE Journal (UserID INTEGER, Entry TEXT)");
    auto tx = db.transaction();
    for (int i = 0; i < 400; ++i)
        db.execute("INSERT INTO Journal VALUES (?, ?)", {i % 4, std::string(500, 'x')});
    tx.commit();
    db.execute("DELETE FROM Journal WHERE UserID > 0");
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename());
    return files;
}

TEST(RepairAndCompact, CompactsInPlaceKeepingEveryRow) {
    TempFolder folder;
    const auto path = folder / "Profiles.db";
    makeFragmentedDatabase(path);
    const auto sizeBefore = std::filesystem::file_size(path);
    repairAndCompact(path);
    EXPECT_LT(std::filesystem::file_size(path), sizeBefore);
    auto db = Database::open(path);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Journal").toInteger(), 100);
    EXPECT_TRUE(integrityProblems(db).empty());
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::filesystem::path>{"Profiles.db"});
}

TEST(RepairAndCompact, AFailedStepLeavesTheOriginalUntouched) {
    struct Case {
        const char* what;
        int failingWrite;
    };
    // Write 1 is the compacted copy, write 2 the replacement of the original.
    const Case cases[] = {{"copy cannot be written", 1}, {"original cannot be replaced", 2}};
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder / "Profiles.db";
        makeFragmentedDatabase(path);
        const std::string before = fileBytes(path);
        ScopedWriteFault fault(c.failingWrite);
        EXPECT_EQ(errorNumberOf([&] { repairAndCompact(path); }), err::CannotWrite) << c.what;
        EXPECT_TRUE(fault.fired());
        EXPECT_EQ(fileBytes(path), before) << c.what;
        EXPECT_EQ(filesIn(folder.path()), std::vector<std::filesystem::path>{"Profiles.db"})
            << c.what;
    }
}

TEST(RepairAndCompact, FileThatIsNoDatabaseIsReportedAndKept) {
    TempFolder folder;
    const auto path = folder / "Recipes.db";
    std::ofstream(path) << std::string(2048, 'z');
    const std::string before = fileBytes(path);
    EXPECT_EQ(errorNumberOf([&] { repairAndCompact(path); }), err::DatabaseDamaged);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(errorNumberOf([&] { repairAndCompact(folder / "absent.db"); }), err::CannotOpenFile);
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::filesystem::path>{"Recipes.db"});
}

TEST(WriteFault, CallersTransactionLosesNothingHalfWay) {
    auto db = Database::openInMemory();
    db.execute("CREATE TABLE ShoppingList (UserID INTEGER, FoodItem TEXT)");
    db.execute("INSERT INTO ShoppingList VALUES (1, 'Milk')");
    ScopedWriteFault fault(2);
    try {
        auto tx = db.transaction();
        db.execute("DELETE FROM ShoppingList WHERE UserID = 1");
        db.execute("INSERT INTO ShoppingList VALUES (1, 'Bread')");
        tx.commit();
        ADD_FAILURE() << "the second write should have failed";
    } catch (const basic::Error& error) {
        EXPECT_EQ(error.number(), err::CannotWrite);
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(FoodItem) FROM ShoppingList").toText(), "Milk");
}

}  // namespace
}  // namespace tavora::db
