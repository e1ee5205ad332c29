// Nested event loops asked for inside Qt's delivery of an event, in the
// program a person runs (TAVORA_STRICT_EVENTS unset), and the waiting work
// that each loop runs.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QPrinterInfo>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/event_delivery.h"
#include "platform/qt/front_end.h"
#include "platform/ui/ui.h"
#include "ok_dialog_form.h"
#include "qt_test_support.h"

namespace tavora::qt {
namespace {

class frmLoopMain : public ui::Form {
  public:
    frmLoopMain() : Form("frmLoopMain", ui::FormKind::MdiMain) {
        setCaption("Main");
        move(0, 0, 9000, 6000);
    }
    ui::MenuItem& mnuFile = addMenu("mnuFile", "&File");
    ui::MenuItem& mnuOpen = mnuFile.add("mnuOpen", "&Open");
};

using frmLoopAsk = testing::frmOkDialog;

// A widget whose own resizeEvent runs `onResize`, inside Qt's delivery.
class ResizeProbe : public QWidget {
  public:
    std::function<void()> onResize;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResize) {
            onResize();
        }
    }
};

void post(std::function<void()> then) {
    QMetaObject::invokeMethod(qApp, std::move(then), Qt::QueuedConnection);
}

// Answers the loop running now: the pop-up menu closes, the box is answered
// Yes (or OK), the modal window's OK is clicked.
void answerLoop(Renderer& renderer, frmLoopAsk& ask) {
    if (auto* popup = QApplication::activePopupWidget()) {
        popup->close();
    } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        EXPECT_TRUE(testing::clickButton(*box, "Yes") || testing::clickButton(*box, "OK"));
    } else if (ask.visible()) {
        QTest::mouseClick(renderer.controlWidget(ask.cmdOK), Qt::LeftButton);
    }
}

// The messages of Qt's log while a test runs.
std::vector<std::string> logged;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    logged.push_back(message.toStdString());
}

