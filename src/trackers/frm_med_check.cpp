/*
 * Shows one medical statistic at a time as editable rows above a chart, and keeps its readings,
 * axis scale and limit lines in the current profile's database file. The update button, a resize
 * and the combo box all end in Combo1_Click, which runs one loadStatistic at a time: units row,
 * readings, columns, then chart. shown_ and units_ hold the name and units row of the last load;
 * the spinners, the save checks and the delete work from them, not from the combo box. A new
 * reading waits in the grid's last row, cannot be saved without a value, and is dropped with a
 * message when the statistic changes or the form closes.
 */
#include "trackers/frm_med_check.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "mainwindow/screen_menus.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/text.h"
#include "platform/draw/fonts.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/bas_rec.h"
#include "shell/medical_files.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"
#include "trackers/delete_popup.h"
#include "trackers/frm_set_time.h"
#include "trackers/medical_chart.h"

namespace tavora::trackers {

namespace {

constexpr double kPanelHeight = 735;
constexpr double kGridMargin = 600;
constexpr double kResizeAllowance = 350;
// The spin buttons stand in a column either side of the chart, the limit
// boxes in the right one, so that they never cover its axis labels.
constexpr double kMedSpinWidth = 225;
constexpr double kLimitBoxWidth = 600;
constexpr const char* kValueMessage = "Value must be number only.  Please re-enter value.";
constexpr const char* kBloodPressure = "Blood Pressure";
// Used by setUpChart in place of the stored scaleMin, so blood pressure has a fixed scale even
// when its units row holds only a scaleMax.
constexpr double kBloodPressureAxisMin = 50;

// Does nothing without a main form or a menu of that name, so the form's events can call it
// unchecked.
void setMenuEnabled(const char* name, bool enabled) {
    if (shell::gMainForm == nullptr) {
        return;
    }
    if (auto* item = shell::gMainForm->menu(name)) {
        item->setEnabled(enabled);
    }
}

// One step of a statistic's load: a failure is reported and the load goes on.
void loadStep(const std::function<void()>& step) {
    // The failure ends with its own step, so loadStatistic still runs the later ones. When the
    // units query throws, for instance, the units stay empty and setUpChart takes its branch
    // without limit lines.
    try {
        step();
    } catch (const std::exception&) {
        const auto error = shell::currentError();
        ui::msgBox("Error " + std::to_string(error.number()) + " in combo1.click event");
    }
}

// Clears the flag of a load in progress however the load ends.
class LoadingScope {
  public:
    explicit LoadingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~LoadingScope() { flag_ = false; }
    // The flag is held by reference and must outlive the scope. A copy would clear it in its own
    // destructor while the load was still running.
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

frmMedCheck::frmMedCheck() : Form("frmMedCheck", ui::FormKind::MdiChild) {
    setCaption("Medical Checker Medical Statistics");
    setControlBox(false);
    move(0, 0, 9420, 6210);

    pctMedicalInfo.setBackColor(ui::rgb(0xC0, 0xC0, 0xC0));
    pctMedicalInfo.setBordered(false);
    pctMedicalInfo.move(0, 0, 9420, kPanelHeight);
    Label2.setCaption("Start Date");
    Label2.move(30, 30, 1185, 240);
    ssdStartDate.setToolTipText(
        "Select the start date for the medical statistic you would like to graph.");
    ssdStartDate.move(0, 270, 1215, 315);
    lblStopDate.setCaption("Stop Date");
    lblStopDate.move(1260, 30, 1185, 240);
    ssdStopDate.setToolTipText(
        "Select the stop date for the medical statistic that you would like to graph.");
    ssdStopDate.move(1230, 270, 1245, 315);
    Label3.setCaption("Select Medical Statistic to Graph:");
    Label3.move(2520, 30, 3600, 240);
    Combo1.setStyle(ui::ComboStyle::DropDownList);
    Combo1.setSorted(true);
    Combo1.setToolTipText("Select which medical statistic you would like to graph.");
    Combo1.move(2490, 270, 3684, 315);
    cmdAdd.setPicture((shell::gProgramFolder / "Graphics" / "AddReading.png").string());
    cmdAdd.setCaption("Add Reading");
    cmdAdd.setToolTipText(
        "Click here to add new data for the selected medical statistic to the table below.");
    cmdAdd.move(6210, 247, 1560, 360);
    cmdLoadData.setCaption("Update Graph Now");
    cmdLoadData.setToolTipText("Click here to update the graph to reflect the new data.");
    cmdLoadData.move(7800, 240, 1545, 360);

    SSDBGrid1.setToolTipText("Displays the values for the selected medical statistic.");
    SSDBGrid1.move(0, 750, 9375, 1260);
    // A reading is filled in its row and saved when the person leaves it;
    // its values are read from the text typed, by the cell's own rule.
    SSDBGrid1.setSavesByRow(true);
    SSDBGrid1.setKeepsTypedText(true);
    SSDBGrid1.setDataSource(&datMedCheck);
    Graph1.setToolTipText("Displays the graph for the selected medical statistic.");
    // 9375 - 225 - 600 leaves the chart 8550 wide between the left spin buttons and the limit
    // boxes; Form_Resize repeats the sum with the real width.
    Graph1.move(kMedSpinWidth, 2040, 9375 - kMedSpinWidth - kLimitBoxWidth, 4200);
    lblScale.setCaption("Scale");
    lblScale.setTransparent(true);
    lblScale.move(240, 2040, 600, 240);
    lblLimits.setCaption("Limit Lines");
    lblLimits.setTransparent(true);
    lblLimits.move(9375 - kLimitBoxWidth - 900 - 60, 2040, 900, 240);
    // spnMax and spnMin keep the left edge of 0 given here, because Form_Resize changes only their
    // top. It moves the two limit spinners to the right edge.
    for (auto* spinner : {&spnMax, &spnMin, &spnHighLimit, &spnLowLimit}) {
        spinner->move(0, 2040, kMedSpinWidth, 465);
    }
    for (auto* box : {&txtRefHigh, &txtRefLow}) {
        box->setFontName("Arial");
        box->setFontSize(7.5);
        box->move(8775, 2505, kLimitBoxWidth, 255);
    }
    datMedCheck.setVisible(false);
    datUOM.setVisible(false);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    Combo1.onClick = [this] { Combo1_Click(); };
    cmdLoadData.onClick = [this] { cmdLoadData_Click(); };
    cmdAdd.onClick = [this] {
        try {
            subStartNewReading();
        } catch (const std::exception&) {
            ui::msgBox("error " + std::to_string(shell::currentError().number()));
        }
    };
    spnHighLimit.onSpinUp = [this] { spnHighLimit_Spin(true); };
    spnHighLimit.onSpinDown = [this] { spnHighLimit_Spin(false); };
    spnLowLimit.onSpinUp = [this] { spnLowLimit_Spin(true); };
    spnLowLimit.onSpinDown = [this] { spnLowLimit_Spin(false); };
    spnMax.onSpinUp = [this] { spnMax_Spin(true); };
    spnMax.onSpinDown = [this] { spnMax_Spin(false); };
    spnMin.onSpinUp = [this] { spnMin_Spin(true); };
    spnMin.onSpinDown = [this] { spnMin_Spin(false); };
    SSDBGrid1.onColumnSetUp = [this] {
        // Column 0 holds the key. It is hidden and locked but must stay in the grid, as the key
        // field is named after it and subDeleteSelectedReadings reads the keys from its cells.
        if (SSDBGrid1.columnCount() > 0) {
            SSDBGrid1.setColumnVisible(0, false);
            SSDBGrid1.setColumnLocked(0, true);
            SSDBGrid1.setKeyField(SSDBGrid1.column(0).dataField);
        }
        subConditionGrid();
    };
    SSDBGrid1.onButtonClick = [this](int) { subSetReadingTime(); };
    SSDBGrid1.onBeforeColUpdate = [this](int column, basic::Variant& value, bool& cancel) {
        SSDBGrid1_BeforeColUpdate(column, value, cancel);
    };
    SSDBGrid1.onBeforeUpdate = [this](bool& cancel) { SSDBGrid1_BeforeUpdate(cancel); };
    // The chart is filled from the record set, not from the grid's cells, so a saved row reaches
    // it only through this new read.
    SSDBGrid1.onAfterUpdate = [this] { subRefreshReadings(); };
    SSDBGrid1.onValidate = [this](bool& cancel) {
        // A new reading without a value waits in its row while the keys go
        // to another control, which has its click; it is refused only as
        // the keys leave it for another row.
        if (refusesSave(SSDBGrid1.writtenRow())) {
            return;
        }
        subCheckEmptyCell();
        cancel = !SSDBGrid1.leaveRow();
    };
    SSDBGrid1.onMouseDown = [this](const ui::MouseEventArgs& args) { SSDBGrid1_MouseDown(args); };
}

void frmMedCheck::subOpenMedicalFile() {
    const auto path = shell::medCheckPath(shell::gUserID);
    // Runs before anything changes, so when it throws, the file open so far and both bindings are
    // still in place.
    requireMedicalFile(path);
    // Asking for the file already open leaves the bindings and a row being filled untouched.
    if (medical_.isOpen() && medical_.path() == path) {
        return;
    }
    if (medical_.isOpen()) {
        // The reading waiting belongs to the file open so far.
        subStoreWaitingReading();
    }
    // A damaged file is repaired with the template's schema (one box says
    // what could not be kept) rather than refused at every open.
    shell::basRec::testOpen(path, {});
    medical_ = db::Database::open(path);
    datMedCheck.setDatabase(&medical_);
    datUOM.setDatabase(&medical_);
}

void frmMedCheck::Form_Load() {
    subOpenMedicalFile();
    // Both dates must be set before the first load below, since readingsQuery is built from them.
    ssdStopDate.setDate(basic::today());
    ssdStartDate.setDate(storedStartDate());
    // Stays off while the form is open; Form_Unload turns it on again once the close can no longer
    // be cancelled.
    setMenuEnabled("mnuPrintSetup", false);
    for (const auto& statistic : medicalStatistics()) {
        Combo1.addItem(std::string(statistic.name));
    }
    // The combo box is sorted, so index 0 is the first name in sorted order, whatever order
    // medicalStatistics() has.
    Combo1.setListIndex(0);
    Graph1.chart().setThickLines(true);
    cmdLoadData_Click();
    setWindowState(ui::WindowState::Maximized);
    show();
    if (shell::gMainForm != nullptr) {
        mainwindow::subSetScreenMenus(*shell::gMainForm, mainwindow::ScreenMenus::MedicalTracker);
    }
}

void frmMedCheck::Form_Activate() {
    subConditionGrid(shown_);
    setMenuEnabled("mnuMedicalStatistics", true);
}

void frmMedCheck::Form_Resize() {
    // A minimized form keeps its layout and also skips the reload at the end.
    if (windowState() == ui::WindowState::Minimized) {
        return;
    }
    pctMedicalInfo.setWidth(scaleWidth());
    SSDBGrid1.setWidth(pctMedicalInfo.width());
    Graph1.setLeft(kMedSpinWidth);
    Graph1.setWidth(std::max(0.0, pctMedicalInfo.width() - kMedSpinWidth - kLimitBoxWidth));
    // The grid gets the height the other parts leave: a form 6210 high with a chart of 4200 gives
    // 6210 - 735 - 4200 - 350 = 925. On a form too short for them the height stops at 0 instead of
    // going negative.
    SSDBGrid1.setHeight(
        std::max(0.0, height() - pctMedicalInfo.height() - Graph1.height() - kResizeAllowance));
    Graph1.setTop(SSDBGrid1.top() + SSDBGrid1.height());
    const double right = pctMedicalInfo.width();
    const double bottom = Graph1.top() + Graph1.height();
    // The spinners are placed first because the limit boxes take their position from them:
    // txtRefHigh directly below the upper one, txtRefLow directly above the lower one.
    spnHighLimit.move(right - spnHighLimit.width(), Graph1.top());
    spnLowLimit.move(right - spnLowLimit.width(), bottom - spnLowLimit.height());
    txtRefHigh.move(right - txtRefHigh.width(), spnHighLimit.top() + spnHighLimit.height());
    txtRefLow.move(right - txtRefLow.width(), spnLowLimit.top() - txtRefLow.height());
    spnMax.setTop(Graph1.top());
    spnMin.setTop(bottom - spnMin.height());
    lblScale.move(spnMax.left() + spnMax.width() + 60, Graph1.top());
    // Inside the chart's top corners, as far in from its edges as each other.
    lblLimits.move(Graph1.left() + Graph1.width() - lblLimits.width() - 60, Graph1.top());
    // Reloading sets the grid's columns up again for the new width. If the resize arrives in the
    // middle of a load, through one of its doEvents calls, Combo1_Click only notes it and loads
    // once more afterwards.
    cmdLoadData_Click();
}

void frmMedCheck::Form_Unload(bool& cancel) {
    // A value its cell refuses keeps the screen, the keys in the cell.
    if (!SSDBGrid1.takePendingEdit()) {
        cancel = true;
        return;
    }
    try {
        subStoreWaitingReading();
    } catch (const std::exception&) {
        // The row stays on the screen to be saved again.
        shell::showTrappedError(shell::currentError(), "Form_Unload", "frmMedCheck");
        cancel = true;
        return;
    }
    setMenuEnabled("mnuPrintSetup", true);
    // Only the start date is kept for later; the stop date goes back to today at each Form_Load.
    storeStartDate(ssdStartDate.date());
}

void frmMedCheck::cmdLoadData_Click() {
    // Equal dates pass. A refused period never reaches Combo1_Click, so the grid and the chart
    // keep what they show.
    if (ssdStartDate.date() > ssdStopDate.date()) {
        ui::msgBox("The start date must be on or before the stop date.", ui::Buttons::OK,
                   ui::Icon::Exclamation, "Medical Statistics Period");
        return;
    }
    Combo1_Click();
}

void frmMedCheck::Combo1_Click() {
    // A load asked for while another waits on pending events runs after it.
    if (loading_) {
        loadWanted_ = true;
        return;
    }
    LoadingScope scope(loading_);
    // Each turn reads the combo box and the dates afresh, so three clicks during one load cost one
    // further load, not three, and the last choice wins.
    do {
        // Cleared before the load and not after it, or a request arriving while loadStatistic
        // handles events would be lost.
        loadWanted_ = false;
        loadStatistic();
    } while (loadWanted_);
}

void frmMedCheck::loadStatistic() {
    // The name is read once, so every step below serves the same statistic even if the combo box
    // changes during a doEvents call.
    const std::string name = basic::trim(Combo1.text());
    const MedicalStatistic* statistic = findStatistic(name);
    if (statistic == nullptr || !medical_.isOpen()) {
        return;
    }
    // Kept apart from units_ until shown_ changes as well. A spinner clicked during the doEvents
    // below stores its value under shown_ with the step from units_, so the two must belong to the
    // same statistic.
    std::optional<UnitsRow> units;
    loadStep([&] {
        datUOM.setRecordSource(unitsQuery(name));
        datUOM.refresh();
        units = readUnitsRow(datUOM.recordset());
    });
    SSDBGrid1.setCaption(name);
    ui::host().doEvents();
    loadStep([&] {
        // The grid saves the reading waiting in it before it reads the rows
        // again, as the statistic shown so far's; one without a value stays
        // in its row, unless another statistic is chosen.
        if (name != shown_) {
            subDropValuelessReading();
        }
        SSDBGrid1.removeColumns();
        datMedCheck.setRecordSource(readingsQuery(name, ssdStartDate.date(), ssdStopDate.date()));
        datMedCheck.refresh();
    });
    // Changed only after the refresh: a save set off by it finds the value columns through shown_,
    // which must still name the statistic the waiting row belongs to.
    shown_ = name;
    units_ = std::move(units);
    ui::host().doEvents();
    loadStep([&] { prepareColumns(); });
    loadStep([&] { setUpChart(*statistic); });
    ui::host().doEvents();
    loadStep([&] {
        // The readings come last, once setUpChart has set the scale and the limit lines. Without a
        // record set the chart is still redrawn, to show those settings.
        if (datMedCheck.hasRecordset()) {
            fillMedicalChart(Graph1.chart(), datMedCheck.recordset(), *statistic);
        }
        Graph1.refresh();
    });
}

void frmMedCheck::prepareColumns() {
    // A row holds one line of the screen's text with 6 pixels to spare.
    const double textHeight = draw::Fonts::shared().lineMetrics(ui::Font{}).height();
    // The 6 pixels are turned into the twips used for sizes here: at 15 twips a pixel they add 90
    // to the text height.
    SSDBGrid1.setRowHeight(textHeight + 6 * ui::host().screen().twipsPerPixelY);
    for (int c = 0; c < SSDBGrid1.columnCount(); ++c) {
        const auto& field = SSDBGrid1.column(c).dataField;
        if (field == "Time") {
            SSDBGrid1.setColumnCaption(c, "Time");
            // Time is the only column given a button here, which is why the onButtonClick handler
            // can ignore the column it is passed.
            SSDBGrid1.setColumnButton(c, true);
            SSDBGrid1.setColumnFormat(c, "Long Time");
        } else if (field == "Date") {
            SSDBGrid1.setColumnFormat(c, "Short Date");
        }
        SSDBGrid1.setColumnAlignment(c, ui::Alignment::Center);
    }
}

// Needs units_ to be that of the same statistic already. An absent limit is passed on as nullopt,
// which takes the line off the chart, so nothing remains from the statistic shown before.
void frmMedCheck::setUpChart(const MedicalStatistic& statistic) {
    auto& chart = Graph1.chart();
    if (!units_) {
        ui::msgBox("The units and limits of \"" + std::string(statistic.name) +
                       "\" are missing from this profile's medical file.  The chart scales "
                       "itself and shows no limit lines.",
                   ui::Buttons::OK, ui::Icon::Exclamation, "Medical Statistics");
        chart.setHighLimit(std::nullopt);
        chart.setLowLimit(std::nullopt);
        chart.setFixedScale(false);
        chart.setGraphTitle(std::string(statistic.name));
        showLimitTexts();
        return;
    }
    const auto& units = *units_;
    chart.setHighLimit(units.referenceHigh
                           ? std::optional<double>(limitLineValue(*units.referenceHigh))
                           : std::nullopt);
    chart.setLowLimit(units.referenceLow
                          ? std::optional<double>(limitLineValue(*units.referenceLow))
                          : std::nullopt);
    showLimitTexts();
    const bool bloodPressure = statistic.name == kBloodPressure;
    const auto axisMin =
        bloodPressure ? std::optional<double>(kBloodPressureAxisMin) : units.scaleMin;
    // The scale is fixed only when both ends are known; otherwise the chart scales itself and
    // stepScale ignores its spinners. Blood pressure with a scaleMax of 200 gets an axis from 50
    // to 200.
    chart.setFixedScale(units.scaleMax.has_value() && axisMin.has_value());
    if (chart.fixedScale()) {
        chart.setYAxisMax(*units.scaleMax);
        chart.setYAxisMin(*axisMin);
    }
    chart.setGraphTitle(std::string(statistic.name) + " (" + units.unit + ")");
}

// The boxes copy the chart's lines, so this has to follow each change of a limit. A missing line
// gives an empty box.
void frmMedCheck::showLimitTexts() {
    const auto& chart = Graph1.chart();
    txtRefHigh.setText(chart.highLimit() ? basic::cStr(*chart.highLimit()) : std::string());
    txtRefLow.setText(chart.lowLimit() ? basic::cStr(*chart.lowLimit()) : std::string());
}

// Runs the query of the last load again, so a period changed in the pickers but not yet loaded has
// no effect here. Columns, scale and limit lines stay as they are.
void frmMedCheck::subRefreshReadings() {
    const MedicalStatistic* statistic = findStatistic(shown_);
    if (statistic == nullptr) {
        return;
    }
    datMedCheck.refresh();
    fillMedicalChart(Graph1.chart(), datMedCheck.recordset(), *statistic);
    Graph1.refresh();
}

void frmMedCheck::subConditionGrid(const std::string& /*statistic*/) {
    // The hidden key column takes no share of the width. A grid 9375 wide with four visible
    // columns gives each (9375 - 600) / 4 = 2193.75; a grid with no column besides the key is left
    // alone.
    const int shown = SSDBGrid1.columnCount() - 1;
    if (shown <= 0) {
        return;
    }
    const double width = std::max(0.0, (SSDBGrid1.width() - kGridMargin) / shown);
    for (int c = 1; c <= shown; ++c) {
        SSDBGrid1.setColumnWidth(c, width);
    }
}

void frmMedCheck::spnHighLimit_Spin(bool up) {
    stepLimit(true, up);
}
void frmMedCheck::spnLowLimit_Spin(bool up) {
    stepLimit(false, up);
}
void frmMedCheck::spnMax_Spin(bool up) {
    stepScale(true, up);
}
void frmMedCheck::spnMin_Spin(bool up) {
    stepScale(false, up);
}

// Moves the line from where the chart has it now: at 80 with a delta of 5, up gives 85 and down
// 75. The new value goes to the chart, the text box, the file and units_, which must stay in step.
// Without a units row, a delta or an existing line the click does nothing.
void frmMedCheck::stepLimit(bool high, bool up) {
    auto& chart = Graph1.chart();
    const auto line = high ? chart.highLimit() : chart.lowLimit();
    if (!units_ || !units_->delta || !line) {
        return;
    }
    const double value = *line + (up ? *units_->delta : -*units_->delta);
    if (high) {
        chart.setHighLimit(value);
    } else {
        chart.setLowLimit(value);
    }
    showLimitTexts();
    storeUnitsField(medical_, shown_, high ? UnitsField::ReferenceHigh : UnitsField::ReferenceLow,
                    value);
    (high ? units_->referenceHigh : units_->referenceLow) = value;
    subRefreshReadings();
}

void frmMedCheck::stepScale(bool top, bool up) {
    auto& chart = Graph1.chart();
    if (!units_ || !units_->delta || !chart.fixedScale()) {
        return;
    }
    const double delta = up ? *units_->delta : -*units_->delta;
    double value = (top ? chart.yAxisMax() : chart.yAxisMin()) + delta;
    // The minimum stops at 0: from 5, a step down of 10 gives 0, not -5. The maximum needs no such
    // floor, as the next test holds it above the minimum.
    if (!top && value < 0) {
        value = 0;
    }
    // The axis keeps its maximum above its minimum.
    if (top ? value <= chart.yAxisMin() : value >= chart.yAxisMax()) {
        // Nothing has been changed at this point, so a refused step leaves chart, units_ and file
        // agreeing. On an axis from 50 to 60 with a delta of 10, lowering the top would give 50
        // and is refused.
        return;
    }
    if (top) {
        chart.setYAxisMax(value);
        units_->scaleMax = value;
    } else {
        chart.setYAxisMin(value);
        units_->scaleMin = value;
    }
    storeUnitsField(medical_, shown_, top ? UnitsField::ScaleMax : UnitsField::ScaleMin, value);
    subRefreshReadings();
}

// Compares the column's data field with the valueColumns of the statistic shown, so its position
// in the grid does not matter. An index out of range, or no statistic shown, answers false, which
// lets callers pass the current column unchecked.
bool frmMedCheck::isValueColumn(int column) const {
    const MedicalStatistic* statistic = findStatistic(shown_);
    if (statistic == nullptr || column < 0 || column >= SSDBGrid1.columnCount()) {
        return false;
    }
    const auto& field = SSDBGrid1.column(column).dataField;
    return std::find(statistic->valueColumns.begin(), statistic->valueColumns.end(), field) !=
           statistic->valueColumns.end();
}

// The grid keeps typed text, so a value can arrive here as text; it is replaced through the
// reference by a date or a number, or refused through cancel. Columns that are neither the Date
// nor a value column pass unchanged, and so do values that are already numbers.
void frmMedCheck::SSDBGrid1_BeforeColUpdate(int column, basic::Variant& value, bool& cancel) {
    const auto& field = SSDBGrid1.column(column).dataField;
    if (field == "Date") {
        std::optional<basic::Date> date;
        // A value that already holds a date skips the text parser; of a DateTime only the date is
        // kept.
        if (value.kind() == basic::Variant::Kind::Date ||
            value.kind() == basic::Variant::Kind::DateTime) {
            date = value.toDate();
        } else if (auto read = basic::parseDateText(value.toTextOrEmpty())) {
            date = read->date;
        }
        if (!date) {
            ui::msgBox(
                "Date field must be valid date.\r\nPlease re-enter using an appropriate "
                "format.\r\nFor example, February 15, 2000 could be entered 2-15-00 or 2/15/00.",
                ui::Buttons::OK, ui::Icon::Critical, "Data Entry Error");
            cancel = true;
            return;
        }
        value = *date;
        return;
    }
    if (!isValueColumn(column) || value.isNumber()) {
        return;
    }
    const std::string text = basic::trim(value.toTextOrEmpty());
    if (text.empty()) {
        // The cell is left empty: a 0 would be a reading never taken.
        ui::msgBox(kValueMessage);
        // cancel stays false, so the person can leave the cell. A new row still cannot be saved
        // until hasValue finds a value in it.
        value = basic::Variant::null();
        return;
    }
    if (auto number = readingValue(text)) {
        value = *number;
        return;
    }
    ui::msgBox(kValueMessage);
    cancel = true;
}

void frmMedCheck::subCheckEmptyCell() {
    const int row = SSDBGrid1.row();
    const int column = SSDBGrid1.col();
    // Only a null counts as empty here, which is what SSDBGrid1_BeforeColUpdate puts in a cell
    // left blank. The message does not hold the person in the cell; that is up to leaveRow in the
    // onValidate handler.
    if (row < 0 || !isValueColumn(column) || !SSDBGrid1.cellValue(row, column).isNull()) {
        return;
    }
    ui::msgBox(kValueMessage);
}

// One filled value column is enough: a statistic with two of them accepts a row where only one is
// given. Text made of spaces counts as empty.
bool frmMedCheck::hasValue(int row) const {
    for (int c = 0; c < SSDBGrid1.columnCount(); ++c) {
        if (isValueColumn(c) && !basic::trim(SSDBGrid1.cellValue(row, c).toTextOrEmpty()).empty()) {
            return true;
        }
    }
    return false;
}

// Only the last row is tested for being new. In an empty grid last is -1, and so is the answer.
int frmMedCheck::newReadingRow() const {
    const int last = SSDBGrid1.rowCount() - 1;
    return last >= 0 && SSDBGrid1.isNewRow(last) ? last : -1;
}

// Rows stored earlier are not refused, even with their values cleared, and a negative row passes
// as nothing to save.
bool frmMedCheck::refusesSave(int row) const {
    return row >= 0 && row == newReadingRow() && !hasValue(row);
}

void frmMedCheck::SSDBGrid1_BeforeUpdate(bool& cancel) {
    if (!refusesSave(SSDBGrid1.writtenRow())) {
        return;
    }
    // Saved by the grid before it reads its rows again, the reading simply
    // stays in its row.
    if (!SSDBGrid1.savingUnasked()) {
        ui::msgBox(kValueMessage);
    }
    cancel = true;
}

void frmMedCheck::subStoreWaitingReading() {
    // Must come first, because SSDBGrid1_BeforeUpdate would refuse to save such a row and it would
    // stay in the grid.
    subDropValuelessReading();
    SSDBGrid1.leaveRow();
}

void frmMedCheck::subDropValuelessReading() {
    const int row = newReadingRow();
    if (row < 0 || hasValue(row)) {
        return;
    }
    // Date and time are read before cancelRow takes the row away, since the message names them.
    // Without a time, the date stands alone.
    std::string when = SSDBGrid1.cellText(row, SSDBGrid1.columnNamed("Date"));
    if (SSDBGrid1.hasColumn("Time")) {
        const std::string time = SSDBGrid1.cellText(row, SSDBGrid1.columnNamed("Time"));
        when += time.empty() ? "" : " " + time;
    }
    SSDBGrid1.cancelRow();
    ui::msgBox("The reading of " + when + " had no value and was not stored.");
}

void frmMedCheck::SSDBGrid1_MouseDown(const ui::MouseEventArgs& args) {
    if (args.button == ui::mouse::Right) {
        popUpDeleteMenu("mnuDeleteMedicalStatistic");
    }
}

void frmMedCheck::subStartNewReading() {
    if (shown_.empty() || !medical_.isOpen()) {
        return;
    }
    // A reading being filled that has no value yet stays current instead.
    const int row = SSDBGrid1.addNewRow({{"Date", basic::Variant(basic::today())}});
    if (row >= 0) {
        // Index 0 is the hidden key. With three or more columns the third becomes current,
        // otherwise the second, so the index stays in range.
        SSDBGrid1.setCol(SSDBGrid1.columnCount() > 2 ? 2 : 1);
        // The row being filled is the one highlighted.
        SSDBGrid1.clearSelection();
        SSDBGrid1.addSelBookmark(SSDBGrid1.rowBookmark(row));
    }
    // The person fills the new row next, its Time first.
    if (SSDBGrid1.isUsable()) {
        SSDBGrid1.setFocus();
    }
}

void frmMedCheck::subDeleteSelectedReadings() {
    if (shown_.empty() || !datMedCheck.hasRecordset()) {
        return;
    }
    const std::string key = datMedCheck.recordset().fieldName(0);
    // The keys are collected before prepareForRead, because saving the waiting reading can change
    // the rows and with them what a bookmark points to. A new row is skipped, having no stored
    // record to delete.
    std::vector<std::int64_t> keys;
    for (const auto& mark : SSDBGrid1.selBookmarks()) {
        const int row = SSDBGrid1.rowOf(mark);
        if (row >= 0 && !SSDBGrid1.isNewRow(row)) {
            keys.push_back(SSDBGrid1.cellValue(row, 0).toInteger());
        }
    }
    // The reading waiting in the grid is saved before the rows change.
    SSDBGrid1.prepareForRead();
    {
        // commit is reached only when every delete has gone through.
        auto transaction = medical_.transaction();
        for (const auto id : keys) {
            // Table and column names cannot be bound as parameters, so they are quoted into the
            // text, while the id is bound. shown_ is a name that findStatistic has recognised.
            medical_.execute("DELETE FROM \"" + shown_ + "\" WHERE \"" + key + "\" = ?", {id});
        }
        transaction.commit();
    }
    subRefreshReadings();
}

void frmMedCheck::subSetReadingTime() {
    const int row = SSDBGrid1.row();
    if (row < 0 || !SSDBGrid1.hasColumn("Time")) {
        return;
    }
    const int column = SSDBGrid1.columnNamed("Time");
    auto& dialog = ui::forms().create<frmSetTime>();
    dialog.move(SSDBGrid1.columnLeft(column), SSDBGrid1.top() + 100);
    const auto current = SSDBGrid1.cellValue(row, column);
    // An empty cell leaves the dialog at its own starting time.
    if (!current.isNull() && !current.toTextOrEmpty().empty()) {
        dialog.dtTime.setTime(current.toDateTime().time);
    }
    dialog.show(ui::ShowMode::Modal);
    // Copied out before unload, after which the dialog is not read again. It is empty when no time
    // was chosen, and the cell then keeps its value.
    const auto chosen = dialog.chosenTime;
    dialog.unload();
    if (chosen) {
        // The date part is only a default one; the column's Long Time format shows just the time.
        SSDBGrid1.setCellValue(row, column, basic::DateTime{basic::Date(), *chosen});
        // The value is typed next: its first cell becomes the current one.
        for (int c = 0; c < SSDBGrid1.columnCount(); ++c) {
            if (isValueColumn(c)) {
                SSDBGrid1.setCol(c);
                break;
            }
        }
    }
}

}  // namespace tavora::trackers
