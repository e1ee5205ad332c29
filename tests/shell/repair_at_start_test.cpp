// A repair at start-up whose result does not read back: repaired again at
// once with the rows of the tables named set aside, or, when that fails as
// well, the fatal box as for any failed repair.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_rec.h"
#include "shell/schema/schema.h"
#include "shell/shared_state.h"
#include "support/user_file_test.h"

namespace tavora::shell {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RepairAtStart : public testsupport::UserFileTest {
  protected:
    void SetUp() override {
        UserFileTest::SetUp();
        damaged_ = damagedUserFile();
    }

    // A user file with two tables of a person's, 300 rows each, the first
    // leaf of MyNotes random: start-up repairs it by a salvage.
    std::string damagedUserFile() {
        {
            auto db = db::Database::create(gProfilesDbPath);
            schema::createOrUpgrade(db, schema::DatabaseKind::Profiles);
            db.execute("CREATE TABLE MyWeights (Day TEXT, Kilos REAL)");
            db.execute("CREATE TABLE MyNotes (Note TEXT)");
            auto tx = db.transaction();
            for (int row = 0; row < 300; ++row) {
                db.execute("INSERT INTO MyWeights VALUES (?, ?)",
                           {"day " + std::to_string(row), 80.0 - row * 0.01});
                db.execute("INSERT INTO MyNotes VALUES (?)",
                           {"note " + std::to_string(row) + std::string(100, '.')});
            }
            tx.commit();
            const auto leaf =
                db.scalar(
                      "SELECT min(pageno) FROM dbstat WHERE name = 'MyNotes' AND pagetype = "
                      "'leaf'")
                    .toInteger();
            const auto size = db.scalar("PRAGMA page_size").toInteger();
            db.close();
            testsupport::writeNoiseOverPage(gProfilesDbPath, leaf, size);
        }
        return contentOf(gProfilesDbPath);
    }

    // Puts the damaged file back, alone in its folder.
    void restore() const {
        for (const auto& entry : fs::directory_iterator(folder_))
            fs::remove_all(entry.path());
        std::ofstream(gProfilesDbPath, std::ios::binary) << damaged_;
    }

    // The number of the write before which the salvage is checked, in a
    // repair at start-up of the damaged file.
    int settling() {
        const db::ScopedWriteFault counter(0);
        {
            ui::testing::ScriptedHost host;
            host.expectMessageStartingWith("'" + gProfilesDbPath.string() + "' was damaged");
            basRec::dbRepair(gProfilesDbPath);
        }
        const auto named = counter.writesNamed();
        const auto settled = std::find(named.begin(), named.end(), "salvage settled");
        EXPECT_NE(settled, named.end());
        restore();
        return static_cast<int>(settled - named.begin()) + 1;
    }

    // Takes one row of `table` out of the salvage beside the file.
    void takeOutARow(const std::string& table) const {
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().ends_with(".salvage.tmp"))
                db::Database::open(entry.path())
                    .execute("DELETE FROM " + table + " WHERE rowid = (SELECT min(rowid) FROM " +
                             table + ")");
    }

    std::string damaged_;
};

// The first repair's MyWeights does not read back, and, in the second
// case, the second repair's MyNotes: each table named is set aside whole in
// the next try, and the box tells them; the file opens, and the next start
// finds it sound and repairs nothing.
TEST_F(RepairAtStart, ATableThatDoesNotReadBackIsRepairedAgainWithItsRowsSetAside) {
    struct Case {
        std::string what;
        std::vector<std::string> failing;  // the table that does not read back, by try
    };
    const std::vector<Case> cases = {
        {"one table", {"MyWeights"}},
        {"another table in the second try", {"MyWeights", "MyNotes"}},
    };
    for (const auto& c : cases) {
        restore();
        std::size_t tries = 0;
        {
            ui::testing::ScriptedHost host;
            host.expectMessageStartingWith("'" + gProfilesDbPath.string() + "' was damaged");
            const db::ScopedWriteFault fault("salvage settled", [&] {
                if (tries < c.failing.size())
                    takeOutARow(c.failing[tries]);
                ++tries;
            });
            EXPECT_NO_THROW(basRec::testOpen(gProfilesDbPath, {})) << c.what;
            EXPECT_EQ(tries, c.failing.size() + 1) << c.what;
            ASSERT_EQ(host.messages().size(), 1u) << c.what;
            const std::string& box = host.messages()[0].box.text;
            EXPECT_NE(box.find("MyWeights: 300 rows set aside, every row it held: its repaired "
                               "copy did not read back as written"),
                      std::string::npos)
                << c.what << ": " << box;
            EXPECT_EQ(box.find("set aside, every row it held") !=
                          box.rfind("set aside, every row it held"),
                      c.failing.size() > 1)
                << c.what << ": " << box;
        }
        auto db = db::Database::open(gProfilesDbPath);
        EXPECT_EQ(db.scalar("PRAGMA integrity_check").toText(), "ok") << c.what;
        for (const char* table : {"MyWeights", "MyNotes"}) {
            const bool emptied =
                std::find(c.failing.begin(), c.failing.end(), table) != c.failing.end();
            EXPECT_EQ(db.scalar(std::string("SELECT count(*) FROM ") + table).toInteger() == 0,
                      emptied)
                << c.what << ": " << table;
        }
        db.close();
        const auto files = std::distance(fs::directory_iterator(folder_), fs::directory_iterator());
        {
            ui::testing::ScriptedHost host;
            basRec::testOpen(gProfilesDbPath, {});
            EXPECT_TRUE(host.messages().empty()) << c.what;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), files)
            << c.what << ": the next start repaired the file again";
    }
}

// The second repair fails as well (here the disk is full by then): the
// fatal box of any failed repair, the file as it was.
TEST_F(RepairAtStart, ASecondFailureEndsTheProgramWithTheFileAsItWas) {
    const int nth = settling();
    std::optional<db::ScopedFreeSpace> full;
    {
        ui::testing::ScriptedHost host;
        host.expectMessageStartingWith("Err:");
        host.expectMessage("Exiting Program");
        const db::ScopedWriteFault fault(nth, [&] {
            takeOutARow("MyWeights");
            full.emplace(0);
        });
        EXPECT_THROW(basRec::dbRepair(gProfilesDbPath), basic::ProgramEnd);
        ASSERT_FALSE(host.messages().empty());
        EXPECT_NE(host.messages()[0].box.text.find("3026"), std::string::npos)
            << host.messages()[0].box.text;
    }
    EXPECT_TRUE(contentOf(gProfilesDbPath) == damaged_);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tavora::shell
