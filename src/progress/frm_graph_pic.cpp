/*
 * Graphs one statistic per day over a range of dates, with its target as a second line. gather
 * reads the values of the range into data_ and targets_; subPlotData then draws the one chosen in
 * the list. A series code links the parts: it is the list entry's item data, the key into
 * kSeriesRules and the row in data_. Choosing an entry plots from what was gathered, while a new
 * date range counts only after the load button has run gather again. plotting_ keeps the list from
 * plotting while it is being filled.
 */
#include "progress/frm_graph_pic.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "mainwindow/layout_rule.h"
#include "nutrients/nutrient_table_setup.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/text.h"
#include "platform/db/database.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::progress {

namespace {

// Height of the strip with the pickers and options; the graph starts 15 below it.
constexpr double kStripHeight = 855;

// Tells subPlotData where the second line comes from and whether a caption goes with it. The four
// shares set a line without a caption, Duration and Rating can change from day to day, and None
// leaves the line at 0.
enum class Target {
    None,
    Calories,
    Nutrient,
    Exercise,
    Duration,
    BodyFat,
    BodyMass,
    Weight,
    FatShare,
    CarbShare,
    ProteinShare,
    AlcoholShare,
    Lean,
    Rating
};

// How each series code is drawn.
struct SeriesRule {
    // The codes from first to last, both included, share this rule.
    int first;
    int last;
    const char* leftTitle;  // nullptr: from the nutrient's unit
    // Number pattern of the data labels. A nullptr marks a code without a rule, and subPlotData
    // then sets no titles or target.
    const char* format;
    bool symbols;  // always symbols; otherwise as "Show Symbols" says
    Target target;
};

// The ranges do not overlap. The last row is the fallback that ruleOf returns when nothing
// matches, so new rules go above it. Codes 56 and 57 have no rule because they are drawn only as
// companions of 55.
constexpr std::array<SeriesRule, 17> kSeriesRules{{
    {1, 1, "Calories", "####", false, Target::Calories},
    {2, 21, nullptr, "###.##", false, Target::Nutrient},
    {36, 36, "Glasses", "####", true, Target::None},
    {37, 37, "Cups", "####", true, Target::None},
    {38, 38, "Calories", "####", true, Target::Exercise},
    {39, 39, "Duration In Minutes", "####", true, Target::Duration},
    {40, 40, "Percent", "###", true, Target::BodyFat},
    {41, 41, "Index", "###.##", true, Target::BodyMass},
    {43, 49, "Inches", "###.#\"", true, Target::None},
    {50, 50, "Pounds", "####", true, Target::Weight},
    {51, 51, "Percent", "###\\%", true, Target::FatShare},
    {52, 52, "Percent", "###\\%", true, Target::CarbShare},
    {53, 53, "Percent", "###\\%", true, Target::ProteinShare},
    {54, 54, "Percent", "###\\%", true, Target::AlcoholShare},
    {55, 55, "Weight/Lbs.", "####", true, Target::Lean},
    {58, 58, "Personal Rating", "####", true, Target::Rating},
    {0, 0, nullptr, nullptr, false, Target::None},
}};

// Target amounts of the nutrient positions: amount per bar and units.
struct NutrientUnit {
    // The nutrient's place in shell::gNutrBars, which is also its series code.
    int position;
    // The target is the number of target bars times this: 3 bars at position 7 give 720
    // milligrams.
    double perBar;
    const char* word;  // of the target caption
    const char* leftTitle;
};
constexpr std::array<NutrientUnit, 16> kNutrientUnits{{
    {2, 2, " Grams", "Grams"},
    {3, 2, " Grams", "Grams"},
    {4, 2, " Grams", "Grams"},
    {5, 2, " Grams", "Grams"},
    {6, 30, " Millirams", "Milligrams"},
    {7, 240, " Milligrams", "Milligrams"},
    {8, 350, " Milligrams", "Milligrams"},
    {9, 4, " Grams", "Grams"},
    {10, 2, " Grams", "Grams"},
    {13, 4, " Grams", "Grams"},
    {16, 4, " Grams", "Grams"},
    {17, 500, " IUs", "IUs"},
    {18, 6, " Milligrams", "Milligrams"},
    {19, 0.1, " Grams", "Grams"},
    {20, 1.8, " Milligrams", "Milligrams"},
    {21, 2, " Grams", "Grams"},
}};

// A list entry and the code stored with it; the code does the work, so the captions can be
// reordered freely.
struct ListedSeries {
    const char* caption;
    int code;
};
// These stand before the nutrients in the list. The first one is selected after each filling, so
// Weight is the graph shown at first.
constexpr std::array<ListedSeries, 6> kLeadingSeries{{{"Weight", 50},
                                                      {"Lean Body Weight", 55},
                                                      {"Body Fat", 40},
                                                      {"Body Mass Index", 41},
                                                      {"Exercise Calories Burned", 38},
                                                      {"Exercise Duration", 39}}};
constexpr std::array<ListedSeries, 14> kTrailingSeries{{{"% Fat Consumed", 51},
                                                        {"% Carbohydrates Consumed", 52},
                                                        {"% Protein Consumed", 53},
                                                        {"% Alcohol Consumed", 54},
                                                        {"Water Glasses", 36},
                                                        {"Coffee/Tea Cups", 37},
                                                        {"Chest", 43},
                                                        {"Abdomen", 44},
                                                        {"Buttocks", 45},
                                                        {"RThigh", 46},
                                                        {"RCalf", 47},
                                                        {"RBicep", 48},
                                                        {"RForearm", 49},
                                                        {"Personal Rating", 58}}};

// The search leaves out the last row, and find_if returns the end of its range when nothing
// matches. That end is the fallback row, so the result can always be dereferenced: 46 finds the
// rule for 43 to 49, and 42 finds the fallback.
const SeriesRule& ruleOf(int code) {
    const auto found =
        std::find_if(kSeriesRules.begin(), kSeriesRules.end() - 1,
                     [code](const SeriesRule& r) { return code >= r.first && code <= r.last; });
    return *found;
}

std::optional<NutrientUnit> unitOf(int position) {
    for (const auto& unit : kNutrientUnits) {
        if (unit.position == position) {
            return unit;
        }
    }
    return std::nullopt;
}

// A number as captions show it: plain, up to 15 significant digits.
std::string plain(double value) {
    // Fifteen digits hide the rounding of binary fractions: 3 bars of 0.1 show as 0.3 and not as
    // 0.30000000000000004.
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}

// Form_Load hands over its work in separate steps, so an error held back by runTrappedStep ends
// only the step it came from.
void trapped(const std::function<void()>& step, const char* place) {
    shell::runTrappedStep(step, place, "frmGraphPic");
}

}  // namespace

