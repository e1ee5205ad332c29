/*
 * Runs the screen that shows and records a day's food or, in its other mode, works on a meal plan.
 * The constructor builds the strips, the recorder panel and two grids and connects their events;
 * loading then picks one grid by the shell's screen mode and fills the screen in trapped steps, so
 * a failed step does not stop the later ones. A new date is first stored in the shell's shared
 * record date, then rows, totals, bars, drinks and the recorder drawing are renewed in that order.
 * Portion changes go through a separate dialog, which calls back here to refresh the day or the
 * plan.
 */
#include "intake/frm_food.h"

#include <utility>

#include "intake/calorie_balance.h"
#include "intake/dialog_look.h"
#include "intake/frm_change_portion.h"
#include "intake/grid_columns.h"
#include "intake/intake_tables.h"
#include "intake/rec_view.h"
#include "intake/recorder.h"
#include "intake/screen_refresh.h"
#include "mainwindow/screen_menus.h"
#include "nutrients/day_totals.h"
#include "nutrients/nutrient_table_setup.h"
#include "platform/basic/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {

constexpr draw::Color kScreenGrey = draw::rgb(192, 192, 192);
constexpr draw::Color kWhite = draw::rgb(255, 255, 255);
constexpr const char* kLoadPlace = "frmFood Load Event";
// The strip's second row of portion read-outs: two lines of text.
constexpr double kPortionRowTop = 420;
// The two lines start at 420 and 420 + 210 = 630 and end at 840, inside the strip's height of 855.
constexpr double kPortionLineHeight = 210;

constexpr const char* kMealNames[] = {
    "Breakfast", "Mid-Morning Snack", "Lunch",       "Mid-Afternoon Snack",
    "Dinner",    "Late-Night Snack",  "Party/Event!"};

// The inputs of the strip whose work lies behind another screen, and the
// buttons whose work comes with a later version of this screen.
constexpr const char* kScreenOfInput[][2] = {
    {"cmdGI", "frmGlycemicWorksheet"}, {"cmdWater", "frmWaterCoffee"},
    {"txtWater", "frmWaterCoffee"},    {"cmdCoffee", "frmWaterCoffee"},
    {"txtCoffee", "frmWaterCoffee"},
};

// One step of the load: a failure is reported and the next step runs.
void step(const std::function<void()>& body) {
    shell::runTrappedStep(body, kLoadPlace, "frmFood");
}

void place(ui::Control& control, double left, double top, double width, double height) {
    control.move(left, top, width, height);
}

}  // namespace

// Gives null when no form of that name is loaded, and also when the form found is of another type,
// so callers must test the result.
frmFood* loadedIntakeScreen() {
    return dynamic_cast<frmFood*>(ui::forms().find("frmFood"));
}

frmFood::frmFood() : Form("frmFood", ui::FormKind::MdiChild) {
    setCaption("Record Your Intake");
    setBackColor(kScreenGrey);
    move(0, 0, 11880 + 120, 6195 + 405);
    setWindowState(ui::WindowState::Maximized);
    buildFoodStrip();
    buildGramStrip();
    buildRecorderPanel();
    buildGrids();

    onLoad = [this] { Form_Load(); };
    // The drink figures are read again at each activation, so amounts recorded on another screen
    // appear when the user comes back.
    onActivate = [this] {
        subGetWaterCoffee();
        // The exchange clears the flag before the chooser is looked up, so the focus is handed
        // over once. If the flag stayed set, each activation of this screen would send the focus
        // away again.
        if (std::exchange(chooserPending_, false))
            if (auto* chooser = ui::forms().find("frmOpenMealPlan"))
                chooser->setFocus();
    };
    onResize = [this] { subArrangeControls(); };
    // Form_Load sets the date itself while loading_ is true. Without this test that assignment
    // would start a full reload before the load has prepared the screen.
    dtRecordDate.onChange = [this] {
        if (isLoaded() && !loading_)
            dtRecordDate_Change();
    };
    finder.comboChooseRate.onClick = [this] { comboChooseRate_Click(); };
    // Wraps a finder handler so that the availability check follows it. Whatever inputs the
    // handler enables, those whose screen is not registered are switched off again before the user
    // can reach them. The handler is captured by value because the wrapper outlives this
    // constructor.
    const auto afterFinder = [this](const std::function<void()>& handler) {
        return [this, handler] {
            handler();
            disableMissingTargets();
        };
    };
    finder.cmdFind.onClick = afterFinder([this] { finder.cmdFind_Click(); });
    finder.cboFoodName.onClick = afterFinder([this] { finder.cboFoodName_Click(); });
    finder.cboFoodName.onKeyPress = [this](int& keyAscii) {
        finder.cboFoodName_KeyPress(keyAscii);
        disableMissingTargets();
    };
    for (ui::Control* opener :
         std::initializer_list<ui::Control*>{&cmdWater, &txtWater, &cmdCoffee, &txtCoffee})
        opener->onClick = [this] { showOtherScreen("frmWaterCoffee", ui::ShowMode::Modeless); };
    cmdGI.onClick = [this] { showOtherScreen("frmGlycemicWorksheet", ui::ShowMode::Modal); };
    cmdSave.onClick = [this] { cmdSave_Click(); };
    cmdSpeedRecord.onClick = [this] { cmdSpeedRecord_Click(); };
}

