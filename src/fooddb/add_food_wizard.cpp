/*
 * Moves the add-food wizard between its three pages, stores what was typed and draws or prints the
 * food's label. wizard.page is the state the page changes share: showPage sets it, and setButtons
 * reads it afterwards. Saving copies the boxes into a UserFoodEntry, hands that to the store and
 * draws the label by the code that comes back; loading goes the other way. On screen and on paper
 * the label comes from the same LabelPrint_Init, which differs only in the surface and the mode it
 * is given.
 */
#include "fooddb/add_food_wizard.h"

#include <string>

#include "fooddb/food_label.h"
#include "fooddb/frm_add_food.h"
#include "fooddb/user_food_store.h"
#include "fooddb/user_food_tables.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/numeric.h"
#include "platform/draw/printer.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/bas_err_handler.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::fooddb::basAdd_Food {

namespace {

// Shows one of the three panels and records it; page runs from 0 to 2. Buttons and focus are left
// alone, so a caller that moves the user also calls setButtons or sets the buttons itself.
void showPage(frmAdd_Food& wizard, int page) {
    for (int i = 0; i < 3; ++i)
        wizard.sspFood[i].setVisible(i == page);
    wizard.page = page;
}

// The buttons and the focus of the page reached, by Next or by Back.
void setButtons(frmAdd_Food& wizard, bool byNext) {
    const int page = wizard.page;
    wizard.cmdBack.setEnabled(page > 0);
    wizard.cmdNext.setEnabled(page < 2);
    wizard.cmdFinish.setEnabled(page == 2);
    // Going back leaves this button as it was: after Back from page 2 it stays enabled until a
    // Next lands on page 1 and disables it.
    if (byNext)
        wizard.cmdSaveAndExit.setEnabled(page == 2);
    if (page == 0)
        wizard.txtFoodName.setFocus();
    else if (page == 1)
        wizard.txtGmVal[0].setFocus();
    else
        wizard.txtDVal2[0].setFocus();
}

// Takes the boxes' text as typed, with no conversion to numbers.
UserFoodEntry entryOf(const frmAdd_Food& wizard) {
    UserFoodEntry entry;
    entry.FoodCode = wizard.txtFoodCode.text();
    entry.FoodName = wizard.txtFoodName.text();
    entry.FoodDesc = wizard.txtFoodDesc.text();
    entry.Mfg = wizard.txtMfg.text();
    entry.Serving_Sz = wizard.txtServing_Sz.text();
    entry.Weight_gm = wizard.txtWeight_gm.text();
    entry.Serving_Container = wizard.txtServing_Container.text();
    entry.Calories = wizard.txtCalories.text();
    entry.Calories_Fat = wizard.txtCalories_Fat.text();
    entry.Ingredients = wizard.txtIngredients.text();
    // The four arrays of boxes run in parallel: index i names the same row in each of them.
    for (int i = 0; i < 13; ++i) {
        entry.GmVal[i] = wizard.txtGmVal[i].text();
        entry.DVal[i] = wizard.txtDVal[i].text();
        entry.GmVal2[i] = wizard.txtGmVal2[i].text();
        entry.DVal2[i] = wizard.txtDVal2[i].text();
    }
    return entry;
}

// The mirror of entryOf. A field added to one must be added to the other, or a stored food loses
// it when it is loaded and saved again.
void fill(frmAdd_Food& wizard, const UserFoodEntry& entry) {
    wizard.txtFoodCode.setText(entry.FoodCode);
    wizard.txtFoodName.setText(entry.FoodName);
    wizard.txtFoodDesc.setText(entry.FoodDesc);
    wizard.txtMfg.setText(entry.Mfg);
    wizard.txtServing_Sz.setText(entry.Serving_Sz);
    wizard.txtWeight_gm.setText(entry.Weight_gm);
    wizard.txtServing_Container.setText(entry.Serving_Container);
    wizard.txtCalories.setText(entry.Calories);
    wizard.txtCalories_Fat.setText(entry.Calories_Fat);
    wizard.txtIngredients.setText(entry.Ingredients);
    for (int i = 0; i < 13; ++i) {
        wizard.txtGmVal[i].setText(entry.GmVal[i]);
        wizard.txtDVal[i].setText(entry.DVal[i]);
        wizard.txtGmVal2[i].setText(entry.GmVal2[i]);
        wizard.txtDVal2[i].setText(entry.DVal2[i]);
    }
}

}  // namespace

void subWizardInit(frmAdd_Food& wizard) {
    shell::Module1::subCenterForm(wizard);
    // The last page's panel gives the position; only the first two are moved onto it.
    for (int i = 0; i < 2; ++i)
        wizard.sspFood[i].move(wizard.sspFood[2].left(), wizard.sspFood[2].top());
    showPage(wizard, 0);
}

