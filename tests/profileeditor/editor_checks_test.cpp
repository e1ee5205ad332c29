/*
 * Puts entries into the edit form's boxes and compares the text, the messages and the neighbouring
 * controls that result. A test stores a profile, opens the editor on it through the fixture and
 * then makes its change. A message it expects is queued on the scripted host beforehand, because
 * the check runs while the text is being set. Two suites run one test body over a table of cases,
 * and the other tests each follow a rule that needs its own steps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "editor_fixture.h"
#include "platform/basic/numeric.h"
#include "profileeditor/editor_texts.h"
#include "profiles/wizard_support.h"
#include "shell/shared_state.h"

namespace tavora::profileeditor::testing {
namespace {

using Box = std::function<ui::TextBox&(frmEditProfile&)>;

// One entry into a box and what the box's check makes of it.
struct CheckCase {
    const char* name;
    // The cases exist before any editor does, so a case names its box by a function that finds it
    // in the form opened later.
    Box box;
    const char* entry;
    std::string message;  // "" for none
    // A refused entry does not always leave the box: age 130 is reported but stays, while body fat
    // 150 is reported and becomes 0.
    const char* after;    // the box's text afterwards
    bool customProgram = false;
};

const std::string kAge = "Enter a positive whole number for Age";

class FieldCheckTest : public EditorFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FieldCheckTest, RefusesWhatIsNotANumberAndPutsASafeValueBack) {
    const auto& c = GetParam();
    StoredCase stored;
    // An amount can be edited only under a custom program. With the defaults on, "lots" would meet
    // the warning about the defaults and never reach the number check.
    if (c.customProgram) {
        stored.dietType = "C";
        stored.program = 0;
    }
    auto* editor = openEditor(storeProfile(stored));
    ASSERT_NE(editor, nullptr);
    if (!c.message.empty()) {
        host.expectMessage(c.message);
    }
    auto& box = c.box(*editor);
    box.setText(c.entry);
    host.verify();
    // Counts the messages of the whole test, so opening the profile must be silent, and putting a
    // value back, which changes the text again, must not bring a second message.
    EXPECT_EQ(host.messages().size(), c.message.empty() ? 0u : 1u) << c.name;
    EXPECT_EQ(box.text(), c.after) << c.name;
}

ui::TextBox& age(frmEditProfile& e) {
    return e.txtAge;
}
ui::TextBox& rating(frmEditProfile& e) {
    return e.txtPR;
}
ui::TextBox& heartRate(frmEditProfile& e) {
    return e.txtTargetHR;
}
ui::TextBox& targetBMI(frmEditProfile& e) {
    return e.txtTargetBMI;
}
ui::TextBox& targetBF(frmEditProfile& e) {
    return e.txtTargetBF;
}
ui::TextBox& waist(frmEditProfile& e) {
    return e.txtMeasure[9];
}
ui::TextBox& weight(frmEditProfile& e) {
    return e.txtWeight[0];
}
ui::TextBox& cholesterol(frmEditProfile& e) {
    return e.txtRDI[0];
}

// The cases "." and "0." are the beginnings of a decimal such as 0.5 and must pass without a
// message, or nobody could type one. "40 1/2" is refused because a measurement takes decimals, not
// fractions. The last case ends with 300, the default amount, and not with 0, because there the
// change itself is refused and not the number.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FieldCheckTest,
    ::testing::Values(
        CheckCase{"age letters", age, "abc", kAge, "0"},
        CheckCase{"age emptied", age, "", kAge, "0"},
        CheckCase{"age 130", age, "130", "Age cannot exceed 120", "130"},
        CheckCase{"age 45", age, "45", "", "45"},
        CheckCase{"rating letters", rating, "x",
                  "Enter a positive whole number for Personal Rating target", "0"},
        CheckCase{"heart rate letters", heartRate, "fast",
                  "Enter a positive whole number for Target Heart Rate", "0"},
        CheckCase{"target BMI point", targetBMI, ".", "", "."},
        CheckCase{"target BMI letter", targetBMI, "a",
                  "Enter a positive whole number for Body Mass Index", "0"},
        CheckCase{"target body fat letter", targetBF, "a",
                  "Enter a positive whole number for Target Body Fat", "0"},
        CheckCase{"target body fat 150", targetBF, "150", "Target Body Fat cannot exceed 100%",
                  "0"},
        CheckCase{"waist letters", waist, "abc", kMeasureDecimals, "0"},
        CheckCase{"waist 40 1/2", waist, "40 1/2", kMeasureDecimals, "0"},
        CheckCase{"waist 40.5", waist, "40.5", "", "40.5"},
        CheckCase{"weight letters", weight, "abc", profiles::wizard::kWeightDecimals, "0"},
        CheckCase{"weight 0.", weight, "0.", "", "0."},
        CheckCase{"amount letters", cholesterol, "lots",
                  "Enter a positive whole number for Nutrition", "0", true},
        CheckCase{"amount under defaults", cholesterol, "250", kDefaultsToCustom, "300"}),
    [](const auto& info) { return caseName(info.param.name); });

class EditorChecksTest : public EditorFixture {};

TEST_F(EditorChecksTest, DigitsNeverEnterANameByTyping) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    clickItem(*editor, frmEditProfile::ItemIdentification);
    // Emptied first so that the typed characters make up the whole name. Of "Jo7 B." only the 7 is
    // dropped; the space and the period stay.
    editor->txtFirstname.setText("");
    host.expectMessage(kNamesNoDigits);
    host.type(editor->txtFirstname, "Jo7 B.");
    EXPECT_EQ(editor->txtFirstname.text(), "Jo B.");
}

TEST_F(EditorChecksTest, AgeEnablesTheHeartRateCalculatorAfterEveryNumber) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    // Switched off by hand so that the final check can only pass if this change of age switches it
    // on. "old" is refused, 0 goes back into the box, and that second change is the one that
    // enables the button.
    editor->cmdCalcHR.setEnabled(false);
    host.expectMessage(kAge);
    editor->txtAge.setText("old");
    EXPECT_TRUE(editor->cmdCalcHR.enabled()) << "the 0 put back is a number";
}

// The weight options keep the rate boxes and the ideal weight in step.
struct WeightOptionCase {
    const char* name;
    const char* current;
    int option;
    const char* lose;
    const char* gain;
    // Worked out from the current weight and the rate of 1 that the chosen option fills in, not
    // taken from the stored ideal weight.
    const char* ideal;
    bool idealEnabled;
};

class WeightOptionTest : public EditorFixture,
                         public ::testing::WithParamInterface<WeightOptionCase> {};

TEST_P(WeightOptionTest, ChoosingAnOptionSetsItsBoxes) {
    const auto& c = GetParam();
    StoredCase stored;
    stored.rate = c.option == 2 ? -1.5 : 0;  // another option than the one chosen
    auto* editor = openEditor(storeProfile(stored));
    ASSERT_NE(editor, nullptr);
    // Going to the weight page brings up the change alert, which is closed at once so that the
    // page can be used.
    host.expectModal("frmAlarms", [](ui::Form& alert) { alert.unload(); });
    clickItem(*editor, frmEditProfile::ItemWeight);
    // Must come before the click, since the option works out the ideal weight from what this box
    // holds at that moment.
    editor->txtWeight[0].setText(c.current);
    // Read after the new weight has already updated the summary, so that a later difference could
    // only come from the option click.
    const auto sustain = editor->txtSustain[0].text();
    host.click(editor->chkWeightOption[c.option]);
    EXPECT_EQ(editor->txtWeight[4].text(), c.lose) << c.name;
    EXPECT_EQ(editor->txtWeight[3].text(), c.gain) << c.name;
    EXPECT_EQ(editor->txtWeight[1].text(), c.ideal) << c.name;
    EXPECT_EQ(editor->txtWeight[1].enabled(), c.idealEnabled) << c.name;
    EXPECT_EQ(editor->pctLoseWeight.visible(), c.option == 0);
    EXPECT_EQ(editor->pctGainWeight.visible(), c.option == 1);
    EXPECT_EQ(editor->lblRemainSameWeight.visible(), c.option == 2);
    if (c.option != 2) {
        EXPECT_EQ(editor->txtSustain[0].text(), sustain)
            << "the summary waits for the next weight or activity change";
    }
}

// Losing takes the rate off the current weight, 150 - 1 = 149, and gaining adds it, 150.5 + 1 =
// 151.5, so halves are kept. Remaining copies the current weight and locks the box, as there is no
// goal to enter.
INSTANTIATE_TEST_SUITE_P(
    Options, WeightOptionTest,
    ::testing::Values(WeightOptionCase{"lose", "150", 0, "1", "", "149", true},
                      WeightOptionCase{"gain", "150.5", 1, "", "1", "151.5", true},
                      WeightOptionCase{"remain", "150", 2, "", "", "150", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorChecksTest, ARefusedAmountUnderDefaultsGetsItsOwnTextBackNotTheLastClicked) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    clickItem(*editor, frmEditProfile::ItemAdditionalNutrients);
    // Makes amount 1 the last one clicked. If the old text were taken from the last clicked box,
    // amount 0 would get 2400 in place of its own 300.
    host.click(editor->txtRDI[1]);
    host.expectMessage(kDefaultsToCustom);
    editor->txtRDI[0].setText("1");
    host.verify();
    EXPECT_EQ(editor->txtRDI[0].text(), "300");
    EXPECT_EQ(editor->txtRDI[1].text(), "2400");
    EXPECT_EQ(host.messages().size(), 1u) << "putting the text back warns no second time";
}

TEST_F(EditorChecksTest, TheProgramCheckBoxesExcludeEachOther) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    clickItem(*editor, frmEditProfile::ItemNutritionChoice);
    host.click(editor->chkCustomProgram);
    EXPECT_EQ(editor->chkCustomProgram.value(), 1);
    EXPECT_EQ(editor->chkNutritionalDefaults.value(), 0);
    // A second click only clears the box. It does not hand the choice back to the defaults, so
    // both boxes can be off together.
    host.click(editor->chkCustomProgram);
    EXPECT_EQ(editor->chkCustomProgram.value(), 0);
    EXPECT_EQ(editor->chkNutritionalDefaults.value(), 0);
}

TEST_F(EditorChecksTest, AGirthChangeWorksOutBodyFatAndBodyMassIndexAgain) {
    auto* editor = openEditor(storeProfile());
    ASSERT_NE(editor, nullptr);
    // Box 15 holds the height. The stored weight is 180, so the index must be that of 180 at a
    // height of 70.
    editor->txtMeasure[15].setText("70");
    EXPECT_EQ(editor->txtCurrentBMI.text(),
              profiles::bodyMassIndexText(profiles::bodyMassIndex(180, 70)));
    const auto group = profiles::bodyFatGroup(profiles::Sex::Female, 40);
    // Which three boxes count as girths depends on the sex and age group, so the test asks for
    // them and changes the first.
    const auto girths = profiles::girthBoxesOf(group);
    editor->txtMeasure[girths[0]].setText("33.4");
    std::array<std::optional<double>, 3> values;
    // Reads the girths back from the form, so the expected figure uses the new 33.4 together with
    // the two stored values still showing.
    for (std::size_t g = 0; g < girths.size(); ++g) {
        values[g] = basic::toNumber(editor->txtMeasure[girths[g]].text());
    }
    const auto tables =
        profiles::loadBodyFatTables(shell::gProgramFolder / "Textfiles" / "table.txt");
    const auto expected =
        profiles::bodyFatPercent(tables, group, values, 15, profiles::RowRounding::BeforeOffset);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(editor->txtMeasure[12].text(), std::to_string(*expected));
}

}  // namespace
}  // namespace tavora::profileeditor::testing
