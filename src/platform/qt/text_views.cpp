// Views of text boxes, combo boxes and list boxes.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextOption>
#include <functional>

#include "platform/qt/control_views.h"
#include "platform/qt/convert.h"
#include "platform/qt/edit_field_view.h"
#include "platform/qt/key_interval.h"
#include "platform/qt/model_combo_box.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::qt {

namespace {

// Shows a text box either as a line edit or as a plain text edit. makeWidget picks one from
// multiLine() and sets the matching pointer; the other stays null, and update tells the two apart
// by that. A property that has no counterpart in the widget at hand is passed over.
class TextBoxView : public EditFieldView {
  public:
    TextBoxView(ui::TextBox& box, Renderer& renderer)
        : EditFieldView(box, box, renderer), box_(box) {}

    void update(ui::Property property, ui::Origin origin) override {
        const Applying applying(*this);
        EditFieldView::update(property, origin);
        switch (property) {
            case ui::Property::Locked:
                if (singleLine_ != nullptr) {
                    singleLine_->setReadOnly(box_.locked());
                } else {
                    lines_->setReadOnly(box_.locked());
                }
                break;
            case ui::Property::MaxLength:
                if (singleLine_ != nullptr) {
                    // A length of 0 or less means no limit of the program's own, so QLineEdit gets
                    // back its default of 32767; a length of 10 is passed on as 10.
                    singleLine_->setMaxLength(box_.maxLength() > 0 ? box_.maxLength() : 32767);
                }
                break;
            case ui::Property::PasswordChar:
                if (singleLine_ != nullptr) {
                    singleLine_->setEchoMode(box_.passwordChar().empty() ? QLineEdit::Normal
                                                                         : QLineEdit::Password);
                }
                break;
            case ui::Property::Alignment: {
                const Qt::Alignment alignment =
                    box_.alignment() == ui::Alignment::Right    ? Qt::AlignRight
                    : box_.alignment() == ui::Alignment::Center ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
                if (singleLine_ != nullptr) {
                    singleLine_->setAlignment(alignment);
                } else {
                    // QPlainTextEdit has no alignment setter, so the alignment goes into the
                    // document's default text option. The option is read, changed and set back to
                    // keep its other settings, such as the wrap mode.
                    QTextOption option = lines_->document()->defaultTextOption();
                    option.setAlignment(alignment);
                    lines_->document()->setDefaultTextOption(option);
                }
                break;
            }
            case ui::Property::Style:  // the scroll bars of a multi-line box
                if (lines_ != nullptr) {
                    const auto bars = box_.scrollBars();
                    const bool across =
                        bars == ui::ScrollBars::Horizontal || bars == ui::ScrollBars::Both;
                    const bool down =
                        bars == ui::ScrollBars::Vertical || bars == ui::ScrollBars::Both;
                    // Wrapping goes with the bars: with a horizontal bar long lines run on and can
                    // be scrolled to; without one they wrap at the widget's width, as their ends
                    // would otherwise be out of view. With Vertical alone, `across` is false and
                    // `down` true: the text wraps and a vertical bar shows when needed.
                    lines_->setLineWrapMode(across ? QPlainTextEdit::NoWrap
                                                   : QPlainTextEdit::WidgetWidth);
                    lines_->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
                    lines_->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
                }
                break;
            default:
                break;
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        if (box_.multiLine()) {
            lines_ = new QPlainTextEdit(parent);
            attach(lines_);
            return lines_;
        }
        singleLine_ = new QLineEdit(parent);
        attach(singleLine_);
        return singleLine_;
    }
    bool clicksOnRelease() const override { return true; }

  private:
    ui::TextBox& box_;
    QLineEdit* singleLine_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
};

// Shows a combo box whose edit part exists in the editable styles but not in a drop-down list. The
// edit part is therefore set up when the style is applied, not in makeWidget. What the person does
// reaches the model through fromUser, be it a chosen item, a pop-up or typed letters.
class ComboBoxView : public EditFieldView {
  public:
    ComboBoxView(ui::ComboBox& combo, Renderer& renderer)
        : EditFieldView(combo, combo, renderer), combo_(combo) {}

