// "Save & Exit": every box is checked first, then the profile is written in
// one transaction, then the current profile is loaded again.
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "profileeditor/edit_profile_save.h"
#include "profileeditor/editor_texts.h"
#include "profileeditor/frm_edit_profile.h"
#include "profiles/profile_page_boxes.h"
#include "profiles/wizard_support.h"
#include "shell/module3.h"
#include "shell/profile_switch.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"
#include "shell/trapped_error.h"

namespace tavora::profileeditor {

using namespace profiles;

namespace {

// A box whose text cannot be stored: the page it is on and its message.
struct RefusedBox {
    // Points to the form's own control and does not own it. subSaveEPProfile also compares the
    // address with that of txtWeight[1].
    ui::TextBox* box;
    int item;  // the navigator item of its page
    // May be empty, as for an age over 120; the message then shows without an icon.
    std::string title;
    std::string text;
};

// How a box's text becomes the stored number.
enum class Reading {
    Number,       // the whole text a number
    EmptyIsZero,  // also "" and "." (stored 0)
};

// Holds what read needs to refuse a box; the texts are copied into the RefusedBox at that moment.
// An entry that names no Reading refuses empty text.
struct BoxCheck {
    int item;
    const char* title;
    const char* text;
    Reading reading = Reading::Number;
};

constexpr BoxCheck kAge{frmEditProfile::ItemIdentification, "Age",
                        "Enter a positive whole number for Age"};
constexpr BoxCheck kRating{frmEditProfile::ItemWeight, "Personal Rating",
                           "Enter a positive whole number for Personal Rating target"};
constexpr BoxCheck kHeartRate{frmEditProfile::ItemTargetHeartRate, "Target Heart Rate",
                              "Enter a positive whole number for Target Heart Rate"};
constexpr BoxCheck kTargetBodyFat{frmEditProfile::ItemBodyFat, "Target Body Fat",
                                  "Enter a positive whole number for Target Body Fat",
                                  Reading::EmptyIsZero};
constexpr BoxCheck kBodyMassIndex{frmEditProfile::ItemBMI, "Body Mass Index",
                                  "Enter a positive whole number for Body Mass Index",
                                  Reading::EmptyIsZero};
constexpr BoxCheck kCalories{frmEditProfile::ItemCalorieTargets, "Calorie Targets",
                             "Enter a positive whole number for the calories a day"};
constexpr BoxCheck kMacronutrient{frmEditProfile::ItemCustomNutrition, "Nutrition",
                                  "Enter a positive whole number for Nutrition"};
constexpr BoxCheck kAmount{frmEditProfile::ItemAdditionalNutrients, "Nutrition",
                           "Enter a positive whole number for Nutrition"};

const std::string kTooLarge = "Too Large";

// Checks only that the text is a number; limits are left to the caller. With EmptyIsZero, "" and
// "." give 0 before toNumber sees them. A throw ends collectEdits, and subSaveEPProfile answers
// it.
double read(ui::TextBox& box, const BoxCheck& check) {
    const std::string& text = box.text();
    if (check.reading == Reading::EmptyIsZero && (text.empty() || text == ".")) {
        return 0;
    }
    if (const auto number = basic::toNumber(text)) {
        return *number;
    }
    throw RefusedBox{&box, check.item, check.title, check.text};
}

// The weekly rates use this directly, so they get no range check; bodyWeightIn adds one for the
// current and ideal weight.
double weightIn(ui::TextBox& box) {
    if (const auto number = basic::toNumber(box.text())) {
        return *number;
    }
    throw RefusedBox{&box, frmEditProfile::ItemWeight, "Weight", wizard::kWeightDecimals};
}

// The current or ideal weight: a number a profile can hold.
double bodyWeightIn(ui::TextBox& box) {
    const double weight = weightIn(box);
    if (!wizard::isProfileWeight(weight)) {
        throw RefusedBox{&box, frmEditProfile::ItemWeight, "Weight", wizard::kWeightRange};
    }
    return weight;
}

// The item is a parameter because body fat follows the same reading rule as the measurements but
// sits on another page.
double measureIn(ui::TextBox& box, int item) {
    return read(box, {item, "Use Decimals Only", kMeasureDecimals.c_str(), Reading::EmptyIsZero});
}

}  // namespace

// Two navigator items in a row share a page: 7 and 8 both give index 3, pctWeight. Items from 25
// on give the introduction.
ui::PictureBox& frmEditProfile::pageOf(int item) {
    const int page = (item - 1) / 2;
    return page >= 0 && page < 12 ? *pages()[static_cast<std::size_t>(page)] : pctIntroInfo;
}

// Reads the boxes in a fixed order and throws at the first refusal, so the person gets one message
// at a time. It only fills a local EditedProfile; writing is left to storeEdits, so a refusal
// leaves the stored profile as it was.
EditedProfile frmEditProfile::collectEdits() {
    EditedProfile edited;
    edited.userId = shell::gEditProfileID;
    edited.date = dtRecordDate.date();
    auto& p = edited.values;
    p.firstName = txtFirstname.text();
    p.lastName = txtLastname.text();
    p.male = ssoGender[0].value();
    p.age = read(txtAge, kAge);
    if (p.age > 120) {
        throw RefusedBox{&txtAge, ItemIdentification, "", "Age cannot exceed 120"};
    }
    p.weight = bodyWeightIn(txtWeight[0]);
    p.weightGoal = bodyWeightIn(txtWeight[1]);
    // Only the box of the chosen goal is read, so leftover text in the other one cannot stop the
    // save. A loss becomes a negative rate: 1.5 typed in txtWeight[4] is kept as -1.5. With
    // neither goal the rate keeps its initial value.
    const auto goal = weightOption();
    if (goal == WeightOption::Lose) {
        p.weightRate = -weightIn(txtWeight[4]);
    } else if (goal == WeightOption::Gain) {
        p.weightRate = weightIn(txtWeight[3]);
    }
    p.activityLevel = mActivityLvl;
    p.prTarget = read(txtPR, kRating);
    p.targetHR = read(txtTargetHR, kHeartRate);
    p.targetBF = read(txtTargetBF, kTargetBodyFat);
    p.sustainCalories = read(txtSustain[0], kCalories);
    p.targetCalories = read(txtTarget[0], kCalories);
    // The target has to be settled before the additional nutrients, because amountRefusal below
    // measures each amount against it.
    if (p.targetCalories <= 0) {
        throw RefusedBox{&txtTarget[0], ItemCalorieTargets, kCalories.title, kCalories.text};
    }
    if (const auto refusal = calorieTargetRefusal(p.targetCalories, txtRDI)) {
        throw RefusedBox{&txtTarget[0], ItemCalorieTargets, kTooLarge, *refusal};
    }
    p.defaultsProgram = chkNutritionalDefaults.value() == 1;
    const auto option = dietOption();
    p.dietProgram = storedDietProgram(option);
    // Marks the case where the defaults program is ticked but no diet option is chosen, so
    // dietProgram does not come from a choice on the page.
    edited.keepProgram = p.defaultsProgram && !option;
    for (int r = 0; r < kMacronutrientRows; ++r) {
        p.macronutrients[static_cast<std::size_t>(r)] = {read(txtCal[r], kMacronutrient),
                                                         read(txtBars[r], kMacronutrient)};
    }
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        const double amount = read(txtRDI[i], kAmount);
        if (const auto refusal = amountRefusal(i, amount, p.targetCalories)) {
            throw RefusedBox{&txtRDI[i], ItemAdditionalNutrients, kTooLarge, *refusal};
        }
        p.additional[static_cast<std::size_t>(i)] = {amount, read(txtRDIBars[i], kAmount)};
    }
    p.bicep = measureIn(txtMeasure[measure::Bicep], ItemMeasurements);
    p.forearm = measureIn(txtMeasure[measure::Forearm], ItemMeasurements);
    p.thigh = measureIn(txtMeasure[measure::Thigh], ItemMeasurements);
    p.calf = measureIn(txtMeasure[measure::Calf], ItemMeasurements);
    p.chest = measureIn(txtMeasure[measure::Chest], ItemMeasurements);
    p.waist = measureIn(txtMeasure[measure::Waist], ItemMeasurements);
    p.buttocks = measureIn(txtMeasure[measure::Buttocks], ItemMeasurements);
    p.height = measureIn(txtMeasure[measure::Height], ItemMeasurements);
    p.bodyFat = measureIn(txtMeasure[measure::BodyFat], ItemBodyFat);
    p.currentBMI = read(txtCurrentBMI, kBodyMassIndex);
    p.targetBMI = read(txtTargetBMI, kBodyMassIndex);
    return edited;
}

