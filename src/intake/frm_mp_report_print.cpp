/*
 * Lets the user pick a text report, a bars report or both for the open meal plan and prints them
 * one after the other. The check boxes choose the reports and the option buttons the bar level;
 * both are read only when Print is clicked. The form passes itself to the printing routines, and
 * it unloads after printing as well as after Cancel.
 */
#include "intake/frm_mp_report_print.h"

#include "intake/dialog_look.h"
#include "intake/meal_plan_print.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::intake {

namespace {

constexpr int kPrintHelpTopic = 280;
constexpr ui::Font kSansSerif{"MS Sans Serif", 8.25, false};

}  // namespace

frmMPReportPrint::frmMPReportPrint() : Form("frmMPReportPrint", ui::FormKind::Dialog) {
    // The controls' places need a client area 2205 high: the window adds its
    // caption bar.
    frameIntakeDialog(*this, "Print Meal Plan Report", 4965, 2205 + 405, Picture1, 3420);
    SSPanel2.setCaption("");
    SSPanel2.move(150, 105, 3180, 1305);
    struct Choice {
        const char* caption;
        const char* toolTip;
        double left, top, width, height;
    };
    // The position in this table is the control index the handlers test: 0 is the text report and
    // 1 the bars report. Reordering the entries would swap what the boxes print.
    const Choice reports[] = {
        {"Print Text Report", "Click here to print a text report.", 108, 144, 1596, 192},
        {"Print Bars Report", "Click here to print a bars report.", 108, 468, 1596, 192}};
    // Position 0 is printed as level 1 and position 1 as level 2, so this order is tied to the
    // choice made in Command1_Click.
    const Choice levels[] = {
        {"Four Bars", "Select this option if you would like to print a four bar report.", 285, 750,
         1590, 195},
        {"Nineteen Bars", "Select this option if you would like to print a nineteen bar report.",
         288, 1008, 1596, 192}};
    for (int i = 0; i < 2; ++i) {
        auto& report = sscReport.add(i);
        report.setCaption(reports[i].caption);
        report.setToolTipText(reports[i].toolTip);
        report.setFont(kSansSerif);
        report.move(reports[i].left, reports[i].top, reports[i].width, reports[i].height);
        auto& level = ssoBars.add(i);
        level.setCaption(levels[i].caption);
        level.setToolTipText(levels[i].toolTip);
        level.setFont(kSansSerif);
        level.move(levels[i].left, levels[i].top, levels[i].width, levels[i].height);
    }
    // One level is chosen from the start, so a bars report has a definite level even if the user
    // never touches the options.
    ssoBars[0].setValue(true);
    sspPanel.setCaption("Progress");
    sspPanel.setFont(kSansSerif);
    sspPanel.setAlignment(ui::Alignment::Left);
    sspPanel.setToolTipText("Displays the progress of your printed report.");
    // The panel's caption stands in its middle: the gauge goes below it.
    sspPanel.move(150, 1545, 3180, 645);
    Gauge1.move(105, 435, 2970, 180);

    // In this array index 0 prints and index 1 leaves without printing; Command1_Click tells them
    // apart by that number.
    makePanelButton(Command1.add(0), "DlgPrint.png", "Click here to print the selected report.",
                    120, 120);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.setBackColor(ui::rgb(192, 192, 192));
    cmdMoreInfo.move(120, 1140, 1260, 360);
    makePanelButton(Command1.add(1), "DlgExit.png",
                    "Click here to cancel printing and return to the previous screen.", 120, 1650);
    Command1[1].setCancel(true);

    onLoad = [this] { Form_Load(); };
    sscReport.handle(&ui::CheckBox::onClick, [this](int index) { sscReport_Click(index); });
    Command1.handle(&ui::CommandButton::onClick, [this](int index) { Command1_Click(index); });
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
}

void frmMPReportPrint::Form_Load() {
    shell::Module1::subCenterForm(*this);
    // Looked up once, at the load: a chooser opened or closed later does not change the box until
    // the dialog is loaded again.
    sscReport[1].setEnabled(!shell::basBuildSQL::IsFormLoaded("frmOpenMealPlan"));
}

void frmMPReportPrint::sscReport_Click(int index) {
    const bool enable = index == 1 && sscReport[1].isChecked();
    ssoBars[0].setEnabled(enable);
    ssoBars[1].setEnabled(enable);
}

// Both buttons share the ending, which restores the pointer and unloads. With neither report
// checked, Print closes the dialog without printing.
void frmMPReportPrint::Command1_Click(int index) {
    setMousePointer(ui::MousePointer::Hourglass);
    if (index == 0) {
        // No second document may start inside the first.
        Command1[0].setEnabled(false);
        // Neither button is enabled again, because the dialog unloads once the reports are done.
        Command1[1].setEnabled(false);
        Gauge1.setValue(0);
        // A printer that failed the text report is not asked for the bars;
        // a failure of some earlier printout has no say here.
        bool textFailed = false;
        if (sscReport[0].isChecked()) {
            MealPlan::subPrintMPText(*this);
            // Read right after the text report and only if that report ran. With both boxes
            // checked, a value of 2 here skips the bars report.
            textFailed = shell::gPrintError == 2;
        }
        // The bars report starts from an empty gauge, not from where the text report left it.
        Gauge1.setValue(0);
        if (sscReport[1].isChecked() && !textFailed) {
            sspPanel.setCaption("Printing Bars Report");
            MealPlan::subPrintMPBars(ssoBars[0].value() ? 1 : 2, *this);
        }
    }
    setMousePointer(ui::MousePointer::Default);
    unload();
}

void frmMPReportPrint::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kPrintHelpTopic);
}

}  // namespace tavora::intake
