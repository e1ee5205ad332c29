#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "mainwindow/layout_rule.h"
#include "platform/draw/fonts.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "trackers/frm_exercise2.h"

namespace tavora::trackers {

namespace {

constexpr double kDesignWidth = 9540;
constexpr double kDesignHeight = 6615;
constexpr double kEntryHeight = 1065;
constexpr double kFiguresRowHeight = 285;
constexpr double kCaptionTop = 480;
constexpr double kBoxTop = 720;
constexpr double kBoxHeight = 315;
constexpr double kSpinWidth = 225;
constexpr double kBoxGap = 15;    // between a spin button and its box
constexpr double kGap = 100;      // between two columns of the entry panel
constexpr double kPairGap = 300;  // between two figures of the strip
constexpr double kMargin = 60;
// The exercise box at its widest and at its narrowest, when the buttons
// beside it need the room.
constexpr double kExerciseBoxWidth = 3000;
constexpr double kNarrowestExerciseBox = 1500;
// What a button takes beside its caption.
constexpr double kButtonRoom = 300;
// From one line of values (captions over boxes) to the next.
constexpr double kValuesLineHeight = 600;
// The room a check box's square takes before its caption.
constexpr double kCheckSquare = 330;
// What the grid's columns leave for its row selector, vertical scroll bar
// and frame.
constexpr double kGridEdges = 210 + 255 + 60;
// The room a grid heading takes beside its text.
constexpr double kHeadingRoom = 240;

struct ColumnShare {
    const char* field;
    double share;
    bool centred;
};
constexpr std::array<ColumnShare, 11> kColumnShares{{
    {"ExerciseName", 0.2, false},
    {"ExerDate", 0.1, true},
    {"Duration", 0.09, true},
    {"TargetCalories", 0.095, true},
    {"HeartRate", 0.1, true},
    {"W", 0.045, false},
    {"C", 0.045, false},
    {"Repetitions", 0.082, true},
    {"Sets", 0.05, true},
    {"Distance", 0.082, true},
    {"Calories", 0.09, true},
}};

// The width a text takes in a control's font, in whole pixels of the screen
// and two more: the screen rounds the letters' widths and places controls
// on whole pixels, and a caption a pixel short of its text is cut.
double textWidth(const ui::Control& control, std::string_view text) {
    const double pixel = ui::host().screen().twipsPerPixelX;
    return (std::ceil(draw::Fonts::shared().textWidth(control.font(), text) / pixel) + 2) * pixel;
}

}  // namespace

void frmExercise2::arrangeDesign() {
    move(0, 0, kDesignWidth, kDesignHeight);
    pctExerciseInfo.move(0, 0, kDesignWidth, kEntryHeight);
    pctGramInfoBack.move(0, kEntryHeight, kDesignWidth, kFiguresRowHeight);
    grdExercise.move(0, kEntryHeight + kFiguresRowHeight, kDesignWidth - 100, 4000);
    arrangeScreen();
}

void frmExercise2::arrangeEntry(double width) {
    const double room = width - kMargin;

    // The first row: date, exercise box and the four buttons, the two
    // buttons of text alone as wide as their captions need.
    constexpr double kRowGap = 60;
    const auto captionButton = [](const ui::CommandButton& button, double designWidth) {
        return std::min(designWidth, textWidth(button, button.caption()) + kButtonRoom);
    };
    const std::vector<std::pair<ui::Control*, double>> buttons{
        {&cmdAddExercise, 900},
        {&cmdDelete, 900},
        {&cmdCalculate, captionButton(cmdCalculate, 2200)},
        {&cmdRecordExercise, captionButton(cmdRecordExercise, 1900)}};
    double buttonsWidth = 0;
    for (const auto& button : buttons) {
        buttonsWidth += kRowGap + button.second;
    }
    const double exerciseLeft = kMargin + 1400 + kRowGap;
    const double exerciseWidth =
        std::clamp(room - exerciseLeft - buttonsWidth, kNarrowestExerciseBox, kExerciseBoxWidth);
    ssdExerDate.move(kMargin, 60, 1400, 315);
    sscExercises.move(exerciseLeft, 60, exerciseWidth, 315);
    double at = exerciseLeft + exerciseWidth;
    for (const auto& [button, buttonWidth] : buttons) {
        button->move(at + kRowGap, 45, buttonWidth, 345);
        at += kRowGap + buttonWidth;
    }

    // The second row: each value under its caption, a column as wide as the
    // wider of the two.
    struct Column {
        ui::Label* caption;
        std::vector<std::pair<ui::Control*, double>> parts;  // left to right, with widths
    };
    const std::vector<Column> columns{
        {&lblDurationSpin,
         {{&spnHours, kSpinWidth}, {&spnMinutes, kSpinWidth}, {&spnSeconds, kSpinWidth}}},
        {&lblDuration, {{&txtDuration, 900}}},
        {&lblDistance, {{&txtDistance, 900}}},
        {&lblReps, {{&spnReps, kSpinWidth}, {&txtReps, 700}}},
        {&lblSets, {{&spnSets, kSpinWidth}, {&txtSets, 700}}},
        {&lblHeartRate, {{&spnHeartRate, kSpinWidth}, {&txtHeartRate, 700}}},
        {&lblCaloriesBurned, {{&txtCaloriesBurned, 900}}},
        {&lblCaloriesToday, {{&txtCaloriesToday, 900}}},
        {&lblTrgtCals, {{&spnTrgtCals, kSpinWidth}, {&txtTrgtCals, 700}}},
        {&lblTrgtDuration, {{&spnTrgtDuration, kSpinWidth}, {&txtTrgtDuration, 700}}},
    };
    const double checkWidth =
        kCheckSquare + std::max(textWidth(chkWarmUp, chkWarmUp.caption()),
                                textWidth(chkCoolDown, chkCoolDown.caption()));
    // Columns go on from left to right; one that would reach past the panel
    // starts a further line of values below, and the panel grows by it.
    double left = kMargin;
    double top = kCaptionTop;
    const auto roomFor = [&](double width) {
        if (left > kMargin && left + width > room) {
            left = kMargin;
            top += kValuesLineHeight;
        }
    };
    for (const auto& column : columns) {
        double partsWidth = -kBoxGap;
        for (const auto& part : column.parts) {
            partsWidth += part.second + kBoxGap;
        }
        const double width =
            std::max(partsWidth, textWidth(*column.caption, column.caption->caption()));
        roomFor(width);
        column.caption->move(left, top, width, 240);
        double at = left;
        for (const auto& [control, partWidth] : column.parts) {
            control->move(at, top + kBoxTop - kCaptionTop, partWidth, kBoxHeight);
            at += partWidth + kBoxGap;
        }
        left += width + kGap;
    }
    roomFor(checkWidth);
    chkWarmUp.move(left, top, checkWidth, 240);
    chkCoolDown.move(left, top + 300, checkWidth, 240);
    pctExerciseInfo.setHeight(kEntryHeight + (top - kCaptionTop));
    pctGramInfoBack.setTop(pctExerciseInfo.top() + pctExerciseInfo.height());
}

void frmExercise2::Form_Resize() {
    if (shell::gMainForm != nullptr &&
        mainwindow::applyLargeScreenRule(*this, *shell::gMainForm, shell::gResolutionClass)) {
        arrangeScreen();
    }
}

void frmExercise2::arrangeScreen() {
    const double width = scaleWidth();
    pctExerciseInfo.setWidth(width);
    arrangeEntry(width);
    arrangeFigures(width);
    grdExercise.setWidth(std::max(0.0, width - 100));
    grdExercise.setTop(pctExerciseInfo.top() + pctExerciseInfo.height() + pctGramInfoBack.height());
    grdExercise.setHeight(std::max(0.0, scaleHeight() - grdExercise.top()));
    sizeColumns();
}

void frmExercise2::arrangeFigures(double width) {
    struct Figure {
        ui::Label* caption;
        ui::Label* value;
        double captionWidth;
        double valueWidth;
    };
    std::vector<Figure> figures;
    for (const auto& [caption, value] : std::initializer_list<std::pair<ui::Label*, ui::Label*>>{
             {&lblWeightCaption, &lblCurrentWeight},
             {&lblBodyFatCaption, &lblBodyFatPercentage},
             {&lblBMICaption, &lblBMI},
             {&lblPRtarget, &lblPointsTotal},
             {&lblPointsCaption, &lblPoints},
             {&Label18, &lblCalorieBank}}) {
        // The balancer's word is "Credit:" or "Debit:", whichever is shown.
        const double captionWidth = caption == &Label18 ? std::max(textWidth(Label18, "Credit:"),
                                                                   textWidth(Label18, "Debit:"))
                                                        : textWidth(*caption, caption->caption());
        figures.push_back({caption, value, captionWidth + kMargin, textWidth(*value, " 000000")});
    }
    double oneRow = kMargin - kPairGap;
    for (const auto& figure : figures) {
        oneRow += kPairGap + figure.captionWidth + figure.valueWidth;
    }
    // Too narrow for one row: two rows of three, one above the other.
    const std::size_t perRow = oneRow <= width ? figures.size() : (figures.size() + 1) / 2;
    std::vector<double> columnWidth(perRow, 0.0);
    std::vector<double> captionWidth(perRow, 0.0);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const std::size_t column = i % perRow;
        captionWidth[column] = std::max(captionWidth[column], figures[i].captionWidth);
        columnWidth[column] =
            std::max(columnWidth[column], captionWidth[column] + figures[i].valueWidth);
    }
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const std::size_t column = i % perRow;
        double left = kMargin;
        for (std::size_t before = 0; before < column; ++before) {
            left += columnWidth[before] + kPairGap;
        }
        const double top = 30 + kFiguresRowHeight * static_cast<double>(i / perRow);
        figures[i].caption->move(left, top, captionWidth[column], 240);
        figures[i].value->move(left + captionWidth[column], top, figures[i].valueWidth, 240);
    }
    const std::size_t rows = (figures.size() + perRow - 1) / perRow;
    pctGramInfoBack.setWidth(width);
    pctGramInfoBack.setHeight(kFiguresRowHeight * static_cast<double>(rows));
}

