#pragma once

#include <vector>

#include "glycemic/gi_group_table.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace tavora::glycemic {

// A group form: the food categories of one list and one letter group as
// buttons, with the other three letter groups of the same list in the side
// panel.  A category opens the list viewer modally and, once it is closed,
// makes this form active again (so gGIListMode is its list); a letter group hides
// this form (which stays loaded) and shows the other group form modally in
// its place, so closing the visible group form ends the whole chain.
class GIGroupForm : public ui::Form {
  public:
    GIGroupForm(GIList list, LetterGroup group);

    const GroupFormRow& row() const { return row_; }

    ui::PictureBox& picSidePanel = add<ui::PictureBox>("picSidePanel");
    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &picSidePanel);
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", &picSidePanel);

    // The category buttons in the order of the row, and the letter-group
    // buttons of the other three groups in letter order.
    const std::vector<ui::CommandButton*>& categoryButtons() const { return categoryButtons_; }
    const std::vector<ui::CommandButton*>& letterButtons() const { return letterButtons_; }

    void Form_Load();
    void Form_Activate();
    void categoryClick(const CategoryButton& button);
    void letterGroupClick(LetterGroup group);
    void cmdMoreInfo_Click();
    void cmdCancel_Click();

  private:
    void layOutCategoryButtons();
    void layOutSidePanel();

    const GroupFormRow& row_;
    std::vector<ui::CommandButton*> categoryButtons_;
    std::vector<ui::CommandButton*> letterButtons_;
};

// The eight group forms, each its own screen.
template <GIList List, LetterGroup Group>
class GIGroupFormOf final : public GIGroupForm {
  public:
    GIGroupFormOf() : GIGroupForm(List, Group) {}
};

using frmAcceptableA_F = GIGroupFormOf<GIList::Acceptable, LetterGroup::A_F>;
using frmAcceptableG_M = GIGroupFormOf<GIList::Acceptable, LetterGroup::G_M>;
using frmAcceptableN_T = GIGroupFormOf<GIList::Acceptable, LetterGroup::N_T>;
using frmAcceptableU_Z = GIGroupFormOf<GIList::Acceptable, LetterGroup::U_Z>;
using frmUnacceptableA_F = GIGroupFormOf<GIList::Unacceptable, LetterGroup::A_F>;
using frmUnacceptableG_M = GIGroupFormOf<GIList::Unacceptable, LetterGroup::G_M>;
using frmUnacceptableN_T = GIGroupFormOf<GIList::Unacceptable, LetterGroup::N_T>;
using frmUnacceptableU_Z = GIGroupFormOf<GIList::Unacceptable, LetterGroup::U_Z>;

// The group form of a list and letter group, loaded (a hidden one is given
// as it is, without loading again).
GIGroupForm& groupForm(GIList list, LetterGroup group);

}  // namespace tavora::glycemic
