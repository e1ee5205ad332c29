#include "repair_sweep_files.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <utility>

#include "db_test_support.h"
#include "every_class.h"
#include "repair_older_copy.h"

namespace tavora::db::sweep {

void forEachOnThreads(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    // TAVORA_REPAIR_SWEEP_THREADS=n takes n threads instead.
    const char* asked = std::getenv("TAVORA_REPAIR_SWEEP_THREADS");
    std::vector<std::thread> others(asked ? std::max(1, std::atoi(asked)) - 1 : 1);
    for (auto& thread : others)
        thread = std::thread(worker);
    worker();
    for (auto& thread : others)
        thread.join();
}

void noteRows(Database& db, Rows& ever) {
    for (auto& [table, rows] : rowsOf(db))
        ever[table].merge(rows);
}

void insertRows(Database& db, const std::string& table, const NewRows& rows) {
    const std::vector<std::string> tables = testing::tableNames(db);
    const auto t =
        static_cast<std::int64_t>(std::find(tables.begin(), tables.end(), table) - tables.begin());
    const std::string rowidColumn = rowidColumnOf(db, table);
    std::vector<std::pair<std::string, std::string>> columns;  // name, type
    db.forEachRow("SELECT name, upper(type) FROM pragma_table_info(?) ORDER BY cid", {table},
                  [&](const RowView& row) { columns.emplace_back(row.text(0), row.text(1)); });
    std::string names;
    std::string marks;
    for (const auto& [name, type] : columns) {
        names += (names.empty() ? "\"" : ", \"") + name + "\"";
        marks += marks.empty() ? "?" : ", ?";
    }
    const std::string insert =
        "INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + marks + ")";
    for (int row = rows.first; row < rows.first + rows.count; ++row) {
        std::vector<basic::Variant> values;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto& [name, type] = columns[c];
            const std::int64_t number =
                (t + 1) * 1000000 + row * 40 + static_cast<int>(c) + rows.salt * 7;
            if (name == rowidColumn)
                values.emplace_back();  // the next rowid
            else if (type.find("INT") != std::string::npos)
                values.emplace_back(number);
            else if (type == "REAL" || type == "DOUBLE" || type == "FLOAT")
                values.emplace_back(static_cast<double>(number) + 0.25);
            else if (table == "Journal" && name == "Journal" && row % 12 == 5)
                values.emplace_back(std::string(9000 + row, static_cast<char>('a' + row % 26)));
            else if (rows.longNotes && table == "UserRecorder" && name == "Notes" && row % 500 == 7)
                values.emplace_back(std::string(6000 + row, static_cast<char>('A' + row % 26)));
            else
                values.emplace_back(table + " " + std::to_string(row) + "." + std::to_string(c) +
                                    " of " + std::to_string(rows.salt));
        }
        db.execute(insert, Params(std::move(values)));
    }
}

