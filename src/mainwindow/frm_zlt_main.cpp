/*
 * Runs the main window from start to shutdown. The constructor builds the menus and ties the
 * form's events to the MDIForm_ methods; MDIForm_Load then opens the databases, links the food
 * tables, removes the splash screen and sets up the side bar. Side bar clicks close the other tool
 * screens before opening one, and a screen that refuses to close stops the switch. Shutdown uses
 * the same closing loop with a shorter keep list, then asks about the journal. The shared state
 * gScreenMode, gUserID and gResolutionClass steers clicks and layout.
 */
#include "mainwindow/frm_zlt_main.h"

#include <array>

#include "mainwindow/layout_rule.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/menu_tree.h"
#include "mainwindow/screen_menus.h"
#include "platform/db/food_link.h"
#include "platform/draw/fonts.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/bas_rec.h"
#include "shell/init_splash.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::mainwindow {

namespace {

constexpr std::array<const char*, 3> kBarFontFiles{"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"};

struct SideBarItem {
    const char* caption;
    const char* picture;
    const char* navigator;  // nullptr for "Meal Plan"
};

// The position in this array is also the item's number in the bar and its picture's number in
// ImageList1, so a row added or moved here changes all three together.
constexpr std::array<SideBarItem, 7> kSideBarItems{{
    {"Profiles", "SideBarProfiles.png", "frmPersonalProfileNavigator"},
    {"Exercise", "SideBarExercise.png", "frmExerciseTrackerNavigator"},
    {"Intake", "SideBarIntake.png", "frmIntakeTrackerNavigator"},
    {"Meal Plan", "SideBarMealPlan.png", nullptr},
    {"Recipe", "SideBarRecipe.png", "frmRecipeTrackerNavigator"},
    {"Medical", "SideBarMedical.png", "frmMedicalTrackerNavigator"},
    {"Progress", "SideBarProgress.png", "frmProgressTrackerNavigator"},
}};

// The side bar is hidden at these resolution classes.
bool sideBarHiddenAt(int resolutionClass) {
    return resolutionClass == 1 || resolutionClass == 4 || resolutionClass == 6;
}

// Runs one step of the load and reports its exception instead of passing it on, so the later steps
// still run. If the profiles database fails to open, for example, the recipes database is still
// tried and the window still appears.
template <class Step>
void loadStep(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        const basic::Error error = shell::currentError();
        ui::msgBox("I = 0     Error " + std::to_string(error.number()) + " " + error.description() +
                   " in MDIForm Load event");
    }
}

// Links the food tables into `database` when it and the food database both
// opened; a file that did not open has been reported once already.
void linkFoodTablesWhenOpen(db::Database& database) {
    // Both must be open, because the link joins one file to the other. Skipping quietly avoids a
    // second message for the same failure.
    if (database.isOpen() && shell::gFoodDb.isOpen()) {
        db::linkFoodTables(database, shell::gFoodDbPath);
    }
}

const std::string_view kJournal = "frmDiary";
const std::string_view kTransferWindow = "frmProgress";

}  // namespace

// A KeepList holds views, not copies, so the text behind target must outlive the list. The
// navigator names passed in this file are literals and do.
KeepList standardKeepList(std::string_view target) {
    return {"frmZLTMain", kJournal, kTransferWindow, target};
}

KeepList freshKeepList() {
    return {"frmZLTMain", kJournal, kTransferWindow};
}

KeepList mainAndJournalKeepList() {
    return {"frmZLTMain", kJournal};
}

frmZLTMain::frmZLTMain() : Form("frmZLTMain", ui::FormKind::MdiMain) {
    setCaption("Tavora");
    setBackColor(ui::rgb(107, 107, 230));
    setWindowState(ui::WindowState::Maximized);
    move(0, 0, 9540, 7250);
    PVOutlookBar1.move(0, 0, 1455, 7250);
    // The menu items have to exist before commands can be bound to them.
    buildMenuTree(*this);
    bindMenuCommands(*this);
    shell::gMainForm = this;

    onLoad = [this] { MDIForm_Load(); };
    // The method returns true when closing may go on, while the event wants true to cancel, hence
    // the negation.
    onQueryUnload = [this](bool& cancel, ui::UnloadMode) { cancel = !MDIForm_QueryUnload(); };
    onUnload = [this](bool&) { MDIForm_Unload(); };
    onResize = [this] { MDIForm_Resize(); };
    PVOutlookBar1.onItemClick = [this](int, int item) { PVOutlookBar1_ItemClick(item); };
}

