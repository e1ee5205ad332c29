/*
 * Stored rows are written into the editor's boxes and options, whose handlers run as they would
 * for the user. The stored program number decides the path: a known program selects its option,
 * and the option's handler sets the chart, while 0 means a custom chart built from the stored
 * nutrient levels. Personal data has to come first, since it may turn a 0 into program 1 before
 * the other steps test it. The last page comes at the end, because it stacks and labels the chart
 * set before.
 */
#include "profileeditor/edit_profile_fill.h"

#include <cmath>

#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "profileeditor/frm_edit_profile.h"
#include "shell/shared_state.h"

namespace tavora::profileeditor::EditProfile {

using namespace profiles;

namespace {

// The stored program number of the newest UserProfile row (0 when empty).
int storedProgram(const frmEditProfile& editor) {
    return static_cast<int>(editor.stored().profile.number("DietProgram"));
}

// Both nutrient loaders walk the same stored levels, each with its own table; -1 tells a loader
// that a level is not one of its rows.
template <std::size_t N, class Row>
int rowOfCode(const std::array<Row, N>& table, std::int64_t code) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].nutrCode == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A stored share in whole percent, as the chart shows shares.
int wholeShare(const ui::TextBox& calories) {
    // The share is read from the box's tag, not its text, which holds the entered amount. Halves
    // go to the even number: 12.5 gives 12 and 13.5 gives 14.
    return static_cast<int>(basic::roundHalfEven(basic::val(calories.tag())));
}

}  // namespace

void subLoadPersonalData(frmEditProfile& editor) {
    const auto& user = editor.stored().user;
    const auto& row = editor.stored().profile;
    editor.txtFirstname.setText(user.text("FirstName"));
    editor.txtLastname.setText(user.text("LastName"));
    // Whatever is not exactly "M" selects the second option, female.
    editor.ssoGender[user.text("Gender") == "M" ? 0 : 1].setValue(true);
    editor.txtWeight[0].setText(row.text("Weight"));
    const double rate = row.number("WeightRate");
    WeightOption option = WeightOption::Remain;
    // The sign of the stored rate carries the direction: -1.5 puts "1.5" in the loss box and picks
    // Lose. The rate goes in before the option is set, whose handler leaves it alone during
    // loading.
    if (rate < 0) {
        editor.txtWeight[4].setText(basic::cStr(-rate));
        option = WeightOption::Lose;
    } else if (rate > 0) {
        editor.txtWeight[3].setText(basic::cStr(rate));
        option = WeightOption::Gain;
    }
    editor.chkWeightOption[static_cast<int>(option)].setValue(true);
    // Must follow the option, whose handler writes a goal of its own from the current weight.
    editor.txtWeight[1].setText(row.text("WeightGoal"));
    // An empty level selects no option.
    const int level = static_cast<int>(row.number("ActivityLvl"));
    // Option 0 stands for the lowest level, so this relies on the table holding consecutive
    // levels.
    if (level >= kLowestActivityLevel &&
        level < kLowestActivityLevel + static_cast<int>(kActivityLevels.size())) {
        editor.optAL[level - kLowestActivityLevel].setValue(true);
    }
    editor.txtAge.setText(row.text("Age"));
    // A missing target becomes "0", a text that txtPR_Change accepts.
    editor.txtPR.setText(row["PRTarget"].isNull() ? "0" : row.text("PRTarget"));
    editor.txtTargetHR.setText(row.text("TargetHR"));
    editor.txtTargetBF.setText(row.text("TargetBF"));
    // Choosing the activity level above runs subCalculateSummary, which writes these boxes too;
    // coming later, the stored figures are the ones that stay.
    editor.txtSustain[0].setText(row.text("SustainCalories"));
    editor.txtTarget[0].setText(row.text("TargetCal"));

    const bool defaults = row.text("DietType") == "D";
    if (defaults && storedProgram(editor) == 0) {
        shell::gProfilesDb.execute("UPDATE UserProfile SET DietProgram = 1 WHERE rowid = ?",
                                   {row.rowId});
        editor.markProgramRepaired();
    }
    if (defaults) {
        // The number is asked for again here, after the repair, and not kept from the test above.
        if (const auto k = dietOptionOf(storedProgram(editor))) {
            editor.optDiet[*k].setValue(true);
        }
        editor.chkNutritionalDefaults.setValue(1);
        editor.chkCustomProgram.setValue(0);
    } else {
        editor.chkCustomProgram.setValue(1);
        editor.chkNutritionalDefaults.setValue(0);
    }
}

