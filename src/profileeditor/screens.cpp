#include "profileeditor/screens.h"

#include <memory>

#include "mainwindow/main_routines.h"
#include "profileeditor/frm_edit_profile.h"
#include "profileeditor/user_profile_report.h"
#include "shell/screen_openers.h"

namespace tavora::profileeditor {

namespace {

// Every opening starts from a fresh editor, loaded; one that refused its
// profile stays closed through the show that follows.
ui::Form& freshEditor() {
    static std::unique_ptr<frmEditProfile> editor;
    if (editor == nullptr || !editor->isLoaded()) {
        editor = std::make_unique<frmEditProfile>();
        editor->load();
    }
    return *editor;
}

}  // namespace

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmEditProfile", &freshEditor);
    mainwindow::mainRoutines().add("EditProfile.subPrintUserProfile",
                                   std::function<void()>(&EditProfile::subPrintUserProfile));
}

}  // namespace tavora::profileeditor
