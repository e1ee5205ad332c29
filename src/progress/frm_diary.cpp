/*
 * Shows and stores one profile's journal text for one day. loadDay reads the row and sets
 * shownDay_, shownUser_, loadedText_ and updateMode_ together; they describe the entry on screen
 * until the next load. A change is found by comparing the box with loadedText_, and settleChanges
 * must agree before another day or profile is loaded or the window closes by itself. cmdSave_Click
 * writes back to the remembered profile and day, by insert or update as updateMode_ says.
 */
#include "progress/frm_diary.h"

#include <algorithm>

#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/db/database.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "platform/ui/menu.h"
#include "progress/save_report.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora::progress {

namespace {

// The client area holds the strip and the text box whole; the text box stands
// below the strip, short of the window's right edge, and the two buttons at
// the strip's right end.
constexpr double kClientWidth = 9375;
constexpr double kClientHeight = 6645;
constexpr double kTextTop = 450;
constexpr double kTextRightMargin = 90;
// Distances from the right edge, 3075 and 1545, so that Form_Resize can keep the buttons at the
// right end. In a window 12000 wide they stand at 8925 and 10455.
constexpr double kSaveFromRight = kClientWidth - 6300;
constexpr double kSaveExitFromRight = kClientWidth - 7830;

// Does nothing when the main window or the menu item is absent.
void enablePrintItem(bool enabled) {
    if (shell::gMainForm != nullptr) {
        if (auto* item = shell::gMainForm->menu("mnuPrintDiary")) {
            item->setEnabled(enabled);
        }
    }
}

}  // namespace

frmDiary::frmDiary() : Form("frmDiary", ui::FormKind::TopLevel) {
    setCaption(" Journal/Notes");
    move(60, 345);
    setClientSize(kClientWidth, kClientHeight);
    const auto graphics = shell::gProgramFolder / "Graphics";
    Picture3.setBordered(false);
    Picture3.setBackColor(ui::rgb(0xF2, 0xED, 0xDA));
    Picture3.move(0, 0, kClientWidth, 465);
    dtRecordDate.move(30, 60, 1245, 315);
    dtRecordDate.setToolTipText(
        "Select the date on which you would like to record your journal/notes.");
    dtRecordDate.setWhatsThisHelpID(5029);
    cmdSave.setPicture((graphics / "JournalSave.png").string());
    cmdSave.setCaption("Save");
    cmdSave.setToolTipText("Click here to save this journal entry.");
    cmdSave.setWhatsThisHelpID(5027);
    cmdSave.move(kClientWidth - kSaveFromRight, 60, 1455, 360);
    cmdSaveExit.setPicture((graphics / "JournalSaveExit.png").string());
    cmdSaveExit.setCaption("Save && Exit");
    cmdSaveExit.setToolTipText(
        "Click here to save this journal entry and return to the previous screen.");
    cmdSaveExit.setWhatsThisHelpID(5010);
    cmdSaveExit.move(kClientWidth - kSaveExitFromRight, 60, 1455, 360);
    // The text box gets its place only in Form_Resize, so it is called once before any resize
    // event.
    Form_Resize();
    txtJournal.setWhatsThisHelpID(5028);

    onLoad = [this] {
        show();
        subInitialize();
    };
    onQueryUnload = [this](bool& cancel, ui::UnloadMode mode) {
        // The main window asks its own question when the program ends.
        if (mode != ui::UnloadMode::MdiForm && mode != ui::UnloadMode::AppWindows) {
            cancel = !settleChanges();
        }
    };
    onUnload = [](bool&) { enablePrintItem(false); };
    onResize = [this] { Form_Resize(); };
    dtRecordDate.onChange = [this] { dtRecordDate_Change(); };
    cmdSave.onClick = [this] { cmdSave_Click(); };
    cmdSaveExit.onClick = [this] { cmdSaveExit_Click(); };
    txtJournal.onClick = [this] { txtJournal_Click(); };
}

void frmDiary::Form_Resize() {
    Picture3.setWidth(scaleWidth());
    cmdSave.setLeft(std::max(0.0, scaleWidth() - kSaveFromRight));
    cmdSaveExit.setLeft(std::max(0.0, scaleWidth() - kSaveExitFromRight));
    txtJournal.move(0, kTextTop, std::max(0.0, scaleWidth() - kTextRightMargin),
                    std::max(0.0, scaleHeight() - kTextTop));
}

void frmDiary::subInitialize() {
    // Text the user keeps stays with the profile it was typed for, and so
    // does the window, until that text is settled.
    if (!settleChanges()) {
        // The window still shows an entry that can be printed, so the item goes on here too.
        enablePrintItem(true);
        return;
    }
    // The flag makes dtRecordDate_Change ignore a date set from code. The day is then loaded once,
    // below, even when the picker already stood on today.
    settingDate_ = true;
    dtRecordDate.setDate(basic::today());
    settingDate_ = false;
    loadDay(dtRecordDate.date());
    enablePrintItem(true);
}

