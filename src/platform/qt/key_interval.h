#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <string>

#include "platform/qt/convert.h"

namespace tavora::qt {

// Tells of each letter typed into a list whether it follows the one before
// within the platform's key interval (QApplication::keyboardInputInterval),
// and so goes on with the word that one began (ui::TypeAhead).  An interval
// of 0 makes every letter a word of its own.
class KeyInterval {
  public:
    bool goesOn() {
        const bool soon =
            since_.isValid() && since_.elapsed() < QApplication::keyboardInputInterval();
        since_.start();
        return soon;
    }

  private:
    QElapsedTimer since_;
};

// The letters a key types into a list that picks by them: its printable
// text, typed with no modifier but Shift; "" for any other key.
inline std::string typedLetters(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return {};
    }
    const QString text = key.text();
    return !text.isEmpty() && text.front().isPrint() ? fromQString(text) : std::string();
}

}  // namespace tavora::qt
