#include "platform/qt/event_delivery.h"

#include <QMouseEvent>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace tavora::qt {

namespace {

QEvent::Type innermost = QEvent::None;
std::function<Application::Input(QObject*, QEvent*)> inputCheck;

// The inputs with which Qt moves the keys: a press, a double click, a
// wheel turn (to a widget that takes the keys by the wheel) and a shortcut;
// a release, whose press may have been taken.
bool checkedInput(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::Wheel || type == QEvent::Shortcut;
}

// Qt gives the keys for a press only when it is spontaneous (the window
// system's): the same press, not marked so, reaches the same widgets and
// leaves the keys where they are.
bool deliverKeepingKeys(QObject* receiver, QMouseEvent& press) {
    QMouseEvent same(press.type(), press.position(), press.scenePosition(), press.globalPosition(),
                     press.button(), press.buttons(), press.modifiers(), press.pointingDevice());
    same.setTimestamp(press.timestamp());
    const bool handled = qApp->QApplication::notify(receiver, &same);
    press.setAccepted(same.isAccepted());
    return handled;
}
std::uint64_t currentDelivery = 0;
std::uint64_t deliveriesBegun = 0;
std::vector<std::function<void()>> whenDeliveryIsOver;
std::set<std::string> faultsSaid;
int faults = 0;

// The events whose delivery Qt goes on with after their handlers return,
// holding what it made or looked up for them.
bool layingOut(QEvent::Type type) {
    switch (type) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::LayoutRequest:
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::FocusAboutToChange:
        case QEvent::WindowStateChange:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ActivationChange:
        case QEvent::Polish:
        case QEvent::PolishRequest:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
        case QEvent::StyleChange:
        case QEvent::Expose:
            return true;
        default:
            return false;
    }
}

// A nested loop asked for where it should not run: the tests end on it;
// the program a person runs says it once for each kind and place.
void fault(const char* what, const std::string& where) {
    const char* strict = std::getenv("TAVORA_STRICT_EVENTS");
    if (strict != nullptr && std::strcmp(strict, "1") == 0) {
        qFatal("%s asked for %s", what, where.c_str());
    }
    ++faults;
    if (faultsSaid.insert(std::string(what) + "\n" + where).second) {
        qWarning("%s asked for %s", what, where.c_str());
    }
}

// The deliveries at this level are over: what waited for that goes on.
void deliveryOver() {
    currentDelivery = 0;
    for (auto& then : std::exchange(whenDeliveryIsOver, {})) {
        then();
    }
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    innermost = QEvent::None;
    currentDelivery = 0;
    whenDeliveryIsOver.clear();
    faultsSaid.clear();
    faults = 0;
}

Application::~Application() {
    if (faults > 0) {
        qWarning("%d nested event loops were asked for where none should run", faults);
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (event != nullptr && checkedInput(event->type()) && inputCheck) {
        switch (inputCheck(receiver, event)) {
            case Input::Taken:
                return true;
            case Input::KeysStay:
                return deliverKeepingKeys(receiver, *static_cast<QMouseEvent*>(event));
            case Input::GoesOn:
                break;
        }
    }
    if (event == nullptr || !layingOut(event->type())) {
        return QApplication::notify(receiver, event);
    }
    const QEvent::Type outer = std::exchange(innermost, event->type());
    if (outer == QEvent::None) {
        currentDelivery = ++deliveriesBegun;
    }
    struct Restore {
        QEvent::Type outer;
        ~Restore() {
            innermost = outer;
            if (outer == QEvent::None) {
                deliveryOver();
            }
        }
    } restore{outer};
    return QApplication::notify(receiver, event);
}

void Application::setInputCheck(std::function<Input(QObject*, QEvent*)> check) {
    inputCheck = std::move(check);
}

QEvent::Type Application::delivering() {
    return innermost;
}

std::uint64_t Application::deliveryNumber() {
    return currentDelivery;
}

void Application::whenDeliveryEnds(std::function<void()> then) {
    if (innermost == QEvent::None) {
        then();
    } else {
        whenDeliveryIsOver.push_back(std::move(then));
    }
}

bool Application::nestedLoopMayRun(const char* what) {
    if (innermost == QEvent::None) {
        return true;
    }
    fault(what, "inside Qt's delivery of an event of type " +
                    std::to_string(static_cast<int>(innermost)));
    return false;
}

void Application::askedBeforeQueuedBox(const char* what) {
    fault(what, "while a box queued before it waits to show");
}

int Application::nestedLoopFaults() {
    return faults;
}

Application::Level::Level()
    : innermost_(std::exchange(innermost, QEvent::None)),
      delivery_(std::exchange(currentDelivery, 0)),
      whenEnds_(std::exchange(whenDeliveryIsOver, {})) {}

Application::Level::~Level() {
    innermost = innermost_;
    currentDelivery = delivery_;
    whenDeliveryIsOver = std::move(whenEnds_);
}

}  // namespace tavora::qt
