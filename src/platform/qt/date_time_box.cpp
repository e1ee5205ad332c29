#include "platform/qt/date_time_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace tavora::qt {

namespace {

// The digit a key types, or -1.
int digitOf(const QKeyEvent& event) {
    if (event.modifiers() & ~Qt::KeypadModifier) {
        return -1;
    }
    const QString text = event.text();
    return text.size() == 1 && text.front().isDigit() ? text.front().digitValue() : -1;
}

// The parts of one or two digits; the year takes Qt's own typing.
bool isTwoDigitSection(QDateTimeEdit::Section section) {
    switch (section) {
        case QDateTimeEdit::HourSection:
        case QDateTimeEdit::MinuteSection:
        case QDateTimeEdit::SecondSection:
        case QDateTimeEdit::MonthSection:
        case QDateTimeEdit::DaySection:
            return true;
        default:
            return false;
    }
}

}  // namespace

DateTimeBox::DateTimeBox(QWidget* parent) : QDateTimeEdit(parent) {
    lineEdit()->installEventFilter(this);
}

bool DateTimeBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        zeroTypedInto_ = NoSection;
        selectSectionAt(
            lineEdit()->cursorPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void DateTimeBox::keyPressEvent(QKeyEvent* event) {
    const int digit = digitOf(*event);
    const Section section = currentSection();
    const bool afterZero = std::exchange(zeroTypedInto_, NoSection) == section;
    if (digit < 0 || !isTwoDigitSection(section)) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    // A part not yet typed into is selected whole.
    if (!afterZero && digit == 0 && lineEdit()->selectedText() == sectionText(section)) {
        event->accept();
        zeroTypedInto_ = section;
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
    // After the zero, this digit makes the part whole.
    if (afterZero && currentSection() == section && currentSectionIndex() + 1 < sectionCount()) {
        setSelectedSection(sectionAt(currentSectionIndex() + 1));
    }
}

void DateTimeBox::focusOutEvent(QFocusEvent* event) {
    zeroTypedInto_ = NoSection;
    QDateTimeEdit::focusOutEvent(event);
}

void DateTimeBox::selectSectionAt(int at) {
    // Where each part stands is learnt by selecting it.
    Section nearest = NoSection;
    int distance = 0;
    for (int i = 0; i < sectionCount(); ++i) {
        setSelectedSection(sectionAt(i));
        const int start = lineEdit()->selectionStart();
        const int end = start + static_cast<int>(lineEdit()->selectedText().size());
        const int away = at < start ? start - at : std::max(0, at - end);
        if (nearest == NoSection || away < distance) {
            nearest = sectionAt(i);
            distance = away;
        }
    }
    setSelectedSection(nearest);
}

}  // namespace tavora::qt
