#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/file_check.h"
#include "platform/db/repair/salvage_source.h"
#include "platform/db/stand_ins.h"
#include "another_tool.h"
#include "repair_test_support.h"

// The stand-ins for what a file's statements lack: found by one scan of the
// statements of its tables and indexes, without a cap; and a key ordered by
// a collation this SQLite lacks is no damage.
namespace tavora::db {
namespace {

using namespace repair_testing;

TEST(StandInScan, FindsTheCallsAndCollationsOfTablesAndIndexes) {
    const std::vector<std::string> statements = {
        "CREATE TABLE P (a VARCHAR(20) CHECK (myf(a) > 0), b DECIMAL(10, 2) DEFAULT (myg()), "
        "c AS (myh(a)) VIRTUAL, d TEXT COLLATE rev, e CHECK (CAST(e AS INTEGER) > length(e)), "
        "FOREIGN KEY (a) REFERENCES Q(x), UNIQUE (d COLLATE rev2))",
        "CREATE UNIQUE INDEX P_i ON P (myi(a), b COLLATE rev3) WHERE myj(b) IS NOT NULL",
        "CREATE INDEX IF NOT EXISTS P_k ON main.P (\"quoted\"(a))",
    };
    const auto db = openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const StandInNames found = standInsNeeded(db.get(), statements);
    EXPECT_EQ(found.functions,
              (std::set<std::string>{"myf", "myg", "myh", "myi", "myj", "quoted"}));
    EXPECT_EQ(found.collations, (std::set<std::string>{"rev", "rev2", "rev3"}));
}

using another_tool::reversedOrder;

void damageALeafOfUserRecorder(const std::filesystem::path& path) {
    const PageMap map = pageMapOf(path);
    std::string bytes = fileBytes(path);
    const auto& leaves = map.leaves.at("UserRecorder");
    writePage(bytes, map, leaves[leaves.size() / 2], randomPage(map, 7));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class StandInsOfAFile : public RepairEvidence {};

// A key in a collation the program lacks that sorts in reverse: its rows
// are in an order the stand-in does not give, which is no damage; the
// sound file starts with no repair, and one damaged elsewhere keeps every
// row.
TEST_F(StandInsOfAFile, AKeyInACollationThisSqliteLacksIsNoDamage) {
    const std::vector<std::string> tables = {
        "W (k TEXT PRIMARY KEY COLLATE rev, v) WITHOUT ROWID",
        "U (k TEXT UNIQUE COLLATE rev, v)",
    };
    int copy = 0;
    for (const auto& table : tables) {
        const auto path = copyInFolder(userFile({240, 120, 40, 12}, "small"),
                                       "key" + std::to_string(++copy), "Profiles.db");
        {
            auto db = Database::open(path);
            sqlite3_create_collation(db.connection()->handle(), "rev", SQLITE_UTF8, nullptr,
                                     reversedOrder);
            db.execute("CREATE TABLE " + table);
            insertCodes(db, "INSERT INTO " + table.substr(0, 1) + " (k, v) VALUES (?2, ?3 || ?1)",
                        20);
        }
        const FileCheck check = checkAtStart(path, profilesSchema(), true);
        EXPECT_FALSE(check.damage) << table << ": " << check.damage.value_or("");
        damageALeafOfUserRecorder(path);
        if (!repairedSound(path, table + ", damaged elsewhere"))
            continue;
        auto db = Database::open(path, {.readOnly = true});
        StandIns standIns;
        giveStandInsOfFile(db, standIns);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM " + table.substr(0, 1)).toInteger(), 20)
            << table;
    }
}

// 10,000 functions the program lacks, each called by a CHECK of a person's
// table: the check is prepared once they all have stand-ins, at most twice.
TEST_F(StandInsOfAFile, EveryMissingFunctionHasAStandInAtOnce) {
    std::string checks;
    for (int i = 0; i < 10000; ++i)
        checks += ", CHECK (f" + std::to_string(i) + "(x) IS NULL OR x IS NOT NULL)";
    for (const bool damaged : {false, true}) {
        const std::string what = damaged ? "damaged elsewhere" : "sound";
        const auto path = copyInFolder(userFile({240, 120, 40, 12}, "small"),
                                       std::string("many-") + (damaged ? "d" : "s"), "Profiles.db");
        {
            auto db = Database::open(path);
            db.execute("CREATE TABLE M (x)");
            db.execute("INSERT INTO M VALUES (1), (2)");
            db.execute("PRAGMA writable_schema = ON");
            db.execute("UPDATE sqlite_master SET sql = ? WHERE name = 'M'",
                       {"CREATE TABLE M (x" + checks + ")"});
        }
        if (damaged)
            damageALeafOfUserRecorder(path);
        const int before = detail::checkPreparesSoFar();
        const FileCheck check = checkAtStart(path, profilesSchema(), true);
        EXPECT_LE(detail::checkPreparesSoFar() - before, 2) << what;
        EXPECT_EQ(check.damage.has_value(), damaged) << what << ": " << check.damage.value_or("");
        if (!damaged)
            continue;
        if (repairedSound(path, what)) {
            EXPECT_EQ(rowCount(path, "M"), 2) << what;
        }
    }
}

}  // namespace
}  // namespace tavora::db
