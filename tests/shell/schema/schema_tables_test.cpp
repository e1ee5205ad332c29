// Every table of the four databases, with its columns in the order the
// screens rely on, and the keys and comparisons the screens rely on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "shell/schema/schema.h"

namespace tavora::schema {
namespace {

// One table as it must look at the current version: the database it belongs to and its column
// names, first to last.
struct TableCase {
    DatabaseKind kind;
    std::string table;
    std::vector<std::string> fields;
};

// Built once, on the first call, and handed out by reference. The order of the tables does not
// matter, as their names are sorted before they are compared, but the order of the fields does. A
// column that an upgrade appends belongs at the end of its list, as with PRTarget, TargetDuration
// and Sample.
const std::vector<TableCase>& tableCases() {
    using K = DatabaseKind;
    static const std::vector<TableCase> cases{
        {K::Food,
         "HopDes",
         {"FoodCode", "FoodName", "FoodDesc", "Serving_sz", "Weight_gm", "Calories", "Deleted"}},
        {K::Food, "HopNut", {"FoodCode", "NutrCode", "NutrVal"}},
        {K::Food,
         "NutDes",
         {"NutrCode", "NutrDesc", "NutrName", "MyGroup", "Group", "NutrOrder", "Val_Bar", "NutrUOM",
          "Code4", "Code3", "Code2", "Code1", "Color", "USRDI"}},
        {K::Food, "TextOpers", {"OperID", "Operator"}},
        {K::Profiles, "Users", {"UserID", "FirstName", "LastName", "Gender", "Password", "Sample"}},
        {K::Profiles,
         "UserProfile",
         {"UserID", "Weight", "WeightRate", "WeightGoal", "ActivityLvl", "Age", "TargetHR",
          "DietType", "DietProgram", "TargetBF", "SustainCalories", "TargetCal", "ProfDate",
          "ProfTime", "PRTarget"}},
        {K::Profiles,
         "UserNutrLvl",
         {"Date", "UserID", "NutrCode", "InputValue", "Percent", "NutrLvl"}},
        {K::Profiles,
         "Measurements",
         {"MeasureDate", "UserID", "RBicep", "RForearm", "RThigh", "RCalf", "Chest", "Waist",
          "Abdomen", "Buttocks", "Height", "CurrentBMI", "TargetBMI", "BodyFat"}},
        {K::Profiles,
         "UserRecorder",
         {"UserID", "RecDate", "RecTime", "ConDate", "MealID", "MealDesc", "Calories", "Grams",
          "FoodCode", "Servings", "Serving Size", "Notes", "GlycemicRating", "ProteinGrams",
          "FatGrams", "CarbGrams", "AlcoholGrams"}},
        {K::Profiles, "UserMealPlanIndex", {"MealPlanNumber", "UserID", "MealPlanName", "RecDate"}},
        {K::Profiles,
         "UserMealPlan",
         {"MealPlanNumber", "UserID", "MealID", "MealDesc", "FoodCode", "Servings", "Serving_sz",
          "Calories", "Weight_gm", "Notes", "FoodName", "FoodDesc", "GI", "FatGrams", "CarbGrams",
          "ProteinGrams", "AlcoholGrams"}},
        {K::Profiles,
         "Favorites",
         {"UserID", "FoodName", "FoodCode", "FoodDesc", "Serving_sz", "Weight_gm", "Calories",
          "Deleted"}},
        {K::Profiles, "GlycemicUserRate", {"UserID", "FoodCode", "UserRate"}},
        {K::Profiles, "WaterCoffee", {"UserID", "ConDate", "Glasses", "Cups"}},
        {K::Profiles, "MPWaterCoffee", {"UserID", "MealPlanNum", "Glasses", "Cups"}},
        {K::Profiles, "ShoppingList", {"UserID", "FoodItem"}},
        {K::Profiles, "Meals", {"MealID", "MealDesc"}},
        {K::Profiles,
         "NewFoodDes",
         {"FoodCode", "FoodName", "FoodDesc", "Mfg", "SrcCode", "Deleted", "Serving_sz",
          "Weight_gm", "Serv_Container", "Calories", "Calories_Fat", "Ingredients", "AddDate",
          "ModDate"}},
        {K::Profiles, "NewFoodNutr", {"FoodCode", "NutrCode", "NutrVal", "NutrDV"}},
        {K::Profiles,
         "PrintQueue",
         {"UserID", "FoodCode", "FoodDesc", "FoodName", "Serving_sz", "Weight_gm", "Calories",
          "RegSource"}},
        {K::Profiles,
         "FairCompare",
         {"ProfileID", "FoodCode", "FoodName", "Serving_sz", "Weight_gm", "Calories", "GI",
          "FatGrams", "CarbGrams", "ProGrams", "AlcGrams"}},
        {K::Profiles, "Exercises", {"ExerciseName", "ExerciseNumber", "Delta", "BaseCalories"}},
        {K::Profiles,
         "UserExerLog",
         {"UserID", "ExerciseID", "ExerciseName", "ExerDate", "Present Weight", "Duration",
          "TargetCalories", "HeartRate", "Sets", "W", "C", "Distance", "Repetitions", "Calories",
          "TargetDuration"}},
        {K::Profiles, "Journal", {"UserID", "Date", "Journal"}},
        {K::Profiles,
         "Progress",
         {"UserID",
          "ProgDate",
          "Improving",
          "NotImproving",
          "Symptoms",
          "Other",
          "Goal1",
          "Goal2",
          "Goal3",
          "Rewards",
          "LastGoal1Achieved",
          "LastGoal2Achieved",
          "LastGoal3Achieved",
          "DietTip0",
          "DietTip1",
          "DietTip2",
          "DietTip3",
          "DietTip4",
          "DietTip5",
          "DietTip6",
          "DietTip7",
          "DietTip8",
          "DietTip9",
          "DietTip10",
          "DietTip11",
          "DietTip12",
          "DietTip13",
          "DietTip14",
          "DietTip15",
          "DietTip16",
          "DietTip17"}},
        {K::Profiles, "Sync", {"UserId", "SyncUsername", "SyncPassword"}},
        {K::Recipes,
         "Recipe",
         {"RecipeID", "RecipeName", "RecipeDesc", "Servings", "Preparation", "ProfileID",
          "RecipeNotes"}},
        {K::Recipes,
         "RecipeFood",
         {"RecipeID", "FoodCode", "FoodName", "Serving_sz", "Servings", "Calories", "Grams", "GI",
          "FatGrams", "CarbGrams", "ProteinGrams", "AlcGrams"}},
        {K::MedCheckTemplate,
         "Blood Pressure",
         {"ID", "Date", "Time", "Systolic", "Diastolic", "Pulse Rate"}},
        {K::MedCheckTemplate, "Blood Glucose", {"ID", "Date", "Time", "Value"}},
        {K::MedCheckTemplate, "Insulin", {"ID", "Date", "Time", "Value"}},
        {K::MedCheckTemplate, "Cholesterol", {"ID", "Date", "Time", "Total", "LDL", "HDL", "VLDL"}},
        {K::MedCheckTemplate, "CD4 T-Cell Count", {"ID", "Date", "Time", "Value"}},
        {K::MedCheckTemplate,
         "UOM",
         {"Name", "UOM", "Reference High", "Reference Low", "ScaleMax", "ScaleMin", "Delta"}},
    };
    return cases;
}

// Makes an empty database in memory at the current version of the kind. Each call gives a separate
// one, so rows from one case cannot disturb the next.
db::Database freshDatabase(DatabaseKind kind) {
    auto database = db::Database::openInMemory();
    createOrUpgrade(database, kind);
    return database;
}

// Turns the outcome into a number that can be compared: 0 when the action raises nothing,
// otherwise the number of the basic::Error. Other exceptions pass through and fail the test.
int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const basic::Error& error) {
        return error.number();
    }
    return 0;
}

