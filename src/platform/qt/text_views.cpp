// Views of text boxes, combo boxes and list boxes.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextOption>
#include <optional>

#include "platform/qt/control_views.h"
#include "platform/qt/convert.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::qt {

namespace {

// The model counts text positions in bytes of UTF-8, Qt in UTF-16 units.
int toQtPosition(const std::string& text, int bytes) {
    bytes = std::clamp(bytes, 0, static_cast<int>(text.size()));
    return static_cast<int>(QString::fromUtf8(text.data(), bytes).size());
}

int toModelPosition(const QString& text, int position) {
    return static_cast<int>(text.left(position).toUtf8().size());
}

// What a key adds to an edit field the model keeps: the characters to pass
// through KeyPress, or nothing when the widget handles the key itself
// (movement, deletion, clipboard; its Change follows).
std::optional<std::string> typedKeys(const QKeyEvent& key, bool multiLine) {
    if (key.key() == Qt::Key_Backspace) {
        return "\b";
    }
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        // Enter belongs to the form's default button unless lines are typed.
        return multiLine ? std::optional<std::string>("\r") : std::nullopt;
    }
    if (!key.text().isEmpty() && key.text().front().isPrint() &&
        !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        return fromQString(key.text());
    }
    return std::nullopt;
}

// A combo box that tells when its list opens and closes.
class ModelComboBox : public QComboBox {
  public:
    using QComboBox::QComboBox;
    std::function<void(bool open)> onPopup;

    void showPopup() override {
        if (onPopup) {
            onPopup(true);
        }
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (onPopup) {
            onPopup(false);
        }
    }
};

class TextBoxView : public ControlView {
  public:
    TextBoxView(ui::TextBox& box, Renderer& renderer) : ControlView(box, renderer), box_(box) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        switch (property) {
            case ui::Property::Text:
            case ui::Property::Selection:
                showText();
                break;
            case ui::Property::Locked:
                if (line_ != nullptr) {
                    line_->setReadOnly(box_.locked());
                } else {
                    plain_->setReadOnly(box_.locked());
                }
                break;
            case ui::Property::MaxLength:
                if (line_ != nullptr) {
                    line_->setMaxLength(box_.maxLength() > 0 ? box_.maxLength() : 32767);
                }
                break;
            case ui::Property::PasswordChar:
                if (line_ != nullptr) {
                    line_->setEchoMode(box_.passwordChar().empty() ? QLineEdit::Normal
                                                                   : QLineEdit::Password);
                }
                break;
            case ui::Property::Alignment: {
                const Qt::Alignment alignment =
                    box_.alignment() == ui::Alignment::Right    ? Qt::AlignRight
                    : box_.alignment() == ui::Alignment::Center ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
                if (line_ != nullptr) {
                    line_->setAlignment(alignment);
                } else {
                    QTextOption option = plain_->document()->defaultTextOption();
                    option.setAlignment(alignment);
                    plain_->document()->setDefaultTextOption(option);
                }
                break;
            }
            case ui::Property::Style:  // the scroll bars of a multi-line box
                if (plain_ != nullptr) {
                    const auto bars = box_.scrollBars();
                    const bool across =
                        bars == ui::ScrollBars::Horizontal || bars == ui::ScrollBars::Both;
                    const bool down =
                        bars == ui::ScrollBars::Vertical || bars == ui::ScrollBars::Both;
                    plain_->setLineWrapMode(across ? QPlainTextEdit::NoWrap
                                                   : QPlainTextEdit::WidgetWidth);
                    plain_->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
                    plain_->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAsNeeded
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
            plain_ = new QPlainTextEdit(parent);
            QObject::connect(plain_, &QPlainTextEdit::textChanged, this, [this] {
                fromUser([this] { box_.userSetText(fromQString(plain_->toPlainText())); });
            });
            return plain_;
        }
        line_ = new QLineEdit(parent);
        QObject::connect(line_, &QLineEdit::textEdited, this, [this](const QString& text) {
            fromUser([&] {
                box_.userSetText(fromQString(text));
                reportSelection();
            });
        });
        return line_;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (ControlView::eventFilter(watched, event)) {
            return true;
        }
        if (isRetired() || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto typed = typedKeys(*static_cast<QKeyEvent*>(event), box_.multiLine());
        if (!typed) {
            return false;
        }
        // KeyPress, then the model's edit; the widget shows what the model made.
        fromUser([&] {
            reportSelection();
            box_.userType(*typed);
        });
        if (!isRetired()) {
            showText();
        }
        return true;
    }

  private:
    void reportSelection() {
        if (line_ == nullptr) {
            const auto cursor = plain_->textCursor();
            const QString text = plain_->toPlainText();
            const int start = toModelPosition(text, cursor.selectionStart());
            box_.userSelect(start, toModelPosition(text, cursor.selectionEnd()) - start);
            return;
        }
        const QString text = line_->text();
        const int from =
            line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
        const int to = line_->hasSelectedText() ? line_->selectionEnd() : from;
        const int start = toModelPosition(text, from);
        box_.userSelect(start, toModelPosition(text, to) - start);
    }

    void showText() {
        const auto& text = box_.text();
        const int start = toQtPosition(text, box_.selStart());
        const int end = toQtPosition(text, box_.selStart() + box_.selLength());
        if (line_ != nullptr) {
            const QSignalBlocker block(line_);
            if (line_->text() != toQString(text)) {
                line_->setText(toQString(text));
            }
            line_->setSelection(start, end - start);
            if (end == start) {
                line_->setCursorPosition(start);
            }
            return;
        }
        const QSignalBlocker block(plain_);
        if (plain_->toPlainText() != toQString(text)) {
            plain_->setPlainText(toQString(text));
        }
        auto cursor = plain_->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        plain_->setTextCursor(cursor);
    }

    ui::TextBox& box_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
};

class ComboBoxView : public ControlView {
  public:
    ComboBoxView(ui::ComboBox& combo, Renderer& renderer)
        : ControlView(combo, renderer), combo_(combo) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QComboBox*>(widget());
        const QSignalBlocker block(w);
        switch (property) {
            case ui::Property::List:
            case ui::Property::Sorted:
                w->clear();
                for (int i = 0; i < combo_.listCount(); ++i) {
                    w->addItem(toQString(combo_.list(i)));
                }
                [[fallthrough]];
            case ui::Property::ListIndex:
            case ui::Property::Text:
            case ui::Property::Selection:
                w->setCurrentIndex(combo_.listIndex());
                showText();
                break;
            case ui::Property::Style:
                w->setEditable(combo_.style() != ui::ComboStyle::DropDownList);
                if (w->lineEdit() != nullptr && !editWired_) {
                    editWired_ = true;
                    w->lineEdit()->installEventFilter(this);
                    QObject::connect(w->lineEdit(), &QLineEdit::textEdited, this,
                                     [this](const QString& text) {
                                         fromUser([&] { combo_.userSetText(fromQString(text)); });
                                     });
                }
                break;
            case ui::Property::VisibleRows:
                w->setMaxVisibleItems(std::max(1, combo_.visibleRows()));
                break;
            case ui::Property::DroppedDown:
                if (combo_.droppedDown() && w->isVisible() && !w->view()->isVisible()) {
                    w->showPopup();
                } else if (!combo_.droppedDown() && w->view()->isVisible()) {
                    w->hidePopup();
                }
                break;
            default:
                break;
        }
    }

  protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* w = new ModelComboBox(parent);
        w->onPopup = [this](bool open) {
            if (open != combo_.droppedDown()) {
                fromUser([&] { open ? combo_.userDropDown() : combo_.userCloseUp(); });
            }
        };
        QObject::connect(w, &QComboBox::activated, this,
                         [this](int index) { fromUser([&] { combo_.userSelect(index); }); });
        return w;
    }

    // Keys typed into the edit part go through the model's KeyPress.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (ControlView::eventFilter(watched, event)) {
            return true;
        }
        auto* edit = static_cast<QComboBox*>(widget())->lineEdit();
        if (isRetired() || watched != edit || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto typed = typedKeys(*static_cast<QKeyEvent*>(event), false);
        if (!typed) {
            return false;
        }
        fromUser([&] {
            const QString text = edit->text();
            const int from =
                edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            const int to = edit->hasSelectedText() ? edit->selectionEnd() : from;
            combo_.setSelStart(toModelPosition(text, from));
            combo_.setSelLength(toModelPosition(text, to) - toModelPosition(text, from));
            combo_.userType(*typed);
        });
        if (!isRetired()) {
            showText();
        }
        return true;
    }

  private:
    void showText() {
        auto* edit = static_cast<QComboBox*>(widget())->lineEdit();
        if (edit == nullptr) {
            return;
        }
        const QSignalBlocker block(edit);
        const auto& text = combo_.text();
        if (edit->text() != toQString(text)) {
            edit->setText(toQString(text));
        }
        const int start = toQtPosition(text, combo_.selStart());
        const int end = toQtPosition(text, combo_.selStart() + combo_.selLength());
        edit->setSelection(start, end - start);
        if (start == end) {
            edit->setCursorPosition(start);
        }
    }

    ui::ComboBox& combo_;
    bool editWired_ = false;
};

class ListBoxView : public ControlView {
  public:
    ListBoxView(ui::ListBox& list, Renderer& renderer) : ControlView(list, renderer), list_(list) {}

    void update(ui::Property property, ui::Origin origin) override {
        ControlView::update(property, origin);
        auto* w = static_cast<QListWidget*>(widget());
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
                w->setCurrentRow(list_.listIndex(), QItemSelectionModel::NoUpdate);
                for (int i = 0; i < w->count(); ++i) {
                    w->item(i)->setSelected(list_.selected(i));
                }
                break;
            case ui::Property::TopIndex:
                if (list_.topIndex() >= 0 && list_.topIndex() < w->count()) {
                    w->scrollToItem(w->item(list_.topIndex()), QAbstractItemView::PositionAtTop);
                }
                break;
            case ui::Property::Style:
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
        QObject::connect(w, &QListWidget::itemSelectionChanged, this, [this, w] {
            fromUser([&] {
                if (list_.multiSelect() == ui::MultiSelect::None) {
                    const auto row = w->currentRow();
                    if (row >= 0 && w->item(row)->isSelected()) {
                        list_.userSelect(row);
                    }
                    return;
                }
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