void frmFood::buildFoodStrip() {
    pctFoodInfo.setBackColor(kScreenGrey);
    pctFoodInfo.setBordered(false);
    place(pctFoodInfo, 0, 30, 9375, 855);
    // The finder's controls are moved into the strip before they are placed, since the positions
    // given below are counted from the strip's corner and not from the form's.
    for (ui::Control* control : std::initializer_list<ui::Control*>{
             &finder.cboFoodName, &finder.cmdFind, &finder.cmdAddNewFood, &finder.comboChooseRate,
             &finder.Label1, &finder.lblCaloriesBox, &finder.lblGramsBox, finder.txtServings})
        control->setContainer(&pctFoodInfo);

    dtRecordDate.setToolTipText("Select the date on which you would like to record your intake.");
    place(dtRecordDate, 30, 60, 1245, 315);
    place(finder.cboFoodName, 1320, 60, 6945, 315);
    struct PictureButton {
        ui::CommandButton& button;
        const char* picture;
        const char* toolTip;
        double left, top, width, height;
    };
    const PictureButton pictureButtons[] = {
        {finder.cmdFind, "FindFood.png",
         "Click here to search for foods matching the name you typed in the box to the left.", 8340,
         30, 315, 435},
        {cmdSpeedRecord, "SpeedRecord.png",
         "Click here to record a meal, snack or menu item.  This is a speed-record feature.", 8670,
         30, 315, 435},
        {finder.cmdAddNewFood, "AddNewFood.png", "Click here to display the Add New Foods Wizard.",
         9000, 30, 375, 435},
        {cmdWater, "Water.png", "Click here to record your water intake.", 30, 435, 315, 345},
        {cmdCoffee, "Coffee.png", "Click here to record your coffee or tea intake.", 810, 450, 315,
         345},
    };
    for (const auto& entry : pictureButtons) {
        entry.button.setCaption("");
        entry.button.setPicture(intakeGraphic(entry.picture));
        entry.button.setToolTipText(entry.toolTip);
        place(entry.button, entry.left, entry.top, entry.width, entry.height);
    }
    // Locked against typing: the figure comes from subGetWaterCoffee, and a click on the box opens
    // the drinks screen instead. The coffee box works the same way.
    txtWater.setLocked(true);
    txtWater.setToolTipText("Displays how many glasses of water you have consumed.");
    place(txtWater, 390, 450, 345, 315);
    txtCoffee.setLocked(true);
    txtCoffee.setToolTipText("Displays how many glasses of coffee/tea you have consumed.");
    place(txtCoffee, 1200, 450, 345, 315);
    for (const char* meal : kMealNames)
        cboMealTime.addItem(meal);
    // A list-only style keeps the meal time to one of the names added above.
    cboMealTime.setStyle(ui::ComboStyle::DropDownList);
    cboMealTime.setToolTipText("Select at what time of day you consumed this food.");
    place(cboMealTime, 1620, 450, 1875, 315);
    cmdGI.setCaption("GR");
    cmdGI.setBackColor(kScreenGrey);
    cmdGI.setToolTipText("Click her to display the Acceptable Glycemic Foods list.");
    place(cmdGI, 3540, 450, 375, 345);
    finder.comboChooseRate.setToolTipText("Displays glycemic rating of selected food.");
    place(finder.comboChooseRate, 3960, 450, 1515, 315);
    // The two portion read-outs stand one above the other in the strip's
    // second row, each a line of its text high.
    Lebel2.setFont(ui::Font{"Arial", 7, false});
    Label7.setFont(ui::Font{"Arial", 7, false});
    Lebel2.setCaption("Portion Calories:");
    Lebel2.setBackColor(kScreenGrey);
    place(Lebel2, 5520, kPortionRowTop, 1125, kPortionLineHeight);
    Label7.setCaption("Portion Grams:");
    Label7.setBackColor(kScreenGrey);
    place(Label7, 5520, kPortionRowTop + kPortionLineHeight, 1125, kPortionLineHeight);
    finder.lblCaloriesBox.setBackColor(kWhite);
    finder.lblCaloriesBox.setForeColor(draw::rgb(255, 0, 0));
    finder.lblCaloriesBox.setToolTipText(
        "Displays the number of calories in the food based on how many portions you consumed.");
    place(finder.lblCaloriesBox, 6660, kPortionRowTop, 525, kPortionLineHeight);
    finder.lblGramsBox.setBackColor(kWhite);
    finder.lblGramsBox.setForeColor(draw::rgb(0, 0, 255));
    finder.lblGramsBox.setToolTipText(
        "Displays the number of grams in the food you selected based on the portions you "
        "consumed.");
    place(finder.lblGramsBox, 6660, kPortionRowTop + kPortionLineHeight, 525, kPortionLineHeight);
    finder.txtServings->setToolTipText(
        "Type in how many portions of this food you ate, based on the serving size shown in "
        "purple below.");
    place(*finder.txtServings, 7200, 450, 375, 315);
    finder.Label1.setBackColor(kButtonPanel);
    place(finder.Label1, 7590, 510, 705, 225);
    cmdSave.setCaption("Record Now");
    cmdSave.setBackColor(kScreenGrey);
    cmdSave.setToolTipText("Click here to save this food to your intake recorder.");
    place(cmdSave, 8340, 480, 1035, 345);
    place(finder.txtFoodCode, 1890, 1830, 645, 285);
    // Tab runs along the strip's upper row, left to right, then its lower one.
    setTabOrder({&dtRecordDate, &finder.cboFoodName, &finder.cmdFind, &cmdSpeedRecord,
                 &finder.cmdAddNewFood, &cmdWater, &txtWater, &cmdCoffee, &txtCoffee, &cboMealTime,
                 &cmdGI, &finder.comboChooseRate, finder.txtServings, &cmdSave});
}