// Checks both ways: each listed table must have exactly its fields, and each table in the database
// must be listed. A new table therefore needs an entry in tableCases() as well.
TEST(SchemaTables, EveryTableHasItsFieldsInOrder) {
    for (const auto kind : {DatabaseKind::Food, DatabaseKind::Profiles, DatabaseKind::Recipes,
                            DatabaseKind::MedCheckTemplate}) {
        auto database = freshDatabase(kind);
        std::vector<std::string> expectedTables;
        for (const auto& tableCase : tableCases()) {
            if (tableCase.kind != kind)
                continue;
            expectedTables.push_back(tableCase.table);
            std::vector<std::string> names;
            for (const auto& field : database.fields(tableCase.table))
                names.push_back(field.name);
            EXPECT_EQ(names, tableCase.fields) << tableCase.table;
        }
        // SQLite adds sqlite_sequence by itself once a table uses AUTOINCREMENT. It is not part of
        // the schema, and erasing it does nothing where it is absent.
        auto tables = database.tableNames();
        std::erase(tables, "sqlite_sequence");
        // With both lists sorted, only a missing or an extra table can make them differ, not the
        // order in which tables were created.
        std::sort(expectedTables.begin(), expectedTables.end());
        std::sort(tables.begin(), tables.end());
        EXPECT_EQ(tables, expectedTables) << fileName(kind);
        EXPECT_EQ(database.userVersion(), currentVersion(kind)) << fileName(kind);
    }
}

