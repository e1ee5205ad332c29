/*
 * Tests how values typed into a search dialog become an SQL condition with bound parameters.
 * f_BuildCriteria turns one field's value into a condition, f_BuildWhere joins those of a dialog's
 * tagged controls, and f_RunQBF shows the dialog modally and reads it once it is hidden. The tests
 * climb the same steps: first the exact SQL and parameters, then the rows found in an in-memory
 * SQLite table, then whole dialogs driven by a scripted host. Typed values must reach the database
 * as parameters and not as SQL text.
 */
#include <gtest/gtest.h>

#include "platform/basic/format.h"
#include "platform/basic/text.h"
#include "platform/db/database.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/testing/scripted_host.h"
#include "platform/ui/text_box.h"
#include "shell/bas_build_sql.h"
#include "shell/small_services.h"

namespace tavora::shell {
namespace {

using basic::Variant;

// Bound values with their kind, so that a number bound as text shows:
// "t:apple", "d:100", "i:-1", "dt:2002-03-05 00:00:00".
std::string shown(const db::Params& params) {
    std::string text;
    for (const Variant& value : params.positional()) {
        // Each value adds at least its kind prefix, so the text is empty only before the first one
        // and no comma leads.
        text += text.empty() ? "" : ", ";
        switch (value.kind()) {
            case Variant::Kind::Text:
                text += "t:" + value.toText();
                break;
            case Variant::Kind::Double:
                // Whole numbers lose their decimals here: 100.0 shows as "d:100", while 1200.5
                // shows as "d:1200.5".
                text += "d:" + basic::cStr(value.toDouble());
                break;
            case Variant::Kind::Integer:
                text += "i:" + value.toText();
                break;
            case Variant::Kind::DateTime:
                text += "dt:" + value.toDateTime().iso();
                break;
            // A kind the tests do not expect still shows, with "?:", so the failed comparison
            // tells what was bound.
            default:
                text += "?:" + value.toTextOrEmpty();
        }
    }
    return text;
}

TEST(QueryByForm, CriterionExpressionsAreRecognised) {
    // An operator word counts only as a whole word with its operands complete: "likely" and
    // "Notebook" merely begin like one, "IN (1,2" lacks its bracket and "BETWEEN 1" its second
    // value. Leading blanks and letter case do not matter. What is not recognised is handled as a
    // plain value.
    const std::pair<const char*, bool> cases[] = {
        {">= 100", true},      {"  <5", true},     {"= apple", true},
        {"in (1,2)", true},    {"IN (1,2", false}, {"between 1 and 5", true},
        {"BETWEEN 1", false},  {"not 5", true},    {"Notebook", false},
        {"like 'app*'", true}, {"likely", false},  {"INDIA (x)", false},
        {"", false},           {"apple", false},   {" NOT IN (1)", true},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(basBuildSQL::f_IsCriteria(value), expected) << value;
    }
}

struct CriterionCase {
    std::string field;
    // A Variant because the ticked and unticked cases pass the numbers 1 and 0, while the others
    // pass text.
    Variant value;
    // As the cases below use it: 1 is yes/no, 2, 4 and 7 are numbers, 8 is a date, 9 and 10 are
    // text searched with LIKE, 11 is text searched with instr, and 12 is a type the builder does
    // not know.
    int type;
    // Used when the value brings no comparison of its own: 1 is equal, 2 begins with, 3 ends with,
    // 4 contains, and 6 to 10 are <, >, <=, >= and <>. With 0, numbers, dates and yes/no fields
    // are compared for equality.
    int oper;
    std::string sql;
    // The expected bound values, written the way shown() writes them.
    std::string params;
};

TEST(QueryByForm, EveryFieldTypeAndOperatorGivesPlaceholdersAndBoundValues) {
    // The C++ literal holds two backslashes for the single one SQL sees. The same SQL serves
    // begins, ends, contains and equal, since only the place of the % in the bound pattern
    // differs.
    const std::string like = "(\"FoodName\" LIKE ? ESCAPE '\\')";
    // A typed comparison wins over the operator code: ">= 100" with code 6 gives >=, not <. In a
    // LIKE pattern %, _ and the backslash are escaped, so 50% becomes 50\% before the outer %
    // signs are added, while * and ? stay as they are. A quote inside a field name is doubled. Yes
    // is bound as -1, and dates go through julianday on both sides. An unknown type gives no
    // condition for a plain value, but a typed comparison still works and binds 7 as a number and
    // 'x' as text.
    const CriterionCase cases[] = {
        // yes/no: ticked, unticked, typed
        {"Active", 1, 1, 0, "\"Active\" = ?", "i:-1"},
        {"Active", 0, 1, 0, "\"Active\" = ?", "i:0"},
        {"Active", "Yes", 1, 0, "\"Active\" = ?", "i:-1"},
        // numbers, by operator; every number type
        {"Calories", "100", 4, 6, "\"Calories\" < ?", "d:100"},
        {"Calories", "100", 4, 7, "\"Calories\" > ?", "d:100"},
        {"Calories", "100", 4, 8, "\"Calories\" <= ?", "d:100"},
        {"Calories", "100", 4, 9, "\"Calories\" >= ?", "d:100"},
        {"Calories", "100", 4, 10, "\"Calories\" <> ?", "d:100"},
        {"Calories", "1,200.5", 4, 1, "\"Calories\" = ?", "d:1200.5"},
        {"Grams", "2", 2, 0, "\"Grams\" = ?", "d:2"},
        {"Price", "-2.25", 7, 6, "\"Price\" < ?", "d:-2.25"},
        // date
        {"Eaten", "3/5/2002", 8, 0, "julianday(\"Eaten\") = julianday(?)",
         "dt:2002-03-05 00:00:00"},
        // text, by operator; the wildcards of both engines are plain characters
        {"FoodName", "app", 10, 2, like, "t:app%"},
        {"FoodName", "app", 10, 3, like, "t:%app"},
        {"FoodName", "app", 10, 4, like, "t:%app%"},
        {"FoodName", "app", 10, 1, like, "t:app"},
        {"FoodName", "50%_*?'[x]\"\\", 9, 4, like, "t:%50\\%\\_*?'[x]\"\\\\%"},
        {"FoodName", "Ben's", 11, 0, "instr(lower(\"FoodName\"), lower(?)) > 0", "t:Ben's"},
        {"Odd\"Name", "x", 9, 1, "(\"Odd\"\"Name\" LIKE ? ESCAPE '\\')", "t:x"},
        // unknown type, empty value
        {"FoodName", "app", 12, 0, "", ""},
        {"Calories", "", 4, 0, "", ""},
        // comparisons the user types
        {"Calories", ">= 100", 4, 6, "\"Calories\" >= ?", "d:100"},
        {"Calories", "between 1 and 5", 4, 0, "\"Calories\" BETWEEN ? AND ?", "d:1, d:5"},
        {"Calories", "in (1,2)", 4, 0, "\"Calories\" IN (?, ?)", "d:1, d:2"},
        {"Calories", "NOT IN (1, 2, 3)", 4, 0, "NOT (\"Calories\" IN (?, ?, ?))", "d:1, d:2, d:3"},
        {"Calories", "not 5", 4, 0, "NOT (\"Calories\" = ?)", "d:5"},
        {"Calories", "<>3", 4, 0, "\"Calories\" <> ?", "d:3"},
        {"Calories", "not between 1 and 5", 4, 0, "NOT (\"Calories\" BETWEEN ? AND ?)", "d:1, d:5"},
        {"FoodName", "IN (1,2", 10, 1, like, "t:IN (1,2"},
        {"FoodName", "= apple pie", 10, 4, "\"FoodName\" COLLATE NOCASE = ?", "t:apple pie"},
        {"FoodName", "= \"O'Brien \"\"Joe\"\"\"", 10, 4, "\"FoodName\" COLLATE NOCASE = ?",
         "t:O'Brien \"Joe\""},
        {"FoodName", "in ('a, b', \"c)\", d)", 9, 4, "\"FoodName\" COLLATE NOCASE IN (?, ?, ?)",
         "t:a, b, t:c), t:d"},
        {"FoodName", "between apple and banana", 10, 4,
         "\"FoodName\" COLLATE NOCASE BETWEEN ? AND ?", "t:apple, t:banana"},
        {"FoodName", "like \"app*\"", 10, 4, "jet_like(\"FoodName\", ?)", "t:app*"},
        {"FoodName", "NOT LIKE '*a?c*'", 10, 4, "NOT (jet_like(\"FoodName\", ?))", "t:*a?c*"},
        {"Eaten", "between #1/1/2002# and 1/31/2002", 8, 0,
         "julianday(\"Eaten\") BETWEEN julianday(?) AND julianday(?)",
         "dt:2002-01-01 00:00:00, dt:2002-01-31 00:00:00"},
        {"Eaten", "> '3/5/2002 1:05 PM'", 8, 0, "julianday(\"Eaten\") > julianday(?)",
         "dt:2002-03-05 13:05:00"},
        {"Active", "<> no", 1, 0, "\"Active\" <> ?", "i:0"},
        {"Code", "in (7, 'x')", 12, 0, "\"Code\" IN (?, ?)", "d:7, t:x"},
    };
    // The loop uses EXPECT, so one wrong case does not hide those after it; value and type in the
    // message tell which case failed.
    for (const auto& c : cases) {
        const auto condition = basBuildSQL::f_BuildCriteria(c.field, c.value, c.type, c.oper);
        EXPECT_EQ(condition.sql, c.sql) << c.value.toTextOrEmpty() << " type " << c.type;
        EXPECT_EQ(shown(condition.params), c.params)
            << c.value.toTextOrEmpty() << " type " << c.type;
    }
}

TEST(QueryByForm, ValuesThatCannotBeSearchedForGiveAClearMessage) {
    // The message quotes the part that could not be read. In "between 1 or 5 and 7" that is the
    // operand "1 or 5", whereas a missing value, an open quote or surplus text quotes the whole
    // entry. An unfinished "in (1, 2" is no comparison at all, so the whole of it is tried as a
    // number. The limit on size also applies to yes/no fields and to type 0, and D is read as an
    // exponent sign like E.
    const std::tuple<std::string, std::string, int, std::string> cases[] = {
        {"Calories", "abc", 4, "Cannot search Calories for \"abc\": it is not a number."},
        {"Calories", "IN (1,2", 4, "Cannot search Calories for \"IN (1,2\": it is not a number."},
        {"Calories", ">= 1; DROP TABLE HopDes", 4,
         "Cannot search Calories for \"1; DROP TABLE HopDes\": it is not a number."},
        {"Eaten", "soon", 8,
         "Cannot search Eaten for \"soon\": it is not a date (such as 3/5/2002)."},
        {"Eaten", "2/30/2002", 8,
         "Cannot search Eaten for \"2/30/2002\": it is not a date (such as 3/5/2002)."},
        {"Active", "maybe", 1, "Cannot search Active for \"maybe\": it is neither yes nor no."},
        {"Calories", ">", 4, "Cannot search Calories for \">\": a value is missing."},
        {"Calories", "between and 5", 4,
         "Cannot search Calories for \"between and 5\": a value is missing."},
        {"Calories", "between 1 and", 4,
         "Cannot search Calories for \"between 1 and\": it is not a number."},
        {"Calories", "in ()", 4, "Cannot search Calories for \"in ()\": a value is missing."},
        {"Calories", "in (1, 2) or (1=1)", 4,
         "Cannot search Calories for \"in (1, 2) or (1=1)\": there is more after the value than "
         "one comparison."},
        {"FoodName", "= \"abc\" or 1=1", 10,
         "Cannot search FoodName for \"= \"abc\" or 1=1\": there is more after the value than "
         "one comparison."},
        {"FoodName", "= \"abc", 10,
         "Cannot search FoodName for \"= \"abc\": a quote is not closed."},
        {"Eaten", "> #3/5/2002", 8,
         "Cannot search Eaten for \"> #3/5/2002\": a date is not closed with #."},
        {"Calories", "between 1 or 5 and 7", 4,
         "Cannot search Calories for \"1 or 5\": it is not a number."},
        {"Calories", "in (1, 2", 4, "Cannot search Calories for \"in (1, 2\": it is not a number."},
        {"Calories", "not (1)", 4, "Cannot search Calories for \"(1)\": it is not a number."},
        {"Calories", "1e999", 4, "Cannot search Calories for \"1e999\": it is too large."},
        {"Calories", "between 1 and -1D999", 4,
         "Cannot search Calories for \"-1D999\": it is too large."},
        {"Active", "1e999", 1, "Cannot search Active for \"1e999\": it is too large."},
        {"Notes", "in (1, 1e999)", 0, "Cannot search Notes for \"1e999\": it is too large."},
    };
    for (const auto& [field, value, type, message] : cases) {
        try {
            basBuildSQL::f_BuildCriteria(field, value, type, 0);
            // Reached only when nothing was thrown. The failure is noted and the loop goes on to
            // the next case.
            ADD_FAILURE() << value << " gave a condition";
        } catch (const basBuildSQL::CriteriaError& error) {
            EXPECT_EQ(error.description(), message);
            EXPECT_EQ(error.number(), basic::err::TypeMismatch);
        }
    }
}

// A small food table as the food database keeps it.
class QueryByFormOnSqliteTest : public ::testing::Test {
  protected:
    // Row n holds the n-th name, 50 * n calories and the date n days after 5 January 2002, and is
    // active (-1) when n is divisible by 3. Row 3, "50 fat cheese", thus has 150 calories, was
    // eaten on 8 January and is active. The expected rows of the typed comparisons rest on these
    // formulas.
    void SetUp() override {
        db.execute(
            "CREATE TABLE HopDes (FoodCode INTEGER, FoodName TEXT, Calories REAL, Eaten DATE, "
            "Active INTEGER)");
        const basic::Date day = basic::Date::fromYmd(2002, 1, 5);
        int code = 1;
        for (const std::string& name : names) {
            // Even rows bind a plain date and odd rows a date-time at midnight, so a search by day
            // has to match both stored forms.
            const Variant eaten = code % 2 == 0 ? Variant(day.addDays(code))
                                                : Variant(basic::DateTime{day.addDays(code), {}});
            db.execute("INSERT INTO HopDes VALUES (?, ?, ?, ?, ?)",
                       {code, name, 50.0 * code, eaten, code % 3 == 0 ? -1 : 0});
            ++code;
        }
    }

