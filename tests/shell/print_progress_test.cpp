/*
 * Shows the printing window, runs a small loop in place of a real print job and clicks Cancel
 * partway. The window and the loop share only gPrintCancel: the click sets it, and the loop reads
 * it before each item. The window also puts the hourglass on the main form and takes it off when
 * unloaded, so the fixture must set gMainForm before a window is shown.
 */
#include <gtest/gtest.h>

#include "platform/ui/form.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/frm_printing.h"
#include "shell/shared_state.h"

namespace tavora::shell {
namespace {

class PrintProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.screenMetrics() = {1024, 768, 15, 15};
        mainForm.load();
        gMainForm = &mainForm;
        gPrintCancel = false;
    }
    void TearDown() override {
        // mainForm ends with the fixture, so the global pointer must not be left pointing at it.
        gMainForm = nullptr;
        gPrintCancel = false;
    }

    ui::testing::ScriptedHost host;
    ui::Form mainForm{"frmZLTMain", ui::FormKind::MdiMain};
};

TEST_F(PrintProgressTest, CancelSetsTheFlagAndSaysSoWhileTheWindowStays) {
    frmPrinting window;
    window.show();
    EXPECT_EQ(window.caption(), "Printing ...");
    EXPECT_EQ(window.width(), 3216);
    EXPECT_EQ(window.height(), 2460);
    // 1024 pixels of 15 twips make a screen 15360 wide, which puts the left edge at 6072. In the
    // same way 768 pixels make 11520 and a top of 4530.
    EXPECT_EQ(window.left(), (15360 - 3216) / 2) << "centred on the screen";
    EXPECT_EQ(window.top(), (11520 - 2460) / 2);
    EXPECT_FALSE(window.controlBox());
    EXPECT_FALSE(window.showInTaskbar());
    EXPECT_EQ(window.txtMessage.text(), "Printing in progress\r\n %Complete\r\n");
    EXPECT_EQ(mainForm.mousePointer(), ui::MousePointer::Hourglass);
    EXPECT_GE(host.doEventsCalls(), 2);

    // A printing loop: it yields after each item, the user clicks Cancel
    // during the third yield, and the loop stops after that item.
    window.gStatus.setMax(10);
    int printed = 0;
    // The flag is tested before an item starts, so the item during which Cancel is clicked is
    // still counted: the click at item 3 leaves printed at 3.
    for (int item = 1; item <= 10 && !gPrintCancel; ++item) {
        ++printed;
        window.gStatus.setValue(item);
        host.doEvents();
        if (item == 3) {
            host.click(window.cmdCancel);
        }
    }
    EXPECT_EQ(printed, 3);
    EXPECT_TRUE(gPrintCancel);
    EXPECT_EQ(window.txtMessage.text(), "Print Canceled.  Please wait ...");
    EXPECT_TRUE(window.isLoaded()) << "the printing code closes it, not Cancel";
    EXPECT_TRUE(window.visible());
    EXPECT_EQ(mainForm.mousePointer(), ui::MousePointer::Hourglass);

    window.unload();
    EXPECT_EQ(mainForm.mousePointer(), ui::MousePointer::Default);
    EXPECT_TRUE(gPrintCancel) << "kept until the next job resets it";
}

}  // namespace
}  // namespace tavora::shell
