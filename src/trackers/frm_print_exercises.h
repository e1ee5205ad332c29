/*
 * Gathers the exercise summary's choices in a form whose controls are public reference members, so
 * other code can read the chosen options and dates directly. Each member is bound to a control
 * that the form creates by name while it is being constructed. The form base is built before its
 * members, which is what lets the initializers call add and addArray.
 */
#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/control_array.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace tavora::trackers {

// The options of the exercise summary: all exercises or a range of dates,
// the sort key and the order.
class frmPrintExercises : public ui::Form {
  public:
    frmPrintExercises();

    ui::ControlArray<ui::OptionButton>& optprintselect =
        addArray<ui::OptionButton>("optprintselect");
    // Initializers run in declaration order, and the labels and pickers below pass this frame's
    // address as their parent. A frame must therefore stay above the controls placed in it; the
    // same holds for fraSortBy, fraSortOrder and pctButtons.
    ui::Frame& fraDateRange = add<ui::Frame>("fraDateRange");
    ui::Label& lblRange = add<ui::Label>("lblRange", &fraDateRange);
    ui::Label& lblStartDate = add<ui::Label>("lblStartDate", &fraDateRange);
    ui::DatePicker& sscStartDate = add<ui::DatePicker>("sscStartDate", &fraDateRange);
    ui::Label& lblStopDate = add<ui::Label>("lblStopDate", &fraDateRange);
    ui::DatePicker& sscStopDate = add<ui::DatePicker>("sscStopDate", &fraDateRange);
    ui::Frame& fraSortBy = add<ui::Frame>("fraSortBy");
    ui::ControlArray<ui::OptionButton>& optSortBy =
        addArray<ui::OptionButton>("optSortBy", &fraSortBy);
    ui::Frame& fraSortOrder = add<ui::Frame>("fraSortOrder");
    ui::ControlArray<ui::OptionButton>& optOrder =
        addArray<ui::OptionButton>("optOrder", &fraSortOrder);
    ui::PictureBox& pctButtons = add<ui::PictureBox>("pctButtons");
    ui::CommandButton& cmdPrint = add<ui::CommandButton>("cmdPrint", &pctButtons);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &pctButtons);
    ui::CommandButton& Command1 = add<ui::CommandButton>("Command1", &pctButtons);

    void cmdPrint_Click();

  private:
    void Form_Load();
};

// The help topic of the dialog.
inline constexpr int kExerciseSummaryHelpTopic = 3030;

}  // namespace tavora::trackers