frmZLTMain::~frmZLTMain() {
    // Cleared only while it still points to this window, so destroying an older window does not
    // wipe out a newer one's registration.
    if (shell::gMainForm == this) {
        shell::gMainForm = nullptr;
    }
}

void frmZLTMain::MDIForm_Load() {
    using namespace shell;
    // Comes first because the link steps below need the food database open as well as their own.
    loadStep([] { gFoodDb = db::Database::open(gFoodDbPath, basRec::foodDbOptions()); });
    loadStep([] { gProfilesDb = db::Database::open(gProfilesDbPath); });
    loadStep([] { linkFoodTablesWhenOpen(gProfilesDb); });
    loadStep([] { gRecipesDb = db::Database::open(gRecipesDbPath); });
    loadStep([] { linkFoodTablesWhenOpen(gRecipesDb); });
    loadStep([this] { menu("mnuPrintProfile")->setEnabled(true); });
    loadStep([this] { menu("mnuDeleteSelectedFood", 0)->setVisible(false); });
    // The pause applies only while the splash screen is loaded; without it the start is not
    // delayed. The next step unloads it.
    loadStep([] {
        if (ui::forms().isLoaded("InitSplash")) {
            ui::host().pause(kSplashPauseMilliseconds);
        }
    });
    loadStep([] {
        if (auto* splash = ui::forms().find<InitSplash>()) {
            splash->unload();
        }
    });
    loadStep([this] { buildSideBar(); });
    // Needs the items that buildSideBar has just added.
    loadStep([this] { enableSideBarItems(); });
    loadStep([this] { show(); });
    // The width goes to 0 as well as the visibility to false, and MDIForm_Resize leaves a hidden
    // bar alone, so later resizing does not bring it back.
    loadStep([this] {
        if (sideBarHiddenAt(gResolutionClass)) {
            PVOutlookBar1.setVisible(false);
            PVOutlookBar1.setWidth(0);
        }
    });
    loadStep([this] { subSetScreenMenus(*this, ScreenMenus::Start); });
}

// Both the pictures and the bar are cleared first, so a second call rebuilds the items and does
// not double them.
void frmZLTMain::buildSideBar() {
    ImageList1.clear();
    ImageList1.setImageSize(32, 32);
    for (const auto& item : kSideBarItems) {
        ImageList1.add((shell::gProgramFolder / "Graphics" / item.picture).string());
    }
    PVOutlookBar1.clear();
    PVOutlookBar1.setImageList(&ImageList1);
    const int group = PVOutlookBar1.addGroup("");
    for (std::size_t i = 0; i < kSideBarItems.size(); ++i) {
        PVOutlookBar1.addItem(group, kSideBarItems[i].caption, static_cast<int>(i));
    }
}

void frmZLTMain::enableSideBarItems() {
    for (std::size_t i = 0; i < kSideBarItems.size(); ++i) {
        const char* navigator = kSideBarItems[i].navigator;
        // "Meal Plan" has no navigator of its own. Its click opens frmFood with a profile and
        // frmIntakeTrackerNavigator without one, so both must be registered.
        const bool works = navigator != nullptr
                               ? shell::screens().has(navigator)
                               : shell::screens().has("frmFood") &&
                                     shell::screens().has("frmIntakeTrackerNavigator");
        PVOutlookBar1.setItemEnabled(0, static_cast<int>(i), works);
    }
}

bool frmZLTMain::subCloseToolWindows(const KeepList& keep) {
    return closeWindowsBut(keep, ui::UnloadMode::FormOwner);
}

// Stops at the first screen that refuses to close. Screens closed before it stay closed, so false
// does not mean that nothing has changed.
bool frmZLTMain::closeWindowsBut(const KeepList& keep, ui::UnloadMode mode) {
    // The set of loaded screens changes while they close: take a copy.
    const std::vector<ui::Form*> loaded = ui::forms().loaded();
    for (ui::Form* form : loaded) {
        bool kept = form == this;
        for (auto name : keep) {
            kept = kept || form->name() == name;
        }
        // isLoaded() is asked again because closing one screen may already have unloaded another
        // from the copied list.
        if (!kept && form->isLoaded() && !form->unload(mode)) {
            return false;
        }
    }
    return true;
}

