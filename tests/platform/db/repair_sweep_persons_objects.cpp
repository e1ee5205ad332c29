#include "db_test_support.h"
#include "repair_older_copy.h"
#include "repair_sweep_files.h"

// A user file holding one of each of a person's own objects beside the
// program's tables: a table without rowids with an index and rows that span
// overflow pages; a full-text table of fts5 keeping its own content, one of
// fts5 indexing a table of the person's (kept up by a trigger) and one of
// fts4; an rtree; a table with a UNIQUE constraint and one with a UNIQUE
// index; a column added to a program table; a view.  Each tree big enough
// to have interior pages where it can; rows deleted lie on free pages.
namespace tavora::db::sweep {

namespace {

// The virtual tables and how each is asked: a query of a known word (of a
// known area) whose answer the intact file gives.
const std::vector<std::pair<std::string, std::string>> kQueries = {
    {"MyNotes",
     "SELECT group_concat(rowid) FROM (SELECT rowid FROM MyNotes WHERE MyNotes MATCH 'word3' "
     "ORDER BY rowid)"},
    {"MyDocsText",
     "SELECT group_concat(rowid) FROM (SELECT rowid FROM MyDocsText WHERE MyDocsText MATCH "
     "'word2' ORDER BY rowid)"},
    {"MyLog",
     "SELECT group_concat(docid) FROM (SELECT docid FROM MyLog WHERE MyLog MATCH 'word4' "
     "ORDER BY docid)"},
    {"MyPlaces",
     "SELECT group_concat(id) FROM (SELECT id FROM MyPlaces WHERE minX >= 100 AND maxX <= 400 "
     "ORDER BY id)"},
};

// `count` rows of each of the person's objects from `first`, with `salt`'s
// values.
void addPersonsRows(Database& db, int first, int count, int salt) {
    const std::string of = " of " + std::to_string(salt);
    for (int i = first; i < first + count; ++i) {
        const std::int64_t n = i;
        const std::string word = "word" + std::to_string(i % 7);
        // Every 25th value spans overflow pages, in the table and its index.
        const std::string value = i % 25 == 3
                                      ? std::string(4000 + i, static_cast<char>('a' + i % 26))
                                      : "value " + std::to_string(i) + of;
        db.execute("INSERT INTO MyW (k, n, v) VALUES (?, ?, ?)",
                   {"key " + std::to_string(i % 37) + of, n, value});
        db.execute("INSERT INTO MyNotes (rowid, title, body) VALUES (?, ?, ?)",
                   {n, "note " + std::to_string(i) + of,
                    word + " text term" + std::to_string(i) + " and more words" + of});
        db.execute(
            "INSERT INTO MyDocs (id, title, body) VALUES (?, ?, ?)",
            {n, "doc " + std::to_string(i) + of, word + " body term" + std::to_string(i) + of});
        db.execute("INSERT INTO MyLog (docid, entry) VALUES (?, ?)",
                   {n, "log " + std::to_string(i) + " word" + std::to_string(i % 5) + of});
        const double x = (i * 37 + salt * 11) % 1000;
        const double y = (i * 53 + salt * 7) % 1000;
        db.execute("INSERT INTO MyPlaces VALUES (?, ?, ?, ?, ?)", {n, x, x + 5.5, y, y + 2.25});
        db.execute("INSERT INTO MyCodes (id, code, label) VALUES (?, ?, ?)",
                   {n, "code " + std::to_string(i) + of, "label " + std::to_string(i)});
        db.execute("INSERT INTO MyTags (id, tag, note) VALUES (?, ?, ?)",
                   {n, "tag " + std::to_string(i) + of, "tagged " + std::to_string(i)});
    }
}

}  // namespace

repair_testing::FileRecipe personsObjectsFile() {
    const auto first = [](Database& db, int salt, Rows& ever) {
        auto tx = db.transaction();
        db.execute("ALTER TABLE Journal ADD COLUMN Mood TEXT");
        for (const auto& table : testing::tableNames(db))
            insertRows(db, table,
                       {.first = 1,
                        .count = table == "UserRecorder" ? 60
                                 : table == "Journal"    ? 20
                                                         : 6,
                        .salt = salt,
                        .longNotes = false});
        db.execute(
            "CREATE TABLE MyW (k TEXT, n INTEGER, v TEXT, PRIMARY KEY (k, n)) WITHOUT ROWID");
        db.execute("CREATE INDEX MyW_v ON MyW (v)");
        db.execute("CREATE VIRTUAL TABLE MyNotes USING fts5(title, body)");
        db.execute("CREATE TABLE MyDocs (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
        db.execute(
            "CREATE VIRTUAL TABLE MyDocsText USING fts5(title, body, content='MyDocs', "
            "content_rowid='id')");
        db.execute(
            "CREATE TRIGGER MyDocs_added AFTER INSERT ON MyDocs BEGIN INSERT INTO MyDocsText "
            "(rowid, title, body) VALUES (new.id, new.title, new.body); END");
        db.execute("CREATE VIRTUAL TABLE MyLog USING fts4(entry)");
        db.execute("CREATE VIRTUAL TABLE MyPlaces USING rtree(id, minX, maxX, minY, maxY)");
        db.execute("CREATE TABLE MyCodes (id INTEGER PRIMARY KEY, code TEXT UNIQUE, label TEXT)");
        db.execute("CREATE TABLE MyTags (id INTEGER PRIMARY KEY, tag TEXT, note TEXT)");
        db.execute("CREATE UNIQUE INDEX MyTags_tag ON MyTags (tag)");
        db.execute("CREATE VIEW MyEvenCodes AS SELECT code, label FROM MyCodes WHERE id % 2 = 0");
        tx.commit();
        // In blocks of their own, so that the full-text tables hold more
        // than one segment.
        for (int block = 0; block < 4; ++block) {
            auto rows = db.transaction();
            addPersonsRows(db, 1 + block * 100, 100, salt);
            rows.commit();
        }
        noteRows(db, ever);
        db.execute("PRAGMA secure_delete = OFF");
        db.execute("DELETE FROM MyW WHERE n % 9 = 4");
        db.execute("DELETE FROM MyCodes WHERE id BETWEEN 150 AND 260");
        db.execute("DELETE FROM MyTags WHERE id % 9 = 5");
    };
    const auto later = [](Database& db, Rows& ever) {
        db.execute("PRAGMA secure_delete = OFF");
        auto tx = db.transaction();
        addPersonsRows(db, 401, 40, 0);
        noteRows(db, ever);
        db.execute("UPDATE MyW SET v = v || ' (edited)' WHERE n % 7 = 0 AND length(v) < 100");
        db.execute("UPDATE MyCodes SET label = label || ' (edited)' WHERE id % 5 = 0");
        db.execute("UPDATE Journal SET Mood = 'mood ' || rowid WHERE rowid % 3 = 0");
        db.execute("DELETE FROM MyTags WHERE id BETWEEN 300 AND 340");
        db.execute("DELETE FROM MyW WHERE n BETWEEN 200 AND 240");
        tx.commit();
        // A table of notes made and dropped: its pages go on the list of
        // free pages, rows and all.
        auto gone = db.transaction();
        db.execute("CREATE TABLE MyGone (id INTEGER PRIMARY KEY, note TEXT)");
        db.execute(
            "INSERT INTO MyGone WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < 300) SELECT i, printf('gone %d %.50c', i, 'g') FROM n");
        db.execute("DROP TABLE MyGone");
        gone.commit();
    };
    return {"the user file with a person's objects",
            schema::DatabaseKind::Profiles,
            "Profiles.db",
            false,
            first,
            later};
}

void describePersonsObjects(SweepFile& file) {
    auto db = Database::open(file.intact, {.readOnly = true});
    for (const auto& [table, query] : kQueries) {
        VirtualTable& virtualTable = file.virtualTables[table];
        virtualTable.query = query;
        virtualTable.answer = db.scalar(query).toText();
        db.forEachRow(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND (name LIKE ? ESCAPE '\\' "
            "OR instr(?, 'content=''' || name || '''') > 0)",
            {table + "\\_%",
             db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {table}).toText()},
            [&](const RowView& row) { virtualTable.tables.insert(row.text(0)); });
        for (const char* index : {"_data", "_idx", "_docsize", "_segments", "_segdir", "_stat"})
            if (file.rows.contains(table + index))
                file.textIndexTables.insert(table + index);
    }
    auto made = Database::openInMemory();
    schema::createOrUpgrade(made, file.kind);
    std::set<std::string> program;
    made.forEachRow("SELECT name FROM sqlite_master", {},
                    [&](const RowView& row) { program.insert(row.text(0)); });
    db.forEachRow(
        "SELECT name, tbl_name FROM sqlite_master WHERE type IN ('index', 'view', 'trigger') "
        "AND name NOT LIKE 'sqlite%'",
        {}, [&](const RowView& row) {
            if (!program.contains(row.text(0)))
                file.personsOthers[row.text(0)] = row.text(1);
        });
    file.personsObjects = true;
}

}  // namespace tavora::db::sweep
