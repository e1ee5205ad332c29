#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/buttons.h"
#include "platform/ui/data_control.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"

namespace tavora::intake {

// "Tavora Meal Plans": the profile's meal plans, to open one for editing,
// make a new one, record one into the tracker's day or delete one.
class frmOpenMealPlan : public ui::Form {
  public:
    frmOpenMealPlan();

    void Form_Load();
    void Form_Resize();
    void ssgMealPlans_SelChange();
    void cmdOpenMealPlan_Click();
    void cmdNewMealPlan_Click();
    void cmdConsume_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

    // Reads the current profile's plans anew (the load and a profile switch).
    void subBindPlans();
    // Records the plan of the first selected row into the tracker's day,
    // then recomputes and redraws the day (also "Record to Today").
    void subRecordSelectedPlan();

    ui::PictureBox& pctButtonBar = add<ui::PictureBox>("pctButtonBar");
    ui::CommandButton& cmdOpenMealPlan = add<ui::CommandButton>("cmdOpenMealPlan", &pctButtonBar);
    ui::CommandButton& cmdNewMealPlan = add<ui::CommandButton>("cmdNewMealPlan", &pctButtonBar);
    ui::CommandButton& cmdConsume = add<ui::CommandButton>("cmdConsume", &pctButtonBar);
    ui::CommandButton& cmdDelete = add<ui::CommandButton>("cmdDelete", &pctButtonBar);
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", &pctButtonBar);
    ui::DataControl& datMealPlanIndex = add<ui::DataControl>("datMealPlanIndex");
    ui::Grid& ssgMealPlans = add<ui::Grid>("ssgMealPlans");

  private:
    // The plan of the first selected row; nullopt with none selected.
    std::optional<std::int32_t> firstSelectedPlan() const;
};

}  // namespace tavora::intake
