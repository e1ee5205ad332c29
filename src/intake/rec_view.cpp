/*
 * Binds the intake screen's grid to its rows and deletes the rows selected in it. Either mode
 * gives its data control a database and a query and then refreshes it to read the rows. Plan mode
 * also maps the grid columns to plan fields first and shows a rating total, read by a query of its
 * own. After a deletion the day's totals, bars and recorder are worked out again, but only if the
 * deletion succeeded.
 */
#include "intake/rec_view.h"

#include <cmath>

#include "intake/frm_food.h"
#include "intake/grid_columns.h"
#include "nutrients/day_totals.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/db/jet_sql.h"
#include "platform/ui/host.h"
#include "shell/module1_dates.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {

double planRatingTotal() {
    double total = 0;
    shell::gProfilesDb.forEachRow(
        "SELECT GI FROM UserMealPlan WHERE MealPlanNumber = ? ORDER BY MealID, rowid",
        {shell::gMealPlanNumber}, [&total](const db::RowView& row) {
            if (row.isNull(0))
                return;
            // Rounding after each addition makes the order count, so rowid settles ties in MealID:
            // ratings 2.5 then 1 give 2, then 3, while 1 then 2.5 give 1, then 4.
            if (const auto rating = basic::toNumber(row.text(0)))
                total = basic::roundHalfEven(total + *rating);
        });
    return total;
}

}  // namespace

std::string planRatingCaption(double total) {
    return "PR Total " + basic::str(std::fabs(total));
}

bool deleteSelectedGridRows(ui::Grid& grid, ui::DataControl& binding) {
    const auto selected = grid.selBookmarks();
    try {
        // An empty selection skips the removal but still counts as success, so the rows are read
        // anew and the caller goes on to recompute.
        if (!selected.empty()) {
            binding.recordset().removeRows(selected);
        }
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        ui::msgBox("The selected foods could not be deleted (error " +
                       std::to_string(error.number()) + ": " + error.description() +
                       ").  Nothing was deleted.",
                   ui::Buttons::OK, ui::Icon::Exclamation);
        return false;
    }
    // The bookmarks name rows that are now gone, so they are dropped before the grid reads its
    // rows again.
    grid.clearSelection();
    binding.refresh();
    return true;
}

}  // namespace tavora::intake

namespace tavora::intake::RecView {

void subShowRecView(frmFood& screen) {
    if (screen.intakeMode()) {
        screen.datRecView.setDatabase(&shell::gProfilesDb);
        screen.datRecView.setRecordSource(db::translateJetSql(
            "SELECT * FROM UserRecorder WHERE UserID = " + std::to_string(shell::gUserID) +
            " AND ConDate = " + shell::Module1::f_SqlDate(basic::Variant(shell::gRecordDate.date)) +
            " ORDER BY MealID"));
        screen.setCaption("Record Your Intake");
        screen.datRecView.refresh();
        return;
    }
    screen.datMealPlan.setDatabase(&shell::gProfilesDb);
    screen.setCaption("Meal Plan [" + shell::gMealPlanName + "]");
    screen.datMealPlan.setRecordSource("SELECT * FROM UserMealPlan WHERE MealPlanNumber = " +
                                       std::to_string(shell::gMealPlanNumber) + " ORDER BY MealID");
    auto& grid = screen.grdMealPlan;
    // The fields are set before the refresh below, so that the rows arrive in columns already
    // bound to the plan's fields.
    for (const auto& column : kGridColumns)
        grid.setColumnDataField(grid.columnNamed(column.caption), column.planField);
    screen.datMealPlan.refresh();
    screen.pnlPoints.setCaption(planRatingCaption(planRatingTotal()));
}

void subDeleteSelectedIntake(frmFood& screen) {
    if (!deleteSelectedGridRows(screen.grdRecView, screen.datRecView))
        return;
    nutrients::StandardLib::SubGetTodays2();
    nutrients::StandardLib::subCalcBars2();
    screen.subRefreshRecorder();
}

}  // namespace tavora::intake::RecView
