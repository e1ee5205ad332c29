/*
 * Draws the food register with Qt for two real foods in two bar modes and saves the pictures for a
 * person to look at. The test shows a panel host form, picks each food through the finder as a
 * user would, and grabs the register's surface after each pick. It checks that something was drawn
 * and that the files could be saved, not what the drawing looks like. The four surfaces are
 * finally joined into one sheet for comparison.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "../panel_host.h"
#include "platform/qt/front_end.h"
#include "platform/qt/qt_test_support.h"
#include "real_foods.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::nutrients {
namespace {

using qt::testing::hasInk;
using qt::testing::screenshotFolder;

using nutrients::testing::kCheddar;
using nutrients::testing::kRawApple;

// The comparison screen's panel on the real food database, drawn by Qt.
class FoodRegisterScreenTest : public ::testing::Test {
  protected:
    FoodRegisterScreenTest() : frontEnd(argc, argv) {}
    void SetUp() override {
        testsupport::resetProgramState();
        testing::openRealFoods(data);
    }
    void TearDown() override { testsupport::resetProgramState(); }

    // Finds the food by its name and picks the entry of its code.
    void pick(testing::frmPanelHost& screen, const std::string& words, std::int32_t code) {
        // The search fills the list, and selecting the entry whose item data equals the code is
        // what should make it the current food. If the search did not find that code, nothing is
        // selected and the check on gFoodCode reports it. A failed check ends this helper, not the
        // test that called it.
        auto& box = screen.finder.cboFoodName;
        box.setText(words);
        screen.finder.cmdFind_Click();
        for (int i = 0; i < box.listCount(); ++i)
            if (box.itemData(i) == code)
                box.setListIndex(i);
        ASSERT_EQ(shell::gFoodCode, code);
    }

    // Members are initialised in declaration order, so these must stay above frontEnd, whose
    // constructor receives them. They are also destroyed after it. The null at the end of argv
    // matches what main receives.
    int argc = 1;
    char arg0[8] = "tavora";
    char* argv[2] = {arg0, nullptr};
    qt::FrontEnd frontEnd;
    testsupport::TestDataFolder data;
};

TEST_F(FoodRegisterScreenTest, RegisterOfARawAppleAndCheddarInBothBarModes) {
    testing::frmPanelHost screen(FinderMember::Comparison);
    screen.move(0, 0, 9700, 3200);
    screen.setCaption("Food register");
    screen.show();
    QWidget* window = frontEnd.renderer().formWindow(screen);
    ASSERT_NE(window, nullptr);
    auto* surface = frontEnd.renderer().controlWidget(screen.foodRegister.picRegister);
    ASSERT_NE(surface, nullptr);

    struct Shot {
        std::int32_t code;
        const char* words;
        int barMode;
    };
    const std::vector<Shot> shots{{kRawApple, "apples raw skin", 1},
                                  {kCheddar, "cheese cheddar", 1},
                                  {kRawApple, "apples raw skin", 2},
                                  {kCheddar, "cheese cheddar", 2}};
    std::vector<QImage> registers;
    for (const auto& shot : shots) {
        // The mode is set before the pick so that the drawing the pick sets off already uses it.
        shell::gBarMode = shot.barMode;
        pick(screen, shot.words, shot.code);
        QCoreApplication::processEvents();
        registers.push_back(surface->grab().toImage());
        EXPECT_TRUE(hasInk(registers.back()));
        const std::string name = std::string(shot.code == kRawApple ? "apple" : "cheddar") +
                                 (shot.barMode == 1 ? "_4_bar" : "_19_bar");
        EXPECT_TRUE(window->grab().toImage().save(QString::fromStdString(
            (screenshotFolder() / ("food_register_" + name + "_screen.png")).string())));
    }
    // The four drawing surfaces one below the other.
    QImage sheet(registers[0].width(), registers[0].height() * 4 + 30, QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < registers.size(); ++i)
        painter.drawImage(0, static_cast<int>(i) * (registers[0].height() + 10), registers[i]);
    // Painting has to be finished before the sheet is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(
        QString::fromStdString((screenshotFolder() / "food_register_4_and_19_bar.png").string())));
    screen.unload();
}

}  // namespace
}  // namespace tavora::nutrients
