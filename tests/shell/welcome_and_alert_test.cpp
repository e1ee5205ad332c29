/*
 * Tests the welcome screen and the change alert against a scripted host that stands in for the
 * user and the window system. The fixture resets the shared state, then loads a main form with the
 * one menu item the welcome screen acts on. The tests fetch screens through ui::forms(), and the
 * reset at the end unloads them again.
 */
#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/frm_alarms.h"
#include "shell/frm_mini_tour.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora::shell {
namespace {

class WelcomeAndAlertTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come first, since the reset clears both gHelpFile and gMainForm, which are set
        // below.
        testsupport::resetProgramState();
        gHelpFile = "/program/help/Larkwell.hlp";
        mainForm.addMenu("mnuPrintFairCompareBars", "Selected Food Comparison");
        mainForm.load();
        gMainForm = &mainForm;
    }
    void TearDown() override {
        testsupport::resetProgramState();
        // The reset unloads all forms, so the main form may be unloaded already by now.
        if (mainForm.isLoaded()) {
            mainForm.unload();
        }
    }

    // Declared before the main form so that it is built first and destroyed last.
    ui::testing::ScriptedHost host;
    ui::Form mainForm{"frmZLTMain", ui::FormKind::MdiMain};
};

TEST_F(WelcomeAndAlertTest, WelcomeScreenDisablesTheComparisonPrintItemWhenItLoads) {
    auto& item = *mainForm.menu("mnuPrintFairCompareBars");
    ASSERT_TRUE(item.enabled());
    // Fetching the screen is enough to load it; it has not been shown when the menu item is
    // checked.
    auto& welcome = ui::forms().get<frmMiniTour>();
    EXPECT_FALSE(item.enabled());
    EXPECT_EQ(welcome.caption(), "Welcome to Tavora");
    EXPECT_EQ(welcome.kind(), ui::FormKind::MdiChild);
    EXPECT_EQ(welcome.windowState(), ui::WindowState::Maximized);
    EXPECT_FALSE(welcome.controlBox());

    // Switched on again by hand, so that a show() which disabled the item a second time would be
    // noticed.
    item.setEnabled(true);
    welcome.show();
    EXPECT_TRUE(item.enabled()) << "only loading disables it";
}

TEST_F(WelcomeAndAlertTest, WelcomeButtonsOpenTheTwoStartingHelpTopics) {
    auto& welcome = ui::forms().get<frmMiniTour>();
    welcome.show();
    host.click(welcome.cmdStartDiet);
    host.click(welcome.cmdYes);
    ASSERT_EQ(host.helpRequests().size(), 2u);
    EXPECT_EQ(host.helpRequests()[0].contextId, 4);
    EXPECT_EQ(host.helpRequests()[1].contextId, 110);
    for (const auto& request : host.helpRequests()) {
        EXPECT_EQ(request.file, gHelpFile.string());
        EXPECT_EQ(request.command, ui::HelpCommand::Context);
    }
    EXPECT_TRUE(welcome.isLoaded()) << "it has no button that closes it";
}

TEST_F(WelcomeAndAlertTest, ChangeAlertIsCentredAndClosesByItsButtonOrTitleBar) {
    struct Case {
        const char* how;
        bool byButton;
    };
    // The centring checks below rest on these figures: 800 * 15 = 12000 across and 600 * 15 = 9000
    // down.
    host.screenMetrics() = {800, 600, 15, 15};
    for (const auto& c : {Case{"Close button", true}, Case{"title bar", false}}) {
        SCOPED_TRACE(c.how);
        // Registered before the modal show, because the checks and the closing click run while
        // that call is still waiting. Capturing the case by reference works since the alert closes
        // within the same pass of the loop.
        host.expectModal("frmAlarms", [this, &c](ui::Form& form) {
            auto& alert = static_cast<frmAlarms&>(form);
            EXPECT_EQ(alert.caption(), "Tavora Change Alert");
            EXPECT_EQ(alert.left(), (12000 - alert.width()) / 2);
            EXPECT_EQ(alert.top(), (9000 - alert.height()) / 2);
            EXPECT_EQ(alert.Label1.caption().substr(0, 36), "After you make any changes to this s");
            if (c.byButton) {
                host.click(alert.cmdClose);
            } else {
                host.closeWindow(alert);
            }
        });
        ui::forms().get<frmAlarms>().show(ui::ShowMode::Modal);
        host.verify();
        // Both ways of closing must unload the alert, not merely hide it.
        EXPECT_FALSE(ui::forms().isLoaded("frmAlarms"));
    }
}

}  // namespace
}  // namespace tavora::shell
