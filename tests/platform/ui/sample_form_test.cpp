/*
 * Runs the sample form from end to end as a user would, with a scripted host typing, clicking and
 * answering boxes. The form comes from the shared forms() registry, so the fixture shows it before
 * each test and clears the registry afterwards. Expected boxes and pop-ups are queued before the
 * action that opens them, because they are answered while that action is still running.
 */
#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/sample/sample_form.h"
#include "platform/ui/testing/scripted_host.h"

namespace tavora::ui {
namespace {

using sample::frmSample;

class SampleForm : public ::testing::Test {
  protected:
    void SetUp() override {
        form = &forms().get<frmSample>();
        form->show();
    }
    void TearDown() override {
        // The registry outlives a single test, so a form left in it would carry its names into the
        // next one. The host is a member and is therefore still alive during this clean-up.
        forms().unloadAll();
        forms().collect();
    }
    void addName(const std::string& name) {
        host.type(form->txtName, name);
        host.click(form->cmdAdd);
    }
    testing::ScriptedHost host;
    frmSample* form = nullptr;
};

TEST_F(SampleForm, GreetsTheTypedNameWithoutItsDigits) {
    EXPECT_FALSE(form->cmdGreet.enabled()) << "nothing to greet yet";
    host.type(form->txtName, "Ann3");
    EXPECT_EQ(form->txtName.text(), "Ann");
    host.expectMessage("Hello, Ann!");
    // Enter in the text box presses the default button, which greets. The digit in "Ann3" was
    // already dropped while typing.
    host.type(form->txtName, "\r");
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].box.icon, Icon::Information);
    EXPECT_EQ(host.messages()[0].box.title, "Tavora");
}

TEST_F(SampleForm, CollectsNamesShowsThemInCapitalsAndRefusesDuplicates) {
    addName("Ann");
    addName("Bob");
    EXPECT_EQ(form->txtName.text(), "") << "the box is emptied for the next name";
    EXPECT_TRUE(form->txtName.hasFocus());
    EXPECT_FALSE(form->cmdAdd.enabled());
    EXPECT_EQ(form->lblCount.caption(), "2 names");

    host.click(form->chkCapitals);
    EXPECT_EQ(form->lstNames.list(1), "BOB");

    host.expectMessage("Ann is in the list already.");
    // The list is displaying capitals at this point, yet "Ann" is still recognised as a duplicate.
    addName("Ann");
    EXPECT_EQ(host.messages().at(0).box.title, "Add Name");
    EXPECT_EQ(form->lstNames.listCount(), 2);
}

TEST_F(SampleForm, RightClickOnTheListRemovesTheChosenNameAfterAsking) {
    addName("Ann");
    addName("Bob");
    host.choose(form->lstNames, "Ann");

    host.expectPopup("mnuList", "mnuRemove");
    host.expectMessage("Remove Ann from the list?", Answer::No);
    host.mouseDown(form->lstNames, mouse::Right);
    EXPECT_EQ(form->lstNames.listCount(), 2) << "No keeps the name";

    // The name is chosen again and both answers are queued anew for the second right click.
    host.choose(form->lstNames, "Ann");
    host.expectPopup("mnuList", "mnuRemove");
    host.expectMessage("Remove Ann from the list?", Answer::Yes);
    host.mouseDown(form->lstNames, mouse::Right);
    EXPECT_EQ(form->lstNames.listCount(), 1);
    EXPECT_EQ(form->lstNames.list(0), "Bob");
    EXPECT_EQ(form->lblCount.caption(), "1 name");

    // No pop-up is queued, so one opening here would be reported as a failure by the host.
    host.mouseDown(form->lstNames, mouse::Left);  // no pop-up for the left button
}

TEST_F(SampleForm, EscapeAndExitCloseTheWindow) {
    host.pressEscape(*form);
    EXPECT_FALSE(isFormLoaded("frmSample"));

    // Escape has unloaded the first instance, so the test goes on with the reference returned here
    // and no longer uses form.
    frmSample& again = forms().get<frmSample>();
    EXPECT_EQ(again.lstNames.listCount(), 0) << "a new instance starts empty";
    host.chooseMenu(again.mnuExit);
    EXPECT_FALSE(isFormLoaded("frmSample"));
}

}  // namespace
}  // namespace tavora::ui
