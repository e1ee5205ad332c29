#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/misfiled_pages.h"
#include "repair_test_support.h"

// What the repair writes: SQLite alone writes the repaired file, every row
// through its INSERT, and each table is read back before the result takes
// the damaged file's place.
namespace tavora::db {
namespace {

using namespace repair_testing;

// Whether the next start finds the file at `path` sound, as start-up checks
// a person's file: SQLite's integrity check, its schema version, and no
// tree holding another table's records.
bool soundAtNextStart(const std::filesystem::path& path) {
    {
        auto db = Database::open(path, {.readOnly = true});
        if (!integrityProblems(db).empty())
            return false;
    }
    return !schemaVersionGainsaid(path, profilesSchema()) &&
           !misfiledTablePage(path, profilesSchema());
}

// The rows a repair set aside in `file`, as "rowid|values" with each value
// as SQL quotes it.
std::set<std::string> rowsKeptApart(const std::filesystem::path& file) {
    std::set<std::string> rows;
    if (file.empty())
        return rows;
    auto db = Database::open(file, {.readOnly = true});
    db.forEachRow(
        "SELECT r.RowID || group_concat('|' || quote(f.Value), '') FROM UnplacedRows r JOIN "
        "(SELECT * FROM UnplacedFields ORDER BY RowNo, FieldNo) f USING (RowNo) GROUP BY RowNo",
        {}, [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

// Two entries of the list of tables that name one table, letter case
// ignored (a person's table renamed with `writable_schema`, one byte): the
// table is the first entry's, its tree's rows in it; every row of the
// other entry's tree is set aside and told as the table's, whether their
// rowids are the table's own or not.
TEST_F(RepairEvidence, OfTwoEntriesOfOneNameTheFirstHoldsTheTable) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::string first;   // the table of the entry listed first
        std::string second;  // the table whose entry is renamed as the first's
        std::string renamed;
        std::string columns;      // of the second, as the first's
        std::int64_t firstRowid;  // of the second's rows
        std::string kind;         // what the second's text values start with
    };
    const std::vector<Case> cases = {
        {"a person's table, rowids alike", "MyA", "MyB", "MyA", "x TEXT, y INTEGER", 1, "b"},
        {"a person's table, rowids apart", "MyA", "MyB", "MyA", "x TEXT, y INTEGER", 3001, "b"},
        {"a program's table, rowids alike", "Exercises", "MyEx", "exercises", "", 1, "e"},
        {"a program's table, rowids apart", "Exercises", "MyEx", "exercises", "", 5001, "e"},
    };
    for (const auto& c : cases) {
        const auto path =
            copyInFolder(intact, "names" + std::to_string(&c - cases.data()), "Profiles.db");
        std::set<std::string> firstRows;
        std::set<std::string> secondRows;
        {
            auto db = Database::open(path);
            db.execute("PRAGMA secure_delete = OFF");
            auto tx = db.transaction();
            if (!c.columns.empty()) {
                db.execute("CREATE TABLE " + c.first + " (" + c.columns + ")");
                for (int n = 1; n <= 3000; ++n)
                    db.execute("INSERT INTO " + c.first + " (rowid, x, y) VALUES (?, ?, ?)",
                               {std::int64_t{n}, "a" + std::to_string(n), std::int64_t{n}});
            }
            const std::string sql =
                db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {c.first}).toText();
            db.execute("CREATE TABLE " + c.second + sql.substr(sql.find('(') - 1));
            // Each row with its rowid, and a value of its own in each column.
            std::vector<TableColumn> columns;
            std::string names = "rowid";
            std::string marks = "?";
            for (auto column : columnsOf(db, c.second))
                if (!(column.key && column.type == "INTEGER")) {
                    columns.push_back(column);
                    names += ", \"" + column.name + "\"";
                    marks += ", ?";
                }
            const std::string insert =
                "INSERT INTO " + c.second + " (" + names + ") VALUES (" + marks + ")";
            for (int n = 0; n < 3000; ++n) {
                std::vector<basic::Variant> values{c.firstRowid + n};
                for (const auto& column : columns)
                    if (column.type.find("INT") != std::string::npos)
                        values.emplace_back(std::int64_t{n});
                    else if (column.type == "REAL")
                        values.emplace_back(n + 0.5);
                    else
                        values.emplace_back(c.kind + std::to_string(n + 1));
                db.execute(insert, Params(std::move(values)));
            }
            tx.commit();
            firstRows = rowsOf(db).at(c.first);
            secondRows = rowsOf(db).at(c.second);
            db.execute("PRAGMA writable_schema = ON");
            db.execute(
                "UPDATE sqlite_master SET name = ?2, tbl_name = ?2, sql = replace(sql, ?1, ?2) "
                "WHERE name = ?1",
                {c.second, c.renamed});
        }
        const std::string damaged = fileBytes(path);
        RepairResult result;
        try {
            result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        } catch (const basic::Error& error) {
            ADD_FAILURE() << c.what << ": " << error.number() << " " << error.description();
            continue;
        }
        EXPECT_EQ(fileBytes(result.keptOriginal), damaged) << c.what;
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_TRUE(integrityProblems(db).empty()) << c.what;
        const Rows now = rowsOf(db);
        db.close();
        ASSERT_TRUE(now.contains(c.first)) << c.what;
        EXPECT_EQ(now.at(c.first), firstRows) << c.what;
        // Rows set aside hold the INTEGER PRIMARY KEY's field as the record
        // does (NULL, the rowid standing in for it): told by their rowids.
        std::set<std::int64_t> keptApart;
        std::set<std::int64_t> secondRowids;
        for (const auto& row : rowsKeptApart(result.unplacedFile))
            keptApart.insert(rowidOf(row));
        for (const auto& row : secondRows)
            secondRowids.insert(rowidOf(row));
        EXPECT_EQ(keptApart, secondRowids) << c.what;
        EXPECT_EQ(result.setAsideFrom[c.first], 3000) << c.what;
        for (const auto& [table, rows] : result.setAsideFrom)
            EXPECT_EQ(table, c.first) << c.what << ": " << rows << " set aside";
        EXPECT_TRUE(result.lost.empty()) << c.what;
        EXPECT_FALSE(result.tablesMissing) << c.what;
        EXPECT_EQ(result.unaccounted, 0) << c.what;
        EXPECT_TRUE(soundAtNextStart(path)) << c.what;
    }
}

}  // namespace
}  // namespace tavora::db
