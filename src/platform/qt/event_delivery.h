#pragma once

#include <QApplication>
#include <QEvent>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavora::qt {

// Qt lays widgets out, paints them, moves the keys and changes windows by
// delivering events, and goes on using what it made for that (a layout's
// animation, the widget the keys are on) once the event's handlers return.
// A nested event loop inside such a delivery may delete those (a deferred
// delete it runs), so the program runs none there where it can help it: the
// model's work that such an event asks for waits until the delivery is over
// (Renderer::afterDelivery), a box that only tells waits with it, and
// `doEvents` and `pause` return at once.  A loop whose caller needs its
// answer (a box with a choice, a modal window, a pop-up menu) runs where it
// is asked, as a level of its own (Level).  The program's application
// object keeps count.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    // Says on standard error how many nested loops were asked for inside a
    // delivery, when any were.
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The kind of the innermost event of those kinds that Qt is
    // delivering now at this level; QEvent::None outside every such
    // delivery.
    static QEvent::Type delivering();
    // Which delivery that is: a number that changes with each delivery
    // that begins outside every other at this level; 0 outside one.
    static std::uint64_t deliveryNumber();
    // Runs `then` once the delivery under way at this level is over, or now
    // outside one.
    static void whenDeliveryEnds(std::function<void()> then);

    // Whether a nested event loop (`what`: "DoEvents", "A modal window")
    // may run now: outside every such delivery.  Inside one it is a fault
    // of the program: with TAVORA_STRICT_EVENTS=1 in the environment (the
    // tests) it ends the program at once; otherwise it is said on standard
    // error, once for each kind of loop and type of event, and false tells
    // the caller to refuse the loop where it can.
    static bool nestedLoopMayRun(const char* what);
    // What the check of an input lets Qt do with it.
    enum class Input {
        GoesOn,    // Qt gives the keys and delivers it as always
        Taken,     // taken away: nothing sees it
        KeysStay,  // a press delivered as always, but the keys stay where they are
    };
    // A press, a release, a double click, a wheel turn or a shortcut is
    // shown to `check` before Qt acts on it (gives the keys, delivers it)
    // (KeysLeaving).  An empty function checks nothing.
    static void setInputCheck(std::function<Input(QObject*, QEvent*)> check);
    // A box with a choice (`what`) asked for while a box queued earlier has
    // not shown yet, so that the person would see them out of turn: a fault
    // of the program, ended or said as inside a delivery.
    static void askedBeforeQueuedBox(const char* what);
    // How many nested loops were asked for where they should not be.
    static int nestedLoopFaults();

    // While it lives, a nested loop that runs inside a delivery is a level
    // of its own: the deliveries under way below it are put aside, so that
    // the work queued in it runs in it, and put back when it ends.
    class Level {
      public:
        Level();
        ~Level();
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

      private:
        QEvent::Type innermost_;
        std::uint64_t delivery_;
        std::vector<std::function<void()>> whenEnds_;
    };
};

}  // namespace tavora::qt