frmGraphPic::frmGraphPic() : Form("frmGraphPic", ui::FormKind::MdiChild) {
    setCaption("Progress Graphs");
    setControlBox(false);
    setWindowState(ui::WindowState::Maximized);
    move(0, 0, 9480, 5865);
    pctFoodInfo.setBordered(false);
    pctFoodInfo.setBackColor(ui::rgb(0xF2, 0xED, 0xDA));
    pctFoodInfo.move(0, 0, 9480, kStripHeight);
    Label1.setCaption("Start Date");
    Label1.setTransparent(true);
    Label1.move(0, 30, 1245, 210);
    ssStartDate.move(0, 240, 1245, 315);
    ssStartDate.setToolTipText("Select the start date of the range you would like to graph.");
    Label2.setCaption("End Date");
    Label2.setTransparent(true);
    Label2.move(1320, 30, 1245, 210);
    ssStopDate.move(1320, 240, 1245, 315);
    ssStopDate.setToolTipText("Select the end date of the range you would like to graph.");
    lblStats.setCaption("Personal Statistics Selector");
    lblStats.setTransparent(true);
    lblStats.move(2790, 30, 2700, 210);
    cboConsumed.setStyle(ui::ComboStyle::DropDownList);
    cboConsumed.move(2790, 240, 2700, 315);
    cboConsumed.setToolTipText("Select which personal statistic you would like to graph.");
    cmdGetData.setCaption("&Load Data to Graph");
    // Off until a date changes, as the graph already matches the dates shown.
    cmdGetData.setEnabled(false);
    cmdGetData.setToolTipText("Click here to load selected data to the graph.");
    cmdGetData.move(6360, 240, 1815, 345);
    struct Option {
        ui::CheckBox* box;
        const char* caption;
        double width;  // room for the caption on one line beside the box
        bool checked;
        const char* tip;
    };
    const std::array<Option, 6> options{{
        {&chkDataLabels, "Data Labels", 1500, false,
         "Check this option to display data labels on the graph."},
        {&chkTrendLine, "Trend", 1020, false, "Check here to show a trend line on the graph."},
        {&chkMean, "Average", 1260, false, "Check here to show an average line on the graph."},
        {&chkThickLines, "Thick Lines", 1500, false,
         "Check here to display thick lines on the graph."},
        {&chkZeroData, "Show Zero Data", 1920, true,
         "Check here to show data points where the data is zero."},
        {&chkMarkers, "Show Symbols", 1800, true,
         "Check here to show symbols on each point of the graph."},
    }};
    // The boxes stand in one row with gaps of 60: the first at 0, the second at 1560, the third at
    // 2640. A wider box moves those after it.
    double left = 0;
    for (const auto& option : options) {
        option.box->setCaption(option.caption);
        option.box->setValue(option.checked ? ui::check::Checked : ui::check::Unchecked);
        option.box->setToolTipText(option.tip);
        option.box->move(left, 600, option.width, 240);
        // All six share one handler, since applyOptions reads each box again.
        option.box->onClick = [this] { applyOptions(); };
        left += option.width + 60;
    }
    Graph1.move(0, 870, 9480, 4995);
    Graph1.setToolTipText("Displays the graph for the selected statistics above.");
    // Both captions start hidden; subPlotData shows them only for a series that has something to
    // say there.
    for (auto* panel : {&lblTarget, &lblRDI}) {
        panel->setVisible(false);
        panel->setBackColor(ui::colors::White);
        panel->move(0, 0, 2800, 255);
    }

    onLoad = [this] { Form_Load(); };
    // Each activation builds the list anew from the nutrient table and goes back to its first
    // entry.
    onActivate = [this] { fillStatistics(); };
    onResize = [this] { Form_Resize(); };
    cboConsumed.onClick = [this] {
        // Skips selections made while the list is being filled, and the -1 that cmdGetData_Click
        // sets for a moment.
        if (!plotting_ && cboConsumed.listIndex() >= 0) {
            // Lean body weight raises the count to three sets, so it goes back to two before each
            // plot.
            Graph1.chart().setSetCount(2);
            subPlotData(static_cast<int>(cboConsumed.itemData(cboConsumed.listIndex())));
        }
    };
    cmdGetData.onClick = [this] { cmdGetData_Click(); };
    for (auto* picker : {&ssStartDate, &ssStopDate}) {
        // A new date only unlocks the button; the graph keeps its range until the data is loaded.
        picker->onChange = [this] { cmdGetData.setEnabled(true); };
        picker->onClick = [this] { cmdGetData.setEnabled(true); };
    }
}

