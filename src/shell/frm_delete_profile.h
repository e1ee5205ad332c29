#pragma once

#include "shell/profile_list_form.h"

namespace tavora::shell {

// Lists every profile and deletes the selected one with all its rows and its
// medical database; the current profile cannot be deleted.  Modeless; needs
// no current profile.
class frmDeleteProfile : public ProfileListForm {
  public:
    frmDeleteProfile();

    void Form_Load();
    void btnDelete_Click();
    void btnExit_Click();
};

}  // namespace tavora::shell

namespace tavora::shell::Module3 {
// Binds frmDeleteProfile's list to every profile, ordered by last name.
void subGetProf2Delete();
}  // namespace tavora::shell::Module3
