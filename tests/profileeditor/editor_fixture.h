#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/basic/clock.h"
#include "platform/basic/variant.h"
#include "platform/ui/form.h"
#include "platform/ui/testing/scripted_host.h"
#include "profileeditor/frm_edit_profile.h"
#include "stored_case.h"
#include "support/test_data_folder.h"

namespace tavora::profileeditor::testing {

// A test name from a case's name: letters and digits, "_" for the rest.
inline std::string caseName(const char* name) {
    std::string text = name;
    for (char& ch : text) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return text;
}

// The user database of a first run with a main window and the editor
// registered; today is 5 March 2026.
class EditorFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Adds the profile with its rows dated 2 January 2026; returns its id.
    std::int32_t storeProfile(const StoredCase& stored = {});
    // Opens the editor on a profile, as the chooser does (without the modal
    // loop); nullptr when the editor refused it.
    frmEditProfile* openEditor(std::int32_t userId);
    // A click on navigator item k: the mouse press, then the item.
    void clickItem(frmEditProfile& editor, int item);
    // Save & Exit; the editor closes when the save went through.
    void saveAndExit(frmEditProfile& editor) { clickItem(editor, frmEditProfile::ItemSaveAndExit); }

    std::int64_t count(const std::string& sql, const db::Params& params = {});
    basic::Variant value(const std::string& sql, const db::Params& params = {});
    // Every row of the profile's four tables, as text, to compare before and after.
    std::string snapshot();

    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(9, 30, 0)}};
    ui::testing::ScriptedHost host;
    testsupport::TestDataFolder data;
    ui::Form mainForm{"frmZLTMain", ui::FormKind::MdiMain};
};

}  // namespace tavora::profileeditor::testing
