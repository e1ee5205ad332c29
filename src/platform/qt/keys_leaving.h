#pragma once

#include <QObject>

#include "platform/qt/event_delivery.h"

class QEvent;
class QWidget;

namespace tavora::ui {
class Control;
}

namespace tavora::qt {

class Renderer;

// A press, a double click, a wheel turn or a shortcut that would take the
// keys from the control that has them to another control of the same window
// (or, in a grid, from a cell's editor to another cell) is checked before Qt
// acts on it, as the keys leave: the text still typed is handed over, and
// the keys move in the model (the control's Validate and LostFocus run)
// before Qt moves them.  A wheel turn moves the keys as Qt moves them: to
// the first enabled widget under the pointer, up to its window, that takes
// the keys by the wheel (a list, a date box), unless the walk meets the
// widget with the keys first.  A refusal, or a check that showed a box,
// takes the input away: the control neither gets the keys nor sees the
// input (no drop-down opens, no button goes down, no list or date moves by
// the wheel), and the boxes the check asked for show once the input has
// been handled.  The keys stay where the check left them; a command button
// whose press was taken runs its command after the boxes when the keys
// could go on, or when it leaves its window (ui::CommandButton::leavesWindow),
// and it is still there to press (found by its name), since a check that
// only says something cancels nothing.  A menu, another window and an input
// that moves no keys go on unchecked.  A press on a grid's own scroll bars
// while a cell's editor is open scrolls, and leaves the keys and the text
// in the editor.
class KeysLeaving : public QObject {
  public:
    explicit KeysLeaving(Renderer& renderer);
    ~KeysLeaving() override;
    KeysLeaving(const KeysLeaving&) = delete;
    KeysLeaving& operator=(const KeysLeaving&) = delete;

  private:
    Application::Input check(QObject* receiver, QEvent* event);
    // Whether the input sends the keys to a widget of `to` other than the
    // one that has them.
    bool movesKeys(QWidget& receiver, const QEvent& event, const ui::Control& to) const;

    Renderer& renderer_;
    // The button of a press taken away, whose release is taken too.
    int takenButton_ = 0;
};

}  // namespace tavora::qt
