#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/schema_claims.h"
#include "repair_test_support.h"

// A person's table whose root the list of free pages names, as a damaged
// list leaves it: an older copy of its trunk written back, or a trunk whose
// entries name a live table's pages.  The table is kept with every row its
// tree reaches, and named; the next start finds the file sound.  A root on a
// free page holding no record of the table's is another file's: nothing is
// made, nothing told.
namespace tavora::db {
namespace {

using namespace repair_testing;

std::int64_t bigEndianIn(const std::string& bytes, std::size_t at, std::size_t width) {
    std::int64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = value * 256 + static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// The page numbers the first trunk of the list of free pages names.
std::vector<std::int64_t> freeLeavesOf(const std::string& bytes, const PageMap& map) {
    const auto at = static_cast<std::size_t>((map.firstTrunk - 1) * map.pageSize);
    std::vector<std::int64_t> leaves;
    for (std::int64_t i = 0; i < bigEndianIn(bytes, at + 4, 4); ++i)
        leaves.push_back(bigEndianIn(bytes, at + 8 + static_cast<std::size_t>(i) * 4, 4));
    return leaves;
}

// The rows of the person's table P of `path`, as "id|code|note"; none when
// it holds no P.
std::set<std::string> rowsOfP(const std::filesystem::path& path) {
    auto db = Database::open(path, {.readOnly = true});
    std::set<std::string> rows;
    if (db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'P'").toInteger() == 0)
        return rows;
    db.forEachRow("SELECT id || '|' || quote(code) || '|' || quote(note) FROM P", {},
                  [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

class FreedRootsRepair : public RepairEvidence {
  protected:
    // A copy of the small user file with a list of free pages, their
    // deleted rows still on them: a table Gone of 6,000 rows dropped.
    std::filesystem::path withFreePages(const std::string& folder) {
        const auto path = copyInFolder(userFile({240, 120, 40, 12}, "small"), folder, "Profiles.db");
        auto db = Database::open(path);
        db.execute("PRAGMA secure_delete = OFF");
        auto tx = db.transaction();
        db.execute("CREATE TABLE Gone (id INTEGER PRIMARY KEY, label TEXT, amount REAL)");
        for (int n = 1; n <= 6000; ++n)
            db.execute("INSERT INTO Gone VALUES (?, ?, ?)",
                       {std::int64_t{n}, "gone " + std::to_string(n), n + 0.5});
        db.execute("DROP TABLE Gone");
        tx.commit();
        return path;
    }
};

// The two damaged lists of the review, for a table with rowids and one
// without: every row of the person's table kept, the table named.
TEST_F(FreedRootsRepair, APersonsTableTheFreeListNamesIsKeptAndNamed) {
    enum class Damage { OlderTrunk, TrunkNamesRootAndLeaf };
    struct Case {
        std::string what;
        std::string table;  // the person's table P, ?1 its row's number
        Damage damage;
    };
    const std::string rowid = "P (id INTEGER PRIMARY KEY, code TEXT, note TEXT)";
    const std::string withoutRowid =
        "P (id INTEGER, code TEXT, note TEXT, PRIMARY KEY (id)) WITHOUT ROWID";
    const std::vector<Case> cases = {
        {"an older trunk naming a newer table's pages", rowid, Damage::OlderTrunk},
        {"an older trunk naming a newer table's pages, without rowids", withoutRowid,
         Damage::OlderTrunk},
        {"a trunk naming a table's root and a leaf", rowid, Damage::TrunkNamesRootAndLeaf},
        {"a trunk naming a table's root and a leaf, without rowids", withoutRowid,
         Damage::TrunkNamesRootAndLeaf},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = withFreePages("freed" + std::to_string(++copy));
        const int rows = c.damage == Damage::OlderTrunk ? 300 : 1600;
        std::string olderTrunk;
        std::int64_t trunk = 0;
        {
            auto db = Database::open(path);
            db.execute("PRAGMA secure_delete = OFF");
            if (c.damage == Damage::OlderTrunk) {
                // A table of the newer one's size, dropped once the newer is
                // made: the list counts as many pages as the older trunk.
                auto tx = db.transaction();
                db.execute("CREATE TABLE " + c.table.substr(0, 1) + "Old" + c.table.substr(1));
                insertCodes(db, "INSERT INTO POld (id, code, note) VALUES (?, ?, ?)", rows);
                tx.commit();
                db.close();
                const PageMap map = pageMapOf(path);
                trunk = map.firstTrunk;
                olderTrunk = pageBytes(fileBytes(path), map, trunk);
                db = Database::open(path);
                db.execute("PRAGMA secure_delete = OFF");
            }
            auto tx = db.transaction();
            db.execute("CREATE TABLE " + c.table);
            insertCodes(db, "INSERT INTO P (id, code, note) VALUES (?, ?, ?)", rows);
            if (c.damage == Damage::OlderTrunk)
                db.execute("DROP TABLE POld");
            tx.commit();
        }
        const auto before = rowsOfP(path);
        ASSERT_EQ(before.size(), static_cast<std::size_t>(rows)) << c.what;
        std::string bytes = fileBytes(path);
        const PageMap map = pageMapOf(path);
        if (c.damage == Damage::OlderTrunk) {
            ASSERT_EQ(map.firstTrunk, trunk) << c.what;
            writePage(bytes, map, trunk, olderTrunk);
            const auto named = freeLeavesOf(bytes, map);
            ASSERT_TRUE(std::any_of(named.begin(), named.end(), [&](std::int64_t page) {
                return map.owner.contains(page) && map.owner.at(page) == "P";
            })) << c.what;
        } else {
            const auto at = static_cast<std::size_t>((map.firstTrunk - 1) * map.pageSize);
            ASSERT_GE(bigEndianIn(bytes, at + 4, 4), 2) << c.what;
            bytes.replace(at + 8, 4, bigEndian32(map.roots.at("P")));
            bytes.replace(at + 12, 4, bigEndian32(map.leaves.at("P")[1]));
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        const std::set<std::string> named = objectsNamed(*repaired);
        EXPECT_TRUE(named.contains(std::string("P: ") + kPagesOnFreeList)) << c.what;
        // A row the tree reaches that a row of a page no tree now reaches
        // (one the list named before) gainsays is set aside, told under P.
        const auto now = rowsOfP(path);
        if (c.damage == Damage::OlderTrunk) {
            EXPECT_EQ(now, before) << c.what;
        }
        EXPECT_TRUE(std::includes(before.begin(), before.end(), now.begin(), now.end())) << c.what;
        std::set<std::string> asideNotes;
        for (const auto& row : rowsSetAside(repaired->unplacedFile))
            asideNotes.insert(row.substr(row.rfind('|') + 1));
        std::size_t missing = 0;
        std::size_t untold = 0;
        for (const auto& row : before) {
            if (now.contains(row))
                continue;
            ++missing;
            untold += asideNotes.contains(row.substr(row.rfind('|') + 1)) ? 0 : 1;
        }
        EXPECT_EQ(untold, 0u) << c.what;
        // The dropped table's rows of those pages fit P too, and are told
        // under it.
        EXPECT_GE(repaired->setAsideFrom.contains("P") ? repaired->setAsideFrom.at("P") : 0,
                  static_cast<std::int64_t>(missing))
            << c.what;
    }
}

// A table Extra no step makes whose root is a free leaf still holding the
// dropped table's rows: with the columns of those rows it is kept with
// them, and named; with columns they do not fit, it is another file's,
// unless the list of free pages does not read whole: then it is kept, its
// loss told as an unknown number.
TEST_F(FreedRootsRepair, ARootOnAFreeLeafIsKeptWhenItsRowsFit) {
    struct Case {
        std::string what;
        std::string extra;
        bool kept;
        bool listCut = false;  // the header counts a free page more: the list is not whole
    };
    const std::string fitting =
        "CREATE TABLE Extra (id INTEGER PRIMARY KEY, label TEXT, amount REAL)";
    const std::string notFitting = "CREATE TABLE Extra (Label TEXT, Amount REAL)";
    const std::vector<Case> cases = {
        {"the columns of the free leaf's rows", fitting, true},
        {"columns the rows do not fit", notFitting, false},
        {"columns the rows do not fit, the list not whole", notFitting, true, true},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = withFreePages("extra" + std::to_string(++copy));
        const std::string intact = fileBytes(path);
        const PageMap map = pageMapOf(path);
        std::int64_t leaf = 0;
        for (const std::int64_t page : freeLeavesOf(intact, map))
            if (!leaf && pageBytes(intact, map, page)[0] == 0x0d && cellsOn(intact, map, page) > 0)
                leaf = page;
        ASSERT_NE(leaf, 0) << c.what;
        const int onLeaf = cellsOn(intact, map, leaf);
        {
            auto db = Database::open(path);
            db.execute("PRAGMA writable_schema = ON");
            db.execute(
                "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) "
                "VALUES ('table', 'Extra', 'Extra', ?, ?)",
                {leaf, c.extra});
        }
        if (c.listCut) {
            std::string bytes = fileBytes(path);
            putBigEndian(bytes, 36, bigEndianIn(bytes, 36, 4) + 1, 4);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        }
        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        const std::set<std::string> named = objectsNamed(*repaired);
        auto db = Database::open(path, {.readOnly = true});
        const bool made =
            db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Extra'").toInteger() == 1;
        EXPECT_EQ(made, c.kept) << c.what;
        if (!c.kept) {
            EXPECT_TRUE(named.empty()) << c.what << ": " << (named.empty() ? "" : *named.begin());
            continue;
        }
        if (!made)
            continue;
        if (c.listCut) {
            // Its own, damaged: its loss told, as the file cannot count it.
            EXPECT_TRUE(std::any_of(repaired->lost.begin(), repaired->lost.end(),
                                    [](const LostRows& lost) {
                                        return lost.table == "Extra" && lost.before < 0;
                                    }))
                << c.what;
            continue;
        }
        EXPECT_EQ(named, std::set<std::string>{std::string("Extra: ") + kPagesOnFreeList})
            << c.what;
        const std::int64_t aside =
            repaired->setAsideFrom.contains("Extra") ? repaired->setAsideFrom.at("Extra") : 0;
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Extra").toInteger() + aside, onLeaf) << c.what;
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Extra WHERE label NOT LIKE 'gone %'").toInteger(),
                  0)
            << c.what;
    }
}

}  // namespace
}  // namespace tavora::db
