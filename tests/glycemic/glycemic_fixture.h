#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "glycemic/frm_gi_foods.h"
#include "glycemic/gi_globals.h"
#include "glycemic/gi_group_forms.h"
#include "glycemic/gi_look.h"
#include "glycemic/screens.h"
#include "mainwindow/screens.h"
#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora::testsupport {

// The glycemic screens through the screen openers, with the program folder
// of the build (whose Textfiles/ holds the food lists) and no profile.
class GlycemicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        shell::gProgramFolder = builtProgramFolder();
        glycemic::gGICategory.clear();
        glycemic::gGIListMode = glycemic::kUnacceptableList;
        mainwindow::addScreens(shell::screens());
        glycemic::addScreens(shell::screens());
    }
    void TearDown() override { resetProgramState(); }

    static std::filesystem::path builtProgramFolder() {
        return std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
    }

    // The screen by name, loaded.
    static ui::Form& screen(const std::string& name) { return shell::screens().load(name); }
    // The screen by name, shown without waiting (as the window beneath a
    // modal one), so that it can become the active window again.
    static ui::Form& shownScreen(const std::string& name) { return shell::screens().show(name); }

    // A button of a form by name; a missing one ends the test.
    static ui::CommandButton& button(ui::Form& form, const std::string& name) {
        auto* found = dynamic_cast<ui::CommandButton*>(form.control(name));
        if (found == nullptr) {
            throw std::runtime_error(form.name() + " has no button " + name);
        }
        return *found;
    }

    // The file name the viewer's box shows ("" when it shows nothing).
    static std::string shownFile(const glycemic::frmGIFoods& viewer) {
        return std::filesystem::path(viewer.rtbGIFood.fileName()).filename().string();
    }

    // The group forms that can be seen.
    static int visibleGroupForms() {
        int count = 0;
        for (auto* form : ui::forms().loaded()) {
            if (dynamic_cast<glycemic::GIGroupForm*>(form) != nullptr && form->visible()) {
                ++count;
            }
        }
        return count;
    }

    ui::testing::ScriptedHost host;
};

}  // namespace tavora::testsupport
