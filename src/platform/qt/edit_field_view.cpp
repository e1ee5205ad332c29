#include "platform/qt/edit_field_view.h"

#include "platform/qt/renderer.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "platform/qt/convert.h"

namespace tavora::qt {

namespace {

// The model counts positions in bytes of UTF-8 and ends lines as the field
// does ("\r\n" in a text box); Qt counts UTF-16 units and ends lines in "\n".
QString qtText(std::string_view text) {
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

std::string modelText(const QString& text, std::string_view lineBreak) {
    std::string result = fromQString(text);
    if (lineBreak.empty() || lineBreak == "\n") {
        return result;
    }
    std::string broken;
    for (const char c : result) {
        if (c == '\n') {
            broken += lineBreak;
        } else {
            broken += c;
        }
    }
    return broken;
}

int qtPosition(const std::string& text, int bytes) {
    const auto end = static_cast<std::size_t>(std::clamp(bytes, 0, static_cast<int>(text.size())));
    QString before = qtText(std::string_view(text).substr(0, end));
    // Inside a line break the position is the break's.
    if (before.endsWith('\r') && end < text.size() && text[end] == '\n') {
        before.chop(1);
    }
    return static_cast<int>(before.size());
}

int modelPosition(const QString& text, int position, std::string_view lineBreak) {
    return static_cast<int>(modelText(text.left(position), lineBreak).size());
}

}  // namespace

template <class Edit, class Edited>
void EditFieldView::follow(Edit* edit, Edited edited) {
    QObject::connect(edit, edited, this, [this] { widgetEdited(); });
    QObject::connect(edit, &Edit::cursorPositionChanged, this, [this] { caretMoved(); });
    QObject::connect(edit, &Edit::selectionChanged, this, [this] { caretMoved(); });
    showField();
}

void EditFieldView::attach(QLineEdit* edit) {
    line_ = edit;
    follow(edit, &QLineEdit::textEdited);
}

void EditFieldView::attach(QPlainTextEdit* edit) {
    plain_ = edit;
    edit->setTabChangesFocus(true);
    follow(edit, &QPlainTextEdit::textChanged);
}

void EditFieldView::attach(QTextEdit* edit) {
    rich_ = edit;
    edit->setTabChangesFocus(true);
    follow(edit, &QTextEdit::textChanged);
}

void EditFieldView::update(ui::Property property, ui::Origin origin) {
    const Applying applying(*this);
    ControlView::update(property, origin);
    if (property == ui::Property::Text || property == ui::Property::Selection) {
        showField();
    }
}

QWidget* EditFieldView::editWidget() const {
    if (line_ != nullptr) {
        return line_;
    }
    if (plain_ != nullptr) {
        return plain_;
    }
    return rich_;
}

QWidget* EditFieldView::mouseSurface() const {
    if (plain_ != nullptr) {
        return plain_->viewport();
    }
    if (rich_ != nullptr) {
        return rich_->viewport();
    }
    return line_;
}

bool EditFieldView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
        renderer_.runWaitingWork();  // the keys' arrival may select the text
    }
    const bool onSurface = hasEditWidget() && watched == mouseSurface();
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::FocusOut:
            untouchedSelection_ = holdingFirstClick_ = false;
            break;
        case QEvent::MouseButtonPress:
            holdingFirstClick_ = untouchedSelection_ && onSurface &&
                                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                                 field_.editState().selLength > 0;
            untouchedSelection_ = false;
            break;
        default:
            break;
    }
    const bool taken = ControlView::eventFilter(watched, event);
    if (isRetired()) {
        return taken;
    }
    switch (event->type()) {
        case QEvent::FocusIn:
            // The model selects on getting the focus, maybe only after the
            // widget got it (when the program moved the focus); the press
            // looks at the selection.
            untouchedSelection_ = true;
            if (model().form().activeControl() == &model()) {
                showField();  // the keys are back where the form had them
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
            return taken || (holdingFirstClick_ && onSurface);
        case QEvent::MouseButtonRelease:
            if (holdingFirstClick_ && onSurface) {
                holdingFirstClick_ = false;
                return true;
            }
            break;
        default:
            break;
    }
    return taken;
}

QString EditFieldView::widgetText() const {
    if (line_) {
        return line_->text();
    }
    if (plain_) {
        return plain_->toPlainText();
    }
    return rich_ ? rich_->toPlainText() : QString();
}

