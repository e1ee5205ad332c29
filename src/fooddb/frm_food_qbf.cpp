/*
 * Lays out a search dialog and turns the user's choice into a tag that the caller can read.
 * Loading fills the operator combo from the food database and puts a prompt in the text box. OK
 * stores the chosen operator in the tag of txtFoodName and hides the form, which keeps the tag and
 * the typed text for the caller, while Cancel unloads it.
 */
#include "fooddb/frm_food_qbf.h"

#include <string>

#include "fooddb/dialog_look.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/bas_tags.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::fooddb {

namespace {
// Shown on load and put back after a refused entry. It must not be numeric itself, or
// txtFoodName_Change would refuse it as well.
constexpr const char* kPrompt = "Enter Food";
constexpr int kFinderHelpTopic = 10;
}  // namespace

frmFood_QBF::frmFood_QBF() : Form("frmFood_QBF", ui::FormKind::Dialog) {
    frameDialog(*this, "Advance Food Finder Search Tool ", 8010, 1635);
    setLeft(1020);
    setTop(2160);
    paintDialog(*this, Picture1);
    Label3.setTransparent(true);
    Label3.setWordWrap(true);
    Label3.setCaption(
        "Use the drop down list to select a search criteria and enter a word or phrase to apply "
        "to the Food Name search.   The List tab of the Health Register will then display only "
        "those foods that meet your criteria.  You MUST select another tab, such as the \"All\" "
        "tab, to see the other foods after you have made your selection from your find "
        "results.  THIS SEARCHES THE 10,000 MAIN FOODS DATABASE ONLY!");
    Label3.move(60, 120, 6375, 1020);
    cboTextOper1.setStyle(ui::ComboStyle::DropDownList);
    cboTextOper1.setListField("Operator");
    // The list shows Operator, but boundValue yields the OperID of the chosen row, which is what
    // cmdOK_Click stores.
    cboTextOper1.setBoundColumn("OperID");
    cboTextOper1.addColumn("Operator", "Operator");
    cboTextOper1.setDataSource(&datTextOper);
    cboTextOper1.setToolTipText("Select the criteria by which you would like to search.");
    cboTextOper1.move(210, 1260, 1170, 315);
    // The qbfOper given here is a starting value; cmdOK_Click replaces it, so with OperID 1 chosen
    // it goes from 4 to 1.
    txtFoodName.setTag("qbfField=FoodName;qbfType=10;qbfOper=4;");
    txtFoodName.setToolTipText("Enter your search text in this box.");
    txtFoodName.move(1500, 1260, 3804, 288);
    makePictureButton(cmdOK, "OK.png", "Click here to continue with this search.");
    cmdOK.setDefault(true);
    cmdOK.move(120, 150, 1290, 360);
    cmdMoreInfo.setBackColor(kButtonColor);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(120, 630, 1272, 360);
    makePictureButton(cmdCancel, "Cancel.png",
                      "Click here to cancel the search and return to the previous screen.");
    cmdCancel.move(120, 1110, 1290, 360);

    onLoad = [this] { Form_Load(); };
    onDeactivate = [this] { setMousePointer(ui::MousePointer::Default); };
    txtFoodName.onChange = [this] { txtFoodName_Change(); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdCancel.setCancel(true);
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
}

void frmFood_QBF::Form_Load() {
    shell::runTrappedStep(
        [this] {
            datTextOper.setDatabase(&shell::gFoodDb);
            datTextOper.setRecordSource("SELECT * FROM qryTextOpers");
            datTextOper.refresh();
            const auto& rows = datTextOper.recordset();
            for (int row = 0; row < cboTextOper1.rowCount(); ++row) {
                // The same row number is used for the combo and the recordset, so both must list
                // the rows in the same order. If no row has OperID 1, this loop selects nothing.
                if (rows.valueAt(row, rows.fieldIndex("OperID")).toInteger() == 1)
                    cboTextOper1.setListIndex(row);
            }
        },
        "Form_Load", name());
    txtFoodName.setText(kPrompt);
}

void frmFood_QBF::txtFoodName_Change() {
    const auto& text = txtFoodName.text();
    // The text is judged as a whole: "12" is refused, while "B12" and an empty box pass.
    if (text.empty() || !basic::isNumeric(text))
        return;
    ui::msgBox("Please enter letters only, no numbers.");
    txtFoodName.setText(kPrompt);
}

void frmFood_QBF::cmdOK_Click() {
    const auto oper = cboTextOper1.boundValue();
    // Without a selection the bound value is Null and "0" is stored. The tag is set before the
    // form hides, so it is complete when the caller reads it.
    shell::basTags::f_SetTag(txtFoodName, "qbfOper",
                             std::to_string(oper.isNull() ? 0 : basic::cLng(oper.toDouble())));
    hide();
}

void frmFood_QBF::cmdCancel_Click() {
    setMousePointer(ui::MousePointer::Default);
    unload();
}

void frmFood_QBF::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kFinderHelpTopic);
}

}  // namespace tavora::fooddb
