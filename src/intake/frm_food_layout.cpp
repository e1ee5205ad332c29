/*
 * Places the intake screen's register, recorder panel and two grids from the form's current size,
 * then binds and formats the grids' columns. Most widths derive from one set a few lines earlier,
 * so the order of the statements matters. Both grids get the same place and size, but only the
 * grid of the current mode gets its data fields.
 */
#include <algorithm>

#include "intake/frm_food.h"
#include "intake/grid_columns.h"
#include "mainwindow/layout_rule.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::intake {

namespace {

// Keyed by column caption and applied to grdRecView alone, in either mode.
constexpr std::pair<const char*, const char*> kIntakeFormats[] = {
    {"Portions", "###.0"}, {"Calories", "####"}, {"Grams", "###"}};

constexpr double kRecorderPanelHeight = 3030;

}  // namespace

void frmFood::subArrangeControls() {
    foodRegister.scrollBar.setValue(0);
    // These returns leave every size as it was; only the register's scroll bar has gone back to 0.
    if (shell::gMainForm == nullptr || shell::basBuildSQL::IsFormLoaded("frmOpenMealPlan") ||
        shell::basBuildSQL::IsFormLoaded("frmGraphPic"))
        return;
    if (!mainwindow::applyLargeScreenRule(*this, *shell::gMainForm, shell::gResolutionClass))
        return;
    auto& holder = foodRegister.pctQuorlinHolder;
    auto& picRegister = foodRegister.picRegister;
    // With a form 10000 wide the holder becomes 9800 and the register 9545; the recorder panel,
    // the food strip and the gram strip then copy the register's width.
    holder.setWidth(width() - 200);
    picRegister.setWidth(holder.width() - 255);
    SSPanel1.setWidth(picRegister.width());
    picRecorder.setWidth(SSPanel1.width() - vsbRecorder.width() - 25);
    vsbRecorder.setLeft(picRecorder.left() + picRecorder.width());
    pctFoodInfo.setWidth(picRegister.width());
    foodRegister.scrollBar.setLeft(picRegister.width());

    auto& strip = *foodRegister.pctGramInfoBack;
    strip.setLeft(holder.left());
    strip.setTop(holder.top() + holder.height());
    strip.setWidth(picRegister.width());

    SSPanel1.setHeight(kRecorderPanelHeight);
    vsbRecorder.setHeight(SSPanel1.height());
    vsbRecorder.setTop(0);
    SSPanel1.setTop(holder.top() + holder.height() + 225);

    // The grids get the height left over, never below 0: with a scale height of 9000 and heights
    // of 3030, 2000 and 600 above them, 3010 remains and the top is 5890.
    const double gridHeight = std::max(
        0.0, scaleHeight() - SSPanel1.height() - holder.height() - pctFoodInfo.height() - 360);
    for (ui::Grid* grid : {&grdRecView, &grdMealPlan}) {
        grid->setWidth(scaleWidth() - 75);
        grid->setHeight(gridHeight);
        grid->setTop(scaleHeight() - gridHeight - 100);
    }
    for (int group = 0; group < 2; ++group)
        for (ui::Grid* grid : {&grdRecView, &grdMealPlan})
            grid->setGroupWidth(group, grid->width());
    // A column's width is a fraction of its grid's width, so the grids must have their new width
    // first: 9000 with a divisor of 4 gives 2250.
    for (const auto& column : kGridColumns) {
        grdRecView.setColumnWidth(grdRecView.columnNamed(column.caption),
                                  grdRecView.width() / column.intakeDivisor);
        grdMealPlan.setColumnWidth(grdMealPlan.columnNamed(column.caption),
                                   grdMealPlan.width() / column.planDivisor);
    }
    for (ui::Grid* grid : {&grdRecView, &grdMealPlan})
        grid->setColumnVisible(grid->columnNamed(kMealIdColumn), false);
    for (const auto& column : kGridColumns) {
        if (intakeMode_)
            grdRecView.setColumnDataField(grdRecView.columnNamed(column.caption),
                                          column.intakeField);
        else
            grdMealPlan.setColumnDataField(grdMealPlan.columnNamed(column.caption),
                                           column.planField);
    }
    for (const auto& [caption, pattern] : kIntakeFormats)
        grdRecView.setColumnFormat(grdRecView.columnNamed(caption), pattern);
}

}  // namespace tavora::intake