    // The condition is placed straight after WHERE, so it must not be empty: the statement would
    // then be invalid. Sorting by FoodCode returns the rows in the order of names, which lets the
    // tests compare whole lists.
    std::vector<std::string> found(const db::SqlCondition& where) {
        auto rows = db.openRecordset(
            "SELECT FoodName FROM HopDes WHERE " + where.sql + " ORDER BY FoodCode",
            db::RecordsetType::Snapshot, where.params);
        std::vector<std::string> result;
        for (; !rows.eof(); rows.moveNext()) {
            result.push_back(rows.field("FoodName").toText());
        }
        return result;
    }

    // Several names come with a near twin that turns up only if a special character acts as a
    // wildcard: "a_b" and "axb", "star*fruit" and "starfruit". The position of a name fixes its
    // calories, date and active flag, so a new name belongs at the end, and even there it can join
    // the results of open-ended comparisons such as "> 600".
    const std::vector<std::string> names = {"Apple pie",
                                            "50% fat cheese",
                                            "50 fat cheese",
                                            "a_b",
                                            "axb",
                                            "O'Brien's stew",
                                            "[bracket] food",
                                            "star*fruit",
                                            "starfruit",
                                            "quest?ion",
                                            "question",
                                            "back\\slash",
                                            "Say \"cheese\"",
                                            "Robert'); DROP TABLE HopDes;--"};
    // GoogleTest builds a new fixture for each test, so each one starts with its own empty
    // database.
    db::Database db = db::Database::openInMemory();
};

TEST_F(QueryByFormOnSqliteTest, HostileTextFindsOnlyTheLiteralText) {
    const std::string hostile[] = {"%",
                                   "_",
                                   "*",
                                   "?",
                                   "'",
                                   "[",
                                   "\\",
                                   "\"",
                                   "50%",
                                   "a_b",
                                   "star*",
                                   "[bracket]",
                                   "'); DROP TABLE HopDes;--",
                                   "APPLE"};
    for (const std::string& text : hostile) {
        // Types 9 and 10 search with LIKE and type 11 with instr; for "contains" all three must
        // find the same rows.
        for (const int type : {9, 10, 11}) {
            std::vector<std::string> expected;
            for (const auto& name : names) {
                // The expected rows come from a plain substring search in C++, not from SQL. For
                // "_" that is "a_b" alone, where an unescaped LIKE pattern would return every row.
                if (basic::inStr(name, text, 1, true) > 0) {
                    expected.push_back(name);
                }
            }
            EXPECT_EQ(found(basBuildSQL::f_BuildCriteria("FoodName", text, type, 4)), expected)
                << text << " type " << type;
        }
    }
    // The number is the operator: 2 begins with, 3 ends with, 1 equal. "A_B" must find "a_b" but
    // not "axb", and "star?fruit" must find nothing, because no name contains it literally.
    const std::pair<std::string, int> anchored[] = {
        {"50%", 2}, {"fruit", 3}, {"A_B", 1}, {"star*fruit", 1}, {"star?fruit", 1}};
    for (const auto& [text, oper] : anchored) {
        std::vector<std::string> expected;
        for (const auto& name : names) {
            // Both sides are put in lower case because SQLite's LIKE ignores the case of ASCII
            // letters.
            const std::string lower = basic::lcase(name);
            const std::string wanted = basic::lcase(text);
            if ((oper == 2 && lower.starts_with(wanted)) ||
                (oper == 3 && lower.ends_with(wanted)) || (oper == 1 && lower == wanted)) {
                expected.push_back(name);
            }
        }
        EXPECT_EQ(found(basBuildSQL::f_BuildCriteria("FoodName", text, 10, oper)), expected)
            << text << " oper " << oper;
    }
    // Some of the texts searched for contain a DROP TABLE statement; as bound values they must not
    // run.
    EXPECT_TRUE(db.tableExists("HopDes"));
}

TEST_F(QueryByFormOnSqliteTest, TypedComparisonsSelectTheRightRows) {
    using Names = std::vector<std::string>;
    // With a typed like, * and ? are wildcards: "star*" finds both star names, but "quest?ion"
    // finds only "quest?ion", since ? stands for exactly one character and "question" has none in
    // that place. Bounds of between are included, so 100 to 200 calories gives rows 2 to 4, while
    // "> 600" starts at row 13 with 650. Text compares without regard to case, and an apostrophe
    // inside an unquoted value is part of it.
    const std::tuple<std::string, std::string, int, Names> cases[] = {
        {"Calories", "between 100 and 200", 4, {"50% fat cheese", "50 fat cheese", "a_b"}},
        {"Calories", "> 600", 4, {"Say \"cheese\"", "Robert'); DROP TABLE HopDes;--"}},
        {"Calories", ">650", 4, {"Robert'); DROP TABLE HopDes;--"}},
        {"Calories",
         "not in (50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600)",
         4,
         {"Say \"cheese\"", "Robert'); DROP TABLE HopDes;--"}},
        {"FoodName", "in ('apple PIE', \"axb\")", 10, {"Apple pie", "axb"}},
        {"FoodName", "like \"star*\"", 10, {"star*fruit", "starfruit"}},
        {"FoodName", "like 'quest?ion'", 10, {"quest?ion"}},
        {"FoodName", "= o'brien's stew", 10, {"O'Brien's stew"}},
        // Eaten holds dates and midnight date-times by turns.
        {"Eaten",
         "between #1/6/2002# and 1/8/2002",
         8,
         {"Apple pie", "50% fat cheese", "50 fat cheese"}},
        {"Eaten", "= 1/7/2002", 8, {"50% fat cheese"}},
        {"Eaten", "1/6/2002", 8, {"Apple pie"}},
        {"Active", "yes", 1, {"50 fat cheese", "O'Brien's stew", "starfruit", "back\\slash"}},
    };
    for (const auto& [field, value, type, expected] : cases) {
        // Operator 0 leaves the comparison to the typed text. "1/6/2002" and "yes" bring none and
        // are compared for equality.
        EXPECT_EQ(found(basBuildSQL::f_BuildCriteria(field, value, type, 0)), expected) << value;
    }
}

// A query-by-form dialog: OK hides it, Cancel unloads it.
class frmSampleQBF : public ui::Form {
  public:
    // A tag names the column, the type and the operator for its control. txtNotes has a tag
    // without qbfField and so stays out of the search, whatever it contains. The controls are
    // members with initialisers, so they exist before this body sets their tags.
    frmSampleQBF() : Form("frmSampleQBF", ui::FormKind::Dialog) {
        setCaption("Find Foods");
        txtFoodName.setTag("qbfField=FoodName;qbfType=10;qbfOper=4;");
        txtFoodDesc.setTag("qbfField=FoodDesc;qbfType=10;qbfOper=4;");
        txtFoodDesc.setVisible(false);
        txtCalories.setTag("qbfField=Calories;qbfType=4;qbfOper=7;");
        txtNotes.setTag("note=not a query field;");
        // Hiding leaves the form loaded with its values, which f_RunQBF takes as acceptance.
        // Unloading is how it learns of a cancel, so the two handlers must not be swapped.
        cmdOK.onClick = [this] { hide(); };
        cmdCancel.onClick = [this] { unload(); };
    }