void frmFood::buildGramStrip() {
    auto& holder = foodRegister.pctQuorlinHolder;
    place(holder, 30, 870, 9300, 645);
    place(foodRegister.picRegister, -30, -30, 9030, 1650);
    place(foodRegister.scrollBar, 9000, 0, 255, 615);
    auto& strip = *foodRegister.pctGramInfoBack;
    place(strip, 0, 1560, 10125, 275);
    foodRegister.fraNutrList.move(990, 4380, 3216, 3396);
    struct GramPlace {
        const char* name;
        double captionLeft, captionWidth, valueLeft;
    };
    constexpr GramPlace gramPlaces[] = {{"lblFatGrams", 120, 285, 480},
                                        {"lblCarbGrams", 1200, 1065, 2280},
                                        {"lblProteinGrams", 3120, 615, 3735},
                                        {"lblAlcoholGrams", 4560, 705, 5280}};
    // A value label and its caption are found by name, as in lblFatGrams and lblFatGramsCaption.
    // Both must already be on the form, because the results are used without a null test. For fat
    // the caption spans 120 to 405 and the value 480 to 1065, clear of the next caption at 1200.
    for (const auto& gram : gramPlaces) {
        place(*control(std::string(gram.name) + "Caption"), gram.captionLeft, 30, gram.captionWidth,
              195);
        place(*control(gram.name), gram.valueLeft, 30, 585, 195);
    }
    struct SummaryLabel {
        ui::Label& label;
        const char* caption;
        draw::Color color;
        double left, width, height;
    };
    const char* targetTip =
        "Shows personal food rating target and daily total. Set Target in Profile. Rate foods "
        "using PR/GR rating option in GR pull down tool.";
    const char* totalTip =
        "The Personal Food Rating window shows the running daily numeric total for all foods "
        "that you have recorded using the PR/GI rating feature.";
    // Each caption and its figure side by side, inside the strip's height.
    const SummaryLabel labels[] = {
        {lblPRtarget, "PRTarget:", draw::rgb(128, 0, 128), 6000, 825, 195},
        {lblPointsTotal, "", draw::rgb(128, 0, 128), 6840, 585, 195},
        {lblPRTotal, "PR Total:", draw::rgb(255, 102, 0), 7560, 720, 195},
        {lblPoints, "", draw::rgb(255, 102, 0), 8280, 465, 195},
        {Label8, "Credit:", draw::rgb(0, 192, 0), 8760, 495, 195},
        {lblCalorieBank, "", draw::rgb(0, 192, 0), 9360, 675, 195},
    };
    // The three blank entries are figures that get their text during the load. The last one ends
    // at 9360 + 675 = 10035, within the strip's width of 10125, so a wider figure has little room
    // left.
    for (const auto& entry : labels) {
        entry.label.setCaption(entry.caption);
        entry.label.setForeColor(entry.color);
        entry.label.setBackColor(kWhite);
        place(entry.label, entry.left, 30, entry.width, entry.height);
    }
    lblPRtarget.setToolTipText(targetTip);
    lblPointsTotal.setToolTipText(targetTip);
    lblPRTotal.setToolTipText(totalTip);
    lblPoints.setToolTipText(totalTip);
    const char* bankTip =
        "The Calorie Balancer shows how many total calorie credits or debits you have over the "
        "previous 7 days vs your daily calorie target.   ";
    Label8.setToolTipText(bankTip);
    pnlCalorieBank.setToolTipText(bankTip);
    pnlPoints.setToolTipText(std::string(totalTip) + " ");
    place(pnlCalorieBank, 8040, 840, 1500, 285);
    place(pnlPoints, 8280, 1200, 1200, 285);
    // An empty frame over the register's serving size: kept for the main
    // window's arrangement, not shown.  pnlPoints shows the plan's rating total.
    pnlCalorieBank.setVisible(false);
    // Hidden until loadMealPlanMode shows it; intake mode leaves it hidden.
    pnlPoints.setVisible(false);
}

