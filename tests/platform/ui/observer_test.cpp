/*
 * Checks what an Observer is told about forms, controls and menus, in which order and with which
 * Origin. Observers go on a list shared by all forms, so each test registers one, drives a form,
 * and compares what was noted down. Changes made before a form is loaded are not reported, which
 * is why the tests take care over when load or show is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace tavora::ui {
namespace {

// Writes down what a renderer would be told.
class RecordingObserver : public Observer {
  public:
    // Registration lasts exactly as long as the object, so the list is not left holding a dead
    // observer even when a test ends early.
    RecordingObserver() { addObserver(*this); }
    ~RecordingObserver() override { removeObserver(*this); }

    void formLoaded(Form& f) override { log.push_back("loaded " + f.name()); }
    void formShown(Form& f, bool modal) override {
        log.push_back("shown " + f.name() + (modal ? " modal" : ""));
    }
    void formHidden(Form& f) override { log.push_back("hidden " + f.name()); }
    void formUnloaded(Form& f) override { log.push_back("unloaded " + f.name()); }
    void formChanged(Form& f, Property p, Origin) override {
        if (p == Property::Caption) {
            log.push_back("caption " + f.caption());
        }
    }
    void controlAdded(Control& c) override { log.push_back("added " + c.name()); }
    void controlRemoved(Control& c) override { log.push_back("removed " + c.name()); }
    void controlChanged(Control& c, Property p, Origin o) override {
        if (p == Property::Text) {
            // The cast relies on Text changes coming from a TextBox, which holds for the forms
            // recorded in these tests.
            log.push_back(std::string(o == Origin::User ? "user" : "code") + " text " + c.name() +
                          "=" + static_cast<TextBox&>(c).text());
        } else if (p == Property::Visible) {
            log.push_back("visible " + c.name() + "=" + (c.visible() ? "1" : "0"));
        }
    }
    void menuChanged(MenuItem& m, Property p) override {
        if (p == Property::Checked) {
            log.push_back("checked " + m.name());
        }
    }
    std::vector<std::string> log;
};

TEST(Observer, SeesFormLifeControlsAndMenusOnceTheFormIsLoaded) {
    RecordingObserver seen;
    Form f("frmSeen");
    auto& txt = f.add<TextBox>("txt");
    MenuItem& mnu = f.addMenu("mnuView", "&View");
    txt.setText("before load");  // the renderer reads this state when the form loads
    f.setCaption("Seen");
    // Showing a form that is not loaded loads it first, so one call accounts for both "loaded" and
    // "shown" in the log.
    f.show();
    txt.setVisible(false);
    mnu.setChecked(true);
    auto& late = f.add<Label>("lblLate");
    f.remove(late);
    f.setCaption("Seen");  // unchanged: nothing to tell
    f.unload();

    EXPECT_EQ(seen.log,
              (std::vector<std::string>{"loaded frmSeen", "shown frmSeen", "visible txt=0",
                                        "checked mnuView", "added lblLate", "removed lblLate",
                                        "hidden frmSeen", "unloaded frmSeen"}));
}

TEST(Observer, UserEditsAreMarkedUserAndHandlerEditsCode) {
    Form f("frmEcho");
    auto& txt = f.add<TextBox>("txt");
    txt.onChange = [&] {
        // The comparison is with lower-case "ab", so the handler's own "AB" cannot set off a
        // further edit.
        if (txt.text() == "ab") {
            txt.setText("AB");  // a handler's own edit goes back to the renderer
        }
    };
    f.load();
    // Created after load so that only the typing is logged. Typed text arrives one character at a
    // time, and the observer hears of "ab" before the handler's "AB", so user edits are reported
    // ahead of onChange.
    RecordingObserver seen;
    txt.userType("ab");
    EXPECT_EQ(seen.log, (std::vector<std::string>{"user text txt=a", "user text txt=ab",
                                                  "code text txt=AB"}));
}

TEST(Observer, ObserverMayRemoveItselfWhileBeingTold) {
    struct OneShot : Observer {
        int calls = 0;
        void controlChanged(Control&, Property, Origin) override {
            ++calls;
            // Leaves the observer list while that list is being walked for this very call. The
            // second caption change then no longer reaches it, and calls stays at 1.
            removeObserver(*this);
        }
    } once;
    addObserver(once);
    Form f("frmOnce");
    auto& lbl = f.add<Label>("lbl");
    f.load();
    lbl.setCaption("one");
    lbl.setCaption("two");
    EXPECT_EQ(once.calls, 1);
}

}  // namespace
}  // namespace tavora::ui

namespace tavora::ui {
namespace {

TEST(Observer, ListChangesArriveWithTheChoiceAlreadyFollowingItsItem) {
    Form f("frmListSeen");
    auto& lst = f.add<ListBox>("lst");
    lst.addItem("b");
    lst.addItem("c");
    lst.setListIndex(1);  // "c"
    f.load();
    struct ChoiceWatcher : Observer {
        void controlChanged(Control& c, Property p, Origin) override {
            if (p == Property::List) {
                auto& list = static_cast<ListBox&>(c);
                // Reads the list during the notification, so a choice corrected only after
                // observers were told would show up here as the wrong item.
                seen.push_back(list.text());
            }
        }
        std::vector<std::string> seen;
    } watcher;
    addObserver(watcher);
    // Inserting at 0 pushes "c" from index 1 to 2, and removing that entry brings it back to 1.
    // Both notifications must already find "c" chosen.
    lst.addItem("a", 0);
    lst.removeItem(0);
    // This watcher has no destructor that unregisters it, and it is destroyed before the form, so
    // it has to be taken off the list by hand.
    removeObserver(watcher);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"c", "c"}));
}

}  // namespace
}  // namespace tavora::ui
