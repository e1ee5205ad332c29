#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"

namespace tavora::shell {

// Asks for the password of one profile (not necessarily the current one)
// before a screen may change it.  The right password marks the profile
// unlocked for the rest of the run.
class frmProfilePassword : public ui::Form {
  public:
    frmProfilePassword();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::TextBox& txtPassword = add<ui::TextBox>("txtPassword");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");

    // The profile asked for, and its name for the caption.
    void askFor(std::int32_t userId, const std::string& displayName);
    void cmdOK_Click();
    void cmdCancel_Click();

  private:
    std::int32_t userId_ = 0;
};

// True when the profile has no password or its password was given in this
// run; otherwise asks for it (modally) and tells whether it was given.
bool unlockProfile(std::int32_t userId);

}  // namespace tavora::shell