void frmFood::buildRecorderPanel() {
    SSPanel1.setCaption("Health Recorder");
    place(SSPanel1, 30, 1800, 9330, 3030);
    picRecorder.setBackColor(kWhite);
    picRecorder.setAutoRedraw(true);
    picRecorder.setBordered(false);
    picRecorder.setToolTipText(
        "Intake for the date shown. Reset targets in Default or Custom nutrition modes in Edit "
        "Profile.");
    // Far taller than the panel's 3030, so only part of the drawing shows at a time and the scroll
    // bar moves the picture behind the panel's edges.
    place(picRecorder, 0, 0, 9135, 11500);
    place(vsbRecorder, 9120, 90, 180, 2850);
    // The bar's value is the distance the picture is moved up. At 10000, the last 1500 of its
    // 11500 remain below the panel's top.
    vsbRecorder.setMax(10000);
    vsbRecorder.setSmallChange(100);
    vsbRecorder.setLargeChange(1000);
    // Both events lead to the same handler, so the picture follows while the thumb is dragged as
    // well as after it is released.
    vsbRecorder.onChange = [this] { vsbRecorder_Change(); };
    vsbRecorder.onScroll = [this] { vsbRecorder_Change(); };
    txtServingSize.setVisible(false);
    place(txtServingSize, 2970, 30, 465, 315);
}