    ui::Label& lblName = add<ui::Label>("lblName");
    // Controls are added in the order of declaration, and their conditions are joined in that
    // order: FoodName comes before Calories.
    ui::TextBox& txtFoodName = add<ui::TextBox>("txtFoodName");
    ui::TextBox& txtFoodDesc = add<ui::TextBox>("txtFoodDesc");
    ui::TextBox& txtCalories = add<ui::TextBox>("txtCalories");
    ui::TextBox& txtNotes = add<ui::TextBox>("txtNotes");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
};

TEST(QueryByForm, DialogControlsJoinInOrderAndEmptyOnesAddNothing) {
    frmSampleQBF dialog;
    dialog.txtNotes.setText("ignored");
    EXPECT_EQ(basBuildSQL::f_BuildWhere(dialog).sql, "") << "no value: empty, not ()";

    dialog.txtFoodName.setText("apple");
    auto where = basBuildSQL::f_BuildWhere(dialog);
    // Three brackets open here: one around the whole, one around this control's condition and one
    // that the LIKE condition brings itself.
    EXPECT_EQ(where.sql, "(((\"FoodName\" LIKE ? ESCAPE '\\')))");
    EXPECT_EQ(shown(where.params), "t:%apple%");

    dialog.txtCalories.setText("100");
    where = basBuildSQL::f_BuildWhere(dialog);
    EXPECT_EQ(where.sql, "(((\"FoodName\" LIKE ? ESCAPE '\\')) AND (\"Calories\" > ?))");
    EXPECT_EQ(shown(where.params), "t:%apple%, d:100");

    // Controls added after construction are read as well. A tick box has no empty state, so
    // unticked searches for 0, unlike an empty text box, which is left out.
    auto& chkFresh = dialog.add<ui::CheckBox>("chkFresh");
    chkFresh.setTag("qbfField=Fresh;qbfType=1;qbfOper=0;");
    auto& optUser = dialog.add<ui::OptionButton>("optUser");
    optUser.setTag("qbfField=UserFood;qbfType=1;qbfOper=0;");
    optUser.setValue(true);
    auto& txtOdd = dialog.add<ui::TextBox>("txtOdd");
    txtOdd.setTag("qbfField=Odd;qbfType=12;qbfOper=0;");
    txtOdd.setText("anything");
    where = basBuildSQL::f_BuildWhere(dialog);
    EXPECT_EQ(where.sql,
              "(((\"FoodName\" LIKE ? ESCAPE '\\')) AND (\"Calories\" > ?) AND (\"Fresh\" = ?) "
              "AND (\"UserFood\" = ?))")
        << "an unticked box still counts; an unknown type adds nothing";
    EXPECT_EQ(shown(where.params), "t:%apple%, d:100, i:0, i:-1");
}

TEST(QueryByForm, WrongTagsOfTheDialogRaiseNumberedErrors) {
    // A tag without qbfType raises InvalidUseOfNull, and an operator that is not a number raises
    // TypeMismatch.
    const std::pair<std::string, int> cases[] = {
        {"qbfField=Calories;qbfOper=7;", basic::err::InvalidUseOfNull},
        {"qbfField=Calories;qbfType=4;qbfOper=x;", basic::err::TypeMismatch},
    };
    for (const auto& [tag, number] : cases) {
        frmSampleQBF dialog;
        dialog.txtCalories.setTag(tag);
        // Gives the control a value to search for, since empty text boxes add nothing to the
        // condition.
        dialog.txtCalories.setText("5");
        try {
            basBuildSQL::f_BuildWhere(dialog);
            ADD_FAILURE() << tag;
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), number) << tag;
        }
    }
}

