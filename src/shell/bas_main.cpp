/*
 * Brings the program from nothing to its first screen. Main takes the instance lock before
 * anything in the data folder is used, then sets paths, checks the databases, loads the main
 * window and opens a screen. The helpers pass their findings on through shared globals:
 * prepareFirstScreen reads the settings and sets flags, and openFirstScreen acts on them once the
 * main window shows. Failures travel as exceptions to the handlers in Main, which turn them into a
 * StartupResult. The lock outlives Main and is held until subEndRun.
 */
#include "shell/bas_main.h"

#include <memory>

#include "platform/basic/numeric.h"
#include "platform/basic/text.h"
#include "platform/db/repair/repair.h"
#include "platform/draw/fonts.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/whats_this.h"
#include "shell/bas_err_handler.h"
#include "shell/bas_ini_file.h"
#include "shell/bas_rec.h"
#include "shell/frm_get_password.h"
#include "shell/frm_get_profile.h"
#include "shell/init_splash.h"
#include "shell/instance_lock.h"
#include "shell/medical_files.h"
#include "shell/module1_fonts.h"
#include "shell/module3.h"
#include "shell/opening_focus.h"
#include "shell/profile_kinds.h"
#include "shell/resolution_class.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"
#include "shell/trapped_error.h"

namespace tavora::shell::basMain {

namespace {

// Null until Main has passed its lock checks; from then on it owns the lock for the rest of the
// run.
std::unique_ptr<InstanceLock> gInstanceLock;

constexpr const char* kBarFontFiles[] = {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"};

void setChecked(std::string_view menuName, bool checked) {
    // A menu name that yields no item is passed over silently, so a misspelt name shows up only as
    // a tick that never changes.
    if (auto* item = mainMenuItem(menuName)) {
        item->setChecked(checked);
    }
}

void requireFile(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) {
        throw basic::Error(basic::err::CannotOpenFile,
                           "Could not find file '" + path.string() + "'.");
    }
}

void setPaths(const StartupFolders& folders) {
    gProgramFolder = folders.programFolder;
    // gIniPath is built from this folder, so the order matters; every readKey call then depends on
    // gIniPath.
    gDataFolder = dataFolderOf(folders.dataRoot);
    gIniPath = gDataFolder / "Larkwell.ini";
    gHelpFile.clear();
}

void installBarFonts() {
    for (const char* file : kBarFontFiles) {
        try {
            draw::Fonts::shared().addFontFile(gProgramFolder / "fonts" / file);
        } catch (const std::exception&) {
            // A missing bar font does not stop start-up.
        }
    }
}

void readPopupDays() {
    const std::string days = basIniFile::readKey("Popup", "ProfPopup");
    if (days.empty()) {
        // Fatal mode throws, so an empty text never reaches the conversion below.
        basErrHandler::f_ShowError(basic::err::NoPopupDays,
                                   "No popup days specified in " + gIniPath.string(),
                                   basErrHandler::ErrorMode::Fatal);
    }
    static_cast<void>(basic::cInt(days));
}

void testOpenDatabases() {
    // Each file is looked for just before its own test. A missing recipe database is therefore
    // noticed only after the other two have been opened and, where damaged, repaired.
    requireFile(gFoodDbPath);
    basRec::testOpen(gFoodDbPath, basRec::foodDbOptions());
    requireFile(gProfilesDbPath);
    basRec::testOpen(gProfilesDbPath, {});
    requireFile(gRecipesDbPath);
    basRec::testOpen(gRecipesDbPath, {});
}

void showSplash() {
    auto& splash = ui::forms().get<InitSplash>();
    splash.setTopMost(true);
    splash.show();
    // Lets pending window events run so that the splash can appear before the longer work that
    // follows.
    ui::host().doEvents();
}

void loadMainWindowAtBarLevel(ScreenOpeners& openers) {
    // Only the text "4" selects four bars, giving gBarMode 1 and the macronutrient tick. A missing
    // key or any other text, such as "7", gives gBarMode 2 and the other tick.
    const bool fourBars = basic::ucase(basIniFile::readKey("Bars", "Bars")) == "4";
    // Loaded here but shown later by Main. Once this pointer is set, the error path in Main no
    // longer unloads the splash.
    gMainForm = &openers.load("frmZLTMain");
    setChecked("mnuMacroNutrients", fourBars);
    setChecked("mnuAllNutrients", !fourBars);
    gBarMode = fourBars ? 1 : 2;
}

// Step 16: what the settings say about the first screen.
void prepareFirstScreen(ScreenOpeners& openers) {
    const std::string showIntro = basic::ucase(basIniFile::readKey("Intro", "ShowIntro"));
    if (showIntro == "TRUE") {
        setChecked("mnuShowIntro", true);
        openers.load("frmNewProfile");
        // Both flags are set on a first run; openFirstScreen tests gFirstRun as well, so the
        // new-profile screen opens and not the chooser.
        gFirstRun = true;
        gNoDefaultProfile = true;
        return;
    }
    if (showIntro != "FALSE") {
        // Neither value: no profile is opened and the chooser lets the user pick.
        gNoDefaultProfile = true;
        return;
    }
    setChecked("mnuShowIntro", false);
    const std::string userId = basIniFile::readKey("UserID", "UserID");
    if (basic::ucase(userId) == "0") {
        gNoDefaultProfile = true;
        return;
    }
    // Set before the query because it is the bound value; it goes back to 0 below when no row
    // matches, so no stale user stays current.
    gUserID = basic::cInt(userId);
    // A sample profile is never opened by default.
    auto users = gProfilesDb.openRecordset(
        std::string("SELECT * FROM Users WHERE UserID = ? AND ") + kOwnProfile,
        db::RecordsetType::Snapshot, {static_cast<int>(gUserID)});
    if (users.eof()) {
        gNoDefaultProfile = true;
        gUserID = 0;
        return;
    }
    if (!storedPassword(users).empty()) {
        // The profile is left unloaded while gUserID stays set: openFirstScreen asks for the
        // password and loads it only when that succeeds.
        gPasswordPending = true;
        return;
    }
    Module3::subLoadProfile2();
    setMainCaption("Tavora - " + gUserName);
}

// Step 18: the first screen the user sees.
void openFirstScreen(ScreenOpeners& openers) {
    // The tick must be set first, since the choice between the tour and the navigator further down
    // reads it back from the menu.
    setChecked("mnuShowMiniTour",
               basic::ucase(basIniFile::readKey("Mini", "ShowMiniDialog")) == "TRUE");
    if (!gFirstRun && gNoDefaultProfile) {
        frmGetProfile::showChooser();
        return;
    }
    if (!gPasswordPending) {
        if (gFirstRun) {
            openers.show("frmNewProfile", ui::ShowMode::Modal);
        } else if (mainMenuChecked("mnuShowMiniTour")) {
            openers.show("frmMiniTour");
        } else {
            ui::BusyPointer busy;
            gScreenMode = "FR";
            openers.show("frmIntakeTrackerNavigator");
        }
        return;
    }
    if (promptForPassword()) {
        Module3::subLoadProfile2();
    } else {
        // Without the password no user is current, yet start-up still finishes as Running with the
        // main window open.
        gUserID = 0;
    }
}

// Without the lock another copy may be working on the same data unseen:
// start-up ends before it touches any of it.
StartupResult endWithoutLock(const std::filesystem::path& lockFile, const std::string& reason) {
    // This runs before the try block in Main, so the ProgramEnd thrown after the boxes has to be
    // caught here.
    try {
        basErrHandler::f_ShowError(basic::err::PathFileAccessError,
                                   "The lock file '" + lockFile.string() +
                                       "' cannot be opened or locked (" + reason +
                                       "), so Tavora cannot make sure that no other copy is "
                                       "using the data folder.  No data has been touched.",
                                   basErrHandler::ErrorMode::Fatal);
    } catch (const ProgramEnd&) {
    }
    return {StartupOutcome::Ended, {}};
}

}  // namespace

// Main uses this for the lock file before setPaths has filled gDataFolder; sharing one function
// keeps both on the same folder.
std::filesystem::path dataFolderOf(const std::filesystem::path& dataRoot) {
    return dataRoot / "Larkwell Data Files" / "Data";
}

void subEndRun() {
    // Destroys the lock object; a second call, or one made when no lock was kept, does nothing.
    gInstanceLock.reset();
}

StartupResult Main(const StartupFolders& folders) {
    ScreenOpeners& openers = screens();
    const auto lockFile = dataFolderOf(folders.dataRoot) / "tavora.lock";
    // Kept local until the checks are through, so an early return destroys it and leaves
    // gInstanceLock untouched.
    auto lock = std::make_unique<InstanceLock>(lockFile);
    if (lock->anotherCopyRunning()) {
        return {StartupOutcome::AlreadyRunning, {}};
    }
    if (lock->failed()) {
        return endWithoutLock(lockFile, lock->failure());
    }
    // Leftovers are deleted only under a held lock, since otherwise they could belong to a repair
    // another copy is making. A lock that is neither held nor failed lets start-up go on without
    // this cleaning.
    if (lock->held()) {
        db::removeRepairLeftovers(lockFile.parent_path());
    }
    gInstanceLock = std::move(lock);

    // Must come before the push, which is ignored while the trace is off.
    basErrHandler::gTraceOn = true;
    basErrHandler::subProcStack(basErrHandler::StackMode::Push, "Main");
    // Shown in the error path to tell how far start-up came: 1 until the shared fonts exist, 2
    // afterwards. A missing data folder is thus reported with 2.
    int stage = 1;
    try {
        setPaths(folders);
        Module1::subCreateSharedFonts();
        stage = 2;
        installBarFonts();
        gProfilesDbPath = gDataFolder / "Profiles.db";
        gFoodDbPath = gDataFolder / "ZLT10000.db";
        gRecipesDbPath = gDataFolder / "Recipes.db";
        // Tested before any setting is read; otherwise a missing folder would surface as missing
        // popup days.
        if (!std::filesystem::is_directory(gDataFolder)) {
            throw basic::Error(basic::err::PathNotFound,
                               "The data folder '" + gDataFolder.string() +
                                   "' does not exist; the installer creates it.");
        }
        readPopupDays();
        testOpenDatabases();
        // Opens the profile and recipe files to link the food tables, so it follows the tests that
        // may have repaired all three.
        basRec::subRelinkTables();
        const ui::ScreenMetrics screen = ui::host().screen();
        gResolutionClass =
            resolutionClassOf(screen.twipsPerPixelX, static_cast<int>(screen.widthTwips()));
        gHelpFile = gProgramFolder / "help" / "Larkwell.hlp";
        ui::setContextHelpFile(gHelpFile.string());
        ui::forms().setOpeningFocus(openingFocus);
        showSplash();
        loadMainWindowAtBarLevel(openers);
        // The schema is brought up to date before the medical file moves and the Users query work
        // on this database.
        basRec::subUpgradeProfilesDb(gProfilesDb);
        finishMedicalFileMoves(gDataFolder, gProfilesDb);
        prepareFirstScreen(openers);
        gMainForm->show();
        openFirstScreen(openers);
    } catch (const ProgramEnd&) {
        return {StartupOutcome::Ended, {}};
    } catch (const ScreenNotAvailable& missing) {
        // Start-up stops but the program goes on, so the name pushed at the top is taken off
        // again.
        basErrHandler::subProcStack(basErrHandler::StackMode::Pop);
        ui::msgBox(missing.description() + "  Start-up stops here.", ui::Buttons::OK,
                   ui::Icon::Information, "Not Available Yet");
        return {StartupOutcome::ScreenMissing, missing.screenName()};
    } catch (const std::exception&) {
        // Reads the exception being handled, so it has to be called inside this handler.
        const basic::Error error = currentError();
        basErrHandler::f_ShowError(error.number(), error.description(),
                                   basErrHandler::ErrorMode::Report);
        ui::msgBox(std::to_string(stage) + "   I am in the error routine -- ");
        // Before the main window is loaded the splash may be the only form. Unloading it leaves
        // the list of loaded forms empty, and the result below becomes Ended instead of
        // StoppedOnError.
        if (auto* splash = ui::forms().find<InitSplash>(); splash && gMainForm == nullptr) {
            splash->unload();
        }
        return {
            ui::forms().loaded().empty() ? StartupOutcome::Ended : StartupOutcome::StoppedOnError,
            {}};
    }
    basErrHandler::subProcStack(basErrHandler::StackMode::Pop);
    return {StartupOutcome::Running, {}};
}

}  // namespace tavora::shell::basMain