// The order matters: gather needs the dates, and fillStatistics needs the nutrient table and,
// because it plots its first entry, the gathered data.
void frmGraphPic::Form_Load() {
    trapped([this] { Graph1.chart().setDrawZeroPoints(true); }, "frmGraphPic Form Load functions");
    trapped(
        [this] {
            // Fourteen days back with today included makes the 15 days passed to gather below.
            ssStartDate.setDate(basic::today().addDays(-14));
            ssStopDate.setDate(basic::today());
        },
        "frmGraphPic Form Load functions");
    trapped(
        [] {
            // A row that cannot be read is told once; the others still load.
            bool told = false;
            nutrients::loadNutrientTable(
                shell::gFoodDb, nutrients::WorkingFields::Keep, [&told](const basic::Error& error) {
                    if (!std::exchange(told, true))
                        shell::showTrappedError(error, "frmGraphPic Form Load functions",
                                                "frmGraphPic");
                });
        },
        "frmGraphPic Form Load functions");
    show();
    trapped([this] { gather(ssStartDate.date(), 15); }, "frmGraphPic Form Load functions");
    // Setting the dates above may have switched the button on through onChange, though their data
    // is now loaded.
    cmdGetData.setEnabled(false);
    trapped([this] { fillStatistics(); }, "frmGraphPic Form Load functions");
}

