// Views of scroll bars, sliders, spin buttons, progress bars and date pickers.
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/control_views.h"
#include "platform/qt/convert.h"
#include "platform/qt/date_time_box.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/range_controls.h"

namespace tavora::qt {

namespace {

// A widget framed while it has the keys, so that a person sees which one
// the arrow keys act on: a spin button's pair of arrows, a spinner.
template <class Widget>
class FocusFramed : public Widget {
  public:
    using Widget::Widget;

  protected:
    void paintEvent(QPaintEvent* event) override {
        Widget::paintEvent(event);
        if (this->hasFocus()) {
            // In the highlight colour: the style's own focus frame shows only
            // after a Tab the window system saw, and the keys also arrive here
            // as the window opens.
            QPainter painter(this);
            painter.setPen(QPen(this->palette().color(QPalette::Highlight), 2));
            // A pen two pixels wide straddles its line, so the rectangle is inset by one pixel to
            // keep the whole frame inside the widget.
            painter.drawRect(this->rect().adjusted(1, 1, -1, -1));
        }
    }
    // The frame depends on hasFocus() at paint time, so gaining or losing the keys must bring a
    // repaint even where the base widget asks for none.
    void focusInEvent(QFocusEvent* event) override {
        Widget::focusInEvent(event);
        this->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        Widget::focusOutEvent(event);
        this->update();
    }
};

// Scroll bars and sliders.  Min stands at the top (or left) end and may
// exceed Max in the model; Qt's minimum stands at that end too, so such a
// range is shown negated: Qt counts from -Min to -Max, and its upper arrow,
// which lowers Qt's value, raises the model's, whatever the style draws.
class RangeView : public ControlView {
  public:
    RangeView(ui::RangeControl& range, Renderer& renderer)
        : ControlView(range, renderer), range_(range) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QAbstractSlider*>(widget());
        // setRange and setValue can emit valueChanged, which would come back through userScrollTo
        // as if the user had scrolled.
        const QSignalBlocker block(w);
        switch (property) {
            case ui::Property::Min:
            case ui::Property::Max:
            case ui::Property::Value:
                // A change of either bound can flip the sign that shown() applies, so range and
                // value are set again together. Min 10, Max 0, Value 3 becomes the range -10 to 0
                // with -3; Min 0, Max 10 stays 0 to 10 with 3. The range goes first because
                // setValue clamps to it.
                w->setRange(shown(range_.min()), shown(range_.max()));
                w->setValue(shown(range_.value()));
                break;
            case ui::Property::SmallChange:
                w->setSingleStep(range_.smallChange());
                break;
            case ui::Property::LargeChange:
                w->setPageStep(range_.largeChange());
                break;
            case ui::Property::TabStop:
                // The kind is tested first because the cast to ScrollBar does not hold for a
                // slider.
                if (range_.kind() != ui::ControlKind::Slider &&
                    static_cast<const ui::ScrollBar&>(range_).tabStop()) {
                    w->setFocusPolicy(Qt::StrongFocus);
                }
                break;
            case ui::Property::Orientation:
                // Only a slider can turn; the direction of a scroll bar follows from its kind and
                // is fixed in makeWidget.
                if (range_.kind() == ui::ControlKind::Slider) {
                    w->setOrientation(static_cast<ui::Slider&>(range_).orientation() ==
                                              ui::Orientation::Vertical
                                          ? Qt::Vertical
                                          : Qt::Horizontal);
                }
                break;
            default:
                break;
        }
    }

