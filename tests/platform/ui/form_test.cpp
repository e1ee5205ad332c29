/*
 * Checks how forms load, show, close, activate, size themselves and pass on keys and focus, and
 * how the registry behind forms() keeps and drops them. Forms log their events into strings, so a
 * test compares the exact order of what happened. A modal show does not return until the dialog is
 * gone, so a test first hands the scripted host a function, which then plays the user while the
 * show is running. The registry outlives a single test, so the fixture empties it after each one.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/basic/error.h"
#include "platform/ui/testing/scripted_host.h"
#include "platform/ui/ui.h"

namespace tavora::ui {
namespace {

using testing::ScriptedHost;

// A dialog that logs its events.
class frmLogged : public Form {
  public:
    // The members below are initialised before this body runs, so the handlers can already use
    // cmdOK and log. The handlers capture this and are valid only while this object stays where it
    // is.
    explicit frmLogged(std::string name = "frmLogged", FormKind kind = FormKind::Dialog)
        : Form(std::move(name), kind) {
        onLoad = [this] { log += "Load "; };
        onResize = [this] { log += "Resize "; };
        onActivate = [this] { log += "Activate "; };
        onDeactivate = [this] { log += "Deactivate "; };
        // Logs before answering, so a refused close still leaves its mark, and reads the flag at
        // that moment, so a test may set it after showing the form.
        onQueryUnload = [this](bool& cancel, UnloadMode) {
            log += "QueryUnload ";
            cancel = refuseToClose;
        };
        onUnload = [this](bool&) { log += "Unload "; };
        // Hides rather than unloads, so a click ends a modal show with the form still loaded and
        // its state readable.
        cmdOK.onClick = [this] { hide(); };
    }
    CommandButton& cmdOK = add<CommandButton>("cmdOK");
    // Each handler appends its event's name and a space, which is why the expected strings end in
    // a space.
    std::string log;
    bool refuseToClose = false;
};

class FormTest : public ::testing::Test {
  protected:
    // Runs after the test's local forms are destroyed, so it deals with what the registry still
    // holds. Unloading comes first because collect drops forms that are already unloaded; a loaded
    // one would carry over into the next test.
    void TearDown() override {
        forms().unloadAll();
        forms().collect();
    }
    ScriptedHost host;
};

TEST_F(FormTest, ModalShowReturnsOnceTheFormIsHidden) {
    frmLogged dialog;
    std::string order;
    // The script has to be in place before the show, because the test gets no further turn until
    // the dialog closes.
    host.expectModal("frmLogged", [&](Form& f) {
        order += "script ";
        EXPECT_TRUE(f.isModal());
        host.click(static_cast<frmLogged&>(f).cmdOK);
    });
    dialog.show(ShowMode::Modal);
    order += "after";

    // "script" before "after" proves that the show waited; a show that returned at once would have
    // logged them the other way round.
    EXPECT_EQ(order, "script after");
    EXPECT_FALSE(dialog.visible());
    EXPECT_TRUE(dialog.isLoaded()) << "hiding keeps the form loaded";
    // The show itself loads the form. There is no QueryUnload or Unload, as hiding does not ask or
    // unload.
    EXPECT_EQ(dialog.log, "Load Resize Activate Deactivate ");
}

TEST_F(FormTest, ModalShowReturnsOnceTheFormIsUnloaded) {
    frmLogged dialog;
    host.expectModal("frmLogged", [&](Form& f) { f.unload(); });
    dialog.show(ShowMode::Modal);
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_FALSE(isFormLoaded("frmLogged"));
}

TEST_F(FormTest, ModalFormLeftOpenByItsScriptIsAFailure) {
    frmLogged dialog;
    // Passes only if the statement raises exactly one non-fatal failure whose text contains "still
    // open". The non-fatal form of this macro may use locals such as dialog.
    EXPECT_NONFATAL_FAILURE(
        {
            host.expectModal("frmLogged", [](Form&) {});
            dialog.show(ShowMode::Modal);
        },
        "still open");
    EXPECT_FALSE(dialog.visible()) << "the host closes it so the test goes on";
}

TEST_F(FormTest, ShowingAVisibleFormModallyRaises400) {
    frmLogged dialog;
    dialog.show();
    try {
        dialog.show(ShowMode::Modal);
        // FAIL leaves the test here, so a show that raises nothing cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), 400);
    }
}

TEST_F(FormTest, QueryUnloadCanCancelAndShutdownIgnoresTheCancel) {
    frmLogged dialog;
    dialog.show();
    dialog.refuseToClose = true;
    EXPECT_FALSE(dialog.unload());
    EXPECT_TRUE(dialog.isLoaded());

    // Drops the events of the show and of the refused unload, leaving only those of the shutdown
    // to compare.
    dialog.log.clear();
    forms().unloadAll();
    EXPECT_FALSE(dialog.isLoaded());
    // The form is still asked during a shutdown, but its cancel has no effect: Unload follows, and
    // Deactivate comes last.
    EXPECT_EQ(dialog.log, "QueryUnload Unload Deactivate ");
}

TEST_F(FormTest, MainWindowUnloadsItsChildWindowsFirst) {
    std::string log;
    frmLogged main("frmMain", FormKind::MdiMain);
    frmLogged child("frmChild", FormKind::MdiChild);
    frmLogged other("frmOther", FormKind::Dialog);
    // Replaces the handler set by the constructor, so both windows write to one log and their
    // order can be compared.
    main.onUnload = [&](bool&) { log += "main "; };
    child.onUnload = [&](bool&) { log += "child "; };
    main.show();
    child.show();
    other.show();

    EXPECT_EQ(forms().mdiMain(), &main);
    ASSERT_TRUE(main.unload());
    EXPECT_EQ(log, "child main ");
    EXPECT_TRUE(other.isLoaded()) << "only child windows belong to the main window";

    other.unload();
}

TEST_F(FormTest, ChildThatRefusesKeepsTheMainWindowOpen) {
    frmLogged main("frmMain", FormKind::MdiMain);
    frmLogged child("frmChild", FormKind::MdiChild);
    child.refuseToClose = true;
    main.show();
    child.show();
    // The main window itself would agree to close, so the false comes from its child's refusal.
    EXPECT_FALSE(main.unload());
    EXPECT_TRUE(main.isLoaded());
    EXPECT_TRUE(child.isLoaded());
}

TEST_F(FormTest, ActivationMovesBetweenForms) {
    frmLogged a("frmA");
    frmLogged b("frmB");
    a.show();
    b.show();
    a.userActivate();
    EXPECT_EQ(forms().active(), &a);
    // Showing a gives "Load Resize Activate", showing b takes the activation away, and
    // userActivate gives it back without a second Load or Resize.
    EXPECT_EQ(a.log, "Load Resize Activate Deactivate Activate ");
    EXPECT_EQ(b.log, "Load Resize Activate Deactivate ");
}

// The form that showed a modal one is active again the moment the modal one
// closes, before its modal showing returns; a child window (whose Activate
// marks a switch between child windows) is left to the window system.
TEST_F(FormTest, ClosingAModalFormMakesItsOwnerActiveAtOnce) {
    // One way of closing a dialog over its owner. When activeAtClose is false, no form at all is
    // expected to be active at that moment.
    struct Case {
        const char* what;
        FormKind ownerKind;
        bool unloadDialog;
        bool activeAtClose;
        const char* ownerLogAtClose;
    };
    const Case cases[] = {
        {"window, dialog hidden", FormKind::Dialog, false, true, "Deactivate Activate "},
        {"window, dialog unloaded", FormKind::Dialog, true, true, "Deactivate Activate "},
        {"child window, dialog hidden", FormKind::MdiChild, false, false, "Deactivate "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmLogged owner("frmOwner", c.ownerKind);
        frmLogged dialog("frmDialog");
        owner.show();
        // Forgets the owner's own show, so its log starts with the Deactivate caused by the dialog
        // opening.
        owner.log.clear();
        Form* activeAtClose = nullptr;
        std::string ownerLogAtClose;
        host.expectModal("frmDialog", [&](Form& f) {
            // Both branches of the conditional must be void, and unload returns a bool, hence the
            // cast.
            c.unloadDialog ? static_cast<void>(f.unload()) : f.hide();
            // Read inside the script, before the show returns; read afterwards, it could not tell
            // whether the owner became active at once or only later.
            activeAtClose = forms().active();
            ownerLogAtClose = owner.log;
        });
        dialog.show(ShowMode::Modal);
        EXPECT_EQ(activeAtClose, c.activeAtClose ? &owner : nullptr);
        EXPECT_EQ(ownerLogAtClose, c.ownerLogAtClose);
        // A dialog that was only hidden is still loaded, and the next case makes new forms with
        // the same names.
        dialog.unload();
        owner.unload();
    }
}

// While a modal form is up, word from the window system that another window
// came to the front (late, from before the modal one opened) changes nothing;
// the modal form itself and, once it is gone, every window can be activated.
TEST_F(FormTest, NoWindowBeneathAModalOneComesToTheFront) {
    frmLogged owner("frmOwner");
    frmLogged other("frmOther");
    frmLogged dialog("frmDialog");
    other.show();
    owner.show();
    // Taken while the dialog is up, since hiding it makes the owner active again and the evidence
    // would be gone.
    Form* activeAfterLateWord = nullptr;
    host.expectModal("frmDialog", [&](Form& f) {
        other.userActivate();
        owner.userActivate();
        f.userActivate();
        activeAfterLateWord = forms().active();
        f.hide();
    });
    dialog.show(ShowMode::Modal);
    EXPECT_EQ(activeAfterLateWord, &dialog);
    EXPECT_EQ(forms().active(), &owner);
    other.userActivate();
    EXPECT_EQ(forms().active(), &other);
}

TEST_F(FormTest, ResizeFiresOnSizeChangesOnlyOnceLoaded) {
    frmLogged f;
    f.setWidth(6000);
    EXPECT_EQ(f.log, "") << "nothing fires before Load";
    f.load();
    f.setWidth(7000);
    f.setWidth(7000);
    f.setLeft(100);
    f.setWindowState(WindowState::Maximized);
    // Loading gives the first Resize and the width of 7000 the second. The repeated width, the
    // move to the left and the window state add none.
    EXPECT_EQ(f.log, "Load Resize Resize ");
}

TEST_F(FormTest, ClientSizeComesFromTheRendererOnceItReportsIt) {
    frmLogged f("frmSized", FormKind::TopLevel);
    f.setBorderStyle(FormBorder::None);
    f.move(0, 0, 6000, 4000);
    EXPECT_EQ(f.scaleWidth(), 6000) << "no frame without a border";
    f.setBorderStyle(FormBorder::Sizable);
    EXPECT_LT(f.scaleWidth(), 6000);
    // The 300 is a lower bound, so the test does not depend on the exact height of the title bar
    // and borders.
    EXPECT_LT(f.scaleHeight(), f.height() - 300) << "less the title bar";

    f.load();
    f.log.clear();
    // Position, outer size, then client size. The outer size equals the one set by move above; the
    // client size is now the reported one, no longer worked out from the border.
    f.userGeometry(100, 200, 6000, 4000, 5880, 3500);
    EXPECT_EQ(f.scaleWidth(), 5880);
    EXPECT_EQ(f.scaleHeight(), 3500);
    EXPECT_EQ(f.left(), 100);
    EXPECT_EQ(f.log, "Resize ") << "one Resize for one change of the window";
    f.setWidth(7000);
    EXPECT_LT(f.scaleWidth(), 7000) << "a new size from code drops the reported client size";
}

TEST_F(FormTest, ClientSizeSetsTheOuterSizeAroundIt) {
    for (const auto border : {FormBorder::FixedDialog, FormBorder::Sizable, FormBorder::None}) {
        frmLogged f("frmSized", FormKind::Dialog);
        f.setBorderStyle(border);
        f.move(300, 200);
        // Works from the inside out: the outer size becomes the client size plus the frame.
        // Without a border the height stays 1395; with one it must exceed 1695.
        f.setClientSize(5025, 1395);
        EXPECT_EQ(f.scaleWidth(), 5025);
        EXPECT_EQ(f.scaleHeight(), 1395);
        EXPECT_EQ(f.left(), 300) << "the window stays where it is";
        if (border == FormBorder::None) {
            EXPECT_EQ(f.height(), 1395);
        } else {
            EXPECT_GT(f.height(), 1395 + 300) << "the title bar and the borders come on top";
        }
    }
}

TEST_F(FormTest, EnterAndEscapePressTheDefaultAndCancelButtons) {
    Form f("frmKeys");
    auto& ok = f.add<CommandButton>("cmdOK");
    auto& cancel = f.add<CommandButton>("cmdCancel");
    std::string pressed;
    ok.onClick = [&] { pressed += "ok "; };
    cancel.onClick = [&] { pressed += "cancel "; };
    ok.setDefault(true);
    cancel.setCancel(true);
    host.pressEnter(f);
    host.pressEscape(f);
    EXPECT_EQ(pressed, "ok cancel ");

    ok.setEnabled(false);
    // userEnter returns whether a button was pressed, so false means that Enter did nothing.
    EXPECT_FALSE(f.userEnter()) << "a disabled default button is not pressed";
}

TEST_F(FormTest, FocusMovesWithLostAndGotFocusAndRefusesHiddenControls) {
    Form f("frmFocus");
    auto& a = f.add<TextBox>("txtA");
    auto& b = f.add<TextBox>("txtB");
    std::string log;
    a.onGotFocus = [&] { log += "a+ "; };
    a.onLostFocus = [&] { log += "a- "; };
    b.onGotFocus = [&] { log += "b+ "; };
    a.setFocus();
    b.setFocus();
    // The first setFocus takes the focus from no one, so only "a+" is logged. On the second, the
    // old control loses the focus before the new one gets it.
    EXPECT_EQ(log, "a+ a- b+ ");
    EXPECT_EQ(f.activeControl(), &b);

    a.setVisible(false);
    try {
        a.setFocus();
        FAIL() << "no error";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
}

// --- the forms registry -------------------------------------------------------

class frmShared : public Form {
  public:
    // Takes no arguments, because the registry's get and create are given only the type and make
    // the form themselves.
    frmShared() : Form("frmShared") {
        onLoad = [] { ++loads; };
    }
    // Shared by every instance and never reset by the fixture, so a test that counts loads must
    // set it to 0 first.
    static inline int loads = 0;
};

TEST_F(FormTest, RegistryLoadsOnFirstUseAndKeepsOneInstance) {
    frmShared::loads = 0;
    EXPECT_FALSE(isFormLoaded("frmShared"));
    EXPECT_EQ(forms().find<frmShared>(), nullptr) << "finding loads nothing";

    frmShared& first = forms().get<frmShared>();
    frmShared& again = forms().get<frmShared>();
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(frmShared::loads, 1);
    EXPECT_TRUE(isFormLoaded("frmShared"));
    EXPECT_FALSE(first.visible()) << "loading does not show";

    // Unlike get, create makes and loads another instance even though one exists, so the count
    // goes from 1 to 2.
    frmShared& extra = forms().create<frmShared>();
    EXPECT_NE(&extra, &first);
    EXPECT_EQ(frmShared::loads, 2);

    first.unload();
    EXPECT_TRUE(isFormLoaded("frmShared")) << "the extra instance is still loaded";
    extra.unload();
    EXPECT_FALSE(isFormLoaded("frmShared"));

    frmShared& fresh = forms().get<frmShared>();
    EXPECT_TRUE(fresh.isLoaded());
    EXPECT_EQ(frmShared::loads, 3) << "use after unload loads a new instance";
}

TEST_F(FormTest, FormUnloadingItselfInAHandlerStaysUsableUntilCollected) {
    frmShared& f = forms().get<frmShared>();
    auto& cmd = f.add<CommandButton>("cmdClose");
    bool ranAfterUnload = false;
    // The handler belongs to a control of the form it unloads. Were the form destroyed by unload,
    // the rest of the handler would run on dead objects.
    cmd.onClick = [&] {
        f.unload();
        ranAfterUnload = cmd.name() == "cmdClose";  // the control is still alive
    };
    host.click(cmd);
    EXPECT_TRUE(ranAfterUnload);
    // This destroys the form and its button, so neither f nor cmd may be used from here on.
    forms().collect();
    EXPECT_EQ(forms().find<frmShared>(), nullptr);
}

TEST_F(FormTest, CollectKeepsAFormWhoseModalShowHasNotReturned) {
    host.expectModal("frmShared", [](Form& f) {
        f.unload();
        forms().collect();  // an event loop tidying up inside the modal loop
    });
    frmShared& dialog = forms().get<frmShared>();
    dialog.show(ShowMode::Modal);
    // Reads the form after a collect has run inside its modal show, so the registry must have held
    // it back until the show returned.
    EXPECT_FALSE(dialog.isLoaded()) << "still alive to be asked";
    forms().collect();
}

TEST_F(FormTest, UnloadAllKeepsTheExceptedForm) {
    frmLogged main("frmMain", FormKind::MdiMain);
    // Loaded by get but never shown, so the test also covers a hidden form.
    frmShared& shared = forms().get<frmShared>();
    frmLogged other("frmOther");
    main.show();
    other.show();
    forms().unloadAll(&main);
    EXPECT_TRUE(main.isLoaded());
    EXPECT_FALSE(shared.isLoaded());
    EXPECT_FALSE(other.isLoaded());
    // Only the main window is left, counting both the registry's own form and the local ones.
    EXPECT_EQ(forms().loaded().size(), 1u);
}

}  // namespace
}  // namespace tavora::ui
