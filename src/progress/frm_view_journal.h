#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/basic/date.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"
#include "progress/progress_entries.h"

namespace tavora::draw {
class Printer;
}

namespace tavora::progress {

// The progress entries viewer: the profile's progress-checker entries, one
// at a time, drawn as a page; Back and Forward step through them by day.
class frmViewJournal : public ui::Form {
  public:
    frmViewJournal();

    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::Label& Label3 = add<ui::Label>("Label3", &Picture1);
    ui::TextBox& Text1 = add<ui::TextBox>("Text1", &Picture1);
    ui::Label& Label1 = add<ui::Label>("Label1", &Picture1);
    ui::ControlArray<ui::CommandButton>& Command1 =
        addArray<ui::CommandButton>("Command1", &Picture1);
    ui::Label& Label2 = add<ui::Label>("Label2", &Picture1);
    ui::CommandButton& cmdExit = add<ui::CommandButton>("cmdExit", &Picture1);
    ui::PictureBox& picJournal = add<ui::PictureBox>("picJournal");
    ui::VScrollBar& vscJournal = add<ui::VScrollBar>("vscJournal", &picJournal);

    // The activation: sizes, caption, date box, and the latest entry.
    void subInitJournal();
    // Draws the latest entry in its initial form.
    void subShowJournal();
    // Prints the entry shown on the printer's page in progress (after the
    // page frame) and ends the document.
    void subPrintJournal(draw::Printer& printer);
    // Back (0) or Forward (1).
    void Command1_Click(int index);
    void vscJournal_Change();

    // The day of the entry shown, if any.
    std::optional<basic::Date> shownDay() const { return shownDay_; }

  private:
    void drawShown();

    std::optional<basic::Date> shownDay_;
    bool shownStepped_ = false;
};

// With no entry to print (no viewer, or no row of its day): the document
// begun with the page frame is dropped and the user told so.
void dropEntryReport(draw::Printer& printer);

}  // namespace tavora::progress
