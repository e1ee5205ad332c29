/*
 * Checks that a damaged database file is rebuilt with the schema and shipped rows the program
 * itself would give it. The tests make files in a temporary folder, damage them byte by byte, run
 * the repair and compare tables, rows, version and counters with what the schema code produces.
 * Which schema applies follows from the file's path, so two tests point the global database paths
 * into their folder and put them back at the end. Databases are closed before their bytes are
 * touched, so that the damage is done to a finished file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/repair.h"
#include "shell/bas_rec.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/schema/data_folder.h"
#include "shell/schema/schema.h"
#include "shell/schema/shipped_rows.h"
#include "shell/shared_state.h"

namespace tavora::shell {
namespace {

namespace fs = std::filesystem;

// Leaves out SQLite's own tables, such as sqlite_sequence, which the schema does not create by
// name. A set makes the comparison independent of the order of creation.
std::set<std::string> tablesOf(db::Database& db) {
    std::set<std::string> tables;
    db.forEachRow("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'",
                  {}, [&](const db::RowView& row) { tables.insert(row.text(0)); });
    return tables;
}

// Each profile's medical file is repaired with the schema the program makes
// it with, the template's; a file not the program's gets none.
TEST(ProgramSchemaOf, AMedicalFileHasTheTemplatesSchema) {
    constexpr auto kind = schema::DatabaseKind::MedCheckTemplate;
    const auto folder = fs::temp_directory_path() / "tavora_program_schema_test";
    // Clears what an interrupted earlier run may have left.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A medical file is known by the number in its name: plain "MedCheck.db" and a foreign name
    // give no schema, "MedCheck12.db" does. The file need not exist, as the next call comes before
    // it is created.
    EXPECT_FALSE(basRec::programSchemaOf(folder / "MedCheck.db"));
    EXPECT_FALSE(basRec::programSchemaOf(folder / "Notes.db"));
    const auto path = folder / "MedCheck12.db";
    const auto program = basRec::programSchemaOf(path);
    ASSERT_TRUE(program);
    EXPECT_EQ(program.version, schema::currentVersion(kind));
    std::set<std::string> expected;
    {
        auto db = db::Database::create(path);
        schema::createAtVersion(db, kind, schema::currentVersion(kind));
        expected = tablesOf(db);
        auto made = db::Database::openInMemory();
        // The schema handed to the repair is run on an empty database in memory and must give the
        // same tables as the template.
        program.make(made, program.version);
        EXPECT_EQ(tablesOf(made), expected);
        // Gives the file rows outside page 1, so there is something to salvage once that page is
        // lost.
        db.execute("INSERT INTO UOM (Name, UOM) VALUES ('Insulin', 'units')");
        db.execute("INSERT INTO Insulin (\"Date\", \"Time\", Value) VALUES ('2026-12-01', "
                   "'08:00', 12)");
    }
    // Its list of tables lost with page 1: the tables are made as the
    // program makes them.
    {
        // Opening for both input and output keeps the rest of the file; output alone would
        // truncate it.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // The fixed seed gives the same noise on every run, so a failure can be repeated.
        std::mt19937 random(104);
        // Page 1 of an SQLite file holds the header and the root of the list of tables, so 4096
        // bytes of noise destroy both.
        std::string noise(4096, '\0');
        for (auto& byte : noise)
            byte = static_cast<char>(random());
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    const auto result = db::repairAndCompact(path, db::RepairScope::SalvageRows, program);
    auto db = db::Database::open(path);
    EXPECT_TRUE(db::integrityProblems(db).empty());
    EXPECT_EQ(tablesOf(db), expected);
    EXPECT_TRUE(fs::exists(result.keptOriginal));
    // Closed before the folder is removed, because Windows does not delete an open file.
    db.close();
    fs::remove_all(folder);
}

// A file of which no row can be read is made again as the data-folder
// installer makes a new file of its name: the shipped rows with the
// schema, and a new user database numbers its profiles above the medical
// files that lie in the folder.
TEST(ProgramSchemaOf, AFileMadeAfreshIsMadeAsTheInstallerMakesIt) {
    const auto folder = fs::temp_directory_path() / "tavora_program_schema_afresh_test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const auto saved = gProfilesDbPath;
    gProfilesDbPath = folder / "Profiles.db";
    // Only the name matters here: the 9 is the highest profile number in use when the user
    // database is made.
    std::ofstream(folder / "MedCheck9.db") << "a medical file of an earlier profile";
    struct Case {
        fs::path file;
        schema::DatabaseKind kind;
    };
    // The user database has to come first. Were MedCheck12.db already in the folder, the counter
    // checked below would start from 12 and not 9.
    for (const auto& [file, kind] :
         {Case{gProfilesDbPath, schema::DatabaseKind::Profiles},
          Case{folder / "MedCheck12.db", schema::DatabaseKind::MedCheckTemplate}}) {
        std::ofstream(file, std::ios::binary) << "this is no database at all";
        const auto result = db::repairAndCompact(file, db::RepairScope::SalvageRows,
                                                 basRec::programSchemaOf(file));
        EXPECT_TRUE(result.madeAfresh) << file;
        auto db = db::Database::open(file);
        EXPECT_TRUE(db::integrityProblems(db).empty()) << file;
        // Each shipped table must hold exactly as many rows as the program ships, neither lost nor
        // entered twice.
        for (const auto& table : schema::shippedTables(kind))
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"" + table + "\"").toInteger(),
                      static_cast<std::int64_t>(schema::shippedRows(kind, table).rows.size()))
                << file << ": " << table;
        if (kind == schema::DatabaseKind::Profiles) {
            // SQLite keeps the last number given in sqlite_sequence, so 9 makes the next profile
            // number 10 and leaves MedCheck9.db to its old owner.
            EXPECT_EQ(db.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'Users'").toInteger(),
                      9)
                << "a new profile takes no earlier profile's medical file";
        }
    }
    gProfilesDbPath = saved;
    fs::remove_all(folder);
}

// Reads in binary so that no line ending is translated; a file that cannot be opened gives an
// empty string.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file whose list of tables reads but none of whose rows does (cut short
// after the list, or every other page zeroed) is made afresh as the
// installer makes it, the damaged original kept beside it, and one box
// says so: the list's own records are no rows.
TEST(ProgramSchemaOf, AFileWhoseListAloneReadsIsMadeAfresh) {
    const auto folder = fs::temp_directory_path() / "tavora_program_schema_list_alone_test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const auto savedProfiles = gProfilesDbPath;
    const auto savedRecipes = gRecipesDbPath;
    gProfilesDbPath = folder / "Profiles.db";
    gRecipesDbPath = folder / "Recipes.db";
    const auto medical = folder / "MedCheck12.db";
    struct Case {
        std::string what;
        fs::path file;
        schema::DatabaseKind kind;
        std::uintmax_t cutTo;  // bytes; 0: every page but the list's zeroed
        // Recipes added and deleted before the damage: the counter of their
        // numbers, on a page of its own, is all that reads beside the list.
        std::int64_t recipesGone = 0;
    };
    std::vector<Case> cases;
    // Eight cuts, half of them inside a page: 2 pages and 1000 bytes leave 9192 bytes, a third
    // page broken off.
    for (std::uintmax_t pages = 1; pages <= 4; ++pages)
        for (const std::uintmax_t more : {0, 1000})
            cases.push_back({"Recipes.db cut to " + std::to_string(pages) + " pages and " +
                                 std::to_string(more) + " bytes",
                             gRecipesDbPath, schema::DatabaseKind::Recipes, pages * 4096 + more});
    // These cuts keep 12288 and 16384 bytes, where the counter of recipe numbers must still be
    // readable.
    for (const std::uintmax_t pages : {3, 4})
        cases.push_back({"Recipes.db of 40 recipes deleted, cut to " + std::to_string(pages) +
                             " pages",
                         gRecipesDbPath, schema::DatabaseKind::Recipes, pages * 4096, 40});
    cases.push_back({"Profiles.db, only the list", gProfilesDbPath,
                     schema::DatabaseKind::Profiles, 0});
    cases.push_back(
        {"Recipes.db, only the list", gRecipesDbPath, schema::DatabaseKind::Recipes, 0});
    cases.push_back({"a medical file, only the list", medical,
                     schema::DatabaseKind::MedCheckTemplate, 0});
    for (const auto& c : cases) {
        // Empties the folder, since the original kept by the previous case would otherwise be
        // counted again below.
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove(entry.path());
        std::vector<std::int64_t> listPages;
        {
            auto made = schema::createDataFolderFile(c.file, c.kind, folder);
            if (c.recipesGone > 0) {
                // With this off, SQLite leaves deleted content in the file and does not overwrite
                // it with zeros, so traces of the 40 recipes remain though none is a row any more.
                made.execute("PRAGMA secure_delete = OFF");
                for (std::int64_t recipe = 1; recipe <= c.recipesGone; ++recipe)
                    made.execute("INSERT INTO Recipe (RecipeName) VALUES (?)",
                                 {"recipe " + std::to_string(recipe)});
                // Deleting the rows does not reset the counter, which stays at 40.
                made.execute("DELETE FROM Recipe");
            }
            // The list may take more than one page, so dbstat is asked for each of them. Both
            // names are given because SQLite versions differ in what they call the list.
            made.forEachRow(
                "SELECT pageno FROM dbstat WHERE name IN ('sqlite_schema', 'sqlite_master')", {},
                [&](const db::RowView& row) { listPages.push_back(row.integer(0)); });
        }
        std::string bytes = bytesOf(c.file);
        // The file must be longer than four pages, or the longest cuts would remove nothing.
        ASSERT_GT(bytes.size(), 4 * 4096u) << c.what;
        if (c.cutTo > 0) {
            bytes.resize(c.cutTo);
        } else {
            // SQLite counts pages from 1, so page 3 starts at byte 8192. Page 1 belongs to the
            // list and is spared, and the file header with it.
            for (std::size_t page = 1; page * 4096 <= bytes.size(); ++page)
                if (std::find(listPages.begin(), listPages.end(), page) == listPages.end())
                    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((page - 1) * 4096),
                                4096, '\0');
        }
        std::ofstream(c.file, std::ios::binary | std::ios::trunc) << bytes;

        // A new host for each case, so the count of one message below covers this repair alone.
        ui::testing::ScriptedHost host;
        host.expectMessageStartingWith("'" + c.file.string() +
                                       "' was damaged and none of its rows could be read");
        EXPECT_NO_THROW(basRec::dbRepair(c.file)) << c.what;
        EXPECT_EQ(host.messages().size(), 1u) << c.what;
        host.verify();
        std::vector<fs::path> kept;
        // The added dot matches names that go on after the file's own, such as "Recipes.db." and a
        // suffix, and so passes over the rebuilt file.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(c.file.filename().string() + "."))
                kept.push_back(entry.path());
        // Records the failure and goes on, so that the other cases run and the global paths are
        // still restored.
        if (kept.size() != 1) {
            ADD_FAILURE() << c.what << ": " << kept.size() << " files kept beside it";
            continue;
        }
        // Compared inside EXPECT_TRUE so that a failure does not print two whole files.
        EXPECT_TRUE(bytesOf(kept[0]) == bytes) << c.what << ": the original is not kept as it was";
        auto db = db::Database::open(c.file);
        EXPECT_TRUE(db::integrityProblems(db).empty()) << c.what;
        EXPECT_EQ(db.userVersion(), schema::currentVersion(c.kind)) << c.what;
        if (c.recipesGone > 0) {
            // The counter must survive the rebuild: with 40 kept, the next recipe gets 41.
            EXPECT_EQ(db.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'Recipe'").toInteger(),
                      c.recipesGone)
                << c.what << ": a deleted recipe's number would be given again";
        }
    }
    gProfilesDbPath = savedProfiles;
    gRecipesDbPath = savedRecipes;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tavora::shell
