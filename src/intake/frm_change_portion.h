#pragma once

#include <functional>

#include "platform/ui/buttons.h"
#include "platform/ui/data_control.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/text_box.h"

namespace tavora::intake {

// "Change Portion": a new portion for the current row of a grid bound to a
// food table (intake log, meal plan, recipe ingredients).  Calories, grams
// and macro grams scale by new ÷ old; the screen that opened it passes the
// refresh its totals and bars need.
class frmChangePortion : public ui::Form {
  public:
    frmChangePortion();

    // The row changed is `grid`'s current row, written through `binding`;
    // `afterChange` runs once the table holds the new values.
    void bind(ui::Grid& grid, ui::DataControl& binding, std::function<void()> afterChange);

    // Refuses an empty, 0 or not wholly numeric portion, and an old portion
    // of 0, with "Please enter a portion amount" and the row unchanged.
    void cmdSet_Click();
    void cmdExit_Click();
    void cmdMoreInfo_Click();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::Label& lblOldPortionAmount = add<ui::Label>("lblOldPortionAmount");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::TextBox& txtNewPortionAmount = add<ui::TextBox>("txtNewPortionAmount");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& cmdSet = add<ui::CommandButton>("cmdSet", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);
    ui::CommandButton& cmdExit = add<ui::CommandButton>("cmdExit", &Picture1);

  private:
    ui::Grid* grid_ = nullptr;
    ui::DataControl* binding_ = nullptr;
    std::function<void()> afterChange_;
};

// Opens a fresh dialog over `grid` for its current row, modally: the old
// portion is the row's "Portions" cell.
void showChangePortion(ui::Grid& grid, ui::DataControl& binding, std::function<void()> afterChange);

}  // namespace tavora::intake