TEST(SchemaTables, ProfilesHoldsTheTwentyTwoUserTables) {
    auto database = freshDatabase(DatabaseKind::Profiles);
    auto tables = database.tableNames();
    std::erase(tables, "sqlite_sequence");
    // A fixed number beside the list above: a table dropped from the schema and from tableCases()
    // together would pass the test before this one, but not this one.
    EXPECT_EQ(tables.size(), 22u);
}

TEST(SchemaTables, TextOperatorsAreReadThroughTheSavedQuery) {
    auto database = freshDatabase(DatabaseKind::Food);
    // Inserted out of order on purpose. The values have no column names, so they also depend on
    // OperID coming before Operator.
    database.execute("INSERT INTO TextOpers VALUES (3, 'c'), (1, 'a'), (2, 'b')");
    // The statement has no ORDER BY, yet the rows must come back as 1, 2, 3: whoever reads through
    // qryTextOpers need not sort them.
    auto rs = database.openRecordset("SELECT * FROM qryTextOpers", db::RecordsetType::Snapshot);
    std::vector<std::string> fields{rs.fieldName(0), rs.fieldName(1)};
    EXPECT_EQ(fields, (std::vector<std::string>{"OperID", "Operator"}));
    std::vector<std::int64_t> ids;
    for (; !rs.eof(); rs.moveNext())
        ids.push_back(rs["OperID"].toInteger());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
}

// An insert that must work once and be refused the second time, with the kind of database it runs
// in.
struct DuplicateCase {
    DatabaseKind kind;
    std::string insert;
};

// Runs the same insert twice. As both rows are equal in every column, this shows that a repeat is
// refused, not which columns make up the key.
TEST(SchemaKeys, DuplicatesTheScreensCatchAreRefusedWith3022) {
    const std::vector<DuplicateCase> cases{
        {DatabaseKind::Profiles,
         "INSERT INTO Favorites (UserID, FoodCode, FoodName) VALUES (1, 1001, 'x')"},
        {DatabaseKind::Recipes, "INSERT INTO RecipeFood (RecipeID, FoodCode) VALUES (1, 1001)"},
        {DatabaseKind::Profiles,
         "INSERT INTO NewFoodNutr (FoodCode, NutrCode) VALUES (100001, 208)"},
        {DatabaseKind::Profiles,
         "INSERT INTO NewFoodDes (FoodCode, FoodName) VALUES (100001, 'x')"},
        {DatabaseKind::Food, "INSERT INTO HopNut (FoodCode, NutrCode) VALUES (1001, 208)"},
    };
    for (const auto& duplicate : cases) {
        auto database = freshDatabase(duplicate.kind);
        // Left outside errorNumberOf, so that an error in the first insert fails the test and is
        // not taken for the refusal of a duplicate.
        database.execute(duplicate.insert);
        EXPECT_EQ(errorNumberOf([&] { database.execute(duplicate.insert); }), 3022)
            << duplicate.insert;
    }
}

