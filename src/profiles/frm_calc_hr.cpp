/*
 * Builds the dialog that turns an age and a slider percent into a target heart rate. subCalcHR
 * fills the one shared form from the caller's boxes and shows it modally, and each slider move
 * rewrites the percent and the result through hscPercent_Change. Done copies the result into the
 * caller's txtTargetHR, while Cancel closes without writing anything. The boxes of the caller are
 * reached by their registered names, so the calculator needs no knowledge of the caller's class.
 */
#include "profiles/frm_calc_hr.h"

#include "platform/basic/numeric.h"
#include "platform/ui/forms.h"
#include "profiles/heart_rate.h"
#include "profiles/profile_screens.h"
#include "shell/small_services.h"

namespace tavora::profiles {

namespace {
constexpr int kHeartRateHelpTopic = 1543;
}  // namespace

frmCalcHR::frmCalcHR() : Form("frmCalcHR", ui::FormKind::Dialog) {
    setCaption("Target Heart Rate Calculator");
    setBorderStyle(ui::FormBorder::FixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    move(0, 0, 5400, 4200);

    lblName.setCaption("Name");
    lblName.move(240, 240, 900, 255);
    txtName.setLocked(true);
    txtName.move(1200, 200, 3840, 315);
    lblAge.setCaption("Age");
    lblAge.move(240, 660, 900, 255);
    txtAge.move(1200, 620, 900, 315);
    lblInstruction.setCaption(
        "Move the slider to a percent between 50 and 85 of your maximum heart rate.");
    lblInstruction.setWordWrap(true);
    lblInstruction.move(240, 1080, 4800, 435);
    // The instruction text above spells out 50 and 85 itself, so a change to these two constants
    // needs the same change there.
    hscPercent.setMin(kHeartRatePercentMin);
    hscPercent.setMax(kHeartRatePercentMax);
    hscPercent.move(240, 1560, 3600, 255);
    lblPercent.setCaption("Percent");
    lblPercent.move(3960, 1560, 700, 255);
    txtPercent.setLocked(true);
    txtPercent.move(4680, 1520, 500, 315);
    lblFormula.setCaption("(220 - Age) * Percent = Target HR");
    lblFormula.move(240, 2040, 3000, 255);
    txtTargetHR.setLocked(true);
    txtTargetHR.setFontSize(18);
    txtTargetHR.setFontBold(true);
    txtTargetHR.setForeColor(ui::rgb(255, 0, 0));
    txtTargetHR.move(3360, 1900, 1400, 555);
    cmdDone.setCaption("Done");
    cmdDone.setToolTipText("Click here to use this target heart rate.");
    cmdDone.move(240, 3000, 1100, 420);
    cmdCancel.setCaption("Cancel");
    cmdCancel.setCancel(true);
    cmdCancel.setToolTipText("Click here to close without changing your target heart rate.");
    cmdCancel.move(1440, 3000, 1100, 420);
    Command2.setCaption("More Info...");
    Command2.move(2640, 3000, 1200, 420);
    Command1.setCaption("Help");
    Command1.move(3940, 3000, 1100, 420);

    onLoad = [this] { Form_Load(); };
    hscPercent.onChange = [this] { hscPercent_Change(); };
    cmdDone.onClick = [this] { cmdDone_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    Command1.onClick = [this] { Command1_Click(); };
}

void frmCalcHR::subCalcHR(ui::Form& caller) {
    auto& calculator = ui::forms().get<frmCalcHR>();
    // Kept for cmdDone_Click, which runs later and has no other way to find the screen that asked.
    calculator.caller_ = &caller;
    calculator.txtAge.setText(textOf(caller, "txtAge"));
    calculator.txtName.setText(textOf(caller, "txtFirstname") + textOf(caller, "txtLastname"));
    calculator.hscPercent.setValue(55);
    // The slider opens on this value; the 55 set just before is replaced before the form is shown.
    calculator.hscPercent.setValue(kHeartRatePercentOpening);
    calculator.show(ui::ShowMode::Modal);
}

void frmCalcHR::Form_Load() {
    // Fills the percent and the result once by hand, so both boxes are right before the slider is
    // first moved.
    hscPercent_Change();
    shell::Module1::subCenterForm(*this);
}

void frmCalcHR::hscPercent_Change() {
    txtPercent.setText(std::to_string(hscPercent.value()));
    // An age that is not a number gives no figure.
    const auto age = basic::toNumber(txtAge.text());
    // By the formula on the form, age 40 at 70 percent gives (220 - 40) * 0.70 = 126.
    txtTargetHR.setText(age ? std::to_string(targetHeartRate(*age, hscPercent.value())) : "");
}

void frmCalcHR::cmdDone_Click() {
    // A caller that has been closed meanwhile gets nothing written to it; the calculator still
    // closes.
    if (caller_ != nullptr && caller_->isLoaded()) {
        setTextOf(*caller_, "txtTargetHR", txtTargetHR.text());
    }
    unload();
}

void frmCalcHR::cmdCancel_Click() {
    unload();
}

void frmCalcHR::Command2_Click() {
    showDocument("TargetHR.rtf", "About Heart Rate");
}

void frmCalcHR::Command1_Click() {
    shell::ContextIDs::subShowHelpContext(kHeartRateHelpTopic);
}

}  // namespace tavora::profiles