// Fills the list in three parts, fixed series, nutrients and fixed series again, then selects the
// first entry, which plots it.
void frmGraphPic::fillStatistics() {
    plotting_ = true;
    Graph1.chart().setSymbols(false);
    cboConsumed.clear();
    const auto add = [this](const std::string& caption, int code) {
        cboConsumed.addItem(caption);
        cboConsumed.setItemData(cboConsumed.listCount() - 1, code);
    };
    for (const auto& series : kLeadingSeries) {
        add(series.caption, series.code);
    }
    // Positions count from 1, and the position itself becomes the series code. Groups from 3 up
    // and positions 11 and 12 are not offered.
    for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
        const auto& record = shell::gNutrBars[static_cast<std::size_t>(i)];
        if (record.MyGroup >= 3 || i == 11 || i == 12) {
            continue;
        }
        // The suffix goes by this list of positions and not by kNutrientUnits.
        const bool grams = i == 2 || i == 3 || i == 4 || i == 5 || i == 9 || i == 16 || i == 21;
        add(basic::trim(record.NutrDesc) + (grams ? " in grams" : ""), i);
    }
    for (const auto& series : kTrailingSeries) {
        add(series.caption, series.code);
    }
    // Must be cleared before the selection below, or onClick would skip it and nothing would be
    // plotted.
    plotting_ = false;
    cboConsumed.setListIndex(0);
}

void frmGraphPic::gather(basic::Date start, int days) {
    // The accepted range is remembered because the pickers may be changed later without loading.
    // Plotting and stepTargets use these fields and not the pickers.
    acceptedStart_ = start;
    graphDays_ = days;
    auto& chart = Graph1.chart();
    chart.reset();
    // The count includes the first day, so the last date is start plus days - 1: 15 days from the
    // 1st end on the 15th.
    chart.setBottomTitle("Dates  ( " + basic::shortDate(start) + " to " +
                         basic::shortDate(start.addDays(days - 1)) + " )");
    // Whole-number division thins out the date labels: 14 days label each day, 15 every second, 30
    // every third and 365 every 25th.
    chart.setLabelEvery(days / 15 + 1);
    chart.setPointCount(days);
    chart.setSetCount(2);
    // Reads the series together, so choosing another statistic does not call this again.
    subGetGraphData(start, days, data_, targets_);
}

void frmGraphPic::cmdGetData_Click() {
    // With nothing selected, the first statistic is plotted.
    const int position = std::max(0, cboConsumed.listIndex());
    const auto days = acceptedDayCount(ssStartDate.date(), ssStopDate.date());
    // A refused range leaves the graph as it was and the button on, so the dates can be corrected.
    if (!days) {
        return;
    }
    gather(ssStartDate.date(), *days);
    // Goes through -1 so that choosing the same entry again counts as a change and plots the new
    // data.
    cboConsumed.setListIndex(-1);
    cboConsumed.setListIndex(position);
    cmdGetData.setEnabled(false);
}

// Builds one target per day from a statement that takes the profile and the day and returns the
// target in its first column. A day without a value takes over the one before it; days ahead of
// the first value take the first that is not 0. For example none, none, 30, none, 0, none becomes
// 30, 30, 30, 30, 0, 0.
std::vector<double> frmGraphPic::stepTargets(const char* sql) {
    std::vector<std::optional<double>> set(static_cast<std::size_t>(graphDays_));
    for (int d = 0; d < graphDays_; ++d) {
        // The last row of the day counts; its empty value sets nothing.
        shell::gProfilesDb.forEachRow(
            sql, {static_cast<int>(shell::gUserID), acceptedStart_.addDays(d)},
            [&](const db::RowView& row) {
                set[static_cast<std::size_t>(d)] =
                    row.isNull(0) ? std::nullopt : std::optional<double>(row.real(0));
            });
    }
    // Finds the value for the days before the first entry; it stays 0 when the range holds no
    // target.
    double carried = 0;
    for (const auto& value : set) {
        if (value && *value != 0) {
            carried = *value;
            break;
        }
    }
    std::vector<double> targets;
    for (const auto& value : set) {
        // A stored 0 counts here, so it ends the earlier target from that day on.
        if (value) {
            carried = *value;
        }
        targets.push_back(carried);
    }
    return targets;
}