// Collects first and writes after, in one of two ways: a plain store, or, for a sample profile
// that is not the current one, a store inside makeProfileCurrent. False can mean a refused box, a
// failed write or a change of profile that was not made.
bool frmEditProfile::subSaveEPProfile() {
    EditedProfile profile;
    try {
        profile = collectEdits();
    } catch (const RefusedBox& refused) {
        // The page comes first: a box on a hidden page could not take the focus below.
        showPage(pageOf(refused.item), std::string(navigatorCaption(refused.item)));
        ui::msgBox(refused.text, ui::Buttons::OK,
                   refused.title.empty() ? ui::Icon::None : ui::Icon::Information, refused.title);
        // The ideal weight's box is disabled while "Remain the Same Weight"
        // is chosen: a weight refused there is answered in the current
        // weight's box, the one the person can change.
        ui::TextBox& box = refused.box == &txtWeight[1] && !txtWeight[1].enabled() ? txtWeight[0]
                                                                                    : *refused.box;
        wizard::focusIfUsable(box);
        box.selectAll();
        return false;
    }
    // Shared by both ways of saving. The caption is built after the load, so it takes the name
    // gUserName holds then.
    const auto loadCurrent = [] {
        shell::Module3::subLoadProfile2();
        shell::setMainCaption("Tavora - " + shell::gUserName);
    };
    if (!shell::gSampleProfile || profile.userId == shell::gUserID) {
        if (!storeEdits(profile)) {
            return false;
        }
        // With gUserID at 0 there is no current profile to load again, and the save still counts
        // as done.
        if (shell::gUserID != 0) {
            loadCurrent();
        }
        return true;
    }
    // A sample profile saved becomes the person's own and the current one:
    // the open tools settle and follow it.  A tool that keeps its typed text
    // stops the save before it writes, and the editor closes as its Cancel
    // does, for the person to go on where the text was kept.
    const auto outcome = shell::makeProfileCurrent({
        .write = [&]() -> std::optional<std::int16_t> {
            // The empty result tells makeProfileCurrent that nothing was written; storeEdits has
            // already shown the error.
            if (!storeEdits(profile)) {
                return std::nullopt;
            }
            // Cleared only after the store succeeded, so a failed one leaves the profile a sample.
            shell::gSampleProfile = false;
            return basic::cInt(profile.userId);
        },
        .load = loadCurrent,
        .open = [] { shell::openFirstToolAfterSignIn(); },
    });
    if (outcome == shell::ProfileChangeOutcome::KeptByATool) {
        unload();
    }
    // False also follows the unload() above, so a caller cannot take it to mean that the editor is
    // still open.
    return outcome == shell::ProfileChangeOutcome::Made;
}

bool frmEditProfile::storeEdits(const EditedProfile& profile) {
    try {
        saveEditedProfile(shell::gProfilesDb, profile);
    } catch (const std::exception&) {
        // Asked for inside the handler, while the exception it describes is still being handled.
        const auto error = shell::currentError();
        ui::msgBox("The profile could not be saved, and nothing of it was changed.  Error " +
                       std::to_string(error.number()) + ": " + error.description(),
                   ui::Buttons::OK, ui::Icon::Critical, "Error in subSaveEPProfile");
        return false;
    }
    // Reached only after a successful write, so a failed save leaves typed_ as it was.
    typed_.keep();
    return true;
}

}  // namespace tavora::profileeditor
