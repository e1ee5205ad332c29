/*
 * Shows a dialog that gathers which exercises to print, over which dates and in what order, and
 * passes the answers to subPrintExercises as one ExerciseSummaryChoice. The option groups are
 * built from tables, and the index of the option switched on is what the code reads back. Opening
 * the dialog sets both dates to today; printing checks the period first, then prints and closes.
 */
#include "trackers/frm_print_exercises.h"

#include <algorithm>

#include <string>

#include "platform/basic/clock.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "trackers/exercise_summary.h"

namespace tavora::trackers {

namespace {

struct Option {
    const char* caption;
    const char* tip;
};

// Index 1 has to remain the date range: it enables the date frame and sets choice.range.
constexpr Option kPrintOptions[] = {
    {"Print All", "Select this option to print all exercises."},
    {"Print Range of Dates",
     "Select this option to print exercises only in the date range specified below."}};
// The index of an entry is cast straight to ExerciseSortKey, so this order and that enum must
// change together.
constexpr Option kSortOptions[] = {
    {"Exercise", "Select this option to sort report by exercise name."},
    {"Date", "Select this option to sort report by exercise date."},
    {"Duration", "Select this option to sort exercises by their duration."},
    {"Calories Burned", "Select this option to sort exercises by the amount of calories burned."}};
// cmdPrint_Click reads index 1 as descending, so the two entries cannot be swapped alone.
constexpr Option kOrderOptions[] = {
    {"Ascending", "Select this option to sort report in ascending order."},
    {"Descending", "Select this option to sort report in descending order."}};

// Options one under the other, `step` apart and a pixel less high than the
// step at most, as wide as `width`.
template <std::size_t N>
void makeOptions(ui::ControlArray<ui::OptionButton>& options, const Option (&design)[N],
                 double left, double top, double step, double width, bool bold) {
    for (std::size_t i = 0; i < N; ++i) {
        auto& option = options.add(static_cast<int>(i));
        option.setCaption(design[i].caption);
        option.setToolTipText(design[i].tip);
        option.setFontName("MS Sans Serif");
        option.setFontSize(9.75);
        option.setFontBold(bold);
        // A step of 240 gives options 225 high; a step of 270 gives 255, where the step and the
        // upper bound meet.
        option.move(left, top + step * static_cast<double>(i), width, std::min(step - 15, 255.0));
    }
    // Each group starts with its first option on, so printing without touching anything gives all
    // exercises, by name, ascending.
    options[0].setValue(true);
}

// N cannot be deduced from the argument, so the caller must give the length of the table the group
// was built from. With no option on, the answer is 0, the same as for the first.
template <std::size_t N>
int chosen(const ui::ControlArray<ui::OptionButton>& options) {
    for (std::size_t i = 0; i < N; ++i) {
        if (options[static_cast<int>(i)].value()) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

}  // namespace

frmPrintExercises::frmPrintExercises() : Form("frmPrintExercises", ui::FormKind::Dialog) {
    setCaption("Exercise Summary Report");
    setBorderStyle(ui::FormBorder::FixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(ui::rgb(132, 165, 230));
    move(0, 0, 6870, 3435);

    makeOptions(optprintselect, kPrintOptions, 120, 60, 270, 2300, true);
    fraDateRange.setCaption("Date Range");
    fraDateRange.setFontBold(true);
    // Matches Print All, which makeOptions has just switched on; the click handler set below
    // enables the frame for index 1 only.
    fraDateRange.setEnabled(false);
    fraDateRange.move(120, 600, 4920, 1050);
    lblRange.setCaption("Select Start and Stop Date for Range of Exercises to Print.");
    lblRange.setTransparent(true);
    lblRange.move(120, 240, 4800, 210);
    lblStartDate.setCaption("Start Date");
    lblStartDate.setTransparent(true);
    lblStartDate.move(120, 450, 1000, 210);
    sscStartDate.setToolTipText("Select the start range of the exercises you would like to print.");
    sscStartDate.move(120, 660, 1500, 315);
    lblStopDate.setCaption("Stop Date");
    lblStopDate.setTransparent(true);
    lblStopDate.move(2520, 450, 1000, 210);
    sscStopDate.setToolTipText(
        "Selec the stop date for the range of exercises you would like to print.");
    sscStopDate.move(2520, 660, 1500, 315);
    fraSortBy.setCaption("Sort By");
    fraSortBy.setFontBold(true);
    fraSortBy.move(120, 1710, 2640, 1260);
    makeOptions(optSortBy, kSortOptions, 120, 240, 240, 2300, false);
    fraSortOrder.setCaption("Sort Order");
    fraSortOrder.setFontBold(true);
    fraSortOrder.move(2880, 1710, 2160, 780);
    makeOptions(optOrder, kOrderOptions, 120, 240, 240, 1890, false);

    pctButtons.setBackColor(ui::rgb(242, 237, 218));
    pctButtons.setBordered(false);
    pctButtons.move(5160, 0, 1590, scaleHeight());
    const auto graphics = shell::gProgramFolder / "Graphics";
    cmdPrint.setPicture((graphics / "PrintReport.png").string());
    cmdPrint.setCaption("Print");
    cmdPrint.setToolTipText("Click here to print the specified exercise report.");
    cmdPrint.move(120, 240, 1300, 600);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(120, 1200, 1300, 420);
    Command1.setPicture((graphics / "Cancel.png").string());
    Command1.setToolTipText("Click here to return to the previous screen.");
    Command1.move(120, 2040, 1300, 600);
    Command1.setCancel(true);

    onLoad = [this] { Form_Load(); };
    optprintselect.handle(&ui::OptionButton::onClick,
                          [this](int index) { fraDateRange.setEnabled(index == 1); });
    cmdPrint.onClick = [this] { cmdPrint_Click(); };
    cmdMoreInfo.onClick = [] { shell::ContextIDs::subShowHelpContext(kExerciseSummaryHelpTopic); };
    Command1.onClick = [this] { unload(); };
}

void frmPrintExercises::Form_Load() {
    shell::Module1::subCenterForm(*this);
    // With both dates equal, a print by range is refused until the person changes at least one of
    // them.
    sscStartDate.setDate(basic::today());
    sscStopDate.setDate(basic::today());
}

void frmPrintExercises::cmdPrint_Click() {
    ExerciseSummaryChoice choice;
    choice.range = optprintselect[1].value();
    choice.start = sscStartDate.date();
    choice.stop = sscStopDate.date();
    // The dates matter only for a range, and equal ones are refused too: the same day in both
    // pickers brings the message. The dialog then stays open with its choices.
    if (choice.range && choice.start >= choice.stop) {
        ui::msgBox("Stop Date must be later than Start Date", ui::Buttons::OK, ui::Icon::Question,
                   "Exercise Print Range");
        return;
    }
    // The 4 and the 2 are the lengths of kSortOptions and kOrderOptions; an option added there but
    // not counted here would be read as index 0.
    choice.sortBy = static_cast<ExerciseSortKey>(chosen<4>(optSortBy));
    choice.descending = chosen<2>(optOrder) == 1;
    subPrintExercises(choice);
    // Reached only when printing returns without throwing, so a failure leaves the dialog and its
    // choices in place.
    unload();
}

}  // namespace tavora::trackers
