/*
 * Copies the nutrient rows of the food database into the shared array gNutrBars and sets the other
 * shared values that nutrient screens draw with: font, bar amounts and recorder scale. Two
 * set-ups, one for the intake screen and one for screens with the food panel, pass their steps
 * through runStep, so a failure is reported and the later steps still run. They differ in the
 * working fields: the intake set-up clears them, the panel's keeps them. Code that needs the table
 * without a screen's set-up has its own quiet way in.
 */
#include "nutrients/nutrient_table_setup.h"

#include <string>

#include "platform/basic/clock.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/module1_fonts.h"
#include "shell/module1_usrdi.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::nutrients {

namespace {

using shell::gNutrBars;

// The load uses indexes 1 to 80 of gNutrBars and leaves element 0 untouched.
constexpr int kTableSize = 80;
constexpr int kHiddenGroup = 10;
constexpr std::size_t kMealNames = 8;

// Left-aligned in a field of `width` characters.
std::string fixedWidth(const basic::Variant& value, std::size_t width) {
    std::string text = value.toTextOrEmpty();
    // resize both pads and cuts: at width 5, "mg" gets three blanks and a longer text loses its
    // end.
    text.resize(width, ' ');
    return text;
}

// A field that may not be empty: its value, or the record keeps what it
// held and the row's load reports "Invalid use of Null".
template <class T>
void takeWhole(const db::Recordset& row, std::string_view field, T& into,
               const std::function<void(const basic::Error&)>& report) {
    const auto& value = row.field(field);
    if (value.isNull()) {
        // The error is reported, not thrown, so the record's remaining fields are still filled.
        report(basic::Error(basic::err::InvalidUseOfNull, "Invalid use of Null"));
        return;
    }
    into = static_cast<T>(value.toInteger());
}

void fillRecord(shell::NutrBarRec& record, const db::Recordset& row, WorkingFields working,
                const std::function<void(const basic::Error&)>& report) {
    takeWhole(row, "NutrCode", record.NutrCode, report);
    record.NutrDesc = fixedWidth(row.field("NutrDesc"), 50);
    record.NutrName = fixedWidth(row.field("NutrName"), 8);
    takeWhole(row, "MyGroup", record.MyGroup, report);
    record.Group = fixedWidth(row.field("Group"), 2);
    takeWhole(row, "NutrOrder", record.NutrOrder, report);
    const auto& valBar = row.field("Val_Bar");
    record.Val_Bar = valBar.isNull() ? 0.0f : basic::cSng(valBar.toDouble());
    record.NutrUOM = fixedWidth(row.field("NutrUOM"), 5);
    record.Code4 = fixedWidth(row.field("Code4"), 1);
    record.Code3 = fixedWidth(row.field("Code3"), 1);
    record.Code2 = fixedWidth(row.field("Code2"), 1);
    record.Code1 = fixedWidth(row.field("Code1"), 1);
    takeWhole(row, "Color", record.Color, report);
    // Working fields belong to a position in the array, not to a nutrient code: with Keep the
    // record goes on with what the same index held before.
    if (working == WorkingFields::Clear) {
        record.Total = 0;
        record.WholeBars = 0;
        record.Fraction = 0;
        record.TargetBars = 0;
    }
}

void setBarNumFont() {
    draw::FontSpec font;
    font.name = "Arial";
    font.size = 7;
    font.bold = false;
    shell::Module1::gBarNumFont = font;
}

void readMealNames() {
    auto meals = shell::gProfilesDb.openTable("Meals", "MealID");
    // The row limit and the end of the table are tested before a row is read; with fewer than
    // eight meals the remaining names stay as they were.
    for (std::size_t k = 0; k < kMealNames && !meals.eof(); ++k, meals.moveNext())
        shell::gMealDesc[k] = fixedWidth(meals.field("MealDesc"), 20);
    // With a ninth row the loop stops at k = 8 short of the end. The eight names stay stored, and
    // the error reaches runStep, which reports it.
    if (!meals.eof())
        throw basic::Error(basic::err::SubscriptOutOfRange);  // rows beyond the names kept
}

// Runs one step of a set-up; a failure goes to report and the set-up goes on.
void runStep(const std::function<void()>& body,
             const std::function<void(const basic::Error&)>& report) {
    try {
        body();
    } catch (const std::exception&) {
        // currentError takes no argument, so it is called inside the handler, while the exception
        // is still being handled.
        report(shell::currentError());
    }
}

}  // namespace

