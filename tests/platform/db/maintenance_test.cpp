#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/maintenance.h"
#include "platform/db/result_codes.h"
#include "support/file_damage.h"

namespace tavora::db {
namespace {

using testing::errorNumberOf;
using testing::fileBytes;
using testing::TempFolder;
using testsupport::damageFile;
using testsupport::FileDamage;

constexpr int kUsers = 12;     // the last one deleted again: its id is never handed out twice
constexpr int kIntake = 3000;  // rows of UserRecorder, on many pages
constexpr int kUserVersion = 7;

// A user database of the usual shape: profiles with AUTOINCREMENT ids and
// thousands of intake rows behind two indexes.
void makeUserDatabase(const std::filesystem::path& path) {
    auto db = Database::create(path);
    db.execute(R"(
        CREATE TABLE Users (UserID INTEGER PRIMARY KEY AUTOINCREMENT, UserName TEXT);
        CREATE TABLE UserRecorder (UserID INTEGER, ConDate TEXT, FoodCode INTEGER,
                                   Servings REAL, Notes TEXT);
        CREATE INDEX UserRecorder_User_Day ON UserRecorder (UserID, ConDate);
        CREATE INDEX UserRecorder_Food ON UserRecorder (FoodCode);
    )");
    auto tx = db.transaction();
    for (int user = 1; user <= kUsers; ++user)
        db.execute("INSERT INTO Users (UserName) VALUES (?)", {"User " + std::to_string(user)});
    db.execute("DELETE FROM Users WHERE UserID = ?", {kUsers});
    for (int row = 0; row < kIntake; ++row)
        db.execute("INSERT INTO UserRecorder VALUES (?, date('2026-01-01', ?), ?, 1.5, ?)",
                   {row % 4 + 1, "+" + std::to_string(row % 365) + " days", 1000 + row,
                    "note " + std::to_string(row)});
    tx.commit();
    db.setUserVersion(kUserVersion);
}

std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.insert(entry.path().filename().string());
    return files;
}

std::int64_t rowsOf(Database& db, const std::string& table) {
    return db.scalar("SELECT count(*) FROM " + table).toInteger();
}

// The start-up check: the file cannot be opened, or the quick check fails.
bool damageFound(const std::filesystem::path& path) {
    try {
        auto db = Database::open(path, {.readOnly = true});
        return !pageProblems(db).empty();
    } catch (const basic::Error& error) {
        return error.number() == err::DatabaseDamaged;
    }
}

struct DamageCase {
    FileDamage damage;
    const char* object;
    bool rowsLost;  // some (never all) intake rows cannot be read
    // The intake rows the damaged file is known to hold: every one while an
    // index can still count them, unknown (-1) when the table and both its
    // indexes lost pages.
    std::int64_t countedBefore = kIntake;
};

void PrintTo(const DamageCase& damageCase, std::ostream* out) {
    *out << testsupport::nameOf(damageCase.damage) << " " << damageCase.object;
}

class RepairOfDamage : public ::testing::TestWithParam<DamageCase> {};

// Every readable row is kept, what was lost is reported exactly, the result
// passes the full check, and the damaged original lies beside it unchanged.
TEST_P(RepairOfDamage, KeepsEveryReadableRowAndReportsTheRest) {
    TempFolder folder;
    const auto path = folder / "Profiles.db";
    makeUserDatabase(path);
    damageFile(path, GetParam().damage, GetParam().object);
    const std::string damaged = fileBytes(path);
    ASSERT_TRUE(damageFound(path)) << "the start-up check finds the damage";

    const RepairResult result = repairAndCompact(path);

    auto db = Database::open(path);
    EXPECT_TRUE(integrityProblems(db).empty());
    EXPECT_EQ(db.userVersion(), kUserVersion);
    EXPECT_EQ(rowsOf(db, "Users"), kUsers - 1);
    const std::int64_t intake = rowsOf(db, "UserRecorder");
    if (GetParam().rowsLost) {
        EXPECT_GT(intake, 0);
        ASSERT_EQ(result.lost.size(), 1u);
        EXPECT_EQ(result.lost[0].table, "UserRecorder");
        EXPECT_EQ(result.lost[0].before, GetParam().countedBefore);
        EXPECT_EQ(result.lost[0].after, intake);
    } else {
        EXPECT_EQ(intake, kIntake);
        EXPECT_TRUE(result.lost.empty());
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM UserRecorder INDEXED BY UserRecorder_Food "
                        "WHERE FoodCode > 0")
                  .toInteger(),
              intake)
        << "the indexes hold every row";
    const auto counter = db.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'Users'");
    EXPECT_GE(counter.toInteger(), kUsers - 1) << "ids are not handed out twice";
    if (GetParam().damage != FileDamage::SequencePage) {
        EXPECT_EQ(counter.toInteger(), kUsers);
    }

