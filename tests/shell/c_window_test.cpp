/*
 * Checks CWindow, which centres forms, keeps them on top and performs the edit commands. Centring
 * depends on the form's kind and on whether a main window is loaded, so the cases combine both.
 * The edit commands take no form or control: they work on whichever text box is active, so each
 * test must first show a form and, where a text box is wanted, focus it. Text passes through the
 * host's clipboard, and failures arrive as basic::Error.
 */
#include "shell/c_window.h"

#include <gtest/gtest.h>

#include "platform/basic/error.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "platform/ui/text_box.h"
#include "support/startup_folders.h"

namespace tavora::shell {
namespace {

class CWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::resetProgramState(); }
    void TearDown() override { testsupport::resetProgramState(); }

    ui::testing::ScriptedHost host;
};

TEST_F(CWindowTest, CenterUsesTheScreenOrTheMainWindowsClientArea) {
    struct Case {
        const char* what;
        ui::FormKind kind;
        bool withMain;
        double width, height;
        double left, top;
    };
    // The screen is 1024 x 768 pixels at 15 twips (15360 x 11520 twips); the
    // main window's client area is 9000 x 6000 twips.
    const Case cases[] = {
        {"window on the screen", ui::FormKind::TopLevel, false, 6645, 2805, 4357.5, 4357.5},
        {"dialog on the screen", ui::FormKind::Dialog, true, 6645, 2805, 4357.5, 4357.5},
        {"child in the main window", ui::FormKind::MdiChild, true, 6645, 2805, 1177.5, 1597.5},
        {"child without a main window", ui::FormKind::MdiChild, false, 6000, 4000, 4680, 3760},
        {"child larger than the area", ui::FormKind::MdiChild, true, 10000, 7000, -500, -500},
    };
    host.screenMetrics() = {1024, 768, 15, 15};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The main window object exists in every case but is loaded only in some; one that isn't
        // loaded must not count, and the child then falls back to the screen.
        ui::Form main("frmZLTMain", ui::FormKind::MdiMain);
        if (c.withMain) {
            main.load();
            // The outer size of 9120 x 6420 differs from the client area of 9000 x 6000, so
            // centring on the wrong one would show in the result.
            main.userGeometry(0, 0, 9120, 6420, 9000, 6000);
        }
        ui::Form form("frmSample", c.kind);
        form.load();
        // Starts away from the expected position, so that a call that moved nothing would fail.
        form.move(10, 20, c.width, c.height);
        CWindow().Center(form);
        EXPECT_EQ(form.left(), c.left);
        EXPECT_EQ(form.top(), c.top);
        EXPECT_EQ(form.width(), c.width);
        EXPECT_EQ(form.height(), c.height);
        form.unload();
        main.unload();
    }
}

TEST_F(CWindowTest, OnTopSwitchesTheFormsTopMostFlag) {
    ui::Form form("frmSample");
    CWindow window;
    window.OnTop(form, true);
    EXPECT_TRUE(form.topMost());
    window.OnTop(form, false);
    EXPECT_FALSE(form.topMost());
}

// The text boxes are created by member initialisers, which run after the Form base is constructed,
// so add already has a form to work on.
class EditForm : public ui::Form {
  public:
    EditForm() : Form("frmEdit", ui::FormKind::Dialog) {}
    ui::TextBox& txtNote = add<ui::TextBox>("txtNote");
    ui::TextBox& txtOther = add<ui::TextBox>("txtOther");
};

TEST_F(CWindowTest, EditOperationsWorkOnTheActiveTextBoxSelection) {
    auto& form = ui::forms().get<EditForm>();
    form.show();
    form.txtNote.setText("apple pie");
    host.focus(form.txtNote);
    // Positions count from zero: in "apple pie" the p of "pie" is at 6.
    form.txtNote.setSelStart(6);
    form.txtNote.setSelLength(3);
    CWindow window;

    window.EditCopy();
    EXPECT_EQ(host.clipboardText(), "pie");
    EXPECT_EQ(form.txtNote.text(), "apple pie");

    // The cut takes the first six characters, including the blank, so "pie" is left without a
    // leading blank.
    form.txtNote.setSelStart(0);
    form.txtNote.setSelLength(6);
    window.EditCut();
    EXPECT_EQ(host.clipboardText(), "apple ");
    EXPECT_EQ(form.txtNote.text(), "pie");

    form.txtOther.setText("sweet ");
    host.focus(form.txtOther);
    // Position 6 is the end of "sweet ", so the pasted text is appended there.
    form.txtOther.setSelStart(6);
    host.setClipboard("cherry");
    window.EditPaste();
    EXPECT_EQ(form.txtOther.text(), "sweet cherry");
    EXPECT_EQ(host.clipboardText(), "cherry") << "pasting leaves the clipboard";
}

TEST_F(CWindowTest, EditOperationsWithoutAnActiveTextBoxRaiseTheirErrors) {
    struct Case {
        const char* what;
        void (CWindow::*operation)();
        int number;
        const char* description;
        const char* clipboardAfter;
    };
    const Case cases[] = {
        {"copy", &CWindow::EditCopy, CWindow::kCannotCopyToClipboard,
         "Could not set text from active control to clipboard.", ""},
        {"cut", &CWindow::EditCut, CWindow::kCannotCopyToClipboard,
         "Could not set text from active control to clipboard.", ""},
        {"paste", &CWindow::EditPaste, CWindow::kCannotPasteFromClipboard,
         "Could not paste text from clipboard to active control.", "kept"},
    };
    // A form without any control: it is shown, yet there is no text box for the edit commands to
    // work on.
    ui::Form form("frmEmpty");
    form.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled again for each case, because copy and cut empty the clipboard before they find
        // that there is nothing to take. Paste doesn't touch it, so "kept" survives there.
        host.setClipboard("kept");
        CWindow window;
        try {
            (window.*c.operation)();
            ADD_FAILURE() << "no error raised";
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description(), c.description);
        }
        EXPECT_EQ(host.clipboardText(), c.clipboardAfter) << "copying empties the clipboard first";
    }
    // The top bit is set, so the number is negative as an int; the cast compares the bit pattern.
    EXPECT_EQ(static_cast<unsigned>(CWindow::kCannotCopyToClipboard), 0x80040204u);
    form.unload();
}

}  // namespace
}  // namespace tavora::shell