void frmExercise2::setUpColumns() {
    sizeColumns();
    ui::host().doEvents();
}

// The hidden columns, captions and shares of the grid's width.  The shares
// are of the width the columns have beside the grid's own edges and the
// width of the last column's heading; the last column, TargetDuration, takes
// what they leave.
void frmExercise2::sizeColumns() {
    for (int c = 0; c < grdExercise.columnCount(); ++c) {
        const std::string field = grdExercise.column(c).dataField;
        if (field == "UserID" || field == "ExerciseID" || field == "Present Weight") {
            grdExercise.setColumnVisible(c, false);
        } else if (field == "Distance") {
            grdExercise.setColumnCaption(c, "Dist./Wt.");
        } else if (field == "Repetitions") {
            grdExercise.setColumnCaption(c, "Rep/Rst.");
        } else if (field == "ExerDate") {
            grdExercise.setColumnFormat(c, "Short Date");
        } else if (field == "W" || field == "C") {
            grdExercise.setColumnFormat(c, "Yes/No");
        }
    }
    const double inner = std::max(0.0, grdExercise.width() - kGridEdges);
    const double shared =
        std::max(0.0, inner - textWidth(grdExercise, "TargetDuration") - kHeadingRoom);
    // A narrow grid still shows each heading whole; the last column gives up
    // the room that takes.
    std::vector<std::pair<int, const ColumnShare*>> sharing;
    double lastWidth = inner;
    for (int c = 0; c < grdExercise.columnCount(); ++c) {
        for (const auto& share : kColumnShares) {
            if (grdExercise.column(c).dataField == share.field) {
                sharing.emplace_back(c, &share);
            }
        }
    }
    std::vector<double> widths;
    for (const auto& [c, share] : sharing) {
        widths.push_back(
            std::max(shared * share->share,
                     textWidth(grdExercise, grdExercise.column(c).caption) + kHeadingRoom));
        lastWidth -= widths.back();
    }
    for (std::size_t i = 0; i < sharing.size(); ++i) {
        const auto& [c, share] = sharing[i];
        grdExercise.setColumnWidth(c, widths[i]);
        if (share->centred) {
            grdExercise.setColumnAlignment(c, ui::Alignment::Center);
        }
    }
    for (int c = 0; c < grdExercise.columnCount(); ++c) {
        if (grdExercise.column(c).dataField == "TargetDuration") {
            grdExercise.setColumnWidth(c, lastWidth);
        }
    }
}

}  // namespace tavora::trackers