namespace {

using repair_testing::FileRecipe;

void fillEveryTable(Database& db, int salt, const std::function<int(const std::string&)>& count,
                    bool longNotes) {
    for (const auto& table : testing::tableNames(db))
        insertRows(db, table,
                   {.first = 1, .count = count(table), .salt = salt, .longNotes = longNotes});
}

// Values another tool wrote into the program's tables that SQLite keeps as
// they are: texts in a REAL column, a real not whole in an INTEGER one.
void writeClassesSQLiteKeeps(Database& db) {
    db.execute(
        "UPDATE PrintQueue SET Weight_gm = CASE rowid % 3 WHEN 0 THEN 'n/a' WHEN 1 THEN '' "
        "ELSE 'about 5' END WHERE rowid % 10 = 3");
    db.execute("UPDATE MPWaterCoffee SET Glasses = 1.5 WHERE rowid % 10 = 7");
}

// The small file: a ninth of every table's rows deleted, and a block of
// intake rows moved first to a table then dropped, whose pages go on the
// list of free pages rows and all; after the older copy, rows edited in
// columns no index holds, and rows deleted.
FileRecipe smallFile() {
    const auto first = [](Database& db, int salt, Rows& ever) {
        {
            auto tx = db.transaction();
            fillEveryTable(
                db, salt,
                [](const std::string& table) {
                    return table == "UserRecorder"                              ? 300
                           : table == "WaterCoffee" || table == "MPWaterCoffee" ? 120
                           : table == "Journal"                                 ? 40
                                                                                : 12;
                },
                false);
            writeClassesSQLiteKeeps(db);
            tx.commit();
        }
        noteRows(db, ever);
        db.execute("PRAGMA secure_delete = OFF");
        auto tx = db.transaction();
        for (const auto& table : testing::tableNames(db))
            db.execute("DELETE FROM \"" + table + "\" WHERE rowid % 9 = 4");
        const std::string sql =
            db.scalar("SELECT sql FROM sqlite_master WHERE name = 'UserRecorder'").toText();
        db.execute("CREATE TABLE GoneRecorder" + sql.substr(sql.find('(') - 1));
        db.execute(
            "INSERT INTO GoneRecorder SELECT * FROM UserRecorder WHERE rowid BETWEEN 100 AND 180");
        db.execute("DELETE FROM UserRecorder WHERE rowid BETWEEN 100 AND 180");
        db.execute("DROP TABLE GoneRecorder");
        tx.commit();
    };
    const auto later = [](Database& db, Rows&) {
        db.execute("PRAGMA secure_delete = OFF");
        auto tx = db.transaction();
        db.execute("UPDATE UserRecorder SET Calories = Calories + 1 WHERE rowid % 7 = 0");
        db.execute("DELETE FROM UserRecorder WHERE rowid % 11 = 0");
        db.execute("UPDATE MPWaterCoffee SET Cups = Cups + 1 WHERE rowid % 5 = 0");
        db.execute("DELETE FROM MPWaterCoffee WHERE rowid % 13 = 0");
        tx.commit();
    };
    return {
        "the small user file", schema::DatabaseKind::Profiles, "Profiles.db", false, first, later};
}

// The grown file: a person's years of intake, meal plans' water and coffee
// (a table without an index), journal entries some pages long, a print
// queue, and a table of the person's own whose rowids run from -300 to 300
// under an interior root (a blob in each row: no table of the program's
// has its shape).  Before the older copy, blocks of rows deleted;
// after it, more rows, edits and deletions, so that the older copy's trees
// are laid out otherwise.  Another person's file holds other counts.
FileRecipe grownFile() {
    const auto first = [](Database& db, int salt, Rows& ever) {
        const bool own = salt == 0;
        fillEveryTable(
            db, salt,
            [own](const std::string& table) {
                return table == "UserRecorder"    ? (own ? 3000 : 2600)
                       : table == "MPWaterCoffee" ? (own ? 1700 : 1400)
                       : table == "Journal"       ? (own ? 240 : 200)
                       : table == "PrintQueue"    ? (own ? 400 : 330)
                       : table == "WaterCoffee"   ? 150
                                                  : 20;
            },
            true);
        db.execute("CREATE TABLE MyNeg(id INTEGER PRIMARY KEY, v TEXT, w BLOB)");
        for (std::int64_t id = -300; id <= 300; ++id) {
            const std::string text = "MyNeg " + std::to_string(id) + " of " + std::to_string(salt);
            db.execute("INSERT INTO MyNeg VALUES (?, ?, CAST(? AS BLOB))", {id, text, text});
        }
        writeClassesSQLiteKeeps(db);
        noteRows(db, ever);
        db.execute("PRAGMA secure_delete = OFF");
        db.execute("DELETE FROM UserRecorder WHERE rowid % 20 = 3");
        db.execute("DELETE FROM MPWaterCoffee WHERE rowid BETWEEN 1001 AND 1400");
        db.execute("DELETE FROM Journal WHERE rowid % 20 = 9");
        db.execute("DELETE FROM PrintQueue WHERE rowid BETWEEN 101 AND 220");
    };
    const auto later = [](Database& db, Rows& ever) {
        db.execute("PRAGMA secure_delete = OFF");
        auto tx = db.transaction();
        insertRows(db, "UserRecorder", {.first = 3001, .count = 400, .salt = 0, .longNotes = true});
        insertRows(db, "MPWaterCoffee",
                   {.first = 1701, .count = 500, .salt = 0, .longNotes = false});
        insertRows(db, "Journal", {.first = 241, .count = 30, .salt = 0, .longNotes = false});
        noteRows(db, ever);
        db.execute("UPDATE UserRecorder SET Calories = Calories + 1 WHERE rowid % 7 = 0");
        db.execute("UPDATE MPWaterCoffee SET Cups = Cups + 1 WHERE rowid % 5 = 0");
        db.execute("UPDATE Journal SET Journal = Journal || ' (edited)' WHERE rowid % 6 = 1");
        db.execute("DELETE FROM UserRecorder WHERE rowid BETWEEN 1201 AND 1400");
        db.execute("DELETE FROM MPWaterCoffee WHERE rowid BETWEEN 1670 AND 1900");
        db.execute("DELETE FROM Journal WHERE rowid % 20 = 13");
        tx.commit();
    };
    return {
        "the grown user file", schema::DatabaseKind::Profiles, "Profiles.db", true, first, later};
}

// A user file whose last intake rows and journal entries, and a block of
// intake rows many pages long, were deleted since its older copy, and rows
// edited in columns no index holds: that copy's indexes name rows past the
// last its trees hold, and more between two pages than one could hold.
FileRecipe rowsDeletedSinceFile() {
    const auto first = [](Database& db, int salt, Rows& ever) {
        auto tx = db.transaction();
        fillEveryTable(
            db, salt,
            [](const std::string& table) {
                return table == "UserRecorder" ? 900 : table == "Journal" ? 90 : 12;
            },
            false);
        tx.commit();
        noteRows(db, ever);
    };
    const auto later = [](Database& db, Rows&) {
        db.execute("PRAGMA secure_delete = OFF");
        auto tx = db.transaction();
        db.execute("UPDATE UserRecorder SET Calories = Calories + 1 WHERE rowid % 7 = 0");
        db.execute("DELETE FROM UserRecorder WHERE rowid BETWEEN 301 AND 420 OR rowid > 700");
        db.execute("DELETE FROM Journal WHERE rowid > 80");
        tx.commit();
    };
    return {"the user file of rows deleted since its older copy",
            schema::DatabaseKind::Profiles,
            "Profiles.db",
            false,
            first,
            later,
            false};
}

// A recipe file or a medical file as the program makes it, with rows in
// every table (`rows` of the largest, a tenth of them in the others), a
// ninth deleted; after the older copy, more rows, edits and deletions.
FileRecipe smallerFile(const char* name, schema::DatabaseKind kind, const char* fileName,
                       const char* largest, const char* edited, int rows) {
    const std::string big = largest;
    const std::string column = edited;
    const auto first = [big, rows](Database& db, int salt, Rows& ever) {
        fillEveryTable(
            db, salt,
            [&](const std::string& table) {
                const int count = table == big ? rows : rows / 10;
                return salt == 0 ? count : count * 4 / 5;
            },
            false);
        noteRows(db, ever);
        db.execute("PRAGMA secure_delete = OFF");
        for (const auto& table : testing::tableNames(db))
            db.execute("DELETE FROM \"" + table + "\" WHERE rowid % 9 = 4");
    };
    const auto later = [big, column, rows](Database& db, Rows& ever) {
        db.execute("PRAGMA secure_delete = OFF");
        auto tx = db.transaction();
        insertRows(db, big, {.first = rows + 1, .count = rows / 6, .salt = 0, .longNotes = false});
        noteRows(db, ever);
        db.execute("UPDATE \"" + big + "\" SET \"" + column + "\" = \"" + column +
                   "\" + 1 WHERE rowid % 5 = 0");
        db.execute("DELETE FROM \"" + big + "\" WHERE rowid BETWEEN " + std::to_string(rows / 4) +
                   " AND " + std::to_string(rows * 3 / 4));
        tx.commit();
    };
    return {name, kind, fileName, true, first, later};
}

// A file of no program's schema: a table of a column of every affinity
// holding values of every class, the rows another person's in another
// order, a table of notes by day with an index, and one of a few settings
// by name; a ninth of the values deleted and a block of notes moved to a
// table then dropped; after the older copy, more values, notes edited and
// a block of values deleted.
FileRecipe fileOfNoProgramSchema() {
    const int values = static_cast<int>(testing::kEveryClass.size());
    const auto first = [values](Database& db, int salt, Rows& ever) {
        auto tx = db.transaction();
        db.execute(std::string("CREATE TABLE Kinds ") + testing::kEveryAffinity);
        testing::insertEveryClass(db, "Kinds", 5 * values, salt);
        db.execute("CREATE TABLE Notes (id INTEGER PRIMARY KEY, day DATE, note TEXT)");
        db.execute("CREATE INDEX Notes_day ON Notes (day)");
        for (int row = 1; row <= 150; ++row)
            db.execute("INSERT INTO Notes (day, note) VALUES (?, ?)",
                       {"2024-0" + std::to_string(1 + salt) + "-" + std::to_string(10 + row % 20),
                        "note " + std::to_string(row) + " of " + std::to_string(salt) +
                            std::string(30, 'n')});
        db.execute("CREATE TABLE Settings (name TEXT PRIMARY KEY, value)");
        for (int row = 1; row <= 6; ++row)
            db.execute("INSERT INTO Settings VALUES (?, ?)",
                       {"setting " + std::to_string(row) + " of " + std::to_string(salt),
                        std::int64_t{row + salt}});
        tx.commit();
        noteRows(db, ever);
        db.execute("PRAGMA secure_delete = OFF");
        auto deleting = db.transaction();
        db.execute("DELETE FROM Kinds WHERE rowid % 9 = 4");
        // A block of notes moved to a table then dropped: its pages go on
        // the list of free pages, rows and all.
        db.execute("CREATE TABLE GoneNotes (id INTEGER PRIMARY KEY, day DATE, note TEXT)");
        db.execute("INSERT INTO GoneNotes SELECT * FROM Notes WHERE id BETWEEN 20 AND 130");
        db.execute("DELETE FROM Notes WHERE id BETWEEN 20 AND 130");
        db.execute("DROP TABLE GoneNotes");
        deleting.commit();
    };
    const auto later = [values](Database& db, Rows& ever) {
        db.execute("PRAGMA secure_delete = OFF");
        auto tx = db.transaction();
        testing::insertEveryClass(db, "Kinds", values, 7);
        noteRows(db, ever);
        db.execute("UPDATE Notes SET note = note || ' (edited)' WHERE id % 5 = 0");
        db.execute("DELETE FROM Kinds WHERE rowid BETWEEN 100 AND 160");
        tx.commit();
    };
    FileRecipe recipe{"the file of no program schema",
                      schema::DatabaseKind::Profiles,
                      "Kinds.db",
                      false,
                      first,
                      later};
    recipe.programSchema = false;
    return recipe;
}

SweepFile makeFile(const FileRecipe& recipe, const std::filesystem::path& folder) {
    const auto made = repair_testing::makeWithOlderCopy(recipe, folder);
    SweepFile file;
    file.name = recipe.name;
    file.kind = recipe.kind;
    file.programSchema = recipe.programSchema;
    file.intact = made.intact;
    Rows olderRows;
    {
        auto db = Database::open(made.older, {.readOnly = true});
        olderRows = rowsOf(db);
    }
    file.intactBytes = made.intactBytes;
    file.olderBytes = made.olderBytes;
    file.otherBytes = made.otherBytes;
    describe(file, made.ever, olderRows, made.otherRows);
    return file;
}

}  // namespace

