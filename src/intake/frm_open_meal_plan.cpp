/*
 * Lists the current user's meal plans and lets one be opened for editing, created, recorded as
 * intake or deleted. Opening or creating a plan puts its number and name into shared state,
 * recomputes the plan's totals and bars, updates the intake screen if it is loaded, and closes the
 * chooser. Recording and deleting leave the chooser open. The grid is fed by datMealPlanIndex,
 * which has to be refreshed after the index table changes.
 */
#include "intake/frm_open_meal_plan.h"

#include <algorithm>

#include "intake/dialog_look.h"
#include "intake/frm_food.h"
#include "intake/frm_mp_msg.h"
#include "intake/meal_plan_routines.h"
#include "intake/meal_plan_totals.h"
#include "intake/rec_view.h"
#include "intake/recording_error.h"
#include "nutrients/day_totals.h"
#include "platform/basic/clock.h"
#include "platform/basic/text.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {

constexpr draw::Color kOpenPlanGrey = draw::rgb(192, 192, 192);

// The grid's columns: caption, field and the figure the grid's width is
// divided by for the column's width.
struct PlanColumn {
    const char* caption;
    const char* field;
    double divisor;
};
// The divisors share out nearly the whole width: 1/8 + 1/1.625 + 1/4 is about 0.99. A new or wider
// column needs the others' divisors raised to stay within the grid.
constexpr PlanColumn kColumns[] = {
    {"Number", "MealPlanNumber", 8},
    {"Meal Plan Name", "MealPlanName", 1.625},
    {"Date", "RecDate", 4},
};

}  // namespace

