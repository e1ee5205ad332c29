#pragma once

#include "platform/ui/ui.h"

namespace tavora::qt::testing {

// A dialog window whose one button, OK, hides it: a modal window to open
// and answer.
class frmOkDialog : public ui::Form {
  public:
    frmOkDialog() : Form("frmOkDialog", ui::FormKind::Dialog) {
        setCaption("Ask");
        move(0, 0, 3000, 1500);
        cmdOK.setCaption("OK");
        cmdOK.move(120, 120, 1200, 375);
        cmdOK.onClick = [this] { hide(); };
    }
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
};

}  // namespace tavora::qt::testing