    void update(ui::Property property, ui::Origin origin) override {
        const Applying applying(*this);
        auto* w = static_cast<QComboBox*>(widget());
        {
            // Refilling the list and moving the index would make the widget signal changes that
            // come from the model itself. The block ends before the base class's update below.
            const QSignalBlocker block(w);
            switch (property) {
                case ui::Property::List:
                case ui::Property::Sorted:
                    // Clearing loses the current item, and Qt may pick the first one added by
                    // itself, so the model's index has to be set again after the refill: hence the
                    // fall through. An index of -1 leaves no item chosen.
                    w->clear();
                    for (int i = 0; i < combo_.listCount(); ++i) {
                        w->addItem(toQString(combo_.list(i)));
                    }
                    [[fallthrough]];
                case ui::Property::ListIndex:
                    w->setCurrentIndex(combo_.listIndex());
                    showField();  // the list may have put an item's text in the edit part
                    break;
                case ui::Property::Style:
                    w->setEditable(combo_.style() != ui::ComboStyle::DropDownList);
                    // Becoming editable gives the combo box a new line edit, which is set up while
                    // no edit widget is attached. The lock is applied here too, because a change
                    // of Locked does nothing while there is no edit part to carry it.
                    if (w->lineEdit() != nullptr && !hasEditWidget()) {
                        // The model decides the text: no completion, no item the
                        // program did not add.
                        w->setCompleter(nullptr);
                        w->setInsertPolicy(QComboBox::NoInsert);
                        w->lineEdit()->installEventFilter(this);
                        attach(w->lineEdit());
                        w->lineEdit()->setReadOnly(combo_.locked());
                    }
                    break;
                case ui::Property::Locked:
                    if (w->lineEdit() != nullptr) {
                        w->lineEdit()->setReadOnly(combo_.locked());
                    }
                    break;
                case ui::Property::VisibleRows:
                    // At least one row: 0 or a negative number becomes 1.
                    w->setMaxVisibleItems(std::max(1, combo_.visibleRows()));
                    break;
                case ui::Property::DroppedDown:
                    static_cast<ModelComboBox*>(w)->showDroppedDown(combo_.droppedDown());
                    break;
                default:
                    break;
            }
        }
        EditFieldView::update(property, origin);
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new ModelComboBox(parent);
        w->reportPopups(combo_, [this](const std::function<void()>& input) { fromUser(input); });
        // activated is sent for a choice the person makes, even of the item already current, and
        // not when update sets the index, so the model's own changes do not come back as input.
        QObject::connect(w, &QComboBox::activated, this,
                         [this](int index) { fromUser([&] { combo_.userSelect(index); }); });
        return w;
    }

    // Letters typed into a drop-down list pick an item; those typed soon
    // after the last go on with its word.
    bool takeKey(const QKeyEvent& key) override {
        const std::string letters = typedLetters(key);
        if (combo_.style() != ui::ComboStyle::DropDownList || letters.empty()) {
            return EditFieldView::takeKey(key);
        }
        // Asked after the check above, so keys that are not letters for a drop-down list leave the
        // interval alone, and before the model runs. For "b" and then "e" soon after, the model
        // gets userType("b") and then userTypeOn("e"); after a longer pause, "e" starts a new
        // word.
        const bool goesOn = interval_.goesOn();
        fromUser([&] { goesOn ? combo_.userTypeOn(letters) : combo_.userType(letters); });
        return true;
    }

    // Keys sent to the edit part itself go the way of the combo box's own.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The retired check stands first, so a retired view does not touch its widget. The key is
        // handed to the combo box and true is returned, which keeps the line edit from handling
        // the same press a second time on its own.
        if (!isRetired() && event->type() == QEvent::KeyPress &&
            watched == static_cast<QComboBox*>(widget())->lineEdit()) {
            QCoreApplication::sendEvent(widget(), event);
            return true;
        }
        return EditFieldView::eventFilter(watched, event);
    }