// Draws the series in separate trapped steps: clear the old captions, set titles and target, set
// the graph title, fill in the points. The refresh stands outside them.
void frmGraphPic::subPlotData(int code) {
    auto& chart = Graph1.chart();
    const auto& rule = ruleOf(code);
    // Zeros for each day are ready before the steps run, so the points can still be filled in if
    // the target step stops early.
    std::vector<double> target(static_cast<std::size_t>(graphDays_), 0);
    const auto step = [](const std::function<void()>& run) {
        shell::runTrappedStep(run, "frmGraphPic subPlotData procedure", "frmGraphPic");
    };
    step([&] {
        chart.setAppearance(1, 9);
        chart.setAppearance(2, 13);
        chart.setPointCount(graphDays_);
        // Not every series shows captions, so those of the series before are cleared first.
        lblTarget.setVisible(false);
        lblTarget.setCaption("");
        lblRDI.setVisible(false);
        lblRDI.setCaption("");
    });
    step([&] {
        if (rule.format == nullptr) {
            return;
        }
        const auto unit = rule.target == Target::Nutrient ? unitOf(code) : std::nullopt;
        // A nutrient without a unit row ends the step here, and its target stays 0.
        if (rule.target == Target::Nutrient && !unit) {
            return;
        }
        // Only the nutrient rule reaches this line with a null title, and the check above has made
        // sure that it has a unit.
        chart.setLeftTitle(rule.leftTitle != nullptr ? rule.leftTitle : unit->leftTitle);
        chart.setDataLabelFormat(chkDataLabels.isChecked() ? rule.format : "");
        chart.setSymbols(rule.symbols || chkMarkers.isChecked());
        const auto show = [](ui::Label& panel, const std::string& caption) {
            panel.setCaption(caption);
            panel.setVisible(true);
        };
        // Stays 0 for series without a single target value; their second line then lies at zero
        // unless it is replaced below.
        double value = 0;
        // For calories and weight the caption shows the shell's goal, while the line takes its
        // value from targets_.
        switch (rule.target) {
            case Target::Calories:
                show(lblTarget,
                     "Target = " +
                         plain(shell::gTargetCal().isNull() ? 0 : shell::gTargetCal().toDouble()) +
                         " Calories");
                value = targets_.GraphTargetCal;
                break;
            case Target::Nutrient: {
                const auto& record = shell::gNutrBars[static_cast<std::size_t>(code)];
                // These two factors are the only fractions in kNutrientUnits. The others are
                // multiplied as whole numbers, a cast that would turn 0.1 into 0 and 1.8 into 1. A
                // new fractional factor must be added to this test.
                value = unit->perBar == 0.1 || unit->perBar == 1.8
                            ? record.TargetBars * unit->perBar
                            : static_cast<double>(record.TargetBars *
                                                  static_cast<std::int32_t>(unit->perBar));
                show(lblTarget, "Target = " + plain(value) + unit->word);
                const auto rdi = shell::gFoodDb.openRecordset(
                    "SELECT USRDI, NutrUOM FROM NutDes WHERE NutrCode = ? LIMIT 1",
                    db::RecordsetType::Snapshot, {record.NutrCode});
                // The RDI caption needs a row with an amount above 0; otherwise it stays hidden.
                if (!rdi.eof() && !rdi["USRDI"].isNull() && rdi["USRDI"].toDouble() > 0) {
                    show(lblRDI, "RDI = " + plain(rdi["USRDI"].toDouble()) + " " +
                                     rdi["NutrUOM"].toTextOrEmpty() + " = 10 bars");
                }
                break;
            }
            case Target::Exercise:
                show(lblTarget, "Target = " + plain(targets_.ExerTargetCal) + " Calories");
                value = targets_.ExerTargetCal;
                break;
            case Target::BodyFat:
                show(lblTarget, "Target = " + plain(shell::gTargetBF) + " %");
                value = shell::gTargetBF;
                break;
            case Target::BodyMass:
                show(lblTarget, "Target = " + plain(targets_.GraphTargetBMI));
                value = targets_.GraphTargetBMI;
                break;
            case Target::Weight:
                show(lblTarget, "Target = " + plain(shell::gWeightGoal) + " Lbs");
                value = targets_.GraphWeightGoal;
                break;
            case Target::FatShare:
                value = targets_.FatPctTarget;
                break;
            case Target::CarbShare:
                value = targets_.CarbPctTarget;
                break;
            case Target::ProteinShare:
                value = targets_.ProteinPctTarget;
                break;
            case Target::AlcoholShare:
                value = targets_.AlcoholPctTarget;
                break;
            default:
                break;
        }
        // One value for the whole range gives a level line; Duration and Rating replace it with
        // their daily steps.
        std::fill(target.begin(), target.end(), value);
        if (rule.target == Target::Duration) {
            target = stepTargets(
                "SELECT TargetDuration FROM UserExerLog WHERE UserID = ? AND ExerDate = ? "
                "ORDER BY rowid");
        } else if (rule.target == Target::Rating) {
            target = stepTargets(
                "SELECT PRTarget FROM UserProfile WHERE UserID = ? AND ProfDate = ? "
                "ORDER BY rowid");
        }
    });
    step([&] {
        const int index = cboConsumed.listIndex();
        chart.setGraphTitle(index >= 0 ? basic::trim(cboConsumed.list(index)) : std::string());
    });
    step([&] {
        // Lean body weight is drawn with two companions in place of a target: series 56 as pounds
        // of body fat and 57 as current weight.
        const bool lean = code == 55;
        if (lean) {
            // The third set must exist before its look and values are set.
            chart.setSetCount(3);
            chart.setAppearance(3, 13);
        }
        // Chart points and data_ count days from 1, while the target vector and the date offset
        // count from 0, hence d - 1.
        for (int d = 1; d <= graphDays_; ++d) {
            chart.setPointLabel(d, basic::shortDate(acceptedStart_.addDays(d - 1)));
            chart.setValue(1, d, data_.at(code, d));
            chart.setValue(2, d, lean ? data_.at(56, d) : target[static_cast<std::size_t>(d - 1)]);
            if (lean) {
                chart.setValue(3, d, data_.at(57, d));
            }
        }
        if (lean) {
            chart.setLegend(1, "Lean Body Weight");
            chart.setLegend(2, "Lbs Body Fat");
            chart.setLegend(3, "Current Weight");
        } else {
            chart.setLegend(1, "Current Value");
            chart.setLegend(2, "Target Value (if set)");
        }
    });
    Graph1.refresh();
}

