/*
 * Shows one progress entry at a time on a scrollable picture box, steps to the neighbouring days
 * and prints the entry shown. Activation sizes the controls and picks the latest entry; the
 * buttons then move the remembered day, and scrolling only redraws. What is shown is kept as a
 * day, not as a position, and the entries are read again for each drawing or printing, so a
 * changed list cannot shift the view to another entry. Screen and printer share one drawing
 * routine and differ in the style handed to it.
 */
#include "progress/frm_view_journal.h"

#include <algorithm>

#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/draw/canvas.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "platform/ui/menu.h"
#include "progress/entry_page.h"
#include "shell/module1_dates.h"
#include "shell/page_frame.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::progress {

namespace {

// Used both to place the bar and to work out the height left for the page below it.
constexpr double kTopBarHeight = 525;
// A line of the buttons' captions.
constexpr double kCaptionLineHeight = 195;
constexpr double kPageWidth = 8500;
constexpr double kPageHeight = 11000;
// Printed lines stop above the footer of the page frame.
constexpr double kPrintBottom = 10400;
// Serves as the title's position on the first printed page and as the height where lines resume on
// later pages.
constexpr double kBelowFrame = 1000;

// The entry of `day` among `entries`; none when no entry has that day.
std::optional<std::size_t> entryOf(const std::vector<ProgressEntry>& entries, basic::Date day) {
    // Should two entries share a day, the first in the list is taken.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [day](const ProgressEntry& e) { return e.day == day; });
    if (found == entries.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - entries.begin());
}

}  // namespace

frmViewJournal::frmViewJournal() : Form("frmViewJournal", ui::FormKind::MdiChild) {
    setCaption("View Progress Entries");
    setControlBox(false);
    setWindowState(ui::WindowState::Maximized);
    move(0, 0, 9420, 6210);
    const auto graphics = shell::gProgramFolder / "Graphics";
    Picture1.setBordered(false);
    Picture1.setBackColor(ui::rgb(0xF2, 0xED, 0xDA));
    Picture1.move(30, 0, 9405, kTopBarHeight);
    Label3.setCaption("Entry Date:");
    Label3.setTransparent(true);
    Label3.move(90, 150, 870, 210);
    Text1.setLocked(true);
    Text1.setToolTipText("Displays the date for this progress entry.");
    Text1.move(990, 120, 1284, 288);
    Label1.setCaption("Back");
    Label1.setTransparent(true);
    Label1.move(3690, 120, 510, kCaptionLineHeight);
    auto& back = Command1.add(0);
    back.setPicture((graphics / "JournalBack.png").string());
    back.setToolTipText("Click here to see a previous progress entry.");
    back.move(4140, 30, 444, 432);
    auto& forward = Command1.add(1);
    forward.setPicture((graphics / "JournalForward.png").string());
    forward.setToolTipText("Click here to see a later progress entry.");
    forward.move(4590, 30, 444, 432);
    Label2.setCaption("Forward");
    Label2.setTransparent(true);
    Label2.move(5070, 120, 660, kCaptionLineHeight);
    cmdExit.setPicture((graphics / "JournalExit.png").string());
    cmdExit.setCaption("Exit");
    cmdExit.setToolTipText("Click here to return to the previous screen.");
    cmdExit.move(8010, 90, 1320, 360);
    picJournal.setBackColor(ui::rgb(132, 165, 230));
    picJournal.setForeColor(ui::colors::WindowText);
    picJournal.setAutoRedraw(true);
    picJournal.move(0, 540, 9375, 5610);
    vscJournal.setMin(0);
    // Scroll values are drawing units of the page: drawShown uses the value as the top edge of the
    // visible part.
    vscJournal.setMax(11000);
    vscJournal.setSmallChange(100);
    vscJournal.setLargeChange(5200);
    vscJournal.move(9150, 0, 210, 5490);

    onLoad = [this] {
        show();
        if (shell::gMainForm != nullptr) {
            if (auto* item = shell::gMainForm->menu("mnuProgressCheckerReport")) {
                item->setEnabled(true);
            }
        }
    };
    // Each activation starts over at the latest entry, so a day reached by stepping is not kept
    // when the form is activated again.
    onActivate = [this] { subInitJournal(); };
    Command1.handle(&ui::CommandButton::onClick, [this](int index) { Command1_Click(index); });
    vscJournal.onChange = [this] { vscJournal_Change(); };
    vscJournal.onScroll = [this] { vscJournal_Change(); };
    cmdExit.onClick = [this] {
        shell::screens().show("frmProgressTrackerNavigator");
        unload();
    };
}