void describe(SweepFile& file, const Rows& ever, const Rows& olderRows, const Rows& otherRows) {
    auto db = Database::open(file.intact, {.readOnly = true});
    file.rows = rowsOf(db);
    file.layout = layoutOf(file.intact, file.intactBytes);
    // A version of a row the table still holds is an older one, else the
    // row is deleted.
    const std::pair<const Rows*, const char*> versions[] = {
        {&otherRows, "another person's"}, {&ever, nullptr}, {&olderRows, nullptr}};
    for (const auto& [rows, what] : versions)
        for (const auto& [table, set] : *rows) {
            const auto& live = file.layout.places[table];
            for (const auto& row : set)
                if (!file.rows[table].contains(row))
                    file.denied[row] = {table, what                          ? what
                                               : live.contains(rowidOf(row)) ? "an older version"
                                                                             : "deleted"};
        }
    // The tables no step of the program makes: a person's own.
    {
        auto made = Database::openInMemory();
        schema::createOrUpgrade(made, file.kind);
        const std::vector<std::string> program = testing::tableNames(made);
        for (const auto& [table, set] : file.rows)
            if (std::find(program.begin(), program.end(), table) == program.end())
                file.personsTables.insert(table);
    }
    // A table whose indexes hold nothing but its rowid has no witness of
    // its values.
    std::map<std::string, std::string> columnsOf;
    for (const auto& [table, set] : file.rows) {
        const std::string rowidColumn = rowidColumnOf(db, table);
        bool witnessed = false;
        if (file.layout.indexesOf.contains(table))
            for (const auto& index : file.layout.indexesOf.at(table))
                db.forEachRow("SELECT name FROM pragma_index_info(?)", {index},
                              [&](const RowView& row) {
                                  witnessed = witnessed || row.text(0) != rowidColumn;
                              });
        if (witnessed)
            continue;
        file.indexless.insert(table);
        db.forEachRow("SELECT group_concat(name || ' ' || type, ', ') FROM pragma_table_info(?)",
                      {table}, [&](const RowView& row) { columnsOf[table] = row.text(0); });
    }
    for (const auto& [table, columns] : columnsOf)
        for (const auto& [another, its] : columnsOf)
            if (table < another && columns == its)
                file.alike.insert({table, another});
}

