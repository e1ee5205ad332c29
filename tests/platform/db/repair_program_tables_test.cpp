#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "repair_test_support.h"

// What a person gave the program's tables and list, through a salvage: a
// clause added to a program table's statement, and a list of tables whose
// page cannot be read.  The next start finds each file sound.
namespace tavora::db {
namespace {

using namespace repair_testing;

class ProgramTablesRepair : public RepairEvidence {};

// A person's clause on the program's Journal, no program statement's, with
// an unrelated leaf random: kept as the file held it, the rows checked
// against it; one SQLite cannot make is left out and named.
TEST_F(ProgramTablesRepair, APersonsClauseOnAProgramTableIsKeptOrNamed) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const std::string program =
        "CREATE TABLE Journal (\n    UserID INTEGER NOT NULL,\n    \"Date\" DATE NOT NULL,\n"
        "    Journal TEXT\n)";
    struct Case {
        std::string what;
        std::string clause;
        bool kept;
        bool longRowsAside;  // the rows of a journal 9,000 bytes long or more break it
    };
    const std::vector<Case> cases = {
        {"a CHECK the rows keep", "CHECK (length(Journal) < 1000000)", true, false},
        {"a UNIQUE clause", "UNIQUE (UserID, \"Date\")", true, false},
        {"a FOREIGN KEY clause", "FOREIGN KEY (UserID) REFERENCES Users (UserID)", true, false},
        {"a CHECK the long rows break", "CHECK (length(Journal) < 5000)", true, true},
        {"a CHECK calling a function SQLite lacks",
         "CHECK (myf(Journal) IS NOT NULL OR Journal IS NULL)", false, false},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "clause" + std::to_string(++copy), "Profiles.db");
        const std::string held = program.substr(0, program.size() - 2) + ",\n    " + c.clause + "\n)";
        // The clause as the file wrote it, after the program's columns.
        const std::string made =
            std::string(program).insert(program.size() - 1, ", " + c.clause);
        Rows before;
        {
            auto db = Database::open(path);
            ASSERT_EQ(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'Journal'").toText(),
                      program);
            before = rowsOf(db);
            db.execute("PRAGMA writable_schema = ON");
            db.execute("UPDATE sqlite_master SET sql = ? WHERE name = 'Journal'", {held});
        }
        std::string bytes = fileBytes(path);
        const PageMap map = pageMapOf(path);
        writePage(bytes, map, map.leaves.at("MPWaterCoffee").front(), randomPage(map, 7));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        const std::set<std::string> named = objectsNamed(*repaired);
        const std::set<std::string> told =
            c.kept ? std::set<std::string>{}
                   : std::set<std::string>{"Journal: its constraint " + c.clause +
                                           " was not kept: no such function: myf"};
        EXPECT_EQ(named, told) << c.what;
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'Journal'").toText(),
                  c.kept ? made : program)
            << c.what;
        std::set<std::string> expected = before.at("Journal");
        if (c.longRowsAside)
            std::erase_if(expected, [](const std::string& row) { return row.size() > 5000; });
        EXPECT_EQ(rowsOf(db).at("Journal"), expected) << c.what;
        const std::int64_t aside =
            repaired->setAsideFrom.contains("Journal") ? repaired->setAsideFrom.at("Journal") : 0;
        EXPECT_EQ(aside, static_cast<std::int64_t>(before.at("Journal").size() - expected.size()))
            << c.what;
        if (c.longRowsAside) {
            EXPECT_GT(aside, 0) << c.what;
        }
    }
}

// A page of the list of tables that cannot be read, in a file of the
// program's schema holding a person's objects too: the box says some of the
// list could not be read.
TEST_F(ProgramTablesRepair, AnUnreadableLeafOfTheListIsTold) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        bool zeroed;  // the leaf written over with zeros, else random bytes
    };
    const std::vector<Case> cases = {{"the list's last leaf zeroed", true},
                                     {"the list's last leaf random", false}};
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "list" + std::to_string(++copy), "Profiles.db");
        {
            auto db = Database::open(path);
            auto tx = db.transaction();
            // Long statements, so that the person's entries fill a leaf of
            // the list of their own.
            for (int t = 1; t <= 24; ++t) {
                const std::string name = "Person" + std::to_string(t);
                db.execute("CREATE TABLE " + name + " (id INTEGER PRIMARY KEY, note TEXT " +
                           "DEFAULT '" + std::string(120, 'n') + "')");
                db.execute("INSERT INTO " + name + " (id, note) VALUES (1, 'row of " + name + "')");
            }
            tx.commit();
        }
        std::string bytes = fileBytes(path);
        const PageMap map = pageMapOf(path);
        const auto& leaves = map.leaves.at("sqlite_master");
        ASSERT_GT(leaves.size(), 1u) << c.what;
        writePage(bytes, map, leaves.back(),
                  c.zeroed ? std::string(static_cast<std::size_t>(map.pageSize), '\0')
                           : randomPage(map, 11));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        EXPECT_TRUE(repaired->tablesMissing) << c.what;
    }
}

}  // namespace
}  // namespace tavora::db