// The order matters: the scroll bar is placed from the picture box's new width and height, and the
// entry is drawn last, when the sizes it depends on are set.
void frmViewJournal::subInitJournal() {
    const auto step = [](const std::function<void()>& run) {
        shell::runTrappedStep(run, "subInitJournal", "subInitJournal");
    };
    step([this] { picJournal.setWidth(scaleWidth()); });
    // Clamped so that a very low window gives no negative height: 400 - 525 - 50 is -175 and
    // becomes 0, while 6000 gives 5425.
    step([this] { picJournal.setHeight(std::max(0.0, scaleHeight() - kTopBarHeight - 50)); });
    step([this] {
        vscJournal.move(picJournal.width() - vscJournal.width(), 0, vscJournal.width(),
                        std::max(0.0, picJournal.height() - 10));
    });
    step([this] { setCaption("View Progress Entires - " + shell::gUserName); });
    // Today's date stays in the box only when there is no entry; otherwise subShowJournal replaces
    // it with the entry's day.
    step([this] { Text1.setText(basic::shortDate(basic::today())); });
    step([this] { subShowJournal(); });
}

void frmViewJournal::subShowJournal() {
    const auto entries = readEntries();
    picJournal.cls();
    if (entries.empty()) {
        shownDay_.reset();
        return;
    }
    // Taking the last element as the latest entry relies on readEntries returning the days in
    // ascending order, as does the search in Command1_Click.
    shownDay_ = entries.back().day;
    shownStepped_ = false;
    Text1.setText(shell::Module1::f_ShortDate(*shownDay_));
    drawShown();
}

void frmViewJournal::drawShown() {
    picJournal.cls();
    if (!shownDay_) {
        return;
    }
    const auto entries = readEntries();
    const auto shown = entryOf(entries, *shownDay_);
    // The entry may have gone since its day was remembered; the page then stays blank.
    if (!shown) {
        return;
    }
    auto& page = picJournal.canvas();
    // Scrolling moves the coordinate window, not the drawing: with value 1000 and a box height of
    // 5000, the box shows heights 1000 to 6000.
    page.setScale(0, vscJournal.value(), picJournal.width(),
                  vscJournal.value() + picJournal.height());
    EntryPageStyle style;
    style.lineLimit = static_cast<float>(0.8 * picJournal.width());
    style.stepped = shownStepped_;
    drawEntryPage(page, entries, *shown, style);
    picJournal.refresh();
}

// Finds the nearest entry strictly before or after the shown day, or today when none is shown.
// With entries on days 1, 4 and 9 and day 4 shown, Back gives 1 and Forward gives 9. Comparing
// days rather than positions also works when the shown entry no longer exists.
void frmViewJournal::Command1_Click(int index) {
    const auto entries = readEntries();
    if (entries.empty()) {
        return;
    }
    const basic::Date from = shownDay_.value_or(basic::today());
    std::optional<basic::Date> target;
    if (index == 0) {
        for (auto it = entries.rbegin(); it != entries.rend() && !target; ++it) {
            if (it->day < from) {
                target = it->day;
            }
        }
    } else {
        for (auto it = entries.begin(); it != entries.end() && !target; ++it) {
            if (it->day > from) {
                target = it->day;
            }
        }
    }
    // At either end the shown day, its layout and the date box stay as they were.
    if (!target) {
        ui::msgBox("There are no further entries to be displayed.", ui::Buttons::OK, ui::Icon::None,
                   "No Entries");
        return;
    }
    shownDay_ = target;
    shownStepped_ = true;
    Text1.setText(shell::Module1::f_ShortDate(*target));
    drawShown();
}

void frmViewJournal::vscJournal_Change() {
    drawShown();
}

void dropEntryReport(draw::Printer& printer) {
    // The document is discarded before the message box waits for the user.
    printer.killDoc();
    ui::msgBox(
        "There is no progress entry to print.  Choose an entry in View Progress Entries and try "
        "again.",
        ui::Buttons::OK, ui::Icon::None, "No Progress Entry");
}

// The stepped flag is not passed on, so the printed layout does not depend on how the entry was
// reached on screen.
void frmViewJournal::subPrintJournal(draw::Printer& printer) {
    const auto entries = readEntries();
    const auto shown = shownDay_ ? entryOf(entries, *shownDay_) : std::nullopt;
    if (!shown) {
        dropEntryReport(printer);
        return;
    }
    EntryPageStyle style;
    style.titleY = kBelowFrame;
    style.feedbackY = 1500;
    style.smallPoints = 10;
    style.lineLimit = 0.8 * kPageWidth;
    style.bottom = kPrintBottom;
    style.newPage = [&printer] {
        auto& page = printer.page();
        // The page frame may set a font of its own, so the entry's font is saved before the new
        // page and restored after the frame is drawn.
        const auto font = page.font();
        printer.newPage();
        shell::Module6::subPrinterBoilerplate(page, "Progress Checker", shell::gUserName,
                                              basic::shortDate(basic::today()));
        page.setFont(font);
        return kBelowFrame;
    };
    drawEntryPage(printer.page(), entries, *shown, style);
    printer.endDoc();
}

}  // namespace tavora::progress
