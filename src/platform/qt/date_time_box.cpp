#include "platform/qt/date_time_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <optional>
#include <utility>

namespace tavora::qt {

namespace {

// The one character a key types with no modifier but Shift, or a null one.
QChar typedChar(const QKeyEvent& event) {
    if (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
        return {};
    }
    const QString text = event.text();
    return text.size() == 1 && text.front().isPrint() ? text.front() : QChar();
}

// The digit a key types, or -1.
int digitOf(const QKeyEvent& event) {
    const QChar typed = typedChar(event);
    return typed.isDigit() ? typed.digitValue() : -1;
}

bool isModifierKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
            return true;
        default:
            return false;
    }
}

// What stands between the parts: "/", ":", a blank.
bool isSeparator(const QKeyEvent& event) {
    const QChar typed = typedChar(event);
    return !typed.isNull() && !typed.isLetterOrNumber();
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
        startAfresh();
        selectSectionAt(
            lineEdit()->cursorPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void DateTimeBox::keyPressEvent(QKeyEvent* event) {
    // Shift (for ":") and the other modifiers come as keys of their own
    // before the key they modify: they type nothing and leave the part
    // being typed as it is.
    if (isModifierKey(*event)) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    const Section section = currentSection();
    const std::optional<int> afterDigit = std::exchange(pendingPart_, NoSection) == section
                                              ? std::optional(pendingDigit_)
                                              : std::nullopt;
    const bool movedOn = std::exchange(movedOnTo_, NoSection) == section;
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        takeBackTypedDigits();
        event->accept();
        return;
    }
    if (const int digit = digitOf(*event); digit >= 0) {
        // A digit on AM/PM begins the next time, at its hour.
        const bool nextTime = section == AmPmSection && sectionIndexOf(HourSection) >= 0;
        const Section into = nextTime ? HourSection : section;
        if (typedInto_ != into || nextTime) {
            typedInto_ = into;
            beforeTyping_ = dateTime();
        }
        if (nextTime) {
            startNextTime();
        }
        if (isTwoDigitSection(into)) {
            typeIntoPart(into, digit, afterDigit);
        } else {
            QDateTimeEdit::keyPressEvent(event);  // the year
        }
        if (currentSection() != into) {
            movedOnTo_ = currentSection();
        }
        event->accept();
        return;
    }
    startAfresh();
    if (typeMeridiem(*event)) {
        event->accept();
        return;
    }
    if (isSeparator(*event)) {
        if (!movedOn && currentSectionIndex() + 1 < sectionCount()) {
            setSelectedSection(sectionAt(currentSectionIndex() + 1));
        }
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void DateTimeBox::typeIntoPart(Section section, int digit, std::optional<int> before) {
    // A new value puts Qt's caret elsewhere: the part is known by its place.
    const int index = currentSectionIndex();
    const auto [least, most] = partRange(section);
    int value = digit;
    if (before && *before * 10 + digit >= least && *before * 10 + digit <= most) {
        value = *before * 10 + digit;
    } else {
        before.reset();
    }
    // A first digit that a second could follow waits for it; the part
    // takes it at once when it is a value of its own.
    const bool whole = before.has_value() || digit * 10 > most;
    if (value >= least && value <= most) {
        setPart(section, value);
    }
    if (!whole) {
        pendingPart_ = section;
        pendingDigit_ = digit;
        selectPart(index);
    } else {
        selectPart(std::min(index + 1, sectionCount() - 1));
    }
}

void DateTimeBox::selectPart(int index) {
    // Qt learns which part the caret is in from the caret's moves: after a
    // new text of another length the caret may stand where the part asked
    // for now begins, and would not move.  It runs through the text first.
    lineEdit()->setCursorPosition(0);
    lineEdit()->setCursorPosition(static_cast<int>(lineEdit()->text().size()));
    setSelectedSection(sectionAt(index));
}

std::pair<int, int> DateTimeBox::partRange(Section section) const {
    switch (section) {
        case HourSection:
            return (displayedSections() & AmPmSection) ? std::pair(1, 12) : std::pair(0, 23);
        case MinuteSection:
        case SecondSection:
            return {0, 59};
        case MonthSection:
            return {1, 12};
        default:
            return {1, date().daysInMonth()};
    }
}

void DateTimeBox::setPart(Section section, int value) {
    const QDate day = date();
    const QTime at = time();
    switch (section) {
        case HourSection: {
            const bool twelveHour = (displayedSections() & AmPmSection) != 0;
            const int hour = twelveHour ? value % 12 + (at.hour() >= 12 ? 12 : 0) : value;
            setTime(QTime(hour, at.minute(), at.second()));
            break;
        }
        case MinuteSection:
            setTime(QTime(at.hour(), value, at.second()));
            break;
        case SecondSection:
            setTime(QTime(at.hour(), at.minute(), value));
            break;
        case MonthSection:
            // The day stays, as far as the month has it.
            setDate(QDate(day.year(), value,
                          std::min(day.day(), QDate(day.year(), value, 1).daysInMonth())));
            break;
        default:
            setDate(QDate(day.year(), day.month(), value));
            break;
    }
}

bool DateTimeBox::typeMeridiem(const QKeyEvent& event) {
    const QChar letter = typedChar(event).toLower();
    if (!(displayedSections() & AmPmSection) || letter.isNull()) {
        return false;
    }
    if (letter == 'm') {
        return currentSection() == AmPmSection;  // the rest of "pm"
    }
    if (letter != 'a' && letter != 'p') {
        return false;
    }
    const QTime now = time();
    setTime(QTime(now.hour() % 12 + (letter == 'p' ? 12 : 0), now.minute(), now.second()));
    selectPart(sectionIndexOf(AmPmSection));
    return true;
}

void DateTimeBox::startNextTime() {
    const QTime now = time();
    setTime(QTime(now.hour() >= 12 ? 12 : 0, 0, 0));
    selectPart(sectionIndexOf(HourSection));
}

int DateTimeBox::sectionIndexOf(Section section) const {
    for (int i = 0; i < sectionCount(); ++i) {
        if (sectionAt(i) == section) {
            return i;
        }
    }
    return -1;
}

void DateTimeBox::takeBackTypedDigits() {
    const Section section = currentSection();
    const int index = currentSectionIndex();
    if (std::exchange(typedInto_, NoSection) == section) {
        setDateTime(beforeTyping_);
    }
    selectPart(index);
}

void DateTimeBox::startAfresh() {
    typedInto_ = pendingPart_ = movedOnTo_ = NoSection;
}

void DateTimeBox::focusOutEvent(QFocusEvent* event) {
    startAfresh();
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
