/*
 * Lets the user choose reports and runs them on the screen or the printer. The constructor lays
 * out the dialog and wires its buttons; a click leads to screenRun or printRun, which take the
 * chosen reports in the order text, today's bars, average bars. The dialog hands itself to the
 * report routines, which read the dates from it and write progress back. Between printed reports,
 * cancelled looks at the shared gPrintCancel, which Command1_Click clears first. A run that gets
 * through unloads the dialog, so code that follows a run must expect it to be gone.
 */
#include "reports/rec_report.h"

#include "intake/dialog_look.h"
#include "intake/frm_food.h"
#include "nutrients/day_totals.h"
#include "nutrients/nutrient_table_setup.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/numeric.h"
#include "platform/basic/scope_exit.h"
#include "platform/draw/printer.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "reports/bar_page.h"
#include "reports/frm_print_to_screen.h"
#include "reports/printed_daily_log.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::reports {

namespace {

constexpr int kMoreInfoTopic = 5020;
constexpr int kDialogTopic = 10551;
constexpr const char* kFrameTitle = "Health Recorder";

// The indexes 0 and 1 given here are what levelOf reads later. The second option stands 300 units
// below the first: a top of 480 gives 480 and 780.
void makeLevels(ui::ControlArray<ui::OptionButton>& levels, double left, double top) {
    const char* captions[] = {"Four Bar Report", "Nineteen Bar Report"};
    for (int i = 0; i < 2; ++i) {
        auto& option = levels.add(i);
        option.setCaption(captions[i]);
        option.move(left, top + i * 300, 2000, 255);
    }
}

// The picker starts 960 units right of the label: a left of 120 puts it at 1080. Both positions
// count from the frame that holds the pair.
void placeDate(ui::Label& label, const char* caption, ui::DatePicker& picker, double left,
               double top) {
    label.setCaption(caption);
    label.move(left, top + 45, 900, 255);
    picker.setFormat(ui::DateFormat::ShortDate);
    picker.move(left + 960, top, 1500, 315);
}

// Anything but a chosen first option counts as level 2, also when neither option is chosen.
int levelOf(const ui::ControlArray<ui::OptionButton>& levels) {
    return levels[0].value() ? 1 : 2;
}

}  // namespace