// The counterpart of the test above: equal rows must be accepted in these tables, so a unique key
// added to one of them over the columns filled here would break it. Exercises is tried with a null
// number, and SQLite counts nulls as different from one another in a unique index, so this insert
// says nothing about repeated numbers that are not null.
TEST(SchemaKeys, RowsThatMayRepeatAreAccepted) {
    auto profiles = freshDatabase(DatabaseKind::Profiles);
    for (const auto* insert :
         {"INSERT INTO FairCompare (ProfileID, FoodCode) VALUES (1, 1001)",
          "INSERT INTO ShoppingList (UserID, FoodItem) VALUES (1, 'Milk')",
          "INSERT INTO Exercises (ExerciseName, ExerciseNumber) VALUES ('Row', NULL)",
          "INSERT INTO UserNutrLvl (UserID, NutrCode, NutrLvl) VALUES (1, 204, 30)"}) {
        EXPECT_NO_THROW(profiles.execute(insert)) << insert;
        EXPECT_NO_THROW(profiles.execute(insert)) << insert;
    }
}

// Two inserts take the keys 1 and 2, all rows are deleted, and the next insert must get 3. A plain
// integer key in SQLite would start again at 1 in the emptied table. Other tables hold values such
// as UserID, so a reused key would tie old rows to a new record.
TEST(SchemaKeys, AutonumbersAreNeverReused) {
    struct Case {
        DatabaseKind kind;
        // Pasted into the SQL text as it stands, so a name with a space brings its own quotes, as
        // "Blood Glucose" does.
        std::string table;
        std::string key;
        std::string insert;
    };
    const std::vector<Case> cases{
        {DatabaseKind::Profiles, "Users", "UserID", "INSERT INTO Users (FirstName) VALUES ('A')"},
        {DatabaseKind::Profiles, "UserMealPlanIndex", "MealPlanNumber",
         "INSERT INTO UserMealPlanIndex (UserID, MealPlanName) VALUES (1, 'Plan')"},
        {DatabaseKind::Recipes, "Recipe", "RecipeID",
         "INSERT INTO Recipe (RecipeName) VALUES ('Soup')"},
        {DatabaseKind::MedCheckTemplate, "\"Blood Glucose\"", "ID",
         "INSERT INTO \"Blood Glucose\" (Value) VALUES (90)"},
    };
    for (const auto& c : cases) {
        auto database = freshDatabase(c.kind);
        database.execute(c.insert);
        database.execute(c.insert);
        database.execute("DELETE FROM " + c.table);
        database.execute(c.insert);
        // Only the row inserted after the delete is left, so the query needs no condition to find
        // it.
        EXPECT_EQ(database.scalar("SELECT " + c.key + " FROM " + c.table).toInteger(), 3)
            << c.table;
    }
}