  private:
    ui::ComboBox& combo_;
    KeyInterval interval_;
};

// Shows a list box and keeps the selection in step both ways: update writes the model's rows and
// selection into the widget, and the widget's signal carries the person's changes back by
// comparing the two.
class ListBoxView : public ControlView {
  public:
    ListBoxView(ui::ListBox& list, Renderer& renderer) : ControlView(list, renderer), list_(list) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QListWidget*>(widget());
        // clear and setSelected would send itemSelectionChanged, whose handler in makeWidget would
        // pass a half-applied selection to the model as if the person had made it.
        const QSignalBlocker block(w);
        switch (property) {
            case ui::Property::List:
            case ui::Property::Sorted:
                w->clear();
                for (int i = 0; i < list_.listCount(); ++i) {
                    w->addItem(toQString(list_.list(i)));
                }
                [[fallthrough]];
            case ui::Property::ListIndex:
            case ui::Property::Selection:
                // NoUpdate moves the current row without selecting it; the loop then takes each
                // row's state from the model. With list index 1 and rows 0 and 2 selected, row 1
                // becomes current but stays unselected. After a refill this step also restores
                // what clear dropped.
                w->setCurrentRow(list_.listIndex(), QItemSelectionModel::NoUpdate);
                for (int i = 0; i < w->count(); ++i) {
                    w->item(i)->setSelected(list_.selected(i));
                }
                break;
            case ui::Property::TopIndex:
                // The index may lie outside the rows the widget holds, for instance in an empty
                // list, where there is no item to scroll to.
                if (list_.topIndex() >= 0 && list_.topIndex() < w->count()) {
                    w->scrollToItem(w->item(list_.topIndex()), QAbstractItemView::PositionAtTop);
                }
                break;
            case ui::Property::Style:
                // Simple lets each click switch one row on or off; the remaining mode selects
                // ranges and single rows with Shift and Ctrl.
                w->setSelectionMode(list_.multiSelect() == ui::MultiSelect::None
                                        ? QAbstractItemView::SingleSelection
                                    : list_.multiSelect() == ui::MultiSelect::Simple
                                        ? QAbstractItemView::MultiSelection
                                        : QAbstractItemView::ExtendedSelection);
                break;
            default:
                break;
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new QListWidget(parent);
        // The signal does not say which rows changed, so the handler finds out from the widget. In
        // a single-selection list the current row is reported if it is selected; a selection that
        // was merely cleared reports nothing.
        QObject::connect(w, &QListWidget::itemSelectionChanged, this, [this, w] {
            fromUser([&] {
                if (list_.multiSelect() == ui::MultiSelect::None) {
                    const auto row = w->currentRow();
                    if (row >= 0 && w->item(row)->isSelected()) {
                        list_.userSelect(row);
                    }
                    return;
                }
                // Reports just the rows that differ from the model. If the model has rows 0 and 2
                // and the widget now has 0 and 3, row 2 is reported as off and row 3 as on, while
                // row 0 is left alone.
                for (int i = 0; i < w->count(); ++i) {
                    if (w->item(i)->isSelected() != list_.selected(i)) {
                        list_.userSetSelected(i, w->item(i)->isSelected());
                    }
                }
            });
        });
        return w;
    }

  private:
    ui::ListBox& list_;
};

}  // namespace

// Picks the view by the control's kind. The casts are unchecked, so a kind must belong to the
// matching class; a kind not listed here gives nullptr.
std::unique_ptr<ControlView> makeTextView(ui::Control& control, Renderer& renderer) {
    switch (control.kind()) {
        case ui::ControlKind::TextBox:
            return std::make_unique<TextBoxView>(static_cast<ui::TextBox&>(control), renderer);
        case ui::ControlKind::ComboBox:
            return std::make_unique<ComboBoxView>(static_cast<ui::ComboBox&>(control), renderer);
        case ui::ControlKind::ListBox:
            return std::make_unique<ListBoxView>(static_cast<ui::ListBox&>(control), renderer);
        default:
            return nullptr;
    }
}

}  // namespace tavora::qt
