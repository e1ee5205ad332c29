/*
 * Lets the user type a rating of their own for the current food and stores it for the current
 * profile. Saving checks the text, writes the table, then passes the rating on to the intake
 * screen if that is loaded, and closes. Invalid text or a failed write ends the save early with a
 * message and leaves the dialog open.
 */
#include "intake/frm_user_gi_rate.h"

#include "intake/dialog_look.h"
#include "intake/frm_food.h"
#include "intake/intake_tables.h"
#include "intake/number_entry.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {
constexpr int kRatingHelpTopic = 26;
}  // namespace

frmUserGIRate::frmUserGIRate() : Form("frmUserGIRate", ui::FormKind::Dialog) {
    frameIntakeDialog(*this, "Other Glycemic or Personal Rating System", 6360, 1560, Picture1,
                      4800);
    Label1.setCaption(
        "If you choose to use the White Bread or Glucose rating systems or you are using some "
        "other personal food rating system as are now being used in several popular diet "
        "programs, type in a numeric rating in the box below. Use numbers only!");
    Label1.setWordWrap(true);
    Label1.setFontSize(7);
    // The text ends at x 120 + 4560 = 4680, short of the panel at 4800, and at y 45 + 675 = 720,
    // above the second label at 825.
    Label1.move(120, 45, 4560, 675);
    Label2.setCaption("Glycemic or Personal Food Rating:");
    Label2.setFontBold(true);
    Label2.move(120, 825, 3000, 255);
    txtUserGIRating.setToolTipText("Enter the glycemic rating here.");
    txtUserGIRating.move(3180, 780, 1095, 315);
    keepNumbersOnly(txtUserGIRating, "1");

    makePanelButton(cmdSave, "DlgSave.png", "Click here to save this glycemic rating.", 120, 45,
                    1260, 330);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(120, 405, 1260, 330);
    makePanelButton(cmdAbort, "DlgExit.png",
                    "Click here to return to the previous screen without saving this rating.", 120,
                    765, 1260, 330);

    onLoad = [this] { Form_Load(); };
    cmdSave.onClick = [this] { cmdSave_Click(); };
    // As the cancel button it also answers Esc, with the same effect as a click.
    cmdAbort.setCancel(true);
    cmdAbort.onClick = [this] { cmdAbort_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
}

void frmUserGIRate::Form_Load() {
    shell::Module1::subCenterForm(*this);
}

void frmUserGIRate::cmdSave_Click() {
    const std::string rating = txtUserGIRating.text();
    // The whole text is tested again at save time, whatever the box let through while typing,
    // because the string itself is handed on to the table and the rating box.
    if (!basic::isNumeric(rating)) {
        ui::msgBox("You must enter an appropriate rating.  This entry will not be saved.",
                   ui::Buttons::OK, ui::Icon::None, "No Entry");
        return;
    }
    try {
        // Profile and food are read from the shared state at the moment of saving, not when the
        // dialog opened.
        storeUserRate(shell::gUserID, shell::gFoodCode, rating);
    } catch (const std::exception&) {
        shell::showTrappedError(shell::currentError(), "cmdSave_Click", name());
        // Leaving here keeps the intake screen from showing a rating that was not stored.
        return;
    }
    // The rating becomes the chosen entry of the intake screen's rating box,
    // whose own handling stores it once more and colours the box.
    if (auto* screen = loadedIntakeScreen()) {
        auto& box = screen->finder.comboChooseRate;
        box.addItem(rating);
        // The selection relies on the new entry being the last one: with 4 entries before, the
        // count is now 5 and index 4 is chosen.
        box.setListIndex(box.listCount() - 1);
    }
    unload();
}

void frmUserGIRate::cmdAbort_Click() {
    unload();
}

void frmUserGIRate::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kRatingHelpTopic);
}

}  // namespace tavora::intake