void frmZLTMain::PVOutlookBar1_ItemClick(int item) {
    if (item < 0 || item >= static_cast<int>(kSideBarItems.size())) {
        return;
    }
    const auto& entry = kSideBarItems[static_cast<std::size_t>(item)];
    if (entry.navigator != nullptr) {
        // The target itself is on the keep list, so a navigator that is already open is shown
        // again and not closed first.
        if (subCloseToolWindows(standardKeepList(entry.navigator))) {
            shell::screens().show(entry.navigator);
        }
        return;
    }
    // frmFood serves several modes; loaded in any mode but "FR" it counts as the meal planner
    // here, and the click then leaves the open screens alone.
    const bool mealPlannerOpen = ui::forms().isLoaded("frmFood") && shell::gScreenMode != "FR";
    if (shell::gUserID != 0) {
        if (mealPlannerOpen || !subCloseToolWindows(freshKeepList())) {
            return;
        }
        // Set after the closing succeeded, so a refused close leaves the mode matching the screen
        // that is still open. It is set before show() so that frmFood opens in the new mode.
        shell::gScreenMode = "MP";
        shell::screens().show("frmFood");
        return;
    }
    // The message appears on every other click: the first shows it and sets the count to 1, the
    // second is silent and sets it back to 0, the third shows it again.
    if (mealPlanNoProfileCount_ == 0) {
        ui::msgBox(kLongProfileGuardText, ui::Buttons::OK, ui::Icon::None,
                   "Open a Personal Profile!");
        ++mealPlanNoProfileCount_;
    } else {
        mealPlanNoProfileCount_ = 0;
    }
    if (mealPlannerOpen || !subCloseToolWindows(freshKeepList())) {
        return;
    }
    shell::screens().show("frmIntakeTrackerNavigator");
}

bool frmZLTMain::MDIForm_QueryUnload() {
    // The tools first, each asking about its own typed text; the journal
    // has the question below.
    if (!closeWindowsBut(mainAndJournalKeepList(), ui::UnloadMode::MdiForm)) {
        return false;
    }
    // Answering No still lets the program end; it skips the save. Refusing to exit is possible
    // only through a tool screen above.
    if (ui::forms().isLoaded(kJournal)) {
        if (ui::msgBox("Would you like to save your journal/notes entries before exiting?",
                       ui::Buttons::YesNo, ui::Icon::None,
                       "Save Journal/Notes Entries?") == ui::Answer::Yes) {
            // Saves by pressing the journal's own button, so the save code stays in that screen.
            if (auto* save = ui::forms().find(kJournal)->control("cmdSave")) {
                save->userClick();
            }
        }
    }
    // The journal, kept back until its question was answered, is unloaded here.
    ui::forms().unloadAll(this);
    return true;
}

void frmZLTMain::MDIForm_Unload() {
    for (const char* file : kBarFontFiles) {
        draw::Fonts::shared().removeFontFile(shell::gProgramFolder / "fonts" / file);
    }
}

void frmZLTMain::MDIForm_Resize() {
    // A minimized window has no useful client area to lay out.
    if (windowState() == ui::WindowState::Minimized) {
        return;
    }
    if (PVOutlookBar1.visible()) {
        PVOutlookBar1.move(0, 0, PVOutlookBar1.width(), scaleHeight());
    }
    // find() returns null for a screen that is not open, so resizing does not load the intake
    // screen.
    auto* intake = ui::forms().find("frmFood");
    if (intake == nullptr || shell::gScreenMode != "FR") {
        return;
    }
    // The window gets its minimum size first, so that the intake screen is arranged for the final
    // size.
    keepMainWindowMinimum(*this, shell::gResolutionClass);
    arrangeIntakeScreen(*intake);
}

void frmZLTMain::mnuExit_Click() {
    // Goes through the same unload path as closing the window, so MDIForm_QueryUnload can still
    // stop it.
    unload();
}

}  // namespace tavora::mainwindow
