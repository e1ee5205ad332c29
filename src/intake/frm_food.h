#pragma once

#include <optional>
#include <string>

#include "intake/intake_rows.h"

#include "nutrients/food_panel.h"
#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/data_control.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::intake {

// The intake screen "Record Your Intake": in screen mode "FR" the foods
// eaten on the record date, their bars against the profile's targets, the
// Calorie Balancer and the Personal Food Rating, and the grid of the day's
// recorded foods; in any other mode the same screen edits the open meal
// plan (grid grdMealPlan).  The mode is read once, at the load.
class frmFood : public ui::Form {
  public:
    frmFood();

    // Public operations other screens and the main window call.
    void subGetWaterCoffee();
    void subRefreshRecorder();
    void subArrangeControls();
    // The date refresh: grid, day totals, water and coffee/tea, recorder.
    void dtRecordDate_Change();

    // Handlers
    void Form_Load();
    // Record Now: the picked food into the day (mode "FR", as read now) or
    // into the open plan.  Only the food the last completed pick left in
    // the boxes is recorded.
    void cmdSave_Click();
    // Speed-recording: the food box lists the profile's meal plans.
    void cmdSpeedRecord_Click();
    void comboChooseRate_Click();
    void grid_MouseDown(const ui::MouseEventArgs& event);
    void grid_ButtonClick(ui::Grid& grid, int column);
    void grdRecView_DblClick();
    void vsbRecorder_Change();

    // True once the load has chosen intake mode ("FR").
    bool intakeMode() const { return intakeMode_; }

    // Drawn first so that the strip's controls stand on it.
    ui::PictureBox& pctFoodInfo = add<ui::PictureBox>("pctFoodInfo");
    nutrients::FoodPanel panel{*this, nutrients::FinderMember::Intake};
    nutrients::FoodFinder& finder = panel.finder;
    nutrients::FoodRegister& foodRegister = panel.foodRegister;

    ui::DatePicker& dtRecordDate = add<ui::DatePicker>("dtRecordDate", &pctFoodInfo);
    ui::CommandButton& cmdSpeedRecord = add<ui::CommandButton>("cmdSpeedRecord", &pctFoodInfo);
    ui::CommandButton& cmdWater = add<ui::CommandButton>("cmdWater", &pctFoodInfo);
    ui::TextBox& txtWater = add<ui::TextBox>("txtWater", &pctFoodInfo);
    ui::CommandButton& cmdCoffee = add<ui::CommandButton>("cmdCoffee", &pctFoodInfo);
    ui::TextBox& txtCoffee = add<ui::TextBox>("txtCoffee", &pctFoodInfo);
    ui::ComboBox& cboMealTime = add<ui::ComboBox>("cboMealTime", &pctFoodInfo);
    ui::CommandButton& cmdGI = add<ui::CommandButton>("cmdGI", &pctFoodInfo);
    ui::Label& Lebel2 = add<ui::Label>("Lebel2", &pctFoodInfo);
    ui::Label& Label7 = add<ui::Label>("Label7", &pctFoodInfo);
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave", &pctFoodInfo);

    ui::Panel3D& pnlCalorieBank = add<ui::Panel3D>("pnlCalorieBank");
    ui::Panel3D& pnlPoints = add<ui::Panel3D>("pnlPoints");
    ui::Label& lblPRtarget = add<ui::Label>("lblPRtarget", foodRegister.pctGramInfoBack);
    ui::Label& lblPointsTotal = add<ui::Label>("lblPointsTotal", foodRegister.pctGramInfoBack);
    ui::Label& lblPRTotal = add<ui::Label>("lblPRTotal", foodRegister.pctGramInfoBack);
    ui::Label& lblPoints = add<ui::Label>("lblPoints", foodRegister.pctGramInfoBack);
    ui::Label& Label8 = add<ui::Label>("Label8", foodRegister.pctGramInfoBack);
    ui::Label& lblCalorieBank = add<ui::Label>("lblCalorieBank", foodRegister.pctGramInfoBack);

    ui::Panel3D& SSPanel1 = add<ui::Panel3D>("SSPanel1");
    ui::PictureBox& picRecorder = add<ui::PictureBox>("picRecorder", &SSPanel1);
    ui::VScrollBar& vsbRecorder = add<ui::VScrollBar>("vsbRecorder", &SSPanel1);
    ui::TextBox& txtServingSize = add<ui::TextBox>("txtServingSize", &picRecorder);

    ui::DataControl& datRecView = add<ui::DataControl>("datRecView");
    ui::DataControl& datMealPlan = add<ui::DataControl>("datMealPlan");
    ui::Grid& grdRecView = add<ui::Grid>("grdRecView");
    ui::Grid& grdMealPlan = add<ui::Grid>("grdMealPlan");

  private:
    // The boxes hold what a completed pick left: the chosen entry is the
    // picked food and the code box holds its code.
    bool pickCompleted() const;
    // The portion to record; nullopt after "Please enter a portion amount"
    // (an unreadable portion, or when `required` an empty or 0 one).
    std::optional<double> portionToRecord(bool required);
    RecordedFood foodInBoxes(double servings);
    // Record Now while speed-recording: the chosen plan into the day.
    void speedRecordChosenPlan();
    void buildFoodStrip();
    void buildGramStrip();
    void buildRecorderPanel();
    void buildGrids();
    void loadIntakeMode();
    void loadMealPlanMode();
    void refreshSummaries();
    // Inputs whose screen or handler is not there yet stay disabled.
    void disableMissingTargets();
    void showOtherScreen(const char* screenName, ui::ShowMode mode);

    bool intakeMode_ = true;
    // The chooser the meal-plan load opened goes in front once the screen is shown.
    bool chooserPending_ = false;
    bool loading_ = false;
};

// Brings the web account's transfer window to the front when it is loaded.
void raiseProgressWindow();

// The loaded intake screen; nullptr when it is not loaded.
frmFood* loadedIntakeScreen();

}  // namespace tavora::intake
