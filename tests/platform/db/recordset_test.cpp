/*
 * Exercises recordsets over a small SQLite database: moving through rows, reading fields, editing,
 * seeking on indexes and failing with numbered errors. Tests open a recordset through
 * openRecordset or openTable and drive it; changes go through edit or addNew, then setField, then
 * update. What was written is mostly read back with db.scalar, so the check goes to the table and
 * not to the rows the recordset holds. errorNumberOf turns a raised error into its number for
 * comparison. The fixture builds the same rows again for each test, so one test's deletions can't
 * reach another.
 */
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/result_codes.h"

namespace tavora::db {
namespace {

using basic::Date;
using basic::Variant;
using testing::errorNumberOf;

// A small user database: user foods, their nutrient rows and an intake log.
class RecordsetTest : public ::testing::Test {
  protected:
    // The rows are picked for their edges, and counts and orders in the tests depend on them.
    // 100003 has Null calories and no nutrient rows; 'apple pie' is in lower case, so it sorts
    // before 'Banana bread' only while the column ignores letter case. Deleted is left out of the
    // insert and takes its default.
    void SetUp() override {
        db.execute(R"(
            CREATE TABLE NewFoodDes (FoodCode INTEGER PRIMARY KEY, FoodName TEXT COLLATE NOCASE,
                                     Calories REAL, Deleted TEXT DEFAULT '0', AddDate DATE);
            CREATE INDEX NewFoodDes_FoodName ON NewFoodDes(FoodName);
            CREATE TABLE NewFoodNutr (FoodCode INTEGER NOT NULL, NutrCode INTEGER NOT NULL,
                                      NutrVal REAL, NutrDV REAL);
            CREATE UNIQUE INDEX NewFoodNutr_PrimaryKey ON NewFoodNutr(FoodCode, NutrCode);
            CREATE INDEX NewFoodNutr_FoodCode ON NewFoodNutr(FoodCode);
            INSERT INTO NewFoodDes (FoodCode, FoodName, Calories) VALUES
                (100001, 'Banana bread', 320), (100002, 'apple pie', 410),
                (100003, 'Cherry tart', NULL), (100004, 'Date loaf', 250);
            INSERT INTO NewFoodNutr VALUES (100001, 203, 5.5, NULL), (100001, 208, 320, 16),
                (100002, 203, 3.2, NULL), (100002, 204, 19, NULL), (100002, 208, 410, 20),
                (100004, 208, 250, 12);
        )");
    }

    // Walks the recordset itself, so the caller's current row is lost and the recordset ends at
    // EOF. It needs at least one row, since moveFirst raises NoCurrentRecord on an empty result.
    std::vector<std::int64_t> codesInOrder(Recordset& rs, const char* field = "FoodCode") {
        std::vector<std::int64_t> codes;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            codes.push_back(rs[field].toInteger());
        return codes;
    }

