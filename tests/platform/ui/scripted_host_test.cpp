#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/testing/scripted_host.h"
#include "platform/ui/ui.h"

namespace tavora::ui {
namespace {

using testing::ScriptedHost;

TEST(ScriptedHost, AnswersExpectedBoxesAndListsEveryBoxShown) {
    ScriptedHost host;
    host.expectMessage("Save changes?", Answer::No).expectMessage("Done.");

    // Message boxes are matched by text and not by queue order: "Done." was queued second but is
    // shown first. messages() keeps the order of showing.
    EXPECT_EQ(msgBox("Done."), Answer::OK);
    EXPECT_EQ(msgBox("Save changes?", Buttons::YesNoCancel, Icon::Question, "Journal"), Answer::No);

    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messageTexts(), (std::vector<std::string>{"Done.", "Save changes?"}));
    EXPECT_EQ(host.messages()[0].box.title, "Tavora") << "the program title by default";
    EXPECT_EQ(host.messages()[1].box.title, "Journal");
    EXPECT_EQ(host.messages()[1].box.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(host.messages()[1].box.icon, Icon::Question);
    EXPECT_TRUE(host.failures().empty());
}

TEST(ScriptedHost, UnexpectedMessageBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            const Answer answer = msgBox("Disk full", Buttons::RetryCancel, Icon::Critical, "",
                                         DefaultButton::Second);
            EXPECT_EQ(answer, Answer::Cancel) << "the box's default button answers it";
            EXPECT_FALSE(host.messages().at(0).expected);
        },
        "unexpected message box: \"Disk full\"");
}

// The failure is raised when the host goes out of scope, which is why the host has to live inside
// the checked block.
TEST(ScriptedHost, ExpectedBoxThatNeverCameFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.expectMessage("Warning!");
        },
        "expected message box not shown: \"Warning!\"");
}

TEST(ScriptedHost, AnswersInputBoxesInOrderIncludingCancel) {
    ScriptedHost host;
    // Input boxes are answered in queue order. An empty optional stands for Cancel, which keeps it
    // distinct from an empty text that was confirmed.
    host.expectInput("Soup").expectInput(std::nullopt);
    EXPECT_EQ(inputBox("Name of the meal plan:", "", "Plan 1"), "Soup");
    EXPECT_EQ(inputBox("Again:"), std::nullopt);
    ASSERT_EQ(host.inputBoxes().size(), 2u);
    EXPECT_EQ(host.inputBoxes()[0].defaultText, "Plan 1");
    EXPECT_EQ(host.inputBoxes()[0].title, "Tavora");
}

TEST(ScriptedHost, UnexpectedModalFormAndPopupFail) {
    ScriptedHost* hostSeen = nullptr;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            hostSeen = &host;
            Form dialog("frmSurprise", FormKind::Dialog);
            dialog.show(ShowMode::Modal);
            EXPECT_FALSE(dialog.visible()) << "Show returns rather than hanging the test";
            dialog.unload();
        },
        "unexpected modal form: frmSurprise");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            Form f("frmPop");
            MenuItem& menu = f.addMenu("mnuPop", "Pop");
            menu.add("mnuA", "A");
            f.popupMenu(menu);
        },
        "unexpected pop-up menu: mnuPop");
    (void)hostSeen;
}

TEST(ScriptedHost, ClickingADisabledControlIsAFailureAndDoesNothing) {
    // Lives outside the checked block so that it can still be read after the form and the host are
    // gone.
    int clicks = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            Form f("frmDisabled");
            auto& cmd = f.add<CommandButton>("cmdGo");
            cmd.onClick = [&] { ++clicks; };
            cmd.setEnabled(false);
            host.click(cmd);
        },
        "cannot click frmDisabled.cmdGo");
    EXPECT_EQ(clicks, 0);
}

TEST(ScriptedHost, ClickSendsMouseDownUpThenClick) {
    ScriptedHost host;
    Form f("frmMouse");
    auto& pic = f.add<PictureBox>("pic");
    std::string log;
    pic.onMouseDown = [&](const MouseEventArgs& a) {
        log += "down" + std::to_string(a.button) + " ";
    };
    pic.onMouseUp = [&](const MouseEventArgs&) { log += "up "; };
    pic.onClick = [&] { log += "click "; };
    pic.onDblClick = [&] { log += "dbl "; };
    // A double click sends one down, up and click, followed by the double click event. The
    // separate mouseDown after it sends neither up nor click, so the log ends with "down2 ".
    host.doubleClick(pic);
    host.mouseDown(pic, mouse::Right, 120, 45, shift::Ctrl);
    EXPECT_EQ(log, "down1 up click dbl down2 ");
}

