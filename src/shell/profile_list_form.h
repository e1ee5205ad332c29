#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/data_control.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace tavora::shell {

// The window that lists profiles by last name in a grid (first name, last
// name, gender) and acts on the selected one: the base of the profile
// deletion and of the choice of the profile to edit.  Its action button
// btnDelete works only while a row is selected and actionAvailable() holds;
// Return and Space in the list press it.
class ProfileListForm : public ui::Form {
  public:
    struct Texts {
        const char* caption;
        const char* gridToolTip;
        const char* actionCaption;
        const char* actionToolTip;
        int helpTopic;
    };

    ProfileListForm(std::string name, ui::FormKind kind, const Texts& texts);

    ui::DataControl& datDelProfiles = add<ui::DataControl>("datDelProfiles");
    ui::Grid& SSDBGrid1 = add<ui::Grid>("SSDBGrid1");
    ui::CommandButton& btnDelete = add<ui::CommandButton>("btnDelete");
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo");
    ui::CommandButton& btnExit = add<ui::CommandButton>("btnExit");

    // Binds the list to the user's own profiles, or to the sample profiles,
    // of the user database, read afresh.
    enum class Listed { OwnProfiles, SampleProfiles };
    void bindProfileList(Listed listed = Listed::OwnProfiles);
    // The UserID of the first selected row; nothing when none is selected.
    std::optional<std::int32_t> selectedProfileId() const;
    // FirstName + " " + LastName of the first selected row ("" with none).
    std::string selectedProfileName() const;

  protected:
    virtual bool actionAvailable() const { return true; }
    void updateActionButton();
    // Highlights the first profile listed, as Down does in the list while
    // none is highlighted.
    void highlightFirstProfile();

  private:
    void SSDBGrid1_InitColumnProps();
    std::optional<int> selectedRow() const;
};

}  // namespace tavora::shell
