#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"

namespace tavora::shell {

// The change alert the profile editor shows, modally, on the pages whose
// changes reach many calculations.
class frmAlarms : public ui::Form {
  public:
    frmAlarms();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");

    void Form_Load();
    void cmdClose_Click();
};

}  // namespace tavora::shell
