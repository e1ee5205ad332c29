#pragma once

#include <QApplication>
#include <QEvent>
#include <functional>

namespace tavora::qt {

// Qt lays widgets out, paints them, moves the keys and changes windows by
// delivering events, and goes on using what it made for that (a layout's
// animation, the widget the keys are on) once the event's handlers return.
// A nested event loop inside such a delivery may delete those (a deferred
// delete it runs), so the program never runs one there: the model's work
// that such an event asks for waits until the delivery is over
// (Renderer::afterDelivery), and a nested loop asked for there anyway is
// refused (QtHost).  The program's application object keeps count.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The kind of the innermost event of those kinds that Qt is
    // delivering now; QEvent::None outside every such delivery.
    static QEvent::Type delivering();
    // Whether a nested event loop (`what`: "doEvents", a dialog) may run
    // now: outside every such delivery.  Inside one it is a fault of the
    // program: with TAVORA_STRICT_EVENTS=1 in the environment (the tests) it
    // ends the program at once; otherwise it is said once on standard error,
    // and false tells the caller to refuse the loop where it can.
    static bool nestedLoopMayRun(const char* what);
    // A press, a release, a double click or a shortcut is shown to `check`
    // before Qt acts on it (gives the keys, delivers it): true takes it
    // away (KeysLeaving).  An empty function checks nothing.
    static void setInputCheck(std::function<bool(QObject*, QEvent*)> check);
};

}  // namespace tavora::qt
