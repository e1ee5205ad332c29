#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "db_test_support.h"
#include "next_start.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/repair.h"
#include "platform/db/result_codes.h"
#include "support/file_damage.h"

namespace tavora::db {
namespace {

using testing::errorNumberOf;
using testing::fileBytes;
using testing::TempFolder;
using testsupport::damageFile;
using testsupport::FileDamage;
using testsupport::nameOf;

constexpr int kUsers = 12;     // the last one deleted again: its id is never handed out twice
constexpr int kIntake = 3000;  // rows of UserRecorder, on many pages
constexpr int kNotes = 500;    // rows of a table without rowids, on a few pages
constexpr int kUserVersion = 7;

// A user database of the usual shape: profiles with AUTOINCREMENT ids,
// thousands of intake rows behind two indexes and with a column added
// later, notes kept in key order (a table without rowids), a few values
// too long for one page, and a table with no row yet (its root page empty).
void makeUserDatabase(const std::filesystem::path& path) {
    auto db = Database::create(path);
    db.execute(R"(
        CREATE TABLE Users (UserID INTEGER PRIMARY KEY AUTOINCREMENT, UserName TEXT);
        CREATE TABLE Favorites (UserID INTEGER, FoodCode INTEGER);
        CREATE INDEX Favorites_User_Food ON Favorites (UserID, FoodCode);
        CREATE TABLE UserRecorder (UserID INTEGER, ConDate TEXT, FoodCode INTEGER,
                                   Servings REAL, Notes TEXT);
        CREATE INDEX UserRecorder_User_Day ON UserRecorder (UserID, ConDate);
        CREATE INDEX UserRecorder_Food ON UserRecorder (FoodCode);
        CREATE TABLE Notes (Day TEXT, Seq INTEGER, Body TEXT, PRIMARY KEY (Day, Seq))
            WITHOUT ROWID;
    )");
    auto tx = db.transaction();
    for (int user = 1; user <= kUsers; ++user)
        db.execute("INSERT INTO Users (UserName) VALUES (?)", {"User " + std::to_string(user)});
    db.execute("DELETE FROM Users WHERE UserID = ?", {kUsers});
    for (int row = 0; row < kIntake; ++row)
        db.execute("INSERT INTO UserRecorder VALUES (?, date('2026-01-01', ?), ?, 1.5, ?)",
                   {row % 4 + 1, '+' + std::to_string(row % 365) + " days", 1000 + row,
                    row % 600 == 7 ? std::string(5000, 'n') : "note " + std::to_string(row)});
    for (int row = 0; row < kNotes; ++row)
        db.execute(
            "INSERT INTO Notes VALUES (date('2026-01-01', ?), ?, ?)",
            {'+' + std::to_string(row / 3) + " days", row % 3,
             row % 100 == 42 ? std::string(3000, 'b') : "body of note " + std::to_string(row)});
    // Rows written before a column was added hold one field less.
    db.execute("ALTER TABLE UserRecorder ADD COLUMN Portion INTEGER DEFAULT 7");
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

// The rows of `table` in the undamaged file that sit on pages the damage
// left whole: the cells of its leaves (and of the interior pages of a table
// without rowids, whose cells are rows too), less those with an overflow
// page the damage hit.
std::int64_t rowsOnWholePages(const std::filesystem::path& intact, const std::string& table,
                              const testsupport::DamagedPages& damaged) {
    auto db = Database::open(intact, {.readOnly = true});
    const bool withoutRowid =
        db.scalar("SELECT wr FROM pragma_table_list WHERE name = ?", {table}).toInteger() != 0;
    std::int64_t rows = 0;
    std::set<std::string> hitPages;  // by their path in the tree
    std::set<std::string> hitCells;  // cells with an overflow page hit: "<page path><cell>"
    db.forEachRow("SELECT path, pageno, pagetype, ncell FROM dbstat WHERE name = ?", {table},
                  [&](const RowView& page) {
                      const std::string type = page.text(2);
                      const bool hit = damaged.contains(page.integer(1));
                      if (type == "overflow" && hit) {
                          const std::string path = page.text(0);
                          hitCells.insert(path.substr(0, path.find('+')));
                      } else if (type == "leaf" || (type == "internal" && withoutRowid)) {
                          if (hit)
                              hitPages.insert(page.text(0));
                          else
                              rows += page.integer(3);
                      }
                  });
    for (const auto& cell : hitCells)
        if (!hitPages.contains(cell.substr(0, cell.size() - 3)))
            --rows;
    return rows;
}

// The start-up check of a person's file finds the damage.
bool damageFound(const std::filesystem::path& path) {
    return checkAtStart(path, {}, true).damage.has_value();
}

struct DamageCase {
    FileDamage damage;
    const char* object;
    // The intake rows the damaged file is known to hold: every one while an
    // index can still count them, unknown (-1) when the table and both its
    // indexes lost pages.
    std::int64_t intakeCountedBefore = kIntake;
};

void PrintTo(const DamageCase& damageCase, std::ostream* out) {
    *out << testsupport::nameOf(damageCase.damage) << " " << damageCase.object;
}

class RepairOfDamage : public ::testing::TestWithParam<DamageCase> {};

// Every row on a page that can still be read is kept, whatever page above
// it was lost; what was lost is reported once per table, the result passes
// the full check, and the damaged original lies beside it unchanged.
TEST_P(RepairOfDamage, KeepsEveryRowOnAWholePageAndReportsTheRest) {
    TempFolder folder;
    const auto intact = folder / "intact.db";
    makeUserDatabase(intact);
    const auto data = folder / "data";
    std::filesystem::create_directory(data);
    const auto path = data / "Profiles.db";
    std::filesystem::copy_file(intact, path);
    const auto damaged = damageFile(path, GetParam().damage, GetParam().object);
    const std::string damagedBytes = fileBytes(path);
    ASSERT_TRUE(damageFound(path)) << "the start-up check finds the damage";

    const RepairResult result = repairAndCompact(path);

    testing::expectSoundAtNextStart(path, "the repaired file", {});
    auto db = Database::open(path);
    EXPECT_EQ(db.userVersion(), kUserVersion);
    std::set<std::string> short_;
    for (const auto& [table, rows] : {std::pair<std::string, std::int64_t>{"Users", kUsers - 1},
                                      {"UserRecorder", kIntake},
                                      {"Notes", kNotes},
                                      {"Favorites", 0}}) {
        const std::int64_t whole = rowsOnWholePages(intact, table, damaged);
        EXPECT_EQ(rowsOf(db, table), whole) << table;
        if (whole < rows)
            short_.insert(table);
    }
    std::set<std::string> reported;
    for (const auto& lost : result.lost) {
        EXPECT_TRUE(reported.insert(lost.table).second) << lost.table << " reported twice";
        EXPECT_EQ(lost.after, rowsOf(db, lost.table)) << lost.table;
        if (lost.table == "UserRecorder") {
            EXPECT_EQ(lost.before, GetParam().intakeCountedBefore);
        }
    }
    EXPECT_EQ(reported, short_);
    const std::int64_t intake = rowsOf(db, "UserRecorder");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM UserRecorder INDEXED BY UserRecorder_Food "
                        "WHERE FoodCode > 0")
                  .toInteger(),
              intake)
        << "the indexes hold every row";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM UserRecorder WHERE Portion = 7").toInteger(), intake)
        << "a column added later reads as its default";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM UserRecorder WHERE Notes NOT LIKE 'note %' AND "
                        "Notes <> ?",
                        {std::string(5000, 'n')})
                  .toInteger(),
              0)
        << "long values come back whole";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Notes WHERE Body NOT LIKE 'body of note %' AND "
                        "Body <> ?",
                        {std::string(3000, 'b')})
                  .toInteger(),
              0)
        << "long values come back whole";
    const auto counter = db.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'Users'");
    EXPECT_GE(counter.toInteger(), kUsers - 1) << "ids are not handed out twice";
    if (GetParam().damage != FileDamage::SequencePage) {
        EXPECT_EQ(counter.toInteger(), kUsers);
    }

    EXPECT_EQ(result.keptOriginal.parent_path(), data);
    EXPECT_TRUE(result.keptOriginal.filename().string().starts_with("Profiles.db.damaged-"));
    EXPECT_EQ(fileBytes(result.keptOriginal), damagedBytes);
    EXPECT_EQ(filesIn(data),
              (std::set<std::string>{"Profiles.db", result.keptOriginal.filename().string()}));
}

