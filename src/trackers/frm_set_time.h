#pragma once

#include <optional>

#include "platform/basic/date.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace tavora::trackers {

// The small modal dialog that sets the time of a medical reading: Set keeps
// the picker's time (chosenTime), Exit closes without one.
class frmSetTime : public ui::Form {
  public:
    frmSetTime();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::DatePicker& dtTime = add<ui::DatePicker>("dtTime");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& cmdSet = add<ui::CommandButton>("cmdSet", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);
    ui::CommandButton& cmdExit = add<ui::CommandButton>("cmdExit", &Picture1);

    // The time Set chose; empty after Exit.
    std::optional<basic::TimeOfDay> chosenTime;

    void cmdSet_Click();
    void cmdExit_Click();
    void cmdMoreInfo_Click();
};

// The help topic of the time dialog.
inline constexpr int kSetTimeHelpTopic = 4025;

}  // namespace tavora::trackers
