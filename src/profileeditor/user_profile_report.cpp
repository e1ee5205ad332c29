/*
 * Prints the profile report by writing text at fixed columns on the printer's page.
 * subPrintUserProfile sets up the page, reads the stored rows once and hands them to three block
 * printers, which run in page order because each continues at the height where the one before
 * stopped. A standard exception from a step inside its try, such as too few nutrient rows or no
 * measurements, ends in one handler, which abandons the document and marks a printer error in the
 * shared gPrintError.
 */
#include "profileeditor/user_profile_report.h"

#include <string>
#include <string_view>

#include "nutrients/nutrient_table_setup.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "profileeditor/stored_profile.h"
#include "profiles/calorie_target.h"
#include "shell/nutrient_table.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::profileeditor::EditProfile {

namespace {

// The first table takes this many rows by position, not by nutrient code, so it relies on the
// caloric targets being stored first.
constexpr int kCaloricRows = 8;

// An activity level's name as the profile screens give it, after a blank
// ("" for a level outside 12 to 17).
std::string activityLabel(int level) {
    // The captions are indexed from level 12, so level 14 gives index 2 and " Slightly Inactive".
    const int k = level - profiles::kLowestActivityLevel;
    if (k < 0 || k >= static_cast<int>(profiles::kActivityLevels.size())) {
        return {};
    }
    return ' ' + std::string(profiles::kActivityLevels[static_cast<std::size_t>(k)].caption);
}

// Grams in one bar of a caloric nutrient: the calories a bar stands for
// over the calories in a gram (fats 9, alcohol 7, the others 4).
std::optional<double> gramsPerBar(std::int64_t nutrCode) {
    // With 5 bars, code 204 comes to 10 grams and code 203 to 20. A code not listed has no factor,
    // and printNutrients then leaves its Grams column blank.
    switch (nutrCode) {
        case 204:
        case 606:
        case 645:
        case 646:
        case 221:
            return 2;
        case 203:
        case 205:
        case 241:
            return 4;
        default:
            return std::nullopt;
    }
}

// A value printed on its own: a number with its blanks, a Null as nothing.
std::string alone(const basic::Variant& value) {
    return value.isNull() ? std::string() : basic::printed(value.toDouble());
}

// A value joined to its unit.
std::string withUnit(const basic::Variant& value, std::string_view unit) {
    return (value.isNull() ? std::string() : basic::cStr(value.toDouble())) + std::string(unit);
}

// A thin cursor over the page: at sets only the horizontal position, so several calls fill one
// line until endLine, and then goes on from the last text. It borrows the canvas, which must
// outlive it.
class ReportPage {
  public:
    explicit ReportPage(draw::Canvas& page) : page_(page) {}

    void at(double x, std::string_view text) {
        page_.setCurrentX(x);
        page_.printText(text);
    }
    void then(std::string_view text) { page_.printText(text); }
    void endLine() { page_.endLine(); }
    void bold(bool on) { page_.setFontBold(on); }
    double y() const { return page_.currentY(); }
    void setY(double y) { page_.setCurrentY(y); }