TEST(QueryByForm, LoadedScreensAreFoundByTheirExactName) {
    frmSampleQBF dialog;
    EXPECT_FALSE(basBuildSQL::IsFormLoaded("frmSampleQBF"));
    dialog.load();
    EXPECT_TRUE(basBuildSQL::IsFormLoaded("frmSampleQBF"));
    EXPECT_FALSE(basBuildSQL::IsFormLoaded("frmsampleqbf")) << "letter case counts";
    // The start of a loaded form's name is not enough; the whole name has to match.
    EXPECT_FALSE(basBuildSQL::IsFormLoaded("frmSample"));
    dialog.unload();
    EXPECT_FALSE(basBuildSQL::IsFormLoaded("frmSampleQBF"));
}

TEST(QueryByForm, RunShowsTheDialogAndReadsItWhenHidden) {
    // Declared before the dialog and therefore destroyed after it. The answers have to be queued
    // before f_RunQBF is called, because the call returns only when the dialog has been dealt
    // with.
    ui::testing::ScriptedHost host;
    frmSampleQBF dialog;
    host.expectModal("frmSampleQBF", [&](ui::Form&) {
        host.type(dialog.txtFoodName, "pie");
        host.click(dialog.cmdOK);
    });
    // With false the dialog stays loaded after it is read; with true it is unloaded.
    auto where = basBuildSQL::f_RunQBF(dialog, false);
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(shown(where->params), "t:%pie%");
    EXPECT_TRUE(dialog.isLoaded()) << "kept loaded with its values for the next time";

    // Nothing is typed this time: "pie" is still there because the first run left the dialog
    // loaded.
    host.expectModal("frmSampleQBF", [&](ui::Form&) { host.click(dialog.cmdOK); });
    where = basBuildSQL::f_RunQBF(dialog, true);
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(shown(where->params), "t:%pie%");
    EXPECT_FALSE(dialog.isLoaded());

    // Cancel and the close box both give no result at all. Callers must keep that apart from OK
    // with nothing typed, which gives a result whose SQL is empty.
    host.expectModal("frmSampleQBF", [&](ui::Form&) { host.click(dialog.cmdCancel); });
    EXPECT_FALSE(basBuildSQL::f_RunQBF(dialog, true).has_value()) << "Cancel";
    host.expectModal("frmSampleQBF", [&](ui::Form& form) { host.closeWindow(form); });
    EXPECT_FALSE(basBuildSQL::f_RunQBF(dialog, true).has_value()) << "the close box";
    host.expectModal("frmSampleQBF", [&](ui::Form&) {
        dialog.txtFoodName.setText("");
        host.click(dialog.cmdOK);
    });
    where = basBuildSQL::f_RunQBF(dialog, true);
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(where->sql, "") << "nothing typed: no criterion";
}

