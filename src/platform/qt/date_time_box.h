#pragma once

#include <QDateTimeEdit>

class QKeyEvent;

namespace tavora::qt {

// A date or time box that takes digits as a person types a date or time.  A
// click selects the part clicked (the day, the minutes), so that the digits
// typed next replace that part.  Digits fill one part and move on to the
// next once no further digit could belong to it, a leading zero included:
// "0730" is half past seven.
class DateTimeBox : public QDateTimeEdit {
  public:
    explicit DateTimeBox(QWidget* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // Selects the part whose text holds the caret place `at` (its ends
    // included), or else the nearest one.
    void selectSectionAt(int at);
    // Qt takes no "0" for a part that shows no leading zero (the hour of
    // 7:00 AM, the month of 3/10/2026): a zero typed first into a part waits
    // here for the digit that follows it, which Qt then types alone.
    Section zeroTypedInto_ = NoSection;
};

}  // namespace tavora::qt
