/*
 * Deletes a profile from the user and recipe databases and checks that either everything of it
 * goes or nothing changes. The fixture gives three profiles rows in every table that names one,
 * finding those tables from the schema. Tests then delete through the form or call deleteProfile
 * directly, and compare row counts or a full text picture of both databases taken before and
 * after. Injected write faults, a write-ahead log, foreign triggers and refusals each have to
 * leave that picture unchanged.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/basic/text.h"
#include "platform/db/fault_injection.h"
#include "shell/frm_delete_profile.h"
#include "shell/profile_deletion.h"
#include "sign_in_fixture.h"

namespace tavora::shell {
namespace {

// A table and the column in it that names a profile.
struct ProfileColumn {
    // Points to one of the two global databases and does not own it.
    db::Database* db;
    std::string table;
    std::string column;
};

// Every column called UserID or ProfileID in the user and recipe databases,
// found from the files themselves, so that a table added later is covered.
std::vector<ProfileColumn> profileColumnsOfTheSchema() {
    std::vector<ProfileColumn> found;
    for (db::Database* db : {&gProfilesDb, &gRecipesDb}) {
        for (const auto& table : db->tableNames()) {
            for (const auto& field : db->fields(table)) {
                // The comparison ignores case, but the name is kept as the table spells it.
                const auto name = basic::lcase(field.name);
                if (name == "userid" || name == "profileid") {
                    found.push_back({db, table, field.name});
                }
            }
        }
    }
    return found;
}

// A row for the profile with a number that names nothing in every other
// column that needs a value.
void insertRowFor(const ProfileColumn& where, std::int32_t userId) {
    std::string names = "\"" + where.column + "\"";
    std::string values = "?";
    auto columns = where.db->openRecordset(
        "SELECT name, \"notnull\" AS required, dflt_value AS fallback, pk FROM "
        "pragma_table_info(?)",
        db::RecordsetType::Snapshot, {where.table});
    for (; !columns.eof(); columns.moveNext()) {
        const std::string name = columns["name"].toText();
        // A column is filled only if leaving it out would make the insert fail: it must have a
        // value, has no default and is not part of the primary key. SQLite numbers an omitted
        // integer primary key itself.
        if (name != where.column && columns["required"].toInteger() != 0 &&
            columns["fallback"].isNull() && columns["pk"].toInteger() == 0) {
            names += ", \"" + name + "\"";
            values += ", 999999";
        }
    }
    where.db->execute("INSERT INTO \"" + where.table + "\" (" + names + ") VALUES (" + values + ")",
                      {userId});
}

std::int64_t rowsCarrying(std::int32_t userId) {
    std::int64_t count = 0;
    for (const auto& where : profileColumnsOfTheSchema()) {
        // Table and column names cannot be bound as parameters, so they are put into the statement
        // in quotes and only the id is bound. A table with two such columns is counted once for
        // each column that holds the id.
        count += where.db
                     ->scalar("SELECT count(*) FROM \"" + where.table + "\" WHERE \"" +
                                  where.column + "\" = ?",
                              {userId})
                     .toInteger();
    }
    return count;
}

// Every row of both databases and every file of the data folder.
std::string everything() {
    // The pictures are compared as whole strings, so the same data must always give the same text.
    // That is why rows are ordered by rowid, which every table here must therefore have. Files are
    // recorded by name only.
    std::ostringstream text;
    for (db::Database* db : {&gProfilesDb, &gRecipesDb}) {
        for (const auto& table : db->tableNames()) {
            text << "[" << table << "]\n";
            auto rows = db->openRecordset("SELECT * FROM \"" + table + "\" ORDER BY rowid",
                                          db::RecordsetType::Snapshot);
            for (; !rows.eof(); rows.moveNext()) {
                for (int i = 0; i < rows.fieldCount(); ++i) {
                    text << rows[i].toTextOrEmpty() << "|";
                }
                text << "\n";
            }
        }
    }
    // directory_iterator promises no order; the set sorts the names.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(gDataFolder)) {
        files.insert(entry.path().filename().string());
    }
    for (const auto& file : files) {
        text << file << "\n";
    }
    return text.str();
}

// Ann, Bo and Cy with rows in every table that carries a profile, a meal
// plan and a recipe with its foods each, and a medical database each.
class ProfileDeletionTest : public SignInFixture {
  protected:
    void SetUp() override {
        // The base comes first, because the lines below already use the databases and the profiles
        // ann and bo.
        SignInFixture::SetUp();
        cy = data.addProfile("Cy", "Adams");
        for (auto id : {ann, bo, cy}) {
            for (const auto& where : profileColumnsOfTheSchema()) {
                // addProfile has already written the Users row, and a second one would give the
                // profile two.
                if (where.table != "Users") {
                    insertRowFor(where, id);
                }
            }
            // The loop above has just put a row for this profile into UserMealPlanIndex; its
            // number is read back to hang a food on the plan.
            const auto plan = gProfilesDb.scalar(
                "SELECT MealPlanNumber FROM UserMealPlanIndex WHERE UserID = ?", {id});
            // With UserID left NULL, this row belongs to the profile only through its
            // MealPlanNumber, so a search by user id alone does not find it.
            gProfilesDb.execute(
                "INSERT INTO UserMealPlan (MealPlanNumber, UserID, FoodCode) "
                "VALUES (?, NULL, 1001)",
                {plan});
            const auto recipe =
                gRecipesDb.scalar("SELECT RecipeID FROM Recipe WHERE ProfileID = ?", {id});
            // These rows name the recipe and not the profile, so they can be reached only through
            // Recipe.
            for (int food : {2001, 2002}) {
                gRecipesDb.execute("INSERT INTO RecipeFood (RecipeID, FoodCode) VALUES (?, ?)",
                                   {recipe, food});
            }
            // The stream is a temporary, so the file is written and closed at the end of this
            // statement.
            std::ofstream(medCheckPath(id), std::ios::binary) << "medical statistics " << id;
        }
    }

    std::int64_t rowsOfThePlansAndRecipesOf(std::int32_t userId) {
        // Follows the plan and recipe numbers from the profile to their foods. The fixture gives
        // each profile one plan food and two recipe foods, so the sum is 3.
        return gProfilesDb
                   .scalar(
                       "SELECT count(*) FROM UserMealPlan WHERE MealPlanNumber IN (SELECT "
                       "MealPlanNumber FROM UserMealPlanIndex WHERE UserID = ?)",
                       {userId})
                   .toInteger() +
               gRecipesDb
                   .scalar(
                       "SELECT count(*) FROM RecipeFood WHERE RecipeID IN (SELECT RecipeID "
                       "FROM Recipe WHERE ProfileID = ?)",
                       {userId})
                   .toInteger();
    }

    frmDeleteProfile& openDeletion() {
        // The form belongs to the shared ui::forms() collection, so the reference stays usable
        // after the form has hidden itself.
        auto& form = ui::forms().get<frmDeleteProfile>();
        form.show();
        return form;
    }
    std::vector<std::string> listed(const ProfileListForm& form) {
        std::vector<std::string> names;
        for (int row = 0; row < form.SSDBGrid1.rowCount(); ++row) {
            names.push_back(form.SSDBGrid1.rowField(row, "FirstName").toText());
        }
        return names;
    }

    std::int32_t cy = 0;
};

TEST_F(ProfileDeletionTest, RemovesEveryRowCarryingTheProfileInBothDatabasesAndItsMedicalFile) {
    signInAnn();
    // Makes sure the fixture left at least one row for each column found, since a count of 0 after
    // the deletion would otherwise prove nothing.
    ASSERT_GE(rowsCarrying(cy), static_cast<std::int64_t>(profileColumnsOfTheSchema().size()));
    ASSERT_EQ(rowsOfThePlansAndRecipesOf(cy), 3);
    // The rows of the two other profiles serve as a control: a delete with too wide a condition
    // would lower this sum.
    const auto othersBefore = rowsCarrying(ann) + rowsCarrying(bo);

    auto& form = openDeletion();
    EXPECT_EQ(listed(form), (std::vector<std::string>{"Cy", "Bo", "Ann"}));
    selectProfile(form, "Cy");
    // The answer has to be set up before the click, because the question is asked while the click
    // is being handled.
    host.expectMessage("Delete Profile for [Cy Adams]?", ui::Answer::Yes);
    host.click(form.btnDelete);

    EXPECT_EQ(rowsCarrying(cy), 0);
    EXPECT_EQ(rowsOfThePlansAndRecipesOf(cy), 0) << "the plan's and recipe's foods go too";
    EXPECT_FALSE(std::filesystem::exists(medCheckPath(cy)));
    EXPECT_EQ(rowsCarrying(ann) + rowsCarrying(bo), othersBefore);
    EXPECT_EQ(rowsOfThePlansAndRecipesOf(ann) + rowsOfThePlansAndRecipesOf(bo), 6);
    EXPECT_TRUE(std::filesystem::exists(medCheckPath(bo)));
    // Looks for any name that begins with that of the medical file, so a copy renamed by adding an
    // ending is noticed as well as the file itself.
    for (const auto& entry : std::filesystem::directory_iterator(gDataFolder)) {
        EXPECT_FALSE(
            entry.path().filename().string().starts_with(medCheckPath(cy).filename().string()))
            << "nothing is left aside: " << entry.path();
    }
    EXPECT_EQ(gUserID, ann);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_FALSE(form.visible()) << "hidden after a deletion";
    EXPECT_EQ(listed(form), (std::vector<std::string>{"Bo", "Ann"}));
    EXPECT_FALSE(form.btnDelete.enabled()) << "no row is selected any more";
}

TEST_F(ProfileDeletionTest, WriteFailureAtAnyPointKeepsEveryRowAndTheMedicalFile) {
    const std::string before = everything();
    int writes = 0;
    // Each round lets one later write fail. A failed round must leave everything as it was, so the
    // next one starts from the same data. Once the number is larger than the count of writes, the
    // fault no longer fires and the deletion succeeds: with 25 writes, round 26 would delete and
    // set writes to 25. The limit of 100 only keeps the loop from running on.
    for (int failing = 1; failing < 100; ++failing) {
        db::ScopedWriteFault fault(failing);
        try {
            deleteProfile(cy);
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), basic::err::CannotWrite);
            // Shows that the error came from the injected fault; any other cause would make the
            // round meaningless.
            ASSERT_TRUE(fault.fired()) << error.description();
            ASSERT_EQ(everything(), before) << "write " << failing << " failed";
            continue;
        }
        EXPECT_FALSE(fault.fired());
        writes = failing - 1;
        break;
    }
    // If no round succeeded, writes would still be 0 and fail here.
    EXPECT_GT(writes, 20) << "every write was tried failing; the last run deleted";
    EXPECT_EQ(rowsCarrying(cy), 0);
    EXPECT_FALSE(std::filesystem::exists(medCheckPath(cy)));
}

TEST_F(ProfileDeletionTest, FileWithAWriteAheadLogIsRefusedBeforeAnythingChanges) {
    // Only rollback journals commit two attached files as one.
    gRecipesDb.execute("PRAGMA journal_mode = WAL");
    // Taken after the journal mode is changed, so that a file this adds to the data folder is in
    // both pictures. With a write-ahead log, a crash during the commit could leave one database
    // changed and the other not, which is why the deletion must refuse.
    const std::string before = everything();
    try {
        deleteProfile(cy);
        ADD_FAILURE() << "deleted across a write-ahead log";
    } catch (const basic::Error& error) {
        EXPECT_EQ(error.number(), basic::err::CannotWrite);
        EXPECT_NE(error.description().find("wal journal"), std::string::npos)
            << error.description();
    }
    EXPECT_EQ(everything(), before);
}

TEST_F(ProfileDeletionTest, FailureIsReportedAndTheProfileStaysListed) {
    const std::string before = everything();
    auto& form = openDeletion();
    selectProfile(form, "Cy");
    host.expectMessage("Delete Profile for [Cy Adams]?", ui::Answer::Yes);
    host.expectMessage(
        "The profile for [Cy Adams] could not be deleted; nothing of it was changed.\n\n"
        "Error # 3051 Injected write failure: statement");
    {
        // A deletion makes more than 20 writes, as the test above requires, so the tenth fails in
        // the middle, with earlier changes to be undone. The inner block ends the fault before the
        // data is read again.
        db::ScopedWriteFault fault(10);
        host.click(form.btnDelete);
    }
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(listed(form), (std::vector<std::string>{"Cy", "Bo", "Ann"}));
}

// A person's trigger on one of the program's tables that calls a function
// only the tool that made it has: the deletion fails with its box and
// nothing of it is written, in either file.
TEST_F(ProfileDeletionTest, APersonsTriggerCallingWhatThisSQLiteLacksStopsTheDeletionWhole) {
    struct Case {
        std::string what;
        db::Database* db;
        std::string trigger;
    };
    // There is one trigger in each database, so a failure in either file has to leave both
    // unchanged. SQLite accepts a trigger that calls an unknown function and reports it only when
    // a statement that fires the trigger is prepared.
    const std::vector<Case> cases = {
        {"on the user database's journal", &gProfilesDb,
         "CREATE TRIGGER Kept BEFORE DELETE ON Journal BEGIN SELECT myf(OLD.UserID); END"},
        {"on the recipe database's foods", &gRecipesDb,
         "CREATE TRIGGER Kept AFTER DELETE ON RecipeFood BEGIN SELECT myf(OLD.FoodCode); END"},
    };
    auto& form = openDeletion();
    for (const auto& c : cases) {
        c.db->execute(c.trigger);
        // Taken anew for each case, after its trigger has been created, so that only the deletion
        // lies between the two pictures.
        const std::string before = everything();
        selectProfile(form, "Cy");
        host.expectMessage("Delete Profile for [Cy Adams]?", ui::Answer::Yes);
        host.expectMessageStartingWith(
            "The profile for [Cy Adams] could not be deleted; nothing of it was changed.\n\n"
            "Error # 3075 no such function: myf");
        host.click(form.btnDelete);
        // Checked within the loop, so that a box that did not appear is reported for the case it
        // belongs to.
        host.verify();
        EXPECT_EQ(everything(), before) << c.what;
        EXPECT_EQ(listed(form), (std::vector<std::string>{"Cy", "Bo", "Ann"})) << c.what;
        // Without this the first trigger would still be there in the second case and could be the
        // one that stops the deletion.
        c.db->execute("DROP TRIGGER Kept");
    }
}

TEST_F(ProfileDeletionTest, RefusalsDeleteNothing) {
    // Makes Ann the current user, the one profile that cannot be deleted; Cy can be, so there only
    // the answer No prevents it.
    signInAnn();
    const std::string before = everything();
    auto& form = openDeletion();
    EXPECT_FALSE(form.btnDelete.enabled()) << "nothing is selected";

    selectProfile(form, "Ann");
    host.expectMessage("You can't delete the active user");
    host.click(form.btnDelete);
    EXPECT_EQ(host.messages().back().box.title, ui::ProgramTitle);

    selectProfile(form, "Cy");
    host.expectMessage("Delete Profile for [Cy Adams]?", ui::Answer::No);
    host.click(form.btnDelete);
    const auto& confirmation = host.messages().back().box;
    EXPECT_EQ(confirmation.title, "Deleting Profile");
    EXPECT_EQ(confirmation.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(confirmation.icon, ui::Icon::Question);
    EXPECT_EQ(confirmation.defaultButton, ui::DefaultButton::Second) << "No is the default";

    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(form.visible());
    // The refusal does not rest on the form alone: a caller that goes straight to deleteProfile
    // gets an error, and again nothing is changed.
    EXPECT_THROW(deleteProfile(ann), basic::Error) << "the routine refuses the current profile too";
    EXPECT_EQ(everything(), before);
}

}  // namespace
}  // namespace tavora::shell
