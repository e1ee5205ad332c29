#include "platform/db/repair/tree_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavora::db::file_format {
namespace {

using Type = FieldValue::Type;

Record recordOf(const std::vector<Type>& types) {
    Record record;
    for (const Type type : types)
        record.push_back({.type = type, .integer = 0, .real = 0, .bytes = {}});
    return record;
}

// A column takes the storage classes SQLite stores under its declared
// type's affinity (its rules in their order: INT, then CHAR/CLOB/TEXT,
// then BLOB or no type, then REAL/FLOA/DOUB, else NUMERIC), and NULL; a
// blob only where the affinity is BLOB.
TEST(FieldRule, AColumnTakesTheStorageClassesOfItsAffinity) {
    struct Case {
        const char* declared;
        std::string takes;  // of "NIRTB": null, integer, real, text, blob
    };
    const Case cases[] = {
        {"INTEGER", "NI"},
        {"int", "NI"},
        {"BIGINT", "NI"},
        {"FLOATING POINT", "NI"},
        {"CHARINT", "NI"},
        {"REAL", "NIR"},
        {"DOUBLE PRECISION", "NIR"},
        {"FLOAT", "NIR"},
        {"TEXT", "NT"},
        {"VARCHAR(20)", "NT"},
        {"CLOB", "NT"},
        {"TEXT COLLATE NOCASE", "NT"},
        {"DATE", "NIRT"},
        {"TIME", "NIRT"},
        {"NUMERIC", "NIRT"},
        {"BOOLEAN", "NIRT"},
        {"STRING", "NIRT"},
        {"BLOB", "NIRTB"},
        {"", "NIRTB"},
    };
    const std::pair<char, Type> classes[] = {{'N', Type::Null},
                                             {'I', Type::Integer},
                                             {'R', Type::Real},
                                             {'T', Type::Text},
                                             {'B', Type::Blob}};
    for (const Case& c : cases)
        for (const auto& [letter, type] : classes)
            EXPECT_EQ(FieldRule::ofColumn(c.declared).takes(type),
                      c.takes.find(letter) != std::string::npos)
                << "'" << c.declared << "' and " << letter;
}

// A record fits a table when it holds no more fields than the table's
// columns and no fewer than the table first had, each of a class its
// column takes; the rowid alias holds NULL alone; a person's own table
// takes any class but keeps its rowid alias.
TEST(FitsATable, ByItsFieldCountAndEachFieldsStorageClass) {
    // WaterCoffee and MPWaterCoffee: (UserID INTEGER, ConDate DATE |
    // MealPlanNum INTEGER, Glasses INTEGER, Cups INTEGER).
    const auto table = [](const char* second) {
        TreeShape shape;
        shape.fewerFieldsAllowed = true;
        shape.fewestFields = 3;
        for (const char* type : {"INTEGER", second, "INTEGER", "INTEGER"})
            shape.fields.push_back(FieldRule::ofColumn(type));
        return shape;
    };
    TreeShape keyed;  // (Id INTEGER PRIMARY KEY, Note TEXT)
    keyed.fewerFieldsAllowed = true;
    keyed.fields = {FieldRule::rowidAlias(), FieldRule::ofColumn("TEXT")};
    TreeShape persons = keyed;
    takeAnyClass(persons);
    struct Case {
        const char* what;
        const TreeShape& shape;
        std::vector<Type> record;
        bool fits;
    };
    const TreeShape water = table("DATE");
    const TreeShape mealPlanWater = table("INTEGER");
    const Case cases[] = {
        {"a day as text in a DATE column",
         water,
         {Type::Integer, Type::Text, Type::Integer, Type::Integer},
         true},
        {"a day as text in an INTEGER column",
         mealPlanWater,
         {Type::Integer, Type::Text, Type::Integer, Type::Integer},
         false},
        {"integers in a DATE column",
         water,
         {Type::Integer, Type::Integer, Type::Integer, Type::Integer},
         true},
        {"a real in an INTEGER column",
         mealPlanWater,
         {Type::Integer, Type::Integer, Type::Real, Type::Integer},
         false},
        {"NULL in every column",
         mealPlanWater,
         {Type::Null, Type::Null, Type::Null, Type::Null},
         true},
        {"a blob in an INTEGER column",
         mealPlanWater,
         {Type::Integer, Type::Blob, Type::Integer, Type::Integer},
         false},
        {"the columns the table was made with",
         water,
         {Type::Integer, Type::Text, Type::Integer},
         true},
        {"fewer fields than the table was made with", water, {Type::Integer, Type::Text}, false},
        {"more fields than the table's columns",
         water,
         {Type::Integer, Type::Text, Type::Integer, Type::Integer, Type::Integer},
         false},
        {"the rowid alias NULL", keyed, {Type::Null, Type::Text}, true},
        {"the rowid alias written", keyed, {Type::Integer, Type::Text}, false},
        {"a number in a TEXT column", keyed, {Type::Null, Type::Integer}, false},
        {"a number in a person's TEXT column", persons, {Type::Null, Type::Integer}, true},
        {"a blob in a person's TEXT column", persons, {Type::Null, Type::Blob}, true},
        {"the rowid alias of a person's table written",
         persons,
         {Type::Integer, Type::Text},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fits(c.shape, recordOf(c.record)), c.fits) << c.what;
}

// What a column keeps as SQLite stored it, beside the classes it takes: a
// blob anywhere but the rowid alias; a text SQLite does not read as a number
// in a number column; a real not a whole 64-bit integer in an INTEGER
// column (a NUMERIC or REAL one takes every real).  A number in a TEXT
// column SQLite would have turned into text; the field counts are those of
// fits.
TEST(FieldRule, AColumnKeepsWhatSQLiteStoresAsItIs) {
    const std::string twelve = "12";
    const std::string notANumber = "n/a";
    const auto text = [](const std::string& bytes) {
        return FieldValue{
            .type = Type::Text,
            .integer = 0,
            .real = 0,
            .bytes = {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}};
    };
    const auto real = [](double value) {
        return FieldValue{.type = Type::Real, .integer = 0, .real = value, .bytes = {}};
    };
    const FieldValue blob{.type = Type::Blob, .integer = 0, .real = 0, .bytes = {}};
    const FieldValue integer{.type = Type::Integer, .integer = 7, .real = 0, .bytes = {}};
    const FieldValue null{};
    // "12" reads as a number, as SQLite reads it.
    const TextReadsAsNumber readsAsNumber = [](Bytes bytes) {
        return std::string(bytes.begin(), bytes.end()) == "12";
    };
    struct Case {
        const char* what;
        FieldRule rule;
        FieldValue value;
        bool keeps;
    };
    const Case cases[] = {
        {"a blob in a TEXT column", FieldRule::ofColumn("TEXT"), blob, true},
        {"a blob in an INTEGER column", FieldRule::ofColumn("INTEGER"), blob, true},
        {"a blob in a REAL column", FieldRule::ofColumn("REAL"), blob, true},
        {"a blob in a DATE column", FieldRule::ofColumn("DATE"), blob, true},
        {"a blob as the rowid alias", FieldRule::rowidAlias(), blob, false},
        {"NULL as the rowid alias", FieldRule::rowidAlias(), null, true},
        {"NULL in an INTEGER column", FieldRule::ofColumn("INTEGER"), null, true},
        {"an integer in a TEXT column", FieldRule::ofColumn("TEXT"), integer, false},
        {"a real in a TEXT column", FieldRule::ofColumn("TEXT"), real(1.5), false},
        {"a text not a number in an INTEGER column", FieldRule::ofColumn("INTEGER"),
         text(notANumber), true},
        {"a text of a number in an INTEGER column", FieldRule::ofColumn("INTEGER"), text(twelve),
         false},
        {"a text not a number in a REAL column", FieldRule::ofColumn("REAL"), text(notANumber),
         true},
        {"a text of a number in a REAL column", FieldRule::ofColumn("REAL"), text(twelve), false},
        {"a real not whole in an INTEGER column", FieldRule::ofColumn("INTEGER"), real(1.5), true},
        {"a whole real in an INTEGER column", FieldRule::ofColumn("INTEGER"), real(2.0), false},
        {"a real beyond the integers in an INTEGER column", FieldRule::ofColumn("INTEGER"),
         real(1e300), true},
        {"a whole real in a DATE column", FieldRule::ofColumn("DATE"), real(2.0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rule.keeps(c.value, readsAsNumber), c.keeps) << c.what;
    // The field counts are those of fits: no more than the columns, no fewer
    // than the table first had.
    TreeShape shape;
    shape.fewerFieldsAllowed = true;
    shape.fewestFields = 2;
    shape.fields = {FieldRule::ofColumn("INTEGER"), FieldRule::ofColumn("REAL"),
                    FieldRule::ofColumn("TEXT")};
    Record record;
    record.push_back(text(notANumber));
    EXPECT_FALSE(keptAsStored(shape, record, readsAsNumber));
    record.push_back(text(notANumber));
    EXPECT_TRUE(keptAsStored(shape, record, readsAsNumber));
    record.push_back(blob);
    EXPECT_TRUE(keptAsStored(shape, record, readsAsNumber));
    record.push_back(null);
    EXPECT_FALSE(keptAsStored(shape, record, readsAsNumber));
}

}  // namespace
}  // namespace tavora::db::file_format