std::pair<int, int> EditFieldView::widgetSelection() const {
    if (line_) {
        if (line_->hasSelectedText()) {
            return {line_->selectionStart(), line_->selectionEnd()};
        }
        return {line_->cursorPosition(), line_->cursorPosition()};
    }
    const QTextCursor cursor = plain_  ? plain_->textCursor()
                               : rich_ ? rich_->textCursor()
                                       : QTextCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void EditFieldView::setWidgetSelection(int start, int end) {
    if (widgetSelection() == std::make_pair(start, end)) {
        return;  // a selection made backwards stays so
    }
    if (line_) {
        if (start == 0 && end > 0 && end == line_->text().size()) {
            // A text selected whole shows from its first word, the caret at
            // its start.
            line_->setSelection(end, -end);
            return;
        }
        line_->setSelection(start, end - start);
        if (start == end) {
            line_->setCursorPosition(start);
        }
        return;
    }
    QTextCursor cursor = plain_ ? plain_->textCursor() : rich_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    if (plain_) {
        plain_->setTextCursor(cursor);
    } else {
        rich_->setTextCursor(cursor);
    }
}

// Replaces only the part that differs, so that the rest keeps its format and
// the view its scroll position.
void EditFieldView::replaceWidgetText(const QString& text) {
    if (line_) {
        line_->setText(text);
        return;
    }
    const QString now = widgetText();
    const auto shorter = std::min(now.size(), text.size());
    qsizetype prefix = 0;
    while (prefix < shorter && now[prefix] == text[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           now[now.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
        ++suffix;
    }
    QTextCursor cursor = plain_ ? plain_->textCursor() : rich_->textCursor();
    cursor.setPosition(static_cast<int>(prefix));
    cursor.setPosition(static_cast<int>(now.size() - suffix), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(prefix, text.size() - prefix - suffix));
}

void EditFieldView::markInStep() {
    shownModelText_ = field_.editState().text;
    shownWidgetText_ = widgetText();
}

bool EditFieldView::inStep() const {
    return field_.editState().text == shownModelText_ && widgetText() == shownWidgetText_;
}

void EditFieldView::showField() {
    if (!hasEditWidget() || isRetired()) {
        return;
    }
    const QSignalBlocker block(editWidget());
    const auto& state = field_.editState();
    if (!inStep()) {
        const QString wanted = qtText(state.text);
        if (widgetText() != wanted) {
            replaceWidgetText(wanted);
        }
        markInStep();
    }
    const int length = static_cast<int>(widgetText().size());
    const int start = std::min(qtPosition(state.text, state.selStart), length);
    const int end = std::min(qtPosition(state.text, state.selStart + state.selLength), length);
    setWidgetSelection(start, end);
}

void EditFieldView::reportSelection() {
    const QString text = widgetText();
    const auto [from, to] = widgetSelection();
    const auto lineBreak = field_.lineBreak();
    const int start = modelPosition(text, from, lineBreak);
    field_.userSelectText(start, modelPosition(text, to, lineBreak) - start);
}

void EditFieldView::caretMoved() {
    // A retired view's control may be gone.
    if (isRetired() || applying_) {
        return;
    }
    // The selection a box loses as the keys leave it is not the person's
    // doing: the box shows its own again when they come back.
    if (!editWidget()->hasFocus()) {
        return;
    }
    untouchedSelection_ = false;  // the widget chose a caret of its own
    // Mid-edit the widget's positions count in a text the model has not
    // got yet: the edit reports them with its text.
    if (!inStep()) {
        return;
    }
    fromUser([this] { reportSelection(); });
}

void EditFieldView::widgetEdited() {
    if (isRetired() || applying_ || inStep()) {
        return;
    }
    const QString text = widgetText();
    const auto [from, to] = widgetSelection();
    const auto lineBreak = field_.lineBreak();
    const int start = modelPosition(text, from, lineBreak);
    ui::EditState next{modelText(text, lineBreak), start,
                       modelPosition(text, to, lineBreak) - start};
    fromUser([&] { field_.userEdit(std::move(next)); });
    // A refused edit is undone; an accepted one shows what Change made of it.
    showField();
}

std::optional<std::string> EditFieldView::typedKeys(const QKeyEvent& key) const {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        return std::nullopt;
    }
    switch (key.key()) {
        case Qt::Key_Backspace:
            return "\b";
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return "\r";  // after the default button had its turn
        case Qt::Key_Escape:
            return "\x1b";  // after the cancel button had its turn
        default:
            break;
    }
    if (!key.text().isEmpty() && key.text().front().isPrint()) {
        return fromQString(key.text());
    }
    return std::nullopt;
}

bool EditFieldView::takeKey(const QKeyEvent& key) {
    const auto typed = typedKeys(key);
    if (!typed) {
        return false;
    }
    fromUser([&] {
        if (hasEditWidget()) {
            reportSelection();
        }
        field_.userType(*typed);
    });
    showField();
    return true;
}

}  // namespace tavora::qt