    // GoogleTest makes a new fixture object for each test, so this opens an empty database each
    // time, before SetUp fills it.
    Database db = Database::openInMemory();
};

// BOF and EOF are places one step outside the rows. Stepping onto them is allowed; stepping
// further out raises NoCurrentRecord, as does reading a field there.
TEST_F(RecordsetTest, MovesThroughRowsWithBofAndEof) {
    auto rs = db.openRecordset("SELECT * FROM NewFoodDes ORDER BY FoodCode");
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.absolutePosition(), 0);
    rs.moveLast();
    EXPECT_EQ(rs["foodcode"].toInteger(), 100004);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePosition(), -1);
    EXPECT_EQ(errorNumberOf([&] { rs.moveNext(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorNumberOf([&] { (void)rs["FoodName"]; }), err::NoCurrentRecord);
    // The first step back from EOF lands on the last row, 100004, and the second on 100003, whose
    // column 1 is the name.
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_EQ(rs[1].toText(), "Cherry tart");
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(errorNumberOf([&] { rs.movePrevious(); }), err::NoCurrentRecord);
    // Positions count from zero, so 1 is the second row, 100002.
    rs.setAbsolutePosition(1);
    EXPECT_EQ(rs["FoodName"].toText(), "apple pie");
}

// With no rows, even moveFirst and moveLast raise an error, so callers have to test eof() before
// moving.
TEST_F(RecordsetTest, EmptyResultIsAtBothEndsAndHasNoCurrentRecord) {
    auto rs = db.openRecordset("SELECT * FROM NewFoodNutr WHERE FoodCode = ?",
                               RecordsetType::Dynaset, {999});
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    // The unary plus turns each lambda into a plain function pointer. Without it every lambda has
    // its own type and the braced list could not be deduced.
    for (auto action : {+[](Recordset& r) { r.moveFirst(); }, +[](Recordset& r) { r.moveLast(); },
                        +[](Recordset& r) { r.moveNext(); }, +[](Recordset& r) { r.edit(); },
                        +[](Recordset& r) { (void)r.bookmark(); }})
        EXPECT_EQ(errorNumberOf([&] { action(rs); }), err::NoCurrentRecord);
}

TEST_F(RecordsetTest, FieldsByNameIgnoringCaseOrPositionAndNullAsAskedFor) {
    auto rs = db.openRecordset(
        "SELECT FoodCode, FoodName, Calories AS Kcal FROM NewFoodDes "
        "WHERE FoodCode = ?",
        RecordsetType::Snapshot, {100003});
    EXPECT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.fieldName(2), "Kcal");
    EXPECT_EQ(rs.fieldType(2), "REAL");
    EXPECT_EQ(rs.fieldIndex("KCAL"), 2);
    EXPECT_TRUE(rs["kcal"].isNull());
    EXPECT_EQ(rs["kcal"].toTextOrEmpty(), "");
    EXPECT_EQ(errorNumberOf([&] { (void)rs["Kcal"].toDouble(); }), basic::err::InvalidUseOfNull);
    EXPECT_EQ(errorNumberOf([&] { (void)rs["Calories"]; }), err::ItemNotFound);
    // Three fields have the positions 0 to 2, so 3 is the first one outside.
    EXPECT_EQ(errorNumberOf([&] { (void)rs[3]; }), err::ItemNotFound);
}

// The rows are held apart from the table: four are still counted after the table is emptied, until
// requery runs the query again.
TEST_F(RecordsetTest, SnapshotIsAReadOnlyCopy) {
    auto rs = db.openRecordset("NewFoodDes", RecordsetType::Snapshot);
    EXPECT_FALSE(rs.updatable());
    EXPECT_EQ(errorNumberOf([&] { rs.edit(); }), err::NotUpdatable);
    EXPECT_EQ(errorNumberOf([&] { rs.addNew(); }), err::NotUpdatable);
    EXPECT_EQ(errorNumberOf([&] { rs.remove(); }), err::NotUpdatable);
    db.execute("DELETE FROM NewFoodDes");
    EXPECT_EQ(rs.recordCount(), 4);
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 0);
}

// The query matches two foods, apple pie (410) and Banana bread (320). Cherry tart is left out
// because comparing Null with 300 is not true in SQL.
TEST_F(RecordsetTest, DynasetWritesEditsAdditionsAndDeletionsToTheTable) {
    auto rs = db.openRecordset("SELECT * FROM NewFoodDes WHERE Calories > ? ORDER BY FoodName",
                               RecordsetType::Dynaset, {300});
    ASSERT_EQ(rs["FoodName"].toText(), "apple pie");
    rs.edit();
    rs.setField("calories", 415.5);
    rs.setField("AddDate", Date::fromYmd(2026, 12, 14));
    EXPECT_EQ(rs["Calories"].toDouble(), 415.5);  // the edit buffer
    rs.update();
    // Joining the columns as text in SQL shows the form in which the date is stored,
    // year-month-day, before the recordset turns it back into a Date.
    EXPECT_EQ(
        db.scalar("SELECT Calories || ' ' || AddDate FROM NewFoodDes WHERE FoodCode = ?", {100002})
            .toText(),
        "415.5 2026-12-14");
    EXPECT_EQ(rs["AddDate"], Variant(Date::fromYmd(2026, 12, 14)));

    // No FoodCode is set, so SQLite gives the INTEGER PRIMARY KEY one more than the largest:
    // 100004 + 1 = 100005. lastModified is the way to reach the new row, as update leaves the
    // current row where it was.
    rs.addNew();
    rs.setField("FoodName", "Zucchini bread");
    rs.setField("Calories", 500);
    rs.update();
    EXPECT_EQ(rs["FoodName"].toText(), "apple pie");  // the current row stays
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(rs["FoodCode"].toInteger(), 100005);  // given by the table
    EXPECT_EQ(rs["Deleted"].toText(), "0");         // the column default, read back
    // Two matching rows plus the added one; the recordset takes the new row in without a requery.
    EXPECT_EQ(rs.recordCount(), 3);

    // cancelUpdate drops the buffer and ends the edit, so the value reads 415.5 again and both
    // update and setField are refused until the next edit or addNew.
    rs.moveFirst();
    rs.edit();
    rs.setField("Calories", 1);
    rs.cancelUpdate();
    EXPECT_EQ(rs["Calories"].toDouble(), 415.5);
    EXPECT_EQ(errorNumberOf([&] { rs.update(); }), err::UpdateWithoutEdit);
    EXPECT_EQ(errorNumberOf([&] { rs.setField("Calories", 1); }), err::UpdateWithoutEdit);

    // The removed row keeps its place as a current row that can't be read. moveNext then goes to
    // the row that followed it, and skips none.
    rs.remove();
    EXPECT_EQ(errorNumberOf([&] { (void)rs["FoodName"]; }), err::NoCurrentRecord);
    rs.moveNext();
    EXPECT_EQ(rs["FoodName"].toText(), "Banana bread");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM NewFoodDes WHERE FoodCode = 100002").toInteger(), 0);
}

// NutrVal belongs to NewFoodNutr and FoodName to NewFoodDes, so one update has to write two
// tables, each by the row it came from.
TEST_F(RecordsetTest, DynasetOverAJoinUpdatesEachFieldInItsOwnTable) {
    auto rs = db.openRecordset(
        "SELECT d.FoodName, n.NutrCode, n.NutrVal, n.NutrVal * 2 AS Twice "
        "FROM NewFoodNutr AS n INNER JOIN NewFoodDes d ON d.FoodCode = n.FoodCode "
        "WHERE n.FoodCode = ? ORDER BY n.NutrCode",
        RecordsetType::Dynaset, {100002});
    ASSERT_EQ(rs.recordCount(), 3);
    rs.moveLast();
    rs.edit();
    rs.setField("NutrVal", 400);
    rs.setField("FoodName", "Apple pie (large)");
    // A computed column has no table column to write to. The refusal leaves the edit open, and the
    // two fields already set are still written by update.
    EXPECT_EQ(errorNumberOf([&] { rs.setField("Twice", 1); }), err::NotUpdatable);
    rs.update();
    EXPECT_EQ(db.scalar("SELECT NutrVal FROM NewFoodNutr WHERE FoodCode = 100002 AND NutrCode = "
                        "208")
                  .toDouble(),
              400);
    EXPECT_EQ(db.scalar("SELECT FoodName FROM NewFoodDes WHERE FoodCode = 100002").toText(),
              "Apple pie (large)");
    // The food has three nutrient rows; a count of one shows that the change reached the row for
    // 208 and not its siblings.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM NewFoodNutr WHERE NutrVal = 400").toInteger(), 1);
}

// SELECT * over this join gives FoodCode twice. The qualifier is the table's real name, though the
// query uses the aliases d and n, and its letter case is ignored too.
TEST_F(RecordsetTest, FieldsOfAJoinAreFoundByTableWhenNamesRepeat) {
    auto rs = db.openRecordset(
        "SELECT * FROM NewFoodDes d JOIN NewFoodNutr n ON n.FoodCode = d.FoodCode "
        "WHERE d.FoodCode = ? AND n.NutrCode = 208",
        RecordsetType::Snapshot, {100004});
    EXPECT_EQ(rs["NewFoodNutr.NutrVal"].toDouble(), 250);
    EXPECT_EQ(rs["newfooddes.foodcode"].toInteger(), 100004);
    EXPECT_TRUE(rs.hasField("NewFoodNutr.NutrDV"));
    EXPECT_FALSE(rs.hasField("NewFoodDes.NutrDV"));
}

// Conversion happens in setField, not in update: the buffer already reads as the number 123.5,
// with the spaces around it dropped.
TEST_F(RecordsetTest, TextIntoNumberFieldsIsConvertedOrRefused) {
    auto rs = db.openTable("NewFoodDes", "PrimaryKey");
    ASSERT_TRUE(rs.seek("=", {100003}));
    rs.edit();
    rs.setField("Calories", " 123.5 ");
    EXPECT_EQ(rs["Calories"], Variant(123.5));
    rs.setField("FoodCode", "100003");
    EXPECT_EQ(rs["FoodCode"], Variant(100003));
    rs.setField("FoodName", 42);  // a text field takes what it is given
    // Text has to be a number as a whole: empty text is not zero, and "12 grams" is not cut to 12.
    // A refused value leaves the buffer alone, so 123.5 is what update writes below.
    for (const char* text : {"", "12 grams", "abc"})
        EXPECT_EQ(errorNumberOf([&] { rs.setField("Calories", text); }), err::DataTypeConversion)
            << text;
    rs.update();
    EXPECT_EQ(db.scalar("SELECT typeof(Calories) || ' ' || Calories FROM NewFoodDes WHERE "
                        "FoodCode = 100003")
                  .toText(),
              "real 123.5");
}

// The 2 counts the columns of the result, so the sort follows FoodCode as long as it stays second
// in the list that is run. The recordset must also stay updatable with such an order.
TEST_F(RecordsetTest, DynasetKeepsOrderByColumnNumber) {
    auto rs = db.openRecordset("SELECT FoodName, FoodCode FROM NewFoodDes ORDER BY 2 DESC");
    EXPECT_EQ(rs["FoodCode"].toInteger(), 100004);
    rs.edit();
    rs.setField("FoodName", "Date loaf, sliced");
    rs.update();
    EXPECT_EQ(db.scalar("SELECT FoodName FROM NewFoodDes WHERE FoodCode = 100004").toText(),
              "Date loaf, sliced");
}

// A grouped row stands for several table rows, so there is no single one to write back to. The
// count is 3 because 100003 has no nutrient rows.
TEST_F(RecordsetTest, AggregatesViewsAndKeyedTablesAreReadOnly) {
    auto rs = db.openRecordset(
        "SELECT FoodCode, sum(NutrVal) AS Total FROM NewFoodNutr GROUP BY "
        "FoodCode");
    EXPECT_FALSE(rs.updatable());
    EXPECT_EQ(rs.recordCount(), 3);

    // A WITHOUT ROWID table has no rowid to find a row again by, and a view stores no rows of its
    // own; both can be read but not edited.
    db.execute(
        "CREATE TABLE Settings (Name TEXT PRIMARY KEY, Value TEXT) WITHOUT ROWID;"
        "CREATE VIEW Named AS SELECT FoodName FROM NewFoodDes;"
        "INSERT INTO Settings VALUES ('Bars', '4')");
    auto keyed = db.openRecordset("SELECT * FROM Settings");
    EXPECT_FALSE(keyed.updatable());
    EXPECT_EQ(keyed["Value"].toText(), "4");
    auto view = db.openRecordset("SELECT * FROM Named");
    EXPECT_FALSE(view.updatable());
    EXPECT_EQ(view.recordCount(), 4);
}

// The pair (100001, 203) is already in the unique index. After the refusal the buffer and the
// AddNew mode remain, so changing NutrCode alone is enough to try again, and 6 rows become 7.
TEST_F(RecordsetTest, UniqueIndexRefusalRaises3022AndKeepsTheEdit) {
    auto rs = db.openTable("NewFoodNutr");
    rs.addNew();
    rs.setField("FoodCode", 100001);
    rs.setField("NutrCode", 203);
    rs.setField("NutrVal", 1);
    EXPECT_EQ(errorNumberOf([&] { rs.update(); }), err::DuplicateKey);
    EXPECT_EQ(rs.editMode(), EditMode::AddNew);
    rs.setField("NutrCode", 205);
    rs.update();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM NewFoodNutr").toInteger(), 7);
}

// A bookmark names a row and not a position: the same row gives equal bookmarks however it was
// reached, by moving or by bookmarkAt.
TEST_F(RecordsetTest, BookmarksReturnToRowsAndCompare) {
    auto rs = db.openRecordset("SELECT * FROM NewFoodDes ORDER BY FoodCode");
    rs.moveNext();
    const Bookmark second = rs.bookmark();
    rs.moveLast();
    const Bookmark last = rs.bookmark();
    EXPECT_NE(second, last);
    EXPECT_EQ(rs.bookmarkAt(1), second);
    EXPECT_EQ(rs.valueAt(1, rs.fieldIndex("FoodName")).toText(), "apple pie");
    EXPECT_EQ(rs["FoodCode"].toInteger(), 100004);  // reading a row by position does not move
    // Valid positions are 0 to 3 for four rows.
    EXPECT_EQ(errorNumberOf([&] { (void)rs.bookmarkAt(4); }), err::InvalidArgument);
    rs.setBookmark(second);
    EXPECT_EQ(rs["FoodCode"].toInteger(), 100002);
    EXPECT_EQ(rs.bookmark(), second);

    // Grids delete the selected rows by bookmark.
    rs.setBookmark(last);
    // Removing a row ends its bookmark, which is then refused just like an empty one, while the
    // other rows keep their order.
    rs.remove();
    EXPECT_EQ(errorNumberOf([&] { rs.setBookmark(last); }), err::NotAValidBookmark);
    EXPECT_EQ(errorNumberOf([&] { rs.setBookmark(Bookmark()); }), err::NotAValidBookmark);
    EXPECT_TRUE(Bookmark().isEmpty());
    EXPECT_EQ(codesInOrder(rs), (std::vector<std::int64_t>{100001, 100002, 100003}));
}

// openTable starts on the first row in index order, which is why the loop needs no moveFirst.
TEST_F(RecordsetTest, TableReadsInIndexOrderAndSeeksOnOneKey) {
    auto rs = db.openTable("NewFoodDes", "FoodName");
    std::vector<std::string> names;
    for (; !rs.eof(); rs.moveNext())
        names.push_back(rs["FoodName"].toText());
    EXPECT_EQ(names,
              (std::vector<std::string>{"apple pie", "Banana bread", "Cherry tart", "Date loaf"}));
    struct Case {
        const char* op;
        const char* key;
        std::optional<std::int64_t> found;
    };
    // ">=" and ">" find the first matching row in index order, "<=" and "<" the last. So "<=" with
    // "c" gives Banana bread, as "c" sorts before "Cherry tart". "=" compares the whole name:
    // "cherry" alone finds nothing.
    const Case cases[] = {
        {"=", "CHERRY TART", 100003},  // the index ignores letter case
        {"=", "cherry", std::nullopt}, {">=", "b", 100001}, {">=", "Banana bread", 100001},
        {">", "Banana bread", 100003}, {"<=", "c", 100001}, {"<", "apple pie", std::nullopt},
        {">", "zzz", std::nullopt},
    };
    for (const auto& c : cases) {
        const bool found = rs.seek(c.op, {c.key});
        EXPECT_EQ(found, c.found.has_value()) << c.op << " " << c.key;
        EXPECT_EQ(rs.noMatch(), !c.found.has_value());
        if (c.found)
            EXPECT_EQ(rs["FoodCode"].toInteger(), *c.found) << c.op << " " << c.key;
        else
            EXPECT_TRUE(rs.eof());
    }
}

// Keys are compared column by column in the order of the index, here FoodCode and then NutrCode,
// and fewer values than columns may be given.
TEST_F(RecordsetTest, TableSeeksOnCompositeAndPrimaryKeys) {
    auto nutr = db.openTable("NewFoodNutr", "PrimaryKey");
    EXPECT_TRUE(nutr.seek("=", {100002, 204}));
    EXPECT_EQ(nutr["NutrVal"].toDouble(), 19);
    EXPECT_TRUE(nutr.seek("=", {100002}));  // the leading key alone: first row of the food
    EXPECT_EQ(nutr["NutrCode"].toInteger(), 203);
    // There is no 205 for this food, so the next row in order, 208, is found.
    EXPECT_TRUE(nutr.seek(">=", {100002, 205}));
    EXPECT_EQ(nutr["NutrCode"].toInteger(), 208);
    // The row just before (100002, 203) belongs to the food before it: (100001, 208).
    EXPECT_TRUE(nutr.seek("<", {100002, 203}));
    EXPECT_EQ(nutr["FoodCode"].toInteger(), 100001);
    EXPECT_EQ(nutr["NutrCode"].toInteger(), 208);
    EXPECT_FALSE(nutr.seek("=", {100003}));
    EXPECT_TRUE(nutr.eof());  // after a failed seek there is no current row
    EXPECT_EQ(errorNumberOf([&] { (void)nutr["NutrVal"]; }), err::NoCurrentRecord);
    // Three values are more than the two columns of the index, and "<>" names no single place in
    // an order.
    EXPECT_EQ(errorNumberOf([&] { nutr.seek("=", {1, 2, 3}); }), err::InvalidArgument);
    EXPECT_EQ(errorNumberOf([&] { nutr.seek("<>", {1}); }), err::InvalidArgument);

    // NewFoodDes has no index called PrimaryKey; its INTEGER PRIMARY KEY is the table's rowid, and
    // the name has to lead there.
    auto foods = db.openTable("NewFoodDes", "PrimaryKey");
    EXPECT_TRUE(foods.seek("=", {100004}));
    EXPECT_EQ(foods["FoodName"].toText(), "Date loaf");

    EXPECT_EQ(errorNumberOf([&] { db.openTable("NewFoodDes", "NoSuchIndex"); }), err::NotAnIndex);
    EXPECT_EQ(errorNumberOf([&] { db.openTable("NoSuchTable"); }), err::TableNotFound);
    // A table opened without an index has no key order to seek in.
    auto unordered = db.openTable("NewFoodDes");
    EXPECT_EQ(errorNumberOf([&] { unordered.seek("=", {1}); }), err::InvalidArgument);
}

// The added row sorts before the others, yet the current row stays Cherry tart. Renaming that row
// moves it from its place among the C names to the end, and it stays current there too.
TEST_F(RecordsetTest, TableKeepsIndexOrderAfterChangesAndSeeksNewRows) {
    auto rs = db.openTable("NewFoodDes", "FoodName");
    rs.seek("=", {"Cherry tart"});
    rs.addNew();
    rs.setField("FoodCode", 100010);
    rs.setField("FoodName", "Almond cake");
    rs.update();
    EXPECT_EQ(rs["FoodName"].toText(), "Cherry tart");
    rs.edit();
    rs.setField("FoodName", "Zesty cherry tart");
    rs.update();
    EXPECT_EQ(rs["FoodName"].toText(), "Zesty cherry tart");
    EXPECT_EQ(codesInOrder(rs),
              (std::vector<std::int64_t>{100010, 100002, 100001, 100004, 100003}));
    EXPECT_TRUE(rs.seek("=", {"ALMOND CAKE"}));
    EXPECT_EQ(rs.absolutePosition(), 0);

    // This insert bypasses the recordset, so seek has to look in the table as it is now and not
    // just among rows read earlier.
    db.execute("INSERT INTO NewFoodDes (FoodCode, FoodName) VALUES (100020, 'Bagel')");
    EXPECT_TRUE(rs.seek("=", {"bagel"}));  // added behind the recordset's back
    EXPECT_EQ(rs["FoodCode"].toInteger(), 100020);
}

// A name in square brackets is taken as the table's name. A query can't be opened as a Table
// recordset, and a missing table gives the same error whether named alone or inside a query.
TEST_F(RecordsetTest, SourcesAreTableNamesOrQueries) {
    auto table = db.openRecordset("[NewFoodNutr]", RecordsetType::Table);
    EXPECT_EQ(table.type(), RecordsetType::Table);
    EXPECT_EQ(table.recordCount(), 6);
    EXPECT_EQ(errorNumberOf([&] { db.openRecordset("SELECT * FROM Missing"); }),
              err::TableNotFound);
    EXPECT_EQ(errorNumberOf([&] { db.openRecordset("Missing", RecordsetType::Snapshot); }),
              err::TableNotFound);
    EXPECT_EQ(errorNumberOf([&] { db.openRecordset("SELECT 1", RecordsetType::Table); }),
              err::InvalidArgument);
}

// requery runs with the parameter given at opening, so it finds the two old rows of 100001 and the
// new one. It goes back to the first row, whatever the position before.
TEST_F(RecordsetTest, RequeryReadsChangesMadeElsewhere) {
    auto rs = db.openRecordset("SELECT * FROM NewFoodNutr WHERE FoodCode = ?",
                               RecordsetType::Dynaset, {100001});
    EXPECT_EQ(rs.recordCount(), 2);
    db.execute("INSERT INTO NewFoodNutr VALUES (100001, 204, 9, NULL)");
    rs.moveLast();
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.absolutePosition(), 0);
}

// A recordset that was never opened and one whose database has been closed fail alike with
// ObjectClosed, so a recordset may outlive the connection it reads from.
TEST_F(RecordsetTest, ClosedDatabaseMakesRecordsetsFail) {
    Recordset unset;
    EXPECT_FALSE(unset.isOpen());
    EXPECT_EQ(errorNumberOf([&] { unset.moveFirst(); }), err::ObjectClosed);
    auto rs = db.openRecordset("NewFoodDes");
    EXPECT_TRUE(rs.isOpen());
    db.close();
    EXPECT_EQ(errorNumberOf([&] { rs.moveNext(); }), err::ObjectClosed);
}

}  // namespace
}  // namespace tavora::db
