/*
 * Keeps the main window and the large tool screens from staying below a minimum size, and lays out
 * the intake screen for its present size. The minimum checks only ever enlarge a window, and they
 * skip the exempt resolution classes. The intake layout is a chain in which later controls take
 * their size and place from earlier ones, ending with the grid and its columns. All controls are
 * looked up first, so a missing one raises an error before anything has moved.
 */
#include "mainwindow/layout_rule.h"

#include <array>
#include <string_view>

#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace tavora::mainwindow {

namespace {

ui::Control& part(ui::Form& form, std::string_view name) {
    auto* control = form.control(name);
    if (control == nullptr) {
        throw basic::Error(basic::err::ItemNotFound,
                           "The intake screen has no " + std::string(name) + ".");
    }
    return *control;
}

// Column widths of the grid of the day's foods: the grid's width divided by these.
struct ColumnShare {
    std::string_view caption;
    double divisor;
};

// A grid 9360 wide gives Food Name 6000 and each 9.1 column about 1029. Together the shares come
// to about 1.96 times the grid's width.
constexpr auto kIntakeColumns = std::to_array<ColumnShare>({
    {"Food Name", 1.56},
    {"Food #", 9.1},
    {"Serving Size", 9.1},
    {"Portions", 9.1},
    {"Grams", 9.1},
    {"GI", 9.1},
    {"Calories", 9.1},
    {"Fat grams", 9.1},
    {"Carb. grams", 9.1},
    {"Protein grams", 9.1},
    {"Alcohol grams", 9.1},
    {"Mealtime", 4.45},
});

void arrangeIntakeGrid(ui::Grid& grid) {
    const double width = grid.width();
    // Groups are added only up to two, so laying out again on a later resize does not pile up
    // more.
    while (grid.groupCount() < 2) {
        grid.addGroup();
    }
    grid.setGroupCaption(0, "Food Item");
    grid.setGroupCaption(1, "Properties");
    grid.setGroupWidth(0, width);
    grid.setGroupWidth(1, width);
    for (const auto& share : kIntakeColumns) {
        // A column the grid lacks is passed over, unlike a missing control, which is an error.
        if (grid.hasColumn(share.caption)) {
            grid.setColumnWidth(grid.columnNamed(share.caption), width / share.divisor);
        }
    }
}

}  // namespace

bool exemptFromMinimum(int resolutionClass) {
    return resolutionClass == 1 || (resolutionClass >= 4 && resolutionClass <= 6);
}

bool applyLargeScreenRule(ui::Form& screen, const ui::Form& mainWindow, int resolutionClass) {
    if (mainWindow.windowState() != ui::WindowState::Maximized ||
        screen.windowState() == ui::WindowState::Minimized) {
        return false;
    }
    // An exempt class skips only the minimum; the result is still true, so the screen goes on to
    // arrange its controls.
    if (!exemptFromMinimum(resolutionClass)) {
        if (screen.width() < kLargeScreenMinWidth) {
            screen.setWidth(kLargeScreenMinWidth);
        }
        if (screen.height() < kLargeScreenMinHeight) {
            screen.setHeight(kLargeScreenMinHeight);
        }
    }
    return true;
}

void keepMainWindowMinimum(ui::Form& mainWindow, int resolutionClass) {
    if (exemptFromMinimum(resolutionClass)) {
        return;
    }
    if (mainWindow.width() < kMainWindowMinWidth) {
        mainWindow.setWidth(kMainWindowMinWidth);
    }
    if (mainWindow.height() < kMainWindowMinHeight) {
        mainWindow.setHeight(kMainWindowMinHeight);
    }
}

void arrangeIntakeScreen(ui::Form& intake) {
    auto& picRegister = part(intake, "picRegister");
    auto& pctFoodInfo = part(intake, "pctFoodInfo");
    auto& pctGramInfoBack = part(intake, "pctGramInfoBack");
    auto& pnlCalorieBank = part(intake, "pnlCalorieBank");
    auto& panel = part(intake, "SSPanel1");
    auto& picRecorder = part(intake, "picRecorder");
    auto& vsbRecorder = part(intake, "vsbRecorder");
    // The cast gives null for a control that is not a grid; the panels are then still laid out and
    // only the grid steps are skipped.
    auto* grid = dynamic_cast<ui::Grid*>(&part(intake, "grdRecView"));

    // The order matters, since later widths build on this one. An intake width of 10000 gives
    // picRegister 9500 and pctGramInfoBack 7500, so pnlCalorieBank runs from 7500 to 9000.
    picRegister.setWidth(intake.width() - 500);
    picRegister.setHeight(675);
    pctFoodInfo.setWidth(picRegister.width());
    pctGramInfoBack.setWidth(picRegister.width() - 2000);
    pnlCalorieBank.setWidth(1500);
    pnlCalorieBank.setLeft(pctGramInfoBack.width());
    panel.setTop(pnlCalorieBank.top() + pnlCalorieBank.height() - 25);
    panel.setWidth(picRegister.width());
    panel.setHeight(2550);
    picRecorder.setWidth(panel.width() - vsbRecorder.width() - 25);
    vsbRecorder.setLeft(picRecorder.left() + picRecorder.width());
    vsbRecorder.setHeight(panel.height());
    vsbRecorder.setTop(0);
    if (grid == nullptr) {
        return;
    }
    grid->setWidth(intake.scaleWidth());
    // The grid takes the height the bars leave, so those must be set before it. With a scale
    // height of 7000 and pctFoodInfo at 500, the grid is 2915 high and its top is at 3985.
    grid->setHeight(intake.scaleHeight() - panel.height() - picRegister.height() -
                    pctFoodInfo.height() - 360);
    grid->setTop(intake.scaleHeight() - grid->height() - 100);
    arrangeIntakeGrid(*grid);
}

}  // namespace tavora::mainwindow
