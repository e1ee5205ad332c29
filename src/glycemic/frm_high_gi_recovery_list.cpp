/*
 * Fills a window with one paragraph of advice and a side panel whose single button unloads it.
 * Everything is set up in the constructor, and the form reads and changes no shared state.
 */
#include "glycemic/frm_high_gi_recovery_list.h"

#include "glycemic/gi_look.h"

namespace tavora::glycemic {

namespace {
constexpr double kListMargin = 120;
}

frmHighGIRecoveryList::frmHighGIRecoveryList()
    : Form("frmHighGIRecoveryList", ui::FormKind::TopLevel) {
    frameGIForm(*this, "High Glycemic Recovery List", 6660, 3570);
    // The system picks the position, so there is no load handler to centre the form as the other
    // glycemic screens have.
    setPlacedBySystem(true);
    paintGIForm(*this, picSidePanel);

    Label1.setTransparent(true);
    Label1.setFontName("MS Sans Serif");
    Label1.setFontSize(9.75);
    Label1.setCaption(
        "There are certain foods you can eat soon after eating any high glycemic food that can "
        "act as a quick counter-balancing recovery for deviation from the program.  Having this "
        "recovery list available is a powerful pro-active tool because almost everyone will "
        "eventually go off a low glycemic program from time to time.  This quick recovery list "
        "also helps to minimize feelings of guilt, failure or frustration and any resulting "
        "desire to give up or quit the program.");
    // The text gets the full height and the width the panel leaves, less a margin on each side.
    Label1.move(kListMargin, kListMargin, scaleWidth() - kSidePanelWidth - 2 * kListMargin,
                scaleHeight() - 2 * kListMargin);
    makeOKButton(Command1);
    // Its one button only closes it: Enter and Esc both press it.
    Command1.setDefault(true);
    Command1.setCancel(true);
    // Button and text both sit at 120, 120 without overlapping, because the button is a child of
    // the panel and is placed within it.
    Command1.move(kListMargin, kListMargin, kSidePanelWidth - 2 * kListMargin, 615);

    Command1.onClick = [this] { Command1_Click(); };
}

void frmHighGIRecoveryList::Command1_Click() {
    unload();
}

}  // namespace tavora::glycemic
