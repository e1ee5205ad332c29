#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::shell {

// The print-progress window: a message, a gauge and a Cancel button, shown
// (not modally) while a long print job runs.  The printing code resets
// gPrintCancel, loads and shows the window, fills the message and drives the
// gauge itself, lets pending events run after each item, stops when it finds
// gPrintCancel set, and unloads the window at the end.  While the window is
// loaded the main window shows the wait cursor.
class frmPrinting : public ui::Form {
  public:
    frmPrinting();

    ui::TextBox& txtMessage = add<ui::TextBox>("txtMessage");
    ui::ProgressBar& gStatus = add<ui::ProgressBar>("gStatus");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");

    void Form_Load();
    // Says the job is being cancelled and sets gPrintCancel; the window
    // stays until the printing code unloads it.
    void cmdCancel_Click();
    void Form_Unload();
};

}  // namespace tavora::shell