// Changes the chart in place, without plotting again. The next subPlotData sets the label pattern
// and the symbols anew by the rule of its series.
void frmGraphPic::applyOptions() {
    auto& chart = Graph1.chart();
    // Data labels show through their number pattern; none hides them.
    chart.setDataLabelFormat(chkDataLabels.isChecked() ? "####" : "");
    chart.setSymbols(chkMarkers.isChecked());
    chart.setMeanLine(chkMean.isChecked());
    chart.setTrendLine(chkTrendLine.isChecked());
    chart.setThickLines(chkThickLines.isChecked());
    chart.setDrawZeroPoints(chkZeroData.isChecked());
    Graph1.refresh();
    cboConsumed.setFocus();
}

// Lays out the controls only when there is a main window and applyLargeScreenRule returns true;
// otherwise they keep their places.
void frmGraphPic::Form_Resize() {
    if (shell::gMainForm == nullptr ||
        !mainwindow::applyLargeScreenRule(*this, *shell::gMainForm, shell::gResolutionClass)) {
        return;
    }
    const double w = scaleWidth();
    const double h = scaleHeight();
    pctFoodInfo.setWidth(w);
    // The max keeps the height positive in a very low window. At a height of 5865 the graph starts
    // at 870, is 4610 high and leaves 385 free below.
    Graph1.move(0, kStripHeight + 15, w, std::max(1.0, h - kStripHeight - 400));
    // The captions lie over the graph's top corners and are placed from its new position, so the
    // graph has to be moved first.
    lblTarget.move(25, Graph1.top() + 25);
    lblRDI.move(Graph1.left() + Graph1.width() - lblRDI.width(), Graph1.top() + 25);
}

// Prints the chart as last plotted, with its current options. It only draws on the printer's page;
// ending the document is left to the caller.
void printGraphChart(const frmGraphPic& screen) {
    auto& page = ui::host().printer().page();
    page.printText(" ");
    // The page frame's units: 1000 to the inch.
    screen.Graph1.chart().print(page, 500, 1000, 7500);
}

}  // namespace tavora::progress