  protected:
    // Picks the Qt class by kind; update() relies on the result being a QAbstractSlider. The
    // connections split user input in two: a drag is reported as tracking steps and one end, while
    // arrows, page clicks, wheel and keys arrive as plain value changes.
    QWidget* makeWidget(QWidget* parent) override {
        QAbstractSlider* w = nullptr;
        if (range_.kind() == ui::ControlKind::Slider) {
            auto* slider = new QSlider(Qt::Horizontal, parent);
            slider->setTickPosition(QSlider::TicksBelow);
            w = slider;
        } else {
            w = new FocusFramed<QScrollBar>(
                range_.kind() == ui::ControlKind::VScrollBar ? Qt::Vertical : Qt::Horizontal,
                parent);
            if (range_.kind() == ui::ControlKind::VScrollBar) {
                w->setProperty(kWindowScrollBar, true);
            }
        }
        // Negating twice gives the first value back, so shown() also turns Qt's number into the
        // model's: with Min 10 and Max 0, a slider moved to -3 tracks as 3.
        QObject::connect(w, &QAbstractSlider::sliderMoved, this,
                         [this](int value) { fromUser([&] { range_.userTrack(shown(value)); }); });
        QObject::connect(w, &QAbstractSlider::sliderReleased, this,
                         [this] { fromUser([&] { range_.userTrackEnd(); }); });
        QObject::connect(w, &QAbstractSlider::valueChanged, this, [this, w](int value) {
            // Qt changes the value during a drag too, and sliderMoved has already reported that
            // step; without this test the model would hear of it twice.
            if (!w->isSliderDown()) {
                fromUser([&] { range_.userScrollTo(shown(value)); });
            }
        });
        return w;
    }

  private:
    // A model value as Qt shows it, and back: negated for a range whose Min
    // exceeds its Max.
    int shown(int value) const { return range_.min() > range_.max() ? -value : value; }

    ui::RangeControl& range_;
};

// The two arrows of a spin button, framed when the pair has the focus.
using SpinWidget = FocusFramed<QWidget>;

// Keeps no value of its own: clicks on the arrows and the arrow keys all end in userSpin, with
// true for up or right and false for down or left.
class SpinButtonView : public ControlView {
  public:
    SpinButtonView(ui::SpinButton& spin, Renderer& renderer)
        : ControlView(spin, renderer), spin_(spin) {}

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new SpinWidget(parent);
        auto* layout = new QVBoxLayout(w);
        // The buttons paint over their parent, so without this margin they would hide the focus
        // frame that FocusFramed draws at the edge.
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        const bool vertical = spin_.orientation() == ui::Orientation::Vertical;
        auto* up = new QToolButton(w);
        auto* down = new QToolButton(w);
        up->setArrowType(vertical ? Qt::UpArrow : Qt::RightArrow);
        down->setArrowType(vertical ? Qt::DownArrow : Qt::LeftArrow);
        // A button held down repeats its clicked signal, so one long press spins the model again
        // and again.
        up->setAutoRepeat(true);
        down->setAutoRepeat(true);
        for (auto* button : {up, down}) {
            // A tool button keeps to its preferred size by default; expanding both ways lets the
            // two fill the control and share its height.
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(button);
        }
        QObject::connect(up, &QToolButton::clicked, this,
                         [this] { fromUser([this] { spin_.userSpin(true); }); });
        QObject::connect(down, &QToolButton::clicked, this,
                         [this] { fromUser([this] { spin_.userSpin(false); }); });
        // One stop in the tab order for the pair, spun by the arrow keys.
        up->setFocusPolicy(Qt::NoFocus);
        down->setFocusPolicy(Qt::NoFocus);
        // The buttons refuse the focus, so the outer widget must accept it, or the pair could be
        // reached neither by Tab nor by a click.
        w->setFocusPolicy(Qt::StrongFocus);
        return w;
    }
    // Right counts as up and Left as down whatever the orientation. Any other key returns false
    // and leaves the model alone.
    bool takeKey(const QKeyEvent& key) override {
        const bool up = key.key() == Qt::Key_Up || key.key() == Qt::Key_Right;
        if (!up && key.key() != Qt::Key_Down && key.key() != Qt::Key_Left) {
            return false;
        }
        fromUser([&] { spin_.userSpin(up); });
        return true;
    }

  private:
    ui::SpinButton& spin_;
};