INSTANTIATE_TEST_SUITE_P(Damage, RepairOfDamage,
                         ::testing::Values(DamageCase{FileDamage::IndexPage, "UserRecorder_Food"},
                                           DamageCase{FileDamage::IndexPage,
                                                      "UserRecorder_User_Day"},
                                           DamageCase{FileDamage::TablePage, "UserRecorder"},
                                           DamageCase{FileDamage::InteriorPage, "UserRecorder"},
                                           DamageCase{FileDamage::TablePage, "Notes"},
                                           DamageCase{FileDamage::InteriorPage, "Notes"},
                                           DamageCase{FileDamage::SequencePage, ""},
                                           DamageCase{FileDamage::Truncated, "", -1},
                                           DamageCase{FileDamage::FreeList, "Scratch"}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             return std::string(testsupport::nameOf(info.param.damage)) +
                                    std::to_string(info.index);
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

// Gives the entry `name` of the file's list of tables the statement `sql`,
// as a hand edit would: the rows stay as they were written.
void changeEntryByHand(const std::filesystem::path& path, const std::string& name,
                       const std::string& sql) {
    auto db = Database::open(path);
    db.execute("PRAGMA writable_schema = ON");
    db.execute("UPDATE sqlite_master SET sql = ? WHERE name = ?", {sql, name});
}

// Rows a salvage keeps may break an index the file declares UNIQUE (here a
// list of tables changed by hand; rows a damaged page gave back do the same):
// the index is made, the rows of each key it finds twice set aside and told
// (no whole index tells which of them is the table's), and the result passes
// the full check.
TEST(RepairAndCompact, AUniqueIndexTheSalvagedRowsBreakIsMadeWithoutTheRowsOfARepeatedKey) {
    TempFolder folder;
    const auto path = folder / "Profiles.db";
    makeUserDatabase(path);
    {
        auto db = Database::open(path);
        db.execute("CREATE TABLE Codes (Code TEXT)");
        db.execute("CREATE INDEX Codes_Code ON Codes (Code)");
        auto tx = db.transaction();
        for (int row = 0; row < 2000; ++row)
            db.execute("INSERT INTO Codes VALUES (?)", {"code " + std::to_string(row % 1999)});
        tx.commit();
    }
    changeEntryByHand(path, "Codes_Code", "CREATE UNIQUE INDEX Codes_Code ON Codes (Code)");
    damageFile(path, FileDamage::InteriorPage, "UserRecorder");
    const RepairResult result = repairAndCompact(path);
    testing::expectSoundAtNextStart(path, "the repaired file", {});
    auto db = Database::open(path, {.readOnly = true});
    EXPECT_EQ(rowsOf(db, "Codes"), 1998);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Codes WHERE Code = 'code 0'").toInteger(), 0);
    EXPECT_EQ(result.setAsideFrom.at("Codes"), 2);
    EXPECT_EQ(rowsOf(db, "UserRecorder"), kIntake);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Codes_Code'").toInteger(),
              1);
}

// A row the new table refuses (here a NULL where the list of tables, changed
// by hand, now says NOT NULL) is set aside on its own: every other row, the
// rows written with it among them, is kept, and the table's count is told
// as not known.
TEST(RepairAndCompact, OnlyTheRowsATableRefusesAreSetAside) {
    TempFolder folder;
    const auto path = folder / "Profiles.db";
    makeUserDatabase(path);
    constexpr int kCodes = 2000;
    int refused = 0;
    {
        auto db = Database::open(path);
        db.execute("CREATE TABLE Codes (Code TEXT)");
        auto tx = db.transaction();
        for (int row = 0; row < kCodes; ++row) {
            const bool none = row % 97 == 5;
            refused += none ? 1 : 0;
            db.execute("INSERT INTO Codes VALUES (?)",
                       {none ? basic::Variant() : basic::Variant("code " + std::to_string(row))});
        }
        tx.commit();
    }
    changeEntryByHand(path, "Codes", "CREATE TABLE Codes (Code TEXT NOT NULL)");
    damageFile(path, FileDamage::InteriorPage, "UserRecorder");
    const auto result = repairAndCompact(path);
    EXPECT_EQ(result.unplacedRows, refused);
    const auto codes = std::find_if(result.lost.begin(), result.lost.end(),
                                    [](const LostRows& lost) { return lost.table == "Codes"; });
    ASSERT_NE(codes, result.lost.end());
    EXPECT_EQ(codes->before, -1);
    auto db = Database::open(path, {.readOnly = true});
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT Code) FROM Codes").toInteger(), kCodes - refused);
    EXPECT_EQ(rowsOf(db, "UserRecorder"), kIntake);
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

// A repair that may lose no row (the shipped food file): index damage and a
// lost interior page are mended with every row; a lost leaf leaves the file
// as it was.
TEST(RepairAndCompact, RepairThatMayLoseNoRowLeavesALossyFileAsItWas) {
    struct Case {
        FileDamage damage;
        const char* object;
        bool repaired;
    };
    for (const auto& c : {Case{FileDamage::IndexPage, "UserRecorder_Food", true},
                          Case{FileDamage::InteriorPage, "UserRecorder", true},
                          Case{FileDamage::TablePage, "UserRecorder", false}}) {
        TempFolder folder;
        const auto path = folder / "ZLT10000.db";
        makeUserDatabase(path);
        damageFile(path, c.damage, c.object);
        const std::string before = fileBytes(path);
        if (c.repaired) {
            EXPECT_TRUE(repairAndCompact(path, RepairScope::KeepEveryRow).lost.empty())
                << nameOf(c.damage);
            auto db = Database::open(path);
            EXPECT_EQ(rowsOf(db, "UserRecorder"), kIntake) << nameOf(c.damage);
        } else {
            EXPECT_EQ(errorNumberOf([&] { repairAndCompact(path, RepairScope::KeepEveryRow); }),
                      err::DatabaseDamaged);
            EXPECT_EQ(fileBytes(path), before);
            EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{"ZLT10000.db"});
        }
    }
}