TEST(ScriptedHost, TypingSendsKeyDownKeyPressAndKeyUpAndEnterPressesTheDefaultButton) {
    ScriptedHost host;
    Form f("frmTyping");
    auto& txt = f.add<TextBox>("txt");
    auto& ok = f.add<CommandButton>("cmdOK");
    std::string log;
    txt.onKeyDown = [&](int& code, int shift) {
        // Key codes name the key and key presses name the character: "a" gives down 65 and press
        // 97, while "B" gives 66 for both, with shift set. The full stop arrives as a key press
        // only, without down or up.
        log += "down" + std::to_string(code) + (shift ? "s " : " ");
    };
    txt.onKeyPress = [&](int& key) { log += "press" + std::to_string(key) + " "; };
    txt.onChange = [&] { log += "change "; };
    txt.onKeyUp = [&](int& code, int) { log += "up" + std::to_string(code) + " "; };
    ok.onClick = [&] { log += "ok "; };

    host.type(txt, "aB.");
    EXPECT_EQ(log, "down65 press97 change up65 down66s press66 change up66 press46 change ");
    log.clear();
    host.type(txt, "\r");
    EXPECT_EQ(log, "down13 press13 up13 ") << "no default button: the box hears Enter";
    log.clear();
    // From here on Enter belongs to the default button, so the text box hears none of its key
    // events and its text stays "aB.".
    ok.setDefault(true);
    host.type(txt, "\n");
    EXPECT_EQ(log, "ok ");
    EXPECT_EQ(txt.text(), "aB.");
}

TEST(ScriptedHost, ServicesAreRecorded) {
    ScriptedHost host;
    // A queued answer is used up by one dialog: the first printer setup returns false, the second
    // falls back to confirmed.
    host.answerPrinterSetup(false).answerPrintDialog(std::nullopt);
    // The ui:: prefix is needed because the local variable host hides the function of the same
    // name.
    ui::host().setClipboardText("12 g");
    EXPECT_EQ(ui::host().clipboardText(), "12 g");
    EXPECT_FALSE(ui::host().printerSetupDialog());
    EXPECT_TRUE(ui::host().printerSetupDialog()) << "confirmed once the answers run out";
    EXPECT_EQ(ui::host().printDialog({}), std::nullopt);
    ui::host().showHelp({"Larkwell.hlp", HelpCommand::Context, 1509});
    ui::host().playSound("Sound/48.wav");
    {
        // Busy scopes nest, and the pointer stays busy until the outermost one ends.
        BusyPointer outer;
        { BusyPointer inner; }
        EXPECT_TRUE(host.busy()) << "the inner scope does not end the outer one";
    }
    EXPECT_FALSE(host.busy());
    ASSERT_EQ(host.helpRequests().size(), 1u);
    EXPECT_EQ(host.helpRequests()[0].contextId, 1509);
    EXPECT_EQ(host.soundsPlayed(), std::vector<std::string>{"Sound/48.wav"});
}

}  // namespace
// Placed after the unnamed namespace closes, but still able to use ScriptedHost, because names
// from an unnamed namespace are visible in the one around it.
TEST(ScriptedHost, KeepsPrintedDocumentsWithTheirTitlesAndCountsAbandonedOnes) {
    ScriptedHost host;
    auto& printer = ui::host().printer();
    printer.setDocumentTitle("Shopping List");
    printer.page().print("Apples");
    // Finishes the "Apples" page and starts another. endDoc then finishes "Pears", which makes two
    // pages in one document.
    printer.newPage();
    printer.page().print("Pears");
    printer.endDoc();
    printer.page().print("never printed");
    // Drops the document begun by the print above, so it is counted as killed and does not appear
    // among the printed ones.
    printer.killDoc();

    ASSERT_EQ(host.printedDocuments().size(), 1u);
    EXPECT_EQ(host.printedDocuments()[0].title, "Shopping List");
    EXPECT_EQ(host.printedDocuments()[0].pages.size(), 2u);
    EXPECT_EQ(host.killedDocuments(), 1);
}

}  // namespace tavora::ui