void frmDiary::loadDay(basic::Date day) {
    // With several rows for one day the first by rowid is shown, while a save updates them all,
    // since its WHERE clause names only profile and day.
    const auto entry = shell::gProfilesDb.scalar(
        "SELECT Journal FROM Journal WHERE UserID = ? AND \"Date\" = ? ORDER BY rowid LIMIT 1",
        {static_cast<int>(shell::gUserID), day});
    // A row whose text is empty still counts as the day's entry.
    const bool found = !shell::gProfilesDb
                            .scalar("SELECT 1 FROM Journal WHERE UserID = ? AND \"Date\" = ?",
                                    {static_cast<int>(shell::gUserID), day})
                            .isNull();
    // Both reads come before any field changes, so if one throws, the fields still describe the
    // text in the box.
    shownDay_ = day;
    shownUser_ = shell::gUserID;
    setCaption(" Journal/Notes - " + shell::gUserName);
    updateMode_ = found;
    // The placeholder counts as the loaded text, so leaving an untouched empty day asks nothing.
    loadedText_ = found ? entry.toTextOrEmpty() : kNoJournal;
    txtJournal.setText(loadedText_);
}

// A stored entry with the very same words is ordinary text, hence the test of updateMode_.
bool frmDiary::showsPlaceholder() const {
    return !updateMode_ && txtJournal.text() == kNoJournal;
}

bool frmDiary::settleChanges() {
    if (txtJournal.text() == loadedText_) {
        return true;
    }
    const auto answer =
        ui::msgBox("Would you like to save the changes to the journal entry of " +
                       basic::shortDate(shownDay_) + "?",
                   ui::Buttons::YesNoCancel, ui::Icon::Question, "Save Journal/Notes Entry?");
    if (answer == ui::Answer::Cancel) {
        return false;
    }
    // No leaves the typed text in the box, as the callers go on to replace it or close. Yes lets
    // the caller go on only if the save succeeded.
    return answer == ui::Answer::No || cmdSave_Click();
}

void frmDiary::dtRecordDate_Change() {
    if (settingDate_) {
        return;
    }
    if (!settleChanges()) {
        // The picker already stands on the new day and goes back to the one shown. Without the
        // flag this could run the handler again and repeat the question.
        settingDate_ = true;
        dtRecordDate.setDate(shownDay_);
        settingDate_ = false;
        return;
    }
    loadDay(dtRecordDate.date());
}

void frmDiary::txtJournal_Click() {
    if (showsPlaceholder()) {
        // Selects the whole placeholder, so that typing replaces it.
        txtJournal.setSelStart(0);
        txtJournal.setSelLength(static_cast<int>(txtJournal.text().size()));
    }
}

bool frmDiary::cmdSave_Click() {
    const std::string text = txtJournal.text();
    if (showsPlaceholder()) {
        return true;
    }
    const bool saved = savedOrReported([&] {
        // The remembered profile and day are used, not the picker and gUserID: while changes are
        // being settled, those may already name the next day or profile.
        const db::Params key{shownUser_, shownDay_};
        auto transaction = shell::gProfilesDb.transaction();
        if (updateMode_) {
            db::Params params{text};
            params.append(key);
            shell::gProfilesDb.execute(
                "UPDATE Journal SET Journal = ? WHERE UserID = ? AND \"Date\" = ?", params);
        } else {
            // The insert names no columns, so the values must follow the table's order: profile,
            // day, text. The update takes the text first.
            db::Params params = key;
            params.add(text);
            shell::gProfilesDb.execute("INSERT INTO Journal VALUES (?, ?, ?)", params);
        }
        transaction.commit();
    });
    if (saved) {
        // Set only after a successful save. The next save then updates the row instead of
        // inserting a second one, and settleChanges sees no change.
        updateMode_ = true;
        loadedText_ = text;
    }
    return saved;
}

void frmDiary::cmdSaveExit_Click() {
    if (!cmdSave_Click()) {
        return;
    }
    shell::screens().show("frmProgressTrackerNavigator");
    // The text was just saved, so the unload passes settleChanges without a question.
    unload();
}

void frmDiary::subPrintDairy() {
    // Selected text is offered, and chosen at first, in place of the whole.
    ui::PrintChoice offered;
    offered.selection = txtJournal.selLength() > 0;
    const auto chosen = ui::host().printDialog(offered);
    if (!chosen) {
        return;
    }
    auto& printer = ui::host().printer();
    printer.setDocumentTitle("Journal/Notes");
    // Prints the box as it stands, saved or not; the selection alone only if there was one and the
    // user kept that choice.
    txtJournal.print(printer, offered.selection && chosen->selection);
    printer.endDoc();
}

}  // namespace tavora::progress