frmOpenMealPlan::frmOpenMealPlan() : Form("frmOpenMealPlan", ui::FormKind::MdiChild) {
    setCaption("Tavora Meal Plans");
    setControlBox(false);
    setShowInTaskbar(false);
    move(585, 1530, 9420, 4755);
    setWindowState(ui::WindowState::Maximized);
    pctButtonBar.setBordered(false);
    pctButtonBar.setBackColor(kOpenPlanGrey);
    pctButtonBar.move(30, 30, 9345, 615);
    // Holds references to the form's own buttons, so the loop below sets up the real controls.
    struct Button {
        ui::CommandButton& button;
        const char* caption;
        const char* toolTip;
        double left, width;
    };
    const Button buttons[] = {
        {cmdOpenMealPlan, "Open/Edit Meal Plan",
         "Click here to open the selected meal, snack or menu plan.", 90, 2430},
        {cmdNewMealPlan, "New", "Click here to create a new meal, snack or menu plan.", 2562, 1080},
        {cmdConsume, "Record Selected as Intake",
         "Click here to record the selected meal plan to the intake tracker.", 3684, 2280},
        {cmdDelete, "", "Click here to delete the selected meal plan.", 6006, 1080},
        {cmdCancel, "", "Click here to return to the previous screen.", 7110, 1080},
    };
    for (const auto& entry : buttons) {
        entry.button.setFont(ui::Font{"MS Sans Serif", 8.25, true});
        entry.button.setCaption(entry.caption);
        entry.button.setToolTipText(entry.toolTip);
        entry.button.move(entry.left, 90, entry.width, 360);
    }
    // Delete and Cancel have empty captions in the table above because they show pictures instead.
    cmdDelete.setPicture(intakeGraphic("DeletePlan.png"));
    cmdCancel.setPicture(intakeGraphic("Cancel.png"));
    cmdOpenMealPlan.setEnabled(false);
    datMealPlanIndex.setVisible(false);
    ssgMealPlans.setToolTipText("Displays all the meal, snack or menu plans you have created.");
    ssgMealPlans.move(60, 660, 9300, 4065);
    for (const auto& column : kColumns)
        ssgMealPlans.addColumn(column.caption, column.field);
    ssgMealPlans.setColumnFormat(ssgMealPlans.columnNamed("Date"), "Short Date");
    ssgMealPlans.setAllowUpdate(false);
    ssgMealPlans.setDataSource(&datMealPlanIndex);

    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    ssgMealPlans.onSelChange = [this] { ssgMealPlans_SelChange(); };
    cmdOpenMealPlan.onClick = [this] { cmdOpenMealPlan_Click(); };
    cmdNewMealPlan.onClick = [this] { cmdNewMealPlan_Click(); };
    cmdConsume.onClick = [this] { cmdConsume_Click(); };
    cmdDelete.onClick = [this] { cmdDelete_Click(); };
    cmdCancel.setCancel(true);
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

// Binds the plans before the form is shown, then calls Form_Resize so that the grid fits the
// window as shown. The menu item is disabled only if both the main form and the item exist.
void frmOpenMealPlan::Form_Load() {
    ssgMealPlans.setCaption("Current Meal Plans, Snacks and Menus for " + shell::gUserName);
    subBindPlans();
    if (shell::gMainForm != nullptr)
        if (auto* item = shell::gMainForm->menu("mnuPrintFairCompareBars"))
            item->setEnabled(false);
    show();
    Form_Resize();
}

// Limits the list to the current user, in rowid order. Open is enabled as soon as there is a row,
// even with none selected; cmdOpenMealPlan_Click then returns without doing anything.
void frmOpenMealPlan::subBindPlans() {
    datMealPlanIndex.setDatabase(&shell::gProfilesDb);
    datMealPlanIndex.setRecordSource(
        "SELECT * FROM UserMealPlanIndex WHERE UserID = ? ORDER BY rowid", {shell::gUserID});
    datMealPlanIndex.refresh();
    cmdOpenMealPlan.setEnabled(ssgMealPlans.rowCount() > 0);
}

// Fits the grid below the button bar and spreads the columns over it. The clamps to 0 keep a very
// small window from giving negative sizes.
void frmOpenMealPlan::Form_Resize() {
    const double width = std::max(0.0, scaleWidth() - 75);
    ssgMealPlans.move(ssgMealPlans.left(), pctButtonBar.height() + 100, width,
                      std::max(0.0, height() - pctButtonBar.height() - 400));
    // The row selector's strip is taken off before dividing. If 9000 is left, the columns get
    // 1125, about 5538 and 2250.
    const double columnsWidth = std::max(0.0, width - ui::kRowSelectorWidth);
    for (const auto& column : kColumns)
        ssgMealPlans.setColumnWidth(ssgMealPlans.columnNamed(column.caption),
                                    columnsWidth / column.divisor);
}

// Open, Delete and Record need a plan to work on and follow the selection; New and Cancel stay as
// they are.
void frmOpenMealPlan::ssgMealPlans_SelChange() {
    const bool selected = !ssgMealPlans.selBookmarks().empty();
    for (auto* button : {&cmdOpenMealPlan, &cmdDelete, &cmdConsume})
        button->setEnabled(selected);
}

// Gives the plan number of the first selected row. The result is nullopt when nothing is selected
// or when the bookmark no longer leads to a row, so callers need not check the row themselves.
std::optional<std::int32_t> frmOpenMealPlan::firstSelectedPlan() const {
    const auto& selected = ssgMealPlans.selBookmarks();
    if (selected.empty())
        return std::nullopt;
    const int row = ssgMealPlans.rowOf(selected.front());
    if (row < 0)
        return std::nullopt;
    return static_cast<std::int32_t>(ssgMealPlans.rowField(row, "MealPlanNumber").toInteger());
}

// Makes the selected plan the open one. A failure at any step returns before the unload, so the
// chooser stays on screen.
void frmOpenMealPlan::cmdOpenMealPlan_Click() {
    try {
        const auto& selected = ssgMealPlans.selBookmarks();
        if (selected.empty())
            return;
        const int row = ssgMealPlans.rowOf(selected.front());
        // The number and name go into shared state before the totals are computed, since
        // subGetMealPlan and subCalcMPBars are passed no plan.
        shell::gMealPlanNumber =
            static_cast<std::int32_t>(ssgMealPlans.rowField(row, "MealPlanNumber").toInteger());
        shell::gMealPlanName = ssgMealPlans.rowField(row, "MealPlanName").toTextOrEmpty();
        auto* screen = loadedIntakeScreen();
        const auto date = ssgMealPlans.rowField(ssgMealPlans.row(), "RecDate");
        // A plan without a date leaves the intake screen on the day it already shows.
        if (screen != nullptr && !date.isNull())
            screen->dtRecordDate.setDate(date.toDate());
        MealPlan::subGetMealPlan();
        MealPlan::subCalcMPBars();
        // The grid and recorder are updated only when the intake screen is loaded; the plan
        // becomes the open one either way.
        if (screen != nullptr) {
            RecView::subShowRecView(*screen);
            screen->subRefreshRecorder();
        }
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): ends quietly
        return;
    }
    unload();
}