void frmFood::buildGrids() {
    place(datRecView, 2520, 2820, 1920, 345);
    place(datMealPlan, 4230, 2370, 1920, 345);
    datRecView.setVisible(false);
    datMealPlan.setVisible(false);
    const char* tip =
        "Displays all the foods you have consumed on the date shown in the box on the top left "
        "of this screen.";
    for (auto* grid : {&grdRecView, &grdMealPlan}) {
        grid->addGroup("Food Item");
        grid->addGroup("Properties");
        // Bound from the start, so the grid shows its rows before any arrangement.
        for (const auto& entry : kGridColumns) {
            // Both grids take the same entries in the same order, and only the bound field
            // differs. Code that looks a column up by its caption, such as the change-portion
            // dialog, therefore works on either grid.
            const int index = grid->addColumn(
                entry.caption, grid == &grdRecView ? entry.intakeField : entry.planField);
            grid->setColumnGroup(index, entry.group);
            // A colour of 0 in the table means that the column has none of its own and keeps the
            // grid's text colour.
            if (entry.color != 0)
                grid->setColumnForeColor(index, entry.color);
        }
        grid->setColumnGroup(grid->addColumn(kMealIdColumn, kMealIdColumn), 1);
        // The portion cells open the change-portion dialog.
        grid->setColumnButton(grid->columnNamed("Portions"), true);
        // The column is bound like the others but not shown, so the meal's id is part of the row
        // without taking up space.
        grid->setColumnVisible(grid->columnNamed(kMealIdColumn), false);
        // Cells cannot be typed into. A portion changes through the dialog, which rescales
        // calories and grams along with it; a direct edit would leave them out of step.
        grid->setAllowUpdate(false);
        grid->setToolTipText(tip);
        grid->onMouseDown = [this](const ui::MouseEventArgs& event) { grid_MouseDown(event); };
        // The grid pointer is captured by value, because the loop variable is gone by the time the
        // button is clicked.
        grid->onButtonClick = [this, grid](int column) { grid_ButtonClick(*grid, column); };
    }
    place(grdRecView, 30, 4830, 9300, 1335);
    place(grdMealPlan, 30, 4860, 9300, 1335);
    grdRecView.setDataSource(&datRecView);
    grdMealPlan.setDataSource(&datMealPlan);
    grdRecView.onDblClick = [this] { grdRecView_DblClick(); };
}

void frmFood::Form_Load() {
    loading_ = true;
    // Decided once per load and kept, so a later change of the shared mode does not switch a
    // loaded screen. A value other than "FR" gives the meal plan mode.
    intakeMode_ = shell::gScreenMode == "FR";
    step([&] { dtRecordDate.setDate(basic::today()); });
    step([&] {
        for (ui::Control* control : std::initializer_list<ui::Control*>{
                 &cmdSave, &cmdGI, &finder.Label1, finder.txtServings, &cboMealTime,
                 &finder.lblCaloriesBox, &finder.lblGramsBox})
            control->setEnabled(false);
    });
    step([&] {
        foodRegister.scrollBar.setValue(0);
        foodRegister.scrollBar.setTop(0);
    });
    shell::gRegisterActive = false;
    step([&] {
        finder.comboChooseRate.setEnabled(false);
        finder.comboChooseRate.setBackColor(kScreenGrey);
    });
    // Runs ahead of the mode loaders, whose total and bar calls use the same library.
    step([] { nutrients::StandardLib::subInitialize(); });
    // Cleared before the form is shown, so from here on a change of date reloads the day.
    loading_ = false;
    step([&] { show(); });
    if (intakeMode_)
        loadIntakeMode();
    else
        loadMealPlanMode();
    step([&] { foodRegister.picRegister.zOrder(); });
    // Comes last so that nothing the earlier steps enabled escapes the check.
    disableMissingTargets();
}

void frmFood::loadIntakeMode() {
    step([&] {
        grdRecView.setVisible(true);
        grdMealPlan.setVisible(false);
    });
    step([&] { RecView::subShowRecView(*this); });
    // Totals come before bars, and both before the recorder is drawn in the next step.
    // dtRecordDate_Change keeps the same order, so a change here belongs there too.
    step([] {
        nutrients::StandardLib::SubGetTodays2();
        nutrients::StandardLib::subCalcBars2();
    });
    step([&] { subRefreshRecorder(); });
    step([&] { refreshSummaries(); });
    setMousePointer(ui::MousePointer::Default);
    step([] {
        if (shell::gMainForm != nullptr)
            mainwindow::subSetScreenMenus(*shell::gMainForm,
                                          mainwindow::ScreenMenus::IntakeTracker);
    });
}

