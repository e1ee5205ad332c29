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

}  // namespace
}  // namespace tavora::shell