RecReport::RecReport() : Form("RecReport", ui::FormKind::TopLevel) {
    fraText.setCaption("");
    fraText.move(60, 60, 2655, 1785);
    sscTextReport.setCaption("Print Text Report Only");
    sscTextReport.move(120, 240, 2400, 255);
    placeDate(lblStartDate, "Start Date", sscStartDate, 120, 720);
    placeDate(lblStopDate, "Stop Date", sscStopDate, 120, 1200);

    fraBars.setCaption("");
    fraBars.move(60, 1800, 2625, 1125);
    sscBarsReport.setCaption("Quorlin Bars (Today)");
    sscBarsReport.move(120, 180, 2400, 255);
    makeLevels(ssoBarFlag, 360, 480);

    fraAvg.setCaption("");
    fraAvg.move(2820, 60, 2595, 2235);
    sscAvgReport.setCaption("Quorlin Bars (Average)");
    sscAvgReport.move(120, 240, 2400, 255);
    makeLevels(ssoAvgBars, 360, 600);
    placeDate(lblAvgStart, "Start Date", sscAvgStart, 60, 1320);
    placeDate(lblAvgStop, "Stop Date", sscAvgStop, 60, 1740);

    frmProgress.setCaption("Progress");
    frmProgress.move(2820, 2340, 2625, 585);
    Gauge1.move(105, 270, 2415, 225);

    // Without size it cannot be seen, yet it can hold the focus. Form_Load gives it the focus, so
    // none of the visible buttons has it when the dialog opens.
    auto& help = Command1.add(3);
    help.setCaption("Help");
    help.move(0, 0, 0, 0);
    help.setTabIndex(0);
    help.setWhatsThisHelpID(kDialogTopic);
    auto& setup = Command1.add(0);
    setup.setCaption("Printer Setup");
    setup.move(120, 1920, 1260, 360);
    setup.setVisible(false);
    intake::makePanelButton(Command1.add(1), "DlgPrint.png",
                            "Click here to print the selected reports.", 120, 150);
    cmdPrintToScreen.setCaption("Print To Screen");
    cmdPrintToScreen.setBackColor(ui::rgb(192, 192, 192));
    cmdPrintToScreen.move(120, 540, 1260, 360);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.setBackColor(ui::rgb(192, 192, 192));
    cmdMoreInfo.move(120, 1140, 1260, 360);
    intake::makePanelButton(cmdCancel, "DlgExit.png",
                            "Click here to return to the previous screen without printing.", 120,
                            2310);
    intake::frameIntakeDialog(*this, "Nutrition Summary Report", 7140, 3000, Picture1, 5580);
    // The date labels stand on their frames, not on the window.
    for (ui::Label* label : {&lblStartDate, &lblStopDate, &lblAvgStart, &lblAvgStop}) {
        label->setBackColor(fraText.backColor());
    }

    onLoad = [this] { Form_Load(); };
    cmdPrintToScreen.onClick = [this] { cmdPrintToScreen_Click(); };
    // One handler serves the whole array; the index it gets is the number passed to add above, so
    // 1 is the print button and 3 the one without size.
    Command1.handle(&ui::CommandButton::onClick, [this](int index) { Command1_Click(index); });
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
    cmdCancel.setCancel(true);
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

void RecReport::Form_Load() {
    shell::Module1::subCenterForm(*this);
    const basic::Date today = basic::today();
    // With all four pickers on today, both ranges start out as a single day.
    for (ui::DatePicker* picker : {&sscAvgStart, &sscAvgStop, &sscStartDate, &sscStopDate}) {
        picker->setDate(today);
    }
    Command1[3].setFocus();
}

void RecReport::setProgressCaption(std::string_view caption) {
    frmProgress.setCaption(std::string(caption));
}

void RecReport::setGaugeMax(int maximum) {
    // The value goes back to 0 before the maximum drops below it, so the gauge does not stand past
    // its end: at 40, a new maximum of 7 resets it first, while at 5 it stays.
    if (Gauge1.value() > maximum) {
        Gauge1.setValue(0);
    }
    Gauge1.setMax(maximum);
}

void RecReport::setGaugeValue(int value) {
    Gauge1.setValue(value);
}

bool RecReport::datesInOrder() {
    // Equal dates pass and give a report of one day. The average range is not looked at here, nor
    // are the text dates when that report is not chosen.
    if (sscTextReport.isChecked() && sscStartDate.date() > sscStopDate.date()) {
        ui::msgBox("Start date cannot be on or after stop date", ui::Buttons::OK,
                   ui::Icon::Critical, "Reselect start or stop date");
        return false;
    }
    return true;
}

// Takes the record date as it stands at the call. Call it after todayHasFood, which may set that
// date to today; both runs do so.
PageFrameText RecReport::todaysFrame() const {
    return {kFrameTitle, shell::gUserName, basic::shortDate(shell::gRecordDate.date)};
}

PageFrameText RecReport::averageFrame() const {
    return {kFrameTitle, shell::gUserName,
            "Average " + basic::shortDate(sscAvgStart.date()) + " to " +
                basic::shortDate(sscAvgStop.date())};
}

bool RecReport::averaged(std::optional<float> result, const std::string& notice,
                         const char* noticeTitle) {
    // No result means that the failure has already been reported, so a second message is left out.
    if (!result) {
        return false;
    }
    // The test is on the rounded whole number: 0.4 becomes 0 and brings the notice, 0.6 becomes 1
    // and passes.
    if (basic::cLng(*result) <= 0) {
        ui::msgBox(notice, ui::Buttons::OK, ui::Icon::Information, noticeTitle);
        return false;
    }
    return true;
}

std::string RecReport::avgNotice() const {
    return "No Foods Recorded From \r\n" + basic::shortDate(sscAvgStart.date()) + " To " +
           basic::shortDate(sscAvgStop.date()) + "\r\nAvg Bar Report Cancelled";
}

bool RecReport::todayHasFood() {
    // The record date's intake, as the intake screen shows it; its date is
    // today while the screen is not open.
    if (ui::forms().find<intake::frmFood>() == nullptr) {
        shell::gRecordDate = basic::DateTime{basic::today(), {}};
    }
    // These two calls come before the test, which reads the total from the shared gNutrBars they
    // work on.
    nutrients::StandardLib::SubGetTodays2();
    nutrients::StandardLib::subCalcBars2();
    if (shell::gNutrBars[1].Total > 0) {
        return true;
    }
    ui::msgBox("No Foods Recorded for " + basic::shortDate(shell::gRecordDate.date) +
                   "\r\nBar Report Cancelled",
               ui::Buttons::OK, ui::Icon::Information, "Print Bar Report");
    return false;
}

void RecReport::setRunning(bool running) {
    // The scope guards of both runs call this after the run, when the dialog is normally unloaded
    // already.
    if (!isLoaded()) {
        return;
    }
    // The zero-size Help button too: Enter or Space on it would close the
    // dialog in the middle of the run.
    for (ui::CommandButton* button : {&Command1[1], &Command1[3], &cmdPrintToScreen, &cmdCancel}) {
        button->setEnabled(!running);
    }
}

void RecReport::cmdPrintToScreen_Click() {
    setRunning(true);
    // Enables the buttons again on each way out, be it a refused date range or an exception. They
    // need to be off meanwhile because the run calls doEvents, which lets clicks through.
    const basic::ScopeExit idle{[this] { setRunning(false); }};
    nutrients::makeNutrientTableAvailable();
    screenRun();
}

void RecReport::screenRun() {
    shell::gScreenMode = "FR";
    auto& screen = ui::forms().get<frmPrintToScreen>();
    screen.show();
    // This way out leaves the dialog loaded, so the user can correct the dates and start again.
    if (!datesInOrder()) {
        return;
    }
    // The average is worked out before anything is drawn; when averaged returns false, neither the
    // log nor the calorie split begins a page.
    if (sscTextReport.isChecked() &&
        averaged(Module6::f_AverageTextRange(*this),
                 "No Foods Recorded From \r\n" + basic::shortDate(sscStartDate.date()) + " To " +
                     basic::shortDate(sscStopDate.date()) + "\r\nText Report Cancelled",
                 "Print Text Report")) {
        screen.subPrintDailyLog(*this);
        Module6::subShowCalorieSplit(screen, *this);
    }
    ui::host().doEvents();
    if (sscBarsReport.isChecked() && todayHasFood()) {
        // The same frame goes to the first page and on to the bar routine, which can then head
        // further pages alike.
        const PageFrameText frame = todaysFrame();
        screen.beginFramedPage(frame);
        Module6::subShowRecorderBars(screen, *this, levelOf(ssoBarFlag), frame);
    }
    ui::host().doEvents();
    if (sscAvgReport.isChecked() &&
        averaged(Module6::f_AverageBars(*this), avgNotice(), "Print Average Bar Report")) {
        const PageFrameText frame = averageFrame();
        screen.beginFramedPage(frame);
        Module6::subShowAverageBars(screen, *this, levelOf(ssoAvgBars), frame);
    }
    // Beginning a page finishes the one before it, but nothing follows the last one, so it is
    // finished here. The dialog then closes before the report window is brought to the front.
    screen.finishPage();
    unload();
    screen.zOrder();
}

bool RecReport::cancelled() {
    // Events have to be handled before the flag is read, or a click on Cancel that is still
    // waiting would be missed.
    ui::host().doEvents();
    if (!shell::gPrintCancel) {
        return false;
    }
    ui::host().printer().endDoc();
    // A true result means that the dialog is already unloaded, so the caller has nothing left to
    // do but return.
    unload();
    return true;
}

void RecReport::printRun() {
    // Unlike the screen run, no average is taken first: subPrinterDailyLog deals with an empty
    // range itself. It also keeps its own failures, so the bar reports can still follow.
    if (sscTextReport.isChecked()) {
        Module6::subPrinterDailyLog(*this);
    }
    if (cancelled()) {
        return;
    }
    if (sscBarsReport.isChecked() && todayHasFood()) {
        Module6::subRefreshPrintRecorder(levelOf(ssoBarFlag), *this, todaysFrame());
    }
    if (cancelled()) {
        return;
    }
    if (sscAvgReport.isChecked() &&
        averaged(Module6::f_AverageBars(*this), avgNotice(), "Print Average Bar Report")) {
        Module6::subPrintAverageBars(*this, levelOf(ssoAvgBars), averageFrame());
    }
    unload();
}

void RecReport::Command1_Click(int index) {
    // Cleared before each run; a cancel left over from an earlier one would otherwise end this run
    // at its first check.
    shell::gPrintCancel = false;
    if (!datesInOrder()) {
        return;
    }
    switch (index) {
        case 0:
            ui::host().printerSetupDialog();
            break;
        case 1: {
            setRunning(true);
            // Declared outside the try block, so after a failure the document is dropped first and
            // the buttons come back while the exception passes on to the caller.
            const basic::ScopeExit idle{[this] { setRunning(false); }};
            // Whatever leaves the run, no half-printed document stays behind.
            try {
                nutrients::makeNutrientTableAvailable();
                printRun();
            } catch (const std::exception&) {
                ui::host().printer().killDoc();
                throw;
            }
            break;
        }
        default:
            unload();
            break;
    }
}

void RecReport::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kMoreInfoTopic);
}

void RecReport::cmdCancel_Click() {
    unload();
}

}  // namespace tavora::reports
