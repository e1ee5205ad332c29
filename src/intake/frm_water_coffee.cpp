#include "intake/frm_water_coffee.h"

#include <algorithm>
#include <cmath>

#include "intake/dialog_look.h"
#include "intake/frm_food.h"
#include "intake/intake_tables.h"
#include "intake/water_coffee_table.h"
#include "platform/basic/date_text.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/opening_focus.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {

constexpr int kWaterCoffeeHelpTopic = 140;
constexpr int kMostPerDay = 500;

// A stored count as the spinner can show it: rounded, within 0 to 500.
int spinnerValue(const std::string& stored) {
    const double rounded = basic::roundHalfEven(basic::val(stored));
    return static_cast<int>(std::clamp(rounded, 0.0, static_cast<double>(kMostPerDay)));
}

// One count: its bold title, the locked box, the spinner beside it (its top
// value the highest, so the upper arrow counts up) and the unit, from y top.
struct Counter {
    ui::Label& title;
    const char* titleText;
    ui::TextBox& box;
    const char* toolTip;
    ui::VScrollBar& spinner;
    ui::Label& unit;
    const char* unitText;
};

void placeCounter(const Counter& counter, double top) {
    counter.title.setCaption(counter.titleText);
    counter.title.setFontBold(true);
    counter.title.move(120, top, 1095, 255);
    counter.box.setLocked(true);
    counter.box.setFontBold(true);
    counter.box.setText("0");
    counter.box.setToolTipText(counter.toolTip);
    counter.box.move(120, top + 270, 615, 315);
    auto& spinner = counter.spinner;
    spinner.move(735, top + 270, 255, 315);
    // The boxes are locked: the keys count with the spinner, next after its
    // box in the tab order.
    spinner.setTabStop(true);
    spinner.setMin(kMostPerDay);
    spinner.setMax(0);
    spinner.setSmallChange(1);
    spinner.setLargeChange(1);
    spinner.onChange = [&spinner, &box = counter.box] {
        box.setText(std::to_string(spinner.value()));
    };
    counter.unit.setCaption(counter.unitText);
    counter.unit.move(1050, top + 315, 1500, 255);
}

}  // namespace

frmWaterCoffee::frmWaterCoffee() : Form("frmWaterCoffee", ui::FormKind::Dialog) {
    frameIntakeDialog(*this, "Water/Coffee Recorder", 4155, 2355, Picture1, 2640);
    Label3.setCaption("Consumed Date:");
    Label3.setFontBold(true);
    Label3.move(120, 120, 1335, 255);
    lblConDate.move(1470, 120, 1050, 255);
    placeCounter({Label1, "Water", txtWater,
                  "Enter how many glasses of water you have consumed by using the spinners to the "
                  "right.",
                  vsbWater, Label4, "Glasses (12-16 oz.)"},
                 600);
    placeCounter({Label2, "Coffee/Tea", txtCoffee,
                  "Enter how many cups of tea or coffee you have consumed by using the spinners to "
                  "the right.",
                  vsbCoffee, Label5, "Cups"},
                 1350);

    makePanelButton(btnSave, "DlgSave.png",
                    "Click here to save these values and return to the previous screen.", 120, 120,
                    1200, 360);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(120, 720, 1200, 360);
    makePanelButton(btnExit, "DlgExit.png",
                    "Click here to return to the previous screen without saving.", 120, 1320, 1200,
                    360);

    onLoad = [this] { Form_Load(); };
    btnSave.setDefault(true);
    btnSave.onClick = [this] { btnSave_Click(); };
    btnExit.setCancel(true);
    btnExit.onClick = [this] { btnExit_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
}

void frmWaterCoffee::Form_Load() {
    shell::Module1::subCenterForm(*this);
    day_ = shell::gRecordDate.date;
    lblConDate.setCaption(basic::shortDate(day_));
    std::optional<WaterCoffeeDay> stored;
    try {
        stored = readWaterCoffee(shell::gUserID, day_);
    } catch (const std::exception&) {
        shell::showTrappedError(shell::currentError(), "Form_Load", name());
    }
    vsbWater.setValue(stored ? spinnerValue(stored->glasses) : 0);
    vsbCoffee.setValue(stored ? spinnerValue(stored->cups) : 0);
    // A setValue that changes nothing fires no Change: the boxes follow here.
    txtWater.setText(std::to_string(vsbWater.value()));
    txtCoffee.setText(std::to_string(vsbCoffee.value()));
}

void frmWaterCoffee::btnSave_Click() {
    try {
        storeWaterCoffee(shell::gUserID, day_, basic::val(txtWater.text()),
                         basic::val(txtCoffee.text()));
        // The intake screen shows its own day, which may have moved on since
        // this dialog opened.
        if (auto* screen = loadedIntakeScreen())
            screen->subGetWaterCoffee();
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
                       " in WaterCoffee Save routine",
                   ui::Buttons::OK);
    }
    keysBackToIntake();
    unload();
}

void frmWaterCoffee::btnExit_Click() {
    keysBackToIntake();
    unload();
}

void frmWaterCoffee::keysBackToIntake() {
    // Not to the locked box or the button that opened this dialog: to where
    // the intake screen opens them.
    if (auto* screen = loadedIntakeScreen())
        if (ui::Control* opening = shell::openingFocus(*screen))
            opening->setFocus();
}

void frmWaterCoffee::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kWaterCoffeeHelpTopic);
}

}  // namespace tavora::intake