// The program a person runs: the variable unset, Qt's log kept.
class PersonsModeTest : public testing::FrontEndTest {
  protected:
    void SetUp() override {
        if (const char* strict = std::getenv("TAVORA_STRICT_EVENTS")) {
            strict_ = strict;
        }
        unsetenv("TAVORA_STRICT_EVENTS");
        logged.clear();
        previousHandler_ = qInstallMessageHandler(keepMessage);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler_);
        if (strict_) {
            setenv("TAVORA_STRICT_EVENTS", strict_->c_str(), 1);
        }
    }

    // The lines said of nested loops asked for where none should run.
    static std::vector<std::string> loopLines() {
        std::vector<std::string> lines;
        for (const auto& line : logged) {
            if (line.find(" asked for ") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Runs `inside` in a resize of a shown widget, inside Qt's delivery.
    void inResize(ResizeProbe& probe, const QSize& size, const std::function<void()>& inside) {
        probe.onResize = [&] {
            resizing_ = true;
            inside();
            resizing_ = false;
        };
        probe.resize(size);
        probe.onResize = nullptr;
    }

    Renderer& renderer() { return frontEnd.renderer(); }
    bool resizing_ = false;

  private:
    std::optional<std::string> strict_;
    QtMessageHandler previousHandler_ = nullptr;
};

struct LoopInsideDelivery {
    const char* name;
    // What a handler asks for.
    std::function<void(frmLoopMain&, frmLoopAsk&)> ask;
    // The start of the one line said for it; none for a box that waits.
    const char* said;
    bool runsInside;  // its loop runs inside the delivery, as its own level
    bool withoutPrinter = false;  // asked where no printer is set up
};

const LoopInsideDelivery kLoopsInsideDeliveries[] = {
    {"DoEvents", [](frmLoopMain&, frmLoopAsk&) { ui::host().doEvents(); },
     "DoEvents asked for inside", false},
    {"OkBox",
     [](frmLoopMain&, frmLoopAsk&) { ui::host().messageBox({"Saved.", ui::Buttons::OK}); },
     nullptr, false},
    {"YesNoBox",
     [](frmLoopMain&, frmLoopAsk&) { ui::host().messageBox({"Go on?", ui::Buttons::YesNo}); },
     "A box with a choice asked for inside", true},
    {"ModalWindow", [](frmLoopMain&, frmLoopAsk& ask) { ask.show(ui::ShowMode::Modal); },
     "A modal window asked for inside", true},
    {"PopUpMenu", [](frmLoopMain& main, frmLoopAsk&) { main.popupMenu(main.mnuFile); },
     "A pop-up menu asked for inside", true},
    {"PrinterSetupTellsThereIsNoPrinter",
     [](frmLoopMain&, frmLoopAsk&) { ui::host().printerSetupDialog(); }, nullptr, false, true},
};

class LoopInsideDeliveryTest : public PersonsModeTest,
                               public ::testing::WithParamInterface<LoopInsideDelivery> {};

// Two resizes, each asking twice: a loop that cannot wait runs inside, with
// the deliveries put aside, so that the work asked for in it runs in it and
// the work asked for before it waits; one line for each kind; a box that
// only tells shows once for each delivery, after it.
TEST_P(LoopInsideDeliveryTest, RunsAsItsOwnLevelOrWaitsWithOneLineForEachKind) {
    const auto& loop = GetParam();
    if (loop.withoutPrinter && !QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "a printer is set up here";
    }
    auto& main = ui::forms().get<frmLoopMain>();
    main.show();
    auto& ask = ui::forms().get<frmLoopAsk>();
    ResizeProbe probe;
    probe.show();
    QApplication::processEvents();

    int earlierWork = 0;
    int answeredInside = 0;
    int answeredAfter = 0;
    int ownWorkInside = 0;
    int earlierWorkSeenInside = 0;
    std::vector<QEvent::Type> deliveringInside;
    const auto askTwice = [&] {
        for (int time = 0; time < 2; ++time) {
            renderer().afterDelivery(&probe, [&] { ++earlierWork; });
            // The first thing the loop does, if it runs now.
            post([&] {
                if (!resizing_) {
                    return;
                }
                deliveringInside.push_back(Application::delivering());
                earlierWorkSeenInside += earlierWork;
                renderer().afterDelivery(&probe, [&] { ++ownWorkInside; });
                post([&] {
                    ++answeredInside;
                    answerLoop(renderer(), ask);
                });
            });
            loop.ask(main, ask);
        }
    };
    frontEnd.host().setDialogObserver([&](QDialog& dialog) {
        if (!resizing_) {
            ++answeredAfter;
            testing::clickButton(dialog, "OK");
        }
    });
    inResize(probe, QSize(300, 200), askTwice);
    inResize(probe, QSize(320, 220), askTwice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return earlierWork == 4; }));
    QApplication::processEvents();

    const int loopsInside = loop.runsInside ? 4 : 0;
    EXPECT_EQ(answeredInside, loopsInside);
    EXPECT_EQ(ownWorkInside, loopsInside) << "the loop's own work runs in it, before its answer";
    EXPECT_EQ(deliveringInside, std::vector<QEvent::Type>(loopsInside, QEvent::None));
    EXPECT_EQ(earlierWorkSeenInside, 0) << "the work asked for before the loop waits for its end";
    EXPECT_EQ(answeredAfter, loop.said == nullptr ? 2 : 0) << "a box that only tells: once each";
    const auto lines = loopLines();
    if (loop.said == nullptr) {
        EXPECT_TRUE(lines.empty()) << lines.front();
        EXPECT_EQ(Application::nestedLoopFaults(), 0);
    } else {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(loop.said, 0), 0u) << lines[0];
        EXPECT_EQ(Application::nestedLoopFaults(), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoopInsideDeliveryTest, ::testing::ValuesIn(kLoopsInsideDeliveries),
                         [](const auto& info) { return std::string(info.param.name); });

// A run of the waiting work that finds a delivery under way (a loop of Qt's
// own inside it) runs nothing and is not posted again until that delivery
// is over.
TEST_F(PersonsModeTest, WaitingWorkFoundUnderADeliveryRunsOnceItIsOver) {
    ResizeProbe probe;
    probe.show();
    QApplication::processEvents();
    struct CountCalls : QObject {
        int calls = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            calls += event->type() == QEvent::MetaCall ? 1 : 0;
            return false;
        }
    } counter;
    bool ran = false;
    int runsInside = 0;
    inResize(probe, QSize(300, 200), [&] {
        renderer().afterDelivery(&probe, [&] { ran = true; });
        qApp->installEventFilter(&counter);
        for (int time = 0; time < 3; ++time) {
            QApplication::processEvents();
        }
        qApp->removeEventFilter(&counter);
        runsInside = counter.calls;
        EXPECT_FALSE(ran);
    });
    EXPECT_EQ(runsInside, 1) << "found the delivery once, then waited for its end";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }));
}

// The loops a piece of waiting work opens, in the tests' own mode.
class WaitingWorkLoopTest : public testing::FrontEndTest,
                            public ::testing::WithParamInterface<LoopInsideDelivery> {};

// Item 1 opens a loop; item 2 waits behind it; item 3 is asked for inside
// the loop, before a key: item 3 runs in the loop before the key reaches
// the model, item 2 once the loop ends.
TEST_P(WaitingWorkLoopTest, RunsOnlyTheWorkAskedForSinceItOpenedBeforeItsFirstKey) {
    auto& main = ui::forms().get<frmLoopMain>();
    main.show();
    auto& ask = ui::forms().get<frmLoopAsk>();
    Renderer& renderer = frontEnd.renderer();
    QObject owner;
    std::vector<std::string> happened;
    renderer.afterDelivery(&owner, [&] {
        post([&] {
            renderer.afterDelivery(&owner, [&] { happened.push_back("item 3"); });
            post([&] {
                renderer.userInput([&] { happened.push_back("a key"); });
                answerLoop(renderer, ask);
            });
        });
        GetParam().ask(main, ask);
        happened.push_back("item 1's loop ended");
    });
    renderer.afterDelivery(&owner, [&] { happened.push_back("item 2"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return happened.size() == 4; }));
    QApplication::processEvents();
    EXPECT_EQ(happened, (std::vector<std::string>{"item 3", "a key", "item 1's loop ended",
                                                  "item 2"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WaitingWorkLoopTest,
                         ::testing::Values(kLoopsInsideDeliveries[2], kLoopsInsideDeliveries[3],
                                           kLoopsInsideDeliveries[4]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavora::qt
