#include "platform/qt/event_delivery.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace tavora::qt {

namespace {

QEvent::Type innermost = QEvent::None;
std::function<bool(QObject*, QEvent*)> inputCheck;

bool checkedInput(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::Shortcut;
}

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

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (event != nullptr && checkedInput(event->type()) && inputCheck &&
        inputCheck(receiver, event)) {
        return true;
    }
    if (event == nullptr || !layingOut(event->type())) {
        return QApplication::notify(receiver, event);
    }
    const QEvent::Type outer = std::exchange(innermost, event->type());
    struct Restore {
        QEvent::Type outer;
        ~Restore() { innermost = outer; }
    } restore{outer};
    return QApplication::notify(receiver, event);
}

void Application::setInputCheck(std::function<bool(QObject*, QEvent*)> check) {
    inputCheck = std::move(check);
}

QEvent::Type Application::delivering() {
    return innermost;
}

bool Application::nestedLoopMayRun(const char* what) {
    if (innermost == QEvent::None) {
        return true;
    }
    const char* strict = std::getenv("TAVORA_STRICT_EVENTS");
    if (strict != nullptr && std::strcmp(strict, "1") == 0) {
        qFatal("%s asked for inside Qt's delivery of an event of type %d", what,
               static_cast<int>(innermost));
    }
    static bool told = false;
    if (!std::exchange(told, true)) {
        qWarning("%s asked for inside Qt's delivery of an event of type %d", what,
                 static_cast<int>(innermost));
    }
    return false;
}

}  // namespace tavora::qt