void frmFood::loadMealPlanMode() {
    step([&] {
        lblCalorieBank.setVisible(false);
        lblPoints.setVisible(true);
        lblPoints.setCaption(f_Points_Daily(dtRecordDate.date()));
        lblPointsTotal.setVisible(true);
        lblPointsTotal.setCaption(f_Points_Target());
    });
    step([&] {
        grdRecView.setVisible(false);
        grdMealPlan.setVisible(true);
        pnlPoints.setVisible(true);
    });
    cmdSpeedRecord.setEnabled(false);
    // With the date box disabled the screen stays on the date Form_Load set, which is today, and
    // the daily rating read above is for that day.
    dtRecordDate.setEnabled(false);
    step([this] {
        // The chooser is opened only when its screen is registered. The flag then makes the next
        // activation of this form pass the focus to it, as activating this form would otherwise
        // leave the chooser without it.
        if (shell::screens().has("frmOpenMealPlan")) {
            shell::screens().show("frmOpenMealPlan");
            chooserPending_ = true;
        }
    });
    step([] {
        if (shell::gMainForm != nullptr)
            mainwindow::subSetScreenMenus(*shell::gMainForm, mainwindow::ScreenMenus::MealPlanner);
    });
    // Lets queued window events be handled before Form_Load goes on.
    ui::host().doEvents();
}

// The rating figures first: a profile without a calorie target (no target
// row at all) still shows them.
void frmFood::refreshSummaries() {
    if (intakeMode_) {
        // The label names mislead: lblPoints holds the day's total and stands beside "PR Total:",
        // while lblPointsTotal holds the target and stands beside "PRTarget:". In meal plan mode
        // both keep the figures set during the load.
        lblPoints.setCaption(f_Points_Daily(dtRecordDate.date()));
        lblPointsTotal.setCaption(f_Points_Target());
    }
    lblCalorieBank.setCaption(f_Calorie_Bank(lblCalorieBank, Label8));
}

void frmFood::dtRecordDate_Change() {
    // Must be stored first, with an empty time part: subGetWaterCoffee below reads the day from
    // this shared value and not from the date box, so a later assignment would show the previous
    // day's drinks.
    shell::gRecordDate = basic::DateTime{dtRecordDate.date(), {}};
    RecView::subShowRecView(*this);
    nutrients::StandardLib::SubGetTodays2();
    nutrients::StandardLib::subCalcBars2();
    subGetWaterCoffee();
    subRefreshRecorder();
}

void frmFood::subGetWaterCoffee() {
    // A day without a record shows 0 in both boxes, which also clears the figures of the day shown
    // before.
    const auto day = readWaterCoffee(shell::gUserID, shell::gRecordDate.date);
    txtWater.setText(day ? day->glasses : "0");
    txtCoffee.setText(day ? day->cups : "0");
}

void frmFood::subRefreshRecorder() {
    picRecorder.cls();
    // Follows the panel's present width. With the sizes set at construction this is 9330 - 180 -
    // 10 = 9140.
    picRecorder.setWidth(SSPanel1.width() - vsbRecorder.width() - 10);
    auto& canvas = picRecorder.canvas();
    // The scale is computed from the picture's size, so it is set after the width and before
    // drawing. Dividing by the twips per unit lets drawRecorder work in its own units whatever the
    // panel's width.
    canvas.setScale(0, 0, picRecorder.width() / kRecorderTwipsX,
                    picRecorder.height() / kRecorderTwipsY);
    drawRecorder(canvas);
    picRecorder.refresh();
    // Caught here because dtRecordDate_Change calls this method outside a trapped step. The
    // drawing is already finished and stays on the screen when only the summary figures fail.
    try {
        refreshSummaries();
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        ui::msgBox("10Error # " + std::to_string(error.number()) + error.description() +
                       " in subRefreshRecorder",
                   ui::Buttons::OK, ui::Icon::None, "Error in frmFood");
    }
}

void frmFood::vsbRecorder_Change() {
    // A value of 1000 puts the picture's top at -1000, which brings lower parts of the drawing
    // into view.
    picRecorder.setTop(-vsbRecorder.value());
}

