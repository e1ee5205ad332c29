#pragma once

#include <QDateTime>
#include <QDateTimeEdit>
#include <optional>
#include <utility>

class QKeyEvent;

namespace tavora::qt {

// A date or time box that takes digits and letters as a person types a date
// or time.  A click selects the part clicked (the day, the minutes), so that
// the digits typed next replace that part.  Digits fill one part and move on
// to the next once no further digit could belong to it, a leading zero
// included: "0730" is half past seven.  A separator (":" or "." as the
// keyboard sends it, with or without Shift; "/", a blank) ends the part
// being typed: typed after a part that moved on by itself it is passed over
// ("9:45" is 9:45); typed after digits that could go on, it moves on.  In a
// time of day, "a" and "p" (any case, anywhere in the box) make it AM or PM,
// and the "m" that may follow is passed over; a digit typed on AM/PM then
// begins the next time, which replaces the one before it: its hour, its
// minutes and seconds from nothing, its half of the day kept until "a" or
// "p".  Backspace takes back the digits typed into the part: it shows its
// value from before them again, selected.
class DateTimeBox : public QDateTimeEdit {
  public:
    explicit DateTimeBox(QWidget* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // "a" or "p" make the time AM or PM; false for any other key.
    bool typeMeridiem(const QKeyEvent& event);
    // A time typed after AM/PM: the hour selected, the minutes and seconds
    // naught, the half of the day kept.
    void startNextTime();
    // The place of a part in the box; -1 when the box does not show it.
    int sectionIndexOf(Section section) const;
    void takeBackTypedDigits();
    // Forgets what was typed: the box starts a new part.
    void startAfresh();
    // Selects the part whose text holds the caret place `at` (its ends
    // included), or else the nearest one.
    void selectSectionAt(int at);

    // A digit typed into a part of one or two digits (the year is Qt's):
    // the part takes it, or with `before` typed just before it the two as
    // one number; a first digit that a second could follow waits for it.
    void typeIntoPart(Section section, int digit, std::optional<int> before);
    // The least and the most a part holds.
    std::pair<int, int> partRange(Section section) const;
    void setPart(Section section, int value);
    // Selects the part at `index` whole.
    void selectPart(int index);

    // The first digit of a part that a second may follow.
    Section pendingPart_ = NoSection;
    int pendingDigit_ = 0;
    // The part digits were typed into, and the value before the first.
    Section typedInto_ = NoSection;
    QDateTime beforeTyping_;
    // The part the last digit moved on to, by itself.
    Section movedOnTo_ = NoSection;
};

}  // namespace tavora::qt