struct FaultCase {
    FileDamage damage;
    const char* object;
    bool salvaged;  // the rows are salvaged; index damage needs only new indexes
};

void PrintTo(const FaultCase& faultCase, std::ostream* out) {
    *out << nameOf(faultCase.damage) << " " << faultCase.object;
}

class RepairWriteFault : public ::testing::TestWithParam<FaultCase> {};

// Each write of a repair fails in turn (as a broken or a full disk fails
// it): the original stays byte for byte, no file is left behind, and a full
// disk is told as such with the space the repair needs.  Of a run of writes
// of one kind (the salvage's statements of many rows) the first and the
// last fail.
TEST_P(RepairWriteFault, AFailedWriteLeavesTheOriginalAndNoStrayFile) {
    TempFolder folder;
    const auto source = folder / "damaged.db";
    makeUserDatabase(source);
    damageFile(source, GetParam().damage, GetParam().object);
    const std::string before = fileBytes(source);
    const auto data = folder / "data";
    const auto path = data / "Profiles.db";
    auto freshCopy = [&] {
        std::filesystem::remove_all(data);
        std::filesystem::create_directory(data);
        std::ofstream(path, std::ios::binary) << before;
    };
    std::vector<std::string> named;  // what each write of the whole repair is
    {
        freshCopy();
        const ScopedWriteFault counter(0);
        repairAndCompact(path);
        named = counter.writesNamed();
    }
    const std::set<std::string> kinds(named.begin(), named.end());
    for (const char* kind : {"rename", "sync", "damaged original kept"})
        EXPECT_TRUE(kinds.contains(kind)) << kind;
    if (GetParam().salvaged) {
        for (const char* kind : {"rows salvaged", "salvage committed"})
            EXPECT_TRUE(kinds.contains(kind)) << kind;
    }
    for (const int failure : {err::CannotWrite, err::NotEnoughSpace}) {
        std::vector<std::string> writes;  // what each failed write was, as the error tells
        for (std::size_t nth = 1; nth <= named.size(); ++nth) {
            const bool inRun = nth > 1 && nth < named.size() &&
                               named[nth - 2] == named[nth - 1] && named[nth] == named[nth - 1];
            if (inRun)
                continue;
            freshCopy();
            ScopedWriteFault fault(static_cast<int>(nth), failure);
            try {
                repairAndCompact(path);
            } catch (const basic::Error& error) {
                EXPECT_EQ(error.number(), failure) << "write " << nth;
                writes.push_back(error.description());
                if (failure == err::NotEnoughSpace) {
                    EXPECT_TRUE(error.description().starts_with(
                        "There is not enough space on the disk to repair '" + path.string() +
                        "': the repair needs "))
                        << error.description();
                    EXPECT_TRUE(error.description().find(" KB free") != std::string::npos ||
                                error.description().find(" MB free") != std::string::npos)
                        << error.description();
                }
            }
            EXPECT_TRUE(fault.fired()) << "write " << nth << ": " << named[nth - 1];
            EXPECT_EQ(fileBytes(path), before) << "write " << nth << ": " << named[nth - 1];
            EXPECT_EQ(filesIn(data), std::set<std::string>{"Profiles.db"})
                << "write " << nth << ": " << named[nth - 1];
        }
        EXPECT_GE(writes.size(), 4u) << "copy, index rebuild, compaction, replacement";
        if (failure == err::CannotWrite) {
            const bool salvaged = std::any_of(writes.begin(), writes.end(), [](const auto& write) {
                return write.find("salvaged copy") != std::string::npos;
            });
            EXPECT_EQ(salvaged, GetParam().salvaged);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, RepairWriteFault,
                         ::testing::Values(FaultCase{FileDamage::IndexPage, "UserRecorder_Food",
                                                     false},
                                           FaultCase{FileDamage::TablePage, "UserRecorder", true},
                                           FaultCase{FileDamage::InteriorPage, "Notes", true}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(testsupport::nameOf(info.param.damage));
                         });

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