const std::vector<SweepFile>& sweepFiles() {
    // The files' folder, removed when the process ends.
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tavora-sweep-" + std::to_string(::getpid()));
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder owned;
    static const std::vector<SweepFile> files = [] {
        const auto& folder = owned.path;
        std::filesystem::remove_all(folder);
        const FileRecipe recipes[] = {
            smallFile(),
            grownFile(),
            smallerFile("the recipe file", schema::DatabaseKind::Recipes, "Recipes.db",
                        "RecipeFood", "Calories", 600),
            smallerFile("the medical file", schema::DatabaseKind::MedCheckTemplate, "MedCheck1.db",
                        "Blood Pressure", "Pulse Rate", 400),
            fileOfNoProgramSchema(),
        };
        std::vector<SweepFile> made;
        for (std::size_t i = 0; i < std::size(recipes); ++i)
            made.push_back(makeFile(recipes[i], folder / std::to_string(i)));
        for (auto& history : healthyHistories(made[kGrownFile], folder / "histories"))
            made.push_back(std::move(history));
        made.push_back(makeFile(rowsDeletedSinceFile(), folder / "rows-deleted-since"));
        made.back().olderIndexesOnly = true;
        made.push_back(withPersonsTables(made[kSmallFile], folder / "names"));
        made.push_back(makeFile(personsObjectsFile(), folder / "objects"));
        describePersonsObjects(made.back());
        return made;
    }();
    return files;
}

}  // namespace tavora::db::sweep