void frmOpenMealPlan::cmdNewMealPlan_Click() {
    // A cancelled input box counts as an empty name, and a name of blanks is empty after trimming.
    // Both return before anything is inserted.
    const std::string typed = ui::inputBox("Enter a name for this Meal Plan").value_or("");
    const std::string name = basic::trim(typed);
    if (name.empty())
        return;
    try {
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) VALUES (?, ?, ?)",
            {shell::gUserID, name, basic::today()});
        // The id of the row just inserted is the new plan's number, so it must be read before
        // anything else is inserted through this database object.
        shell::gMealPlanNumber = static_cast<std::int32_t>(shell::gProfilesDb.lastInsertRowId());
    } catch (const std::exception&) {
        // The insert failed, so the chooser stays open and the previously open plan's number and
        // name are kept.
        showRecordingError(shell::currentError());
        return;
    }
    shell::gMealPlanName = typed;
    datMealPlanIndex.refresh();
    // The shared number already names the new plan here, so the totals and bars are computed for
    // it and no longer for the plan open before.
    MealPlan::subGetMealPlan();
    MealPlan::subCalcMPBars();
    if (auto* screen = loadedIntakeScreen()) {
        screen->subRefreshRecorder();
        RecView::subShowRecView(*screen);
    }
    unload();
}

// The notice is shown modeless, so show() does not wait for an answer and this handler must
// return. Recording then happens only if the notice's save button calls subRecordSelectedPlan.
void frmOpenMealPlan::cmdConsume_Click() {
    if (mealPlanNoticeWanted()) {
        ui::forms().get<frmMpMsg>().show(ui::ShowMode::Modeless);
        return;
    }
    subRecordSelectedPlan();
}

// Reached directly from cmdConsume_Click or through the notice, which is why the selection is read
// here and not at the first click. Without a selection nothing is recorded, but the day's totals
// and bars are still worked out again.
void frmOpenMealPlan::subRecordSelectedPlan() {
    if (const auto plan = firstSelectedPlan()) {
        shell::gMealPlanNumber = *plan;
        Module6::subSpeedRecordMealPlan(*plan);
    }
    // The day's totals come first, then the bars, and the recorder is refreshed last so that it is
    // drawn after both.
    nutrients::StandardLib::SubGetTodays2();
    nutrients::StandardLib::subCalcBars2();
    if (auto* screen = loadedIntakeScreen())
        screen->subRefreshRecorder();
}

void frmOpenMealPlan::cmdDelete_Click() {
    if (!datMealPlanIndex.hasRecordset())
        return;
    auto& plans = datMealPlanIndex.recordset();
    // An empty list is at its end or beginning, so there is no record to read and no question to
    // ask.
    if (plans.eof() || plans.bof())
        return;
    // Number and name come from the same current record, so the plan deleted is the one named in
    // the question.
    const auto number = static_cast<std::int32_t>(plans["MealPlanNumber"].toInteger());
    // The second button, No, is the default, and any answer other than Yes keeps the plan.
    if (ui::msgBox("Are you sure you want to delete \r\nMeal Plan [" +
                       plans["MealPlanName"].toTextOrEmpty() + "]?",
                   ui::Buttons::YesNo, ui::Icon::Question, "Deleting Meal Plan",
                   ui::DefaultButton::Second) != ui::Answer::Yes)
        return;
    deleteMealPlanOrSay(number);
    // Runs whatever came of the deletion, so the grid shows what the table now holds.
    datMealPlanIndex.refresh();
}

void frmOpenMealPlan::cmdCancel_Click() {
    unload();
}

}  // namespace tavora::intake
