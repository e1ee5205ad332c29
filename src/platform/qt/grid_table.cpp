#include "platform/qt/grid_table.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <utility>

#include "platform/qt/convert.h"
#include "platform/qt/key_handed_on.h"
#include "platform/ui/grid.h"

namespace tavora::qt {

namespace {

Qt::Alignment cellAlignment(ui::Alignment alignment) {
    switch (alignment) {
        case ui::Alignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ui::Alignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case ui::Alignment::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

bool plainKey(const QKeyEvent& key) {
    return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

// --- the model ------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const auto& column = grid_.column(index.column());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return toQString(grid_.cellText(index.row(), index.column()));
        case Qt::TextAlignmentRole:
            return static_cast<int>(cellAlignment(column.alignment));
        case Qt::ForegroundRole:
            return toQColor(column.foreColor);
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < grid_.columnCount()) {
        return toQString(grid_.column(section).caption);
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    auto flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_.columnTakesText(index.column())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !edit) {
        return false;
    }
    refused_ = !edit(index.row(), index.column(), fromQString(value.toString()));
    return true;
}

void GridModel::reset() {
    beginResetModel();
    endResetModel();
}

// --- the table ------------------------------------------------------------------

GridTable::GridTable(ui::Grid& grid, GridModel& model, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(model) {
    setModel(&model_);
    setItemDelegate(new GridCellDelegate(*this));
}

void GridTable::keyboardSearch(const QString& search) {
    const QModelIndex from = currentIndex();
    if (grid_.takesText() || !from.isValid()) {
        return;
    }
    const auto cell = [this, column = from.column()](int row) {
        return grid_.cellText(row, column);
    };
    for (const char letter : fromQString(search)) {
        const int row = typeAhead_.pick(letter, interval_.goesOn(), currentIndex().row(),
                                        grid_.rowCount(), cell);
        if (row >= 0 && row != currentIndex().row()) {
            moveTo(model()->index(row, from.column()));
        }
    }
}

bool GridTable::returnPressesCell() const {
    const QModelIndex at = currentIndex();
    return at.isValid() && grid_.takesText() && grid_.column(at.column()).button;
}

QWidget* GridTable::openEditor() const {
    if (state() != EditingState) {
        return nullptr;
    }
    // The editor is the one widget the view put on its cells' area.
    for (auto* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

bool GridTable::commitEditor() {
    QWidget* editor = openEditor();
    if (editor == nullptr) {
        return true;
    }
    {
        // Rows read again as the cell takes the text close this editor with
        // nothing of it to hold: the text is the cell's now.
        const QScopedValueRollback handing(handingOver_, editor);
        commitData(editor);
    }
    const bool taken = !model_.refusedLastEdit();
    // A text the cell refused goes with the editor: its message said so.
    if (openEditor() == editor) {
        closeEditor(editor, taken ? QAbstractItemDelegate::NoHint
                                  : QAbstractItemDelegate::RevertModelCache);
    }
    return taken;
}

void GridTable::commitLeftEditor() {
    QWidget* editor = openEditor();
    const QWidget* focus = QApplication::focusWidget();
    if (editor != nullptr &&
        (focus == nullptr || (focus != editor && !editor->isAncestorOf(focus)))) {
        commitEditor();
    }
}

void GridTable::holdEditor() {
    if (QWidget* editor = openEditor(); editor != nullptr && editor != handingOver_) {
        heldText_ = editor->metaObject()->userProperty().read(editor);
    }
}

void GridTable::reopenHeldEditor() {
    // The current cell is found again once the rows are shown.
    if (!heldText_ || !currentIndex().isValid()) {
        return;
    }
    const auto text = std::exchange(heldText_, std::nullopt);
    if (openEditor() != nullptr || !edit(currentIndex(), AllEditTriggers, nullptr)) {
        return;
    }
    if (QWidget* editor = openEditor()) {
        editor->metaObject()->userProperty().write(editor, *text);
    }
}

bool GridTable::pressLeavesEditor(const QWidget& pressed) const {
    const QWidget* editor = openEditor();
    if (editor == nullptr || &pressed == editor || editor->isAncestorOf(&pressed)) {
        return false;
    }
    return &pressed == viewport() || horizontalHeader()->isAncestorOf(&pressed) ||
           &pressed == horizontalHeader() || verticalHeader()->isAncestorOf(&pressed) ||
           &pressed == verticalHeader();
}

bool GridTable::ownScrollBar(const QWidget& pressed) const {
    for (const QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        if (&pressed == bar || &pressed == bar->parentWidget()) {
            return true;
        }
    }
    return false;
}

bool GridTable::tabKey(bool backwards) {
    if (!grid_.takesText() || !currentIndex().isValid()) {
        return false;
    }
    stepInRow(backwards, true);
    return true;
}

bool GridTable::editorKey(QWidget& editor, const QKeyEvent& key) {
    if (!plainKey(key)) {
        return false;
    }
    const auto* line = qobject_cast<QLineEdit*>(&editor);
    const bool atStart = line != nullptr && !line->hasSelectedText() && line->cursorPosition() == 0;
    const bool atEnd = line != nullptr && !line->hasSelectedText() &&
                       line->cursorPosition() == line->text().size();
    switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (commitEditor()) {
                stepInRow(key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier),
                          true);
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commitEditor();
            return true;
        case Qt::Key_Right:
        case Qt::Key_Left: {
            const bool backwards = key.key() == Qt::Key_Left;
            if (!(backwards ? atStart : atEnd)) {
                return false;  // the caret moves in the text
            }
            if (commitEditor()) {
                stepInRow(backwards, false);
            }
            return true;
        }
        default:
            return false;
    }
}

QModelIndex GridTable::nextInRow(bool backwards) const {
    const QModelIndex at = currentIndex();
    if (!at.isValid()) {
        return {};
    }
    const int step = backwards ? -1 : 1;
    for (int c = at.column() + step; c >= 0 && c < model_.columnCount({}); c += step) {
        if (!isColumnHidden(c)) {
            return model_.index(at.row(), c);
        }
    }
    return {};
}

void GridTable::stepInRow(bool backwards, bool leaveAtEnd) {
    const QModelIndex next = nextInRow(backwards);
    if (next.isValid()) {
        moveTo(next);
    } else if (leaveAtEnd && onLeave) {
        onLeave(backwards);
    }
}

void GridTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // In a grid whose cells take text the current cell, which the keys go
    // to, is framed over the highlight of its row.
    const QRect cell = visualRect(currentIndex());
    if (!grid_.takesText() || !cell.isValid()) {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.drawRect(cell.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(palette().color(QPalette::Base), 1));
    painter.drawRect(cell.adjusted(2, 2, -3, -3));
}

// Only the left button picks a cell: the right one opens the grid's pop-up
// over the rows already picked, and picks nothing after it.
void GridTable::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        QTableView::mousePressEvent(event);
    }
}

// A drag over the cells selects nothing and leaves the current cell where
// the press put it.
void GridTable::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) {
        QTableView::mouseMoveEvent(event);
    }
}

std::optional<QAbstractItemView::CursorAction> GridTable::cursorAction(int key) {
    using A = QAbstractItemView::CursorAction;
    switch (key) {
        case Qt::Key_Up:
            return A::MoveUp;
        case Qt::Key_Down:
            return A::MoveDown;
        case Qt::Key_Left:
            return A::MoveLeft;
        case Qt::Key_Right:
            return A::MoveRight;
        case Qt::Key_PageUp:
            return A::MovePageUp;
        case Qt::Key_PageDown:
            return A::MovePageDown;
        case Qt::Key_Home:
            return A::MoveHome;
        case Qt::Key_End:
            return A::MoveEnd;
        default:
            return std::nullopt;
    }
}

void GridTable::keyPressEvent(QKeyEvent* event) {
    const auto action = cursorAction(event->key());
    if (!action) {
        if (!cellKey(*event)) {
            QTableView::keyPressEvent(event);
        }
        return;
    }
    event->accept();
    // A key that moves the current cell first ends the cell's editing with
    // what was typed; a text the cell refuses keeps it there.
    if (!commitEditor()) {
        return;
    }
    const QModelIndex from = currentIndex();
    if (from.isValid() && !selectionModel()->isRowSelected(from.row(), {})) {
        moveTo(from);
        return;
    }
    const QModelIndex next = moveCursor(*action, event->modifiers());
    if (next.isValid() && next != from) {
        moveTo(next);
    }
}

// The keys of a grid whose cells take text that act on the current cell.
bool GridTable::cellKey(QKeyEvent& event) {
    const QModelIndex at = currentIndex();
    if (!at.isValid() || !grid_.takesText() || state() == EditingState || !plainKey(event)) {
        return false;
    }
    const bool button = grid_.column(at.column()).button;
    const auto report = [&](const std::function<void(const QModelIndex&)>& to) {
        event.accept();
        if (to) {
            to(at);
        }
        return true;
    };
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            return button && report(onButton);
        case Qt::Key_Delete:
            return grid_.columnTakesText(at.column()) && report(onClear);
        case Qt::Key_Escape:
            event.accept();
            if (onCancelRow) {
                onCancelRow();
            }
            return true;
        default:
            break;
    }
    // A digit presses a cell's button, and is the first key typed into the
    // window the button opens (the time of a reading).
    if (button && event.text().size() == 1 && event.text().front().isDigit()) {
        const KeyHandedOn handedOn(event, *this);
        return report(onButton);
    }
    return false;
}

void GridTable::updateGeometries() {
    QTableView::updateGeometries();
    inView_.laidOut();
}

void GridTable::moveTo(const QModelIndex& index) {
    if (onMove) {
        onMove(index);
        scrollTo(currentIndex());
    }
}

// --- the editor's keys ------------------------------------------------------------

bool GridCellDelegate::eventFilter(QObject* editor, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(editor);
    if (widget == nullptr) {
        return QStyledItemDelegate::eventFilter(editor, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress:
            // An editor the person scrolled out of view comes back into
            // view as they type into it.
            table_.inView().bringCurrentIntoView();
            if (table_.editorKey(*widget, *static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        case QEvent::FocusOut: {
            // Its text is handed over once the keys have gone to another
            // control (a window changing meanwhile takes it first), not amid
            // their going.  Another window in front leaves it open, as a
            // text box keeps what is typed; whatever closes the screen or
            // reads its rows again takes it.  A menu the keys open (Alt,
            // F10, Alt+letter) gives them to the menu bar and leaves it open
            // too.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason && table_.onEditorLeft) {
                table_.onEditorLeft();
            }
            return QObject::eventFilter(editor, event);
        }
        default:
            break;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

}  // namespace tavora::qt