void frmFood::comboChooseRate_Click() {
    auto& box = finder.comboChooseRate;
    const int index = box.listIndex();
    // Entry 7 opens the personal rating screen and stores nothing. The other entries from 0 up are
    // stored by their text for the current user and food, and -1, no selection, does neither.
    if (index == 7) {
        showOtherScreen("frmUserGIRate", ui::ShowMode::Modeless);
    } else if (index >= 0) {
        try {
            storeUserRate(shell::gUserID, shell::gFoodCode, box.list(index));
        } catch (const std::exception&) {
            const basic::Error error = shell::currentError();
            ui::msgBox("The rating could not be stored (error " + std::to_string(error.number()) +
                           ": " + error.description() + ").  The food keeps its earlier rating.",
                       ui::Buttons::OK, ui::Icon::Exclamation);
        }
    }
    // No selection has to be tested first, since the text of an entry exists only for an index
    // from 0 up. A chosen entry takes its colour from the rating that matches its text.
    box.setBackColor(index < 0 ? kWhite
                               : nutrients::chooseRating(nutrients::ratingEntries(finder.member()),
                                                         box.list(index))
                                     .color);
}

void frmFood::grid_MouseDown(const ui::MouseEventArgs& event) {
    if (event.button != ui::mouse::Right || shell::gMainForm == nullptr)
        return;
    auto& main = *shell::gMainForm;
    auto* popup = main.menu("mnuDeleteSelectedFood", 0);
    if (popup == nullptr)
        return;
    // The menu belongs to the main window, so its items may still be visible or hidden from
    // another use. Each of the three is therefore set before the popup opens, and one that is not
    // found is passed over.
    for (const char* hidden : {"mnuDeleteMedicalStatistic", "mnuDeleteExercise"})
        if (auto* item = main.menu(hidden))
            item->setVisible(false);
    if (auto* item = main.menu("mnuDeleteThisFood"))
        item->setVisible(true);
    main.popupMenu(*popup);
}

void frmFood::grid_ButtonClick(ui::Grid& grid, int column) {
    if (grid.column(column).caption != "Portions")
        return;
    // The grid's address decides both which data control is written and which refresh follows, so
    // the two cannot disagree. The flag is captured by value because the callback is stored in the
    // dialog.
    const bool intakeGrid = &grid == &grdRecView;
    // The refresh is trapped because the dialog calls it after the row is saved and outside its
    // own error handling. An exception escaping from it would keep the dialog from closing
    // although the new portion is already in the table.
    showChangePortion(grid, intakeGrid ? datRecView : datMealPlan, [this, intakeGrid] {
        shell::runTrappedStep([&] { intakeGrid ? refreshDay(*this) : refreshPlan(*this); },
                              "frmChangePortion", "frmChangePortion");
    });
}

void frmFood::grdRecView_DblClick() {
    // Without a current cell there is no column whose caption could be read.
    if (grdRecView.row() < 0 || grdRecView.col() < 0)
        return;
    // A double-click on a meal time opens the portion dialog for that row. The Portions column is
    // passed instead of the clicked one, because grid_ButtonClick ignores other columns.
    if (grdRecView.column(grdRecView.col()).caption == "Mealtime")
        grid_ButtonClick(grdRecView, grdRecView.columnNamed("Portions"));
}

void frmFood::showOtherScreen(const char* screenName, ui::ShowMode mode) {
    shell::showScreenOrSayMissing(screenName, mode);
}

// Can only switch inputs off, so it may be called any number of times. If frmWaterCoffee is not
// registered, the two drink buttons and their two boxes go off, while cmdGI depends on
// frmGlycemicWorksheet alone.
void frmFood::disableMissingTargets() {
    for (const auto& [input, screen] : kScreenOfInput)
        if (!shell::screens().has(screen))
            control(input)->setEnabled(false);
    // The present state is one side of the test, so a button disabled elsewhere stays disabled, as
    // Save does at the end of the load. An enabled one stays enabled only if it has a click
    // handler.
    cmdSave.setEnabled(cmdSave.enabled() && static_cast<bool>(cmdSave.onClick));
    cmdSpeedRecord.setEnabled(cmdSpeedRecord.enabled() &&
                              static_cast<bool>(cmdSpeedRecord.onClick));
}

}  // namespace tavora::intake
