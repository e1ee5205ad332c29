#pragma once

#include "shell/profile_list_form.h"

namespace tavora::shell {

// Lets the user pick the profile the profile editor opens on: any of the
// user's own profiles, not only the current one (a profile with a password
// once its password was given in this run), or, while a sample profile is
// reviewed (gSampleProfile), one of the samples.  It opens with the first
// profile listed highlighted.  Modal; needs no current profile.
class frmEPSelect : public ProfileListForm {
  public:
    frmEPSelect();

    void Form_Load();
    void subGetProf2Edit();
    void btnDelete_Click();
    void btnExit_Click();

  protected:
    // The editor is part of this build.
    bool actionAvailable() const override;
};

}  // namespace tavora::shell