void subWizardNext(frmAdd_Food& wizard) {
    // On the last page the page stays, but setButtons still runs and puts the focus back on that
    // page's first box.
    if (wizard.page < 2) {
        showPage(wizard, wizard.page + 1);
    }
    setButtons(wizard, true);
}

void subWizardBack(frmAdd_Food& wizard) {
    // The same guard at the other end: on page 0 only the buttons and the focus are set again.
    if (wizard.page > 0) {
        showPage(wizard, wizard.page - 1);
    }
    setButtons(wizard, false);
}

void subMakeLabel(frmAdd_Food& wizard) {
    // Saving comes first, so a failure leaves the page and its buttons as they were and the user
    // can go on editing.
    const auto code = Save_Food(wizard);
    if (code <= 0) {
        ui::msgBox("Unable to save changes.  No changes were written to the database.",
                   ui::Buttons::OK, ui::Icon::Critical, "SAVE ERROR");
        return;
    }
    wizard.picShowFood.setVisible(true);
    wizard.lblFoodCode.setVisible(true);
    wizard.txtFoodCode.setVisible(true);
    wizard.txtFoodCode.setEnabled(false);
    // showPage does not touch the buttons, so those that would leave page 0 are disabled one by
    // one below.
    showPage(wizard, 0);
    wizard.sspFood[0].setEnabled(false);
    wizard.cmdBack.setEnabled(false);
    wizard.cmdNext.setEnabled(false);
    wizard.cmdFinish.setEnabled(false);
    wizard.cmdPrint.setVisible(true);
    wizard.cmdPrint.setEnabled(true);
}

std::int32_t Save_Food(frmAdd_Food& wizard) {
    wizard.vsbLabel.setValue(0);
    auto entry = entryOf(wizard);
    // The qualified call with a UserFoodEntry picks the store's overload, not this function. The
    // entry is passed as a variable because its FoodCode is read back from it below.
    const auto code = basAdd_Food::Save_Food(entry);
    if (code == 0)
        return 0;
    wizard.txtFoodCode.setText(entry.FoodCode);
    wizard.keepTypedText();
    drawLabel(wizard, code);
    wizard.picShowFood.setVisible(true);
    return code;
}

// Draws the food given by foodCode; the text in txtFoodCode is not read here.
void drawLabel(frmAdd_Food& wizard, std::int32_t foodCode) {
    wizard.vsbLabel.setValue(0);
    auto& picture = wizard.picShowFood;
    // The surface has a callback to make the picture taller but none for a new page, so the label
    // on screen is one long strip that is never split.
    basPrintLabel::LabelPrint_Init(
        {picture.canvas(), [&picture](double height) { picture.setHeight(height); }},
        basPrintLabel::kModePicture, foodCode);
    picture.refresh();
}

void Load_Food(std::int32_t foodCode) {
    shell::basErrHandler::TracedScope trace("basAdd_Food.Load_Food");
    auto& wizard = ui::forms().get<frmAdd_Food>();
    wizard.load();
    wizard.picShowFood.setVisible(true);
    // A failed read is reported and the window is shown all the same. readUserFood runs before
    // fill touches a box, so the boxes then stay as load left them.
    try {
        fill(wizard, readUserFood(foodCode));
        wizard.keepTypedText();
        drawLabel(wizard, foodCode);
    } catch (...) {
        const auto error = shell::currentError();
        shell::basErrHandler::f_ShowError(error.number(), error.description(),
                                          shell::basErrHandler::ErrorMode::Report);
    }
    wizard.show(ui::ShowMode::Modeless);
}

std::int16_t f_EditNewFood(std::int32_t foodCode) {
    Load_Food(foodCode);
    return 0;
}

// Works in three steps, each with its own handler: a failure in one is reported and the next is
// still tried, so endDoc is reached even after the drawing failed.
void printLabel(frmAdd_Food& wizard) {
    // Describes the error being handled, so it is called from the catch blocks only.
    const auto report = [] {
        const auto error = shell::currentError();
        ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
                   " in frmAdd_Food.cmdPrint");
    };
    auto& printer = ui::host().printer();
    const auto frame = [&printer] {
        shell::Module6::subPrinterBoilerplate(printer.page(), "Food Label", shell::gUserName,
                                              basic::shortDate(basic::today()));
    };
    try {
        printer.setDocumentTitle("Food Label");
        frame();
    } catch (...) {
        report();
    }
    try {
        // The empty second member means that paper cannot grow. Instead the callback starts a page
        // and draws the page frame on it before the label goes on, so that each further sheet
        // carries the heading too.
        basPrintLabel::LabelPrint_Init({printer.page(),
                                        {},
                                        [&printer, &frame] {
                                            printer.newPage();
                                            frame();
                                        }},
                                       basPrintLabel::kModePrinter,
                                       basic::cLng(basic::val(wizard.txtFoodCode.text())));
    } catch (...) {
        report();
    }
    try {
        printer.endDoc();
    } catch (...) {
        report();
    }
}

}  // namespace tavora::fooddb::basAdd_Food
