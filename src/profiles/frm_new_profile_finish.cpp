/*
 * Ends the wizard by turning its boxes into a stored, current profile. cmdFinish_Click first
 * gathers the entries through collectProfile, then hands makeProfileCurrent two steps:
 * subSaveProfile to write and subLoadProfile2 to load. Only the outcome Made closes the wizard and
 * goes on to printing and the mini tour; the other ways out leave the wizard and its entries for
 * another try.
 */
#include "profiles/frm_new_profile.h"

#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "profiles/frm_calc_hr.h"
#include "profiles/profile_dialogs.h"
#include "profiles/profile_screens.h"
#include "profiles/wizard_support.h"
#include "shell/module1_usrdi.h"
#include "shell/module3.h"
#include "shell/profile_switch.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::profiles {

using namespace wizard;

// --- Finish ----------------------------------------------------------------

void frmNewProfile::cmdFinish_Click(int index) {
    if (!mBFTables) {
        say("Body-Fat Tables Missing", "The body-fat tables could not be read from \"" +
                                           bodyFatTablesPath().string() + "\" (" + loadError_ +
                                           "), so the profile cannot be made.  Nothing was saved.");
        return;
    }
    // Collected in full before the write is set going, so one bad box stops Finish with nothing
    // stored, as the message promises.
    NewProfile profile;
    try {
        profile = collectProfile();
    } catch (const NotANumber& bad) {
        say("Not a Number",
            "The box \"" + bad.field + "\" must hold a number.  Nothing was saved.");
        return;
    }
    // The write step captures the local profile by reference, so it must run before this call
    // returns. It yields an empty id on failure, after subSaveProfile has shown the error.
    const auto outcome = shell::makeProfileCurrent({
        .write = [&] { return subSaveProfile(profile); },
        .load = [this] { subLoadProfile2(); },
        .open = {},
    });
    if (outcome == shell::ProfileChangeOutcome::KeptByATool) {
        // The wizard stays as it is, with every entry, for Finish again;
        // the person goes on in the main window where the text was kept.
        if (ui::Form* main = ui::forms().mdiMain()) {
            main->setFocus();
        }
        return;
    }
    if (outcome != shell::ProfileChangeOutcome::Made) {
        return;
    }
    unload();
    // Button 2 is the print button made in layOutClosingPages. It borrows the main menu's own
    // print command, and is passed over quietly if the item or its handler is absent.
    if (index == 2) {
        auto* print = shell::mainMenuItem("mnuPrintProfile");
        if (print != nullptr && print->onClick) {
            print->onClick();
        }
    }
    turnIntroductionOff();
    if (shell::gFirstRun && shell::mainMenuChecked("mnuShowMiniTour")) {
        openIfAvailable("frmMiniTour");
    }
}

// Each numberIn call carries the name its message will show, and a NotANumber thrown for one box
// abandons the whole collection.
NewProfile frmNewProfile::collectProfile() const {
    NewProfile p;
    p.firstName = txtFirstname.text();
    p.lastName = txtLastname.text();
    p.male = ssoGender[0].value();
    p.password = txtPassword.text();
    p.weight = numberIn(txtWeight[0], "Current weight");
    p.weightGoal = numberIn(txtWeight[1], "Ideal weight");
    // A loss is stored as a negative rate: 1.5 pounds to lose becomes -1.5, while 1.5 to gain
    // stays 1.5. With neither chosen, weightRate keeps its initial value and the rate boxes are
    // not read.
    if (chkWeightOption[0].value()) {
        p.weightRate = -numberIn(txtWeight[4], "Pounds to lose per week");
    } else if (chkWeightOption[1].value()) {
        p.weightRate = numberIn(txtWeight[3], "Pounds to gain per week");
    }
    p.activityLevel = mActivityLvl;
    p.age = numberIn(txtAge, "Age");
    p.prTarget = numberIn(txtPR, "Personal rating target");
    p.targetHR = numberIn(txtTargetHR, "Target heart rate");
    p.defaultsProgram = chkNutritionalDefaults.value() == 1;
    // The loop stops at the first chosen program; with none chosen, storedDietProgram is given an
    // empty value.
    std::optional<int> program;
    for (int k = 0; k < kDietPrograms && !program; ++k) {
        if (optDiet[k].value()) {
            program = k;
        }
    }
    p.dietProgram = storedDietProgram(program);
    p.targetBF = numberIn(txtTargetBF, "Target body fat", true);
    p.sustainCalories = numberIn(txtSustain[0], "Calories to sustain your weight");
    p.targetCalories = numberIn(txtTarget[0], "Daily calorie target");
    const auto calories = macronutrientBoxes(false);
    const auto bars = macronutrientBoxes(true);
    for (std::size_t r = 0; r < p.macronutrients.size(); ++r) {
        const auto field = fieldName(kMacronutrientRowTable[r].label);
        p.macronutrients[r] = {numberIn(*calories[r], field + " calories"),
                               numberIn(*bars[r], field + " bars")};
    }
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        const std::string field(kAdditionalNutrientTable[static_cast<std::size_t>(i)].label);
        p.additional[static_cast<std::size_t>(i)] = {numberIn(txtRDI[i], field),
                                                     numberIn(txtRDIBars[i], field + " bars")};
    }
    p.bicep = numberIn(txtMeasure[measure::Bicep], "R. Bicep", true);
    p.forearm = numberIn(txtMeasure[measure::Forearm], "R. Forearm", true);
    p.thigh = numberIn(txtMeasure[measure::Thigh], "R. Thigh", true);
    p.calf = numberIn(txtMeasure[measure::Calf], "R. Calf", true);
    p.chest = numberIn(txtMeasure[measure::Chest], "Chest", true);
    p.waist = numberIn(txtMeasure[measure::Waist], "Waist", true);
    p.buttocks = numberIn(txtMeasure[measure::Buttocks], "Buttocks", true);
    p.height = numberIn(txtMeasure[measure::Height], "Height", true);
    p.currentBMI = numberIn(txtCurrentBMI, "Current body mass index", true);
    p.targetBMI = numberIn(txtTargetBMI, "Target body mass index", true);
    p.bodyFat = numberIn(txtMeasure[measure::BodyFat], "Current body fat", true);
    return p;
}

// An exception becomes a message and an empty result, so the caller sees failure as a missing id.
// currentError takes no argument and therefore has to be called inside the handler.
std::optional<std::int16_t> frmNewProfile::subSaveProfile(const NewProfile& profile) {
    try {
        const auto id = saveNewProfile(shell::gProfilesDb, shell::gDataFolder, profile);
        return basic::cInt(static_cast<double>(id));
    } catch (const std::exception&) {
        const auto error = shell::currentError();
        ui::msgBox("Error # " + std::to_string(error.number()) + "  " + error.description(),
                   ui::Buttons::OK, ui::Icon::None, "Error in subSaveProfile");
        return std::nullopt;
    }
}

void frmNewProfile::subLoadProfile2() {
    // The load comes first so that the caption uses the name gUserName holds afterwards.
    shell::Module3::subLoadProfile2(shell::Module3::MenuItems::Leave);
    shell::setMainCaption("Tavora - " + shell::gUserName);
}

}  // namespace tavora::profiles
