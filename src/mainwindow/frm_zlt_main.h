#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/images.h"
#include "platform/ui/side_bar.h"

namespace tavora::mainwindow {

// The screens a closing step leaves open (the main window always stays).
using KeepList = std::vector<std::string_view>;
KeepList standardKeepList(std::string_view target);  // main, journal, transfer window, target
KeepList freshKeepList();                            // main, journal, transfer window
KeepList mainAndJournalKeepList();                   // main, journal

// The main window: the frame of every tool screen, with the menu tree, the
// side bar of seven tool items, and the shutdown of the program.
class frmZLTMain : public ui::Form {
  public:
    frmZLTMain();
    ~frmZLTMain() override;

    ui::ImageList& ImageList1 = add<ui::ImageList>("ImageList1");
    ui::SideBar& PVOutlookBar1 = add<ui::SideBar>("PVOutlookBar1");

    void MDIForm_Load();
    // Settles the tools' typed text and the journal's before the program
    // ends; false when the user keeps a tool's text (the program goes on).
    bool MDIForm_QueryUnload();
    void MDIForm_Unload();
    // Keeps the side bar along the left edge, as high as the client area;
    // while the intake screen is open in mode "FR" keeps the window at its
    // minimum size and lays that screen out.
    void MDIForm_Resize();
    void mnuExit_Click();
    void PVOutlookBar1_ItemClick(int item);

    // Unloads every loaded screen whose name is not in the keep list (a close
    // the screens see as FormOwner).  False when a screen stays because the
    // user keeps its typed text: the caller then opens nothing.
    [[nodiscard]] bool subCloseToolWindows(const KeepList& keep);

    // How many times "Meal Plan" was chosen with no profile since the
    // message was last shown.
    int mealPlanNoProfileCount() const { return mealPlanNoProfileCount_; }

    // Enables the side bar's items whose targets are registered.
    void enableSideBarItems();

  private:
    void buildSideBar();
    // Unloads every loaded screen but the main window and those kept, as
    // closed in the given way; false as soon as one stays.
    [[nodiscard]] bool closeWindowsBut(const KeepList& keep, ui::UnloadMode mode);

    int mealPlanNoProfileCount_ = 0;
};

}  // namespace tavora::mainwindow