// Display only: no signal of the widget is connected, so update() needs no signal blocker and
// nothing flows back to the model.
class ProgressView : public ControlView {
  public:
    ProgressView(ui::ProgressBar& bar, Renderer& renderer)
        : ControlView(bar, renderer), bar_(bar) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        if (property == ui::Property::Min || property == ui::Property::Max ||
            property == ui::Property::Value) {
            // Qt counts in whole steps; a thousand of them show any range.
            auto* w = static_cast<QProgressBar*>(widget());
            const double span = bar_.max() - bar_.min();
            // The value's share of the span is scaled to 1000 and cut to a whole step: Min 50, Max
            // 250, Value 100 gives 50 / 200 * 1000 = 250. An empty or reversed range shows 0 and
            // avoids dividing by zero.
            w->setValue(span > 0 ? static_cast<int>((bar_.value() - bar_.min()) / span * 1000) : 0);
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new QProgressBar(parent);
        // The widget's range never follows the model; Min and Max enter only through the scaling
        // in update().
        w->setRange(0, 1000);
        w->setTextVisible(false);
        return w;
    }

  private:
    ui::ProgressBar& bar_;
};

QDate toQDate(basic::Date date) {
    return QDate(date.year(), date.month(), date.day());
}

class DatePickerView : public ControlView {
  public:
    DatePickerView(ui::DatePicker& picker, Renderer& renderer)
        : ControlView(picker, renderer), picker_(picker) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QDateTimeEdit*>(widget());
        // Setting the value, and possibly the format, can emit dateTimeChanged, which would send
        // the model's own value back as user input.
        const QSignalBlocker block(w);
        if (property == ui::Property::Value) {
            const auto& value = picker_.value();
            // Date and time are set in one call, so the box never holds the new date with the old
            // time.
            w->setDateTime(
                QDateTime(toQDate(value.date),
                          QTime(value.time.hour(), value.time.minute(), value.time.second())));
        } else if (property == ui::Property::Format) {
            switch (picker_.format()) {
                case ui::DateFormat::Time:
                    w->setDisplayFormat("h:mm:ss AP");
                    break;
                case ui::DateFormat::LongDate:
                    w->setDisplayFormat("dddd, MMMM d, yyyy");
                    break;
                case ui::DateFormat::Custom:
                    // An empty custom format leaves the display format as it was.
                    if (!picker_.customFormat().empty()) {
                        w->setDisplayFormat(toQString(picker_.customFormat()));
                    }
                    break;
                case ui::DateFormat::ShortDate:
                    w->setDisplayFormat("M/d/yyyy");
                    break;
            }
        } else if (property == ui::Property::Style) {
            // A calendar has nothing to offer for a time, so such a picker keeps the spin arrows,
            // as one with upDown set does.
            w->setCalendarPopup(!picker_.upDown() && picker_.format() != ui::DateFormat::Time);
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new DateTimeBox(parent);
        QObject::connect(w, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& at) {
            // Qt's value is taken apart into the model's own types; fractions of a second are
            // dropped on the way.
            const auto date =
                basic::Date::fromYmd(at.date().year(), at.date().month(), at.date().day());
            const auto time =
                basic::TimeOfDay::fromHms(at.time().hour(), at.time().minute(), at.time().second());
            // The work may run after this slot has returned, so it carries copies of date and time
            // and not the reference `at`.
            fromUserAfterDelivery([this, date, time] { picker_.userSetValue({date, time}); });
        });
        return w;
    }

  private:
    ui::DatePicker& picker_;
};

}  // namespace

// Gives the caller ownership of a new view, or null for a kind not listed, which the caller has to
// expect. The casts are unchecked: they hold only while each kind belongs to the class it is
// paired with here.
std::unique_ptr<ControlView> makeRangeView(ui::Control& control, Renderer& renderer) {
    switch (control.kind()) {
        case ui::ControlKind::HScrollBar:
        case ui::ControlKind::VScrollBar:
        case ui::ControlKind::Slider:
            // These three kinds share one view, which asks for the kind again in makeWidget to
            // choose between slider and scroll bar.
            return std::make_unique<RangeView>(static_cast<ui::RangeControl&>(control), renderer);
        case ui::ControlKind::SpinButton:
            return std::make_unique<SpinButtonView>(static_cast<ui::SpinButton&>(control),
                                                    renderer);
        case ui::ControlKind::ProgressBar:
            return std::make_unique<ProgressView>(static_cast<ui::ProgressBar&>(control), renderer);
        case ui::ControlKind::DatePicker:
            return std::make_unique<DatePickerView>(static_cast<ui::DatePicker&>(control),
                                                    renderer);
        default:
            return nullptr;
    }
}

}  // namespace tavora::qt
