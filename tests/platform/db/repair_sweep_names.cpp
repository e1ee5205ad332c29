#include <optional>

#include "db_test_support.h"
#include "platform/basic/text.h"
#include "repair_sweep_fault_list.h"

// Two entries of the list of tables that name one table: the small file
// with tables of a person's, each fault renaming one of them (its name, its
// table's name and its SQL text, with `writable_schema`) as an earlier
// entry's table: a person's own, or one of the program's of the same
// columns, its rowids the table's own or apart from them.
namespace tavora::db::sweep {

namespace {

// A person's table made with the columns of `like` (its statement's), its
// rows numbered from `first` with values of its own.
void tableLike(Database& db, const std::string& table, const std::string& like, std::int64_t first,
               int count) {
    const std::string sql =
        db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {like}).toText();
    db.execute("CREATE TABLE " + table + sql.substr(sql.find('(') - 1));
    const std::string rowidColumn = rowidColumnOf(db, table);
    std::vector<std::pair<std::string, std::string>> columns;  // name, type
    db.forEachRow("SELECT name, upper(type) FROM pragma_table_info(?) ORDER BY cid", {table},
                  [&](const RowView& row) {
                      if (row.text(0) != rowidColumn)
                          columns.emplace_back(row.text(0), row.text(1));
                  });
    std::string names = "rowid";
    std::string marks = "?";
    for (const auto& [name, type] : columns) {
        names += ", \"" + name + "\"";
        marks += ", ?";
    }
    const std::string insert = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    for (std::int64_t row = first; row < first + count; ++row) {
        std::vector<basic::Variant> values{row};
        for (const auto& [name, type] : columns)
            if (type.find("INT") != std::string::npos)
                values.emplace_back(row * 3);
            else if (type == "REAL" || type == "DOUBLE" || type == "FLOAT")
                values.emplace_back(static_cast<double>(row) + 0.5);
            else
                values.emplace_back(table + " " + std::to_string(row));
        db.execute(insert, Params(std::move(values)));
    }
}

// Each of the file's renames, a fault of its own: the pages of the file the
// rename changed.
class RepeatedNames : FileFaults {
  public:
    using FileFaults::FileFaults;

    void everyRename() {
        for (const auto& [table, name] : file_.renames) {
            const bool persons = basic::lcase(name).starts_with("my");
            const bool alike = table.find("Apart") == std::string::npos;
            const std::string kind = std::string("two entries of one name: ") +
                                     (persons ? "a person's table" : "a program's table") +
                                     ", rowids " + (alike ? "alike" : "apart");
            auto fault = writtenWithSchemaWritable(
                kind, table + " renamed " + name,
                "UPDATE sqlite_master SET name = ?2, tbl_name = ?2, sql = replace(sql, ?1, ?2) "
                "WHERE name = ?1",
                {table, name});
            fault->renamedAs = {{table, name}};
            add(std::move(*fault));
        }
    }
};

}  // namespace

SweepFile withPersonsTables(const SweepFile& small, const std::filesystem::path& folder) {
    SweepFile file;
    file.name = "the small user file with a person's tables";
    file.kind = small.kind;
    std::filesystem::create_directories(folder);
    file.intact = folder / small.intact.filename();
    std::filesystem::copy_file(small.intact, file.intact);
    {
        auto db = Database::open(file.intact);
        auto tx = db.transaction();
        db.execute("CREATE TABLE MyBase (x TEXT, y INTEGER)");
        tableLike(db, "MyA", "MyBase", 1, 300);
        tableLike(db, "MyAlike", "MyBase", 1, 300);
        tableLike(db, "MyApart", "MyBase", 1001, 300);
        tableLike(db, "MyWater", "WaterCoffee", 1, 150);
        tableLike(db, "MyWaterApart", "WaterCoffee", 10001, 150);
        db.execute("DROP TABLE MyBase");
        tx.commit();
    }
    file.intactBytes = testing::fileBytes(file.intact);
    file.denied = small.denied;
    describe(file, {}, {}, {});
    file.renames = {{"MyAlike", "MyA"},
                    {"MyApart", "mya"},
                    {"MyWater", "WaterCoffee"},
                    {"MyWaterApart", "watercoffee"}};
    return file;
}

void addRepeatedNames(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases) {
    RepeatedNames(file, index, cases).everyRename();
}

}  // namespace tavora::db::sweep