// SQLite compares text with = byte by byte unless the column or the expression names another
// collation. The queries name none, so the match has to come from how the columns are declared,
// and a table rebuilt without that would quietly stop finding names.
TEST(SchemaComparisons, NamesAndCodesMatchWhateverTheLetterCase) {
    struct Case {
        DatabaseKind kind;
        // Adds one row; the count query then asks for the same text in other letter case.
        std::string insert;
        std::string count;
    };
    const std::vector<Case> cases{
        {DatabaseKind::Profiles, "INSERT INTO Users (FirstName, LastName) VALUES ('Ann', 'Smith')",
         "SELECT count(*) FROM Users WHERE LastName = 'SMITH' AND FirstName = 'ann'"},
        {DatabaseKind::Profiles, "INSERT INTO ShoppingList (UserID, FoodItem) VALUES (1, 'Milk')",
         "SELECT count(*) FROM ShoppingList WHERE FoodItem = 'milk'"},
        {DatabaseKind::Profiles,
         "INSERT INTO NewFoodDes (FoodCode, FoodName) VALUES (100001, 'Oat Cookie')",
         "SELECT count(*) FROM NewFoodDes WHERE FoodName = 'OAT COOKIE'"},
        {DatabaseKind::Profiles,
         "INSERT INTO Exercises (ExerciseName, ExerciseNumber) VALUES ('Rowing', 1)",
         "SELECT count(*) FROM Exercises WHERE ExerciseName = 'rowing'"},
        {DatabaseKind::Recipes, "INSERT INTO Recipe (RecipeName) VALUES ('Fruit Salad')",
         "SELECT count(*) FROM Recipe WHERE RecipeName = 'fruit salad'"},
        {DatabaseKind::Food,
         "INSERT INTO HopDes (FoodCode, FoodName, Serving_sz) VALUES (1, 'Apple', 'Recipe "
         "Helping')",
         "SELECT count(*) FROM HopDes WHERE FoodName = 'APPLE' AND Serving_sz = 'recipe helping'"},
        {DatabaseKind::MedCheckTemplate, "INSERT INTO UOM (Name) VALUES ('Insulin')",
         "SELECT count(*) FROM UOM WHERE Name = 'INSULIN'"},
    };
    for (const auto& c : cases) {
        auto database = freshDatabase(c.kind);
        database.execute(c.insert);
        // Exactly 1: a result of 0 would mean that letter case still counts.
        EXPECT_EQ(database.scalar(c.count).toInteger(), 1) << c.count;
    }
}

TEST(SchemaComparisons, SortingIgnoresLetterCase) {
    auto database = freshDatabase(DatabaseKind::Profiles);
    // In byte order "Rowing" would come first, because "R" is 82 and "a" is 97. Ignoring case, the
    // order is aerobics, Rowing, walking.
    database.execute(
        "INSERT INTO Exercises (ExerciseName, ExerciseNumber) VALUES ('walking', 1), ('Rowing', "
        "2), ('aerobics', 3)");
    auto rs = database.openRecordset("SELECT ExerciseName FROM Exercises ORDER BY ExerciseName",
                                     db::RecordsetType::Snapshot);
    std::vector<std::string> names;
    for (; !rs.eof(); rs.moveNext())
        names.push_back(rs[0].toText());
    EXPECT_EQ(names, (std::vector<std::string>{"aerobics", "Rowing", "walking"}));
}

// Each insert leaves out the columns under test, so the values read back come from the defaults in
// the schema.
TEST(SchemaDefaults, NewRowsReadAsTheScreensExpect) {
    auto profiles = freshDatabase(DatabaseKind::Profiles);
    profiles.execute("INSERT INTO Progress (UserID, ProgDate, Goal1) VALUES (1, '3/7/02', 'Walk')");
    // DietTip17 is the last of the eighteen tip columns and is read here for all of them.
    EXPECT_EQ(profiles.scalar("SELECT DietTip17 FROM Progress").toInteger(), 0);
    profiles.execute("INSERT INTO Favorites (UserID, FoodCode) VALUES (1, 1001)");
    // Read as text, so that the stored value itself has to be 0.
    EXPECT_EQ(profiles.scalar("SELECT Deleted FROM Favorites").toText(), "0");
    profiles.execute("INSERT INTO UserExerLog (UserID) VALUES (1)");
    // In SQL a null on either side makes the sum null, so one sum looks at both columns.
    EXPECT_EQ(profiles.scalar("SELECT W + C FROM UserExerLog").toInteger(), 0);
}

}  // namespace
}  // namespace tavora::schema