TEST(QueryByForm, RunRefusesAValueThatIsNotANumberAndShowsTheDialogAgain) {
    ui::testing::ScriptedHost host;
    frmSampleQBF dialog;
    // The script runs in order: dialog, message, dialog, message, dialog. A single call to
    // f_RunQBF goes through all of it, showing the dialog again after each refused value until one
    // can be used.
    host.expectModal("frmSampleQBF", [&](ui::Form&) {
        host.type(dialog.txtCalories, "lots");
        host.click(dialog.cmdOK);
    });
    host.expectMessage("Cannot search Calories for \"lots\": it is not a number.");
    host.expectModal("frmSampleQBF", [&](ui::Form&) {
        EXPECT_EQ(dialog.txtCalories.text(), "lots") << "what was typed is kept";
        dialog.txtCalories.setText("1e999");
        host.click(dialog.cmdOK);
    });
    host.expectMessage("Cannot search Calories for \"1e999\": it is too large.");
    host.expectModal("frmSampleQBF", [&](ui::Form&) {
        dialog.txtCalories.setText("250");
        host.click(dialog.cmdOK);
    });
    const auto where = basBuildSQL::f_RunQBF(dialog, true);
    ASSERT_TRUE(where.has_value());
    // Calories has type 4 and operator 7 in its tag, so the plain 250 becomes "greater than 250"
    // and is bound as a number.
    EXPECT_EQ(where->sql, "((\"Calories\" > ?))");
    EXPECT_EQ(shown(where->params), "d:250");
    // Two refused values and one accepted make three showings.
    EXPECT_EQ(host.modalForms().size(), 3u);
}

}  // namespace
}  // namespace tavora::shell
