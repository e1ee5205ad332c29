#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/repair.h"
#include "shell/bas_rec.h"
#include "shell/schema/schema.h"
#include "shell/schema/shipped_rows.h"
#include "shell/shared_state.h"

namespace tavora::shell {
namespace {

namespace fs = std::filesystem;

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
    fs::remove_all(folder);
    fs::create_directories(folder);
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
        program.make(made, program.version);
        EXPECT_EQ(tablesOf(made), expected);
        db.execute("INSERT INTO UOM (Name, UOM) VALUES ('Insulin', 'units')");
        db.execute("INSERT INTO Insulin (\"Date\", \"Time\", Value) VALUES ('2026-12-01', "
                   "'08:00', 12)");
    }
    // Its list of tables lost with page 1: the tables are made as the
    // program makes them.
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        std::mt19937 random(104);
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
    std::ofstream(folder / "MedCheck9.db") << "a medical file of an earlier profile";
    struct Case {
        fs::path file;
        schema::DatabaseKind kind;
    };
    for (const auto& [file, kind] :
         {Case{gProfilesDbPath, schema::DatabaseKind::Profiles},
          Case{folder / "MedCheck12.db", schema::DatabaseKind::MedCheckTemplate}}) {
        std::ofstream(file, std::ios::binary) << "this is no database at all";
        const auto result = db::repairAndCompact(file, db::RepairScope::SalvageRows,
                                                 basRec::programSchemaOf(file));
        EXPECT_TRUE(result.madeAfresh) << file;
        auto db = db::Database::open(file);
        EXPECT_TRUE(db::integrityProblems(db).empty()) << file;
        for (const auto& table : schema::shippedTables(kind))
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"" + table + "\"").toInteger(),
                      static_cast<std::int64_t>(schema::shippedRows(kind, table).rows.size()))
                << file << ": " << table;
        if (kind == schema::DatabaseKind::Profiles) {
            EXPECT_EQ(db.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'Users'").toInteger(),
                      9)
                << "a new profile takes no earlier profile's medical file";
        }
    }
    gProfilesDbPath = saved;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tavora::shell
