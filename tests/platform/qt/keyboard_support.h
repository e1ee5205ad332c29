#pragma once

#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <map>
#include <string>
#include <utility>

namespace tavora::qt::testing {

// Gives the widget the keyboard focus in its active window, as a click in it
// would; false when it did not get it within a minute.
inline bool focusOn(QWidget* widget) {
    constexpr int kLimit = 60000;  // milliseconds; a loaded machine may be slow
    if (widget == nullptr) {
        return false;
    }
    widget->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(widget->window(), kLimit)) {
        return false;
    }
    widget->setFocus(Qt::MouseFocusReason);
    if (!QTest::qWaitFor([widget] { return widget->hasFocus(); }, kLimit)) {
        return false;
    }
    // The form hears of the keys once Qt has delivered them.
    QApplication::processEvents();
    return true;
}

// The modifiers a US keyboard needs for a character: Shift for capitals and
// for the characters on the upper half of a key (":", "?", "(", "!", "_").
inline Qt::KeyboardModifiers modifiersFor(char c) {
    static const std::string shifted = "~!@#$%^&*()_+{}|:\"<>?";
    const bool capital = c >= 'A' && c <= 'Z';
    return capital || shifted.find(c) != std::string::npos ? Qt::ShiftModifier : Qt::NoModifier;
}

// Types `keys` a key at a time into whichever widget has the focus (or into
// `into`), as a US keyboard sends them: a character types itself, with Shift
// pressed before it and released after it where the keyboard needs Shift, and
// the key code the keyboard sends (":" is Qt::Key_Colon with Shift);
// "{Tab}", "{Backtab}", "{Return}", "{Escape}", "{Home}", "{End}",
// "{Delete}", "{Backspace}", "{Up}", "{Down}", "{Left}", "{Right}",
// "{PageUp}" and "{PageDown}" press that key, "{SelectAll}" Ctrl+A; "{Click}" clicks the middle of
// the widget with the focus.  Every Qt test that types uses this.
inline void typeKeys(const std::string& keys, QWidget* into = nullptr) {
    static const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifiers>> named{
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"Backtab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"Return", {Qt::Key_Return, Qt::NoModifier}},
        {"Escape", {Qt::Key_Escape, Qt::NoModifier}},
        {"Home", {Qt::Key_Home, Qt::NoModifier}},
        {"End", {Qt::Key_End, Qt::NoModifier}},
        {"Delete", {Qt::Key_Delete, Qt::NoModifier}},
        {"Backspace", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Up", {Qt::Key_Up, Qt::NoModifier}},
        {"Down", {Qt::Key_Down, Qt::NoModifier}},
        {"Left", {Qt::Key_Left, Qt::NoModifier}},
        {"Right", {Qt::Key_Right, Qt::NoModifier}},
        {"PageUp", {Qt::Key_PageUp, Qt::NoModifier}},
        {"PageDown", {Qt::Key_PageDown, Qt::NoModifier}},
        {"SelectAll", {Qt::Key_A, Qt::ControlModifier}},
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QWidget* target = into != nullptr ? into : QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the focus for " << keys.substr(i);
        if (keys.compare(i, 7, "{Click}") == 0) {
            // A box of lines takes the mouse in its viewport.
            auto* area = qobject_cast<QAbstractScrollArea*>(target);
            QWidget* clicked = area != nullptr ? area->viewport() : target;
            QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
            i += 6;
        } else if (keys[i] == '{') {
            const auto end = keys.find('}', i);
            const auto key = named.find(keys.substr(i + 1, end - i - 1));
            ASSERT_NE(key, named.end()) << keys.substr(i);
            QTest::keyClick(target, key->second.first, key->second.second);
            i = end;
        } else {
            // Qt's test keys send the Shift key's own press and release
            // around the character, as a keyboard does.
            QTest::keyClick(target, keys[i], modifiersFor(keys[i]));
        }
    }
}

// Turns the mouse wheel one notch (`delta` +120 away from the person, -120
// towards them) with the pointer at `point` in `window`, as the window
// system hands it over: to the widget under the point, spontaneous, so that
// the program's own check of the input and Qt's move of the keys by the
// wheel see it.  Every Qt test that turns the wheel uses this.
inline void wheelNotch(QWidget* window, QPoint point, int delta) {
    ASSERT_NE(window, nullptr);
    QWidget* widget = window->childAt(point);
    if (widget == nullptr) {
        widget = window;
    }
    QWheelEvent event(QPointF(widget->mapFrom(window, point)), QPointF(window->mapToGlobal(point)),
                      QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

// Types `word` as a person types a word into a list that picks by it: its
// first letter after a pause longer than the platform's key interval, so
// that it begins a word afresh, and the rest soon after it, within the
// interval.  Neither waits: the interval is set for each part.
inline void typeWord(const std::string& word) {
    constexpr int kAnHour = 3600000;  // milliseconds
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(0);
    typeKeys(word.substr(0, 1));
    QApplication::setKeyboardInputInterval(kAnHour);
    typeKeys(word.substr(1));
    QApplication::setKeyboardInputInterval(interval);
}

}  // namespace tavora::qt::testing
