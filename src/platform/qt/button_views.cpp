// Views of labels, buttons, check boxes, option buttons, frames and panels.
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <type_traits>

#include "platform/qt/control_views.h"
#include "platform/qt/convert.h"
#include "platform/qt/renderer.h"
#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"

namespace tavora::qt {

namespace {

// Gives the horizontal part only; callers add the vertical flag.
Qt::Alignment toQtAlignment(ui::Alignment alignment) {
    switch (alignment) {
        case ui::Alignment::Right:
            return Qt::AlignRight;
        case ui::Alignment::Center:
            return Qt::AlignHCenter;
        case ui::Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

// Shows a label in a QLabel. ControlView::create runs update over the properties, so the same
// switch sets up the new widget and follows later changes.
class LabelView : public ControlView {
  public:
    LabelView(ui::Label& label, Renderer& renderer) : ControlView(label, renderer), label_(label) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QLabel*>(widget());
        switch (property) {
            case ui::Property::Caption:
                // A QLabel without a buddy would draw the access key's ampersand as plain text.
                w->setText(toQString(ui::withoutAccessKeys(label_.caption())));
                break;
            case ui::Property::Alignment:
            case ui::Property::Style:
                w->setAlignment(toQtAlignment(label_.alignment()) | Qt::AlignTop);
                w->setWordWrap(label_.wordWrap());
                break;
            case ui::Property::BackStyle:
            case ui::Property::BackColor:
                // With the fill off the parent shows through; with it on Qt paints the palette's
                // Window colour, which the base has just set for BackColor.
                w->setAutoFillBackground(!label_.transparent());
                break;
            case ui::Property::BorderStyle:
                w->setFrameStyle(label_.bordered() ? (QFrame::Box | QFrame::Plain)
                                                   : QFrame::NoFrame);
                break;
            default:
                break;
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override { return new QLabel(parent); }
    // A QLabel has no clicked signal, so ControlView::eventFilter makes the click from the release
    // of the left button.
    bool clicksOnRelease() const override { return true; }

  private:
    ui::Label& label_;
};

// A check box or option button whose caption wraps at word boundaries when
// it is wider than the control, centred on the control's height beside its
// mark, as the program's captions are laid out.  Its "wordWrap" property
// tells that it does.
template <class Button>
class WrappingButton : public Button {
  public:
    explicit WrappingButton(QWidget* parent) : Button(parent) {
        this->setProperty("wordWrap", true);
    }

  protected:
    // Replaces Qt's own painting, which does not wrap the caption: first the mark, then the text,
    // then the focus frame.
    void paintEvent(QPaintEvent*) override {
        constexpr bool radio = std::is_same_v<Button, QRadioButton>;
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        QStyleOptionButton mark = option;
        // The copy keeps the state flags and only its rectangle shrinks to the mark; option keeps
        // the full rectangle, from which the room for the text is worked out next.
        mark.rect = this->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, this);
        painter.drawPrimitive(
            radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, mark);
        const QRect room = this->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, this);
        // In a right-to-left layout visualAlignment turns AlignLeft into AlignRight, so the text
        // stays next to a mark that sits on the right.
        const int flags =
            static_cast<int>(QStyle::visualAlignment(this->layoutDirection(), Qt::AlignLeft)) |
            Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        painter.drawItemText(room, flags, option.palette, this->isEnabled(), option.text,
                             QPalette::WindowText);
        if (this->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The same flags as for the text make the frame fit the wrapped lines; the cut with
            // room keeps it inside when the caption is taller than the control.
            focus.rect = painter.fontMetrics().boundingRect(room, flags, option.text) & room;
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    // The whole control takes the click, its caption's lines as well.
    bool hitButton(const QPoint& at) const override { return this->rect().contains(at); }
};

// Shows a command button in a QPushButton. A press comes in by the clicked signal or, for Return
// and Enter, by takeKey; both end in userClick through fromUser, which drops input once the view
// is retired.
class CommandButtonView : public ControlView {
  public:
    CommandButtonView(ui::CommandButton& button, Renderer& renderer)
        : ControlView(button, renderer), button_(button) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QPushButton*>(widget());
        switch (property) {
            case ui::Property::Caption:
                w->setText(toQString(button_.caption()));
                break;
            case ui::Property::Picture:
                w->setIcon(button_.picture().empty() ? QIcon()
                                                     : QIcon(toQString(button_.picture())));
                w->setIconSize(w->size() * 0.8);
                break;
            case ui::Property::Default:
                w->setDefault(button_.isDefault());
                break;
            default:
                break;
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new QPushButton(parent);
        // An auto-default button in a dialog becomes the default when it gets the focus; here that
        // is left to the model's Default property.
        w->setAutoDefault(false);
        // The view is the connection's context, so the lambda is cut off when the view goes,
        // though the widget may live on until its deleteLater runs.
        QObject::connect(w, &QPushButton::clicked, this,
                         [this] { fromUser([this] { button_.userClick(); }); });
        return w;
    }
    // Return presses the button that has the focus, whichever is the default.
    bool takesReturn() const override { return true; }
    // ControlView::keyPressed gets here last; since takesReturn is true, it has not offered Return
    // to the form first. False hands other keys, Space among them, on to the QPushButton.
    bool takeKey(const QKeyEvent& key) override {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) {
            return false;
        }
        fromUser([this] { button_.userClick(); });
        return true;
    }

  private:
    ui::CommandButton& button_;
};

// Shows a check box in a QCheckBox that wraps its caption. The model holds the value; the widget
// mirrors it through showValue, after a click as well as on a Value update.
class CheckBoxView : public ControlView {
  public:
    CheckBoxView(ui::CheckBox& box, Renderer& renderer) : ControlView(box, renderer), box_(box) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QCheckBox*>(widget());
        switch (property) {
            case ui::Property::Caption:
                w->setText(toQString(box_.caption()));
                break;
            case ui::Property::Value:
                showValue();
                break;
            case ui::Property::Alignment:
                w->setLayoutDirection(box_.alignment() == ui::Alignment::Right ? Qt::RightToLeft
                                                                               : Qt::LeftToRight);
                break;
            default:
                break;
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new WrappingButton<QCheckBox>(parent);
        // In tristate mode Qt's own click steps from unchecked to partly checked before clicked is
        // sent, so the showValue below is what brings back the model's state.
        w->setTristate(true);
        QObject::connect(w, &QCheckBox::clicked, this, [this] {
            fromUser([this] { box_.userClick(); });
            showValue();  // the model decides the state, not the widget
        });
        return w;
    }

  private:
    // Signals are blocked so that a state set from the model sends none of its own. A value other
    // than Checked and Grayed shows as unchecked.
    void showValue() {
        auto* w = static_cast<QCheckBox*>(widget());
        const QSignalBlocker block(w);
        w->setCheckState(box_.value() == ui::check::Checked  ? Qt::Checked
                         : box_.value() == ui::check::Grayed ? Qt::PartiallyChecked
                                                             : Qt::Unchecked);
    }

    ui::CheckBox& box_;
};

// Shows an option button in a QRadioButton. Which option of a group is on is settled in the model,
// and each view shows just its own option's value.
class OptionButtonView : public ControlView {
  public:
    OptionButtonView(ui::OptionButton& option, Renderer& renderer)
        : ControlView(option, renderer), option_(option) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QRadioButton*>(widget());
        if (property == ui::Property::Caption) {
            w->setText(toQString(option_.caption()));
        } else if (property == ui::Property::Value) {
            showValue();
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new WrappingButton<QRadioButton>(parent);
        // In exclusive mode Qt would turn off sibling buttons itself and would refuse the
        // setChecked(false) with which showValue clears the button that is on.
        w->setAutoExclusive(false);  // the model keeps the group
        QObject::connect(w, &QRadioButton::clicked, this, [this] {
            fromUser([this] { option_.userClick(); });
            // Without exclusive mode a click on an option that is on turns the widget off, so the
            // model's value is put back.
            showValue();
        });
        return w;
    }

    // The arrow keys move to the next option of the group and turn it on.
    bool takeKey(const QKeyEvent& key) override {
        const bool back = key.key() == Qt::Key_Up || key.key() == Qt::Key_Left;
        if (!back && key.key() != Qt::Key_Down && key.key() != Qt::Key_Right) {
            return false;
        }
        auto& next = option_.form().nextInGroup(option_, back);
        if (auto* w = renderer_.controlWidget(next); w != nullptr && &next != &option_) {
            w->setFocus(Qt::OtherFocusReason);
            fromUser([&] { next.userClick(); });
        }
        // The key counts as taken even when there was no other option to move to, which keeps Qt's
        // own arrow handling from carrying the focus elsewhere.
        return true;
    }

  private:
    void showValue() {
        auto* w = static_cast<QRadioButton*>(widget());
        const QSignalBlocker block(w);
        w->setChecked(option_.value());
    }

    ui::OptionButton& option_;
};

class FrameView : public ControlView {
  public:
    FrameView(ui::Frame& frame, Renderer& renderer) : ControlView(frame, renderer), frame_(frame) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        if (property == ui::Property::Caption) {
            static_cast<QGroupBox*>(widget())->setTitle(toQString(frame_.caption()));
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new QGroupBox(parent);
        // Without this a plain child widget lets its parent show through, and the back colour that
        // applyColors puts in the palette would not fill the frame.
        w->setAutoFillBackground(true);
        return w;
    }
    bool clicksOnRelease() const override { return true; }

  private:
    ui::Frame& frame_;
};

// Shows a panel in a QLabel, like LabelView, but centres the text vertically, keeps the back
// filled and draws the outer bevel as a frame.
class PanelView : public ControlView {
  public:
    PanelView(ui::Panel3D& panel, Renderer& renderer)
        : ControlView(panel, renderer), panel_(panel) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QLabel*>(widget());
        switch (property) {
            case ui::Property::Caption:
                w->setText(toQString(ui::withoutAccessKeys(panel_.caption())));
                break;
            case ui::Property::Alignment:
                w->setAlignment(toQtAlignment(panel_.alignment()) | Qt::AlignVCenter);
                break;
            case ui::Property::BorderStyle:
                // Inset gives a sunken frame and other bevels a raised one; for None the shadow is
                // set too, but NoFrame draws nothing.
                w->setFrameShape(panel_.bevelOuter() == ui::Bevel::None ? QFrame::NoFrame
                                                                        : QFrame::Panel);
                w->setFrameShadow(panel_.bevelOuter() == ui::Bevel::Inset ? QFrame::Sunken
                                                                          : QFrame::Raised);
                break;
            default:
                break;
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new QLabel(parent);
        w->setAutoFillBackground(true);
        w->setLineWidth(1);
        return w;
    }
    bool clicksOnRelease() const override { return true; }

  private:
    ui::Panel3D& panel_;
};

}  // namespace

// Picks the view by kind. The static_casts are unchecked, so kind() has to match the control's
// real class. The view comes back without a widget: ControlView::create has to run before update,
// which uses widget() at once.
std::unique_ptr<ControlView> makeButtonView(ui::Control& control, Renderer& renderer) {
    switch (control.kind()) {
        case ui::ControlKind::Label:
            return std::make_unique<LabelView>(static_cast<ui::Label&>(control), renderer);
        case ui::ControlKind::CommandButton:
            return std::make_unique<CommandButtonView>(static_cast<ui::CommandButton&>(control),
                                                       renderer);
        case ui::ControlKind::CheckBox:
            return std::make_unique<CheckBoxView>(static_cast<ui::CheckBox&>(control), renderer);
        case ui::ControlKind::OptionButton:
            return std::make_unique<OptionButtonView>(static_cast<ui::OptionButton&>(control),
                                                      renderer);
        case ui::ControlKind::Frame:
            return std::make_unique<FrameView>(static_cast<ui::Frame&>(control), renderer);
        case ui::ControlKind::Panel3D:
            return std::make_unique<PanelView>(static_cast<ui::Panel3D&>(control), renderer);
        default:
            // Kinds without a view here give null, which the caller has to expect.
            return nullptr;
    }
}

}  // namespace tavora::qt