int loadNutrientTable(db::Database& foodDb, WorkingFields working,
                      const std::function<void(const basic::Error&)>& report) {
    // The sort order decides the index: the first row by NutrOrder fills record 1.
    auto rows = foodDb.openRecordset("SELECT * FROM NutDes ORDER BY NutrOrder",
                                     db::RecordsetType::Snapshot);
    int i = 1;
    // i ends one past the last filled record: three rows leave it at 4, so records 4 to 80 are
    // hidden below and 3 is returned. With 80 rows it ends at 81 and nothing is hidden.
    for (; !rows.eof() && i <= kTableSize; rows.moveNext(), ++i)
        fillRecord(gNutrBars[static_cast<std::size_t>(i)], rows, working, report);
    if (!rows.eof())
        report(basic::Error(basic::err::SubscriptOutOfRange));  // rows beyond the table, once
    // Only MyGroup changes; the other fields of these records keep what an earlier load left
    // there.
    for (int k = i; k <= kTableSize; ++k)
        gNutrBars[static_cast<std::size_t>(k)].MyGroup = kHiddenGroup;
    return i - 1;
}

void makeNutrientTableAvailable() {
    // A result of 1 or more for code 204 is taken as the sign that the table is filled, which
    // saves reading it again.
    if (shell::StandardLib::FindNutrient(204) >= 1) {
        return;
    }
    // The empty reporter silences errors in single fields, but an exception from opening the rows
    // still reaches the caller, since no runStep surrounds this call.
    loadNutrientTable(shell::gFoodDb, WorkingFields::Keep, [](const basic::Error&) {});
}

void setRecorderScale(int resolutionClass) {
    switch (resolutionClass) {
        case 1:
        case 4:
            shell::gRecorderScale = 100;
            break;
        case 6:
            shell::gRecorderScale = 70;
            break;
        case 2:
        case 3:
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            shell::gRecorderScale = 130;
            break;
        default:
            break;
    }
}

void subInitializeFoodPanel(std::string_view screenName) {
    const std::string title(screenName);
    const auto report = [&title](const basic::Error& error) {
        // The counter of the loop that marks the records after the last row
        // is empty: a load's errors come before that loop.
        ui::msgBox(std::string("I =      ") + "    Error # " + std::to_string(error.number()) +
                       error.description() + " in subInitialize",
                   ui::Buttons::OK, ui::Icon::None, "Error in " + title);
    };
    const auto step = [&report](const std::function<void()>& body) { runStep(body, report); };
    step(setBarNumFont);
    step(shell::Module1::subInitgUSRDI);
    // The load gets the same reporter for its field errors as runStep uses for a failed step, so
    // one load can show several boxes.
    step([&report] { loadNutrientTable(shell::gFoodDb, WorkingFields::Keep, report); });
    step([] { setRecorderScale(shell::gResolutionClass); });
}

}  // namespace tavora::nutrients

namespace tavora::nutrients::StandardLib {

void subInitialize() {
    const auto report = [](const basic::Error&) {
        ui::msgBox("Error in subInitialize", ui::Buttons::OK, ui::Icon::None, ui::ProgramTitle);
    };
    const auto step = [&report](const std::function<void()>& body) { runStep(body, report); };
    step(setBarNumFont);
    step([] { shell::gRecordDate = basic::DateTime{basic::today(), {}}; });
    step(shell::Module1::subInitgUSRDI);
    step([&report] { loadNutrientTable(shell::gFoodDb, WorkingFields::Clear, report); });
    step(readMealNames);
    step([] {
        // The old recordset goes before the new one is opened; if opening fails, gUserRecorderRs
        // is left empty, not holding the earlier one.
        shell::gUserRecorderRs.reset();
        shell::gUserRecorderRs.emplace(shell::gProfilesDb.openTable("UserRecorder"));
    });
    step([] { setRecorderScale(shell::gResolutionClass); });
}

}  // namespace tavora::nutrients::StandardLib
