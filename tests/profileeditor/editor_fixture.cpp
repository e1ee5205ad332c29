/*
 * Gives a test its own data folder, databases, main window and table of screens, with helpers that
 * store a profile, open it, click and read back. SetUp resets the shared program state and then
 * points its globals at this test's data; TearDown resets it again and closes the window.
 */
#include "editor_fixture.h"

#include "platform/ui/forms.h"
#include "profileeditor/screens.h"
#include "shell/bas_rec.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::profileeditor::testing {

void EditorFixture::SetUp() {
    // Has to come first, as the folders, databases and main form are set on top of the reset
    // state.
    testsupport::resetProgramState();
    const auto& folder = data;
    shell::gProgramFolder = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
    shell::gDataFolder = folder.folder();
    shell::gIniPath = folder.settingsPath();
    shell::gFoodDbPath = folder.foodPath();
    shell::gProfilesDbPath = folder.profilesPath();
    shell::gProfilesDb = shell::basRec::openLinkedDatabase(folder.profilesPath());
    shell::gFoodDb = folder.openFood();
    mainForm.addMenu("mnuShowMiniTour", "Show Mini Tour at startup");
    mainForm.addMenu("mnuPrintProfile", "Personal Profile Settings").setEnabled(false);
    mainForm.load();
    mainForm.setCaption("Tavora");
    shell::gMainForm = &mainForm;
    profileeditor::addScreens(shell::screens());
}

void EditorFixture::TearDown() {
    testsupport::resetProgramState();
    if (mainForm.isLoaded()) {
        mainForm.unload();
    }
    // The main form is a member and is destroyed after this, so the shared pointer must not go on
    // pointing to it.
    shell::gMainForm = nullptr;
}

std::int32_t EditorFixture::storeProfile(const StoredCase& stored) {
    // The namespace is needed: the plain name would find this method again and not the free
    // function.
    return testing::storeProfile(shell::gProfilesDb, stored);
}

frmEditProfile* EditorFixture::openEditor(std::int32_t userId) {
    // The editor takes the profile to edit from this global while it loads, so it is set before
    // the load.
    shell::gEditProfileID = userId;
    auto& form = shell::screens().load("frmEditProfile");
    if (!form.isLoaded()) {
        return nullptr;
    }
    form.show();  // modeless here: the test stands in for the modal loop
    return &dynamic_cast<frmEditProfile&>(form);
}

void EditorFixture::clickItem(frmEditProfile& editor, int item) {
    host.mouseDown(editor.lstEditProfileNavigator, ui::mouse::Left);
    // Items count from 1 and list rows from 0: Save & Exit is item 25 in row 24.
    editor.lstEditProfileNavigator.userSelect(item - 1);
}

std::int64_t EditorFixture::count(const std::string& sql, const db::Params& params) {
    return shell::gProfilesDb.scalar(sql, params).toInteger();
}

basic::Variant EditorFixture::value(const std::string& sql, const db::Params& params) {
    return shell::gProfilesDb.scalar(sql, params);
}

std::string EditorFixture::snapshot() {
    std::string all;
    for (const char* table : {"Users", "UserProfile", "UserNutrLvl", "Measurements"}) {
        auto rows = shell::gProfilesDb.openRecordset(
            std::string("SELECT * FROM ") + table + " ORDER BY rowid", db::RecordsetType::Snapshot);
        for (; !rows.eof(); rows.moveNext()) {
            for (int i = 0; i < rows.fieldCount(); ++i) {
                // The bar keeps neighbouring fields apart; without it, 1 and 23 would read the
                // same as 12 and 3.
                all += rows.field(i).toTextOrEmpty() + "|";
            }
            all += "\n";
        }
    }
    return all;
}

}  // namespace tavora::profileeditor::testing
