#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"

namespace tavora::webaccount {

// Shown while the sign-up request runs; its button cancels the request.
class frmConnectingToServer : public ui::Form {
  public:
    frmConnectingToServer();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::Panel3D& pnlButton = add<ui::Panel3D>("pnlButton");
    ui::CommandButton& btnCommand = add<ui::CommandButton>("btnCommand", &pnlButton);

    void btnCommand_Click();
};

}  // namespace tavora::webaccount
