#pragma once

#include <string>

#include "platform/basic/date.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"

namespace tavora::progress {

// The journal: a free text per profile and day in a window of its own beside
// the main window, kept open while other tools are used.  Its caption names
// the profile whose journal it shows.
class frmDiary : public ui::Form {
  public:
    frmDiary();

    ui::PictureBox& Picture3 = add<ui::PictureBox>("Picture3");
    ui::DatePicker& dtRecordDate = add<ui::DatePicker>("dtRecordDate", &Picture3);
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave", &Picture3);
    ui::CommandButton& cmdSaveExit = add<ui::CommandButton>("cmdSaveExit", &Picture3);
    ui::RichTextBox& txtJournal = add<ui::RichTextBox>("txtJournal");

    // Today's entry of the current profile (also after a profile switch);
    // switches "Print Journal/Notes" on.  Changed text is settled first: when
    // the user keeps it (Cancel), the window stays on the profile and day it
    // was typed for, and its caption keeps naming that profile.
    void subInitialize();
    // Prints the entry after the print dialog, or only its selection when
    // the user keeps the Selection the dialog starts on.
    void subPrintDairy();
    // Saves the shown day's entry; true when it was saved (or there was
    // nothing to save).
    bool cmdSave_Click();
    void cmdSaveExit_Click();
    void dtRecordDate_Change();
    void txtJournal_Click();
    // The strip spans the window with the buttons at its right end, and the
    // text fills the rest of the window.
    void Form_Resize();

    // Whether the day shown has a stored entry (a save updates it).
    bool updateMode() const { return updateMode_; }

  private:
    void loadDay(basic::Date day);
    // Asks whether changed text is to be saved before it is dropped; false
    // when the user keeps the window as it is.
    bool settleChanges();
    bool showsPlaceholder() const;

    basic::Date shownDay_;
    int shownUser_ = 0;  // the profile whose entry shows
    std::string loadedText_;
    bool updateMode_ = false;
    bool settingDate_ = false;
};

// The text shown for a day without an entry; it is never stored.
inline constexpr const char* kNoJournal =
    "No journal for this date.  Click in this box to start a new journal for this date.";

}  // namespace tavora::progress
