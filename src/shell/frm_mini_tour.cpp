/*
 * Shows a welcome page whose two buttons each open a help topic. The page is a maximised child
 * window without a control box or size buttons, and no handler here closes it. The constructor
 * sets everything up, while Form_Load only switches off one item of the main menu.
 */
#include "shell/frm_mini_tour.h"

#include "shell/sign_in.h"
#include "shell/small_services.h"

namespace tavora::shell {

namespace {
constexpr int kStartDietTopic = 4;
constexpr int kMiniTourTopic = 110;
}  // namespace

frmMiniTour::frmMiniTour() : Form("frmMiniTour", ui::FormKind::MdiChild) {
    setCaption("Welcome to Tavora");
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(ui::colors::White);
    setWindowState(ui::WindowState::Maximized);
    move(0, 0, 9000, 5400);

    // The longer texts need wrapping to fit their width of 8000, and transparency lets the white
    // background show through.
    for (ui::Label* label : {&Label5, &Label4, &Label1, &Label3}) {
        label->setTransparent(true);
        label->setWordWrap(true);
    }
    Label5.setCaption("Welcome");
    Label5.setFontSize(24);
    Label5.setFontBold(true);
    Label5.move(480, 360, 6000, 600);
    Label4.setCaption(
        "Click the \"How to Start Your Diet Program\"  button below for the best way to begin the "
        "Larkwell Tavora Program.");
    Label4.move(480, 1140, 8000, 480);
    cmdStartDiet.setCaption("How To Start Your Diet Program");
    cmdStartDiet.move(480, 1680, 3615, 495);
    Label1.setCaption(
        "If you do not have access to our website startup materials, you can get started by "
        "clicking \"Yes, Start Mini Tour Now\". ");
    Label1.move(480, 2520, 8000, 480);
    cmdYes.setCaption("Yes, Start Mini Tour Now");
    cmdYes.setToolTipText("Click here to start the mini tour now.");
    cmdYes.move(480, 3060, 3615, 495);
    // The page has no switch of its own for the startup setting, so the text points to the Help
    // menu.
    Label3.setCaption(
        "If you don't want to see this message the next time you open the program, go to the "
        "Help pull-down menu and un-toggle the \"Show Mini Tour at Startup\" option.");
    Label3.move(480, 3900, 8000, 480);

    onLoad = [this] { Form_Load(); };
    cmdStartDiet.onClick = [this] { cmdStartDiet_Click(); };
    cmdYes.onClick = [this] { cmdYes_Click(); };
}

void frmMiniTour::Form_Load() {
    // The lookup can give null, in which case the step is skipped and the page still loads.
    if (auto* item = mainMenuItem("mnuPrintFairCompareBars")) {
        item->setEnabled(false);
    }
}

// The page stays open behind the help, so the tour can still be started afterwards.
void frmMiniTour::cmdStartDiet_Click() {
    ContextIDs::subShowHelpContext(kStartDietTopic);
}

void frmMiniTour::cmdYes_Click() {
    ContextIDs::subShowHelpContext(kMiniTourTopic);
}

}  // namespace tavora::shell
