// What becomes of a nested loop asked for where none should run, each case in
// a child process of its own: the tests (TAVORA_STRICT_EVENTS=1) end on it;
// the program a person runs says each kind of loop once for each type of
// event on standard error, and at a normal exit how many there were.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/qt/event_delivery.h"
#include "platform/qt/front_end.h"
#include "platform/ui/ui.h"
#include "qt_test_support.h"

namespace tavora::qt {
namespace {

// An object whose handling of an event runs `inside`: inside Qt's delivery
// when the event is of a type the application counts.
class DeliveryProbe : public QObject {
  public:
    explicit DeliveryProbe(std::function<void()> inside) : inside_(std::move(inside)) {}

    bool event(QEvent* event) override {
        inside_();
        return QObject::event(event);
    }

  private:
    std::function<void()> inside_;
};

void deliverWith(QEvent::Type type, const std::function<void()>& inside) {
    DeliveryProbe probe(inside);
    QEvent event(type);
    QCoreApplication::sendEvent(&probe, &event);
}

// The child's part: `asks` under a front end of its own, then a normal end.
[[noreturn]] void runAndEnd(const std::function<void()>& asks) {
    {
        int argc = 1;
        char arg0[] = "tavora";
        char* argv[] = {arg0, nullptr};
        FrontEnd frontEnd(argc, argv);
        // A box that shows is answered No.
        frontEnd.host().setDialogObserver(
            [](QDialog& dialog) { testing::clickButton(dialog, "No"); });
        asks();
    }
    std::exit(0);
}

// A child process starts from the test program's own main().
class LoopRecordTest : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

struct EndedLoop {
    const char* name;
    std::function<void()> ask;
    const char* said;
};

const EndedLoop kEndedLoops[] = {
    {"ChoiceInsideADelivery",
     [] {
         deliverWith(QEvent::Resize,
                     [] { ui::host().messageBox({"Go on?", ui::Buttons::YesNo}); });
     },
     "A box with a choice asked for inside Qt's delivery of an event of type 14"},
    {"ChoiceAfterAQueuedBox",
     [] {
         deliverWith(QEvent::Resize, [] { ui::host().messageBox({"Saved.", ui::Buttons::OK}); });
         ui::host().messageBox({"Go on?", ui::Buttons::YesNo});
     },
     "A box with a choice asked for while a box queued before it waits to show"},
};

class LoopEndsTheTestsTest : public LoopRecordTest,
                             public ::testing::WithParamInterface<EndedLoop> {};

// A child whose box showed and was answered ends normally: the fault this
// looks for.
TEST_P(LoopEndsTheTestsTest, EndsTheProgramWithItsLine) {
    EXPECT_DEATH(runAndEnd(GetParam().ask), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopEndsTheTestsTest, ::testing::ValuesIn(kEndedLoops),
                         [](const auto& info) { return std::string(info.param.name); });

// Two loops of one kind inside resizes, another kind inside a resize, the
// first kind inside a move: three lines, one for each kind and type, in the
// order asked, then the count of all four at the end.
TEST_F(LoopRecordTest, PersonsProgramSaysEachKindOnceForEachTypeAndCountsThemAtItsEnd) {
    const auto asks = [] {
        const auto ask = [](const char* what) {
            return [what] { Application::nestedLoopMayRun(what); };
        };
        deliverWith(QEvent::Resize, ask("DoEvents"));
        deliverWith(QEvent::Resize, ask("DoEvents"));
        deliverWith(QEvent::Resize, ask("A modal window"));
        deliverWith(QEvent::Move, ask("DoEvents"));
    };
    EXPECT_EXIT((unsetenv("TAVORA_STRICT_EVENTS"), runAndEnd(asks)), ::testing::ExitedWithCode(0),
        "DoEvents asked for inside Qt's delivery of an event of type 14\n"
        "A modal window asked for inside Qt's delivery of an event of type 14\n"
        "DoEvents asked for inside Qt's delivery of an event of type 13\n"
        "4 nested event loops were asked for where none should run\n");
}

}  // namespace
}  // namespace tavora::qt
