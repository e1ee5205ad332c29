// What a window event asked of a form that no longer holds when the queue
// runs is dropped: an Activate whose window is no longer in front, a
// GotFocus whose control no longer has the keys.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "platform/qt/front_end.h"
#include "platform/ui/ui.h"
#include "qt_test_support.h"

namespace tavora::qt {
namespace {

class frmDropMain : public ui::Form {
  public:
    frmDropMain() : Form("frmDropMain", ui::FormKind::MdiMain) {
        setCaption("Main");
        move(0, 0, 12000, 9000);
    }
};

// Counts its own activations and notes which boxes got the focus, in order, so a test can see both
// a missing event and one too many.
class frmDropChild : public ui::Form {
  public:
    frmDropChild() : Form("frmDropChild", ui::FormKind::MdiChild) {
        setCaption("Child");
        move(0, 0, 5000, 3000);
        onActivate = [this] { ++activations; };
        int top = 120;
        // The boxes are declared below but are already built here, since members are initialised
        // before the constructor's body runs. They land at tops 120, 600 and 1080.
        for (auto* box : {&txtFirst, &txtSecond, &txtThird}) {
            box->move(120, top, 2000, 315);
            box->onGotFocus = [this, box] { gotFocus.push_back(box->name()); };
            top += 480;
        }
    }
    ui::TextBox& txtFirst = add<ui::TextBox>("txtFirst");
    ui::TextBox& txtSecond = add<ui::TextBox>("txtSecond");
    ui::TextBox& txtThird = add<ui::TextBox>("txtThird");
    int activations = 0;
    std::vector<std::string> gotFocus;
};

class DeferredDropTest : public testing::FrontEndTest {
  protected:
    QWidget* windowOf(const ui::Form& form) { return frontEnd.renderer().formWindow(form); }
};

TEST_F(DeferredDropTest, OnlyTheWindowInFrontWhenTheQueueRunsGetsItsActivate) {
    ui::forms().get<frmDropMain>().show();
    auto& first = ui::forms().create<frmDropChild>();
    auto& second = ui::forms().create<frmDropChild>();
    auto& third = ui::forms().create<frmDropChild>();
    for (auto* child : {&first, &second, &third}) {
        child->show();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::forms().active() == &third; }));
    // Lets Activates still queued from showing the forms arrive before the counts are cleared; a
    // late one would otherwise be counted below.
    QApplication::processEvents();
    first.activations = second.activations = 0;

    auto* area = frontEnd.renderer().mdiArea();
    // Both switches are made without running the event loop between them, so the first window has
    // already lost the front when its Activate comes up in the queue.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(windowOf(first)));
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(windowOf(second)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui::forms().active() == &second; }));
    // Gives a wrongly kept Activate its chance to arrive, without which a count of zero would
    // prove little.
    QApplication::processEvents();
    EXPECT_EQ(first.activations, 0) << "its window was no longer in front";
    EXPECT_EQ(second.activations, 1);
}

TEST_F(DeferredDropTest, GotFocusOfAControlThatLostTheKeysIsDropped) {
    ui::forms().get<frmDropMain>().show();
    auto& child = ui::forms().get<frmDropChild>();
    child.show();
    // Qt gives a widget the keyboard focus only while its window is active, so the main window has
    // to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(windowOf(ui::forms().get<frmDropMain>())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.activeControl() == &child.txtFirst; }));
    QApplication::processEvents();
    child.gotFocus.clear();

    // The second box gains and loses the focus before the queue runs, so only the third still
    // holds it when the GotFocus events are due.
    frontEnd.renderer().controlWidget(child.txtSecond)->setFocus(Qt::OtherFocusReason);
    frontEnd.renderer().controlWidget(child.txtThird)->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return child.activeControl() == &child.txtThird; }));
    QApplication::processEvents();
    // Comparing the whole list also catches a GotFocus raised twice for the third box.
    EXPECT_EQ(child.gotFocus, std::vector<std::string>{"txtThird"});
}

}  // namespace
}  // namespace tavora::qt
