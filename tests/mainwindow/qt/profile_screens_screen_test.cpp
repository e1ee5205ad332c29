/*
 * Drives the profile-deletion and password-removal forms with the Qt front end, clicking real
 * widgets and checking both the screen and the stored data. Main does not run here: SetUp opens
 * the shared databases and sets the paths itself, then adds five profiles for the forms to work
 * on. A message box opens inside the click that causes it, so the dialog observer answers it there
 * and keeps its text for the test to compare afterwards.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <fstream>

#include "platform/qt/front_end.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "shell/bas_rec.h"
#include "shell/frm_delete_password.h"
#include "shell/frm_delete_profile.h"
#include "shell/profile_deletion.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora {
namespace {

using qt::testing::hasInk;
using qt::testing::screenshotFolder;

// The profile screens of the sign-in drawn by the Qt front end.
class ProfileScreensTest : public qt::testing::FrontEndTest {
  protected:
    ProfileScreensTest() {
        // Presses the button named in answer, "Yes" unless a test changes it. The text is noted
        // first, because the click closes the box.
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                shown.push_back(box->text().toStdString());
            }
            qt::testing::clickButton(dialog, answer);
        });
    }
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gDataFolder = data.dataFolder;
        shell::gFoodDbPath = data.foodPath();
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
        shell::gRecipesDb = shell::basRec::openLinkedDatabase(data.recipesPath());
        shell::basRec::subUpgradeProfilesDb(shell::gProfilesDb);  // as start-up leaves it
        for (auto [first, last] : {std::pair{"Ann", "Smith"},
                                   {"Bo", "Lee"},
                                   {"Cy", "Adams"},
                                   {"Dee", "Okafor"},
                                   {"Eli", "Novak"}}) {
            // Ids are kept in the order of the list above, so ids[1] is Bo Lee, whatever order a
            // screen sorts them in.
            ids.push_back(data.addProfile(first, last));
        }
    }
    void TearDown() override { testsupport::resetProgramState(); }

    void save(ui::Form& form, const char* file) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        ASSERT_NE(window, nullptr);
        const QImage shot = window->grab().toImage();
        EXPECT_TRUE(hasInk(shot));
        EXPECT_TRUE(shot.save(QString::fromStdString((screenshotFolder() / file).string())));
    }

    testsupport::StartupFolders data;
    std::vector<std::int32_t> ids;
    QString answer = "Yes";
    std::vector<std::string> shown;
};

TEST_F(ProfileScreensTest, DeletionDialogDeletesTheRowTheUserClicks) {
    const auto bo = ids[1];
    // Gives Bo a medical file, to show that deletion removes the file along with the rows.
    std::ofstream(shell::medCheckPath(bo)) << "statistics";
    auto& form = ui::forms().get<shell::frmDeleteProfile>();
    form.show();
    auto* table = widgetOf<QTableView>(form.SSDBGrid1);
    auto* remove = widgetOf<QPushButton>(form.btnDelete);
    ASSERT_TRUE(table && remove);
    EXPECT_EQ(frontEnd.renderer().formWindow(form)->windowTitle(), "Tavora Delete Profiles");
    // Nothing is selected yet, so there is nothing to delete.
    EXPECT_FALSE(remove->isEnabled());
    // Column 0 is in the model but not on screen, which is why the click below aims at column 1.
    EXPECT_TRUE(table->isColumnHidden(0));

    // Rows by last name: Adams, Lee, Novak, Okafor, Smith.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 1)).center());
    EXPECT_TRUE(remove->isEnabled());
    save(form, "profile_deletion.png");

    // Returns after the question has been answered and the deletion has run, so the results can be
    // checked at once.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(shown, std::vector<std::string>{"Delete Profile for [Bo Lee]?"});
    EXPECT_EQ(
        shell::gProfilesDb.scalar("SELECT count(*) FROM Users WHERE UserID = ?", {bo}).toInteger(),
        0);
    EXPECT_FALSE(std::filesystem::exists(shell::medCheckPath(bo)));
    EXPECT_FALSE(form.visible());
    // Five profiles less the deleted one: the table was refreshed as well as the database.
    EXPECT_EQ(table->model()->rowCount(), 4);
}

TEST_F(ProfileScreensTest, PasswordRemovalDialogShowsItsTextAndBoxes) {
    // No sign-in has run, so the user id is set by hand. The shared id has 16 bits and the stored
    // ones 32, hence the cast.
    shell::gUserID = static_cast<std::int16_t>(ids[0]);
    auto& form = ui::forms().get<shell::frmDeletePassword>();
    form.show();
    EXPECT_EQ(frontEnd.renderer().formWindow(form)->windowTitle(), "Delete Password");
    save(form, "password_removal.png");
    form.unload();
}

}  // namespace
}  // namespace tavora
