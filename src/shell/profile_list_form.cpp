/*
 * Lays out a window with a profile grid and an action button, and keeps the button's state in step
 * with the selection. The constructor places the controls and hooks up their events but loads no
 * rows; bindProfileList does that and can be called again to read them afresh. The selection
 * queries all go through selectedRow, so the id and the name describe the same row. Derived forms
 * supply the texts and may restrict the action through actionAvailable.
 */
#include "shell/profile_list_form.h"

#include "shell/profile_kinds.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"
#include "shell/small_services.h"

namespace tavora::shell {

namespace {

// The password column is left out: no hash ever reaches the list.
std::string profileListSource(ProfileListForm::Listed listed) {
    return std::string("SELECT UserID, FirstName, LastName, Gender FROM Users WHERE ") +
           (listed == ProfileListForm::Listed::SampleProfiles ? kSampleProfile : kOwnProfile) +
           " ORDER BY LastName";
}
// Position of UserID in the SELECT above; the column set-up also counts on the names being columns
// 1 and 2, so a new column order must be changed in both places.
constexpr int kUserIdColumn = 0;
constexpr double kNameColumnWidth = 2000;

}  // namespace

ProfileListForm::ProfileListForm(std::string name, ui::FormKind kind, const Texts& texts)
    : Form(std::move(name), kind) {
    setCaption(texts.caption);
    setSignInFrame(*this);
    move(0, 0, 7830, 4380);

    datDelProfiles.setVisible(false);
    SSDBGrid1.setCaption("Profiles");
    SSDBGrid1.setToolTipText(texts.gridToolTip);
    SSDBGrid1.setAllowUpdate(false);
    SSDBGrid1.move(240, 240, 5340, 3420);
    btnDelete.setCaption(texts.actionCaption);
    btnDelete.setToolTipText(texts.actionToolTip);
    // Return in the list acts on the row the keys picked.
    btnDelete.setDefault(true);
    btnDelete.move(5820, 240, 1695, 495);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(5820, 840, 1695, 495);
    btnExit.setCaption("Exit");
    btnExit.setToolTipText("Click here to return to the previous screen.");
    // Esc leaves the list as Exit does.
    btnExit.setCancel(true);
    btnExit.move(5820, 3165, 1695, 495);

    SSDBGrid1.onColumnSetUp = [this] { SSDBGrid1_InitColumnProps(); };
    SSDBGrid1.onSelChange = [this] { updateActionButton(); };
    // Space in the list presses the button, as Return does.
    SSDBGrid1.onKeyDown = [this](int& keyCode, int shift) {
        // Only a bare Space counts; with a modifier key held the key code stays untouched.
        if (keyCode == ui::key::Space && shift == 0) {
            keyCode = 0;
            btnDelete.userClick();
        }
    };
    // The topic number is copied because texts is a reference that may no longer exist when the
    // button is clicked.
    cmdMoreInfo.onClick = [topic = texts.helpTopic] { ContextIDs::subShowHelpContext(topic); };
}

void ProfileListForm::bindProfileList(Listed listed) {
    datDelProfiles.setDatabase(&gProfilesDb);
    datDelProfiles.setRecordSource(profileListSource(listed));
    datDelProfiles.setRecordsetType(db::RecordsetType::Snapshot);
    SSDBGrid1.setDataSource(&datDelProfiles);
    datDelProfiles.refresh();
    // The rows have just been replaced, so the button must be judged again against the new
    // selection.
    updateActionButton();
}

void ProfileListForm::SSDBGrid1_InitColumnProps() {
    SSDBGrid1.setColumnVisible(kUserIdColumn, false);
    SSDBGrid1.setColumnWidth(1, kNameColumnWidth);
    SSDBGrid1.setColumnWidth(2, kNameColumnWidth);
}

// A bookmark that no longer leads to a row gives a negative number and counts as no selection.
// With several rows selected only the first matters.
std::optional<int> ProfileListForm::selectedRow() const {
    const auto& selected = SSDBGrid1.selBookmarks();
    if (selected.empty() || SSDBGrid1.rowOf(selected.front()) < 0) {
        return std::nullopt;
    }
    return SSDBGrid1.rowOf(selected.front());
}

std::optional<std::int32_t> ProfileListForm::selectedProfileId() const {
    const auto row = selectedRow();
    if (!row) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(SSDBGrid1.rowField(*row, "UserID").toInteger());
}

// The blank is added even when one name is empty, so a lone last name "Lee" comes out as " Lee".
std::string ProfileListForm::selectedProfileName() const {
    const auto row = selectedRow();
    if (!row) {
        return {};
    }
    return SSDBGrid1.rowField(*row, "FirstName").toTextOrEmpty() + " " +
           SSDBGrid1.rowField(*row, "LastName").toTextOrEmpty();
}

void ProfileListForm::highlightFirstProfile() {
    if (SSDBGrid1.rowCount() == 0) {
        return;
    }
    SSDBGrid1.setRow(0);
    // Old bookmarks must go first, since selectedRow reads the front one and would otherwise still
    // report the earlier row.
    SSDBGrid1.clearSelection();
    SSDBGrid1.addSelBookmark(SSDBGrid1.rowBookmark(0));
    updateActionButton();
}

// actionAvailable is asked only when a row is selected. A derived form whose condition changes
// must call this again, as the events hooked up here follow the selection alone.
void ProfileListForm::updateActionButton() {
    btnDelete.setEnabled(selectedProfileId().has_value() && actionAvailable());
}

}  // namespace tavora::shell