void subLoadCaloricNutrients(frmEditProfile& editor) {
    const int program = storedProgram(editor);
    if (const auto k = dietOptionOf(program)) {
        editor.optDiet[*k].setValue(true);
        return;
    }
    // A number that is neither 0 nor a known program fills nothing.
    if (program != 0) {
        return;
    }
    for (const auto& level : editor.stored().levels) {
        const int i = rowOfCode(kMacronutrientRowTable, level["NutrCode"].toInteger());
        if (i < 0) {
            continue;
        }
        editor.txtCal[i].setText(level.text("InputValue"));
        editor.txtBars[i].setText(level.text("NutrLvl"));
        // The percentage has no box of its own; it is kept in the tag, where wholeShare reads it
        // for the heights below.
        editor.txtCal[i].setTag(level.text("Percent"));
    }
    // Rows: 0 fat, 1 protein, 2 carbohydrate, 3 saturated, 4 mono, 5 poly, 6 sugar, 7 alcohol.
    const auto share = [&editor](int row) { return wholeShare(editor.txtCal[row]); };
    ChartHeights chart{};
    const auto set = [&chart](ChartBox box, int percent) {
        // Complex carbohydrates are the total less sugars: 50 and 10 give 40. Rounded or
        // inconsistent shares could give less than nothing, say 40 less 45, and such a height is
        // held at 0.
        chart[static_cast<std::size_t>(box)] = std::max(percent, 0) * kTwipsPerPercent;
    };
    set(ChartBox::Saturated, share(3));
    set(ChartBox::Monounsaturated, share(4));
    set(ChartBox::Polyunsaturated, share(5));
    set(ChartBox::Protein, share(1));
    set(ChartBox::RefinedSugars, share(6));
    set(ChartBox::ComplexCarbs, share(2) - share(6));
    set(ChartBox::Alcohol, share(7));
    // Added after the conversion, so the alcohol box has its strip even with a share of 0.
    chart[static_cast<std::size_t>(ChartBox::Alcohol)] += kAlcoholStrip;
    editor.setChart(chart);
}

void subLoadAdditionalNutrients(frmEditProfile& editor) {
    if (storedProgram(editor) != 0) {
        return;
    }
    for (const auto& level : editor.stored().levels) {
        const int j = rowOfCode(kAdditionalNutrientTable, level["NutrCode"].toInteger());
        if (j < 0) {
            continue;
        }
        // txtRDI_Change runs for this write and, as loading is on, remembers the text as the one
        // to put back later.
        editor.txtRDI[j].setText(level.text("InputValue"));
        editor.txtRDIBars[j].setText(level.text("NutrLvl"));
    }
}

void GetPageFour(frmEditProfile& editor) {
    // Without a measurements row the boxes keep what they have, but the chart and the definition
    // are still brought up to date.
    if (const auto& row = editor.stored().measurements) {
        struct Shown {
            const char* field;
            ui::TextBox& box;
        };
        const Shown shown[] = {{"RBicep", editor.txtMeasure[measure::Bicep]},
                               {"RForearm", editor.txtMeasure[measure::Forearm]},
                               {"RThigh", editor.txtMeasure[measure::Thigh]},
                               {"RCalf", editor.txtMeasure[measure::Calf]},
                               {"Chest", editor.txtMeasure[measure::Chest]},
                               {"Waist", editor.txtMeasure[measure::Waist]},
                               {"Buttocks", editor.txtMeasure[measure::Buttocks]},
                               {"BodyFat", editor.txtMeasure[measure::BodyFat]},
                               {"Height", editor.txtMeasure[measure::Height]},
                               {"TargetBMI", editor.txtTargetBMI},
                               {"CurrentBMI", editor.txtCurrentBMI}};
        // These writes run txtMeasure_Change, but its calculations stop while loading, so the
        // stored body fat and index are not overwritten.
        for (const auto& item : shown) {
            item.box.setText(row->text(item.field));
        }
    }
    editor.subAllignNutritionGraph();
    editor.subLabelNutritionGraph();
    const int level = editor.activityLevel();
    // Below the lowest level the subtraction would go negative and make a huge index, so the
    // caption is left alone.
    if (level >= kLowestActivityLevel) {
        editor.txtALDefinition.setCaption(std::string(
            kActivityLevels[static_cast<std::size_t>(level - kLowestActivityLevel)].description));
    }
}

}  // namespace tavora::profileeditor::EditProfile
