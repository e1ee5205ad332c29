/*
 * Draws the sign-up, connecting and transfer windows through the Qt front end and saves pictures
 * of them, with no server involved. Each test brings a form into the wanted state by direct calls,
 * hands it to shoot, which grabs and checks the window, and then unloads it. The shared program
 * state is reset before and after every test.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/qt/front_end.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "webaccount/frm_connecting_to_server.h"
#include "webaccount/frm_progress.h"
#include "webaccount/frm_sign_up.h"

namespace tavora::webaccount {
namespace {

using qt::testing::hasInk;
using qt::testing::screenshotFolder;

class WebAccountWindowsTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gProgramFolder = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
    }
    void TearDown() override { testsupport::resetProgramState(); }

    void shoot(ui::Form& form, const std::string& file) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        // A fatal assertion needs a function that returns void. It leaves only shoot, so the
        // calling test carries on.
        ASSERT_NE(window, nullptr);
        const QImage shot = window->grab().toImage();
        EXPECT_TRUE(hasInk(shot)) << file;
        // A picture that cannot be written fails the test too.
        EXPECT_TRUE(shot.save(QString::fromStdString((screenshotFolder() / file).string())));
    }
};

TEST_F(WebAccountWindowsTest, SignUpDialogWithItsWarnings) {
    auto& dialog = ui::forms().get<frmSignUp>();
    dialog.show();
    dialog.txtUserName.setText("ann2");
    dialog.ValidateForm();
    // Set after ValidateForm, so that the validation cannot replace this text before the picture
    // is taken.
    dialog.lblUserNameWarning.setCaption(
        "That user name has already been taken - the one below should be available");
    shoot(dialog, "web_account_sign_up.png");
    auto* password = widgetOf<QWidget>(dialog.txtPassword);
    EXPECT_NE(password, nullptr);
    dialog.unload();
}

TEST_F(WebAccountWindowsTest, ConnectingDialog) {
    auto& dialog = ui::forms().get<frmConnectingToServer>();
    dialog.show();
    shoot(dialog, "web_account_connecting.png");
    dialog.unload();
}

TEST_F(WebAccountWindowsTest, TransferWindowWithDownloadedText) {
    auto& window = ui::forms().get<frmProgress>();
    // The window is put into its state first and filled afterwards.
    window.SetState("DATA_ARRIVED");
    window.txtScratchPad.setText(
        "Breakfast: oatmeal, 1 cup\r\nBreakfast: banana, 1 medium\r\nLunch: turkey sandwich, "
        "1 each\r\nLunch: apple, 1 medium\r\nDinner: grilled salmon, 6 oz\r\nDinner: brown "
        "rice, 1 cup\r\nSnack: almonds, 1 oz");
    shoot(window, "web_account_progress.png");
    // The same window and text are used again, so the second picture differs only by the state.
    window.SetState("DELETING");
    shoot(window, "web_account_progress_deleting.png");
    window.unload();
}

}  // namespace
}  // namespace tavora::webaccount
