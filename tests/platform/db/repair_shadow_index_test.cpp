#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "repair_test_support.h"

// A person's full-text table whose shadow table's index has its one page
// written over by a page of another tree.  The module's own check, which
// finds the table's segments through that index, then misses rows its
// tables hold; but the pages show the index damaged, which tells why: no
// pairing of its tables' trees with others is tried, and every row of its
// whole trees is kept.
namespace tavora::db {
namespace {

using namespace repair_testing;

class ShadowIndexRepair : public RepairEvidence {};

constexpr const char* kIndex = "sqlite_autoindex_MyLog_segdir_1";

// The user file with a person's table without rowids (an index on it) and a
// full-text table of `module` holding several segments.
void addPersonsTables(const std::filesystem::path& path, const std::string& module) {
    auto db = Database::open(path);
    db.execute("PRAGMA secure_delete = OFF");
    db.execute("CREATE TABLE MyW (k TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID");
    db.execute("CREATE INDEX MyW_v ON MyW (v)");
    db.execute(
        "INSERT INTO MyW WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < 600) SELECT printf('key %05d', i), printf('value %d %.40c', i % 37, 'v') "
        "FROM n");
    db.execute("CREATE VIRTUAL TABLE MyLog USING " + module + "(entry)");
    // In blocks of their own: each block is a segment of its own.
    for (int block = 0; block < 4; ++block)
        db.execute(
            "INSERT INTO MyLog (docid, entry) WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL "
            "SELECT i + 1 FROM n WHERE i < ?1 + 99) SELECT i, 'entry ' || i || ' word' || "
            "(i % 7) || ' ' || printf('%.*c', 30 + i % 20, 'x') FROM n",
            {std::int64_t{1 + block * 100}});
}

TEST_F(ShadowIndexRepair, AShadowTablesIndexWrittenOverKeepsEveryRowOfTheTablesTreesWhole) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string module;
        std::string overTree;  // the tree whose page is written over the index's
        bool interior;         // its interior page, else its leaf
    };
    const std::vector<Case> cases = {
        {"fts4", "MyW", true},
        {"fts4", "MyW_v", false},
        {"fts3", "MyW", true},
        {"fts3", "MyW_v", false},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const std::string what = c.module + ", written over by a page of " + c.overTree;
        const auto path =
            copyInFolder(intact, "shadowindex" + std::to_string(++copy), "Profiles.db");
        addPersonsTables(path, c.module);
        const std::int64_t entries = rowCount(path, "MyLog_content");
        const PageMap map = pageMapOf(path);
        ASSERT_EQ(map.leaves.at(kIndex).size(), 1u) << what;
        const auto& pages = (c.interior ? map.interior : map.leaves).at(c.overTree);
        ASSERT_FALSE(pages.empty()) << what;
        std::string bytes = fileBytes(path);
        writePage(bytes, map, map.roots.at(kIndex), pageBytes(bytes, map, pages.front()));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const auto repaired = repairedSound(path, what);
        if (!repaired)
            continue;
        const auto kept = repaired->kept.find("MyLog_content");
        EXPECT_EQ(kept == repaired->kept.end() ? 0 : kept->second, entries) << what;
        EXPECT_FALSE(repaired->setAsideFrom.contains("MyLog_content")) << what;
        EXPECT_FALSE(repaired->setAsideFrom.contains("MyLog_segments")) << what;
    }
}

}  // namespace
}  // namespace tavora::db
