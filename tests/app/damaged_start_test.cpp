// The whole program started by the Qt front end on a data folder one of
// whose files is damaged past reading: it starts, and says so once.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include <filesystem>
#include <string>
#include <vector>

#include "mainwindow/main_routines.h"
#include "platform/db/database.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "shell/bas_main.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "whole_program_start.h"

namespace tavora {
namespace {

namespace fs = std::filesystem;

class DamagedStart : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::prepareWholeProgram(data);
        const auto ann = data.addProfile("Ann", "Smith");
        data.addProfileRow(ann, "2026-01-01", 2000, 150, 120, 140, 20);
        data.writeIniForProfile(std::to_string(ann));
        // Every box the program shows, by its text; each is answered.
        frontEnd.host().setDialogObserver([this](QDialog& dialog) {
            std::string text;
            for (auto* label : dialog.findChildren<QLabel*>())
                text += label->text().toStdString();
            boxes.push_back(text);
            dialog.accept();
        });
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    testsupport::StartupFolders data;
    std::vector<std::string> boxes;
};

// Recipes.db cut after its first page (its list of tables, and not one
// row): a new, empty file takes its place, the damaged one kept beside it,
// and the program starts on it into its main window after one box.
TEST_F(DamagedStart, ARecipeFileCutAfterItsListOfTablesIsMadeAfresh) {
    fs::resize_file(data.recipesPath(), 4096);

    ASSERT_EQ(shell::basMain::Main(data.folders()).outcome,
              shell::basMain::StartupOutcome::Running);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("'" + data.recipesPath().string() +
                                     "' was damaged and none of its rows could be read"))
        << boxes[0];
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(data.dataFolder))
        if (entry.path().filename().string().starts_with("Recipes.db.damaged-"))
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::file_size(kept[0]), 4096u);
    auto* main = ui::forms().find("frmZLTMain");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->visible());
    EXPECT_EQ(shell::gRecipesDb.scalar("PRAGMA integrity_check").toText(), "ok");
    EXPECT_EQ(shell::gRecipesDb.scalar("SELECT count(*) FROM Recipe").toInteger(), 0);
}

}  // namespace
}  // namespace tavora
