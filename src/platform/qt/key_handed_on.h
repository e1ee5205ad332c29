#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tavora::qt {

// While it lives, a key typed in one window waits for the next window to
// open, and goes to the widget that gets the keys there once that widget
// has taken its focus, as keys typed ahead wait for the window that reads
// them.  A key no window took is dropped.
class KeyHandedOn : public QObject {
  public:
    KeyHandedOn(const QKeyEvent& key, QWidget& from)
        : key_(key.key()), modifiers_(key.modifiers()), text_(key.text()), from_(from.window()) {
        qApp->installEventFilter(this);
    }
    ~KeyHandedOn() override { qApp->removeEventFilter(this); }
    KeyHandedOn(const KeyHandedOn&) = delete;
    KeyHandedOn& operator=(const KeyHandedOn&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::FocusIn || widget == nullptr || widget->window() == from_) {
            return false;
        }
        qApp->removeEventFilter(this);
        // After the widget has done with its own FocusIn.
        QMetaObject::invokeMethod(
            widget,
            [target = QPointer<QWidget>(widget), key = key_, modifiers = modifiers_, text = text_] {
                for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    if (target == nullptr) {
                        return;
                    }
                    QKeyEvent typed(type, key, modifiers, text);
                    QApplication::sendEvent(target, &typed);
                }
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    int key_;
    Qt::KeyboardModifiers modifiers_;
    QString text_;
    QWidget* from_;
};

}  // namespace tavora::qt