  private:
    draw::Canvas& page_;
};

// A position below 1 means the code was not found. The table must have been made available first,
// which printNutrients sees to before its first lookup.
const shell::NutrBarRec& nutrientOf(std::int64_t code) {
    const auto position = shell::StandardLib::FindNutrient(static_cast<std::int32_t>(code));
    if (position < 1) {
        throw basic::Error(
            9, "The nutrient " + std::to_string(code) + " is not in the nutrient table.");
    }
    return shell::gNutrBars[static_cast<std::size_t>(position)];
}

void printProfileBlock(ReportPage& out, const StoredRow& profile,
                       const std::optional<StoredRow>& measurements, const std::string& gender) {
    out.at(600, "Age:");
    out.at(2200, alone(profile["Age"]));
    out.at(4000, "Gender:");
    out.at(6500, gender);
    out.endLine();
    out.endLine();
    // A Null level reads as 0, which lies outside the known levels, so activityLabel adds nothing
    // after the blank value.
    const int level = static_cast<int>(profile.number("ActivityLvl"));
    out.at(600, "Activity Level:");
    out.at(2200, alone(profile["ActivityLvl"]));
    out.then(activityLabel(level));
    out.at(4000, "Target Heart Rate:");
    out.at(6500, alone(profile["TargetHR"]));
    out.endLine();
    out.at(4000, "Target Body Fat:");
    out.at(6500, alone(profile["TargetBF"]));
    out.endLine();
    // The label's line is ended before the value is printed, so the saved height is needed to put
    // the value back beside it.
    const double rowY = out.y();
    out.at(4000, "Target BMI");
    out.endLine();
    out.setY(rowY);
    // A profile without measurements gets a blank here, though printMeasurements later refuses to
    // go on without the row.
    out.at(6500, alone(measurements ? (*measurements)["TargetBMI"] : basic::Variant()));
    out.endLine();
    out.endLine();
    out.at(600, "Weight:");
    out.at(2200, withUnit(profile["Weight"], " Lbs"));
    out.at(4000, "Calories to Sustain Weight:");
    out.at(6500, withUnit(profile["SustainCalories"], " Cals/Day"));
    out.endLine();
    out.at(600, "Weight Change:");
    out.at(2200, withUnit(profile["WeightRate"], " Lbs/Week"));
    out.at(4000, "Calories to Achieve Wt. Change:");
    out.at(6500, withUnit(profile["TargetCal"], " Cals/Day"));
    out.endLine();
    out.at(600, "Target Weight:");
    out.at(2200, withUnit(profile["WeightGoal"], " Lbs"));
    out.endLine();
    out.endLine();
    out.at(4000, "Personal Ratings Target:");
    out.at(6500, profile["PRTarget"].isNull() ? "0" : alone(profile["PRTarget"]));
    out.endLine();
}

void heads(ReportPage& out, std::string_view heading,
           std::initializer_list<std::pair<double, std::string_view>> columns) {
    out.bold(true);
    out.endLine();
    out.at(400, heading);
    out.endLine();
    // Each title is printed from this same height, so the columns stay level with one another.
    const double rowY = out.y();
    for (const auto& [x, text] : columns) {
        out.setY(rowY);
        out.at(x, text);
    }
    out.endLine();
    out.bold(false);
}

void printNutrients(ReportPage& out, const std::vector<StoredRow>& levels) {
    heads(out, "Caloric Nutrients",
          {{1000, "Nutrient"},
           {3000, "Calories"},
           {4250, "Grams"},
           {5300, "Bars"},
           {6500, "Percent"}});
    nutrients::makeNutrientTableAvailable();
    // With fewer than eight rows the loop below would read past the vector, so the report is given
    // up instead.
    if (levels.size() < kCaloricRows) {
        throw basic::Error(basic::err::NoCurrentRecord);
    }
    for (std::size_t r = 0; r < kCaloricRows; ++r) {
        const auto& level = levels[r];
        const auto code = level["NutrCode"].toInteger();
        out.at(1000, nutrientOf(code).NutrDesc);
        out.at(3000, alone(level["InputValue"]));
        const auto grams = gramsPerBar(code);
        const auto& bars = level["NutrLvl"];
        // Grams need both a factor and a bar count: 15 bars of code 204 give 30, and a Null count
        // leaves the column blank.
        out.at(4250,
               grams && !bars.isNull() ? basic::printed(bars.toDouble() * *grams) : std::string());
        out.at(5300, alone(level["NutrLvl"]));
        out.at(6500, alone(level["Percent"]));
        out.endLine();
    }
    heads(out, "Non Caloric Nutrients", {{1000, "Nutrient"}, {3000, "Level"}, {4250, "Bars"}});
    for (std::size_t r = kCaloricRows; r < levels.size(); ++r) {
        const auto& level = levels[r];
        const auto code = level["NutrCode"].toInteger();
        // These two codes are left out of the printed list, though they still take up stored rows.
        if (code == 292 || code == 293) {
            continue;
        }
        const auto& nutrient = nutrientOf(code);
        out.at(1000, nutrient.NutrDesc);
        out.at(3000, alone(level["InputValue"]));
        out.then(" " + nutrient.NutrUOM);
        // This nutrient's level is given relative to calories, so its unit is extended, for
        // example from " g" to " g/1000 cal".
        if (code == 291) {
            out.then("/1000 cal");
        }
        out.at(4250, alone(level["NutrLvl"]));
        out.endLine();
    }
}

void printMeasurements(ReportPage& out, const std::optional<StoredRow>& row) {
    if (!row) {
        throw basic::Error(basic::err::NoCurrentRecord);
    }
    out.endLine();
    out.bold(true);
    out.at(400, "Measurements");
    out.endLine();
    out.bold(false);
    const auto& m = *row;
    const auto bmi = m["CurrentBMI"];
    // A Null measurement still prints its unit, such as " inches" alone, while a Null BMI prints
    // nothing because it has no unit.
    const std::pair<std::string_view, std::string> lines[] = {
        {"Body Fat:", withUnit(m["BodyFat"], " %")},
        {"BMI:", bmi.isNull() ? std::string() : basic::format(bmi.toDouble(), "##0.##")},
        {"Chest:", withUnit(m["Chest"], " inches")},
        {"Abdomen:", withUnit(m["Abdomen"], " inches")},
        {"Buttocks:", withUnit(m["Buttocks"], " inches")},
        {"Thigh:", withUnit(m["RThigh"], " inches")},
        {"Calf:", withUnit(m["RCalf"], " inches")},
        {"Bicep:", withUnit(m["RBicep"], " inches")},
        {"Forearm:", withUnit(m["RForearm"], " inches")}};
    for (const auto& [label, value] : lines) {
        out.at(1000, label);
        out.at(3000, value);
        out.endLine();
    }
}

}  // namespace

