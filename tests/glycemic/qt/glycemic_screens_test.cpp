// The glycemic screens on the Qt front end: pictures of what a person sees,
// and the nested modal showings of the letter groups in real event loops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "glycemic/frm_gi_foods.h"
#include "glycemic/frm_glycemic_worksheet.h"
#include "glycemic/frm_high_gi_recovery_list.h"
#include "glycemic/gi_globals.h"
#include "glycemic/gi_group_forms.h"
#include "glycemic/gi_group_menus.h"
#include "glycemic/screens.h"
#include "mainwindow/screens.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora {
namespace {

using qt::testing::hasInk;
using qt::testing::screenshotFolder;

class GlycemicScreensTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gProgramFolder = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
        glycemic::gGICategory.clear();
        mainwindow::addScreens(shell::screens());
        glycemic::addScreens(shell::screens());
    }
    void TearDown() override { testsupport::resetProgramState(); }

    void saveShot(ui::Form& form, const char* fileName) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        EXPECT_TRUE(hasInk(shot));
        EXPECT_TRUE(shot.save(QString::fromStdString((screenshotFolder() / fileName).string())));
    }

    void click(ui::Control& button) {
        auto* widget = widgetOf<QPushButton>(button);
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    static ui::CommandButton& button(ui::Form& form, const char* name) {
        return dynamic_cast<ui::CommandButton&>(*form.control(name));
    }

    bool shownOnScreen(const ui::Form& form) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        return window != nullptr && window->isVisible();
    }

    // Runs the steps one after another from the event loop.  A step that
    // opens a modal screen finds the next step waiting in that screen's own
    // loop; a step that only lets events through (a screenshot) does not: the
    // next step waits until it has returned or a new modal loop has begun.
    void runSteps(std::vector<std::function<void()>> steps, const std::function<void()>& start) {
        steps_ = std::move(steps);
        next_ = 0;
        queueNext();
        start();
        EXPECT_EQ(next_, steps_.size()) << "every step ran";
    }

  private:
    void queueNext() {
        if (next_ < steps_.size()) {
            runWhenFree(steps_[next_++]);
        }
    }
    // A step runs from a timer unless another step is running in the same
    // event loop (a step blocked in a modal loop it opened runs in an outer
    // one).
    void runWhenFree(const std::function<void()>& step) {
        QTimer::singleShot(10, [this, step] {
            const auto loop = ui::forms().modalShowsRunning();
            if (std::find(running_.begin(), running_.end(), loop) != running_.end()) {
                runWhenFree(step);
                return;
            }
            running_.push_back(loop);
            queueNext();
            step();
            running_.pop_back();
        });
    }

    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    std::vector<std::size_t> running_;  // the loop each running step started in
};

TEST_F(GlycemicScreensTest, ScreensAsTheUserSeesThem) {
    auto& menu = ui::forms().get<glycemic::frmAcceptableGI>();
    menu.show();
    saveShot(menu, "glycemic_acceptable_menu.png");
    menu.unload();

    auto& groupForm = ui::forms().get<glycemic::frmAcceptableA_F>();
    groupForm.show();
    saveShot(groupForm, "glycemic_acceptable_a_f.png");
    groupForm.unload();

    glycemic::gGICategory = "PA";
    glycemic::gGIListMode = glycemic::kAcceptableList;
    auto& viewer = ui::forms().get<glycemic::frmGIFoods>();
    viewer.show();
    EXPECT_EQ(std::filesystem::path(viewer.rtbGIFood.fileName()).filename(), "apasta.rtf");
    saveShot(viewer, "glycemic_pasta_list.png");
    viewer.unload();

    auto& ratings = ui::forms().get<glycemic::frmGlycemicWorksheet>();
    ratings.show();
    saveShot(ratings, "glycemic_ratings.png");
    ratings.unload();

    auto& recovery = ui::forms().get<glycemic::frmHighGIRecoveryList>();
    recovery.show();
    saveShot(recovery, "glycemic_recovery_list.png");
    recovery.unload();
}

// The recovery list is a window of fixed size with a close box and neither
// minimise nor maximise button, put where the window system puts a new
// window; Esc closes it.
TEST_F(GlycemicScreensTest, TheRecoveryListIsAFixedWindowTheSystemPlaces) {
    auto& recovery = ui::forms().get<glycemic::frmHighGIRecoveryList>();
    recovery.show();
    QWidget* window = frontEnd.renderer().formWindow(recovery);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(window->testAttribute(Qt::WA_Moved)) << "the program placed it";
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const auto flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QTest::keyClick(widgetOf<QPushButton>(recovery.Command1), Qt::Key_Escape);
    EXPECT_FALSE(ui::forms().isLoaded("frmHighGIRecoveryList"));
}

TEST_F(GlycemicScreensTest, LetterGroupsAndTheViewerNestInRealModalLoops) {
    auto& menu = ui::forms().get<glycemic::frmUnacceptableGI>();
    auto& first = glycemic::groupForm(glycemic::GIList::Unacceptable, glycemic::LetterGroup::A_F);
    ui::Form* second = nullptr;
    bool firstShownInSecond = true;
    bool menuShownInSecond = false;
    std::string listOnViewer;
    std::int16_t modeBackOnTheGroupForm = glycemic::kAcceptableList;
    std::vector<int> groupFormsShownAtEnd;
    runSteps({
                 [&] { click(button(menu, "cmdA_F")); },
                 [&] { click(button(first, "cmdN_T")); },
                 [&] {
                     second = &glycemic::groupForm(glycemic::GIList::Unacceptable,
                                                   glycemic::LetterGroup::N_T);
                     firstShownInSecond = shownOnScreen(first);
                     menuShownInSecond = shownOnScreen(menu);
                     click(button(*second, "cmdPasta"));
                 },
                 [&] {
                     auto& viewer = *ui::forms().find<glycemic::frmGIFoods>();
                     listOnViewer = viewer.rtbGIFood.fileName();
                     click(viewer.cmdOppositeGIFoods);
                     saveShot(viewer, "glycemic_switched_to_acceptable.png");
                     click(viewer.Command1);
                 },
                 [&] {
                     modeBackOnTheGroupForm = glycemic::gGIListMode;
                     click(button(*second, "cmdCancel"));
                 },
                 [&] {
                     groupFormsShownAtEnd = {shownOnScreen(first), shownOnScreen(*second)};
                     click(button(menu, "cmdCancel"));
                 },
             },
             [&] { menu.show(ui::ShowMode::Modal); });
    EXPECT_FALSE(firstShownInSecond) << "only one group form on the screen";
    EXPECT_TRUE(menuShownInSecond);
    EXPECT_EQ(std::filesystem::path(listOnViewer).filename(), "upasta.rtf");
    EXPECT_EQ(modeBackOnTheGroupForm, glycemic::kUnacceptableList)
        << "the group form set its list again when it became active";
    EXPECT_EQ(groupFormsShownAtEnd, (std::vector<int>{0, 0}));
    EXPECT_FALSE(menu.isLoaded());
}

}  // namespace
}  // namespace tavora