    EXPECT_EQ(result.keptOriginal.parent_path(), folder.path());
    EXPECT_TRUE(result.keptOriginal.filename().string().starts_with("Profiles.db.damaged-"));
    EXPECT_EQ(fileBytes(result.keptOriginal), damaged);
    EXPECT_EQ(filesIn(folder.path()),
              (std::set<std::string>{"Profiles.db", result.keptOriginal.filename().string()}));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, RepairOfDamage,
    ::testing::Values(DamageCase{FileDamage::IndexPage, "UserRecorder_Food", false},
                      DamageCase{FileDamage::IndexPage, "UserRecorder_User_Day", false},
                      DamageCase{FileDamage::TablePage, "UserRecorder", true},
                      DamageCase{FileDamage::SequencePage, "", false},
                      DamageCase{FileDamage::Truncated, "", true, -1},
                      DamageCase{FileDamage::FreeList, "Scratch", false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) {
        return std::string(testsupport::nameOf(info.param.damage)) + std::to_string(info.index);
    });

TEST(RepairAndCompact, CompactsASoundFileKeepingEveryRow) {
    TempFolder folder;
    const auto path = folder / "Profiles.db";
    makeUserDatabase(path);
    {
        auto db = Database::open(path);
        db.execute("DELETE FROM UserRecorder WHERE UserID > 1");
    }
    const auto sizeBefore = std::filesystem::file_size(path);
    EXPECT_TRUE(repairAndCompact(path).lost.empty());
    EXPECT_LT(std::filesystem::file_size(path), sizeBefore);
    auto db = Database::open(path);
    EXPECT_EQ(rowsOf(db, "UserRecorder"), kIntake / 4);
}

// Files with nothing left to salvage, and a missing file: the original stays
// byte for byte, nothing is left beside it, and the error names the file.
TEST(RepairAndCompact, FileBeyondSalvageIsReportedByNameAndKept) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        int error;
    };
    const Case cases[] = {
        {"no database at all",
         [](const auto& path) { std::ofstream(path) << std::string(2048, 'z'); },
         err::DatabaseDamaged},
        {"first page overwritten",
         [](const auto& path) {
             makeUserDatabase(path);
             damageFile(path, FileDamage::FirstPage);
         },
         err::DatabaseDamaged},
        {"missing", [](const auto&) {}, err::CannotOpenFile},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder / "Recipes.db";
        c.make(path);
        const std::string before = fileBytes(path);
        try {
            repairAndCompact(path);
            ADD_FAILURE() << c.what << ": repaired";
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), c.error) << c.what;
            EXPECT_NE(error.description().find("'" + path.string() + "'"), std::string::npos)
                << c.what << ": " << error.description();
            EXPECT_EQ(error.description().find(".tmp"), std::string::npos) << c.what;
        }
        EXPECT_EQ(fileBytes(path), before) << c.what;
        EXPECT_EQ(filesIn(folder.path()),
                  before.empty() ? std::set<std::string>{} : std::set<std::string>{"Recipes.db"})
            << c.what;
    }
}

// A rebuild of the indexes only: enough for index damage, not for a table.
TEST(RepairAndCompact, IndexRebuildAloneLeavesTableDamageAsItWas) {
    for (const auto damage : {FileDamage::IndexPage, FileDamage::TablePage}) {
        TempFolder folder;
        const auto path = folder / "ZLT10000.db";
        makeUserDatabase(path);
        damageFile(path, damage,
                   damage == FileDamage::IndexPage ? "UserRecorder_Food" : "UserRecorder");
        const std::string before = fileBytes(path);
        if (damage == FileDamage::IndexPage) {
            EXPECT_TRUE(repairAndCompact(path, RepairScope::RebuildIndexes).lost.empty());
            auto db = Database::open(path);
            EXPECT_EQ(rowsOf(db, "UserRecorder"), kIntake);
        } else {
            EXPECT_EQ(errorNumberOf([&] { repairAndCompact(path, RepairScope::RebuildIndexes); }),
                      err::DatabaseDamaged);
            EXPECT_EQ(fileBytes(path), before);
            EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{"ZLT10000.db"});
        }
    }
}

// Each write of a repair that salvages rows fails in turn (as a broken or a
// full disk fails it): the original stays byte for byte, no file is left
// behind, and a full disk is told as such with the space the repair needs.
TEST(RepairAndCompact, AFailedWriteLeavesTheOriginalAndNoStrayFile) {
    for (const int failure : {err::CannotWrite, err::NotEnoughSpace}) {
        int writes = 0;
        for (int nth = 1;; ++nth) {
            TempFolder folder;
            const auto path = folder / "Profiles.db";
            makeUserDatabase(path);
            damageFile(path, FileDamage::TablePage, "UserRecorder");
            const std::string before = fileBytes(path);
            ScopedWriteFault fault(nth, failure);
            try {
                repairAndCompact(path);
            } catch (const basic::Error& error) {
                EXPECT_EQ(error.number(), failure) << "write " << nth;
                if (failure == err::NotEnoughSpace) {
                    EXPECT_TRUE(error.description().starts_with(
                        "There is not enough space on the disk to repair '" + path.string() +
                        "': the repair needs "))
                        << error.description();
                    EXPECT_NE(error.description().find(" KB free"), std::string::npos)
                        << error.description();
                }
            }
            if (!fault.fired())
                break;
            writes = nth;
            EXPECT_EQ(fileBytes(path), before) << "write " << nth;
            EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{"Profiles.db"})
                << "write " << nth;
        }
        EXPECT_GE(writes, 5) << "copy, index rebuild, salvage, compaction, replacement";
    }
}

TEST(RepairLeftovers, OnlyTheRepairsOwnFilesAreRemoved) {
    TempFolder folder;
    const std::set<std::string> leftovers{"03121409.tmp",         "03121409.tmp-journal",
                                          "12141745.salvage.tmp", "12141745.salvage.tmp-journal",
                                          "12141745.compact.tmp", "12141745.compact.tmp-wal"};
    const std::set<std::string> kept{
        "Profiles.db",         "Profiles.db-journal", "Profiles.db.damaged-20261214-174512",
        "notes.tmp",           "1214174.tmp",         "121417450.tmp",
        "12141745.backup.tmp", "12141745.tmp.txt"};
    for (const auto* names : {&leftovers, &kept})
        for (const auto& name : *names)
            std::ofstream(folder / name) << "x";
    removeRepairLeftovers(folder.path());
    EXPECT_EQ(filesIn(folder.path()), kept);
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