void subPrintUserProfile() {
    shell::gPrintError = 0;
    // Fetched outside the try because the handler also needs it to abandon the document.
    auto& printer = ui::host().printer();
    try {
        printer.setDocumentTitle("User Profile");
        auto& page = printer.page();
        shell::Module6::subPrinterBoilerplate(page, "User Profile", shell::gUserName,
                                              basic::shortDate(basic::today()));
        const std::int32_t id = shell::gUserID;
        StoredProfile stored;
        try {
            stored = readStoredProfile(shell::gProfilesDb, id);
        } catch (const EditorRefusal&) {
            // EditorRefusal does not derive from std::exception, so the outer handler would miss
            // it; it is turned into an error which that handler can report.
            throw basic::Error(basic::err::NoCurrentRecord);
        }
        ReportPage out(page);
        page.setFontName("Arial");
        page.setFontSize(10);
        page.setFontBold(true);
        page.moveTo(400, 800);
        out.at(400, stored.user.text("FirstName") + " " + stored.user.text("LastName"));
        out.endLine();
        out.bold(false);
        const std::string genderCode = stored.user.text("Gender");
        const std::string gender = genderCode == "M" ? "Male" : genderCode == "F" ? "Female" : "";
        printProfileBlock(out, stored.profile, stored.measurements, gender);
        printNutrients(out, stored.levels);
        printMeasurements(out, stored.measurements);
        // Reached only when each block has printed, so a partly written report is not ended as a
        // finished one.
        printer.endDoc();
    } catch (const std::exception&) {
        // Taken before killDoc so that the number and text are those of the failure itself.
        const auto error = shell::currentError();
        printer.killDoc();
        ui::msgBox(" " + std::to_string(error.number()) + " - " + error.description(),
                   ui::Buttons::OK, ui::Icon::Critical, "Unable to Print");
        if (error.number() == basic::err::PrinterError) {
            shell::gPrintError = 2;
        }
    }
}

}  // namespace tavora::profileeditor::EditProfile
