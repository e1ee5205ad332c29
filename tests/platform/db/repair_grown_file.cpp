#include "repair_grown_file.h"

#include <cstdio>

#include "repair_older_copy.h"

namespace tavora::db::grown {

namespace {

// Rows each table is given before the deletions.
constexpr int kIntake = 3350;       // the last 300 deleted
constexpr int kIntakeKept = 3050;   // of them, 150 named like 50 kept ones
constexpr int kWaterCoffee = 1900;  // MPWaterCoffee; the last 400 deleted
constexpr int kWaterCoffeeKept = 1500;
constexpr int kQueue = 520;  // PrintQueue; the last 120 deleted
constexpr int kQueueKept = 400;
constexpr int kJournal = 240;  // the last 12 deleted
constexpr int kJournalKept = 228;

int rowsFor(const std::string& table) {
    if (table == "UserRecorder")
        return kIntake;
    if (table == "MPWaterCoffee")
        return kWaterCoffee;
    if (table == "PrintQueue")
        return kQueue;
    if (table == "Journal")
        return kJournal;
    if (table == "Users")
        return 2;
    if (table == "WaterCoffee")
        return 300;
    return 12;
}

std::string dayOf(int row) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2020 + row / 336, 1 + row / 28 % 12,
                  1 + row % 28);
    return text;
}

// The value of column `c` of row `row` of `table` (the `t`th table).  The
// intake rows 3,051 … 3,200 share their user, day and food with rows 1 … 50,
// three each, as entries made twice and taken back do; the rows deleted
// later carry the marks a person would see: 999 glasses, "DELETED".
basic::Variant valueOf(const std::string& table, std::size_t t,
                       const repair_testing::TableColumn& column, std::size_t c, int row) {
    if (column.key && column.type == "INTEGER")
        return std::int64_t{row};  // the column the rowid is
    const int like = table == "UserRecorder" && row > kIntakeKept && row <= kIntakeKept + 150
                         ? (row - kIntakeKept - 1) / 3 + 1
                         : row;
    if (column.name == "UserID")
        return std::int64_t{like % 2 + 1};
    if (table == "UserRecorder" && column.name == "ConDate")
        return dayOf(like);
    if (table == "UserRecorder" && column.name == "FoodCode")
        return std::int64_t{1000 + like % 397};
    if (table == "MPWaterCoffee" && column.name == "Glasses")
        return std::int64_t{row > kWaterCoffeeKept ? 999 : row % 9};
    if (table == "PrintQueue" && column.name == "FoodDesc")
        return (row > kQueueKept ? "DELETED pq " : "pq ") + std::to_string(row);
    const std::int64_t number =
        static_cast<std::int64_t>(t + 1) * 1000000 + row * 40 + static_cast<std::int64_t>(c);
    if (column.type.find("INT") != std::string::npos)
        return number;
    if (column.type == "REAL" || column.type == "DOUBLE")
        return static_cast<double>(number) + 0.25;
    if (table == "Journal" && column.name == "Journal" && row % 12 == 5)
        return std::string(12000, static_cast<char>('a' + row % 26));
    return std::to_string(t) + ":" + std::to_string(row) + "." + std::to_string(c);
}

void fillTables(Database& db) {
    const std::vector<std::string> tables = testing::tableNames(db);
    auto tx = db.transaction();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::string& table = tables[t];
        const auto columns = repair_testing::columnsOf(db, table);
        const std::string insert = repair_testing::insertInto(table, columns);
        for (int row = 1; row <= rowsFor(table); ++row) {
            std::vector<basic::Variant> values;
            for (std::size_t c = 0; c < columns.size(); ++c)
                values.push_back(valueOf(table, t, columns[c], c, row));
            db.execute(insert, Params(std::move(values)));
        }
    }
    tx.commit();
}

// The deletions and edits since the older copy, with `secure_delete` off:
// the pages freed keep the rows deleted.
void changeSince(Database& db) {
    db.execute("PRAGMA secure_delete = OFF");
    auto tx = db.transaction();
    db.execute("DELETE FROM UserRecorder WHERE rowid > ?", {std::int64_t{kIntakeKept}});
    db.execute("UPDATE UserRecorder SET Calories = Calories + 1 WHERE rowid % 7 = 0");
    db.execute("DELETE FROM MPWaterCoffee WHERE rowid > ?", {std::int64_t{kWaterCoffeeKept}});
    db.execute("DELETE FROM PrintQueue WHERE rowid > ?", {std::int64_t{kQueueKept}});
    db.execute("DELETE FROM Journal WHERE rowid > ?", {std::int64_t{kJournalKept}});
    tx.commit();
}

GrownFile makeGrownFile() {
    const auto folder = std::filesystem::temp_directory_path() / "grown";
    std::filesystem::remove_all(folder);
    const auto made = repair_testing::makeWithOlderCopy(
        {.name = "the grown file of the named cases",
         .kind = schema::DatabaseKind::Profiles,
         .fileName = "Profiles.db",
         .programMade = false,
         .first = [](Database& db, int, repair_testing::Rows&) { fillTables(db); },
         .later = [](Database& db, repair_testing::Rows&) { changeSince(db); },
         .another = false},
        folder);
    GrownFile file;
    file.intact = made.intact;
    file.intactBytes = made.intactBytes;
    file.olderBytes = made.olderBytes;
    file.map = repair_testing::pageMapOf(file.intact);
    auto now = Database::open(file.intact, {.readOnly = true});
    file.rows = repair_testing::rowsOf(now);
    auto before = Database::open(made.older, {.readOnly = true});
    file.olderRows = repair_testing::rowsOf(before);
    return file;
}

}  // namespace

const GrownFile& grownFile() {
    static const GrownFile file = makeGrownFile();
    return file;
}

}  // namespace tavora::db::grown
